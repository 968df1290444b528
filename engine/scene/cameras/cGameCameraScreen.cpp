/*
 * Draws the object's children as a separate sub-scene, either into a pooled render target shown on
 * the object's quad or straight onto the screen inside the object's projected rectangle. OnLoaded
 * finds the sub-camera once, and GetSubCamera checks that it is still a child each time it is
 * used. Render picks a path by "use_rt". Both paths fit the sub-camera to the object's box, draw
 * through DrawSubScene, and then put the outer camera and device state back so the rest of the
 * scene draws as before.
 */
#include "engine/scene/cameras/cGameCameraScreen.h"

#include "engine/core/NumberCast.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/device/cDepthStencilSurface.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cameras/cGameCameraEx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A point through the matrix (divided by w), from -1..1 to 0..1.
cVector3 ToUnit(const cVector3& point, const cMatrix& m)
{
    // Only x and y are remapped: -1 becomes 0, 0 becomes 0.5 and 1 stays 1. z stays in device
    // range.
    cVector3 projected;
    TransformCoord(projected, point, m);
    return cVector3(projected.x * 0.5f + 0.5f, projected.y * 0.5f + 0.5f, projected.z);
}

// Width over height of the box; 0 for a box without area.
float AspectOf(const cBoundingBox& box)
{
    const float width = box.m_max.x - box.m_min.x;
    const float height = box.m_max.y - box.m_min.y;
    // The negated comparisons also reject NaN sizes. A zero aspect tells both fit methods to leave
    // the sub-camera untouched.
    return box.IsEmpty() || !(width > 0.0f) || !(height > 0.0f) ? 0.0f : width / height;
}

int32_t ToPixel(float unit, uint32_t size)
{
    // The product is saturated before clamping, so huge products do not overflow. For example, 1.2
    // across 800 pixels gives 960, clamped to 800, and -0.1 gives 0.
    return std::clamp(SaturateToInt32(unit * float(size)), 0, int32_t(size));
}

} // namespace

cGameCameraScreen::cGameCameraScreen(std::string name, cGameObject* parent) : cGameObject(std::move(name), parent)
{
    SetDrawable(&m_drawable);
    // The field is bound directly, so a loaded or script-set "use_rt" takes effect at the next
    // Render without further calls.
    GetProperties().BindBool("use_rt", &m_bUseRt);
}

cGameCameraScreen::~cGameCameraScreen()
{
    // The drawable is cleared only if it is still the embedded one, so a drawable set from outside
    // is left alone.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGameCameraScreen::OnLoaded()
{
    cGameObject* child = FindChild("camera");
    // The type name is checked before the static_cast. A "camera" child of another kind leaves no
    // sub-camera, and both fit steps are then skipped.
    m_pSubCamera = child && std::strcmp(child->GetTypeName(), "camera_ex") == 0 ? static_cast<cGameCameraEx*>(child)
                                                                              : nullptr;
    if (m_pSubCamera)
        m_pSubCamera->SetPublishesPickRay(false);
}

cGameCameraEx* cGameCameraScreen::GetSubCamera() const
{
    // The sub-camera is an ordinary child: scripts and scenes may delete it.
    const cObjectChildList& children = GetChildren();
    // Only the pointer value is compared, so a deleted sub-camera is never dereferenced here.
    const bool present = std::find(children.begin(), children.end(), m_pSubCamera) != children.end();
    return present ? m_pSubCamera : nullptr;
}

void cGameCameraScreen::Update(float dt)
{
    // The children update between BeginUpdate and EndUpdate, and the tint is moved onto the
    // drawable after they have run.
    m_subScene.BeginUpdate();
    cGameObject::Update(dt);
    cSubScene::MoveTintToDrawable(*this, m_drawable);
    m_subScene.EndUpdate(true);
}

void cGameCameraScreen::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    // While the sub-scene is collecting, the children go into its own list. In the outer
    // collection the object adds a single item for itself, and its Render draws the sub-scene.
    if (m_subScene.IsCollecting())
        m_subScene.CollectChildren(*this, camera);
    else
        AddRenderItem(list, camera, 0u);
}

void cGameCameraScreen::Render()
{
    if (m_bUseRt)
        RenderIntoTarget();
    else
        RenderInPlace();
}

void cGameCameraScreen::DrawSubScene(const cCamera* saved)
{
    // Clearing before keeps the sub-scene from being hidden by the depths of what was drawn
    // earlier. Clearing after keeps later outer objects from testing against the sub-scene's
    // depths.
    ClearDepthStencil();
    m_subScene.Draw(*this, saved);
    ClearDepthStencil();
}

void cGameCameraScreen::RenderIntoTarget()
{
    cGraphics* graphics = cGraphics::GetInstance();
    m_subScene.PushCountedTargets(0);
    graphics->SetScissorTest(false);
    cCamera* saved = graphics->GetCurrentCamera();
    cGameCameraEx* sub = GetSubCamera();
    // Without a sub-camera or an outer camera, the target keeps its previous viewport and the
    // sub-camera keeps its aspect.
    if (sub && saved)
        FitTargetViewport(*sub, *saved);
    m_drawable.BeginTarget(0, nullptr);
    DrawSubScene(saved);
    cGameObject::Render();
    // The target is shown through the outer camera saved at the start, not through whatever camera
    // the sub-scene left current.
    cSubScene::ShowPooledTarget(m_drawable, saved);
}

