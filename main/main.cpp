#include "engine/app/shell/CrashReport.h"
#include "engine/app/shell/ProgramEntry.h"
#include "game/flow/GameMain.h"
#include "platform/os/OsMemory.h"

// Faults are reported from the very start: this runs before main, as the last of the program's own static
// initializers.
static const bool s_crashHandlerInstalled = InstallCrashHandler();

int main(int argc, char** argv)
{
    // Before the first large block, so that none is kept in the heap after it is freed.
    OsReturnLargeBlocksWhenFreed();
    return RunProgramEntry(JoinCommandLine(argc - 1, argv + 1), GameMain);
}
