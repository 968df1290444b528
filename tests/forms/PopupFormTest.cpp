/*
 * Tests pop-up placement. ComputePosition puts a pop-up box beside a target according to
 * anchor-kind bits, moves it to the other side in the cases the table lists when it would cross a
 * screen edge, and clamps it inside the screen box. A table drives those rules case by case.
 * Further tests cover anchor boxes, where the screen box comes from, partial offsets, empty boxes,
 * UpdatePosition with depth and extra offset, reading the box from a hidden "bbox" child, and the
 * game's cloud bubble scene.
 */
#include "engine/core/resources/cResourceManager.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/popups/cPopupForm.h"
#include "engine/graphics/device/cGraphics.h"
#include "tests/forms/FormTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A flat box at z 0 spanning the two given corners.
cBoundingBox Box(float minX, float minY, float maxX, float maxY)
{
    cBoundingBox box;
    box.SetFromPoints({minX, minY, 0.0f}, {maxX, maxY, 0.0f});
    return box;
}

using PopupFormTest = FormTest;

// Each row: a pop-up 100 x 40 centred on its origin on the 1024 x 768 screen, the target's position, the anchor
// kind and the options, then where the pop-up goes.
struct sPlacementRow
{
    // Label shown by SCOPED_TRACE when a row fails.
    const char* rule;
    int32_t kind;
    float targetX, targetY;
    float expectedX, expectedY;
    // -1 means not fixed; a fixed value of 0 is a real position, as the last table row shows.
    float fixedX = -1.0f;
    float fixedY = -1.0f;
    // Flip is on unless a row turns it off.
    bool flip = true;
};

TEST_F(PopupFormTest, PlacementBesideTheTargetInsideTheScreen)
{
    // Worked example: the box is 50 wide and 20 high on each side of its origin, so kind 33 at
    // (500, 400) gives (550, 420). Over the top edge the box's top would pass 768, so y clamps to
    // 768 - 20 = 748. At the right edge, 1000 + 50 would leave the screen, so x clamps to 1024 -
    // 50 = 974. A fixed x of 0 clamps to 50, so the box's -50 edge stays on screen.
    const sPlacementRow rows[] = {
        {"33: beyond the maximum x and y", 33, 500, 400, 550, 420},
        {"16: left of the target", 16, 500, 400, 450, 400},
        {"32: right of the target", 32, 500, 400, 550, 400},
        {"1: above (maximum y)", 1, 500, 400, 500, 420},
        {"2: below (minimum y)", 2, 500, 400, 500, 380},
        {"17", 17, 500, 400, 450, 420},
        {"18", 18, 500, 400, 450, 380},
        {"34", 34, 500, 400, 550, 380},
        {"both x sides are no kind: on the target", 48, 500, 400, 500, 400},
        {"both y sides are no kind", 3, 500, 400, 500, 400},
        {"unknown bits are no kind", 64 + 33, 500, 400, 500, 400},
        {"33 over the top edge goes left of the target and is clamped down", 33, 500, 750, 450, 748},
        {"and right of it when the left side leaves the screen too", 33, 20, 750, 70, 748},
        {"34 under the bottom edge goes left and is clamped up", 34, 500, 10, 450, 20},
        {"without flip 33 stays right and is only clamped", 33, 500, 750, 550, 748, -1, -1, false},
        {"16 over the top edge stays 16 and is clamped", 16, 500, 760, 450, 748},
        {"right screen edge", 33, 1000, 400, 974, 420},
        {"left screen edge", 16, 30, 400, 50, 400},
        {"exactly on the maximum y edge counts as crossing it", 32, 500, 748, 450, 748},
        {"fixed y keeps its value", 33, 500, 400, 550, 100, -1, 100},
        {"fixed x of 0 replaces x and is clamped in", 33, 500, 400, 50, 420, 0, -1},
    };
    for (const sPlacementRow& row : rows)
    {
        SCOPED_TRACE(row.rule);
        // A fresh pop-up per row, so no setting carries over from the row before.
        cPopupForm popup("popup");
        popup.SetPopupBox(Box(-50, -20, 50, 20));
        popup.SetAnchorKind(row.kind);
        popup.SetFixedPosition(row.fixedX, row.fixedY);
        popup.SetFlip(row.flip);
        const cVector3 at = popup.ComputePosition({row.targetX, row.targetY, 7.0f});
        EXPECT_FLOAT_EQ(at.x, row.expectedX);
        EXPECT_FLOAT_EQ(at.y, row.expectedY);
    }
}

