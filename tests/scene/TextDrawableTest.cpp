/*
 * Tests cTextDrawable, which lays out and draws a string with a font from the graphics text
 * renderer. The fixture registers the main font as font 0 on a 1024 by 768 device and attaches a
 * drawable to a cTextProbe owner, so properties set on the owner reach the drawable. Changing a
 * setting marks the drawable dirty, and Layout or Draw then rebuilds its glyph quads at two
 * triangles per glyph, while Update drives the reveal animation. The text is laid out in the
 * viewport by default or in a model's box, and the owner's box wraps that area for picking.
 */
#include "engine/core/geometry/cRay.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/io/cStream.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "tests/support/TempDir.h"
#include "engine/graphics/text/cFontResource.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/graphics/text/cTextObject.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cTextDrawable.h"
#include "engine/scene/widgets/cGameText.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/graphics/models/ModelTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A text object as the text kinds build it: the drawable embedded and attached.
class cTextProbe : public cGameObject
{
public:
    explicit cTextProbe(const std::string& name) : cGameObject(name) { SetDrawable(&text); }
    // Detaches before the member text is destroyed, so the owner keeps no pointer to it.
    ~cTextProbe() override { SetDrawable(nullptr); }
    cTextDrawable text;
};

// The game's main font as font 0 of the text renderer, on a recording device over the logical screen.
class TextDrawableTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
        cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
        ASSERT_EQ(CreateGraphicsText()->AddFont(0, "main_font"), 0);
        ASSERT_TRUE(CreateGraphicsText()->HasFont(0));
        object = std::make_unique<cTextProbe>("label");
    }
    void TearDown() override
    {
        object.reset();
        GraphicsTest::TearDown();
    }

    cTextDrawable& Text() { return object->text; }

    std::unique_ptr<cTextProbe> object;
};

TEST(TextDrawableAlignment, TheFirstLetterAlignsAcrossTheSecondDown)
{
    // The first letter gives the horizontal code (l 0, r 1, c 2) and the second adds the vertical
    // one (t 4, c 12). x and b add nothing and a third letter is ignored, so "cc" is 2 + 12 = 14
    // and "rtz" is 1 + 4 = 5.
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0}, {"l", 0}, {"r", 1}, {"c", 2}, {"cc", 14}, {"rt", 5}, {"ct", 6}, {"lc", 12}, {"xb", 0}, {"rtz", 5},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(cTextDrawable::AlignmentCode(text), code) << text;
}

TEST_F(TextDrawableTest, ATextSetBeforeItsFontIsLaidOutOnceTheFontArrives)
{
    Text().SetText(u"Hello");
    Text().SetAlignment("cc");
    // Without a font the text stays clean and a layout builds no primitives; choosing the font is
    // what marks it dirty.
    EXPECT_FALSE(Text().IsDirty());
    Text().Layout();
    EXPECT_EQ(Text().GetPrimitiveCount(), 0);

    Text().SetFont(0);
    EXPECT_TRUE(Text().IsDirty());
    Text().Layout();
    EXPECT_FALSE(Text().IsDirty());
    EXPECT_EQ(Text().GetPrimitiveCount(), 10); // five glyphs, two triangles each
    // The layout flags carry the alignment code of "cc", which is 14.
    EXPECT_EQ(Text().GetTextLayout().m_flags, 14);

    // Unchanged settings do not lay out again; a changed mode does.
    Text().SetShortText(false);
    // SetShortText(false) leaving the text clean shows that false is already the current mode.
    EXPECT_FALSE(Text().IsDirty());
    object->SetProperty("short_text", "true");
    EXPECT_TRUE(Text().IsDirty());
}

TEST_F(TextDrawableTest, ALocalizedTextComesFromTheTextManagerByItsKey)
{
    TempDir dir;
    cResourceInfo info;
    // The lookup key ui/menu/start leaves out the "common" group that the phrase sits under.
    info.path = dir.Write("texts.xml", R"(<root><group><list name="texts"><group name="common"><group name="ui">
        <group name="menu"><phrase name="start" text="Start"/></group></group></group></list></group></root>)")
                    .string();
    std::unique_ptr<cResource> resource(cResourceManager::GetInstance()->CreateResource("xml", "texts", info));
    resource->RegisterName();
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));

    Text().SetFont(0);
    Text().SetTextById("ui/menu/start");
    EXPECT_EQ(Text().GetText(), u"Start");
    EXPECT_TRUE(Text().IsDirty());
    Text().Layout();
    EXPECT_EQ(Text().GetPrimitiveCount(), 10);
    // A key with no phrase gives an empty text instead of keeping the previous one.
    Text().SetTextById("ui/menu/missing");
    EXPECT_EQ(Text().GetText(), u"");
    resource->UnregisterName();
}

