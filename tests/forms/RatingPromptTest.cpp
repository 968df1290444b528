/*
 * Tests the rating prompt, its rate menu and its saved profile block. The fixture routes reports
 * to a recording sink, sets the short name used by the rate link and collects each menu result
 * through a free function into the results vector. Scene files are written to a temporary data
 * directory only when a test asks for them. The window variant reads "window_rating" and falls
 * back to the prompt's "rating" scene. Choose runs one frame so the menu shows and becomes the
 * modal top, clicks a button, then runs two frames so the menu closes.
 */
#include "engine/app/profiles/cProfileListenerRegistry.h"
#include "engine/core/cConfig.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/forms/cGameApiButton.h"
#include "engine/forms/cRateMenu.h"
#include "engine/forms/cRatingPrompt.h"
#include "tests/app/profiles/ProfileTestSupport.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/forms/PromoTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The prompt's menu: "rate_now", "no" and "remind" sit under a panel.
const char* const kPromptScene = R"(<rating>
  <object name="panel">
    <object name="rate_now"/>
    <object name="no"/>
    <object name="remind"/>
  </object>
</rating>)";

// The window variant's menu, whose "cancel" counts as remind later.
const char* const kWindowScene = R"(<window_rating>
  <object name="rate"/>
  <object name="cancel"/>
</window_rating>)";

// RecordResult dereferences this pointer, so SetUp must point it at the current fixture's vector
// before any menu closes.
std::vector<int>* s_results = nullptr;

int32_t RecordResult(int32_t result)
{
    s_results->push_back(result);
    return 0;
}

using Values = cReportSink::ValueList;

class RatingPromptTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        s_results = &results;
        cConfig::GetInstance()->SetText("short_name", "FrostmarrowBay");
        ReportingWithContentEvents(events);
        prompt = GetRatingPrompt();
    }
    void AddScenes(const char* prompt, const char* window)
    {
        // A null scene skips its file, which leaves the menu without content, as
        // AMenuWithoutContentClosesAtOnceAsNoThanks needs.
        if (prompt)
            dir.Write("data/rating.rscene", prompt);
        if (window)
            dir.Write("data/window_rating.rscene", window);
        cResourceManager::GetInstance()->AddResourceFile((dir.Path() / "data").string());
    }
    void Frame() { manager->Update(0.1f); }
    cGameObject* Menu() { return manager->GetRoot().FindChild("rate_menu"); }
    // Shows the menu on the screen, clicks its button and lets it close.
    void Choose(const char* button)
    {
        Frame();
        ASSERT_NE(Menu(), nullptr);
        // The menu must be the modal top, so the click reaches its button.
        ASSERT_EQ(manager->GetModalTop(), Menu());
        Menu()->FindDescendant(button)->FireEvent("on_click");
        Frame();
        // The two frames let the menu close. Removing itself from the root takes one more frame,
        // as the first test shows.
        Frame();
    }
    std::vector<std::string> SentNames() const
    {
        std::vector<std::string> names;
        for (const auto& sent : events.sent)
            names.push_back(sent.name);
        return names;
    }
    // Only the first event with the name counts. An unmatched name returns a static empty list, so
    // the returned reference stays valid.
    const Values& ValuesOf(const std::string& name) const
    {
        for (const auto& sent : events.sent)
            if (sent.name == name)
                return sent.values;
        static const Values none;
        return none;
    }

    TempDir dir;
    cEventRecorder events;
    std::vector<int> results;
    cRatingPrompt* prompt = nullptr;
};

