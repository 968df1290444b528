#include "engine/app/cStartParams.h"
#include "engine/core/SingletoneBase.h"
#include "game/flow/GameMain.h"

int main(int argc, char** argv)
{
    cStartParams params;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            params.commandLine += ' ';
        params.commandLine += argv[i];
    }
    const int result = GameMain(params);
    SingletoneBase::DestroyAll();
    return result;
}