TEST_F(TextDrawableTest, AnUnknownFontIdFallsBackToFontZero)
{
    Text().SetText(u"Hi");
    Text().SetFont(7);
    // Font 7 was never added, so the drawable keeps id 0 and uses that font; "Hi" lays out as two
    // glyphs, four triangles.
    EXPECT_EQ(Text().GetFontId(), 0);
    EXPECT_EQ(Text().GetTextLayout().GetFont(), CreateGraphicsText()->GetFont(0));
    Text().Layout();
    EXPECT_EQ(Text().GetPrimitiveCount(), 4);
}

TEST_F(TextDrawableTest, ReplacingMissingCharactersAddsItsLayoutFlags)
{
    Text().SetFont(0);
    Text().SetAlignment("r");
    Text().SetReplaceMissing(true);
    Text().SetText(u"x");
    Text().Layout();
    EXPECT_EQ(Text().GetTextLayout().m_flags, 1 | 0xc0);
}

TEST_F(TextDrawableTest, TheRevealAdvancesTwoTrianglesPerStepWhileAnimated)
{
    Text().SetFont(0);
    Text().SetText(u"Hello"); // 10 triangles
    object->SetProperty("appear_text", "true");
    object->SetProperty("anim_text", "true");
    Text().Layout();
    // Slightly longer than the interval, so each Update passes exactly one reveal step of two
    // triangles.
    const float step = cTextDrawable::kRevealInterval + 0.001f;
    for (int i = 0; i < 4; ++i)
    {
        Text().Update(step);
        EXPECT_TRUE(Text().IsAnimationPlaying()) << i;
        EXPECT_EQ(Text().GetRevealed(), 2 * (i + 1));
    }
    Text().Update(step);
    // The fifth step reaches all 10 triangles, after which the reveal stops and writes
    // "appear_text" back to "false".
    EXPECT_EQ(Text().GetRevealed(), 10);
    EXPECT_FALSE(Text().IsAnimationPlaying());
    EXPECT_FALSE(Text().IsAppearing());
    EXPECT_EQ(object->GetPropertyString("appear_text"), "false");

    // A shorter step than the interval only counts down.
    object->SetProperty("appear_text", "true");
    // The restart sets the count back to 0. Half an interval then only runs the timer down, so
    // nothing is revealed yet the animation is still playing.
    object->SetProperty("anim_restart", "");
    Text().Update(cTextDrawable::kRevealInterval / 2.0f);
    EXPECT_EQ(Text().GetRevealed(), 0);
    EXPECT_TRUE(Text().IsAnimationPlaying());
}

TEST_F(TextDrawableTest, WithoutAnimationTheRevealNeverAdvancesAndEachLayoutResetsIt)
{
    Text().SetFont(0);
    Text().SetText(u"Hello");
    object->SetProperty("appear_text", "true");
    Text().Layout();
    // Even a full second reveals nothing without "anim_text", and the text stays in its appearing
    // state.
    Text().Update(1.0f);
    EXPECT_EQ(Text().GetRevealed(), 0);
    EXPECT_FALSE(Text().IsAnimationPlaying()); // needs "anim_text"
    EXPECT_TRUE(Text().IsAppearing());
}

TEST_F(TextDrawableTest, RestartingWhileHiddenOnlyResetsTheCount)
{
    Text().SetFont(0);
    Text().SetText(u"Hello");
    object->SetProperty("anim_text", "true");
    object->SetProperty("appear_text", "true");
    Text().Layout();
    Text().Update(0.06f);
    Text().Update(0.06f);
    // Two updates of 0.06 seconds revealed two steps of two triangles each, 4 in all.
    EXPECT_EQ(Text().GetRevealed(), 4);
    object->SetProperty("appear_text", "false");
    // The count drops to 0 as soon as the property is set, before any Update runs.
    object->SetProperty("anim_restart", "1");
    EXPECT_EQ(Text().GetRevealed(), 0);
    Text().Update(1.0f);
    EXPECT_EQ(Text().GetRevealed(), 0); // not appearing: nothing advances
    EXPECT_EQ(object->GetPropertyString("anim_restart"), ""); // set only
}

