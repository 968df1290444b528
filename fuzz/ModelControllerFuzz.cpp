// Reads the input as a "gscene" model file and, for every mesh record the reader accepted, makes its controller
// and plays every clip of it forward, backward, past its end and across layers, writing the vertices each step.
#include "engine/graphics/models/cModelController.h"
#include "tests/graphics/models/BareAnimatedMesh.h"

#include <cstdint>
#include <string>

namespace
{
void PlayEverything(cModelController& controller, const cSceneData& scene, const MeshRecord& record)
{
    const GSceneSections& s = scene.GetSections();
    static constexpr float kSteps[] = {0.0f, 0.016f, 0.37f, 1.5f, 1e6f};
    for (uint32_t c = record.clips.first; c < record.clips.end; ++c)
    {
        const std::string name = scene.GetString(s.clips[c].name);
        controller.SetClipLength(name, c % 3 == 0 ? 0.0f : 0.5f * float(c % 5));
        controller.SetClipLoop(name, c % 2 == 0);
        controller.Play(int(c % 2), PlayRequest{1.0f, name, 0.1f * float(c % 3), 0.2f, false});
        controller.SetForward(c % 4 != 1);
        for (float dt : kSteps)
        {
            controller.Update(dt);
            controller.ApplyToVertices(nullptr);
        }
        controller.SetTime(-1.0f);
        controller.SetTime(1e30f);
        controller.ApplyToVertices(nullptr);
        (void)controller.GetBoneMatrix(name);
        controller.Stop(int(c % 2));
        controller.Resume();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<cSceneData> scene =
        BuildScene(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!scene)
        return 0;
    for (const MeshRecord& record : scene->GetSections().meshes)
    {
        cBareAnimatedMesh mesh(&record);
        const std::unique_ptr<cModelController> controller = cModelController::Create(mesh);
        if (!controller)
            continue;
        if (controller->NeedsOwnVertexBuffer())
            mesh.GetOwnVertexBuffer();
        PlayEverything(*controller, *scene, record);
        cBareAnimatedMesh copy(&record);
        (void)controller->Clone(copy);
    }
    return 0;
}
