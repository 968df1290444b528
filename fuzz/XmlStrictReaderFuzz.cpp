#include "engine/core/xml/cXmlDocument.h"
#include "engine/core/xml/cXmlParser.h"
#include "engine/core/xml/cXmlStrictReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool SameList(const cXmlNode* a, const cXmlNode* b);

bool SameNode(const cXmlNode& a, const cXmlNode& b)
{
    return a.name.view() == b.name.view() && a.value.view() == b.value.view() &&
           SameList(a.firstAttribute, b.firstAttribute) && SameList(a.firstChild, b.firstChild);
}

bool SameList(const cXmlNode* a, const cXmlNode* b)
{
    for (; a && b; a = a->next, b = b->next)
        if (!SameNode(*a, *b))
            return false;
    return a == b;
}

} // namespace

// The strict reader may decline anything, but what it accepts the general reader must read to the same tree:
// a document reads alike whichever of the two took it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string strictBytes(text);
    cXmlDocument strict{std::string_view()};
    if (!cXmlStrictReader::Read(strictBytes.data(), strictBytes.size(), strict.root))
        return 0;
    std::string generalBytes(text);
    cXmlDocument general{std::string_view()};
    if (!cXmlParser::Parse(generalBytes.data(), generalBytes.size(), general.root) || !SameNode(strict.root, general.root))
        __builtin_trap();
    return 0;
}
