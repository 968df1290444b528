/*
 * Wraps one mesh for a scene object. Property ids set its shader, filter, model and blend flags,
 * and the animation calls reach the mesh's controller when there is one. Draw prepares textures
 * and draws the mesh with the owner's world matrix and colour. SetModel loads the mesh, then
 * reapplies the blend state and the owner's bounds, since a new model brings new materials and a
 * new box. Attach makes the mesh the owner's collision source.
 */
#include "engine/scene/drawables/cModelDrawable.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/models/cModelController.h"
#include "engine/graphics/models/cSceneData.h"
#include "engine/graphics/effects/cShaderResource.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/render/cDebugBoxDrawer.h"


namespace {

// These ids are dispatched by SetProperty; any other id returns false.
enum ePropertyId : int32_t
{
    ID_SHADER = 5,
    ID_FILTER = 6,
    ID_MODEL = 7,
    ID_INTENSIVE = 8,
    ID_ALPHA_BLEND = 9,
};

// cMaterial::SetBlendMode's modes.
constexpr int kBlendOff = 0;
constexpr int kBlendAlpha = 1;
constexpr int kBlendAdditive = 2;

// The drawable's own flag wins. Otherwise the scene manager's setting decides, and without a scene
// manager the answer is false.
bool LoadsTexturesAtOnce(bool own)
{
    return own || (cSceneManager::IsCreated() && cSceneManager::GetInstance()->GetLoadTexturesAtOnce());
}

} // namespace

cModelDrawable::cModelDrawable(bool loadTexturesAtOnce) : m_bLoadTexturesAtOnce(loadTexturesAtOnce) {}

cModelDrawable::~cModelDrawable() = default;

bool cModelDrawable::SetProperty(int32_t id, const std::string& text)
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
    case ID_INTENSIVE:
        // Both blend flags go through ApplyBlendState, so setting them in either order ends in the
        // same mode.
        m_bIntensive = StringToBool(text);
        ApplyBlendState();
        return true;
    case ID_ALPHA_BLEND:
        m_bAlphaBlend = StringToBool(text);
        ApplyBlendState();
        return true;
    default:
        return false;
    }
}

void cModelDrawable::SetShader(const std::string& name)
{
    cShaderRef shader;
    shader.SetByName(name);
    m_mesh.SetEffect(shader.Get());
}

void cModelDrawable::SetFilter(const std::string& text)
{
    // Exact words: "Linear" is no filter.
    m_filterMode = (text == "true" || text == "linear") ? kFilterLinear
                   : text == "anisotropic"              ? kFilterAnisotropic
                                                        : kFilterNone;
    std::vector<cMaterialController>& slots = m_mesh.GetMaterialControllers();
    // Only the first material slot receives the filter.
    if (!slots.empty() && slots.front().GetMaterial())
        slots.front().GetMaterial()->SetFilter(m_filterMode);
}

void cModelDrawable::ApplyBlendState()
{
    // Without alpha blending the mode is off whatever the intensive flag says. With alpha
    // blending, intensive selects additive and otherwise plain alpha.
    const int mode = !m_bAlphaBlend ? kBlendOff : m_bIntensive ? kBlendAdditive : kBlendAlpha;
    for (cMaterialController& slot : m_mesh.GetMaterialControllers())
        if (slot.GetMaterial())
            slot.GetMaterial()->SetBlendMode(mode);
}

// --- animation

float cModelDrawable::GetAnimationLength()
{
    // Each animation call checks Controller() first. A model without a controller therefore reads
    // as length 0, time 0, no name and not playing.
    return Controller() ? Controller()->GetLength() : 0.0f;
}

float cModelDrawable::GetAnimationTime()
{
    return Controller() ? Controller()->GetTime() : 0.0f;
}

void cModelDrawable::PlayAnimation(const std::string& name)
{
    // This sends the same request as PlayAnimationLoop below with looping off, and leaves the
    // clip's own loop setting unchanged.
    if (Controller())
        Controller()->Play(0, PlayRequest{1.0f, name, 0.3f, 0.3f, false});
}

void cModelDrawable::ResumeAnimation()
{
    if (Controller())
        Controller()->Resume();
}

void cModelDrawable::PlayAnimationLoop(const std::string& name, bool loop)
{
    if (!Controller())
        return;
    Controller()->SetClipLoop(name, loop);
    Controller()->Play(0, PlayRequest{1.0f, name, 0.3f, 0.3f, loop});
}

void cModelDrawable::SetAnimationForward(bool forward)
{
    if (Controller())
        Controller()->SetForward(forward);
}

void cModelDrawable::SetAnimationTime(float seconds)
{
    if (Controller())
        Controller()->SetTime(seconds);
}

void cModelDrawable::SetAnimationTimeNormalized(float fraction)
{
    // The fraction scales the clip length: 0.5 of a 4-second clip sets 2 seconds. Values outside
    // 0..1 are passed on as they are.
    if (Controller())
        Controller()->SetTime(Controller()->GetLength() * fraction);
}

