/*
 * Loads the named compiled scene through a handle and copies its root's tree into the form,
 * failing when the handle or its scene is empty.
 */
#include "engine/forms/FormScenes.h"

#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneTreeResource.h"

bool BuildFormFromScene(cGameObject& form, const std::string& sceneName)
{
    const cSceneTreeHandle scene(sceneName);
    if (!scene || !scene->GetScene())
        return false;
    form.LoadFromNode(scene->GetScene()->GetRoot());
    return true;
}
