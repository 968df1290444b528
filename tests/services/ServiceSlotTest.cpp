#include "game/services/cScopedService.h"
#include "game/services/cServiceSlot.h"
#include "game/services/cStandInReport.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The slot's service type; Greet returns the name it was built with, so each check can tell which
// object answered.
class cGreeter
{
public:
    virtual ~cGreeter() = default;
    virtual std::string Greet() const = 0;
};

class cNamedGreeter : public cGreeter
{
public:
    explicit cNamedGreeter(std::string name) : m_name(std::move(name)) {}
    std::string Greet() const override { return m_name; }

private:
    std::string m_name;
};

// Every case ends the level run it started, so the report state of one case never leaks into the next.
class ServiceSlotTest : public ::testing::Test
{
protected:
    void TearDown() override { cStandInReport::OnLevelEnded(); }

    cNamedGreeter standIn{"silent"};
    cNamedGreeter first{"first"};
    cNamedGreeter second{"second"};
    // The slot's name and reason both reach the log: the name follows "No" and the reason closes
    // the line in parentheses, as the expected line in the logging case shows.
    cServiceSlot<cGreeter> slot{"greeter", standIn, "nobody is greeted"};
};

} // namespace

TEST_F(ServiceSlotTest, TheStandInAnswersUntilAServiceIsInstalledAndAgainOnceItIsTakenBack)
{
    EXPECT_EQ(slot.Get().Greet(), "silent");
    EXPECT_EQ(slot.Find(), nullptr);
    slot.Set(&first);
    EXPECT_EQ(slot.Get().Greet(), "first");
    EXPECT_EQ(slot.Find(), &first);
    slot.Reset();
    EXPECT_EQ(slot.Get().Greet(), "silent");
    slot.Set(&first);
    slot.Set(nullptr);
    EXPECT_FALSE(slot.IsInstalled()) << "null is the same as Reset";
}

TEST_F(ServiceSlotTest, AGoingOwnerTakesOnlyItselfOut)
{
    slot.Set(&first);
    slot.Set(&second);
    // ResetIf clears the slot only when its argument is the service now installed, so an owner
    // that was replaced cannot remove its successor.
    slot.ResetIf(&first);
    EXPECT_EQ(slot.Find(), &second) << "the first one went after the second replaced it";
    slot.ResetIf(&second);
    EXPECT_EQ(slot.Find(), nullptr);
}

TEST_F(ServiceSlotTest, AScopedInstallationPutsBackWhatWasInstalledBefore)
{
    {
        const cScopedService<cGreeter> outer(slot, &first);
        {
            // Each scoped installation remembers what it replaced: leaving the inner scope brings
            // back "first", and leaving the outer one leaves the slot empty.
            const cScopedService<cGreeter> inner(slot, &second);
            EXPECT_EQ(slot.Get().Greet(), "second");
        }
        EXPECT_EQ(slot.Get().Greet(), "first");
    }
    EXPECT_EQ(slot.Find(), nullptr);
    EXPECT_EQ(slot.Get().Greet(), "silent");
}

TEST_F(ServiceSlotTest, AStandInAnsweringWhileALevelRunsIsLoggedOncePerLevel)
{
    const std::string line = "No greeter is installed while the level \"location3\" runs: its stand-in answers "
                             "(nobody is greeted)";
    struct sStep
    {
        const char* what;
        void (*before)();
        int answers;
        size_t lines;
    };
    const sStep steps[] = {
        {"outside a level the stand-in answers quietly", [] {}, 3, 0},
        {"the first answer of a run is logged, the frames after it are not",
         [] { cStandInReport::OnLevelStarted("location3"); }, 100, 1},
        {"after the level ends nothing more is logged", [] { cStandInReport::OnLevelEnded(); }, 5, 0},
        {"the next level logs again", [] { cStandInReport::OnLevelStarted("location3"); }, 2, 1},
    };
    // The rows depend on their order, because report state carries from one row to the next: the
    // second row starts the level that the third row ends.
    for (const sStep& step : steps)
    {
        step.before();
        testing::internal::CaptureStderr();
        // In the second row, 100 answers within one run still give a single line.
        for (int i = 0; i < step.answers; ++i)
            slot.Get();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountOf(log, line), step.lines) << step.what << "\n" << log;
    }
}

TEST_F(ServiceSlotTest, AnInstalledServiceOrAnAskingFindIsNeverLogged)
{
    cStandInReport::OnLevelStarted("location3");
    testing::internal::CaptureStderr();
    // Find is called while a level runs and nothing is installed, yet it must not log.
    slot.Find();
    {
        const cScopedService<cGreeter> installed(slot, &first);
        slot.Get();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "No greeter"), 0u) << log;
}

TEST_F(ServiceSlotTest, EachSlotReportsItsOwnStandIn)
{
    cNamedGreeter otherStandIn{"other"};
    cServiceSlot<cGreeter> other{"other greeter", otherStandIn, "nobody else is greeted"};
    // Each slot keeps its own once-per-run record: two Get calls on slot and one on other give one
    // line for each, not one line in all.
    cStandInReport::OnLevelStarted("location7");
    testing::internal::CaptureStderr();
    slot.Get();
    other.Get();
    slot.Get();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "No greeter is installed while the level \"location7\" runs"), 1u) << log;
    EXPECT_EQ(CountOf(log, "No other greeter is installed while the level \"location7\" runs"), 1u) << log;
}
