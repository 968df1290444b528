// The text manager's XML texts from arbitrary bytes: the text is registered as an XML file, loaded through its
// handle as start-up loads it, for all platforms and for "pc", and a few keys are looked up. Nothing may crash.
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* bytes = new cMemoryStream();
    if (size > 0)
        bytes->Write(data, uint32_t(size));
    cResourceInfo info;
    info.SetStream(bytes);
    info.path = "localization.en/texts.xml"; // read as the text of a folder file
    cTextManager* texts = cTextManager::GetInstance();
    cResource* resource = cResourceManager::GetInstance()->CreateResource("xml", "texts", info);
    resource->RegisterName();
    {
        const cXmlHandle handle("texts");
        texts->LoadTexts(handle, "");
        texts->LoadTexts(handle, "pc, mac");
    }
    texts->GetText("message_box/buttons/ok");
    texts->GetText("a/b");
    texts->GetText("");
    resource->UnregisterName();
    delete resource;
    SingletoneBase::DestroyAll();
    return 0;
}
