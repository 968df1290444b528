// model_writer DESCRIPTION.xml OUTPUT.gscene: writes a model file from its XML description, reads it back with
// the engine's reader, and keeps it only when the engine accepts it.
#include "engine/graphics/models/GSceneReader.h"
#include "tools/common/DescriptionTool.h"
#include "tools/common/cDescriptionFile.h"
#include "tools/model_writer/GSceneWriter.h"
#include "tools/model_writer/ModelDescriptionXml.h"

namespace
{
bool WriteModel(const cXmlNode& root, const cDescriptionFile& file, std::string& bytes, std::string& error)
{
    ModelDescription description;
    if (!ReadModelDescription(root, description, &error, &file))
        return false;
    bytes = WriteGScene(BuildGSceneModel(description));
    GSceneContents check;
    if (!ReadGScene(bytes, check))
    {
        error = file.Path() + ": describes a model the engine would refuse (see the line above)";
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    return RunDescriptionTool(argc, argv, "model_writer", "model", "OUTPUT.gscene", WriteModel);
}
