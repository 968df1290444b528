/*
 * Builds the main menu from the scene "mainmenu", binds the buttons it finds to handlers, and owns
 * three child-form entries (options, profile menu, save slots) made during construction. Each
 * frame Update toggles the console, finishes the first showing once the logos have ended, asks
 * again for a pending player name while no message box is up, finishes a pending start once its
 * animation is over, and refreshes the greeting. The name flow runs through CheckProfile, AskName
 * and the edit box's callbacks, and m_bNamePending is the state they share. Most button handlers
 * fire one of the game's event entries and send a reporting token.
 */
#include "engine/forms/menus/cGameMainMenu.h"

#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/analytics/cReportingAPI.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "engine/core/resources/cResolutionSuffix.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cEditMessageBox.h"
#include "engine/forms/boxes/cMessageBox.h"
#include "engine/forms/boxes/cOkMessageBox.h"
#include "engine/forms/boxes/cYesNoMessageBox.h"
#include "engine/forms/cPromoButtons.h"
#include "engine/forms/cRatingPrompt.h"
#include "engine/forms/cheats/cCheatManager.h"
#include "engine/forms/menus/cGameOptions.h"
#include "engine/forms/menus/cPagedProfileMenu.h"
#include "engine/forms/menus/cProfileMenu.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "engine/scene/widgets/FixRightToLeftText.h"

namespace {

// Shared by every menu made in the process: it is set the first time any menu reaches
// STATE_WORKING and cleared only by ForgetSoundWarning.
bool s_bSoundWarningChecked = false;

void Report(int token)
{
    GetReportingAPI()->Report(token);
}

cGameForm* MakeOptions(const std::string& name)
{
    return new cGameOptions(name, nullptr);
}

cGameForm* MakeProfileMenu(const std::string&)
{
    return new cProfileMenu(nullptr);
}

cGameForm* MakeSaveSlots(const std::string& name)
{
    return new cPagedProfileMenu(name, nullptr);
}

// True only when the handle resolves and holds a scene; a missing resource and an empty one both
// give false.
bool HasScene(const std::string& name)
{
    const cSceneTreeHandle scene(name);
    return scene && scene->GetScene();
}

// A missing button is skipped, so a scene may leave out any of them.
void BindClick(cGameObject* button, const cFunctorRef& handler)
{
    if (button)
        button->SetEventHandler("on_click", handler);
}

} // namespace

// Example: a form whose single child holds text_parent/text_parent yields the deeper text_parent;
// with zero or several children the search starts at the form itself.
cGameObject* FindTextParent(cGameObject* form)
{
    cGameObject* parent = form->GetChildren().Size() == 1 ? form->GetChildren()[0] : form;
    while (cGameObject* next = parent->FindChild("text_parent"))
        parent = next;
    return parent;
}

void cGameMainMenu::ForgetSoundWarning()
{
    s_bSoundWarningChecked = false;
}

cGameMainMenu::cGameMainMenu()
    : cModalForm("Main Menu")
    , m_onGame(GetEventEntry("on_game"))
    , m_onOptions(GetEventEntry("on_options"))
    , m_onHighScore(GetEventEntry("on_high_score"))
    , m_onHelp(GetEventEntry("on_help"))
    , m_onProfile(GetEventEntry("on_profile"))
    , m_onChangeProfile(GetEventEntry("on_change_profile"))
    , m_options("options", &GetSceneManager()->GetRoot())
    , m_profileMenu("profile_menu", &GetSceneManager()->GetRoot())
    , m_saveSlots("save_slots_menu", &GetSceneManager()->GetRoot())
{
    // The menu is filled before the re-parent is queued, so it joins the scene already built.
    BuildMenu();
    GetSceneManager()->QueueReparent(this, &GetSceneManager()->GetRoot());
}

cGameMainMenu::~cGameMainMenu() = default;

