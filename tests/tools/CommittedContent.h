#pragma once

#include "tools/fontbaker/FontBaker.h"
#include "tools/soundwriter/SoundSynth.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The committed content and what the content tools make of its committed sources. Paths are relative to the
// repository root ("content/data/models/hotel.gscene"), as tools/README.md names them.

// The bytes of a committed file; empty when it cannot be read (a comparison with it then fails).
std::string CommittedBytes(const std::string& relative);

// Success when the committed file holds exactly the bytes a tool made; otherwise a failure giving both sizes and
// the first byte that differs (a binary's whole text would drown the log).
::testing::AssertionResult IsCommittedAs(const std::string& relative, const std::string& made);

// Every file below ROOT/content/ that is not text (it holds a NUL byte or is not UTF-8), relative to ROOT (the
// repository by default) and sorted. The archives the game packs from content/ into content/ ("my_data",
// "my_localization") are not content.
std::vector<std::string> ContentBinaries(const std::filesystem::path& root = FM_SOURCE_DIR);

// A folder of XML descriptions that one writer turns into binaries of one kind: every DESCRIPTIONS/NAME.xml
// becomes OUTPUTS/NAME<extension>.
struct sDescribedKind
{
    const char* descriptions;
    const char* outputs;
    const char* extension;
};
constexpr sDescribedKind kModelDescriptions{"content/models", "content/data/models", ".gscene"};
constexpr sDescribedKind kEmitterDescriptions{"content/emitters", "content/data/emitters", ".emitter"};
constexpr sDescribedKind kPsysDescriptions{"content/psys", "content/data/particles", ".psys"};

struct sDescribedFile
{
    std::string description;
    std::string output;
};
// The kind's descriptions and their outputs, sorted by name.
std::vector<sDescribedFile> DescribedFiles(const sDescribedKind& kind);

// The game's sounds as tools/soundwriter/sounds.txt describes them (a test failure for a line it cannot parse), and
// the file each one becomes.
std::vector<sSoundRecipe> ContentSoundRecipes();
std::string SoundFilePath(const sSoundRecipe& recipe);

constexpr const char* kSampleMovie = "content/data/movies/sample_movie.ogv";
constexpr const char* kMovieSeedFolder = "fuzz/corpus/fuzz_movie_decoder";

// The arguments of the fontbaker command in tools/README.md that bakes the game's main font.
constexpr const char* kMainFontArguments = "--font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --name main_font "
                                           "--size 20 --page 512 --chars 32-126,160-255,0x5d0-0x5ea "
                                           "--out content/data/fonts";
// What the tool makes of those arguments: the options and the output folder.
struct sFontCommand
{
    cFontBakeOptions options;
    std::string folder;
};
sFontCommand MainFontCommand();

// tools/README.md with each command's continued lines ("\" at a line's end) joined by one blank, so a command is
// found as one line.
std::string ReadmeCommands();

// A texture texturetool draws ("cursor") and the committed PNG it becomes.
struct sCommittedTexture
{
    const char* command;
    const char* path;
};
extern const std::vector<sCommittedTexture> kCommittedTextures;
// The atlas's DXT5 form, which texturetool's "dds" command makes of the committed atlas PNG.
constexpr const char* kAtlasDds = "content/data/textures/engine_atlas_dxt5.dds";
