#include "game/buildings/cBuilding.h"

#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"

cBuilding::cBuilding(const std::string& typeName, cGameObject* parent)
    : cGameObject(typeName, parent)
    , m_type(cBuildingLibrary::GetInstance()->FindBuildingType(typeName))
    , m_level(parent)
{
}

int32_t cBuilding::GetMaterialsCost() const
{
    return m_type ? m_type->m_materials : 0;
}

int32_t cBuilding::GetSellPrice() const
{
    return m_type ? m_type->m_upgradeCost[0] : 0;
}
