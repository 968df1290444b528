// A resource list of font declarations from arbitrary bytes: every element of whatever parses is read as one
// font's declaration, and what was read is written in the binary form and read back. Nothing may crash.
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/text/FontData.h"
#include "fuzz/FuzzXmlText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    if (!ParseFuzzText(data, size, document, "fonts.xml"))
        return 0;
    for (const cXmlNode* element = document.root.firstChild; element; element = element->next)
    {
        cFontData font;
        ReadFontDeclaration(*element, font, "fonts.xml");
        cMemoryStream written;
        WriteFontBinary(written, font);
        written.Seek(0, cStream::ORIGIN_BEGIN);
        cFontData again;
        if (!ReadFontBinary(written, again, "written"))
            std::abort();
    }
    return 0;
}
