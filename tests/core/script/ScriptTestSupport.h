#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/core/script/cScriptServer.h"

#include <memory>
#include <string>
#include <vector>

// A memory stream holding the text.
inline cMemoryStream* MemoryStreamOf(const std::string& text)
{
    auto* stream = new cMemoryStream();
    stream->Write(text.data(), static_cast<uint32_t>(text.size()));
    stream->Seek(0, cStream::ORIGIN_BEGIN);
    return stream;
}

// A script state from the server that is destroyed with the object.
class ScopedScript
{
public:
    explicit ScopedScript(const std::string& chunk = {})
        : m_pInterface(cScriptServer::GetInstance()->CreateInterface())
    {
        if (!chunk.empty())
            Run(chunk);
    }
    ~ScopedScript() { cScriptServer::DestroyInterface(m_pInterface); }
    ScopedScript(const ScopedScript&) = delete;
    ScopedScript& operator=(const ScopedScript&) = delete;

    void Run(const std::string& chunk)
    {
        std::unique_ptr<cMemoryStream> bytes(MemoryStreamOf(chunk));
        m_pInterface->RunChunk(*bytes);
    }
    // Calls the global and reads its boolean result.
    bool Call(const std::string& name)
    {
        m_pInterface->CallFunction(name);
        bool result = false;
        m_pInterface->GetBoolResult(result);
        return result;
    }
    cScriptInterface* operator->() const { return m_pInterface; }
    cScriptInterface* Get() const { return m_pInterface; }

private:
    cScriptInterface* m_pInterface;
};

// Script resources kept in memory and registered by name, as a folder or archive source would make them.
class ScriptResources
{
public:
    ~ScriptResources() { Clear(); }

    cScriptResource* Add(const std::string& name, const std::string& chunk)
    {
        cResourceInfo info;
        info.SetStream(MemoryStreamOf(chunk));
        return Adopt(name, info);
    }
    // A script whose bytes cannot be read.
    cScriptResource* AddUnreadable(const std::string& name) { return Adopt(name, cResourceInfo()); }

    void Clear()
    {
        for (auto& script : m_scripts)
            script->UnregisterName();
        m_scripts.clear();
    }

private:
    cScriptResource* Adopt(const std::string& name, const cResourceInfo& info)
    {
        cScriptServer::GetInstance();
        auto* made = static_cast<cScriptResource*>(cResourceManager::GetInstance()->CreateResource("script", name, info));
        m_scripts.emplace_back(made);
        made->RegisterName();
        return made;
    }

    std::vector<std::unique_ptr<cScriptResource>> m_scripts;
};
