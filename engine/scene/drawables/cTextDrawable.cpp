/*
 * Lays out and draws a wide text string inside an area taken from the viewport or from a model's
 * box. Text, font, alignment and short-text changes mark the layout dirty. Draw rebuilds a dirty
 * layout first and then renders it with the owner's matrices and colour. Update reveals the
 * laid-out primitives step by step while "appear_text" is set. Picking tests the owner's local
 * box, which Layout widens to the text's extents.
 */
#include "engine/scene/drawables/cTextDrawable.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/geometry/cRay.h"
#include "engine/core/text/cTextManager.h"
#include "engine/graphics/models/GSceneFormat.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/graphics/text/cTextObject.h"
#include "engine/scene/cGameObject.h"

namespace {

cTextObject& TextRenderer()
{
    return *CreateGraphicsText();
}

cMatrix TranslationTo(const cVector3& corner)
{
    return MakeTranslationMatrix(corner);
}

} // namespace

cTextDrawable::cTextDrawable()
{
    if (cGraphics::IsCreated())
        cGraphics::GetInstance()->GetViewportBox(m_area);
    if (!m_area.IsEmpty())
        m_localMatrix = TranslationTo(m_area.m_min);
}

cTextDrawable::~cTextDrawable() = default;

// The first character picks the horizontal alignment and the second the vertical one: "rt" gives 1
// + 4 = 5, "cc" gives 2 + 12 = 14, and any other letters add 0.
int32_t cTextDrawable::AlignmentCode(const std::string& text)
{
    int32_t code = 0;
    if (!text.empty())
        code += text[0] == 'c' ? 2 : text[0] == 'r' ? 1 : 0;
    if (text.size() > 1)
        code += text[1] == 'c' ? 12 : text[1] == 't' ? 4 : 0;
    return code;
}

void cTextDrawable::BindSettingProperties(cPropertyMap& properties)
{
    properties.AddBinder<cStringText>("alignment", this, nullptr, &cTextDrawable::SetAlignment);
    properties.AddBinder<cStringText>("text_id", this, nullptr, &cTextDrawable::SetTextById);
    properties.AddBinder<cIntText>("font_id", this, nullptr, &cTextDrawable::SetFont);
}

void cTextDrawable::BindTextProperties(cPropertyMap& properties, bool replaceMissing)
{
    BindSettingProperties(properties);
    properties.AddBinder<cWideText>("text", this, nullptr, &cTextDrawable::SetText);
    // The replace-missing property is bound only when the caller asks for it.
    if (replaceMissing)
        properties.AddBinder<cBoolText>("replaceMissingCharacters", this, nullptr, &cTextDrawable::SetReplaceMissing);
}

void cTextDrawable::Touch()
{
    // Nothing is marked dirty before a font is set (m_fontId stays negative). SetFont then marks
    // dirty itself if text already exists.
    if (m_fontId >= 0)
        m_bDirty = true;
}

void cTextDrawable::SetText(const std::u16string& text)
{
    m_text = text;
    Touch();
}

void cTextDrawable::SetTextById(const std::string& key)
{
    SetText(cTextManager::GetInstance()->GetText(key));
}

void cTextDrawable::SetFont(int32_t id)
{
    cTextObject& renderer = TextRenderer();
    // The lookup logs an unknown id and falls back to the first font.
    m_layout.SetFont(renderer.GetFont(id));
    // An unknown id is stored as 0, matching the first font the lookup falls back to.
    m_fontId = renderer.HasFont(id) ? id : 0;
    if (!m_text.empty())
        m_bDirty = true;
}

void cTextDrawable::SetAlignment(const std::string& text)
{
    m_alignment = AlignmentCode(text);
    Touch();
}

void cTextDrawable::SetShortText(bool shortText)
{
    // Setting the same value again does not force a relayout.
    if (shortText == m_bShortText)
        return;
    m_bShortText = shortText;
    Touch();
}

void cTextDrawable::OnShortText(const std::string& text)
{
    SetShortText(StringToBool(text));
}

void cTextDrawable::RestartReveal()
{
    m_revealed = 0;
    m_revealTimer = kRevealInterval;
    // Update with zero time gets past the animate check even when animation is off.
    if (m_bAppear)
        Update(0.0f);
}

int32_t cTextDrawable::GetPrimitiveCount() const
{
    int32_t count = 0;
    // The reveal counter is compared against this sum over all draw ranges.
    for (const cTextGeometry::cDrawRange& range : m_layout.GetRanges())
        count += range.primitiveCount;
    return count;
}

bool cTextDrawable::IsAnimationPlaying()
{
    return m_bAnimate && m_bAppear && m_revealed < GetPrimitiveCount();
}

