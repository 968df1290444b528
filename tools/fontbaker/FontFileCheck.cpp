/*
 * Checks a font file's table directory before anything reads its tables. DirectoryStart finds
 * where the first font's directory begins, which is after a "ttcf" collection header when there is
 * one. CheckFontFile then bounds the directory and each table record against the file and compares
 * each table's TableChecksum with the checksum in its record. The first failure stops the walk and
 * leaves its reason in error.
 */
#include "tools/fontbaker/FontFileCheck.h"

namespace
{
constexpr uint32_t kMaxTables = 1024;
constexpr size_t kDirectoryHeader = 12;
constexpr size_t kTableRecord = 16;
constexpr size_t kHeadAdjustment = 8; // offset of checkSumAdjustment in "head"

// Reads big-endian, so bytes 12 34 56 78 give 0x12345678; the caller keeps at + 3 inside the
// vector.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The big-endian 32-bit sum of a table, its last word padded with zeros.
uint32_t TableChecksum(const std::vector<uint8_t>& bytes, size_t offset, size_t length, bool head)
{
    uint32_t sum = 0;
    // A length of 6 sums two words: bytes 0 to 3, then bytes 4 and 5 followed by two zero pads.
    for (size_t i = 0; i < length; i += 4)
    {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < length ? bytes[offset + i + k] : 0u);
        // For "head", the word at offset 8 (checkSumAdjustment) is left out of the sum.
        if (!(head && i == kHeadAdjustment))
            sum += word;
    }
    return sum;
}

std::string TagText(uint32_t tag)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = char(tag >> shift);
        // A byte outside printable ASCII shows as '?', so a damaged tag cannot put control
        // characters into the message.
        text += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return text;
}

// Where the first font's table directory starts: 0, or the first offset of a collection's header.
bool DirectoryStart(const std::vector<uint8_t>& bytes, size_t& start, std::string& error)
{
    start = 0;
    if (U32(bytes, 0) != 0x74746366u) // "ttcf"
        return true;
    // A font count of zero in bytes 8 to 11 is treated as cut short as well; the first font's
    // directory offset is taken from bytes 12 to 15.
    if (bytes.size() < 16 || U32(bytes, 8) == 0)
    {
        error = "the font collection's header is cut short";
        return false;
    }
    start = U32(bytes, 12);
    return true;
}
} // namespace

bool CheckFontFile(const std::vector<uint8_t>& bytes, std::string& error)
{
    size_t start = 0;
    // The size test runs first, so DirectoryStart always has at least 12 bytes to read.
    if (bytes.size() < kDirectoryHeader || !DirectoryStart(bytes, start, error))
    {
        error = error.empty() ? "the file is too short to be a font" : error;
        return false;
    }
    // Size is at least 12 here, so the subtraction cannot wrap; the 12-byte directory header must
    // fit from start.
    if (start > bytes.size() - kDirectoryHeader)
    {
        error = "the table directory lies past the end of the file";
        return false;
    }
    const uint32_t tables = uint32_t(bytes[start + 4]) << 8 | bytes[start + 5];
    // The 1,024 cap keeps tables * 16 small, and every record must fit in the file before the loop
    // reads any of them.
    if (tables == 0 || tables > kMaxTables || start + kDirectoryHeader + tables * kTableRecord > bytes.size())
    {
        error = "the table directory claims " + std::to_string(tables) + " tables, which the file cannot hold";
        return false;
    }
    for (uint32_t i = 0; i < tables; ++i)
    {
        const size_t record = start + kDirectoryHeader + i * kTableRecord;
        const uint32_t tag = U32(bytes, record);
        // These are 64-bit so that offset + length cannot wrap past 2^32 and slip under the size
        // test.
        const uint64_t offset = U32(bytes, record + 8);
        const uint64_t length = U32(bytes, record + 12);
        if (offset + length > bytes.size())
        {
            error = "table \"" + TagText(tag) + "\" runs past the end of the file";
            return false;
        }
        if (TableChecksum(bytes, size_t(offset), size_t(length), tag == 0x68656164u /* "head" */) !=
            U32(bytes, record + 4))
        {
            error = "table \"" + TagText(tag) + "\" does not match its checksum: the font is damaged";
            return false;
        }
    }
    return true;
}
