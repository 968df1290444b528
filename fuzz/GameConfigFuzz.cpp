// "game_config.xml" from arbitrary bytes: whatever parses is read for the platform "pc" as the engine start reads
// it (texts, switches, store links, fonts, cursors). Nothing may crash.
#include "engine/core/SingletoneBase.h"
#include "engine/forms/cFrameworkUtils.h"
#include "fuzz/FuzzXmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    if (ParseFuzzText(data, size, document, "game_config.xml"))
        cFrameworkUtils::ReadConfig(document.root, "pc");
    SingletoneBase::DestroyAll();
    return 0;
}
