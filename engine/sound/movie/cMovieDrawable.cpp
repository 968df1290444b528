/*
 * Ties a movie playback to a scene object. Attach binds the owner's properties and makes the movie
 * mesh the collision source, SetProperty routes the shader, filter and model ids, and playing a
 * registered "movie_" animation opens the video. Each Update advances the playback and lays out
 * the subtitle text again only when the shown line changes. Draw renders the mesh with the owner's
 * world matrix and colour, then draws the subtitle line just in front of it with its fade alpha.
 */
#include "engine/sound/movie/cMovieDrawable.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/graphics/models/GSceneFormat.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/effects/cShaderResource.h"
#include "engine/graphics/text/cTextObject.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cModelDrawable.h"

#include <algorithm>

namespace {

// The fixed name ids of the model properties.
enum ePropertyId : int32_t
{
    // SetProperty handles only these three ids and returns false for any other.
    ID_SHADER = 5,
    ID_FILTER = 6,
    ID_MODEL = 7,
};

cTextObject& TextRenderer()
{
    return *CreateGraphicsText();
}

} // namespace

cMovieDrawable::cMovieDrawable() = default;

cMovieDrawable::~cMovieDrawable() = default;

void cMovieDrawable::Attach(cGameObject* owner)
{
    cDrawable::Attach(owner);
    // With no owner there is nothing to bind, but the base class still gets the call first.
    if (!owner)
        return;
    // The collision model takes its shape from the movie mesh, so picking follows whatever model
    // SetModel later loads.
    owner->GetNode().GetCollisionModel().SetSource(&m_playback.GetMesh());
    cPropertyMap& properties = owner->GetProperties();
    properties.BindString("video", &m_video);
    properties.BindFloat("y", &m_y);
    // Subtitle and font are bound with setters only (null getters): writing the property loads the
    // file or picks the font.
    properties.AddBinder<cStringText>("subtitle", this, nullptr, &cMovieDrawable::SetSubtitles);
    properties.AddBinder<cIntText>("font_id", this, nullptr, &cMovieDrawable::SetFont);
}

bool cMovieDrawable::SetProperty(int32_t id, const std::string& text)
{
    switch (id)
    {
    case ID_SHADER:
        SetShader(text);
        return true;
    case ID_FILTER:
        SetFilter(text);
        return true;
    case ID_MODEL:
        SetModel(text);
        return true;
    default:
        return false;
    }
}

void cMovieDrawable::SetShader(const std::string& name)
{
    cShaderRef shader;
    shader.SetByName(name);
    m_playback.GetMesh().SetEffect(shader.Get());
}

void cMovieDrawable::SetFilter(const std::string& text)
{
    // Exact words; any other text leaves the filters as they are.
    const bool linear = text == "true" || text == "linear";
    if (!linear && text != "anisotropic")
        return;
    const uint32_t mode = linear ? cModelDrawable::kFilterLinear : cModelDrawable::kFilterAnisotropic;
    // Every slot that holds a material gets the mode; empty slots are skipped.
    for (cMaterialController& slot : m_playback.GetMesh().GetMaterialControllers())
        if (slot.GetMaterial())
            slot.GetMaterial()->SetFilter(mode);
}

void cMovieDrawable::SetSubtitles(const std::string& name)
{
    m_playback.LoadSubtitles(name);
    // Resetting to -1 makes the next Update lay out the current line again even if its index
    // matches the old one, since the lines themselves changed.
    m_shownSubtitle = -1;
}

void cMovieDrawable::SetFont(int32_t id)
{
    // An unknown id falls back to the first registered font (logged); with none registered there is no font.
    m_subtitleText.SetFont(TextRenderer().GetFont(id));
}

// --- animations

void cMovieDrawable::SetAnimationSpeed(const std::string& name, float speed)
{
    // Names without the prefix are dropped, so only prefixed names can be played later; the speed
    // is stored with the name.
    if (name.starts_with(kAnimationPrefix))
        m_animations[name] = speed;
}

