// emitter_writer DESCRIPTION.xml OUTPUT.emitter: writes an emitter effect file from its XML description, reads it
// back with the engine's reader, and keeps it only when the engine reads back the same bytes.
#include "tools/common/DescriptionTool.h"
#include "tools/emitter_writer/EmitterFileWriter.h"

int main(int argc, char** argv)
{
    return RunDescriptionTool(argc, argv, "emitter_writer", "effect", "OUTPUT.emitter", WriteEmitterFile);
}
