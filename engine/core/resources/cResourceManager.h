#pragma once

#include "engine/core/cSingleton.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class cFilePath;
class cResource;
class cResourceFile;
class cResourceInfo;
class cStream;
class cXmlNode;
class cXmlTagHandlers;

// Knows the resource kinds (kind name -> creator), maps lower-case file extensions to kinds, owns the
// resource sources (folders and "RDFZ" archives) and serialises first loads and archive reads with its lock.
class cResourceManager : public cSingleton<cResourceManager>
{
    friend class cSingleton<cResourceManager>;

public:
    // Makes a new resource of a kind with count 0, not yet registered by name.
    using tCreator = cResource* (*)(const std::string& name, const cResourceInfo& info);

    // Archive save modes: the default method, the smallest result of all methods, stored.
    enum eSaveMode
    {
        SAVE_DEFAULT_METHOD = 0,
        SAVE_SMALLEST = 1,
        SAVE_STORED = 2,
    };

    void RegisterType(const std::string& kind, tCreator creator);
    void RegisterExtension(const std::string& extension, const std::string& kind);
    // The kind of an extension, matched exactly (callers lower-case first); "" when it is not registered.
    std::string GetTypeByExtension(const std::string& extension) const;
    // A resource of the kind; an unregistered kind (also "") gives a "data" resource.
    cResource* CreateResource(const std::string& kind, const std::string& name, const cResourceInfo& info);
    cResource* CreateResourceByExtension(const std::string& extension, const std::string& name,
                                         const cResourceInfo& info);
    // cResource::Release when the resource is set and the manager exists; otherwise -1. Never creates the
    // manager: handles destroyed after it (static objects at exit) must release nothing.
    static int Release(cResource* resource);

    // Opens a folder or archive as a source, once per exact path.
    void AddResourceFile(const std::string& path);
    // Writes the source added under the path as an archive into target; nothing (false) when there is no such
    // source, false when the archive could not be written whole.
    bool SaveResourceFile(const std::string& path, cStream& target, int mode);
    // The source added under exactly this path, or null.
    cResourceFile* FindResourceFile(const std::string& path) const;
    // Reads one resource list (relative to the current folder) and appends what it declares to target.
    void LoadResourceList(const cFilePath& list, std::vector<std::unique_ptr<cResource>>& target);
    // The handler of the list element "resource".
    int OnResourceTag(cXmlNode* element);

    std::recursive_mutex& GetLock() { return m_lock; }
    static bool IsShuttingDown();

private:
    cResourceManager();
    ~cResourceManager() override;

    std::recursive_mutex m_lock;
    std::map<std::string, std::unique_ptr<cResourceFile>> m_sources;
    std::map<std::string, tCreator> m_creators;
    std::map<std::string, std::string> m_extensions;
    std::unique_ptr<cXmlTagHandlers> m_listHandlers;
    std::vector<std::unique_ptr<cResource>>* m_listTarget = nullptr;
    std::string m_listPath;
};