void cGameMainMenu::BuildMenu()
{
    cSceneTreeHandle scene;
    // Loaded through cResolutionSuffix rather than by its plain name, unlike the check HasScene
    // makes below.
    cResolutionSuffix::GetInstance()->AcquireResource(scene, "mainmenu");
    if (scene && scene->GetScene())
        LoadFromNode(scene->GetScene()->GetRoot());
    else
        LOG_ERROR("The main menu's scene \"mainmenu\" is missing; the menu is empty");
    PlayAnimationLoop("working", true);
    m_options.Create(MakeOptions);
    // The profile menu, the save slots and the jump button's binding exist only when the scene
    // "profile_menu" does; CheckProfile later needs this form before it asks for a name.
    if (HasScene("profile_menu"))
    {
        m_profileMenu.Create(MakeProfileMenu);
        if (cGameObject* jump = FindDescendant("jump"))
        {
            // The save-slot menu is a cheat-mode tool; it is opened only once it exists.
            if (IsCheatModeEnabled())
            {
                m_saveSlots.Create(MakeSaveSlots);
                jump->SetEventHandler("on_click", MakeFunctor(this, &cGameMainMenu::OpenSaveSlots));
            }
            else
            {
                jump->SetVisible(false);
            }
        }
    }
    // Searched before BuildConsole adds the console as a child, so the new child cannot change
    // FindTextParent's single-child test.
    cGameObject* textParent = FindTextParent(this);
    BuildConsole();
    m_pWelcomeText = textParent->FindByPath("text_profile_welcome");
    if (m_pWelcomeText)
        m_pWelcomeText->SetProperty("replaceMissingCharacters", "true");
    BindStoreButton();
    BindButtons(textParent);
    m_welcomePrefix = LocalizedText("profile_welcome_0");
    m_welcomeSuffix = LocalizedText("profile_welcome_1");
    // The property "logo_end" writes straight into m_bLogoEnd; the splash logo keeps it false
    // while it stays, which holds FinishFirstShow back.
    GetProperties().BindBool("logo_end", &m_bLogoEnd);
    m_consoleWord = u"plumcart";
    BindClick(FindDescendant("more_games"), MakeFunctor(this, &cGameMainMenu::OnMoreGames));
    if (cGameObject* cheats = FindDescendant("cheats"))
        cheats->SetVisible(IsCheatModeEnabled());
    m_pRatingButton = FindDescendant("rating");
    BindClick(m_pRatingButton, MakeFunctor(this, &cGameMainMenu::OnRatingClick));
    BindNewsletterButton(this);
}

void cGameMainMenu::BuildConsole()
{
    // A null result leaves m_pConsole null, and Update checks for that before it toggles the
    // console.
    m_pConsole = GetSceneManager()->CreateObject("editbox", "console", this);
    if (!m_pConsole)
    {
        LOG_ERROR("The main menu has no console: the kind \"editbox\" is not registered");
        return;
    }
    m_pConsole->SetVisible(false);
    m_pConsole->SetProperty("max_length", "16");
    m_pConsole->SetProperty("font_id", "0");
    m_pConsole->SetEventHandler("on_enter", MakeFunctor(this, &cGameMainMenu::OnConsoleEnter));
}

void cGameMainMenu::BindStoreButton()
{
    cGameObject* store = FindChild("appstore");
    if (!store)
        return;
    cConfig* config = cConfig::GetInstance();
    store->SetVisible(StringToBool(config->GetText("app_visible")));
    store->SetEnabled(StringToBool(config->GetText("app_enabled")));
    store->SetEventHandler("on_click", MakeFunctor(this, &cGameMainMenu::OpenStoreLink));
}

void cGameMainMenu::BindButtons(cGameObject* textParent)
{
    const cFunctorRef openProfiles = MakeFunctor(this, &cGameMainMenu::OpenProfileMenu);
    BindClick(textParent->FindChild("text_profile_select"), openProfiles);
    BindClick(FindDescendant("start"), MakeFunctor(this, &cGameMainMenu::OnStart));
    BindClick(FindByPath("text_parent/text_profile_select"), openProfiles);
    BindClick(FindDescendant("options"), MakeFunctor(this, &cGameMainMenu::OpenOptions));
    BindClick(FindDescendant("quit"), MakeFunctor(this, &cGameMainMenu::Quit));
    BindClick(FindDescendant("high_score"), MakeFunctor(this, &cGameMainMenu::OnHighScore));
    BindClick(FindDescendant("help"), MakeFunctor(this, &cGameMainMenu::OnHelp));
    BindClick(FindDescendant("subscribe"), MakeFunctor(this, &cGameMainMenu::OnSubscribe));
    BindClick(FindDescendant("cheats"), MakeFunctor(this, &cGameMainMenu::OnCheatsClick));
}

