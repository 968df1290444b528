#pragma once

#include <string>

class cGameObject;

// What the research lab and the research scene share.

// The quests hold the player back or a dialog or document is open (cQuestService::HoldsInput for the lab).
bool IsResearchInputBlocked();
// Each does nothing for a null object.
void SetObjectText(cGameObject* object, const std::string& text);
void SetChildVisible(cGameObject* parent, const char* child, bool visible);
// The object's name cut before its last "_" (the whole name without one).
std::string ResearchBaseName(const std::string& objectName);
