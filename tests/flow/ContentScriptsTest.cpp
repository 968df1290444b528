#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kContent = FM_SOURCE_DIR "/content";
const std::string kScripts = kContent + "/data/scripts";

// The script functions the game registers for its scripts, by the part of the game that registers them.
const std::map<std::string, std::vector<std::string>> kRegistered = {
    {"script layer", {"using", "log"}},
    {"quest manager",
     {"add_dialog_form", "add_scene", "quest_add", "quest_check", "quest_get_progress", "quest_progress",
      "quest_remove", "quest_startup", "quest_get_param", "quest_display_dlg", "dlg_manual_stop", "dlg_close",
      "show_form", "hide_form", "check_click", "allow_control", "char_enable", "char_quest", "release_build"}},
    {"task script",
     {"add_param", "get_param", "set_task", "modify_task", "get_text", "is_level_completed", "set_level_complete",
      "load_level", "add_people", "set_var", "add_building", "worker_speed"}},
    {"level",
     {"build_custom", "custom_command", "building_count", "upgrade", "get_loc_var", "set_loc_var", "load_xml",
      "set_building_param", "level_complete", "stop_level", "start_animation", "break_building", "set_sound_effect",
      "play_sound", "display_dlg", "start_random_at", "set_fall", "allow_demolish", "allow_drow", "play_time"}},
    {"level's supply pages", {"material_config", "worker_config"}},
    {"dialogs manager", {"show_dialog", "show_video", "show_document", "show_ispy", "show_game"}},
    {"level map", {"run_level", "apply_bonus", "remove_bonus"}},
    {"game", {"set_tech"}},
    {"game panel", {"panel_hide", "setupColor", "setFreeze", "hide_awards"}},
};

// Registered functions the shipped story has no use for, each with the reason. Every other registered function is
// called by some shipped script.
const std::map<std::string, const char*> kUnusedByTheStory = {
    {"quest_get_param", "no quest waits for blueprints: the research lab and the city show them"},
    {"allow_control", "check_click waits on the map and on the level alike; a lock would hold a player whose marker "
                      "is not on the screen"},
    {"release_build", "no quest ends a building placement the player started"},
    {"set_level_complete", "locations are passed by their goals, never by a quest"},
    {"load_level", "the map starts every level"},
    {"run_level", "the map starts every level"},
    {"add_people", "the locations' tourists come from their hotels"},
    {"set_var", "no script sets a scene object's property"},
    {"add_building", "every building type the locations offer is loaded with the level, and build_custom "
                      "loads the heliport itself"},
    {"set_building_param", "the player's buildings keep their configured properties"},
    {"stop_level", "display_dlg pauses the level for its dialogs, and no script learns of a drowning, the "
                    "moment a pause would hold"},
    {"start_animation", "the locations' scenes have no script-run animation"},
    {"set_sound_effect", "the locations have no ambient sound of their own"},
    {"set_fall", "every location opens with its fall"},
    {"allow_drow", "the lake's drowning events come from its settings"},
    {"play_time", "no location moves its clock"},
    {"panel_hide", "no location hides a part of the game panel"},
    {"setFreeze", "the level holds the start button at every start itself"},
    {"hide_awards", "every location pays research points for its medals, which the goals window shows"},
};

// Lua's own functions the scripts may call, and the words that a "(" may follow.
const std::set<std::string> kLuaBuiltins = {"assert", "error", "ipairs", "pairs", "setmetatable", "tonumber",
                                            "tostring", "type"};
const std::set<std::string> kLuaWords = {"and", "elseif", "function", "if", "in", "local", "not", "or", "return",
                                         "until", "while"};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct sScript
{
    std::string name;
    std::string text; // without comments
    std::string code; // without comments and with every string literal emptied
};

std::vector<sScript> ShippedScripts()
{
    std::vector<sScript> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(kScripts))
    {
        if (entry.path().extension() != ".lua")
            continue;
        sScript script{entry.path().stem().string(), ReadFile(entry.path().string()), {}};
        script.text = std::regex_replace(script.text, std::regex("--[^\n]*"), "");
        script.code = std::regex_replace(script.text, std::regex(R"re("[^"\n]*")re"), "\"\"");
        scripts.push_back(script);
    }
    return scripts;
}

// Every match of the pattern's first group in the text.
std::set<std::string> Matches(const std::string& text, const std::string& pattern)
{
    std::set<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str());
    return found;
}

// The names a script calls as globals: an identifier and "(", not after ".", ":" or another identifier's letter.
std::set<std::string> CalledNames(const sScript& script)
{
    std::set<std::string> names = Matches(script.code, R"re((?:^|[^\w.:])([A-Za-z_]\w*)\s*\()re");
    for (const std::string& word : kLuaWords)
        names.erase(word);
    return names;
}

