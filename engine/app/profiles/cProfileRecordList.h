#pragma once

#include "engine/app/profiles/cProfileListener.h"
#include "engine/core/cSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

struct cProfileRecord
{
    int32_t id = 0;
    uint8_t flag = 0;
    int32_t value = 0;
    std::string text;
};

// Numbered records whose values are kept in the shared profile data; only id and value are stored, and a stored
// value reaches only a record that already exists.
class cProfileRecordList : public cSingleton<cProfileRecordList>, public cProfileListener
{
    friend class cSingleton<cProfileRecordList>;

public:
    static constexpr int kListenerVersion = 0;

    void Load(const std::u16string& profileName, cStream& stream, int version) override;
    void Save(const std::u16string& profileName, cStream& stream) override;
    void Clear(const std::u16string& profileName) override;

    void AddRecord(const cProfileRecord& record) { m_records.push_back(record); }
    const std::vector<cProfileRecord>& GetRecords() const { return m_records; }

private:
    cProfileRecordList();
    ~cProfileRecordList() override;

    std::vector<cProfileRecord> m_records;
};