void cTextDrawable::Attach(cGameObject* owner)
{
    cDrawable::Attach(owner);
    if (!owner)
        return;
    // Picking on the owner goes through this drawable's IntersectsSegment and IntersectRay.
    owner->GetNode().GetCollisionModel().SetPickSource(this);
    cPropertyMap& properties = owner->GetProperties();
    // Both flags are bound straight to the fields, so property changes take effect without a
    // relayout.
    properties.BindBool("appear_text", &m_bAppear);
    properties.BindBool("anim_text", &m_bAnimate);
    properties.AddBinder<cStringText>("anim_restart", this, nullptr, &cTextDrawable::OnRestartText);
    properties.AddBinder<cStringText>("short_text", this, nullptr, &cTextDrawable::OnShortText);
}

const cBoundingBox& cTextDrawable::OwnerBox() const
{
    // The static empty box keeps the returned reference valid when there is no owner.
    static const cBoundingBox empty;
    return GetOwner() ? GetOwner()->GetNode().GetLocalBox() : empty;
}

void cTextDrawable::SetModel(const std::string& name)
{
    m_mesh.SetModel(name);
    const MeshRecord* record = m_mesh.GetMeshRecord();
    // A model that gives no record leaves the area, owner box and matrix as they were.
    if (!record)
        return;
    m_area.SetFromPoints(record->boxMin, record->boxMax);
    if (GetOwner())
        GetOwner()->GetNode().SetLocalBox(m_area);
    m_localMatrix = TranslationTo(m_area.m_min);
}

void cTextDrawable::Layout()
{
    if (!m_bDirty)
        return;
    m_bDirty = false;
    // Alignment bits and replace-missing flags share the layout's flag word.
    m_layout.m_flags = m_alignment | (m_bReplaceMissing ? int32_t(kReplaceMissingFlags) : 0);
    TextRenderer().Build(TextRectOf(m_area), m_layout, m_text.c_str(), m_bShortText ? kShortTextMode : 0u);
    if (GetOwner())
    {
        // The box grows to hold the text's extents centred on the origin, so picking covers the drawn text.
        const cBoundingBox& laid = m_layout.GetBoundingBox();
        // For laid extents of 100 by 20, the owner box gets points (-50, -10) and (50, 10) added
        // to the area.
        cBoundingBox box = m_area;
        if (!laid.IsEmpty())
        {
            const cVector3 half = (laid.m_max - laid.m_min) * 0.5f;
            box.AddPoint(cVector3(-half.x, -half.y, -half.z));
            box.AddPoint(half);
        }
        GetOwner()->GetNode().SetLocalBox(box);
    }
    if (!m_bAnimate)
    {
        m_revealed = 0;
        m_revealTimer = kRevealInterval;
    }
    if (m_bAppear)
        Update(0.0f);
}

void cTextDrawable::Draw()
{
    Layout();
    if (GetPrimitiveCount() == 0 || !GetOwner() || !cGraphics::IsCreated())
        return;
    const cSceneNode& node = GetOwner()->GetNode();
    cGraphics::GetInstance()->SetWorldMatrix(m_localMatrix * node.GetWorldMatrix());
    cTextObject& renderer = TextRenderer();
    // The renderer's rect and the layout flags are saved so both come back unchanged after Render.
    const cTextRect saved = renderer.m_rect;
    const int32_t flags = m_layout.m_flags;
    renderer.m_rect = TextRectOf(m_area);
    cColor colour = node.GetWorldColor();
    // A font tint replaces the colour's red, green and blue but keeps the owner's world alpha.
    if (const cColor* tint = renderer.GetFontTint(m_fontId))
        colour = cColor(tint->r, tint->g, tint->b, colour.a);
    renderer.Render(m_layout, colour);
    m_layout.m_flags = flags;
    renderer.m_rect = saved;
}

void cTextDrawable::Update(float dt)
{
    // Without animation, only zero-time calls continue. Nothing happens while the text is not
    // appearing.
    if ((!m_bAnimate && dt != 0.0f) || !m_bAppear)
        return;
    const int32_t count = GetPrimitiveCount();
    if (m_revealed >= count)
        return;
    m_revealTimer -= dt;
    // The timer counts down by dt. Once it drops below zero, it restarts at the full interval and
    // kRevealStep more primitives show. Any overshoot is dropped, so at most one step happens per
    // call.
    if (m_revealTimer < 0.0f)
    {
        m_revealTimer = kRevealInterval;
        m_revealed += kRevealStep;
    }
    if (m_revealed >= count)
        m_bAppear = false;
}

bool cTextDrawable::IntersectsSegment(const cRay& ray)
{
    // Both pick tests use the owner's local box, not the glyphs themselves.
    return OwnerBox().IntersectsSegment(ray);
}

bool cTextDrawable::IntersectRay(const cRay& ray, cVector3& point)
{
    return RayBoxPoint(OwnerBox(), ray, point);
}
