#pragma once

#include "engine/scene/cGameObject.h"

#include <string>

struct cBuildingType;

// A building on a level's field: a scene object built from its type's model, joined to its type record. This is
// the part every building shares today (its type and its level); the life cycle (processes, owner flag, sale offer,
// context menu) grows here.
class cBuilding : public cGameObject
{
public:
    // The type is looked up in the building library by name; a name without a record leaves it null.
    cBuilding(const std::string& typeName, cGameObject* parent);

    // The name the scene's geometry kind answers, which buildings share.
    const char* GetTypeName() const override { return "geometry"; }

    // The type record, or null for a name "building_config" does not hold.
    const cBuildingType* GetType() const { return m_type; }
    // The object the building was created under (the running level).
    cGameObject* GetLevel() const { return m_level; }

    // The type's materials, 0 without a type.
    virtual int32_t GetMaterialsCost() const;
    // The type's upgrade cost 0, 0 without a type.
    virtual int32_t GetSellPrice() const;

private:
    const cBuildingType* m_type = nullptr;
    cGameObject* m_level = nullptr;
};