TEST_F(RatingPromptTest, RateNowInThePromptsMenuOpensTheRatingLinkAndReportsNoNamedChoice)
{
    AddScenes(kPromptScene, nullptr);
    cOpenerRecorder opener;
    // -1 is the threshold the prompt stores and later saves.
    ASSERT_TRUE(prompt->ShowRateButton(MakeFunctor(&RecordResult), -1));
    EXPECT_TRUE(prompt->IsOpen());
    Choose("rate_now");
    EXPECT_EQ(results, std::vector<int>{cRatingPrompt::RESULT_RATE});
    EXPECT_TRUE(prompt->IsDone());
    EXPECT_FALSE(prompt->IsOpen());
    // The appearance event comes first, then the report of the choice.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"Rate Button appears", "rate_menu"}));
    // The prompt variant reports only the choice; a declined threshold adds a "declined at" key,
    // as the next tests show.
    EXPECT_EQ(ValuesOf("rate_menu"), (Values{{"choice", "rate"}}));
    const std::string link = "https://bit.ly/FrostmarrowBay-Rate";
    EXPECT_EQ(opener.Opened(link.size() + 1), link + "\n");
    Frame();
    EXPECT_EQ(Menu(), nullptr); // the menu deleted itself
    // Once the player has rated, ShowRateButton refuses at any threshold.
    EXPECT_FALSE(prompt->ShowRateButton(MakeFunctor(&RecordResult), -1)); // rated: nothing more is offered
}

TEST_F(RatingPromptTest, RateInTheWindowVariantIsReportedAsTappedAndHandsOverARate)
{
    AddScenes(kPromptScene, kWindowScene);
    cOpenerRecorder opener;
    prompt->SetCloseHandler(MakeFunctor(&RecordResult));
    ASSERT_TRUE(prompt->OpenRateMenu());
    // A second OpenRateMenu while a menu is open returns false.
    EXPECT_FALSE(prompt->OpenRateMenu()); // one at a time
    Choose("rate");
    EXPECT_EQ(results, std::vector<int>{cRatingPrompt::RESULT_RATE});
    // The window variant reports "Rate tapped", not "Rate Button appears".
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"Rate tapped", "rate_menu"}));
    const std::string link = "https://bit.ly/FrostmarrowBay-Rate";
    EXPECT_EQ(opener.Opened(link.size() + 1), link + "\n");
}

TEST_F(RatingPromptTest, NoThanksDeclinesWithoutBeingDoneAndRemindLaterForgetsNothing)
{
    AddScenes(kPromptScene, kWindowScene);
    cOpenerRecorder opener;
    ASSERT_TRUE(prompt->ShowRateButton(MakeFunctor(&RecordResult), 5));
    Choose("no");
    EXPECT_FALSE(prompt->IsDone());
    // Declining keeps threshold 5 and puts it into the report key "declined at 5".
    EXPECT_TRUE(prompt->IsDeclined());
    EXPECT_EQ(prompt->GetThreshold(), 5);
    EXPECT_EQ(ValuesOf("rate_menu"), (Values{{"choice", "no_thanks"}, {"declined at 5", "yes"}}));

    events.sent.clear();
    prompt->SetCloseHandler(MakeFunctor(&RecordResult));
    ASSERT_TRUE(prompt->OpenRateMenu());
    Choose("cancel");
    EXPECT_FALSE(prompt->IsDone());
    // Results add up across both menus: no thanks first, then remind later from the window's
    // cancel.
    EXPECT_EQ(results, (std::vector<int>{cRatingPrompt::RESULT_NO_THANKS, cRatingPrompt::RESULT_REMIND_LATER}));
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"Remind Me Later tapped", "rate_menu"}));
    EXPECT_EQ(ValuesOf("rate_menu"), (Values{{"choice", "remind_later"}, {"reminded at 5", "yes"}}));
    EXPECT_FALSE(opener.StartedAtAll());
}

