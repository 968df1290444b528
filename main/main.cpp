#include "engine/app/shell/CrashReport.h"
#include "engine/app/shell/ProgramEntry.h"
#include "game/flow/GameMain.h"

// Faults are reported from the very start: this runs before main, as the last of the program's own static
// initializers.
static const bool s_crashHandlerInstalled = InstallCrashHandler();

int main(int argc, char** argv)
{
    return RunProgramEntry(JoinCommandLine(argc - 1, argv + 1), GameMain);
}
