// Reads the input as the binary scene form; an accepted scene must be walkable, buildable into objects and
// written back to bytes that read again.
#include "engine/core/io/cMemoryStream.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"

#include <cstdint>
#include <cstdlib>

namespace {

int Walk(const cCompiledScene& scene, const cCompiledSceneNode& node, int depth)
{
    if (depth > cCompiledScene::kMaxDepth + 1)
        std::abort();
    int count = 1;
    for (int32_t i = node.firstChild; i < node.endChild; ++i)
        count += Walk(scene, scene.GetTables().nodes[i], depth + 1);
    (void)scene.GetString(node.name);
    (void)scene.GetMatrix(node);
    (void)scene.GetColor(node);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cSceneManager* manager = GetSceneManager();
    cMemoryStream stream;
    if (size)
        stream.Write(data, uint32_t(size));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    const std::unique_ptr<cCompiledScene> scene = cCompiledScene::Read(stream, "fuzz");
    if (!scene)
        return 0;
    Walk(*scene, scene->GetRoot(), 0);
    if (scene->FindNode(scene->GetString(scene->GetRoot().name)) != &scene->GetRoot())
        std::abort();
    delete manager->CreateObjectFromNode(&scene->GetRoot(), nullptr);
    cMemoryStream written;
    if (!scene->Write(written))
        std::abort();
    written.Seek(0, cStream::ORIGIN_BEGIN);
    if (!cCompiledScene::Read(written, "fuzz"))
        std::abort();
    return 0;
}
