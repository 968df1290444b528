#include "engine/core/SingletoneBase.h"
#include "engine/core/geometry/cRay.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/widgets/cGameAnimButton.h"
#include "engine/scene/widgets/cGameButton.h"
#include "tests/scene/BoxPick.h"
#include "tests/scene/ButtonSceneTest.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The button kind `Kind` over the box (0, 0) .. (100, 50), showing variant `variantNumber`.
template <class Kind>
class cBoxButton : public Kind
{
public:
    cBoxButton(cGameObject* parent, int32_t variantNumber)
        : Kind("b", parent)
        , m_pick(Box())
    {
        this->m_variantNumber = variantNumber;
        this->GetNode().GetCollisionModel().SetPickSource(&m_pick);
    }

private:
    static cBoundingBox Box()
    {
        cBoundingBox box;
        box.SetFromPoints(cVector3(0.0f, 0.0f, -1.0f), cVector3(100.0f, 50.0f, 1.0f));
        return box;
    }

    cBoxPick m_pick;
};

// A part of the button's model that records the animations it is asked to play.
class cAnimatedPart : public cGameObject
{
public:
    explicit cAnimatedPart(cGameObject* parent) : cGameObject("part", parent) { SetDrawable(&drawable); }
    ~cAnimatedPart() override { SetDrawable(nullptr); }
    cRecordingDrawable drawable;
};

constexpr float kInside = 50.0f;
constexpr float kOutside = 200.0f;

// What the player does to a button: pointer x and left button per frame, then whether the button is disabled.
struct cScript
{
    std::vector<std::pair<float, bool>> frames;
    bool disableAtEnd = false;
};

const cScript kIdle{{{kOutside, false}}};
const cScript kHovered{{{kInside, false}}};
const cScript kPressed{{{kInside, false}, {kInside, true}}};
const cScript kDisabledAfterHover{{{kInside, false}}, true};

class ButtonKindsTest : public ButtonSceneTest
{
protected:
    // A shown button of the kind with `variants` (left undeclared when 1) and a model part, after the player's
    // script.
    template <class Kind>
    Kind* Play(int32_t variants, int32_t variantNumber, const cScript& script)
    {
        auto* button = new cBoxButton<Kind>(&scene->GetRoot(), variantNumber);
        part = new cAnimatedPart(button);
        if (variants != 1)
            button->SetProperty("variants", std::to_string(variants));
        scene->UpdateHierarchy(&scene->GetRoot());
        scene->Update(0.0f);
        for (const auto& [x, down] : script.frames)
        {
            input->Frame(down);
            scene->SetPickRay(cRay(cVector3(x, 25.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
            scene->ProcessInput();
        }
        if (script.disableAtEnd)
            button->SetEnabled(false);
        return button;
    }

    cAnimatedPart* part = nullptr;
};

TEST_F(ButtonKindsTest, AButtonPicksItsTextureCellByStateAndVariant)
{
    struct Case
    {
        const char* rule;
        int32_t variants;
        int32_t variantNumber;
        cScript script;
        float u;
        float v;
    };
    const Case cases[] = {
        {"idle", 1, 0, kIdle, 0.0f, 0.0f},
        {"hovered: right half", 1, 0, kHovered, 0.5f, 0.0f},
        {"pressed: lower left", 1, 0, kPressed, 0.0f, 0.5f},
        {"disabled: lower right", 1, 0, kDisabledAfterHover, 0.5f, 0.5f},
        {"a variant: its row", 3, 2, kIdle, 0.0f, 2.0f / 3.0f},
        {"a hovered variant", 3, 2, kHovered, 0.5f, 2.0f / 3.0f},
        {"a pressed variant keeps its last cell", 3, 2, kPressed, 0.5f, 2.0f / 3.0f},
        {"a disabled variant keeps its last cell", 3, 2, kDisabledAfterHover, 0.5f, 2.0f / 3.0f},
    };
    for (const Case& c : cases)
    {
        auto* button = Play<cGameButton>(c.variants, c.variantNumber, c.script);
        EXPECT_FLOAT_EQ(button->GetUvU(), c.u) << c.rule;
        EXPECT_FLOAT_EQ(button->GetUvV(), c.v) << c.rule;
        delete button;
    }
}

TEST_F(ButtonKindsTest, AnAnimButtonNamesItsLookByStateAndVariantAndPlaysItOverItsModel)
{
    struct Case
    {
        int32_t variants;
        int32_t variantNumber;
        cScript script;
        const char* look;
    };
    const Case cases[] = {
        {1, 0, kIdle, "normal"},
        {1, 0, kHovered, "mouse_over"},
        {1, 0, kPressed, "pushed"},
        {1, 0, kDisabledAfterHover, "disabled"},
        {2, 0, kHovered, "mouse_over_1"},
        {2, 1, kIdle, "normal_2"},
        {3, 2, kPressed, "pushed_3"},
    };
    for (const Case& c : cases)
    {
        auto* button = Play<cGameAnimButton>(c.variants, c.variantNumber, c.script);
        EXPECT_EQ(button->GetLookName(), c.look);
        EXPECT_EQ(part->drawable.GetAnimationName(), c.look);
        delete button;
    }
}

// A button's variant count is a whole number of at least one; any other text is refused with a line naming the
// button, and the button keeps the one variant it had.
TEST_F(ButtonKindsTest, AVariantCountThatIsNoCountIsRefusedWithALineNamingTheButton)
{
    const struct
    {
        const char* text;
        int32_t variants;
    } rows[] = {{"3", 3}, {"abc", 1}, {"nan", 1}, {"0", 1}, {"-2", 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        auto* button = new cBoxButton<cGameButton>(&scene->GetRoot(), 0);
        button->SetName("pick");
        testing::internal::CaptureStderr();
        button->SetProperty("variants", row.text);
        scene->UpdateHierarchy(&scene->GetRoot());
        scene->Update(0.0f);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(button->GetVariants(), row.variants);
        EXPECT_EQ(log.find("pick: variants is ") != std::string::npos,
                  row.variants == 1)
            << log;
        delete button;
    }
}

TEST_F(ButtonKindsTest, ModelButtonsSelectWithTheirOwnSound)
{
    Play<cGameButton>(1, 0, kHovered);
    Play<cGameAnimButton>(1, 0, kHovered);
    // Both buttons share the box: each plays its select sound once as the pointer enters.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"sound button_select 0 0.000000 1.000000",
                                                     "sound button_select 0 0.000000 1.000000"}));
}

} // namespace
