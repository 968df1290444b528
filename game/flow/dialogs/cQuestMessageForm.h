#pragma once

#include "engine/forms/cGameForm.h"
#include "game/flow/dialogs/cScriptCallback.h"

#include <string>
#include <vector>

class cScriptInterface;

// The speech bubble through which quests talk to the player (not modal): a localized message in the text object
// "back/message" and optional answer buttons "back/b_1", "back/b_2", ..., each calling the quest's Lua function of
// its place in the function list. Without buttons any click closes it (not in the first input frame after Show,
// nor while its "appear" motion runs) and calls the first function. While the quests close their forms themselves
// (manual stop), clicks call the functions but leave the form open. Every call first checks that the quest's
// script state is still live.
class cQuestMessageForm : public cGameForm
{
public:
    static constexpr const char* kShowSound = "show_bubble";

    explicit cQuestMessageForm(const std::string& name);

    // Empties the function list and shows the text of the key; the answers call functions of this script state.
    void SetText(const std::string& textId, cScriptInterface* script);
    // Appends an answer's Lua function, in button order.
    void AddFunction(const std::string& function) { m_functions.push_back(function); }
    const std::vector<cGameObject*>& GetButtons() const { return m_buttons; }

    void Show() override;
    void PrepareInput() override;
    void OnButtonClick(cGameObject* button);
    void CallFirstFunction();

    // Whether the game panel's in-game menu shows (clicks then belong to it); installed by the game panel.
    using tMenuOpenTest = bool (*)();
    static void SetMenuOpenTest(tMenuOpenTest test) { s_menuOpenTest = test; }
    static tMenuOpenTest GetMenuOpenTest() { return s_menuOpenTest; }

protected:
    void OnStateChanged(uint32_t state) override;
    // Tells the quests: the next quest's question may show once this one has gone.
    void OnClosed() override;

private:
    // Hides the form unless the quests close it themselves.
    void CloseUnlessManual();
    // Where the message's answers are in the logical screen, once the form stands where it shows.
    void LogButtons() const;

    std::vector<cGameObject*> m_buttons;
    std::vector<std::string> m_functions;
    cGameObject* m_pMessage = nullptr;
    cScriptCallback m_script;
    bool m_bJustShown = false;

    static inline tMenuOpenTest s_menuOpenTest = nullptr;
};
