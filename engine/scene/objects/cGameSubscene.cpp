/*
 * Builds a subscene object's children from a node of a compiled scene named by its "scene"
 * property. The text before the first slash names the scene. Without a slash the scene's root node
 * is taken; with one, the whole text is looked up as a path in that scene.
 */
#include "engine/scene/objects/cGameSubscene.h"

#include "engine/core/properties/PropertyBinders.h"
#include "engine/core/cLogger.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneTreeResource.h"

cGameSubscene::cGameSubscene(std::string name, cGameObject* parent)
    : cGameGeometry(std::move(name), parent)
{
    GetProperties().AddBinder<cStringText>("scene", this, nullptr, +[](cGameSubscene* self, const std::string& text) {
        self->LoadScene(text);
    });
}

void cGameSubscene::LoadScene(const std::string& text)
{
    const size_t slash = text.find('/');
    // The handle holds the scene only while its children are built: they keep nothing of it.
    const cSceneTreeHandle scene(slash == std::string::npos ? text : text.substr(0, slash));
    const cCompiledSceneNode* node = nullptr;
    if (scene && scene->GetScene())
        node = slash == std::string::npos ? &scene->GetScene()->GetRoot() : scene->FindNode(text);
    if (!node)
    {
        LOG_AT(cLogger::LEVEL_ERROR, "source\\impl\\cGameSubscene", 48, "missing subscene: %s in object: %s",
               text.c_str(), GetName().c_str());
        return;
    }
    LoadChildren(*node);
}
