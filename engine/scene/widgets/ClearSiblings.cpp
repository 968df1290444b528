#include "engine/scene/widgets/ClearSiblings.h"

#include "engine/scene/cGameObject.h"

void ClearSiblings(cGameObject& object, std::string_view property)
{
    cGameObject* parent = object.GetParent();
    if (!parent)
        return;
    // A sibling's handler may change the list: it is read afresh at every step.
    for (size_t index = 0; index < parent->GetChildren().Size(); ++index)
    {
        cGameObject* sibling = parent->GetChildren()[index];
        if (sibling != &object)
            sibling->GetProperties().SetPropertyByName(property, "false");
    }
}
