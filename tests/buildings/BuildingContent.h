#pragma once

#include "tests/gamekit/cGameLogicKit.h"
#include "tests/graphics/models/GSceneTestModels.h"

#include <string>

// Small building content for the library's tests: a configuration and the scenes of a few types.
namespace BuildingContent {

// A building model with the parts a placed building uses, named like the scene.
inline std::string BuildingScene(const std::string& name)
{
    return "<" + name + R"(>
    <object name="builds"/>
    <object name="parent"><object name="glow"/><object name="sales"><object name="buy"/></object></object>
    <object name="lux"/>
    <object name="light"/>
    <object name="pb"/>
    <object name="roof"/>
</)" + name + ">";
}

// A model without the progress-bar anchor.
inline std::string PlainScene(const std::string& name)
{
    return "<" + name + "><object name=\"body\"/></" + name + ">";
}

inline void WriteScenes(cGameLogicKit& kit, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        kit.WriteScene(name, BuildingScene(name));
}

// Bars scenes of those names whose fill plays "build" once (its length is what StartProgress gives it).
inline void WriteBars(cGameLogicKit& kit, std::initializer_list<const char*> names)
{
    ModelMesh fill = gscene_test::MorphedTriangle();
    fill.clips[0] = ModelClip{"build", 0.0f, 10.0f, 1.0f, 0};
    ModelDescription bar;
    bar.meshes.push_back(fill);
    kit.WriteData("models/bar.gscene", gscene_test::FileOf(bar));
    for (const char* name : names)
        kit.WriteScene(name, std::string("<") + name + "><geometry name=\"fill\" model=\"bar.wave\"/></" + name + ">");
}

} // namespace BuildingContent
