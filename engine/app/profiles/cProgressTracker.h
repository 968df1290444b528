#pragma once

#include "engine/app/profiles/cProfileListener.h"
#include "engine/core/cSingleton.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

// Remembers named progress items in the shared profile data and reports an analytics event the first time in a
// run that an item reaches 100 percent, in the parameter of its play-time bucket.
class cProgressTracker : public cSingleton<cProgressTracker>, public cProfileListener
{
    friend class cSingleton<cProgressTracker>;

public:
    static constexpr int kListenerVersion = 1;
    static constexpr int kCompletedEventId = 1000012;
    static constexpr int kValueEventId = 1000013;

    void Load(const std::u16string& profileName, cStream& stream, int version) override;
    void Save(const std::u16string& profileName, cStream& stream) override;
    void Clear(const std::u16string& profileName) override;

    void SetProgress(const std::string& item, float percent);
    bool IsViewAvailable(int kind) const;
    void OpenView(int kind, int mode);

    // Half hours of play, 0 to 5: the parameter that carries a completed item's name.
    static int GetTimeBucket(float playTimeSeconds);

    std::set<std::string> GetCompletedItems() const;
    std::map<std::string, int32_t> GetItemValues() const;
    std::set<std::string> GetReportedItems() const;

private:
    cProgressTracker();
    ~cProgressTracker() override;

    std::set<std::string> m_completedItems;
    std::map<std::string, int32_t> m_itemValues;
    mutable std::recursive_mutex m_lock;
    std::set<std::string> m_reportedItems;
};

cProgressTracker* GetProgressTracker();
