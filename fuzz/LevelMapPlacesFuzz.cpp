// The level map over a scene whose buttons stand wherever the input says: the input's words (runs of letters,
// digits, signs and points: "1e20", "nan", "-inf", "3.5") become, two at a time, the x and y of the map's numbered
// locations and of one bonus button, as the scene's text states them. The map is built, shown (it states where each
// open location and each offered bonus stands), refreshed, and a location is clicked and handed over. Nothing may
// crash and no number may be converted where it does not fit.
#include "engine/scene/cSceneManager.h"
#include "fuzz/FuzzWords.h"
#include "game/flow/map/cLevelMap.h"
#include "game/progress/cGameState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kLocations = 4;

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> words = FuzzWords(data, size, 2 * (kLocations + 1));
    cSceneManager* scenes = GetSceneManager();
    std::vector<std::unique_ptr<cResource>> resources;
    resources.push_back(RegisterFuzzResource("scene_resource", "map", MapScene(words)));
    resources.push_back(RegisterFuzzResource("xml", "levels_desc", "<levels_desc><locations_desc/></levels_desc>"));
    for (size_t i = 1; i <= kLocations; ++i)
    {
        const std::string name = "location" + std::to_string(i);
        resources.push_back(
            RegisterFuzzResource("xml", name, "<" + name + "><settings/><availability/></" + name + ">"));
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
    EndFuzzRun(resources);
    return 0;
}
