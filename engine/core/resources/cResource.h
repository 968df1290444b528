#pragma once

#include "engine/core/resources/cResourceInfo.h"

#include <atomic>
#include <string>

class cStream;
class cXmlNode;

// What cResource::GetInfo reports: the name and the stored size.
struct cResourceSummary
{
    std::string name;
    int size = 0;
};

// A named, reference-counted piece of content of a registered kind. The first Acquire loads it, the last
// Release unloads it; the object itself lives as long as the source that made it.
// The count is atomic, and it only passes between 0 and 1 under the resource manager's lock, so a load and
// an unload of one resource never overlap.
class cResource
{
public:
    cResource(const std::string& resourceName, const cResourceInfo& resourceInfo);
    virtual ~cResource();
    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;

    // Adds a reference, loading on the first one (a failed load still counts); returns the new count.
    int Acquire();
    // Removes a reference, unloading at zero; an unreferenced resource is left alone. Returns the new count.
    int Release();
    int GetRefCount() const { return m_refCount.load(std::memory_order_acquire); }

    const std::string& GetName() const { return name; }
    cResourceInfo& GetResourceInfo() { return info; }
    const cResourceInfo& GetResourceInfo() const { return info; }

    virtual bool Load() = 0;
    virtual bool Unload() = 0;
    // Enter or leave the registry of the resource's class; the base uses a registry of its own.
    virtual void RegisterName();
    virtual void UnregisterName();
    // Appends the stored form to target: the base appends the unpacked stored bytes.
    virtual void ReadRawData(cStream& target);
    // Builds the object from its declaring element of a resource list; the base does nothing.
    virtual void LoadFromXml(cXmlNode* element);
    virtual void GetInfo(cResourceSummary& summary);
    virtual bool CanCompress() const { return true; }
    virtual bool CanSaveUnloaded() const { return true; }
    virtual const char* GetTypeName() const = 0;

protected:
    std::string name;
    cResourceInfo info;

private:
    void LoadUnderLock();
    void LoadFromList();

    std::atomic<int> m_refCount{0};
};

// Releases through the resource manager; -1 and nothing else when the resource is null or the manager is gone.
int ReleaseResource(cResource* resource);