void cMovieDrawable::PlayAnimation(const std::string& name)
{
    // An unknown name does nothing and leaves any running movie as it is. A known name reopens the
    // video from its start, even while it plays.
    if (!m_animations.contains(name))
        return;
    m_currentAnimation = name;
    m_playback.Open(m_video);
}

bool cMovieDrawable::IsAnimationPlayingByName(const std::string& name)
{
    // True only while the movie plays and this name is the one last played.
    return name == m_currentAnimation && m_playback.IsPlaying();
}

// --- model and bounds

void cMovieDrawable::SetModel(const std::string& name)
{
    m_playback.GetMesh().SetModel(name);
    if (cGameObject* owner = GetOwner())
    {
        cCollisionModel& collision = owner->GetNode().GetCollisionModel();
        // A collision part of the object's own stays its collision source.
        if (!collision.GetPart() && !collision.GetPickSource())
            collision.SetSource(&m_playback.GetMesh());
    }
    // The owner's box follows the new model's mesh record.
    UpdateObjectBounds();
}

void cMovieDrawable::UpdateObjectBounds()
{
    if (!GetOwner())
        return;
    cBoundingBox box;
    // Without a mesh record the box stays default-constructed.
    if (const MeshRecord* record = m_playback.GetMesh().GetMeshRecord())
        box.SetFromPoints(record->boxMin, record->boxMax);
    GetOwner()->GetNode().SetLocalBox(box);
}

cTextRect cMovieDrawable::OwnerRect() const
{
    return TextRectOf(GetOwner()->GetNode().GetLocalBox());
}

// --- frame

void cMovieDrawable::Update(float dt)
{
    // The playback advances first, so the subtitle index read next belongs to this frame's movie
    // time.
    m_playback.Update(dt);
    const int current = m_playback.GetCurrentSubtitle();
    if (current == m_shownSubtitle)
        return;
    // Stored before the checks below, so each change of line is handled only once.
    m_shownSubtitle = current;
    if (current < 0 || !m_subtitleText.GetFont() || !GetOwner())
        return;
    // The layout flag is set before each Build; DrawSubtitle puts back whatever flags it finds
    // when it starts.
    m_subtitleText.m_flags = kSubtitleLayout;
    const std::u16string& line = m_playback.GetSubtitles()[static_cast<size_t>(current)].text;
    TextRenderer().Build(OwnerRect(), m_subtitleText, line.c_str(), 0);
}

void cMovieDrawable::Draw()
{
    cGameObject* owner = GetOwner();
    // Nothing draws, not even the subtitle, until a model with a mesh record is set.
    if (!owner || !m_playback.GetMesh().GetMeshRecord())
        return;
    cGraphics::GetInstance()->SetWorldMatrix(owner->GetNode().GetWorldMatrix());
    m_playback.Render(owner->GetNode().GetWorldColor());
    if (m_shownSubtitle >= 0 && m_subtitleText.GetFont())
        DrawSubtitle();
}

void cMovieDrawable::DrawSubtitle()
{
    const cSceneNode& node = GetOwner()->GetNode();
    cTextObject& renderer = TextRenderer();
    // The renderer's rectangle and the text's flags are saved and restored, so this draw leaves
    // the renderer as it found it.
    const cTextRect savedRect = renderer.m_rect;
    const int32_t savedFlags = m_subtitleText.m_flags;
    renderer.m_rect = OwnerRect();
    // The line keeps the object's rotation and scale, at the left edge and height y, just in front of the picture.
    cMatrix world = node.GetWorldMatrix();
    world.m[3][0] = 0.0f;
    world.m[3][1] = m_y;
    world.m[3][2] -= 1.0f;
    cGraphics::GetInstance()->SetWorldMatrix(world);
    const cColor fade(1.0f, 1.0f, 1.0f, m_playback.GetSubtitleAlpha());
    renderer.Render(m_subtitleText, ColorMin(fade, node.GetWorldColor()));
    m_subtitleText.m_flags = savedFlags;
    renderer.m_rect = savedRect;
}
