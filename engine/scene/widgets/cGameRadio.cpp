/*
 * Binds "radio" to the same state as "checked", so siblings that clear "radio" uncheck it.
 */
#include "engine/scene/widgets/cGameRadio.h"

#include "engine/core/properties/PropertyBinders.h"

cGameRadio::cGameRadio(std::string name, cGameObject* parent)
    : cGameCheckbox(std::move(name), parent)
{
    GetProperties().AddBinder<cBoolText>("radio", this, &cGameRadio::IsChecked, &cGameRadio::SetChecked);
}
