#include "engine/app/ProgramEntry.h"
#include "game/flow/GameMain.h"

int main(int argc, char** argv)
{
    return RunProgramEntry(JoinCommandLine(argc - 1, argv + 1), GameMain);
}
