/*
 * Locates committed files under the source root, reads them whole and compares them with what a
 * tool makes now, so tests can prove committed content is regenerated output. A byte-level UTF-8
 * check sorts every regular file under content/ into text or binary, skipping the packed archives.
 * Other helpers enumerate what the tools produce: XML descriptions paired with their outputs,
 * sound recipes parsed from the committed recipe list, the main font's command line, the readme
 * with its continued lines joined, and the fixed texture table.
 */
#include "tests/tools/CommittedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
std::filesystem::path SourcePath(const std::string& relative)
{
    // FM_SOURCE_DIR is the root every relative path is resolved against, so results do not depend
    // on the working directory.
    return std::filesystem::path(FM_SOURCE_DIR) / relative;
}

// The archives `frostmarrowbay -pack` writes into content/ from its sources (git ignores them): made from content,
// not part of it.
bool IsPackedArchive(const std::filesystem::path& relative)
{
    // The component after "content" decides the match: "content/my_data/x" gives "my_data", so
    // anything inside an archive folder is skipped as well as the archive itself.
    const std::string top = std::next(relative.begin())->string();
    return top == "my_data" || top == "my_localization";
}

// The length of the UTF-8 sequence that starts with `lead`, or 0 for a byte no sequence starts with.
size_t SequenceLength(unsigned char lead)
{
    // Lead bytes 0xc0 and 0xc1 could only start overlong two-byte forms, and 0xf5 and above would
    // exceed U+10FFFF, so all of them return 0, as do continuation bytes 0x80 to 0xbf.
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

bool IsText(const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size();)
    {
        const size_t length = SequenceLength(static_cast<unsigned char>(bytes[i]));
        // A sequence cut off by the end of the data fails here before any continuation byte is
        // read, so the inner loop never indexes past the string.
        if (length == 0 || bytes[i] == '\0' || i + length > bytes.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            // Every byte after the lead must have the form 10xxxxxx; "\xc3" followed by "A" fails
            // at the second byte.
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xc0) != 0x80)
                return false;
        }
        i += length;
    }
    // An empty string is text, so an empty file never counts as a binary.
    return true;
}
} // namespace

std::string CommittedBytes(const std::string& relative)
{
    // A file that cannot be opened leaves the stream failed, and the iterator range below is then
    // empty.
    std::ifstream file(SourcePath(relative), std::ios::binary);
    // Binary mode keeps line endings byte for byte, which the comparisons with tool output rely
    // on.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

::testing::AssertionResult IsCommittedAs(const std::string& relative, const std::string& made)
{
    const std::string committed = CommittedBytes(relative);
    if (committed == made)
        return ::testing::AssertionSuccess();
    // The four-iterator form stops at the shorter string, so when one string is a prefix of the
    // other the reported byte is the shorter length: "ab" against "abc" reports byte 2, and "abc"
    // against "abd" also reports 2.
    const auto difference = std::mismatch(committed.begin(), committed.end(), made.begin(), made.end());
    return ::testing::AssertionFailure() << relative << " is not what the tool makes now: " << committed.size()
                                         << " bytes committed, " << made.size()
                                         << " made, the first difference at byte "
                                         << (difference.first - committed.begin());
}

std::vector<std::string> ContentBinaries(const std::filesystem::path& root)
{
    std::vector<std::string> binaries;
    // The walk is recursive, so binaries in nested folders such as content/data/models/deep are
    // found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "content"))
    {
        const std::filesystem::path relative = entry.path().lexically_relative(root);
        // The path is made relative before the archive check, because IsPackedArchive expects
        // "content" as its first component.
        if (!entry.is_regular_file() || IsPackedArchive(relative))
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        if (!IsText(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())))
            binaries.push_back(relative.string());
    }
    // Directory order is unspecified, so sorting makes the list comparable with an expected vector
    // and the failure order stable.
    std::sort(binaries.begin(), binaries.end());
    return binaries;
}

std::vector<sDescribedFile> DescribedFiles(const sDescribedKind& kind)
{
    std::vector<sDescribedFile> files;
    // Only the top level of the descriptions folder is read; an XML in a subfolder gets no output
    // entry.
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath(kind.descriptions)))
    {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string name = entry.path().stem().string();
        // The output keeps the description's stem: "content/emitters/snow.xml" pairs with
        // "content/data/emitters/snow.emitter".
        files.push_back({std::string(kind.descriptions) + "/" + name + ".xml",
                         std::string(kind.outputs) + "/" + name + kind.extension});
    }
    // Sorting by output gives a stable order whatever the directory iterator yields.
    std::sort(files.begin(), files.end(),
              [](const sDescribedFile& a, const sDescribedFile& b) { return a.output < b.output; });
    return files;
}

