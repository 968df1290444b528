/*
 * Tests the font baker, which renders chosen code ranges of a TrueType font onto square pages and
 * writes them with a resource list the engine reads back. A shared set of options and the Bake and
 * ReadDeclaration helpers let each test bake once and then check the glyph table, the ink inside
 * each glyph's cell, and how glyphs spill onto more pages. Further tests cover the code-range and
 * command-line parsers, refusals of bad options, and fonts damaged through their table directory
 * or made hostile behind checksums that still match. The last test rebakes the committed main font
 * and compares it with the repository.
 */
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/text/FontData.h"
#include "engine/graphics/text/TextLayout.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestStreams.h"
#include "tests/support/ChildProcess.h"
#include "tests/tools/CommittedContent.h"
#include "tests/tools/ToolRun.h"
#include "tools/fontbaker/FontBaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

namespace {

// The tests read this system font directly, so it must be installed where the tests run.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

cFontBakeOptions Options(uint32_t pageSize = 64)
{
    // The ranges mix ASCII, one Latin-1 letter, two Hebrew letters and two private-use codes the
    // font lacks, so one bake exercises the blank, missing codes and several scripts.
    cFontBakeOptions options;
    options.fontPath = kDejaVu;
    options.name = "test_font";
    options.pixelHeight = 20.0f;
    options.pageSize = pageSize;
    options.ranges = {{32, 34}, {65, 66}, {0xE9, 0xE9}, {0x5D0, 0x5D1}, {0xE000, 0xE001} /* not in the font */};
    return options;
}

cFontData ReadDeclaration(const cBakedFont& baked)
{
    // The resource list is read through the engine's own XML reader and font declaration reader,
    // so the test checks what the engine would actually load.
    cMemoryStream stream = StreamOf(baked.resourceList);
    const cXmlDocument list(stream);
    EXPECT_EQ(list.root.name, "resources");
    const cXmlNode* resource = list.root.firstChild;
    cFontData font;
    // An empty list returns a default font, whose empty glyph table makes the later expectations
    // fail instead of crashing.
    if (!resource)
        return font;
    EXPECT_EQ(cXmlNode::GetAttributeString(resource, "name", ""), "test_font");
    EXPECT_EQ(cXmlNode::GetAttributeString(resource, "type", ""), "font");
    ReadFontDeclaration(*resource, font, "baked");
    return font;
}

// The test font baked on pages of the size; no pages when baking failed (a test failure).
cBakedFont Bake(uint32_t pageSize)
{
    cBakedFont baked;
    std::string error;
    // A failed bake is a test failure here, and callers check for empty pages before reading them.
    EXPECT_TRUE(BakeFont(Options(pageSize), baked, error)) << error;
    return baked;
}

uint8_t AlphaAt(const cBakedFont& baked, size_t page, uint32_t pageSize, int32_t x, int32_t y)
{
    // Pages are 4 bytes per pixel, row by row, with alpha last: on a 256 page, x 2 and y 1 reads
    // byte (1 * 256 + 2) * 4 + 3 = 1035.
    return baked.pages[page][(static_cast<size_t>(y) * pageSize + static_cast<size_t>(x)) * 4 + 3];
}

TEST(FontBaker, BakedListDeclaresAFontTheEngineReads)
{
    const cBakedFont baked = Bake(256);
    ASSERT_FALSE(baked.pages.empty());
    const cFontData font = ReadDeclaration(baked);
    EXPECT_EQ(font.textureNames, (std::vector<std::string>{"test_font_0"}));
    // The blank is not baked (it advances by "space"); codes the font lacks are left out.
    std::vector<uint32_t> codes;
    for (const auto& [code, glyph] : font.glyphs)
        codes.push_back(code);
    // The range 32 to 34 yields only 33 and 34 because the blank is not baked, and 0xE000 and
    // 0xE001 are absent because the font lacks them.
    EXPECT_EQ(codes, (std::vector<uint32_t>{33, 34, 65, 66, 0xE9, 0x5D0, 0x5D1}));
    EXPECT_GT(font.space, 3);
    EXPECT_GE(font.height, 18);
    EXPECT_LE(font.height, 26);
    for (const auto& [code, glyph] : font.glyphs)
    {
        EXPECT_EQ(glyph.bottom - glyph.top, font.height) << code << ": every cell spans the whole line";
        EXPECT_GE(glyph.left, 1) << code;
        // With a 256-pixel page, a bottom of at most 255 keeps every cell inside the page.
        EXPECT_LE(glyph.bottom, 255) << code;
        EXPECT_GT(GlyphAdvance(font, code), 0.0f) << code;
    }
}

TEST(FontBaker, GlyphInkLiesInsideItsRectangle)
{
    const cBakedFont baked = Bake(256);
    ASSERT_FALSE(baked.pages.empty());
    const cFontData font = ReadDeclaration(baked);
    ASSERT_EQ(baked.pages.size(), 1u);
    for (const auto& [code, glyph] : font.glyphs)
    {
        int inside = 0;
        for (int32_t y = glyph.top; y < glyph.bottom; ++y)
            for (int32_t x = glyph.left; x < glyph.right; ++x)
                inside += AlphaAt(baked, 0, 256, x, y) > 128;
        // More than five strongly covered pixels shows the rectangle points at the glyph's ink and
        // not at an empty area of the page.
        EXPECT_GT(inside, 5) << code;
        // The padding column left of the cell stays empty.
        for (int32_t y = glyph.top; y < glyph.bottom; ++y)
            EXPECT_EQ(AlphaAt(baked, 0, 256, glyph.left - 1, y), 0) << code;
    }
    // Byte 0 is the red channel of the first pixel; white colour lets the engine tint text through
    // alpha alone.
    EXPECT_EQ(baked.pages[0][0], 255) << "pages are white; coverage lives in alpha";
}

TEST(FontBaker, SmallPagesSpillOntoMorePages)
{
    // A 32-pixel page cannot hold the test font's glyphs in one line, which forces the spill this
    // test checks.
    const cBakedFont baked = Bake(32);
    ASSERT_FALSE(baked.pages.empty());
    const cFontData font = ReadDeclaration(baked);
    EXPECT_GT(baked.pages.size(), 1u);
    EXPECT_EQ(font.textureNames.size(), baked.pages.size());
    for (const auto& [code, glyph] : font.glyphs)
    {
        EXPECT_LT(glyph.page, static_cast<int32_t>(baked.pages.size())) << code;
        // No cell may cross the page's right edge, even when the glyphs need several pages.
        EXPECT_LE(glyph.right, 32) << code;
    }
}

TEST(FontBaker, WritesTheListAndThePages)
{
    const TempDir folder;
    cBakedFont baked;
    std::string error;
    const cFontBakeOptions options = Options(32);
    ASSERT_TRUE(BakeFont(options, baked, error)) << error;
    // Writing produces one list named after options.name and one PNG per page, numbered from 0.
    ASSERT_TRUE(WriteBakedFont(options, baked, folder.Str(), error)) << error;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "test_font.resource"));
    for (size_t page = 0; page < baked.pages.size(); ++page)
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / ("test_font_" + std::to_string(page) + ".png")));
    // A folder that does not exist is refused rather than created.
    EXPECT_FALSE(WriteBakedFont(options, baked, (folder.Path() / "missing").string(), error));
}