TEST_F(PopupFormTest, TheAnchorBoxEdgesAreWhereThePopupTouches)
{
    cPopupForm popup("popup");
    popup.SetPopupBox(Box(-50, -20, 50, 20));
    popup.SetAnchorBox(Box(-10, -5, 10, 5));
    const std::pair<int32_t, cVector3> cases[] = {
        {33, {560, 425, 0}}, {16, {440, 400, 0}}, {2, {500, 375, 0}}, {18, {440, 375, 0}}};
    for (const auto& [kind, expected] : cases)
    {
        popup.SetAnchorKind(kind);
        const cVector3 at = popup.ComputePosition({500, 400, 0});
        EXPECT_FLOAT_EQ(at.x, expected.x) << kind;
        EXPECT_FLOAT_EQ(at.y, expected.y) << kind;
    }
    popup.SetAnchorBox(-20, -8, 0, 20, 8, 0);
    popup.SetAnchorKind(33);
    // The corner overload with maximum x 20 gives 500 + 20 + 50 = 570.
    EXPECT_FLOAT_EQ(popup.ComputePosition({500, 400, 0}).x, 570) << "the box by its corners";
}

TEST_F(PopupFormTest, TheScreenBoxIsTheGraphicsLogicalScreen)
{
    // Before any graphics object exists, the screen box falls back to 1024 x 768.
    EXPECT_FLOAT_EQ(cPopupForm("before").GetScreenBox().m_max.x, 1024) << "no graphics object yet";
    cGraphics::GetInstance();
    EXPECT_FLOAT_EQ(cPopupForm("unset").GetScreenBox().m_max.y, 768) << "no screen set yet";
    cGraphics::GetInstance()->SetScreenRect(10, 20, 800, 600);
    const cPopupForm popup("set");
    EXPECT_FLOAT_EQ(popup.GetScreenBox().m_min.x, 10);
    EXPECT_FLOAT_EQ(popup.GetScreenBox().m_min.y, 20);
    // The last two SetScreenRect arguments are the maximum corner, not a width and height.
    EXPECT_FLOAT_EQ(popup.GetScreenBox().m_max.x, 800);
    EXPECT_FLOAT_EQ(popup.GetScreenBox().m_max.y, 600);
}

TEST_F(PopupFormTest, SetOffsetsMovesOnlyTheEdgesGiven)
{
    cPopupForm popup("popup");
    popup.SetPopupBox(Box(-50, -20, 50, 20));
    // -1 leaves an edge at its default, so only the maximum y changes.
    popup.SetOffsets(-1, -1, -1, 500);
    EXPECT_FLOAT_EQ(popup.GetScreenBox().m_max.y, 500);
    EXPECT_FLOAT_EQ(popup.GetScreenBox().m_min.x, 0);
    EXPECT_FLOAT_EQ(popup.GetScreenBox().m_min.y, 0);
    EXPECT_FLOAT_EQ(popup.GetScreenBox().m_max.x, 1024);
    // Above 500 the pop-up now counts as leaving the screen at the top, so it goes beside the target.
    const cVector3 at = popup.ComputePosition({500, 470, 0});
    EXPECT_FLOAT_EQ(at.x, 450);
    EXPECT_FLOAT_EQ(at.y, 470);
    // The untouched maximum x edge still clamps: 1000 + 50 passes 1024, giving 974.
    EXPECT_FLOAT_EQ(popup.ComputePosition({1000, 100, 0}).x, 974) << "the maximum x edge is kept";
}

TEST_F(PopupFormTest, EmptyBoxesCountAsThePointAtTheOrigin)
{
    cPopupForm popup("popup");
    popup.SetPopupBox(cBoundingBox());
    popup.SetAnchorBox(cBoundingBox());
    // With no extent, the pop-up sits exactly on the target.
    const cVector3 at = popup.ComputePosition({500, 400, 0});
    EXPECT_FLOAT_EQ(at.x, 500);
    EXPECT_FLOAT_EQ(at.y, 400);
    const cVector3 edge = popup.ComputePosition({1100, -30, 0});
    // A zero-size box clamps to the screen's very edges, 1024 and 0.
    EXPECT_FLOAT_EQ(edge.x, 1024);
    EXPECT_FLOAT_EQ(edge.y, 0);
}

