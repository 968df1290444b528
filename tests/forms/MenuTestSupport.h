#pragma once

#include "engine/core/resources/cResourceManager.h"
#include "engine/core/io/cStream.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cEditMessageBox.h"
#include "engine/forms/boxes/cOkMessageBox.h"
#include "engine/forms/boxes/cYesNoMessageBox.h"
#include "tests/app/profiles/ProfileTestSupport.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/support/DefaultTexts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

// A scene of plain objects under one window object: texts stay readable as properties, and a button is clicked
// by firing its "on_click" as the button kinds do.
inline std::string PlainScene(const std::string& scene, const std::string& window,
                              std::initializer_list<const char*> parts)
{
    std::string xml = "<" + scene + "><object name=\"" + window + "\">";
    for (const char* part : parts)
        xml += "<object name=\"" + std::string(part) + "\"/>";
    return xml + "</object></" + scene + ">";
}

// The menus' world: the three shared boxes built from plain scenes and adopted by the scene, and a profile
// manager over a temporary engine folder. Tests add their own scenes to `dir` ("data/<name>.rscene") before
// `Start`.
class MenuTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        dir.Write("data/mb_ok.rscene",
                  PlainScene("mb_ok", "window_profile_small", {"text_title", "text_window", "ok"}));
        dir.Write("data/mb_yn.rscene",
                  PlainScene("mb_yn", "window_profile_small", {"text_title", "text_window", "yes", "no"}));
        dir.Write("data/edit_box.rscene", PlainScene("edit_box", "window_profile_small_q",
                                                     {"text_title", "text_window", "edit_box", "ok", "cancel"}));
        settings.values = {{"engine_directory", dir.Str()}};
        Profiles()->SetSettingsStore(&settings);
        Profiles()->Init([] { return std::make_unique<cTestProfile>(); }, nullptr, 10, 0);
    }
    void TearDown() override
    {
        SingletoneBase::DestroyAll(); // while the settings store still exists
        FormTest::TearDown();
    }

    // The scenes are read, and the boxes made and adopted.
    void Start()
    {
        cResourceManager::GetInstance()->AddResourceFile((dir.Path() / "data").string());
        CreateMessageBoxes();
        Frame();
    }
    // The texts of a "default/default" text table, each phrase as name="text".
    void LoadTexts(const std::string& phrases)
    {
        texts = LoadTextTable(dir.Write("texts.xml", DefaultTextTable(phrases)));
        ASSERT_TRUE(texts);
    }

    static cProfileManager* Profiles() { return cProfileManager::GetInstance(); }
    void Frame() { manager->Update(0.1f); }

    static void Press(cMessageBoxForm* box, const char* button)
    {
        ASSERT_TRUE(box->IsBusy()) << button;
        box->FindDescendant(button)->FireEvent("on_click");
    }
    static std::string Said(cMessageBoxForm* box)
    {
        return box->FindDescendant("text_window")->GetPropertyString("text");
    }
    // Types into the open entry and presses its OK.
    void Enter(const std::string& typed)
    {
        GetEditBox()->SetEditText(typed);
        Press(GetEditBox(), "ok");
        Frame();
    }

    // Cancels the name entry, is asked whether to quit (the text "quit_game" reads "quit?"), answers no, and
    // finds the entry open again.
    void CancelEntryAndStay()
    {
        Press(GetEditBox(), "cancel");
        Frame();
        EXPECT_EQ(Said(GetQuestionBox()), "quit?");
        Press(GetQuestionBox(), "no");
        Frame();
        ASSERT_TRUE(GetEditBox()->IsBusy());
    }

    TempDir dir;
    cMapSettingsStore settings;
    std::unique_ptr<cResource> texts;
};
