// fm_scenecompiler [--unchecked] <source.rscene> <output> [scene name]: compiles a scene source (XML) as the game
// does at load and writes its binary form, as the packing tool would store it. The scene name (the root's name)
// defaults to the source's file name without its folder and extension, in lower case, as the game names resources.
//
// The game's compiler refuses nothing, so the source is checked first (SceneSourceCheck.h); a source that fails is
// refused with its file, line and reason, exit code 1, and no output is written. "--unchecked" compiles a
// well-formed source as the game would, unchecked: for fuzz seeds that hold what a content source may not.
#include "engine/core/text/StringEncoding.h"
#include "tools/common/ToolFiles.h"
#include "tools/scenecompiler/SceneCompile.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
int FailSceneCompile(const std::string& message)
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
    std::string bytes, error;
    if (!CompileSceneSource(argv[1], name, unchecked, bytes, error))
        return FailSceneCompile(error);
    if (!ReplaceFileWith(argv[2], bytes))
        return FailSceneCompile(std::string(argv[2]) + ": cannot be written");
    return 0;
}
