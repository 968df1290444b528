#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/ButtonPositions.h"
#include "engine/forms/cGameForm.h"
#include "tests/forms/FormTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An object at (x, y) of its parent, with a click handler when `clickable`.
cGameObject* Place(const std::string& name, cGameObject* parent, float x, float y, bool clickable)
{
    auto* object = new cGameObject(name, parent);
    object->GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(x, y, 0.0f)));
    if (clickable)
        object->SetEventHandler("on_click", TestHandler([](uintptr_t) {}));
    return object;
}

// A form at (500, 300) with a window at (10, 20) in it holding "yes" (-100, -80) and "no" (100, -80); a label
// without a handler; a hidden row with a button; a form of its own under the window.
class ButtonPositionsTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        form = new cGameForm("question", &manager->GetRoot());
        form->GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(500.0f, 300.0f, 0.0f)));
        cGameObject* window = Place("window", form, 10.0f, 20.0f, false);
        Place("yes", window, -100.0f, -80.0f, true);
        Place("label", window, 0.0f, 0.0f, false);
        Place("no", window, 100.0f, -80.0f, true);
        cGameObject* hidden = Place("row", window, 0.0f, 50.0f, false);
        Place("more", hidden, 0.0f, 0.0f, true);
        hidden->SetVisible(false);
        auto* inner = new cGameForm("inner", window);
        Place("inner_ok", inner, 0.0f, 0.0f, true);
        inner->Show();
    }
    cGameForm* form = nullptr;
};

constexpr const char* kYesLine = "The screen \"question\" offers \"window/yes\" at (410, 240)";
constexpr const char* kNoLine = "The screen \"question\" offers \"window/no\" at (610, 240)";

TEST_F(ButtonPositionsTest, AScreenLogsItsShownClickableObjectsByPathAndPlace)
{
    testing::internal::CaptureStderr();
    LogButtonPositions(*form);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(kYesLine), std::string::npos) << log;
    EXPECT_NE(log.find(kNoLine), std::string::npos) << log;
    EXPECT_LT(log.find(kYesLine), log.find(kNoLine)) << "in the order of the tree";
    EXPECT_EQ(log.find("label"), std::string::npos) << "no handler, no button\n" << log;
    EXPECT_EQ(log.find("more"), std::string::npos) << "a hidden part shows no button\n" << log;
    EXPECT_EQ(log.find("inner_ok"), std::string::npos) << "a form under the screen logs its own\n" << log;
}

// A part the screen finds the click on itself (no handler of its own) is logged by its path in the same line.
TEST_F(ButtonPositionsTest, OnePartOfTheScreenIsLoggedByItsPathAndPlace)
{
    form->UpdateHierarchy(true, true);
    testing::internal::CaptureStderr();
    LogButtonPosition(*form, *form->FindByPath("window/label"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("The screen \"question\" offers \"window/label\" at (510, 320)"), std::string::npos) << log;
}

// A form logs its buttons when it starts working, and only then: while it appears they may still move.
TEST_F(ButtonPositionsTest, AFormLogsItsButtonsWhenItStartsWorking)
{
    testing::internal::CaptureStderr();
    form->Show();
    const std::string appearing = testing::internal::GetCapturedStderr();
    EXPECT_EQ(appearing.find("offers"), std::string::npos) << appearing;
    testing::internal::CaptureStderr();
    manager->Update(0.1f);
    const std::string working = testing::internal::GetCapturedStderr();
    ASSERT_EQ(form->GetState(), cGameForm::STATE_WORKING);
    EXPECT_NE(working.find(kYesLine), std::string::npos) << working;
    EXPECT_NE(working.find(kNoLine), std::string::npos) << working;
    testing::internal::CaptureStderr();
    manager->Update(0.1f);
    const std::string after = testing::internal::GetCapturedStderr();
    EXPECT_EQ(after.find("offers"), std::string::npos) << "once per showing\n" << after;
}

} // namespace
