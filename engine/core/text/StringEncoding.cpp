/*
 * Converts between UTF-8 and UTF-16 one unit at a time, lowers texts, computes Adler-32 checksums
 * and splits command lines. Decoding takes sequences of one to three bytes and turns anything else
 * into U+FFFD one byte at a time. Encoding writes every unit, surrogates included, as one to three
 * bytes, so every nonzero unit comes back unchanged. Wide lowering goes through the user's locale,
 * chosen once; narrow lowering touches ASCII only.
 */
#include "engine/core/text/StringEncoding.h"

#include <cstdint>
#include <locale>

namespace {

constexpr uint32_t kAdlerModulus = 65521;
// Largest run of bytes after which the running sums of Adler-32 still fit 32 bits.
constexpr size_t kAdlerBlock = 5552;
constexpr char16_t kReplacementChar = 0xFFFD;

int LeadingOnes(unsigned char byte)
{
    int count = 0;
    // Counts the high set bits: 0x41 gives 0, 0xC3 gives 2, 0xE2 gives 3, 0xFF gives 8.
    while (count < 8 && (byte & (0x80 >> count)))
        ++count;
    return count;
}

// Decodes one character of the `available` bytes at `p`; the bytes past them count as a terminating zero.
int DecodeUtf8Unit(const unsigned char* p, size_t available, char16_t& unit)
{
    const int ones = LeadingOnes(p[0]);
    if (ones == 0)
    {
        unit = p[0];
        return 1;
    }
    // A lone continuation byte, or a lead byte of four or more ones as used beyond U+FFFF, gives
    // U+FFFD and uses one byte. Each continuation byte after it then gives U+FFFD as well.
    if (ones == 1 || ones > 3)
    {
        unit = kReplacementChar;
        return 1;
    }
    for (int i = 1; i < ones; ++i)
    {
        // A sequence that runs out of bytes or into a zero uses only its lead byte, so decoding
        // never reads past the text.
        if (static_cast<size_t>(i) >= available || p[i] == 0)
        {
            unit = kReplacementChar;
            return 1;
        }
    }
    // Example: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
    if (ones == 2)
        unit = static_cast<char16_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
    else
        unit = static_cast<char16_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    return ones;
}

// The user's locale, falling back to C.UTF-8 so that non-ASCII letters still lower when the environment names
// no locale (or one that is not installed).
const std::locale& UserLocale()
{
    static const std::locale locale = [] {
        // "" names the environment's locale. A name the system does not know throws runtime_error,
        // and a locale that turns out to be plain C or POSIX is passed over. The lambda runs once,
        // on first use.
        for (const char* name : {"", "C.UTF-8"})
        {
            try
            {
                std::locale candidate(name);
                if (candidate.name() != "C" && candidate.name() != "POSIX")
                    return candidate;
            }
            catch (const std::runtime_error&)
            {
            }
        }
        return std::locale::classic();
    }();
    return locale;
}

bool IsCommandLineSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

uint32_t Adler32(const void* bytes, size_t length)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    // Empty input gives 1.
    uint32_t a = 1;
    uint32_t b = 0;
    while (length > 0)
    {
        // The sums cannot overflow 32 bits within one block, so the modulus is taken once per block.
        const size_t block = length < kAdlerBlock ? length : kAdlerBlock;
        for (size_t i = 0; i < block; ++i)
        {
            a += p[i];
            b += a;
        }
        a %= kAdlerModulus;
        b %= kAdlerModulus;
        p += block;
        length -= block;
    }
    // Example: "a" (byte 97) gives a = 98 and b = 98, so 0x00620062.
    return (b << 16) + a;
}

int DecodeUtf8Char(const char* bytes, char16_t& unit)
{
    // With SIZE_MAX as the limit, the decoder stops only at a zero byte, so the text must be
    // zero-terminated.
    return DecodeUtf8Unit(reinterpret_cast<const unsigned char*>(bytes), SIZE_MAX, unit);
}

void Utf8ToWide(std::string_view narrow, std::u16string& wide)
{
    wide.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(narrow.data());
    const auto* end = p + narrow.size();
    // Stops at the view's end or at its first zero byte, whichever comes first. The bytes left
    // bound each character's decoding.
    while (p < end && *p != 0)
    {
        char16_t unit = 0;
        p += DecodeUtf8Unit(p, static_cast<size_t>(end - p), unit);
        wide.push_back(unit);
    }
}

std::u16string ToWide(std::string_view narrow)
{
    std::u16string wide;
    Utf8ToWide(narrow, wide);
    return wide;
}

std::string WideToUtf8(const std::u16string& wide)
{
    std::string narrow;
    // At least one byte per unit; larger units grow the string past this.
    narrow.reserve(wide.size());
    for (char16_t unit : wide)
    {
        if (unit <= 0x7F)
        {
            narrow.push_back(static_cast<char>(unit));
        }
        else if (unit <= 0x7FF)
        {
            narrow.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            narrow.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
        else
        {
            // Surrogate units land here too, each as its own three bytes, matching EncodeUnit.
            narrow.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            narrow.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            narrow.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return narrow;
}

void WideToUtf8Assign(const std::u16string& wide, std::string& narrow)
{
    narrow = WideToUtf8(wide);
}

std::string ToUtf8(const std::u16string& wide)
{
    return WideToUtf8(wide);
}

std::string ToLower(std::string_view narrow)
{
    std::string lower(narrow);
    for (char& c : lower)
    {
        // Only A–Z change. No byte of a multibyte UTF-8 character lies in that range, so UTF-8
        // text stays valid.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::u16string ToLowerWide(const std::u16string& wide)
{
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(UserLocale());
    std::u16string lower = wide;
    for (char16_t& unit : lower)
    {
        // A surrogate half is not a character on its own; lowering it through wchar_t would be meaningless.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        // The lowered value is kept only when it is one unit below 0x10000 and not a surrogate;
        // otherwise the unit stays as it was.
        const wchar_t lowered = ctype.tolower(static_cast<wchar_t>(unit));
        if (lowered >= 0 && lowered <= 0xFFFF && !(lowered >= 0xD800 && lowered <= 0xDFFF))
            unit = static_cast<char16_t>(lowered);
    }
    return lower;
}

void SplitCommandLine(std::vector<std::string>& tokens, const std::string& commandLine)
{
    const size_t end = commandLine.size();
    size_t i = 0;
    while (i < end)
    {
        while (i < end && IsCommandLineSeparator(commandLine[i]))
            ++i;
        if (i == end)
            break;
        std::string token;
        // A quoted token may hold separators: `a "b c" d` gives a, b c and d. A run of quotes
        // opens and another closes it, so `""` gives no token and `"x"y` gives x, then y.
        if (commandLine[i] == '"')
        {
            while (i < end && commandLine[i] == '"')
                ++i;
            while (i < end && commandLine[i] != '"')
                token.push_back(commandLine[i++]);
            while (i < end && commandLine[i] == '"')
                ++i;
        }
        else
        {
            while (i < end && !IsCommandLineSeparator(commandLine[i]))
                token.push_back(commandLine[i++]);
        }
        // Tokens are appended to what the vector already holds; it is not cleared first.
        if (!token.empty())
            tokens.push_back(token);
    }
}
