/*
 * Ties a scene light object to an entry that it adds to the scene manager's light list when built
 * and removes when destroyed. The light starts as type 0 above the screen's middle, with white
 * diffuse and specular and a faint ambient. Each collection that finds the object drawable and not
 * faded out moves the light to the object's world matrix and marks the entry in use.
 */
#include "engine/scene/objects/cGameSceneLight.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/properties/PropertyBinders.h"
#include "engine/scene/cSceneManager.h"

namespace {

// Above the middle of the logical screen, shining into it.
constexpr float kStartX = 512.0f, kStartY = 384.0f, kStartZ = -600.0f;

void SetUpLight(cLight& light)
{
    light.SetType(0);
    light.SetTransform(MakeTranslationMatrix(cVector3(kStartX, kStartY, kStartZ)));
    light.SetDiffuse(cColor(1.0f, 1.0f, 1.0f, 0.0f));
    light.SetAmbient(cColor(0.1f, 0.1f, 0.1f, 0.0f));
    light.SetSpecular(cColor(1.0f, 1.0f, 1.0f, 0.0f));
}

} // namespace

cGameSceneLight::cGameSceneLight(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_entry(cSceneManager::GetInstance()->GetSceneLights().Add())
{
    SetUpLight(m_entry.light);
    // The binder has no getter, so "diffuse" can only be written; the colour it sets has alpha 1,
    // where the start colours have alpha 0.
    GetProperties().AddBinder<cVector3Text>("diffuse", this, nullptr, +[](cGameSceneLight* self, const cVector3& c) {
        self->m_entry.light.SetDiffuse(cColor(c.x, c.y, c.z, 1.0f));
    });
}

cGameSceneLight::~cGameSceneLight()
{
    // Objects are destroyed while the scene manager is whole, so its list still holds the entry.
    if (cSceneManager::IsCreated())
        cSceneManager::GetInstance()->GetSceneLights().Remove(m_entry);
}

void cGameSceneLight::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    if (!HasFlag(FLAG_NO_DRAW) && GetWorldAlpha() > kInvisibleAlpha)
    {
        m_entry.light.SetTransform(GetNode().GetWorldMatrix());
        m_entry.inUse = true;
    }
    cGameObject::CollectRenderItems(list, camera);
}
