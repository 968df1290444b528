#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/core/cFunctor.h"

class cGameObject;
class cPopupForm;

// One hint target of a hint controller: the object, whether its hint may show, and where its pop-up comes from
// (a fixed pop-up, or a factory that makes a new one for every showing). Copies share the factory.
struct cHintEntry
{
    cGameObject* target = nullptr;
    bool enabled = true;
    cPopupForm* fixedPopup = nullptr;
    // Invoked with the address of a pop-up pointer, which it sets to a new pop-up.
    cFunctorRef factory;
    // Replaces the pop-up's anchor box when set.
    cBoundingBox placement;
    bool hasPlacement = false;

    // The fixed pop-up, or a new one from the factory that deletes itself once closed; null when the entry has
    // neither.
    cPopupForm* GetPopup() const;
};
