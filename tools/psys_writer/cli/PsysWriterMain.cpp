// psys_writer DESCRIPTION.xml OUTPUT.psys: writes a particle effect file from its XML description, reads it back
// with the engine's reader, and keeps it only when the engine accepts it.
#include "tools/common/DescriptionTool.h"
#include "tools/psys_writer/PsysFileWriter.h"

int main(int argc, char** argv)
{
    return RunDescriptionTool(argc, argv, "psys_writer", "psys", "OUTPUT.psys", WritePsysFile);
}
