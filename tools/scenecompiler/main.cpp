// fm_scenecompiler <source.rscene> <output> [scene name]: compiles a scene source (XML) as the game does at load
// and writes its binary form, as the packing tool would store it. The scene name (the root's name) defaults to
// the source's file name without its folder and extension, in lower case, as the game names resources.
#include "engine/core/text/StringEncoding.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
    {
        std::fprintf(stderr, "usage: fm_scenecompiler <source.rscene> <output> [scene name]\n");
        return 2;
    }
    const std::string name = argc == 4 ? argv[3] : ToLower(std::filesystem::path(argv[1]).stem().string());
    cFileStream source(argv[1], cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ, cFileStream::SHARE_READ);
    cXmlDocument document;
    if (!source.IsOpen() || !document.Parse(source))
    {
        std::fprintf(stderr, "%s: cannot be read or is not valid XML\n", argv[1]);
        return 1;
    }
    const auto scene = cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, name), name);
    cMemoryStream binary;
    if (!scene || !scene->Write(binary))
        return 1;
    cFileStream output(argv[2], cFileStream::MODE_CREATE, cFileStream::ACCESS_WRITE, cFileStream::SHARE_READ);
    binary.Seek(0, cStream::ORIGIN_BEGIN);
    output.WriteFromStream(binary, cStream::kWholeStream);
    if (output.GetSize() != binary.GetSize())
    {
        std::fprintf(stderr, "%s: could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