// --- showing and the frame

void cGameMainMenu::Show()
{
    RefreshRatingButton();
    PlayMotion("start");
    PlayAnimation("start");
    CloseMessageBoxes();
    cModalForm::Show();
    m_bStartPending = false;
    // The first showing waits, disabled, until the splash logos are over and the menu works.
    m_bFirstShowPending = m_bFirstShow;
    // Worked order: on the first Show m_bFirstShow is true, so the first show becomes pending and
    // the menu is disabled; every later Show clears the pending flag and enables the menu at once.
    SetEnabled(!m_bFirstShow);
    m_bFirstShow = false;
}

void cGameMainMenu::Hide()
{
    StopMotion();
    StopAnimation();
    cModalForm::Hide();
}

void cGameMainMenu::Update(float dt)
{
    cModalForm::Update(dt);
    // The key is read as a new press, so holding it toggles the console only once; each toggle
    // also clears the typed text.
    if (m_pConsole && InputEdges::WasKeyPressed(kConsoleKey))
    {
        m_pConsole->SetVisible(!m_pConsole->IsVisible());
        m_pConsole->SetProperty("text", "");
    }
    // While any box is up, neither the first-show check nor the name request runs; AskName is
    // tried again on every frame without a box, so a pending name box returns as soon as the boxes
    // close.
    if (!IsMessageBoxShown())
    {
        FinishFirstShow();
        AskName();
    }
    // While the start animation plays, FinishStart returns true and the frame goes on to the
    // greeting; on the frame the animation ends, the game is told to start and the greeting is
    // skipped.
    if (m_bStartPending && !FinishStart())
        return;
    RefreshGreeting();
}

void cGameMainMenu::FinishFirstShow()
{
    // All four must hold: a first show still pending, the logos ended, the form in STATE_WORKING
    // and the menu still disabled; enabling it below makes this run only once.
    if (!m_bFirstShowPending || !m_bLogoEnd || GetState() != STATE_WORKING || IsEnabled())
        return;
    m_bFirstShowPending = false;
    SetEnabled(true);
    CheckProfile();
}

// False while the start animation still plays; once it has ended the game is told to start.
bool cGameMainMenu::FinishStart()
{
    if (IsMotionPlayingByName("game_start") || IsAnimationPlaying("game_start"))
        return true;
    SetEnabled(true);
    m_bStartPending = false;
    FireEntry(m_onGame);
    return false;
}

void cGameMainMenu::RefreshGreeting()
{
    // Comparing with the last name shown keeps the text and "on_change_profile" from being redone
    // every frame; without a welcome text the method stops before the name is remembered.
    const std::u16string name = cProfileManager::GetInstance()->GetCurrentProfileName();
    if (name == m_shownProfileName || !m_pWelcomeText)
        return;
    m_shownProfileName = name;
    // With no player (the last one was deleted) there is nobody to greet: the prefix and suffix alone would read
    // "Welcome, !".
    if (name.empty())
    {
        m_pWelcomeText->SetProperty("text", "");
        return;
    }
    m_pWelcomeText->SetProperty("text", ToUtf8(m_welcomePrefix + u" " + FixRightToLeftText(name) + m_welcomeSuffix));
    FireEntry(m_onChangeProfile);
}

void cGameMainMenu::OnStateChanged(uint32_t state)
{
    // Only a change into STATE_WORKING counts, and only the first such change in the process.
    if (state != STATE_WORKING || s_bSoundWarningChecked)
        return;
    s_bSoundWarningChecked = true;
    // A closed sound device shows the warning and is also passed on as false in the cheat
    // manager's second argument.
    const bool warned = !GetSceneManager()->GetSound().IsDeviceOpen();
    if (warned)
        cMessageBox::ShowText("sound_error_title", "sound_error_text");
    if (IsCheatModeEnabled())
        GetCheatManager()->SetEnabled(true, !warned, true);
}

