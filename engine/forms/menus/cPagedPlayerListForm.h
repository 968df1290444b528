#pragma once

#include "engine/forms/menus/cPageSlider.h"
#include "engine/forms/menus/cPlayerListForm.h"

extern template class cPlayerList<cPageSlider>;

// The player list over the page slider: the same rows, buttons, dialogs and hooks as the modal list form, on a
// form whose pages the paged menus build. Show is the slider's, Hide the form's.
class cPagedPlayerListForm : public cPlayerList<cPageSlider>
{
public:
    using cPlayerList::cPlayerList;
};
