/*
 * Implements the resource manager singleton. The constructor wires in the "resource" list-tag
 * handler and the "xml" kind. The destructor raises the shutdown flag, destroys the sources (which
 * delete their resources), empties every name registry and then lowers the flag again.
 * CreateResource chooses a creator by kind and falls back to a data resource. LoadResourceList
 * gives OnResourceTag its destination and list path only while one list document is being
 * dispatched.
 */
#include "engine/core/resources/cResourceManager.h"

#include "engine/core/resources/cDataResource.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/cFunctor.h"
#include "engine/core/io/cFilePath.h"
#include "engine/core/cLogger.h"
#include "engine/core/resources/cResourceFile.h"
#include "engine/core/resources/cResourceRegistry.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/core/xml/cXmlTagHandlers.h"
#include "engine/core/io/FileSystem.h"

#include <atomic>

namespace {

// This is read by every registry's Unregister through IsResourceManagerShuttingDown, and it is
// raised only inside the manager's destructor.
std::atomic<bool> g_shuttingDown{false};

} // namespace

bool IsResourceManagerShuttingDown()
{
    // The acquire load pairs with the release stores made in the constructor and the destructor.
    return g_shuttingDown.load(std::memory_order_acquire);
}

bool cResourceManager::IsShuttingDown()
{
    return IsResourceManagerShuttingDown();
}

void EnsureResourceManager()
{
    // Only the creating side effect is wanted; the instance itself is not used here.
    cResourceManager::GetInstance();
}

int ReleaseResource(cResource* resource)
{
    return cResourceManager::Release(resource);
}

cResourceManager::cResourceManager() : m_listHandlers(std::make_unique<cXmlTagHandlers>())
{
    // A manager made again after an earlier one was destroyed starts out not shutting down.
    g_shuttingDown.store(false, std::memory_order_release);
    m_listHandlers->Register("resource", MakeFunctor(this, &cResourceManager::OnResourceTag));
    RegisterType("xml", CreateXmlResource);
    RegisterExtension("xml", "xml");
}

cResourceManager::~cResourceManager()
{
    // Raised before the sources go, so resources deleted by their source skip unregistering from
    // registries that ClearAll empties right after.
    g_shuttingDown.store(true, std::memory_order_release);
    m_sources.clear();
    // Nothing looks resources up after this point in the game, but a manager made again (tests, tools)
    // must not find pointers to the resources just deleted.
    cResourceRegistryBase::ClearAll();
    m_listPath.clear();
    m_listHandlers.reset();
    m_creators.clear();
    m_extensions.clear();
    // Lowered at the end, so registries act normally again once the manager is gone or made again.
    g_shuttingDown.store(false, std::memory_order_release);
}

void cResourceManager::RegisterType(const std::string& kind, tCreator creator)
{
    // Registering a kind a second time replaces the earlier creator.
    m_creators[kind] = creator;
}

void cResourceManager::RegisterExtension(const std::string& extension, const std::string& kind)
{
    m_extensions[extension] = kind;
}

std::string cResourceManager::GetTypeByExtension(const std::string& extension) const
{
    const auto it = m_extensions.find(extension);
    return it == m_extensions.end() ? std::string() : it->second;
}

cResource* cResourceManager::CreateResource(const std::string& kind, const std::string& name,
                                            const cResourceInfo& info)
{
    const auto it = m_creators.find(kind);
    // A missing kind, including the "" given by a list element without "type", and a null creator
    // both lead to a data resource.
    if (it == m_creators.end() || !it->second)
        return CreateDataResource(name, info);
    return it->second(name, info);
}

cResource* cResourceManager::CreateResourceByExtension(const std::string& extension, const std::string& name,
                                                       const cResourceInfo& info)
{
    return CreateResource(GetTypeByExtension(extension), name, info);
}

int cResourceManager::Release(cResource* resource)
{
    // IsCreated is checked instead of GetInstance, so a release after the manager is gone does not
    // bring it back.
    if (!resource || !IsCreated())
        return -1;
    return resource->Release();
}

void cResourceManager::AddResourceFile(const std::string& path)
{
    // The key is the exact string, so two spellings of the same folder become two separate
    // sources.
    if (m_sources.count(path))
        return;
    // Stored before it opens, so a second add of the same path during the scan finds it.
    auto& slot = m_sources[path];
    slot = std::make_unique<cResourceFile>(path);
}

bool cResourceManager::SaveResourceFile(const std::string& path, cStream& target, int mode)
{
    cResourceFile* source = FindResourceFile(path);
    return source && source->Save(target, mode);
}

cResourceFile* cResourceManager::FindResourceFile(const std::string& path) const
{
    const auto it = m_sources.find(path);
    return it == m_sources.end() ? nullptr : it->second.get();
}

void cResourceManager::LoadResourceList(const cFilePath& list, std::vector<std::unique_ptr<cResource>>& target)
{
    // OnResourceTag appends only while this pointer is set; it is cleared again after the dispatch
    // so later tags are ignored.
    m_listTarget = &target;
    // Each resource declared by the list records this path as where it was declared.
    m_listPath = GetCurrentDirectoryPath() + "/" + list.GetFullPath();
    cFileStream file(list.GetFullPath(), cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ,
                     cFileStream::SHARE_READ);
    const cXmlDocument document(file, list.GetFullPath());
    m_listHandlers->DispatchChildren(document);
    m_listTarget = nullptr;
}

int cResourceManager::OnResourceTag(cXmlNode* element)
{
    if (!m_listTarget || !element)
        return 0;
    const cXmlNode* nameAttribute = element->FindAttribute("name");
    if (!nameAttribute)
    {
        LOG_WARNING("Resource list %s: a \"resource\" element without a name is skipped", m_listPath.c_str());
        return 0;
    }
    const cXmlNode* typeAttribute = element->FindAttribute("type");
    cResourceInfo info;
    info.path = m_listPath;
    info.declaredInList = true;
    // The vector's unique_ptr takes ownership of the new resource; nothing here registers it by
    // name.
    m_listTarget->emplace_back(
        CreateResource(typeAttribute ? std::string(typeAttribute->value) : std::string(), nameAttribute->value, info));
    return 0;
}