// --- the player

void cGameMainMenu::CheckProfile()
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    // A name is asked only when no player is current and the profile menu exists;
    // RepairDamagedProfile runs after the request in either case.
    m_bNamePending = profiles->GetCurrentProfileName().empty() && m_profileMenu.GetForm();
    AskName();
    profiles->RepairDamagedProfile();
}

// A busy box takes no request: the name stays pending and is asked at a later frame.
void cGameMainMenu::AskName(const std::string& initialText)
{
    // initialText fills the box: it is empty on a first request and holds the refused name on a
    // retry.
    if (m_bNamePending)
        cMessageBox::Edit(LocalizedText("enter_title"), LocalizedText("enter_your_name"), initialText,
                          MakeFunctor(this, &cGameMainMenu::OnNameEntered),
                          MakeFunctor(this, &cGameMainMenu::OnNameCancelled), cFunctorRef());
}

void cGameMainMenu::OnNameEntered(cGameObject*)
{
    // The typed name is read back from the edit box and turned into UTF-16 for the profile
    // manager.
    const std::u16string name = ToWide(GetEditBoxText());
    cProfileManager* profiles = cProfileManager::GetInstance();
    if (profiles->CreateProfile(name))
        profiles->SelectProfile(name);
    // A name the profiles refuse is asked again.
    m_bNamePending = profiles->GetCurrentProfileName().empty();
    // Only a refusal caused by an existing name shows the reason box; any other refusal keeps the
    // name pending, and Update asks again once no box is shown.
    if (m_bNamePending && profiles->ProfileExists(name))
        RefuseTakenName(name);
}

// A box that only came back would leave the player guessing why (a list rebuilt from the player files offers
// names while nobody is current yet): the reason shows first, and the name box returns with the typed name in it.
// The name stays pending, so a reason box closed from elsewhere still brings the name box back.
void cGameMainMenu::RefuseTakenName(const std::u16string& name)
{
    LOG_INFO("The new player's name \"%s\" is taken by a listed player; the name is asked again",
             ToUtf8(name).c_str());
    ShowMessageBoxWithHandler(LocalizedText("name_conflict_title"), LocalizedText("name_conflict_text"),
                              MakeFunctor(this, &cGameMainMenu::AskTypedNameAgain));
}

void cGameMainMenu::AskTypedNameAgain(cGameObject*)
{
    // The edit box's last text comes back as the initial text of the new box.
    AskName(GetEditBoxText());
}

void cGameMainMenu::OnNameCancelled(cGameObject*)
{
    // Cleared before the quit question so that Update does not reopen the name box over it; a "no"
    // goes back through CheckProfile, which decides afresh.
    m_bNamePending = false;
    ShowQuestionBox(LocalizedText("exit_title"), LocalizedText("quit_game"), MakeFunctor(this, &cGameMainMenu::Quit),
                    MakeFunctor(this, &cGameMainMenu::AskNameAgain));
}

void cGameMainMenu::AskNameAgain(cGameObject*)
{
    CheckProfile();
}

// --- the buttons

void cGameMainMenu::OnStart(cGameObject*)
{
    // The menu stays disabled until FinishStart sees both the "game_start" motion and the
    // "game_start" animation end.
    SetEnabled(false);
    m_bStartPending = true;
    PlayMotion("game_start");
    PlayAnimation("game_start");
    Report(kStartToken);
}

void cGameMainMenu::OpenOptions(cGameObject*)
{
    m_options.BringUpAndShow();
    FireEntry(m_onOptions);
    Report(kOptionsToken);
}

