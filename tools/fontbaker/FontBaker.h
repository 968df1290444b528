#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What to bake: a TrueType font file, the pixel height of a line (ascent to descent), the character ranges (first
// and last code, inclusive; UTF-16 units only) and the square page size.
struct cFontBakeOptions
{
    std::string fontPath;
    std::string name; // resource name: lower-case letters, digits and "_"; pages are "<name>_<page>.png"
    float pixelHeight = 20.0f;
    uint32_t pageSize = 256;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
};

// One baked font: its pages as 8-bit RGBA (white, the coverage in alpha) and the resource list that declares it.
struct cBakedFont
{
    std::vector<std::vector<uint8_t>> pages;
    std::string resourceList;
};

// Rasterises every code of the ranges that the font maps to a glyph (the blank is not baked: it advances by the
// font's "space") into equal-height cells on as many pages as needed. False with a reason in `error` for a font
// that cannot be read or is damaged (a table outside the file or not matching its checksum, a glyph FreeType
// refuses), a bad name, empty ranges or a cell larger than a page.
bool BakeFont(const cFontBakeOptions& options, cBakedFont& baked, std::string& error);
// One file of a baked font: its name in the output folder and its bytes.
struct cBakedFontFile
{
    std::string name;
    std::string bytes;
};

// The page PNGs ("<name>_<page>.png"), then the resource list ("<name>.resource"); false when a page cannot be
// encoded.
bool BakedFontFiles(const cFontBakeOptions& options, const cBakedFont& baked, std::vector<cBakedFontFile>& files,
                    std::string& error);
// Writes the baked font's files into the folder, each through a temporary file, so a failed write leaves the file
// it would have replaced as it was.
bool WriteBakedFont(const cFontBakeOptions& options, const cBakedFont& baked, const std::string& folder,
                    std::string& error);
// Parses "32-126,160-255,0x5d0-0x5ea" (decimal or "0x" hexadecimal); false for anything else.
bool ParseCodeRanges(const std::string& text, std::vector<std::pair<uint32_t, uint32_t>>& ranges);
// The command line of fontbaker, its program name left out: "--font FILE.ttf --name NAME --out FOLDER [--size
// PIXELS] [--page SIZE] [--chars RANGES]" (the ranges default to printable ASCII and Latin-1). False with the
// reason for an unknown option, an option without its value, a missing font or folder, or ranges that do not parse.
bool ParseFontBakerArguments(const std::vector<std::string>& arguments, cFontBakeOptions& options,
                             std::string& folder, std::string& error);
