#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/resources/cResourceRegistry.h"
#include "engine/core/xml/cXmlNode.h"
#include "tests/support/TempDir.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A resource kind for tests: keeps the loaded bytes as text and counts loads and unloads. Kind "probe"
// compresses; kind "solid" (like sounds) does not.
class cProbeResource : public cResource
{
public:
    cProbeResource(const std::string& resourceName, const cResourceInfo& resourceInfo, const char* kind)
        : cResource(resourceName, resourceInfo), m_kind(kind)
    {
    }

    bool Load() override
    {
        ++loads;
        cMemoryStream bytes;
        if (!info.ReadData(bytes))
            return false;
        text.assign(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
        return true;
    }
    bool Unload() override
    {
        ++unloads;
        text.clear();
        return true;
    }
    void LoadFromXml(cXmlNode* element) override
    {
        ++loads;
        const cXmlNode* value = element->FindAttribute("value");
        text = value ? value->value : "";
    }
    // Declared resources store what their element gave them.
    void ReadRawData(cStream& target) override
    {
        if (!info.declaredInList)
            return cResource::ReadRawData(target);
        target.Write(text.data(), static_cast<uint32_t>(text.size()));
    }
    bool CanCompress() const override { return m_kind == std::string("probe"); }
    const char* GetTypeName() const override { return m_kind; }

    std::string text;
    std::atomic<int> loads{0};
    std::atomic<int> unloads{0};

private:
    const char* m_kind;
};

inline cResource* CreateProbeResource(const std::string& name, const cResourceInfo& info)
{
    return new cProbeResource(name, info, "probe");
}

inline cResource* CreateSolidResource(const std::string& name, const cResourceInfo& info)
{
    return new cProbeResource(name, info, "solid");
}

// Registers "probe" (extension "probe" and "dds") and "solid" (extension "wav") on the manager.
inline cResourceManager* ManagerWithTestKinds()
{
    cResourceManager* manager = cResourceManager::GetInstance();
    manager->RegisterType("probe", CreateProbeResource);
    manager->RegisterType("solid", CreateSolidResource);
    manager->RegisterExtension("probe", "probe");
    manager->RegisterExtension("dds", "probe");
    manager->RegisterExtension("wav", "solid");
    return manager;
}

// Probe resources made from files of their own (holding their name as bytes) and registered by name; Clear
// takes them out of the registry again.
class cProbeSet
{
public:
    cProbeSet() = default;
    ~cProbeSet() { Clear(); }
    cProbeSet(const cProbeSet&) = delete;
    cProbeSet& operator=(const cProbeSet&) = delete;

    cProbeResource* Add(const std::string& name, const char* kind = "probe")
    {
        cResourceInfo info;
        info.path = m_dir.Write(name + ".bin", name).string();
        auto* made = static_cast<cProbeResource*>(ManagerWithTestKinds()->CreateResource(kind, name, info));
        m_probes.emplace_back(made);
        made->RegisterName();
        return made;
    }

    void Clear()
    {
        for (auto& probe : m_probes)
            probe->UnregisterName();
        m_probes.clear();
    }

private:
    TempDir m_dir;
    std::vector<std::unique_ptr<cProbeResource>> m_probes;
};

inline cProbeResource* FindProbe(const std::string& name)
{
    return static_cast<cProbeResource*>(cResourceRegistry<cResource>::Get().Find(name));
}