TEST_F(RatingPromptTest, AThresholdIsOfferedOnceAndOnlyAHigherOneOpensAgain)
{
    AddScenes(kPromptScene, nullptr);
    ASSERT_TRUE(prompt->ShowRateButton(MakeFunctor(&RecordResult), 5));
    // While a menu is open, even a higher threshold is refused.
    EXPECT_FALSE(prompt->ShowRateButton(MakeFunctor(&RecordResult), 6)); // a menu is open
    Choose("remind");
    // After remind later at 5, thresholds 5 and 4 are refused and only 6 opens a menu, which then
    // becomes the stored threshold.
    EXPECT_FALSE(prompt->ShowRateButton(MakeFunctor(&RecordResult), 5));
    EXPECT_FALSE(prompt->ShowRateButton(MakeFunctor(&RecordResult), 4));
    EXPECT_TRUE(prompt->ShowRateButton(MakeFunctor(&RecordResult), 6));
    EXPECT_EQ(prompt->GetThreshold(), 6);
}

TEST_F(RatingPromptTest, AMenuWithoutContentClosesAtOnceAsNoThanks)
{
    AddScenes(nullptr, nullptr);
    ASSERT_TRUE(prompt->ShowRateButton(MakeFunctor(&RecordResult), -1));
    // With no scene files, the first frame closes the menu as no thanks and leaves the modal stack
    // empty.
    Frame();
    EXPECT_EQ(results, std::vector<int>{cRatingPrompt::RESULT_NO_THANKS});
    EXPECT_TRUE(prompt->IsDeclined());
    EXPECT_FALSE(prompt->IsOpen());
    EXPECT_TRUE(manager->GetModalStack().empty());
}

TEST_F(RatingPromptTest, TheWindowVariantFallsBackToThePromptsScene)
{
    // Only the prompt scene exists, so the window variant finds "no" there.
    AddScenes(kPromptScene, nullptr);
    prompt->SetCloseHandler(MakeFunctor(&RecordResult));
    ASSERT_TRUE(prompt->OpenRateMenu());
    Choose("no");
    EXPECT_EQ(results, std::vector<int>{cRatingPrompt::RESULT_NO_THANKS});
}

