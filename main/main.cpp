#include "engine/core/SingletoneBase.h"

int main()
{
    SingletoneBase::DestroyAll();
    return 0;
}
