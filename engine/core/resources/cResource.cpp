/*
 * Gives resources their reference count, with a lock-free path for counts above one and the
 * resource manager's lock around the moves between 0 and 1. The first Acquire loads, from a
 * resource list when the resource was declared in one, and the Release that takes the count to
 * zero unloads. Registry membership and raw-byte reads default to the base behaviour.
 */
#include "engine/core/resources/cResource.h"

#include "engine/core/io/cFileStream.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/resources/cResourceRegistry.h"
#include "engine/core/xml/cXmlDocument.h"

#include <mutex>

cResource::cResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : name(resourceName), info(resourceInfo)
{
}

cResource::~cResource() = default;

int cResource::Acquire()
{
    // Above zero the count moves without the lock; zero means a load may be needed, which is serialised.
    int count = m_refCount.load(std::memory_order_acquire);
    while (count > 0)
    {
        // On failure compare_exchange_weak reloads count, so the loop retries with the current
        // value and leaves for the lock once it sees 0.
        if (m_refCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel))
            return count + 1;
    }
    std::lock_guard<std::recursive_mutex> guard(cResourceManager::GetInstance()->GetLock());
    // Checked again under the lock, because another thread may have loaded and counted while this
    // one waited.
    if (m_refCount.load(std::memory_order_acquire) == 0)
        LoadUnderLock();
    // The load result is not checked, so a failed load still takes a reference.
    return m_refCount.fetch_add(1, std::memory_order_acq_rel) + 1;
}

int cResource::Release()
{
    int count = m_refCount.load(std::memory_order_acquire);
    while (count > 1)
    {
        if (m_refCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel))
            return count - 1;
    }
    // At zero, nothing is released and 0 is returned.
    if (count < 1)
        return count;
    // The last reference (as far as we know): drop it under the lock, so an Acquire cannot load in between.
    std::lock_guard<std::recursive_mutex> guard(cResourceManager::GetInstance()->GetLock());
    // Re-read under the lock: another thread may have acquired meanwhile, and then this release
    // only decrements.
    count = m_refCount.load(std::memory_order_acquire);
    while (count > 0)
    {
        if (m_refCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel))
        {
            // Only the thread that takes the count from 1 to 0 unloads, and it does so while
            // holding the lock.
            if (count == 1)
                Unload();
            return count - 1;
        }
    }
    return count;
}

void cResource::LoadUnderLock()
{
    if (info.declaredInList)
        LoadFromList();
    else
        Load();
}

// Re-parses the list file and hands the first element whose name attribute matches to LoadFromXml.
// Without a match, nothing is loaded.
void cResource::LoadFromList()
{
    cFileStream file(info.path, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ, cFileStream::SHARE_READ);
    const cXmlDocument list(file, info.path);
    for (cXmlNode* element = list.root.firstChild; element; element = element->next)
    {
        const cXmlNode* nameAttribute = element->FindAttribute("name");
        if (nameAttribute && nameAttribute->value == name)
        {
            LoadFromXml(element);
            return;
        }
    }
}

void cResource::RegisterName()
{
    cResourceRegistry<cResource>::Get().Register(this);
}

void cResource::UnregisterName()
{
    cResourceRegistry<cResource>::Get().Unregister(this);
}

void cResource::ReadRawData(cStream& target)
{
    // Reads into a scratch buffer, so a failed read appends nothing to target.
    cMemoryStream bytes;
    if (info.ReadData(bytes))
        target.WriteFromStream(bytes, cStream::kWholeStream);
}

void cResource::LoadFromXml(cXmlNode*) {}

void cResource::GetInfo(cResourceSummary& summary)
{
    summary.name = name;
    summary.size = info.GetSize();
}
