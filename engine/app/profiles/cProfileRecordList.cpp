/*
 * Registers itself with the manager's listener registry as the record-list listener when built and
 * leaves it when destroyed. Save writes a count followed by one id and value pair per record. Load
 * only updates the values of records already in the list, matched by id. Clear changes nothing.
 */
#include "engine/app/profiles/cProfileRecordList.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/app/profiles/cProfileManager.h"

#include <algorithm>

cProfileRecordList::cProfileRecordList()
{
    cProfileManager::GetInstance()->GetListenerRegistry().AddListener(PROFILE_LISTENER_RECORD_LIST, this, true, false,
                                                                      kListenerVersion);
}

// The registry is only touched while the manager still exists, so a list destroyed after the
// manager skips removal.
cProfileRecordList::~cProfileRecordList()
{
    if (cProfileManager::IsCreated())
        cProfileManager::GetInstance()->GetListenerRegistry().RemoveListener(this);
}

void cProfileRecordList::Save(const std::u16string&, cStream& stream)
{
    StreamWriteU32(stream, uint32_t(m_records.size()));
    for (const cProfileRecord& record : m_records)
    {
        StreamWriteU32(stream, uint32_t(record.id));
        StreamWriteU32(stream, uint32_t(record.value));
    }
}

// A short read stops the loop; pairs read before it keep their new values.
void cProfileRecordList::Load(const std::u16string&, cStream& stream, int)
{
    uint32_t count = 0;
    if (!StreamReadU32(stream, count))
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        uint32_t value = 0;
        if (!StreamReadU32(stream, id) || !StreamReadU32(stream, value))
            return;
        // An id that is not in the list is skipped, so the list never grows. With records {id 3,
        // id 7}, a stored pair (5, 10) is ignored and (7, 2) sets the value of id 7 to 2.
        const auto record = std::find_if(m_records.begin(), m_records.end(),
                                         [id](const cProfileRecord& r) { return r.id == int32_t(id); });
        if (record != m_records.end())
            record->value = int32_t(value);
    }
}

// The records and their values stay as they were.
void cProfileRecordList::Clear(const std::u16string&)
{
}
