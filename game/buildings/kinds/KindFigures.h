#pragma once

#include <cstdint>
#include <string>

class cBuildingContextMenuPart;
class cGameObject;
struct cBuildingType;

// Small readings and texts the building kinds share.

// The type's attribute in decimal; the default without a type or attribute, or (logged) when it is no number.
int32_t AttributeInt(const cBuildingType* type, const std::string& name, int32_t defaultValue);
float AttributeFloat(const cBuildingType* type, const std::string& name, float defaultValue);

// The number after the prefix in a type name ("hotel_button_3" -> 3; every occurrence of the prefix is removed,
// what is left read in decimal) plus the kind's base; the base alone, logged, when what is left is no number or
// too large to add the base to.
int32_t KindNumber(const std::string& name, const char* prefix, int32_t base);

// A figure with what it could be: "c" when both are equal, else "c/f".
std::string FigureOf(int64_t current, int64_t full);

// Truncated toward zero and kept within 32 bits.
int32_t ClampedIncome(double value);

// "sell" and "remove" shown and enabled unless the level script locked demolition, then the menu's page opens.
void OpenSaleButtons(cBuildingContextMenuPart& menu);

// Shows the context menu's information page of that name; null while the menu has none.
cGameObject* ShowInfoPage(const char* name);
// Sets the property of the page's child when the page has it.
void SetLine(cGameObject& page, const char* child, const char* property, const std::string& value);
