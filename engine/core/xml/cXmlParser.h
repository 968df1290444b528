#pragma once

#include <cstddef>

class cXmlNode;

// Parser of the engine's XML dialect: builds the tree of one document from bytes in memory.
class cXmlParser
{
public:
    // Nesting deeper than this fails the parse, so hostile input cannot exhaust the stack of the recursive
    // tree operations.
    static constexpr int kMaxDepth = 1000;

    // Builds the tree into `root` (expected empty and unnamed) and returns true; input that ends early is no failure, the
    // tree read so far is the result. On malformed input logs the reason, leaves the partial tree in `root`
    // for the caller to discard and returns false.
    static bool Parse(const char* data, size_t size, cXmlNode& root);
};