TEST_F(PopupFormTest, UpdatePositionPlacesKeepsItsDepthAddsTheOffsetAndShows)
{
    cGameObject target("target", &manager->GetRoot());
    target.GetNode().SetPosition({500, 400, 3});
    auto* popup = new cPopupForm("popup", &manager->GetRoot());
    // The pop-up's own depth of -20 is kept; the target's depth of 3 is ignored.
    popup->GetNode().SetPosition({0, 0, -20});
    popup->SetPopupBox(Box(-50, -20, 50, 20));
    popup->SetExtraOffset({1, 2, 3});
    manager->Update(0.0f);
    popup->UpdatePosition(&target);
    const cVector3 at = popup->GetNode().GetWorldPosition();
    // 550 plus the extra offset of 1, 420 plus 2, and -20 plus 3.
    EXPECT_FLOAT_EQ(at.x, 551);
    EXPECT_FLOAT_EQ(at.y, 422);
    EXPECT_FLOAT_EQ(at.z, -17);
    // Placing the pop-up also shows it.
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_APPEAR);
    manager->Update(0.0f);
    EXPECT_FLOAT_EQ(popup->GetNode().GetWorldPosition().x, 551) << "the placement survives the next refresh";

    // With no anchor kind, UpdatePosition leaves the position alone but still shows the pop-up.
    popup->SetAnchorKind(cPopupForm::ANCHOR_NONE);
    popup->SelectState(cGameForm::STATE_HIDDEN);
    target.GetNode().SetPosition({100, 100, 0});
    manager->Update(0.0f);
    popup->UpdatePosition(&target);
    EXPECT_FLOAT_EQ(popup->GetNode().GetWorldPosition().x, 551) << "kind 0 leaves the pop-up where it is";
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_APPEAR);
}

TEST_F(PopupFormTest, TheLoadedBoxComesFromTheBboxChildAroundThePopupsOrigin)
{
    auto* popup = new cPopupForm("popup", &manager->GetRoot());
    popup->GetNode().SetPosition({512, 384, 0});
    auto* bbox = new cGameObject("bbox", popup);
    bbox->GetNode().SetPosition({10, 0, 0});
    // The bbox child sits 10 right of the pop-up, so its box of plus or minus 60 becomes -50 to 70
    // around the pop-up's origin.
    bbox->GetNode().SetLocalBox(Box(-60, -30, 60, 30));
    popup->OnLoaded();
    // OnLoaded hides the bbox child.
    EXPECT_FALSE(bbox->IsVisible());
    EXPECT_FLOAT_EQ(popup->GetPopupBox().m_min.x, -50);
    EXPECT_FLOAT_EQ(popup->GetPopupBox().m_max.x, 70);
    EXPECT_FLOAT_EQ(popup->GetPopupBox().m_min.y, -30);
    EXPECT_FLOAT_EQ(popup->GetPopupBox().m_max.y, 30);

    auto* plain = new cPopupForm("plain", &manager->GetRoot());
    plain->GetNode().SetPosition({100, 100, 0});
    plain->GetNode().SetLocalBox(Box(-5, -6, 7, 8));
    // Without a bbox child, the pop-up's own local box is used.
    plain->OnLoaded();
    EXPECT_FLOAT_EQ(plain->GetPopupBox().m_min.x, -5);
    EXPECT_FLOAT_EQ(plain->GetPopupBox().m_max.y, 8);
}

TEST_F(PopupFormTest, CloseHides)
{
    auto* popup = new cPopupForm("popup", &manager->GetRoot());
    popup->Show();
    popup->Close();
    // Close moves the pop-up into the disappearing state, as hiding does.
    EXPECT_EQ(popup->GetState(), cGameForm::STATE_DISAPPEAR);
}

// The game's own pop-up scene: built into a pop-up, its hidden "bbox" gives the extent the placement keeps inside
// the screen.
TEST_F(PopupFormTest, TheCloudBubbleSceneGivesItsExtentAndKeepsInsideTheScreen)
{
    // The graphics object knows the model resources, so it comes before the source.
    cGraphics::GetInstance()->SetScreenRect(0, 0, 1024, 768);
    cResourceManager::GetInstance()->AddResourceFile(std::string(FM_SOURCE_DIR "/content/data"));
    auto* popup = new cPopupForm("clouds_bubble", &manager->GetRoot());
    // Builds the pop-up's children from the named scene before its box is read.
    ASSERT_TRUE(BuildFormFromScene(*popup, "clouds_bubble"));
    EXPECT_NE(popup->FindByPath("bubble/text"), nullptr);
    ASSERT_NE(popup->FindChild("bbox"), nullptr);
    EXPECT_FALSE(popup->FindChild("bbox")->IsVisible());
    EXPECT_FLOAT_EQ(popup->GetPopupBox().m_min.x, -110);
    EXPECT_FLOAT_EQ(popup->GetPopupBox().m_max.y, 35);
    // Near the top-right corner the bubble goes left of its target and stays below the top edge.
    const cVector3 at = popup->ComputePosition({1000, 760, 0});
    EXPECT_FLOAT_EQ(at.x, 890);
    // 733 is 768 less the box's top of 35, so the bubble's top stays on screen.
    EXPECT_FLOAT_EQ(at.y, 733);
}

} // namespace
