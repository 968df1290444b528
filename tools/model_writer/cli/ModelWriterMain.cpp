// model_writer DESCRIPTION.xml OUTPUT.gscene: writes a model file from its XML description, reads it back with
// the engine's reader, and keeps it only when the engine accepts it.
#include "tools/common/DescriptionTool.h"
#include "tools/model_writer/ModelFileWriter.h"

int main(int argc, char** argv)
{
    return RunDescriptionTool(argc, argv, "model_writer", "model", "OUTPUT.gscene", WriteModelFile);
}
