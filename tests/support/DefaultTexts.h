#pragma once

#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"

#include <filesystem>
#include <memory>
#include <string>

// A text table whose "default/default" chapter holds the phrases (each written as name="text").
inline std::string DefaultTextTable(const std::string& phrases)
{
    return R"(<root><group><list name="texts"><group name="common">
            <group name="default"><group name="default">)" +
           phrases + R"(</group></group>
            </group></list></group></root>)";
}

// The text table at `file` loaded as the game's texts; the resource keeps them. Empty when they do not load.
inline std::unique_ptr<cResource> LoadTextTable(const std::filesystem::path& file)
{
    cResourceInfo info;
    info.path = file.string();
    std::unique_ptr<cResource> texts(cResourceManager::GetInstance()->CreateResource("xml", "texts", info));
    texts->RegisterName();
    if (!cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"))
        return nullptr;
    return texts;
}
