/*
 * Keeps three string collections for the profile listener registry: the completed items, an
 * integer value per item, and the items whose completion has already been reported. Load fills
 * them from a profile block and replays each completion through SetProgress. Save writes them back
 * in the same order. SetProgress sends the completion event through the profile manager's hooks
 * once per item, using the reported set to skip repeats. A recursive mutex guards every member,
 * because Load already holds it when it calls SetProgress.
 */
#include "engine/app/profiles/cProgressTracker.h"

#include "engine/app/profiles/ProfileStreamIO.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/io/StreamHelpers.h"

#include <algorithm>

namespace
{
constexpr int kMaxBucket = 5;
constexpr int kMinutesPerBucket = 30;

cProfileHooks& Hooks()
{
    return cProfileManager::GetInstance()->GetHooks();
}
} // namespace

cProgressTracker* GetProgressTracker()
{
    return cProgressTracker::GetInstance();
}

cProgressTracker::cProgressTracker()
{
    // Registering in the constructor means the tracker gets Load, Save and Clear as soon as the
    // singleton first exists. The destructor checks IsCreated because the manager may already be
    // gone at teardown.
    cProfileManager::GetInstance()->GetListenerRegistry().AddListener(PROFILE_LISTENER_PROGRESS_TRACKER, this, true,
                                                                      false, kListenerVersion);
}

cProgressTracker::~cProgressTracker()
{
    if (cProfileManager::IsCreated())
        cProfileManager::GetInstance()->GetListenerRegistry().RemoveListener(this);
}

void cProgressTracker::Load(const std::u16string&, cStream& stream, int version)
{
    std::lock_guard lock(m_lock);
    // A short block is read as far as it goes.
    ReadStringSet(stream, m_completedItems);
    SaveReadStringIntMap(stream, m_itemValues);
    // Blocks written before listener version 1 end after the value map, so the reported set is
    // read only from newer blocks.
    if (version >= 1)
        ReadStringSet(stream, m_reportedItems);
    // Replaying at 100 percent reports only items missing from the reported set just read, since
    // SetProgress skips the others.
    for (const std::string& item : m_completedItems)
        SetProgress(item, 100.0f);
    const cProfileHooks& hooks = Hooks();
    for (size_t i = 0; i < m_itemValues.size(); ++i)
        if (hooks.reportEvent)
            hooks.reportEvent(kValueEventId, -1, std::string());
}

void cProgressTracker::Save(const std::u16string&, cStream& stream)
{
    std::lock_guard lock(m_lock);
    WriteStringSet(stream, m_completedItems);
    SaveWriteStringIntMap(stream, m_itemValues);
    WriteStringSet(stream, m_reportedItems);
}

void cProgressTracker::Clear(const std::u16string&)
{
    std::lock_guard lock(m_lock);
    m_completedItems.clear();
    m_itemValues.clear();
}

int cProgressTracker::GetTimeBucket(float playTimeSeconds)
{
    // A negative or broken clock counts as no play time.
    if (!(playTimeSeconds > 0.0f))
        return 0;
    // Minutes are clamped to 150 before the int cast, so a huge time cannot overflow it. For
    // example, 3700 seconds gives 61 minutes and bucket 2, and 20000 seconds gives 150 minutes and
    // bucket 5.
    const int minutes = int(std::min(playTimeSeconds / 60.0f, float(kMaxBucket * kMinutesPerBucket)));
    return std::min(minutes / kMinutesPerBucket, kMaxBucket);
}

void cProgressTracker::SetProgress(const std::string& item, float percent)
{
    std::lock_guard lock(m_lock);
    // Anything under 100 percent is ignored, and an item already reported sends nothing again.
    if (percent < 100.0f || m_reportedItems.contains(item))
        return;
    m_reportedItems.insert(item);
    const cProfileHooks& hooks = Hooks();
    // Without a play-time hook the item is reported in bucket 0.
    const float playTime = hooks.getPlayTime ? hooks.getPlayTime() : 0.0f;
    if (hooks.reportEvent)
        hooks.reportEvent(kCompletedEventId, GetTimeBucket(playTime), item);
}

bool cProgressTracker::IsViewAvailable(int) const
{
    return true;
}

void cProgressTracker::OpenView(int, int)
{
}

std::set<std::string> cProgressTracker::GetCompletedItems() const
{
    std::lock_guard lock(m_lock);
    return m_completedItems;
}

std::map<std::string, int32_t> cProgressTracker::GetItemValues() const
{
    std::lock_guard lock(m_lock);
    return m_itemValues;
}

std::set<std::string> cProgressTracker::GetReportedItems() const
{
    std::lock_guard lock(m_lock);
    return m_reportedItems;
}
