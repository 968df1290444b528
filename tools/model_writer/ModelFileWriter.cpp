/*
 * Turns a <model> description into gscene bytes, then parses those bytes with the engine's own
 * reader, so a model the engine would refuse is reported rather than kept.
 */
#include "tools/model_writer/ModelFileWriter.h"

#include "engine/graphics/models/GSceneReader.h"
#include "tools/common/cDescriptionFile.h"
#include "tools/model_writer/GSceneWriter.h"
#include "tools/model_writer/ModelDescriptionXml.h"

bool WriteModelFile(const cXmlNode& root, const cDescriptionFile& file, std::string& bytes, std::string& error)
{
    ModelDescription description;
    if (!ReadModelDescription(root, description, &error, &file))
        return false;
    bytes = WriteGScene(BuildGSceneModel(description));
    GSceneContents check;
    // Only whether the reader accepts the bytes matters here; the parsed contents are thrown away.
    if (!ReadGScene(bytes, check))
    {
        error = file.Path() + ": describes a model the engine would refuse (see the line above)";
        return false;
    }
    return true;
}
