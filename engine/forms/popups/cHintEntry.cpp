/*
 * Returns the entry's fixed pop-up as it is, or asks the factory for a new one and marks it to
 * delete itself when closed.
 */
#include "engine/forms/popups/cHintEntry.h"

#include "engine/forms/popups/cPopupForm.h"

cPopupForm* cHintEntry::GetPopup() const
{
    if (fixedPopup)
        return fixedPopup;
    cPopupForm* made = nullptr;
    InvokeFunctor(factory, reinterpret_cast<uintptr_t>(&made));
    if (made)
        made->SetDeleteWhenClosed(true);
    return made;
}
