/*
 * Helpers for forms built from compiled scenes. LoadFormScene fills a form from a scene handle.
 * The others act on scene parts that may be absent, turning a null object into no action or false.
 */
#include "game/flow/dialogs/FormScene.h"

#include "engine/core/cLogger.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneTreeResource.h"

bool LoadFormScene(cGameObject& form, const std::string& sceneName)
{
    const cSceneTreeHandle scene(sceneName);
    if (!scene || !scene->GetScene())
    {
        LOG_WARNING("The scene \"%s\" is missing; the window \"%s\" shows nothing", sceneName.c_str(),
                    form.GetName().c_str());
        return false;
    }
    form.LoadFromNode(scene->GetScene()->GetRoot());
    return true;
}

void ShowIf(cGameObject* object, bool visible)
{
    if (object)
        object->SetVisible(visible);
}

void PlayBoth(cGameObject* object, const std::string& name)
{
    if (!object)
        return;
    object->PlayMotion(name);
    object->PlayAnimation(name);
}

bool IsPlaying(const cGameObject* object, const std::string& name)
{
    // Either kind counts, so a part that has only a motion or only an animation of that name still
    // reports playing.
    return object && (object->IsMotionPlayingByName(name) || object->IsAnimationPlaying(name));
}
