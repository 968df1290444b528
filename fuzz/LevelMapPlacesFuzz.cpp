// The level map over a scene whose buttons stand wherever the input says: the input's words (runs of letters,
// digits, signs and points: "1e20", "nan", "-inf", "3.5") become, two at a time, the x and y of the map's numbered
// locations and of one bonus button, as the scene's text states them. The map is built, shown (it states where each
// open location and each offered bonus stands), refreshed, and a location is clicked and handed over. Nothing may
// crash and no number may be converted where it does not fit.
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/map/cLevelMap.h"
#include "game/progress/cGameState.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kLocations = 4;
constexpr size_t kMaxWordLength = 40;

bool IsWordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
}

std::vector<std::string> Words(const uint8_t* data, size_t size)
{
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= size && words.size() < 2 * (kLocations + 1); ++i)
    {
        const char c = i < size ? char(data[i]) : ' ';
        if (IsWordByte(c) && word.size() < kMaxWordLength)
            word += c;
        else if (!word.empty())
            words.push_back(std::move(word)), word.clear();
    }
    while (words.size() < 2 * (kLocations + 1))
        words.emplace_back("0");
    return words;
}

std::string Local(const std::vector<std::string>& words, size_t pair)
{
    return " local=\"1 0 0 0 1 0 0 0 1 " + words[2 * pair] + " " + words[2 * pair + 1] + " 0\"";
}

std::string MapScene(const std::vector<std::string>& words)
{
    std::string scene = R"(<map><object name="zoom_parent"><object name="zoom_parent_scale">)";
    std::string shadows;
    for (size_t i = 0; i < kLocations; ++i)
    {
        const std::string name = "location" + std::to_string(i + 1);
        scene += "<object name=\"" + name + "\"" + Local(words, i) + "/>";
        shadows += "<object name=\"" + name + "\"/>";
    }
    return scene + "<object name=\"shadow\">" + shadows + "</object><object name=\"bonus\"><object name=\"far\"" +
           Local(words, kLocations) + "/></object></object></object></map>";
}

// A resource of the kind whose file holds the text, named as the map looks it up; owned by the returned pointer.
std::unique_ptr<cResource> Register(const std::string& kind, const std::string& name, const std::string& text)
{
    auto* bytes = new cMemoryStream();
    bytes->Write(text.data(), uint32_t(text.size()));
    cResourceInfo info;
    info.SetStream(bytes);
    info.path = "data/" + name;
    std::unique_ptr<cResource> resource(cResourceManager::GetInstance()->CreateResource(kind, name, info));
    if (resource)
        resource->RegisterName();
    return resource;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> words = Words(data, size);
    cSceneManager* scenes = GetSceneManager();
    std::vector<std::unique_ptr<cResource>> resources;
    resources.push_back(Register("scene_resource", "map", MapScene(words)));
    resources.push_back(Register("xml", "levels_desc", "<levels_desc><locations_desc/></levels_desc>"));
    for (size_t i = 1; i <= kLocations; ++i)
    {
        const std::string name = "location" + std::to_string(i);
        resources.push_back(Register("xml", name, "<" + name + "><settings/><availability/></" + name + ">"));
    }
    {
        cGameState state;
        state.MakeCurrent();
        state.m_bonuses = {"far"};
        auto* map = new cLevelMap(&scenes->GetRoot());
        scenes->Update(0.02f);
        map->Show();
        for (int frame = 0; frame < 3; ++frame)
            scenes->Update(0.02f);
        map->Refresh();
        map->OnLocationClick(map->GetLocations().front());
        for (int frame = 0; frame < 3; ++frame)
            scenes->Update(0.5f);
        map->RequestDelete();
        scenes->Update(0.02f);
    }
    for (const std::unique_ptr<cResource>& resource : resources)
        if (resource)
            resource->UnregisterName();
    resources.clear();
    SingletoneBase::DestroyAll();
    return 0;
}
