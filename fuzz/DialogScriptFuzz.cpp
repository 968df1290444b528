// The dialog script ("strings") from arbitrary bytes: whatever parses is read into the dialog table, and every
// dialog read is walked. Nothing may crash.
#include "fuzz/FuzzXmlText.h"
#include "game/flow/dialogs/DialogScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    if (!ParseFuzzText(data, size, document, "strings.xml"))
        return 0;
    cDialogTable dialogs;
    ReadDialogScript(document.root, dialogs);
    return 0;
}
