// model_writer DESCRIPTION.xml OUTPUT.gscene: writes a model file from its XML description, reads it back with
// the engine's reader, and keeps it only when the engine accepts it.
#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/models/GSceneReader.h"
#include "tools/common/ToolFiles.h"
#include "tools/model_writer/GSceneWriter.h"
#include "tools/model_writer/ModelDescriptionXml.h"

#include <cstdio>

namespace
{
int Fail(const std::string& message)
{
    std::fprintf(stderr, "model_writer: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: model_writer DESCRIPTION.xml OUTPUT.gscene");
    cXmlDocument document;
    std::string error;
    const cXmlNode* model = ReadDescriptionRoot(argv[1], "model", document, error);
    if (!model)
        return Fail(error);
    ModelDescription description;
    if (!ReadModelDescription(*model, description, &error))
        return Fail(std::string(argv[1]) + ": " + error);
    const std::string bytes = WriteGScene(BuildGSceneModel(description));
    GSceneContents check;
    if (!ReadGScene(bytes, check))
        return Fail(std::string(argv[1]) + " describes a model the engine would refuse (see the line above)");
    if (!ReplaceFileWith(argv[2], bytes))
        return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
