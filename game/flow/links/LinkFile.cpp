/*
 * Reads the web address out of the text of an internet shortcut file. ReadLinkFile reads at most
 * one byte past the size limit and hands the text to ReadLinkAddress. ReadLinkAddress walks the
 * text line by line, tracks whether the current section is the shortcut section, and returns the
 * first URL value found there if it is an http or https address. Trim and IsWebAddress are the
 * helpers the walk uses for whitespace and for the scheme test.
 */
#include "game/flow/links/LinkFile.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/text/StringEncoding.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Both names are lower case because keys and section names are lowercased before they are
// compared.
constexpr std::string_view kSection = "internetshortcut";
constexpr std::string_view kAddressKey = "url";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text)
{
    // Spaces, tabs and carriage returns are trimmed, which is how lines ending in "\r\n" lose
    // their "\r". A line holding only those characters yields empty.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsWebAddress(std::string_view address)
{
    const std::string lower = ToLower(std::string(address));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

} // namespace

std::string ReadLinkAddress(const std::string& text, const std::string& fileName)
{
    // Text that is too large is refused before any parsing.
    if (text.size() > kMaxLinkFileBytes)
    {
        LOG_WARNING("Link file %s is larger than %zu bytes; it is not read and its link stays off", fileName.c_str(),
                    kMaxLinkFileBytes);
        return {};
    }
    std::string_view rest = text;
    if (rest.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        rest.remove_prefix(kByteOrderMark.size());
    bool inSection = false;
    // number counts every line, skipped ones included, so logged numbers match the file's lines.
    for (int number = 1; !rest.empty(); ++number)
    {
        const size_t end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        // For a last line without a newline, rest becomes empty, which ends the loop after that
        // line.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // A header sets inSection for every line up to the next header. "[]" or "[ ]" compares as
        // empty, which is not the shortcut section.
        if (line.front() == '[' && line.back() == ']')
        {
            inSection = ToLower(std::string(Trim(line.substr(1, line.size() - 2)))) == kSection;
            continue;
        }
        const size_t equals = line.find('=');
        // A line with no "=", or with "=" first, has no key and is logged, even outside the
        // shortcut section.
        if (equals == std::string_view::npos || equals == 0)
        {
            LOG_WARNING("Link file %s, line %d: neither a [section] nor a key=value pair; the line is skipped",
                        fileName.c_str(), number);
            continue;
        }
        // Other keys, and any key outside the section, are skipped silently.
        if (!inSection || ToLower(std::string(Trim(line.substr(0, equals)))) != kAddressKey)
            continue;
        const std::string_view address = Trim(line.substr(equals + 1));
        // The first URL key decides: a value that is not a web address ends the search rather than
        // moving on to a later URL line.
        if (IsWebAddress(address))
            return std::string(address);
        LOG_WARNING("Link file %s, line %d: \"%.*s\" is not a web address (http or https); the link stays off",
                    fileName.c_str(), number, int(address.size()), address.data());
        return {};
    }
    LOG_WARNING("Link file %s has no URL in its [InternetShortcut] section; the link stays off", fileName.c_str());
    return {};
}

std::string ReadLinkFile(const std::string& path)
{
    cFileStream file(path);
    if (!file.IsOpen())
    {
        LOG_WARNING("Link file %s could not be opened; the link stays off", path.c_str());
        return {};
    }
    // One byte past the limit is enough to see that a file is too long.
    std::vector<char> bytes(std::min<size_t>(file.GetSize(), kMaxLinkFileBytes + 1));
    // The buffer shrinks to the count Read actually returned.
    bytes.resize(file.Read(bytes.data(), uint32_t(bytes.size())));
    return ReadLinkAddress(std::string(bytes.begin(), bytes.end()), path);
}
