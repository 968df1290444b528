/*
 * Loads a scene source, checks it unless told not to, and compiles it with the game's compiler
 * into tables. It then builds a cCompiledScene from those tables and writes its binary form to
 * memory, returning the bytes only when both building and writing succeed.
 */
#include "tools/scenecompiler/SceneCompile.h"

#include "engine/core/io/cMemoryStream.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"
#include "tools/common/cDescriptionFile.h"
#include "tools/scenecompiler/SceneSourceCheck.h"

bool CompileSceneSource(const std::string& path, const std::string& name, bool unchecked, std::string& bytes,
                        std::string& error)
{
    cDescriptionFile source;
    // With `unchecked` set, only loading can fail before compilation.
    if (!source.Load(path, error) || (!unchecked && !CheckSceneSource(source, error)))
        return false;
    const auto scene = cCompiledScene::FromTables(cSceneCompiler::Compile(source.Document().root, name, path), name);
    cMemoryStream binary;
    if (!scene || !scene->Write(binary))
    {
        error = path + ": the compiled scene is refused by the game's reader (see the line above)";
        return false;
    }
    bytes.assign(reinterpret_cast<const char*>(binary.GetData()), binary.GetSize());
    return true;
}
