// Compiles the input as a scene source: whatever parses must compile to tables the scene reader accepts.
#include "engine/core/xml/cXmlDocument.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneCompiler.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    if (!document.ParseText(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    if (!cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, "fuzz"), "fuzz"))
        std::abort();
    return 0;
}
