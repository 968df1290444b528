/*
 * Implements the tourist meter. The constructor binds "tourists" and "scene" and forces
 * collection. OnLoaded adopts the figure from the named scene and caches the meter's own local
 * box. Update keeps the hidden figure animating, and Render replaces the meter's own drawing with
 * DrawFigures, with depth testing off. DrawFigures places the figure's mesh once per tourist along
 * the meter's world box, reusing the figure's world matrix with only the translation changed.
 * "scene" must be set before OnLoaded, since AdoptIcon reads it there.
 */
#include "game/flow/kinds/cTouristMeter.h"

#include "engine/core/cLogger.h"
#include "engine/core/properties/PropertyBinders.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneTreeResource.h"

#include <algorithm>

cTouristMeter::cTouristMeter(std::string name, cGameObject* parent)
    : cGameGeometry(std::move(name), parent)
{
    // The meter draws figures, not its model: it is collected whether or not its model has materials.
    SetFlag(FLAG_ALWAYS_COLLECT, true);
    cPropertyMap& properties = GetProperties();
    properties.GetTable().Bind("tourists", new cIntBinder(&m_tourists));
    properties.BindString("scene", &m_scene);
}

void cTouristMeter::OnLoaded()
{
    PrepareTree();
    AdoptIcon();
    // The own box is taken after PrepareTree and adoption. An empty box later makes DrawFigures
    // draw nothing.
    m_ownBox = GetNode().GetLocalBox();
}

void cTouristMeter::AdoptIcon()
{
    const cSceneTreeHandle scene(m_scene);
    if (!scene || !scene->GetScene())
    {
        LOG_ERROR("Tourist meter %s: its figure's scene \"%s\" is missing; it shows no tourists", GetName().c_str(),
                  m_scene.c_str());
        return;
    }
    // The scene is loaded into a throwaway parent, and only its first child is moved under the
    // meter before temp goes out of scope.
    cGameObject temp("temp");
    temp.LoadFromNode(scene->GetScene()->GetRoot());
    if (temp.GetChildren().IsEmpty())
    {
        LOG_ERROR("Tourist meter %s: the scene \"%s\" has no figure; it shows no tourists", GetName().c_str(),
                  m_scene.c_str());
        return;
    }
    m_pIcon = temp.GetChildren()[0];
    m_pIcon->SetParent(this, false);
    // The figure is hidden so the normal walk does not draw it; DrawFigures draws its mesh
    // instead.
    m_pIcon->SetVisible(false);
    m_pIcon->PrepareTree();
    m_iconBox = m_pIcon->GetNode().GetLocalBox();
}

void cTouristMeter::Update(float dt)
{
    cGameGeometry::Update(dt);
    if (m_pIcon)
        m_pIcon->Update(dt);
}

void cTouristMeter::Render()
{
    cGraphics* graphics = cGraphics::GetInstance();
    const bool depthTest = graphics->IsDepthTest();
    graphics->SetDepthTest(false);
    // The base render is not called, so the meter's own model is never drawn here.
    DrawFigures();
    graphics->SetDepthTest(depthTest);
}

void cTouristMeter::DrawFigures()
{
    cMesh* mesh = m_pIcon && m_pIcon->GetDrawable() ? m_pIcon->GetDrawable()->GetMesh() : nullptr;
    if (!mesh || m_tourists <= 0 || m_ownBox.IsEmpty() || m_iconBox.IsEmpty())
        return;
    // Example: 5000 tourists draw 1000 figures.
    const int32_t count = std::min(m_tourists, kMaxFigures);
    cBoundingBox box = m_ownBox;
    box.Transform(GetNode().GetWorldMatrix());
    const float width = m_iconBox.m_max.x - m_iconBox.m_min.x;
    const float total = float(count) * width;
    // A figure without width has nothing to line up: the scale would divide by zero.
    if (!(total > 0.0f))
        return;
    // Example: a world box 10 wide with figures 2 wide. Four tourists give total 8, scale 1 and
    // step 2, so x starts at min+8 and steps to min+6, min+4, min+2. Ten tourists give total 20,
    // scale 0.5 and step 1, so x runs from max (min+10) down to min+1 and the figures overlap
    // rather than shrink.
    const float scale = std::clamp((box.m_max.x - box.m_min.x) / total, 0.0f, 1.0f);
    const float step = width * scale;
    float x = scale < 1.0f ? box.m_max.x : box.m_min.x + total;
    // Figures stand at the box's vertical middle, on its minimum z.
    const float y = (box.m_min.y + box.m_max.y) * 0.5f;
    const float z = box.m_min.z;
    cMatrix world = m_pIcon->GetNode().GetWorldMatrix();
    cGraphics* graphics = cGraphics::GetInstance();
    for (int32_t i = 0; i < count; ++i)
    {
        // Only the translation row is replaced, so each copy keeps the figure's own rotation and
        // scale.
        world.m[3][0] = x;
        world.m[3][1] = y;
        world.m[3][2] = z;
        graphics->SetWorldMatrix(world);
        // Each copy takes the figure node's world colour.
        mesh->Draw(m_pIcon->GetNode().GetWorldColor());
        x -= step;
    }
}
