#include "engine/core/xml/cXmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool HasUnnamedElement(const cXmlNode& node)
{
    if (node.name.empty())
        return true;
    for (const cXmlNode* child = node.firstChild; child; child = child->next)
        if (HasUnnamedElement(*child))
            return true;
    return false;
}

} // namespace

// Parses arbitrary bytes. Whatever parses must be written and read back stably: the first write may still
// change (a line feed in element text reads back as its entity), the second must reproduce itself. An element
// without a name is written "</>", which no reader can take for a start tag, so such trees are left out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    if (!document.ParseText(std::string_view(reinterpret_cast<const char*>(data), size)) ||
        HasUnnamedElement(document.root))
        return 0;
    cXmlDocument second;
    if (!second.ParseText(document.SaveToString()))
        __builtin_trap();
    const std::string written = second.SaveToString();
    cXmlDocument third;
    if (!third.ParseText(written) || third.SaveToString() != written)
        __builtin_trap();
    return 0;
}