void cModelDrawable::StopAnimation()
{
    if (Controller())
        Controller()->Stop(0);
}

bool cModelDrawable::IsAnimationPlaying()
{
    return Controller() && Controller()->IsPlaying();
}

bool cModelDrawable::IsAnimationPlayingByName(const std::string& name)
{
    // Unlike IsCurrentAnimation below, a stopped clip with that name returns false.
    return IsAnimationPlaying() && Controller()->GetCurrentClipName() == name;
}

bool cModelDrawable::IsCurrentAnimation(const std::string& name)
{
    return Controller() && Controller()->GetCurrentClipName() == name;
}

std::string cModelDrawable::GetAnimationName()
{
    return Controller() ? Controller()->GetCurrentClipName() : std::string();
}

bool cModelDrawable::IsAnimationLooping()
{
    return Controller() && Controller()->IsLooping();
}

bool cModelDrawable::IsAnimationForward()
{
    // Without a controller, the direction reads as forward.
    return !Controller() || Controller()->IsForward();
}

void cModelDrawable::SetAnimationSpeed(const std::string& name, float speed)
{
    if (Controller())
        Controller()->SetClipLength(name, speed);
}

// --- object and preparation

void cModelDrawable::Attach(cGameObject* owner)
{
    cDrawable::Attach(owner);
    // From here on the owner's collision model reads this mesh, which is why the owning objects'
    // destructors detach it first.
    if (owner)
        owner->GetNode().GetCollisionModel().SetSource(&m_mesh);
}

bool cModelDrawable::IsUnprepared()
{
    // The drawable stays unprepared until the mesh's textures have been requested, either by
    // Prepare or by a load that loads textures at once.
    return !m_mesh.AreTexturesRequested();
}

void cModelDrawable::Prepare()
{
    if (IsUnprepared())
        m_mesh.LoadTextures();
}

void cModelDrawable::SetModel(const std::string& name)
{
    m_mesh.Load(name, LoadsTexturesAtOnce(m_bLoadTexturesAtOnce));
    const MeshRecord* record = m_mesh.GetMeshRecord();
    // Skinned models turn batching off on the owner; a later model that is not skinned does not
    // turn it back on.
    if (GetOwner() && record && record->controllerKind == GSCENE_CONTROLLER_SKIN)
        GetOwner()->SetFlag(cGameObject::FLAG_NO_BATCHING, true);
    ApplyBlendState();
    // The effects switch is off in this build, so models get no "default" effect.
    UpdateObjectBounds();
}

void cModelDrawable::UpdateObjectBounds()
{
    if (!GetOwner())
        return;
    cBoundingBox box;
    if (const MeshRecord* record = m_mesh.GetMeshRecord())
        box.SetFromPoints(record->boxMin, record->boxMax);
    GetOwner()->GetNode().SetLocalBox(box);
}

void cModelDrawable::SetUvOffset(float u, float v)
{
    m_mesh.SetUvOffset(u, v);
}

// --- frame

void cModelDrawable::Update(float dt)
{
    // A stopped controller's pose is applied again by the mesh at every draw.
    if (Controller() && Controller()->IsPlaying())
        Controller()->Update(dt);
}

void cModelDrawable::Draw()
{
    cGameObject* owner = GetOwner();
    // Nothing is drawn without an owner or a loaded mesh record.
    if (!owner || !m_mesh.GetMeshRecord())
        return;
    // On the first draw, Prepare requests the textures of a model loaded without them.
    Prepare();
    // Debug mode 1 draws a tinted copy before the model itself.
    if (owner->GetDebugMode() == 1 && !m_mesh.GetMaterialControllers().empty())
        DrawDebugTint();
    cGraphics::GetInstance()->SetWorldMatrix(owner->GetNode().GetWorldMatrix());
    m_mesh.Draw(owner->GetNode().GetWorldColor());
}

void cModelDrawable::DrawDebugTint()
{
    cGameObject* owner = GetOwner();
    cMatrix world = owner->GetNode().GetWorldMatrix();
    // The tinted copy is moved 1 along z of the world translation.
    world.m[3][2] += 1.0f;
    cColor tint = DebugColorForId(owner->GetSerial());
    // The tint is half transparent and coloured from the owner's serial, so objects can be told
    // apart.
    tint.a = 0.5f;
    cMaterialController& first = m_mesh.GetMaterialControllers().front();
    cMaterial* material = first.GetMaterial().Get();
    const bool hasLayer = material && !material->m_layers.empty();
    // The first layer's texture is swapped for white so the tint shows as a flat colour, and it is
    // restored after the draw.
    cDirectXTexture* kept = hasLayer ? material->m_layers[0].GetTexture() : nullptr;
    if (hasLayer)
        first.SetLayerTexture(0, cDebugBoxDrawer::GetInstance()->GetWhiteTexture());
    cGraphics::GetInstance()->SetWorldMatrix(world);
    m_mesh.Draw(tint);
    if (hasLayer)
        first.SetLayerTexture(0, kept);
}
