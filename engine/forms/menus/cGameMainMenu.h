#pragma once

#include "engine/forms/cModalForm.h"
#include "engine/forms/menus/cChildFormEntry.h"

#include <cstdint>
#include <string>

// The engine's main menu ("Main Menu", scene "mainmenu"): start, options, players, high scores, help, the
// newsletter, more games, the store page, the rating window and quit. It greets the current player by name, asks
// a new player's name once its first showing is over, and keeps a hidden console (F1) in which the cheat word
// switches cheat mode on. The game binds its own reactions to "on_game", "on_options", "on_high_score",
// "on_help", "on_profile" and "on_change_profile", each invoked with the menu.
//
// The menu builds its subtree and its child forms (options, profile menu) on the loading thread and reaches the
// scene only through the re-parent queue; everything else runs on the main thread.
class cGameMainMenu : public cModalForm
{
public:
    static constexpr int kStartToken = 1000017;
    static constexpr int kOptionsToken = 1000018;
    static constexpr int kProfileToken = 1000019;
    static constexpr int kHighScoreToken = 1000020;
    static constexpr int kHelpToken = 1000025;
    static constexpr int kSubscribeToken = 1000011;
    static constexpr int kRatingToken = 1000013;
    // F1 shows and hides the console.
    static constexpr int kConsoleKey = 59;

    cGameMainMenu();
    ~cGameMainMenu() override;

    void Update(float dt) override;
    void Show() override;
    void Hide() override;
    void OnStateChanged(uint32_t state) override;

    virtual void OpenProfileMenu(cGameObject* sender);
    virtual void OnSubscribe(cGameObject* sender);
    virtual void OpenOptions(cGameObject* sender);
    // From a button: asks first. Without a sender: quits.
    virtual void Quit(cGameObject* sender);
    virtual cGameObject* FindMoreGamesMark();
    virtual void OnConsoleEnter(cGameObject* console);
    virtual void RefreshRatingButton(cGameObject* sender = nullptr);
    virtual void OnMoreGames(cGameObject* sender);

    // Without a current player and with a profile menu: asks the new player's name, again whenever the box goes
    // away unanswered (the last splash logo closes every box as it goes). Then repairs a damaged player.
    void CheckProfile();
    // The rating window closed: its button stays for "no thanks" and "remind me later".
    int32_t OnRateMenuClosed(int32_t result);

    cGameObject* GetConsole() const { return m_pConsole; }
    cGameForm* GetOptions() const { return m_options.GetForm(); }
    cGameForm* GetProfileMenu() const { return m_profileMenu.GetForm(); }
    cGameForm* GetSaveSlots() const { return m_saveSlots.GetForm(); }
    bool IsStartPending() const { return m_bStartPending; }
    bool IsFirstShowPending() const { return m_bFirstShowPending; }

    // The sound warning shows once per run of the program; a new run within one process starts afresh.
    static void ForgetSoundWarning();

private:
    void BuildMenu();
    void BuildConsole();
    void BindButtons(cGameObject* textParent);
    void BindStoreButton();
    void FinishFirstShow();
    bool FinishStart();
    void RefreshGreeting();

    void OnStart(cGameObject*);
    void OnHighScore(cGameObject*);
    void OnHelp(cGameObject*);
    void OnRatingClick(cGameObject*);
    void OnCheatsClick(cGameObject*);
    void OpenStoreLink(cGameObject*);
    void OpenSaveSlots(cGameObject*);
    void OnNameEntered(cGameObject*);
    void OnNameCancelled(cGameObject*);
    void AskNameAgain(cGameObject*);
    void AskName(const std::string& initialText = std::string());
    void RefuseTakenName(const std::u16string& name);
    void AskTypedNameAgain(cGameObject*);

    cFunctorRef& m_onGame;
    cFunctorRef& m_onOptions;
    cFunctorRef& m_onHighScore;
    cFunctorRef& m_onHelp;
    cFunctorRef& m_onProfile;
    cFunctorRef& m_onChangeProfile;
    std::u16string m_consoleWord;
    cGameObject* m_pWelcomeText = nullptr;
    cGameObject* m_pRatingButton = nullptr;
    cChildFormEntry m_options;
    cChildFormEntry m_profileMenu;
    cChildFormEntry m_saveSlots;
    cGameObject* m_pConsole = nullptr;
    std::u16string m_shownProfileName;
    std::u16string m_welcomePrefix;
    std::u16string m_welcomeSuffix;
    bool m_bStartPending = false;
    bool m_bLogoEnd = true;
    bool m_bFirstShowPending = false;
    bool m_bFirstShow = true;
    // The new player's name is asked and neither given nor refused yet.
    bool m_bNamePending = false;
};

// The object the menu searches its texts under: its only child when it has one, then down through every
// "text_parent" child.
cGameObject* FindTextParent(cGameObject* form);