std::vector<sSoundRecipe> ContentSoundRecipes()
{
    std::vector<sSoundRecipe> recipes;
    std::istringstream lines(CommittedBytes("tools/soundwriter/sounds.txt"));
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        // Lines are counted before the skip, so the number in a failure is the line's real
        // position in sounds.txt, comments and blanks included.
        ++number;
        sSoundRecipe recipe;
        std::string error;
        if (!IsSoundRecipeLine(line))
            continue;
        // A line that does not parse is reported but does not stop the loop, so one run shows
        // every bad line.
        if (ParseSoundRecipe(line, recipe, error))
            recipes.push_back(recipe);
        else
            ADD_FAILURE() << "tools/soundwriter/sounds.txt:" << number << ": " << error;
    }
    EXPECT_FALSE(recipes.empty()) << "tools/soundwriter/sounds.txt describes no sound";
    return recipes;
}

std::string SoundFilePath(const sSoundRecipe& recipe)
{
    // A recipe named "x" with file kind "y" becomes "content/data/sounds/x.y".
    return "content/data/sounds/" + recipe.name + "." + recipe.fileKind;
}

sFontCommand MainFontCommand()
{
    // The argument string is split on whitespace, so no argument in kMainFontArguments may contain
    // a blank.
    std::istringstream words(kMainFontArguments);
    const std::vector<std::string> arguments{std::istream_iterator<std::string>(words),
                                             std::istream_iterator<std::string>()};
    sFontCommand command;
    std::string error;
    // A parse failure is recorded as a test failure, but the partly filled command is still
    // returned and callers carry on with it.
    EXPECT_TRUE(ParseFontBakerArguments(arguments, command.options, command.folder, error)) << error;
    return command;
}

std::string ReadmeCommands()
{
    std::string text = CommittedBytes("tools/README.md");
    for (size_t at; (at = text.find("\\\n")) != std::string::npos;)
    {
        // The blanks before the backslash are removed as well: in "a   \" followed by a line "
        // b", begin falls just after "a".
        const size_t begin = at == 0 ? 0 : text.find_last_not_of(' ', at - 1) + 1;
        // Everything from those blanks to the first non-blank of the next line becomes one space,
        // so the example becomes "a b"; the loop repeats until no backslash-newline is left.
        text.replace(begin, text.find_first_not_of(' ', at + 2) - begin, 1, ' ');
    }
    return text;
}

// Each entry pairs a texturetool command with the committed PNG it produces; the content tests
// count every listed path as made by a tool.
const std::vector<sCommittedTexture> kCommittedTextures = {
    {"atlas", "content/data/textures/engine_atlas.png"},
    {"particle", "content/data/textures/particle_soft.png"},
    {"cursor", "content/data/textures/cursor_arrow.png"},
    {"demolish_cursor", "content/data/textures/cursor_demolish.png"},
    {"logo", "content/splash/studio_logo.png"},
    {"checkbox", "content/data/textures/check_box_atlas.png"},
    {"button", "content/data/textures/button_atlas.png"},
    {"backdrop", "content/data/textures/menu_backdrop.png"},
    {"panel_icons", "content/data/textures/panel_icons.png"},
    {"overlay", "content/data/textures/field_overlay.png"},
    {"minigames", "content/data/textures/minigame_atlas.png"},
    {"award_cup", "content/data/textures/award_cup.png"},
    {"portraits", "content/data/textures/portraits.png"},
    {"research", "content/data/textures/research_pictures.png"},
    {"level_buttons", "content/data/textures/level_buttons.png"},
    {"player_logos", "content/data/textures/player_logos.png"},
    {"player_figures", "content/data/textures/player_figures.png"},
    {"map_backdrop", "content/data/textures/map_backdrop.png"},
    {"map_island", "content/data/textures/map_island.png"},
    {"terrain_snow", "content/data/textures/terrain_snow.png"},
    {"terrain_water", "content/data/textures/terrain_water.png"},
    {"terrain_slope", "content/data/textures/terrain_slope.png"},
    {"terrain_atlas", "content/data/textures/terrain_atlas.png"},
    {"ispy_lodge", "content/data/textures/ispy_lodge.png"},
    {"award_room", "content/data/textures/award_room.png"},
    {"card_table", "content/data/textures/card_table.png"},
    {"particle_flake", "content/data/textures/particle_flake.png"},
    {"particle_coin", "content/data/textures/particle_coin.png"},
    {"particle_star", "content/data/textures/particle_star.png"},
    {"panel", "content/data/textures/panel_atlas.png"},
};
