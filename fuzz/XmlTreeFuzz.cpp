#include "engine/core/xml/XmlTree.h"
#include "engine/core/xml/cXmlNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads arbitrary bytes as a binary tree. Whatever reads is written back to a record of the same size (a
// negative count reads as none and is written as 0), which reads again and writes the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    cXmlNode root;
    size_t offset = 0;
    if (!ReadXmlTree(bytes, offset, root))
        return 0;
    std::string written;
    WriteXmlTree(written, root);
    if (written.size() != offset)
        __builtin_trap();
    cXmlNode again;
    size_t againOffset = 0;
    std::string rewritten;
    if (!ReadXmlTree(written, againOffset, again))
        __builtin_trap();
    WriteXmlTree(rewritten, again);
    if (rewritten != written)
        __builtin_trap();
    return 0;
}