void cGameCameraScreen::FitTargetViewport(cGameCameraEx& sub, cCamera& saved)
{
    // This path uses the local box with the world matrix. The in-place path uses the world box
    // with view and projection alone.
    const cBoundingBox& box = GetNode().GetLocalBox();
    const float aspect = AspectOf(box);
    if (aspect == 0.0f)
        return;
    sub.SetProperty("aspect", FloatToString(aspect));
    // How wide the box's lower edge appears on the screen is how wide the target's pass is drawn.
    const cMatrix toScreen = GetNode().GetWorldMatrix() * saved.GetView() * saved.GetProjection();
    const cVector3 left = ToUnit(box.m_min, toScreen);
    // Example: the lower edge's left end maps to x 0.25 and its right end to x 0.5 at the same y,
    // on a 1024-wide viewport. The edge is 0.25 × 1024 = 256 pixels, so with aspect 2 the viewport
    // becomes 256 by 128.
    const cVector3 right = ToUnit(cVector3(box.m_max.x, box.m_min.y, box.m_min.z), toScreen);
    const float dx = right.x - left.x, dy = right.y - left.y;
    const float pixels = std::sqrt(dx * dx + dy * dy) * float(cGraphics::GetInstance()->GetCurrentViewport().width);
    // A NaN, infinite or non-positive length gives a zero width instead of an undefined
    // conversion.
    const uint32_t width = std::isfinite(pixels) && pixels > 0.0f ? uint32_t(pixels) : 0u;
    m_drawable.SetViewport(cGameViewport{0, 0, width, uint32_t(float(width) / aspect), 0.0f, 1.0f});
}

void cGameCameraScreen::RenderInPlace()
{
    cGraphics* graphics = cGraphics::GetInstance();
    cCamera* saved = graphics->GetCurrentCamera();
    const cGameViewport viewport = graphics->GetCurrentViewport();
    cGameCameraEx* sub = GetSubCamera();
    const bool fitted = sub && saved;
    // The sub-camera's camera is copied before fitting, since the fit writes a scissor rectangle
    // into it.
    cCamera kept;
    if (fitted)
    {
        kept = sub->GetCamera();
        FitSubCameraInPlace(*sub, *saved);
    }
    DrawSubScene(saved);
    if (fitted)
    {
        // Restoring the camera and resetting the adjustment to a default matrix undoes the fit, so
        // each frame fits from the same start. The scissor test is switched off for the outer
        // scene.
        sub->GetCamera() = kept;
        sub->SetProjectionAdjustment(cMatrix());
        graphics->SetScissorTest(false);
    }
    graphics->SetViewport(viewport);
    // The saved camera is applied again only if the sub-scene left another one current.
    if (saved && graphics->GetCurrentCamera() != saved)
        saved->Apply();
}

void cGameCameraScreen::FitSubCameraInPlace(cGameCameraEx& sub, cCamera& saved)
{
    // The world box already holds world coordinates, so only view and projection are applied.
    const cBoundingBox& box = GetNode().GetWorldBox();
    const float aspect = AspectOf(box);
    if (aspect == 0.0f)
        return;
    sub.SetProperty("aspect", FloatToString(aspect));
    const cMatrix toScreen = saved.GetView() * saved.GetProjection();
    const cVector3 a = ToUnit(box.m_min, toScreen);
    const cVector3 b = ToUnit(box.m_max, toScreen);
    // Width and height are at least 1, so the divisions below never divide by zero.
    const uint32_t width = std::max<uint32_t>(cGraphics::GetInstance()->GetCurrentViewport().width, 1);
    const uint32_t height = std::max<uint32_t>(cGraphics::GetInstance()->GetCurrentViewport().height, 1);
    // Pixel rows grow downwards while the scene's y grows upwards: the box's lower corner gives the larger row.
    // The rectangle is put in order, so the sub-scene stands upright and the scissor is a real rectangle.
    const int32_t ax = ToPixel(a.x, width), bx = ToPixel(b.x, width);
    const int32_t ay = ToPixel(1.0f - a.y, height), by = ToPixel(1.0f - b.y, height);
    const GpuRect rect{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    const float w = float(width), h = float(height);
    cMatrix adjustment;
    adjustment.m[0][0] = float(rect.right - rect.left) / w;
    adjustment.m[1][1] = float(rect.bottom - rect.top) / h;
    // Example on 800 by 600 with the rectangle 200..600 by 150..450: the scales are 400/800 = 0.5
    // and 300/600 = 0.5, and the offsets are 800/800 - 1 = 0 and 1 - 600/600 = 0. The sub-scene is
    // therefore halved about the centre. A rectangle 0..400 wide would give an offset of -0.5 and
    // fill the left half.
    adjustment.m[3][0] = float(rect.left + rect.right) / w - 1.0f;
    adjustment.m[3][1] = 1.0f - float(rect.top + rect.bottom) / h;
    sub.SetProjectionAdjustment(adjustment);
    sub.GetCamera().SetScissorRect(true, rect);
}
