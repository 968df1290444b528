// "awards_balance" from arbitrary bytes: whatever parses is read into the award manager twice (later entries
// replace earlier ones) and the award kinds the game asks for are looked up. Nothing may crash.
#include "engine/core/SingletoneBase.h"
#include "fuzz/FuzzXmlText.h"
#include "game/progress/cAwardManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    if (ParseFuzzText(data, size, document, "awards_balance.xml"))
    {
        cAwardManager* awards = cAwardManager::GetInstance();
        awards->ReadBalance(document.root, "awards_balance.xml");
        awards->ReadBalance(document.root, "awards_balance.xml");
        awards->FindByType(cAwardManager::kSavedTouristsType);
        awards->FindByType("");
    }
    SingletoneBase::DestroyAll();
    return 0;
}
