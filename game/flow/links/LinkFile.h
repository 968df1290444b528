#pragma once

#include <string>

// The web address of an internet shortcut file (".url"): the "URL" key of its "[InternetShortcut]" section.
//
// Limits: a file longer than kMaxLinkFileBytes is refused whole. Keys and section names compare without case;
// lines end with "\n" or "\r\n"; blank lines and comments (";" or "#") are skipped; a leading UTF-8 byte order
// mark is dropped. A line that is neither a "[section]" nor a "key=value" pair is logged with its number and
// skipped. The first "URL" of the section counts. An address that is not http(s) is refused with a log line.
// `fileName` only names the file in the log lines. Returns the address, or empty when there is none.
constexpr size_t kMaxLinkFileBytes = 64 * 1024;
std::string ReadLinkAddress(const std::string& text, const std::string& fileName);
// Reads the file at `path` (a path the caller checked exists) and its address; empty when unreadable.
std::string ReadLinkFile(const std::string& path);
