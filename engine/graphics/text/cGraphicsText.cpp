#include "engine/graphics/cGraphicsText.h"

cTextObject* CreateGraphicsText()
{
    return &cGraphicsText::GetInstance()->GetTextObject();
}