// The first text argument of every call of the function.
std::set<std::string> FirstArguments(const std::vector<sScript>& scripts, const std::string& function)
{
    std::set<std::string> arguments;
    for (const sScript& script : scripts)
        for (const std::string& argument : Matches(script.text, "(?:^|[^\\w.:])" + function + R"re(\(\s*"([^"]*)")re"))
            arguments.insert(argument);
    return arguments;
}

// The text argument at the position (from 0) of every call of the function, where it is a literal.
std::set<std::string> Arguments(const std::vector<sScript>& scripts, const std::string& function, int position)
{
    std::string pattern = "(?:^|[^\\w.:])" + function + R"re(\()re";
    for (int i = 0; i < position; ++i)
        pattern += R"re(\s*[^,()]+,)re";
    pattern += R"re(\s*"([^"]*)")re";
    std::set<std::string> arguments;
    for (const sScript& script : scripts)
        for (const std::string& argument : Matches(script.text, pattern))
            arguments.insert(argument);
    return arguments;
}

std::set<std::string> RegisteredNames()
{
    std::set<std::string> names;
    for (const auto& [owner, functions] : kRegistered)
        names.insert(functions.begin(), functions.end());
    return names;
}

bool SceneExists(const std::string& name)
{
    return std::filesystem::exists(kContent + "/data/scenes/" + name + ".rscene");
}

// A script that calls a name no part of the game registers, and that the script does not define itself, fails at
// run time: the call is a Lua error, and the quest or level goes on without what followed it.
TEST(ContentScripts, EveryFunctionTheScriptsCallIsRegisteredByTheGameOrTheirOwn)
{
    const std::set<std::string> registered = RegisteredNames();
    const std::vector<sScript> scripts = ShippedScripts();
    ASSERT_FALSE(scripts.empty());
    for (const sScript& script : scripts)
    {
        SCOPED_TRACE(script.name);
        const std::set<std::string> own = Matches(script.code, R"re((?:function|local)\s+(?:function\s+)?([A-Za-z_]\w*))re");
        for (const std::string& name : CalledNames(script))
            EXPECT_TRUE(registered.count(name) || own.count(name) || kLuaBuiltins.count(name))
                << "calls \"" << name << "\", which no part of the game registers";
    }
}

TEST(ContentScripts, EveryRegisteredFunctionTheStoryHasAUseForIsCalled)
{
    std::set<std::string> called;
    for (const sScript& script : ShippedScripts())
        for (const std::string& name : CalledNames(script))
            called.insert(name);
    for (const std::string& name : RegisteredNames())
    {
        if (kUnusedByTheStory.count(name))
            EXPECT_FALSE(called.count(name)) << name << " is called now: take it off the list of unused functions";
        else
            EXPECT_TRUE(called.count(name)) << "no shipped script calls " << name;
    }
}

// The names the scripts give to the game: quests, scenes, dialogs, documents, movies and level settings.
TEST(ContentScripts, EveryQuestSceneAndWindowTheScriptsNameExists)
{
    const std::vector<sScript> scripts = ShippedScripts();
    for (const char* function : {"quest_add", "quest_check", "quest_remove", "quest_progress", "quest_startup"})
        for (const std::string& quest : FirstArguments(scripts, function))
            EXPECT_TRUE(std::filesystem::exists(kScripts + "/" + quest + ".lua")) << function << " " << quest;
    for (const std::string& quest : Arguments(scripts, "char_quest", 1))
        EXPECT_TRUE(std::filesystem::exists(kScripts + "/" + quest + ".lua")) << "char_quest " << quest;
    for (const char* function : {"show_ispy", "show_game", "show_document", "display_dlg", "add_dialog_form"})
        for (const std::string& scene : FirstArguments(scripts, function))
            EXPECT_TRUE(SceneExists(scene)) << function << " " << scene;
    // The second arrow is a copy of the first.
    for (const std::string& form : FirstArguments(scripts, "add_scene"))
        EXPECT_TRUE(SceneExists(form == "super_arrow2" ? "super_arrow" : form)) << "add_scene " << form;
    for (const std::string& movie : FirstArguments(scripts, "show_video"))
        EXPECT_TRUE(std::filesystem::exists(kContent + "/data/movies/" + movie + ".ogv")) << "show_video " << movie;
    for (const std::string& settings : FirstArguments(scripts, "load_xml"))
        EXPECT_TRUE(std::filesystem::exists(kContent + "/data/" + settings + ".xml")) << settings;
    const std::string dialogs = ReadFile(kContent + "/data/strings.xml");
    for (const std::string& dialog : FirstArguments(scripts, "show_dialog"))
        EXPECT_NE(dialogs.find("<dialog name=\"" + dialog + "\""), std::string::npos) << "show_dialog " << dialog;
    for (const std::string& type : FirstArguments(scripts, "building_count"))
        EXPECT_NE(ReadFile(kContent + "/data/building_config.xml").find("name=\"" + type + "\""), std::string::npos)
            << "building_count " << type;
    // The sample scenes of the preview tour stay; the story's mini-games are its own.
    EXPECT_TRUE(FirstArguments(scripts, "show_ispy").count("ispy_slope"));
    EXPECT_TRUE(FirstArguments(scripts, "show_game").count("cards_lodge"));
}

// Every text the scripts name by a literal id has its English text.
TEST(ContentScripts, EveryTextTheScriptsNameHasItsEnglishText)
{
    cGameLogicKit kit;
    kit.StartIn(kContent);
    cResourceManager::GetInstance()->AddResourceFile("localization.en");
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
    const std::vector<sScript> scripts = ShippedScripts();
    std::set<std::string> ids = FirstArguments(scripts, "get_text");
    for (const std::string& id : Arguments(scripts, "quest_display_dlg", 2))
        ids.insert(id);
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids)
        EXPECT_FALSE(cTextManager::GetInstance()->GetText(id).empty()) << id;
}

} // namespace
