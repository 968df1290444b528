#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/scene/cGameObject.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cWalkerGround.h"

#include <gtest/gtest.h>

#include <string>

// A level object with a field of one row of 40-unit cells and its grid, whose hotels the resources panel and the
// task scripts ask for: the test places hotels of a type whose model the library holds and hands `ground` to the
// resources panel, as the level does while it runs.
class cHotelField
{
public:
    static constexpr int32_t kCells = 8;

    explicit cHotelField(cGameObject& root) : level(new cGameObject("level", &root)), grid(*level)
    {
        auto* field = new cGameObject("field", level);
        field->SetProperty("width", std::to_string(kCells));
        field->SetProperty("height", "1");
        cBoundingBox box;
        box.SetFromPoints(cVector3(0.0f, 0.0f, 0.0f), cVector3(40.0f * float(kCells), 40.0f, 0.0f));
        field->GetNode().SetLocalBox(box);
        EXPECT_TRUE(grid.Init(field));
        ground.grid = &grid;
    }

    // A standing hotel of the type on the cell, as a settings file places it.
    cHotelBuilding* Place(int32_t cell, const char* type)
    {
        auto* hotel = dynamic_cast<cHotelBuilding*>(grid.PlaceBuilding(cell, type, true));
        EXPECT_NE(hotel, nullptr) << type << " at cell " << cell;
        return hotel;
    }

    cGameObject* level;
    cFieldGrid grid;
    cWalkerGround ground;
};
