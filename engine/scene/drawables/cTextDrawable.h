#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/text/cTextGeometry.h"
#include "engine/scene/drawables/cStillDrawable.h"
#include "engine/scene/picking/cPickSource.h"

#include <cstdint>
#include <string>

class cPropertyMap;

// A localized, laid-out text in the scene. The text is laid out inside the text area: the bounding box of the
// model named by "model" (the model itself is not drawn) or, without one, the viewport captured when the drawable
// was built. Layout is lazy (only after the text, font, alignment or mode changed) and the glyphs are drawn with the
// owner's world matrix and world colour. The owner picks by its local box, which covers the text area and the
// centred text extents.
//
// A reveal counter lets game code wait for a text to be revealed two glyph triangles per 0.05 seconds: with
// "appear_text" and "anim_text" set, IsAnimationPlaying is true until the count reaches the text's triangles. The
// drawn text is always whole. Owner properties: "appear_text", "anim_text" (bools), "anim_restart" and
// "short_text" (set only). The text kinds forward "text", "text_id", "font_id" and "alignment" to the setters.
class cTextDrawable : public cStillDrawable, public cPickSource
{
public:
    // The reveal advances by this many triangles per step.
    static constexpr int32_t kRevealStep = 2;
    static constexpr float kRevealInterval = 0.05f;
    // Layout flags for a replacement of characters the font lacks.
    static constexpr uint32_t kReplaceMissingFlags = 0xc0;
    // Layout option of the short form of a text.
    static constexpr uint32_t kShortTextMode = 0x10;

    cTextDrawable();
    ~cTextDrawable() override;

    // The alignment text as the layout code: the first letter "c" centre 2, "r" right 1, else left 0; the second
    // "c" centre 12, "t" top 4, else 0.
    static int32_t AlignmentCode(const std::string& text);

    // Binds the owner's set-only properties "alignment", "text_id" and "font_id" to the setters below.
    void BindSettingProperties(cPropertyMap& properties);
    // Those, "text" and, with replaceMissing, "replaceMissingCharacters": the properties of a kind that shows a
    // text of its own.
    void BindTextProperties(cPropertyMap& properties, bool replaceMissing);

    void SetText(const std::u16string& text);
    // The text manager's text of "chapter/section/phrase".
    void SetTextById(const std::string& key);
    // An id without a font uses font 0.
    void SetFont(int32_t id);
    void SetAlignment(const std::string& text);
    void SetReplaceMissing(bool replace) { m_bReplaceMissing = replace; }
    void SetShortText(bool shortText);
    // The count starts again (and advances at once by a zero step while appearing).
    void RestartReveal();

    const std::u16string& GetText() const { return m_text; }
    int32_t GetFontId() const { return m_fontId; }
    int32_t GetAlignment() const { return m_alignment; }
    bool IsDirty() const { return m_bDirty; }
    bool IsAppearing() const { return m_bAppear; }
    int32_t GetRevealed() const { return m_revealed; }
    cTextGeometry& GetTextLayout() { return m_layout; }
    // Triangles of the laid-out text.
    int32_t GetPrimitiveCount() const;
    // Lays the text out now when it changed (Draw does the same first).
    void Layout();

    // --- cDrawable
    bool IsAnimationPlaying() override;
    void Attach(cGameObject* owner) override;
    void Prepare() override {}
    cMatrix GetMatrix() override { return m_localMatrix; }
    cBoundingBox GetBox() override { return m_area; }
    void Draw() override;
    void Update(float dt) override;
    void SetModel(const std::string& name) override;

    // --- cPickSource: the owner's local box
    cBoundingBox GetBounds() override { return m_area; }
    bool IntersectsSegment(const cRay& ray) override;
    bool IntersectRay(const cRay& ray, cVector3& point) override;

private:
    // Marks the layout stale when a font is set.
    void Touch();
    void OnRestartText(const std::string&) { RestartReveal(); }
    void OnShortText(const std::string& text);
    const cBoundingBox& OwnerBox() const;

    cMesh m_mesh;
    cBoundingBox m_area;
    cMatrix m_localMatrix;
    int32_t m_fontId = -1;
    std::u16string m_text;
    cTextGeometry m_layout;
    int32_t m_alignment = 0;
    bool m_bDirty = false;
    bool m_bAppear = false;
    bool m_bAnimate = false;
    int32_t m_revealed = 0;
    float m_revealTimer = 0.0f;
    bool m_bShortText = false;
    bool m_bReplaceMissing = false;
};