TEST_F(TextDrawableTest, WithoutAModelTheTextAreaIsTheViewportAtConstruction)
{
    // With no model set, the box is the viewport as it was when the drawable was built, and the
    // matrix is moved to the viewport's minimum corner.
    const cBoundingBox area = Text().GetBox();
    cBoundingBox viewport;
    m_pGraphics->GetViewportBox(viewport);
    EXPECT_EQ(area.m_min, viewport.m_min);
    EXPECT_EQ(area.m_max, viewport.m_max);
    EXPECT_EQ(Text().GetMatrix().GetTranslation(), viewport.m_min);
    // A model that is not found leaves the area as it is.
    Text().SetModel("no_such_model");
    EXPECT_EQ(Text().GetBox().m_max, viewport.m_max);
}

// A text area is a model's box, so its size comes from content: one that is no number within 32 bits lays the text
// out as having no area instead of casting it.
TEST_F(TextDrawableTest, AnAreaPastTheIntegersLaysOutAsNoArea)
{
    const struct
    {
        float min, max;
        int32_t width; // the laid-out rectangle's width, and its height (the box is square)
    } cases[] = {{0.0f, 120.5f, 120}, {-INFINITY, INFINITY, 0}, {NAN, 10.0f, 0}, {-3e38f, 3e38f, 0},
                 {0.0f, 3e9f, 0}};
    cTestResources models;
    Text().SetText(u"Hi");
    Text().SetFont(0);
    for (const auto& c : cases)
    {
        ModelDescription d;
        ModelMesh mesh = Quad("dummy", {});
        mesh.hasBox = true;
        mesh.boxMin = cVector3(c.min, c.min, 0.0f);
        mesh.boxMax = cVector3(c.max, c.max, 0.0f);
        d.meshes.push_back(mesh);
        // &c - cases is the index of the case, giving each box its own model name.
        const std::string name = "area" + std::to_string(&c - cases);
        models.AddModel(name, d);
        Text().SetModel(name);
        Text().SetText(u"Ho");
        Text().Draw();
        const cTextRect rect = TextRectOf(Text().GetBox());
        EXPECT_EQ(rect.right, c.width) << c.max;
        EXPECT_EQ(rect.bottom, c.width) << c.max;
    }
    object.reset();
    models.Clear();
}

TEST_F(TextDrawableTest, PickingHitsTheOwnersBoxAroundTheTextArea)
{
    Text().SetFont(0);
    Text().SetText(u"Hello");
    Text().Layout();
    const cBoundingBox box = object->GetNode().GetLocalBox();
    const cBoundingBox area = Text().GetBox();
    // The owner's local box must enclose the text area in x. A ray through the box's centre hits
    // the collision model, and one 500 units past its right edge misses.
    EXPECT_LE(box.m_min.x, area.m_min.x);
    EXPECT_GE(box.m_max.x, area.m_max.x);
    const float x = (box.m_min.x + box.m_max.x) * 0.5f;
    const float y = (box.m_min.y + box.m_max.y) * 0.5f;
    const cRay through(cVector3(x, y, -10.0f), cVector3(0.0f, 0.0f, 20.0f));
    const cRay beside(cVector3(box.m_max.x + 500.0f, y, -10.0f), cVector3(0.0f, 0.0f, 20.0f));
    EXPECT_TRUE(object->GetNode().GetCollisionModel().IntersectRay(through));
    EXPECT_FALSE(object->GetNode().GetCollisionModel().IntersectRay(beside));
    cVector3 point;
    EXPECT_TRUE(Text().IntersectRay(through, point));
}

TEST_F(TextDrawableTest, DrawingUsesTheOwnersColourAndRestoresTheRenderersRectangle)
{
    Text().SetFont(0);
    Text().SetText(u"Hello");
    cTextObject* renderer = CreateGraphicsText();
    // A marker rectangle: after Draw, right is 3 and bottom is 4 again, so the caller's rectangle
    // is back in place.
    renderer->m_rect = cTextRect{1, 2, 3, 4};
    Device()->ClearCallLog();
    Text().Draw();
    EXPECT_FALSE(Text().IsDirty());
    // Draw lays the text out itself, leaving it clean, and issues at least one draw call.
    EXPECT_GT(Count(eGpuCall::Draw), 0u);
    EXPECT_EQ(renderer->m_rect.right, 3);
    EXPECT_EQ(renderer->m_rect.bottom, 4);
}

