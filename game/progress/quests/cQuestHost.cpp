/*
 * The silent host's placement: the form shows, ignoring the character.
 */
#include "game/progress/quests/cQuestHost.h"

#include "engine/forms/cGameForm.h"

void cQuestHost::ShowCharacterForm(cGameForm& form, const std::string&)
{
    form.Show();
}