TEST_F(RatingPromptTest, ARateApiButtonOffersTheMenuAndGoesOnceThePlayerHasRated)
{
    AddScenes(kPromptScene, nullptr);
    auto* button = new cGameApiButton("rate", &manager->GetRoot());
    button->Click();
    EXPECT_TRUE(prompt->IsOpen());
    EXPECT_EQ(SentNames(), std::vector<std::string>{"Rate Button appears"});
    Choose("no");
    // After a decline the button stays visible; once the prompt is done, it hides.
    EXPECT_TRUE(button->IsVisible()); // declined: the button stays
    button->Click();
    Choose("rate_now");
    EXPECT_TRUE(prompt->IsDone());
    EXPECT_FALSE(button->IsVisible());
    button->Click(); // rated: nothing more is offered
    Frame();
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(RatingPromptTest, ARateApiButtonDeletedWhileItsMenuIsOpenIsNotReachedByTheClosing)
{
    AddScenes(kPromptScene, nullptr);
    auto* button = new cGameApiButton("rate", &manager->GetRoot());
    button->Click();
    // The button is deleted while its menu is open, and the menu still closes and marks the prompt
    // done.
    delete button;
    Choose("rate_now");
    EXPECT_TRUE(prompt->IsDone());
    EXPECT_FALSE(prompt->IsOpen());
}

// --- the shared profile block (listener 0 of "profiles.data")

std::vector<uint8_t> SavedBlock(cRatingPrompt& prompt)
{
    cMemoryStream stream;
    // The empty profile name selects the shared block.
    prompt.Save(u"", stream);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

TEST_F(RatingPromptTest, TheBlockIsTheThresholdThenTheDoneAndDeclinedBytes)
{
    // A fresh prompt saves threshold -1 as four 0xFF bytes, then a zero done byte and a zero
    // declined byte.
    EXPECT_EQ(SavedBlock(*prompt), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    AddScenes(kPromptScene, nullptr);
    ASSERT_TRUE(prompt->ShowRateButton(MakeFunctor(&RecordResult), 0x0102));
    Choose("no");
    // 0x0102 is stored low byte first as 02 01 00 00, followed by done 0 and declined 1.
    EXPECT_EQ(SavedBlock(*prompt), (std::vector<uint8_t>{0x02, 0x01, 0, 0, 0, 1}));
}

TEST_F(RatingPromptTest, LoadForgetsAnOpenMenuAndACutBlockStartsAfresh)
{
    AddScenes(kPromptScene, nullptr);
    ASSERT_TRUE(prompt->ShowRateButton(MakeFunctor(&RecordResult), 3));
    cMemoryStream good;
    StreamWriteI32(good, 9);
    StreamWriteU8(good, 7); // any byte other than 0 reads as set
    StreamWriteU8(good, 0);
    good.Seek(0, cStream::ORIGIN_BEGIN);
    // Loading closes the open menu and takes the threshold and flags from the stream.
    prompt->Load(u"", good, 0);
    EXPECT_FALSE(prompt->IsOpen());
    EXPECT_TRUE(prompt->IsDone());
    EXPECT_EQ(prompt->GetThreshold(), 9);

    cMemoryStream cut;
    // Only the four threshold bytes are written, so Load reports a cut block and resets to
    // threshold -1, not done.
    StreamWriteI32(cut, 9);
    cut.Seek(0, cStream::ORIGIN_BEGIN);
    testing::internal::CaptureStderr();
    prompt->Load(u"", cut, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("rating prompt's stored block is cut short"),
              std::string::npos);
    EXPECT_EQ(prompt->GetThreshold(), -1);
    EXPECT_FALSE(prompt->IsDone());
}

TEST_F(RatingPromptTest, ClearKeepsTheDecline)
{
    AddScenes(kPromptScene, nullptr);
    ASSERT_TRUE(prompt->ShowRateButton(MakeFunctor(&RecordResult), 3));
    Choose("no");
    // Clear resets the threshold and the done flag but keeps the decline.
    prompt->Clear(u"");
    EXPECT_EQ(prompt->GetThreshold(), -1);
    EXPECT_FALSE(prompt->IsDone());
    EXPECT_TRUE(prompt->IsDeclined());
}

TEST_F(RatingPromptTest, TheBlockTravelsThroughTheProfileList)
{
    TempDir engineDir;
    cMapSettingsStore settings;
    settings.values = {{"engine_directory", engineDir.Str()}};
    // The order matters: the settings store comes first, then the prompt registers as listener 0,
    // then Init reads the profile list.
    const auto start = [&settings] {
        cProfileManager::GetInstance()->SetSettingsStore(&settings);
        GetRatingPrompt(); // listener 0, before the list is read
        cProfileManager::GetInstance()->Init([] { return std::make_unique<cTestProfile>(); }, nullptr, 10, 0);
    };
    start();
    AddScenes(kPromptScene, nullptr);
    ASSERT_TRUE(GetRatingPrompt()->ShowRateButton(MakeFunctor(&RecordResult), 4));
    Choose("no");
    ASSERT_TRUE(cProfileManager::GetInstance()->SaveProfileList());

    // Destroying every singleton drops the prompt, so the second start rebuilds it from the saved
    // list.
    SingletoneBase::DestroyAll();
    start();
    cRatingPrompt* reloaded = GetRatingPrompt();
    EXPECT_EQ(reloaded->GetThreshold(), 4);
    EXPECT_TRUE(reloaded->IsDeclined());
    EXPECT_FALSE(reloaded->IsDone());
    const auto& shared = cProfileManager::GetInstance()->GetListenerRegistry().GetListenersFor(u"");
    ASSERT_TRUE(shared.count(PROFILE_LISTENER_RATING_PROMPT));
    // The rebuilt prompt is the listener registered for the shared block.
    EXPECT_EQ(shared.at(PROFILE_LISTENER_RATING_PROMPT).listener, reloaded);
    // The settings store is a local, so the singletons are destroyed before it goes out of scope.
    SingletoneBase::DestroyAll(); // while the settings store still exists
}

} // namespace
