// Building an object and its subtree from a node of a compiled scene.
#include "engine/core/CheckedNumbers.h"
#include "engine/core/cLogger.h"
#include "engine/core/properties/cNameRegistry.h"
#include "engine/graphics/models/cSceneResource.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneServices.h"
#include "engine/scene/motion/cMotionPlayer.h"

#include <cctype>
#include <cstdint>
#include <string_view>

namespace {

// The source name the log gives for the object loader's messages (see LOG_AT).
constexpr const char* kSourceName = "source\\cGameObject";

// A scene names a model as "file.part" (a name without a dot is the file's "dummy" part). The drawable that shows
// it reports its own failures; an object without one only says when the model file is not there at all.
void WarnOfMissingModel(const std::string& model, const std::string& objectName)
{
    const std::string file = model.substr(0, model.find('.'));
    if (!cSceneResource::Registry().Find(file))
        LOG_WARNING("Model \"%s\" of scene object \"%s\" is not among the loaded models", model.c_str(),
                    objectName.c_str());
}

// Values that other objects read from an object of any kind: the slider finds its knob and track by "object",
// the field grid takes its cell counts from the field's "width" and "height", the card game compares the pictures
// its cards name in "card", a construction page leaves a child marked "ignore" alone, the quests find what they
// point at and wait for by its "marker", the level map takes a location's requirement pop-up from "hint" and its
// requirements from "check1", "check2", ...
bool IsReadByOthers(const std::string& attribute)
{
    constexpr std::string_view kCheck = "check";
    const bool check = attribute.size() > kCheck.size() && attribute.compare(0, kCheck.size(), kCheck) == 0 &&
                       std::isdigit(static_cast<unsigned char>(attribute[kCheck.size()]));
    return attribute == "object" || attribute == "width" || attribute == "height" || attribute == "card" ||
           attribute == "ignore" || attribute == "marker" || attribute == "hint" || check;
}

// The scene compiler does not know the kinds; here the object exists, so an attribute nothing of its kind binds
// or reads (a misspelt or another kind's property) is told while the scene is built. The value is kept as text.
void WarnOfUnusedAttribute(const char* kind, const char* attribute, const std::string& objectName)
{
    LOG_WARNING("Scene object \"%s\" of kind \"%s\" has the attribute \"%s\", which its kind does not use",
                objectName.c_str(), kind, attribute);
}

// A property refused its text as no value of its kind: only an int property refuses, a text with no leading number.
// The line names the scene, the object and the property; the object keeps the value it had.
void WarnOfRefusedValue(const cCompiledScene& scene, const std::string& objectName, const char* property,
                        const char* value)
{
    AcceptIntText({scene.GetName(), FieldName(objectName, property)}, value, kAnyInt, "the object keeps its value");
}

bool IsBuiltHere(const cCompiledSceneNode& node, const cSceneServices* services)
{
    const bool effects = services && services->AreShaderEffectsAvailable();
    return node.shaderRequirement == 0 || (node.shaderRequirement == 1 && effects) ||
           (node.shaderRequirement == 2 && !effects);
}

} // namespace

void cGameObject::LoadFromNode(const cCompiledSceneNode& node)
{
    const cCompiledScene& scene = *node.pScene;
    const cSceneTables& tables = scene.GetTables();
    if (node.model != -1)
    {
        SetModel(scene.GetString(node.model));
        if (!m_pDrawable)
            WarnOfMissingModel(m_modelName, m_name);
    }
    if (m_pDrawable)
        for (int32_t i = node.firstAnimation; i < node.endAnimation; ++i)
            m_pDrawable->SetAnimationSpeed(scene.GetString(tables.animations[i].name), tables.animations[i].speed);
    m_node.SetLocalMatrix(scene.GetMatrix(node));
    m_node.SetLocalColor(scene.GetColor(node));
    m_node.UpdateWorldMatrix(true);
    m_node.UpdateColor(true);
    if (node.motion != -1)
    {
        SetMotion(scene.GetString(node.motion));
        m_pMotion->AddRanges(tables.ranges.data() + node.firstRange, tables.ranges.data() + node.endRange);
    }
    for (int32_t i = node.firstProperty; i < node.endProperty; ++i)
    {
        const cCompiledProperty& pair = tables.properties[i];
        const int32_t id = cNameRegistry::Intern(scene.GetString(pair.name));
        const bool known = m_properties.GetTable().Find(id) != nullptr;
        if (!m_properties.SetProperty(id, scene.GetString(pair.value)))
            WarnOfRefusedValue(scene, m_name, scene.GetString(pair.name), scene.GetString(pair.value));
        // Neither a binding nor a built-in took the value: the map kept it in a new entry.
        if (!known && m_properties.GetTable().Find(id) && !IsReadByOthers(scene.GetString(pair.name)))
            WarnOfUnusedAttribute(scene.GetString(node.kind), scene.GetString(pair.name), m_name);
    }
    LoadChildren(node);
    OnLoaded();
}

void cGameObject::LoadChildren(const cCompiledSceneNode& node)
{
    cSceneServices* services = cSceneServices::Get();
    const cCompiledScene& scene = *node.pScene;
    for (int32_t i = node.firstChild; i < node.endChild; ++i)
    {
        const cCompiledSceneNode& childNode = scene.GetTables().nodes[i];
        if (!IsBuiltHere(childNode, services))
            continue;
        const char* kind = scene.GetString(childNode.kind);
        const char* name = scene.GetString(childNode.name);
        cGameObject* child = services ? services->CreateObject(kind, name, this) : nullptr;
        if (!child)
        {
            LOG_AT(cLogger::LEVEL_ERROR, kSourceName, 304, "Parent: %s\n", m_name.c_str());
            LOG_AT(cLogger::LEVEL_ERROR, kSourceName, 305, "Create object failed: %s, %s \n", name, kind);
            continue;
        }
        child->SetEnabled(childNode.enabled != 0);
        child->SetVisible(childNode.visible != 0);
        child->LoadFromNode(childNode);
    }
}
