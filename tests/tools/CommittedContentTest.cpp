#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/tools/CommittedContent.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace
{
// Every file the content tools make of the committed sources, as the commands of tools/README.md run them.
std::set<std::string> MadeFiles()
{
    std::set<std::string> made{kSampleMovie, kAtlasDds};
    for (const sDescribedKind& kind : {kModelDescriptions, kEmitterDescriptions, kPsysDescriptions})
    {
        for (const sDescribedFile& file : DescribedFiles(kind))
            made.insert(file.output);
    }
    for (const sSoundRecipe& recipe : ContentSoundRecipes())
        made.insert(SoundFilePath(recipe));
    for (const sCommittedTexture& texture : kCommittedTextures)
        made.insert(texture.path);
    // The font's pages are those its committed list names: the font's own test shows that the list is what the
    // baker makes now, and baking again here would double the suite's slowest regeneration.
    const sFontCommand font = MainFontCommand();
    const std::string list = font.folder + "/" + font.options.name + ".resource";
    made.insert(list);
    const std::string text = CommittedBytes(list);
    const std::regex page("<texture name=\"([^\"]+)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), page), end; it != end; ++it)
        made.insert(font.folder + "/" + (*it)[1].str() + ".png");
    return made;
}

// One row of the table of binaries in tools/README.md: the path patterns of its first cell and what makes them.
struct sReadmeRow
{
    std::vector<std::string> patterns;
    std::string maker;
};

// The rows of the table under "## Every binary in content/": "| `PATTERN`, `PATTERN` | MAKER |".
std::vector<sReadmeRow> ReadmeBinaryRows()
{
    const std::string readme = CommittedBytes("tools/README.md");
    const size_t section = readme.find("\n## Every binary in content/\n");
    EXPECT_NE(section, std::string::npos) << "tools/README.md has no section \"Every binary in content/\"";
    std::istringstream lines(readme.substr(section == std::string::npos ? readme.size() : section + 1));
    std::vector<sReadmeRow> rows;
    std::string line;
    std::getline(lines, line);
    const std::regex row(R"(^\| (`content/[^|]*) \| ([^|]*[^ |]) \|$)");
    const std::regex pattern("`([^`]+)`");
    while (std::getline(lines, line) && line.rfind("## ", 0) != 0)
    {
        std::smatch cells;
        if (!std::regex_match(line, cells, row))
            continue;
        sReadmeRow readmeRow{{}, cells[2]};
        const std::string first = cells[1];
        for (std::sregex_iterator it(first.begin(), first.end(), pattern), end; it != end; ++it)
            readmeRow.patterns.push_back((*it)[1]);
        rows.push_back(readmeRow);
    }
    EXPECT_FALSE(rows.empty()) << "the table of binaries in tools/README.md has no rows";
    return rows;
}

bool Matches(const std::string& pattern, const std::string& path)
{
    return fnmatch(pattern.c_str(), path.c_str(), FNM_PATHNAME) == 0;
}

// No binary in content/ is written by hand: each one is an output of a tool run on a committed source, so a file
// that no source accounts for (a stray export, a hand-edited copy under a new name) fails here.
TEST(CommittedContent, EveryBinaryInContentIsMadeByATool)
{
    const std::set<std::string> made = MadeFiles();
    const std::vector<std::string> binaries = ContentBinaries();
    EXPECT_FALSE(binaries.empty());
    for (const std::string& binary : binaries)
    {
        EXPECT_TRUE(made.count(binary)) << binary
                                        << " is made by no tool from a committed source: describe it and add the "
                                           "command to tools/README.md, or remove it";
    }
}

TEST(CommittedContent, EveryFileTheToolsMakeIsCommitted)
{
    for (const std::string& file : MadeFiles())
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(FM_SOURCE_DIR) / file)) << file;
}

TEST(CommittedContent, EveryBinaryInContentIsListedInTheToolsReadme)
{
    const std::vector<sReadmeRow> rows = ReadmeBinaryRows();
    const std::vector<std::string> binaries = ContentBinaries();
    for (const std::string& binary : binaries)
    {
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const sReadmeRow& row) {
            return std::any_of(row.patterns.begin(), row.patterns.end(),
                               [&](const std::string& pattern) { return Matches(pattern, binary); });
        });
        EXPECT_TRUE(listed) << binary << " is not in the table of binaries in tools/README.md";
    }
    for (const sReadmeRow& row : rows)
    {
        for (const std::string& pattern : row.patterns)
        {
            const bool matched = std::any_of(binaries.begin(), binaries.end(),
                                             [&](const std::string& binary) { return Matches(pattern, binary); });
            EXPECT_TRUE(matched) << "tools/README.md lists " << pattern << " (" << row.maker
                                 << "), which names no binary in content/";
        }
    }
}