void cGameMainMenu::OpenProfileMenu(cGameObject*)
{
    // Without the scene "profile_menu" there is no profile menu, and the click does nothing.
    if (!m_profileMenu.BringUpAndShow())
        return;
    // The handler is set again on every opening; on "on_back" the rating button is refreshed from
    // the prompt's state.
    m_profileMenu.GetForm()->SetEventHandler("on_back", MakeFunctor(this, &cGameMainMenu::RefreshRatingButton));
    FireEntry(m_onProfile);
    Report(kProfileToken);
}

void cGameMainMenu::OpenSaveSlots(cGameObject*)
{
    m_saveSlots.BringUpAndShow();
}

void cGameMainMenu::OnHighScore(cGameObject*)
{
    FireEntry(m_onHighScore);
    Report(kHighScoreToken);
}

void cGameMainMenu::OnHelp(cGameObject*)
{
    FireEntry(m_onHelp);
    Report(kHelpToken);
}

void cGameMainMenu::OnSubscribe(cGameObject*)
{
    Report(kSubscribeToken);
}

void cGameMainMenu::Quit(cGameObject* sender)
{
    // The question's "yes" calls Quit again; only a call without a sender quits the application.
    if (sender)
        ShowQuestionBox(LocalizedText("exit_title"), LocalizedText("quit_game"),
                        MakeFunctor(this, &cGameMainMenu::Quit), cFunctorRef());
    else
        cWin32Application::GetInstance()->Quit();
}

void cGameMainMenu::OnRatingClick(cGameObject*)
{
    cRatingPrompt* prompt = GetRatingPrompt();
    prompt->SetCloseHandler(MakeFunctor(this, &cGameMainMenu::OnRateMenuClosed));
    prompt->OpenRateMenu();
    Report(kRatingToken);
}

int32_t cGameMainMenu::OnRateMenuClosed(int32_t result)
{
    // Example: RESULT_NO_THANKS keeps the button and returns 1; any result other than the two
    // named hides it and returns 0.
    const bool show = result == cRatingPrompt::RESULT_NO_THANKS || result == cRatingPrompt::RESULT_REMIND_LATER;
    if (m_pRatingButton)
        m_pRatingButton->SetVisible(show);
    return show;
}

void cGameMainMenu::RefreshRatingButton(cGameObject*)
{
    // The button is hidden once the rating prompt reports it is done.
    if (m_pRatingButton)
        m_pRatingButton->SetVisible(!GetRatingPrompt()->IsDone());
}

void cGameMainMenu::OnCheatsClick(cGameObject*)
{
    cCheatManager* cheats = GetCheatManager();
    cheats->SetEnabled(!cheats->IsEnabled(), true, true);
    if (cGameObject* jump = FindDescendant("jump"))
        jump->SetVisible(cheats->IsEnabled());
}

void cGameMainMenu::OnMoreGames(cGameObject* sender)
{
    cPromoButtons::GetInstance()->OnMoreGames(sender);
}

cGameObject* cGameMainMenu::FindMoreGamesMark()
{
    cGameObject* mark = FindByPath("more_games/mark");
    // Looked up under "more_games" first, then under "main_menu_back/more_games"; the result is
    // null when neither path exists.
    return mark ? mark : FindByPath("main_menu_back/more_games/mark");
}

void cGameMainMenu::OpenStoreLink(cGameObject*)
{
    const std::string link = cConfig::GetInstance()->GetText("app_link");
    // An empty "app_link" opens nothing.
    if (!link.empty())
        ShellOpen(link);
}

void cGameMainMenu::OnConsoleEnter(cGameObject* console)
{
    const std::u16string typed = ToWide(console->GetPropertyString("text"));
    // Example: with cheat word W, both "W" and "xW" match because the first character may be
    // dropped; an empty entry is compared as itself.
    const std::u16string withoutFirst = typed.empty() ? typed : typed.substr(1);
    if (typed == m_consoleWord || withoutFirst == m_consoleWord)
    {
        GetCheatManager()->SetEnabled(true, true, false);
        cWin32Application::GetInstance()->SetTitleUtf8("Cheat mode");
    }
    // The log shows the text without its first character, whether or not it matched.
    LOG_INFO("Word: %s", ToUtf8(withoutFirst).c_str());
    console->SetVisible(false);
}
