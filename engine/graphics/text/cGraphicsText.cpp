/*
 * Gives every caller the one text object inside the renderer singleton.
 */
#include "engine/graphics/text/cGraphicsText.h"

cTextObject* CreateGraphicsText()
{
    return &cGraphicsText::GetInstance()->GetTextObject();
}
