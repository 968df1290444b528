// fm_scenecompiler [--unchecked] <source.rscene> <output> [scene name]: compiles a scene source (XML) as the game
// does at load and writes its binary form, as the packing tool would store it. The scene name (the root's name)
// defaults to the source's file name without its folder and extension, in lower case, as the game names resources.
//
// The game's compiler refuses nothing, so the source is checked first (SceneSourceCheck.h); a source that fails is
// refused with its file, line and reason, exit code 1, and no output is written. "--unchecked" compiles a
// well-formed source as the game would, unchecked: for fuzz seeds that hold what a content source may not.
#include "engine/core/text/StringEncoding.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"
#include "tools/common/ToolFiles.h"
#include "tools/common/cDescriptionFile.h"
#include "tools/scenecompiler/SceneSourceCheck.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
int Fail(const std::string& message)
{
    std::fprintf(stderr, "fm_scenecompiler: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    const bool unchecked = argc > 1 && std::string(argv[1]) == "--unchecked";
    if (unchecked)
    {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4)
    {
        std::fprintf(stderr, "usage: fm_scenecompiler [--unchecked] <source.rscene> <output> [scene name]\n");
        return 2;
    }
    const std::string name = argc == 4 ? argv[3] : ToLower(std::filesystem::path(argv[1]).stem().string());
    cDescriptionFile source;
    std::string error;
    if (!source.Load(argv[1], error) || (!unchecked && !CheckSceneSource(source, error)))
        return Fail(error);
    const auto scene = cCompiledScene::FromTables(cSceneCompiler::Compile(source.Document().root, name), name);
    cMemoryStream binary;
    if (!scene || !scene->Write(binary))
        return Fail(std::string(argv[1]) + ": the compiled scene is refused by the game's reader (see the line above)");
    if (!ReplaceFileWith(argv[2], std::string(reinterpret_cast<const char*>(binary.GetData()), binary.GetSize())))
        return Fail(std::string(argv[2]) + ": cannot be written");
    return 0;
}