// What counts as a binary: a NUL byte or bytes that are not UTF-8; the packed archives are not content.
TEST(CommittedContent, BinariesAreTheFilesThatAreNotText)
{
    const TempDir root;
    const struct
    {
        const char* path;
        std::string bytes;
        bool binary;
    } cases[] = {
        {"content/data/scene.xml", "<scene/>\n", false},
        {"content/data/texts.xml", "<t>Gr\xc3\xbc\xc3\x9f \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d</t>", false},
        {"content/data/empty.txt", "", false},
        {"content/data/nul.bin", std::string("ab\0cd", 5), true},
        {"content/data/latin1.txt", "caf\xe9\n", true},
        {"content/data/cut.txt", "\xd7", true},
        {"content/data/overlong.txt", "\xc0\xaf", true},
        {"content/data/models/deep/picture.png", "\x89PNG\r\n\x1a\n", true},
        {"content/my_data", std::string("\0\1\2", 3), false},
        {"content/my_localization", std::string("\0", 1), false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases)
    {
        root.Write(c.path, c.bytes);
        if (c.binary)
            expected.push_back(c.path);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ContentBinaries(root.Path()), expected);
}
} // namespace

namespace
{
// The generators of scripts/ that write into a folder given to them, the files each one writes (by stem) and the
// committed folder they belong in.
struct sSceneGenerator
{
    const char* script;
    std::vector<std::string> scenes;
    const char* committedFolder = "content/data/scenes/";
};

// A generated scene is committed exactly as its generator writes it: an edit by hand would be lost at the next run.
TEST(CommittedContent, EveryGeneratedSceneIsWhatItsGeneratorWrites)
{
    const sSceneGenerator generators[] = {
        {"scripts/make-walker-scenes.py", {"human_1", "human_2", "human_3", "human_4", "human_5", "suitcase"}},
        {"scripts/make-plot-scenes.py",
         {"ground_3_3", "ground_4_4", "ground_5_5", "ground_6_6", "ground_9_5", "ground_9_6"}},
        {"scripts/make-rescue-scenes.py",
         {"tourist", "tourist_1", "tourist_2", "tourist_3", "helicopter", "income_tourist"}},
        {"scripts/make-building-scenes.py",
         {"hotel_button_0", "hotel_button_1", "hotel_button_2", "hotel_button_3", "hotel_button_4", "income_button_0",
          "income_button_1", "income_button_2", "income_button_3", "income_button_4", "income_button_5",
          "raiting_button_0", "raiting_button_1", "raiting_button_2", "raiting_button_3", "raiting_button_4",
          "raiting_button_5"}},
        {"scripts/make-minigame-scenes.py", {"ispy_slope", "cards_lodge"}},
        {"scripts/make-picture-models.py", {"award_cup", "portraits"}, "content/models/"},
    };
    for (const sSceneGenerator& generator : generators)
    {
        SCOPED_TRACE(generator.script);
        const TempDir folder;
        ChildProcess::Options options;
        options.args = {"python3", std::string(FM_SOURCE_DIR "/") + generator.script, folder.Str()};
        ChildProcess run(options);
        int exitCode = -1;
        ASSERT_TRUE(run.Started() && run.Wait(60.0, exitCode));
        ASSERT_EQ(exitCode, 0);
        size_t written = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        {
            ++written;
            const std::string name = entry.path().stem().string();
            EXPECT_NE(std::find(generator.scenes.begin(), generator.scenes.end(), name), generator.scenes.end())
                << name;
            EXPECT_TRUE(IsCommittedAs(generator.committedFolder + entry.path().filename().string(),
                                      ReadWholeFile(entry.path().string())));
        }
        EXPECT_EQ(written, generator.scenes.size());
    }
}

// Every model a scene draws is in the content, and so is the mesh it picks ("research_buildings.heliport"): a
// missing one draws nothing where a picture belongs, with only a log line to say so.
TEST(CommittedContent, EveryModelASceneNamesIsInTheContent)
{
    const std::string attribute = "model=\"";
    std::map<std::string, std::string> descriptions;
    size_t scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FM_SOURCE_DIR "/content/data/scenes"))
    {
        if (entry.path().extension() != ".rscene")
            continue;
        ++scenes;
        const std::string scene = ReadWholeFile(entry.path().string());
        std::set<std::string> names;
        for (size_t at = scene.find(attribute); at != std::string::npos; at = scene.find(attribute, at))
        {
            at += attribute.size();
            names.insert(scene.substr(at, scene.find('"', at) - at));
        }
        for (const std::string& name : names)
        {
            SCOPED_TRACE(entry.path().filename().string() + " names the model \"" + name + "\"");
            const size_t dot = name.find('.');
            const std::string model = name.substr(0, dot);
            EXPECT_TRUE(std::filesystem::is_regular_file(FM_SOURCE_DIR "/content/data/models/" + model + ".gscene"));
            if (dot == std::string::npos)
                continue;
            auto description = descriptions.try_emplace(model).first;
            if (description->second.empty())
                description->second = CommittedBytes("content/models/" + model + ".xml");
            EXPECT_NE(description->second.find("<mesh name=\"" + name.substr(dot + 1) + "\""), std::string::npos);
        }
    }
    EXPECT_GT(scenes, 100u);
}
} // namespace
