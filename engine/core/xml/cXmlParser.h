#pragma once

#include <cstddef>
#include <string_view>

class cXmlNode;

// Parser of the engine's XML dialect: builds the tree of one document from bytes in memory.
class cXmlParser
{
public:
    // Nesting deeper than this fails the parse, so hostile input cannot exhaust the stack of the recursive
    // tree operations.
    static constexpr int kMaxDepth = 1000;

    // Builds the tree into `root` (a document's root, expected empty and unnamed) and returns true. `text` is the
    // copy of the document's bytes its pool keeps, followed by one more byte: names and values are decoded in
    // place there, each followed by a NUL, and the nodes view them. On malformed input, and on a text that is
    // empty or ends before its root element is closed, logs the reason with `source` (the file's name) and returns
    // false, leaving the partial tree in `root` for the caller to discard.
    static bool Parse(char* text, size_t size, cXmlNode& root, std::string_view source = {});
    // Whether a comment's opening token ("!--" and what follows up to a delimiter) holds its own closing hyphens
    // ("<!---->", "<!--x-->"): the comment then ends there rather than at the next pair of hyphens.
    static bool CommentClosesItself(std::string_view token);

private:
    class cRun;
};
