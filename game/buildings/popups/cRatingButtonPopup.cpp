#include "game/buildings/popups/cRatingButtonPopup.h"

#include "game/buildings/cBuildingLibrary.h"

cRatingButtonPopup::cRatingButtonPopup(const std::string& typeName, cGameObject* parent, cGameObject* infoPanel)
    : cInfoButtonPopup(typeName, kScene, parent, infoPanel)
{
}

void cRatingButtonPopup::FillInfo(cGameObject& info)
{
    const cBuildingType* type = cBuildingLibrary::GetInstance()->FindBuildingType(GetBuildingType());
    // A type that does not say how many tourists it draws draws one.
    if (cGameObject* bag = info.FindChild("bag"))
        bag->SetProperty("text", type ? type->GetAttribute("people", "1") : "1");
}
