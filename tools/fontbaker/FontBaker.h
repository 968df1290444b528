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
// Writes "<name>.resource" and the page PNGs into the folder.
bool WriteBakedFont(const cFontBakeOptions& options, const cBakedFont& baked, const std::string& folder,
                    std::string& error);
// Parses "32-126,160-255,0x5d0-0x5ea" (decimal or "0x" hexadecimal); false for anything else.
bool ParseCodeRanges(const std::string& text, std::vector<std::pair<uint32_t, uint32_t>>& ranges);
