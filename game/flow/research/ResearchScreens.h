#pragma once

#include <string>

class cGameObject;

// What the research lab, the research scene and the global panel's upgrade row share.

// The quests hold the player back or a dialog or document is open (cQuestService::HoldsInput for the lab).
bool IsResearchInputBlocked();
// Each does nothing for a null object.
void SetObjectText(cGameObject* object, const std::string& text);
void SetChildVisible(cGameObject* parent, const char* child, bool visible);