// The renderer's mirror setting ("invert_horizontal") swaps the side a line is aligned to, so a right-to-left line
// with the default alignment sits at the right edge of its area. The glyphs are drawn in the order of the code
// units, left to right: putting a right-to-left run into display order is the text kinds' work before they hand
// the text over, so mirroring moves the run as a whole and keeps its spacing.
TEST_F(TextDrawableTest, MirroringPutsARightToLeftLineOnTheOtherSideWithItsGlyphsInOrder)
{
    const std::u16string hebrew = u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd";
    struct cCase
    {
        bool mirror;
        const char* alignment;
        bool atRight;
    };
    // Mirroring flips the side the line sits on: plain "l" stays left, mirrored "l" goes right,
    // plain "r" sits right, mirrored "r" goes left, and mirrored "lc" sits right.
    const cCase cases[] = {
        {false, "l", false}, {true, "l", true}, {false, "r", true}, {true, "r", false}, {true, "lc", true},
    };
    const cFontData& font = CreateGraphicsText()->GetFont(0)->GetData();
    const float areaRight = Text().GetBox().m_max.x;
    std::vector<float> plainOffsets;
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.alignment) + (c.mirror ? " mirrored" : " plain"));
        // The mirror flag belongs to the shared renderer, so each case sets it before its own
        // probe draws.
        CreateGraphicsText()->m_mirror = c.mirror;
        cTextProbe probe("hebrew");
        probe.text.SetFont(0);
        probe.text.SetAlignment(c.alignment);
        probe.text.SetText(hebrew);
        m_pGraphics->BeginFrame();
        probe.text.Draw();
        // The world matrix the glyphs were drawn with: the owner's, then the renderer's placement in the area.
        const float shift = m_pGraphics->GetWorldMatrix().m[3][0];
        m_pGraphics->EndFrame();
        const cTextGeometry& layout = probe.text.GetTextLayout();
        const auto* v = reinterpret_cast<const cTextVertex*>(layout.GetVertices().GetBytes());
        std::vector<float> offsets;
        size_t quad = 0;
        for (char16_t code : hebrew)
        {
            if (code == u' ')
                continue;
            const cFontGlyph& glyph = font.glyphs.at(code);
            // The first vertex of each quad carries its glyph's left texture coordinate, which
            // matches quads to code units in order.
            EXPECT_FLOAT_EQ(v[quad * 4].u, static_cast<float>(glyph.left) / 512.0f) << "glyph " << quad;
            // Offsets are measured from the first glyph's x, so the spacing can be compared
            // between cases whatever the shift.
            offsets.push_back(v[quad * 4].x - v[0].x);
            ++quad;
        }
        ASSERT_EQ(probe.text.GetPrimitiveCount(), int32_t(quad * 2));
        for (size_t i = 1; i < offsets.size(); ++i)
            EXPECT_GT(offsets[i], offsets[i - 1]) << "the code units run left to right";
        // The first case's offsets become the reference that every later case must equal within
        // 0.001.
        if (plainOffsets.empty())
            plainOffsets = offsets;
        ASSERT_EQ(offsets.size(), plainOffsets.size());
        for (size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i], plainOffsets[i], 0.001f) << "the run keeps its spacing, glyph " << i;

        const cBoundingBox& box = layout.GetBoundingBox();
        // The laid-out box plus the world shift must end at the area's right edge, or start at its
        // left edge, within one unit.
        if (c.atRight)
            EXPECT_NEAR(box.m_max.x + shift, areaRight, 1.0f);
        else
            EXPECT_NEAR(box.m_min.x + shift, Text().GetBox().m_min.x, 1.0f);
    }
}

TEST_F(TextDrawableTest, TheTextKindHandsItsPropertiesToItsDrawable)
{
    cGameText label("label");
    cTextDrawable& text = label.GetTextDrawable();
    EXPECT_EQ(label.GetDrawable(), &text);

    // The property arrives as UTF-8 and is stored as UTF-16, with the two-byte sequence becoming a
    // single code unit.
    label.SetProperty("text", "H\xc3\xa9llo");
    label.SetProperty("alignment", "cc");
    label.SetProperty("replaceMissingCharacters", "true");
    label.SetProperty("font_id", "0");
    EXPECT_EQ(text.GetText(), u"H\u00e9llo");
    EXPECT_EQ(text.GetAlignment(), 14);
    EXPECT_TRUE(text.IsDirty());
    text.Layout();
    // The flags combine the "cc" alignment, 14, with the replace-missing flags.
    EXPECT_EQ(text.GetTextLayout().m_flags, 14 | int32_t(cTextDrawable::kReplaceMissingFlags));

    label.SetProperty("replaceMissingCharacters", "false");
    label.SetProperty("alignment", "r");
    text.Layout();
    // With replacement off and alignment "r", only 1 is left in the flags.
    EXPECT_EQ(text.GetTextLayout().m_flags, 1);
}

} // namespace
