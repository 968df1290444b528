#pragma once

#include "engine/scene/drawables/cGameGeometry.h"

#include <string>

// The object kind "subscene": a model object that builds under itself the children of a node of another scene,
// named by its property "scene" (set only): a scene's name takes the children of its root, "scene/path" the
// children of that node. The node itself is not built; setting "scene" again adds another set of children.
class cGameSubscene : public cGameGeometry
{
public:
    explicit cGameSubscene(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "subscene"; }
    // Builds the children of the named node; a scene or path that is not there gets an error line and adds none.
    void LoadScene(const std::string& text);
};
