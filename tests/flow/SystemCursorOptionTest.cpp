#include "engine/core/cConfig.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "game/flow/cStartScreen.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The options window's box as the start screen finds it: only its "checked" text matters.
class cCheckedBox : public cGameObject
{
public:
    cCheckedBox() : cGameObject("systemcursor") { GetProperties().BindString("checked", &checked); }
    std::string checked;
};

// The box's state reaches the cursor through the configuration key, so the choice is also kept for the next run.
TEST(SystemCursorOptionTest, TheBoxSwitchesTheSystemCursorThroughTheConfiguration)
{
    cGameLogicKit kit;
    kit.Start();
    cCursorManager* cursor = cCursorManager::GetInstance();
    struct
    {
        const char* checked;
        bool on;
    } const cases[] = {{"true", true}, {"false", false}, {"1", true}, {"0", false}, {"TRUE", false}, {"", false}};
    cCheckedBox box;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.checked);
        box.checked = c.checked;
        OnSystemCursorClick(&box);
        EXPECT_EQ(cConfig::GetInstance()->GetText("system_cursor"), c.on ? "true" : "false");
        EXPECT_EQ(cursor->IsSystemCursor(), c.on);
    }
    OnSystemCursorClick(nullptr);
    EXPECT_FALSE(cursor->IsSystemCursor());
}

} // namespace
