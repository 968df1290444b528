#pragma once

class cBuilding;

// The one selected building of the running level (null when none): the building whose context page shows.

// Hides the context menu's information pages, lets go of the previous selection, makes the building the menu's
// building, tells it (OnSelected) and shows its selection marker.
void SelectBuilding(cBuilding* building);
// Closes the selected building's hover pop-up, hides its marker, tells it (OnDeselected) and clears the selection;
// then the context page closes.
void DeselectBuilding();
cBuilding* GetSelectedBuilding();