TEST(FontBaker, RefusesWhatItCannotBake)
{
    struct Case
    {
        const char* why;
        void (*change)(cFontBakeOptions&);
    };
    // Each case changes one option of the working defaults, so the refusal can only come from that
    // change; the error must also be non-empty.
    const Case cases[] = {
        {"no such file", [](cFontBakeOptions& o) { o.fontPath = "/nonexistent.ttf"; }},
        {"not a font", [](cFontBakeOptions& o) { o.fontPath = FM_SOURCE_DIR "/README.md"; }},
        {"name with a path", [](cFontBakeOptions& o) { o.name = "../x"; }},
        {"no ranges", [](cFontBakeOptions& o) { o.ranges.clear(); }},
        {"only codes the font lacks", [](cFontBakeOptions& o) { o.ranges = {{0xE000, 0xE010}}; }},
        {"a line taller than the page", [](cFontBakeOptions& o) { o.pageSize = 16; }},
    };
    for (const Case& c : cases)
    {
        // Options() starts at the 64-pixel page, so the 16-pixel case is the only one whose line
        // cannot fit.
        cFontBakeOptions options = Options();
        c.change(options);
        cBakedFont baked;
        std::string error;
        EXPECT_FALSE(BakeFont(options, baked, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(FontBaker, CodeRangesParse)
{
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    ASSERT_TRUE(ParseCodeRanges("32-126,0xe9,0x5d0-0x5ea", ranges));
    EXPECT_EQ(ranges, (std::vector<std::pair<uint32_t, uint32_t>>{{32, 126}, {0xE9, 0xE9}, {0x5D0, 0x5EA}}));
    // The refused inputs cover an empty string, a word, a range with no end, a reversed range, a
    // range reaching 0x10000, an empty item and trailing junk after a number.
    for (const char* bad : {"", "a", "5-", "9-3", "1-0x10000", "1,,2", "3x"})
        EXPECT_FALSE(ParseCodeRanges(bad, ranges)) << bad;
}

TEST(FontBaker, TheCommandLineSetsEachOptionItNames)
{
    cFontBakeOptions options;
    std::string folder, error;
    ASSERT_TRUE(ParseFontBakerArguments({"--font", "f.ttf", "--out", "pages"}, options, folder, error)) << error;
    EXPECT_EQ(options.fontPath, "f.ttf");
    EXPECT_EQ(folder, "pages");
    // Without --chars, the ranges fall back to 32 to 126 and 160 to 255.
    EXPECT_EQ(options.ranges, (std::vector<std::pair<uint32_t, uint32_t>>{{32, 126}, {160, 255}})) << "the default";
    // The same options object is parsed again, and --chars replaces the default ranges; the
    // options may come in any order.
    ASSERT_TRUE(ParseFontBakerArguments({"--name", "n", "--size", "12.5", "--page", "128", "--chars", "65-66",
                                         "--font", "g.ttf", "--out", "o"},
                                        options, folder, error))
        << error;
    EXPECT_EQ(options.name, "n");
    EXPECT_FLOAT_EQ(options.pixelHeight, 12.5f);
    EXPECT_EQ(options.pageSize, 128u);
    EXPECT_EQ(options.ranges, (std::vector<std::pair<uint32_t, uint32_t>>{{65, 66}}));
}

// A last option without its value used to be dropped without a word, so "--size" at the end baked at the default.
TEST(FontBaker, TheCommandLineRefusesWhatItCannotTakeWithAReason)
{
    const struct
    {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"--font", "f.ttf", "--out", "o", "--size"}, "--size has no value"},
        {{"--font", "f.ttf", "--out", "o", "--colour", "red"}, "unknown option --colour"},
        {{"--font", "f.ttf"}, "the font and the output folder are both needed"},
        {{"--out", "o"}, "the font and the output folder are both needed"},
        {{"--font", "f.ttf", "--out", "o", "--chars", "9-3"}, "\"9-3\" are not code ranges"},
    };
    for (const auto& c : cases)
    {
        cFontBakeOptions options;
        std::string folder, error;
        EXPECT_FALSE(ParseFontBakerArguments(c.arguments, options, folder, error)) << c.said;
        // The error must match exactly, not as a substring, so the wording of each message is
        // fixed by this test.
        EXPECT_EQ(error, c.said);
    }
}

} // namespace

namespace {

std::string DejaVuBytes()
{
    return ReadWholeFile(kDejaVu);
}

uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    // Each byte is cast to uint8_t first so that bytes of 0x80 and above do not sign-extend into
    // the higher bits.
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}

void PutBigEndian32(std::string& bytes, size_t at, uint32_t value)
{
    // The highest byte is stored first: shifts of 24, 16, 8 and 0 in turn.
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(value >> (24 - 8 * i));
}

// The table record of a tag: its place in the directory.
size_t TableRecord(const std::string& bytes, const char* tag)
{
    // A font's table count is the big-endian 16-bit field at bytes 4 and 5; the 16-byte records
    // follow from byte 12, holding tag, checksum at +4, offset at +8 and length at +12.
    const size_t tables = size_t(uint8_t(bytes[4])) << 8 | uint8_t(bytes[5]);
    for (size_t i = 0; i < tables; ++i)
        if (bytes.compare(12 + 16 * i, 4, tag) == 0)
            return 12 + 16 * i;
    ADD_FAILURE() << "no table " << tag;
    // After recording the failure it returns the first record's position, so callers still index
    // inside the file.
    return 12;
}

// `count` bytes from `first` on replaced by random ones, the same for every run of the seed.
void Scramble(std::string& bytes, size_t first, size_t last, size_t count, uint32_t seed)
{
    // The fixed seed makes the same positions and bytes change on every run, so a failure can be
    // reproduced; positions fall in [first, last).
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> at(first, last - 1);
    for (size_t i = 0; i < count; ++i)
        bytes[at(random)] = char(random());
}

std::string BakeError(const TempDir& scratch, const std::string& font)
{
    cFontBakeOptions options = Options();
    // The damaged bytes are written to font.ttf in the scratch folder, and the returned error is
    // the text the later expectations inspect.
    options.fontPath = scratch.Write("font.ttf", font).string();
    cBakedFont baked;
    std::string error;
    EXPECT_FALSE(BakeFont(options, baked, error));
    return error;
}

TEST(FontBaker, DamagedFontsAreRefusedWithTheirReason)
{
    TempDir scratch;
    const std::string dejaVu = DejaVuBytes();
    ASSERT_GT(dejaVu.size(), 100000u);
    const std::string path = (scratch.Path() / "font.ttf").string();
    // The glyph table's record is found in the undamaged copy; each lambda then damages its own
    // copy at fixed offsets from that record.
    const size_t glyf = TableRecord(dejaVu, "glyf");
    const struct
    {
        const char* damage;
        std::function<void(std::string&)> change;
        std::string said;
    } cases[] = {
        {"empty", [](std::string& f) { f.clear(); }, "the file is too short to be a font"},
        {"cut in half", [](std::string& f) { f.resize(f.size() / 2); }, "runs past the end of the file"},
        {"a huge table offset", [&](std::string& f) { PutBigEndian32(f, glyf + 8, 0xffffff00u); },
         "table \"glyf\" runs past the end of the file"},
        {"a table count the file cannot hold", [](std::string& f) { f.replace(4, 2, "\xff\xff"); },
         "the table directory claims 65535 tables, which the file cannot hold"},
        {"2,000 random bytes changed", [](std::string& f) { Scramble(f, 1024, f.size(), 2000, 47); },
         "does not match its checksum: the font is damaged"},
        {"one byte of the glyph outlines changed",
         [&](std::string& f) { f[BigEndian32(f, glyf + 8) + 1000] ^= 0x10; },
         "table \"glyf\" does not match its checksum: the font is damaged"},
    };
    for (const auto& c : cases)
    {
        std::string font = dejaVu;
        c.change(font);
        const std::string error = BakeError(scratch, font);
        // Every refusal must begin with the font's path and ": ", whatever the reason.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << c.damage << ": " << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.damage << ": " << error;
    }
}

// Glyph data scrambled behind checksums that still match (a hostile file rather than a damaged one) goes through
// FreeType's checks: whatever the baker makes of it, it neither reads outside the file nor crashes (the sanitizers
// watch), and a refusal names the file.
TEST(FontBaker, HostileGlyphDataBehindMatchingChecksumsNeverCrashesTheBaker)
{
    TempDir scratch;
    const std::string dejaVu = DejaVuBytes();
    for (const char* tag : {"glyf", "loca", "cmap", "hmtx"})
    {
        for (uint32_t seed = 1; seed <= 4; ++seed)
        {
            std::string font = dejaVu;
            const size_t record = TableRecord(font, tag);
            const size_t offset = BigEndian32(font, record + 8), length = BigEndian32(font, record + 12);
            // At most a quarter of the table's length, and never more than 2000 bytes, are
            // replaced inside the table only.
            Scramble(font, offset, offset + length, std::min<size_t>(length / 4, 2000), seed);
            // Four zero bytes are appended so the last word of a table whose length is not a
            // multiple of 4 reads as zero-padded.
            const std::string padded = font + std::string(4, '\0');
            uint32_t sum = 0;
            // The checksum is the wrapping sum of the table's big-endian 32-bit words; storing it
            // at record offset 4 means the scrambled table passes the checksum check.
            for (size_t i = 0; i < length; i += 4)
                sum += BigEndian32(padded, offset + i);
            PutBigEndian32(font, record + 4, sum);
            cFontBakeOptions options = Options();
            options.fontPath = scratch.Write("hostile.ttf", font).string();
            // Wider ranges than the defaults make the baker look up many more glyphs in the
            // scrambled tables.
            options.ranges = {{32, 126}, {160, 255}, {0x5D0, 0x5EA}};
            cBakedFont baked;
            std::string error;
            const bool bakedIt = BakeFont(options, baked, error);
            // A successful bake is accepted too; only a refusal that fails to name the file is a
            // test failure.
            EXPECT_TRUE(bakedIt || error.rfind(options.fontPath + ": ", 0) == 0) << tag << " " << seed << ": " << error;
        }
    }
}

TEST(FontBaker, TheCommandRefusesADamagedFontWithExitCodeOne)
{
    TempDir scratch;
    std::string font = DejaVuBytes();
    PutBigEndian32(font, TableRecord(font, "glyf") + 8, 0xffffff00u);
    const std::string path = scratch.Write("damaged.ttf", font).string();
    // The executable itself is run, so its exit code and the message it prints are checked, not
    // only the library call.
    const sToolRun run = RunTool("fontbaker/fontbaker",
                                 {"--font", path, "--name", "damaged", "--out", scratch.Str()}, scratch);
    EXPECT_EQ(run.exitCode, 1);
    // The message is the tool's name, the path and the reason on one line, matching exactly.
    EXPECT_EQ(run.message, "fontbaker: " + path + ": table \"glyf\" runs past the end of the file\n");
    // A refused bake leaves no resource list behind in the output folder.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "damaged.resource"));
}

// The main font's pages and list are what the command in tools/README.md bakes now (it depends on the installed
// DejaVu Sans and FreeType: the versions scripts/install-deps.sh installs).
TEST(FontBaker, TheCommittedMainFontIsWhatTheToolMakesNow)
{
    // ReadmeCommands joins continued lines, so the command must appear in the readme as this exact
    // single line.
    const std::string command = std::string("build/test/tools/fontbaker/fontbaker ") + kMainFontArguments + "\n";
    EXPECT_NE(ReadmeCommands().find(command), std::string::npos) << "tools/README.md lists no command " << command;
    // The options come from the same argument string the readme command uses, so the baked files
    // correspond to what that command writes.
    const sFontCommand font = MainFontCommand();
    cBakedFont baked;
    std::vector<cBakedFontFile> files;
    std::string error;
    ASSERT_TRUE(BakeFont(font.options, baked, error)) << error;
    // BakedFontFiles gives each file's name and bytes without writing them, so they can be
    // compared with the repository directly.
    ASSERT_TRUE(BakedFontFiles(font.options, baked, files, error)) << error;
    for (const cBakedFontFile& file : files)
        EXPECT_TRUE(IsCommittedAs(font.folder + "/" + file.name, file.bytes)) << "regenerate with that command";
}

} // namespace
