/*
 * Tests for cPropertyTable and cPropertyMap, which tie property names to variables, accessor pairs
 * or an owner's built-in properties, and move values between them as text. A table entry holds at
 * most one binder. Binding a name hands the text already stored for it, or read from the binder it
 * replaces, to the new variable. A map looks first at its table, then at the owner's built-in
 * properties, and otherwise keeps the text in an entry of its own. Each fixture test calls
 * SingletoneBase::DestroyAll before and after it runs, so no singleton state passes from one test
 * to the next.
 */
#include "engine/core/properties/cNameRegistry.h"
#include "engine/core/properties/cPropertyMap.h"
#include "engine/core/properties/cPropertyTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PropertyTable : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    // Starts from "unset" so that a GetText which writes nothing reads back as "unset", not as an
    // empty string.
    std::string Text(const char* name)
    {
        std::string text = "unset";
        table.GetText(name, text);
        return text;
    }

    cPropertyTable table;
};

TEST_F(PropertyTable, TextSetBeforeBindingReachesTheVariable)
{
    struct Case
    {
        const char* text;
        int32_t value;
        const char* readBack;
    };
    // A text that is no whole number within 32 bits is refused and the variable keeps its value; one that only
    // starts with a number is none either.
    const Case cases[] = {{"42", 42, "42"},   {" -12 ", -12, "-12"}, {"0.7", 99, "99"},        {"-3x", 99, "99"},
                          {"0x10", 99, "99"}, {"", 99, "99"},        {"nan", 99, "99"},        {"abc", 99, "99"},
                          {"2147483648", 99, "99"}};
    // Each case uses a fresh table, so a text left by one case cannot reach the variable bound in
    // the next.
    for (const auto& c : cases)
    {
        cPropertyTable fresh;
        fresh.SetText("volume", c.text);
        // The variable starts at 99 so that a refused text shows as 99, both in the variable and
        // in the read-back. For example, "2147483648" is one past INT32_MAX and is refused.
        int32_t variable = 99;
        fresh.BindInt("volume", &variable);
        EXPECT_EQ(variable, c.value) << c.text;
        std::string text;
        fresh.GetText("volume", text);
        EXPECT_EQ(text, c.readBack) << c.text;
    }
}

TEST_F(PropertyTable, BoolBindingTakesOnlyOneAndTrue)
{
    for (const auto& [text, value] : {std::pair{"TRUE", false}, {"1", true}, {"true", true}, {"0", false}})
    {
        cPropertyTable fresh;
        fresh.SetText("window", text);
        // The variable starts at the opposite of the expected value, so each case shows that the
        // binding really wrote it; "TRUE" gives false because only "1" and "true" count.
        bool variable = !value;
        fresh.BindBool("window", &variable);
        EXPECT_EQ(variable, value) << text;
    }
}

TEST_F(PropertyTable, BindingANeverSetPropertyKeepsTheVariable)
{
    int32_t width = 1024;
    table.BindInt("video.width", &width);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(Text("video.width"), "1024");
    width = 800;
    // The binder holds a pointer, not a copy, so a read after the variable changes sees 800.
    EXPECT_EQ(Text("video.width"), "800") << "the binder reads the live variable";
    table.SetText("video.width", "640");
    EXPECT_EQ(width, 640) << "setting the text reaches the variable at once";
}

// Has a setter and no getter, so a binder made from it can take text but has none to give back.
class cSetOnly
{
public:
    void SetName(const std::string& value) { name = value; }
    std::string name = "before";
};

TEST_F(PropertyTable, RebindingOverASetterOnlyBinderHandsOverAnEmptyText)
{
    cSetOnly owner;
    table.BindTextAccessors("click_snd", &owner, nullptr, &cSetOnly::SetName);
    table.SetText("click_snd", "click.wav");
    EXPECT_EQ(owner.name, "click.wav");
    int32_t number = 5;
    // Rebinding reads the old binder's text, and with a null getter that text is empty; BindInt
    // refuses it and leaves 5.
    table.BindInt("click_snd", &number);
    EXPECT_EQ(number, 5) << "an empty text is no number";

    table.BindTextAccessors("flag", &owner, nullptr, &cSetOnly::SetName);
    bool flag = true;
    // The same empty text does reach a bool, because StringToBool reads anything other than "1" or
    // "true" as false.
    table.BindBool("flag", &flag);
    EXPECT_FALSE(flag);
}

TEST_F(PropertyTable, BindingOverAnotherVariableHandsOverItsValue)
{
    int32_t first = 7;
    int32_t second = 0;
    table.BindInt("level", &first);
    // The old binder's value, 7, is handed to the new variable, and the old binder is then removed
    // from the entry.
    table.BindInt("level", &second);
    EXPECT_EQ(second, 7);
    first = 100;
    EXPECT_EQ(Text("level"), "7") << "the old binder is gone";
}

TEST_F(PropertyTable, ReadingAnUnknownNameChangesNothing)
{
    EXPECT_EQ(Text("missing"), "unset");
    // A read of an unknown name creates no entry.
    EXPECT_EQ(table.GetEntryCount(), 0u);
    // operator[] with an interned id creates an empty entry. Reading it still writes nothing,
    // because it has no binder.
    table[cNameRegistry::Intern("empty")];
    EXPECT_EQ(Text("empty"), "unset") << "an entry without a binder reads nothing";
}

TEST_F(PropertyTable, SharedBinderOutlivesTheTable)
{
    cPropertyTable::Entry kept;
    {
        cPropertyTable local;
        local.SetText("name", "value");
        kept = local[cNameRegistry::Intern("name")];
        // The count is 2: one reference is held by the table's entry and one by kept. When the
        // table goes, kept is left as the only holder and the binder stays usable.
        EXPECT_EQ(kept.GetCount(), 2);
    }
    EXPECT_EQ(kept.GetCount(), 1);
    std::string text;
    kept->GetText(text);
    EXPECT_EQ(text, "value");
}

class cCounter
{
public:
    int Get() const { return value; }
    void Set(int v) { value = v; }
    int value = 3;
};

TEST_F(PropertyTable, IntAccessors)
{
    cCounter counter;
    table.SetText("count", "12");
    // The "12" stored before binding goes through Set; later reads call Get, so they show 4 and
    // not 12.
    table.BindIntAccessors("count", &counter, &cCounter::Get, &cCounter::Set);
    EXPECT_EQ(counter.value, 12);
    counter.value = 4;
    EXPECT_EQ(Text("count"), "4");
}

// Owner with the single built-in property "visible". Returning NotBuiltin for any other id tells
// the map to handle the name itself.
class cObject : public cPropertyOwner
{
public:
    Set SetBuiltinProperty(int32_t id, const std::string& text) override
    {
        if (id != cNameRegistry::Intern("visible"))
            return Set::NotBuiltin;
        visible = StringToBool(text);
        return Set::Taken;
    }
    bool GetBuiltinProperty(int32_t id, std::string& text) override
    {
        if (id != cNameRegistry::Intern("visible"))
            return false;
        text = BoolToString(visible);
        return true;
    }
    bool visible = true;
};

TEST_F(PropertyTable, MapServesTableThenBuiltinThenKeepsText)
{
    cObject object;
    cPropertyMap map(&object);
    map.SetPropertyByName("visible", "false");
    EXPECT_FALSE(object.visible);
    EXPECT_EQ(map.GetPropertyString("visible"), "false");

    map.SetPropertyByNameText("text", "hello");
    EXPECT_EQ(map.GetPropertyString("text"), "hello");
    // A null text is kept as an empty one.
    map.SetPropertyByNameText("nothing", nullptr);
    EXPECT_EQ(map.GetPropertyString("nothing"), "");
    EXPECT_EQ(map.GetPropertyString("unknown"), "");

    bool shadow = true;
    // Once the table binds "visible", the table answers first, so the owner's flag stays false.
    map.BindBool("visible", &shadow);
    map.SetPropertyByName("visible", "true");
    EXPECT_FALSE(object.visible) << "a binder takes a built-in property over";
    EXPECT_TRUE(shadow);
}

TEST_F(PropertyTable, MapEntryLeftByAReadWinsOverTheOwner)
{
    cObject object;
    // A map with no owner leaves the caller's text as it was for a name it does not hold.
    cPropertyMap unowned;
    std::string text = "kept";
    unowned.GetPropertyByName("visible", text);
    EXPECT_EQ(text, "kept");

    cPropertyMap map(&object);
    // Creating an empty entry in the map's table makes the table answer for "visible", so both
    // reads and writes stop at the entry and never reach the owner.
    map.GetTable()[cNameRegistry::Intern("visible")];
    text = "kept";
    map.GetPropertyByName("visible", text);
    EXPECT_EQ(text, "kept") << "an empty entry answers before the owner";
    map.SetPropertyByName("visible", "false");
    EXPECT_TRUE(object.visible) << "the text is kept in the entry";
    EXPECT_EQ(map.GetPropertyString("visible"), "false");
}

TEST_F(PropertyTable, MapBindersOfEachKind)
{
    cPropertyMap map;
    map.SetPropertyByName("speed", "2.5");
    map.SetPropertyByName("caption", "Lodge");
    float speed = 0;
    std::string caption;
    map.BindFloat("speed", &speed);
    map.BindString("caption", &caption);
    EXPECT_FLOAT_EQ(speed, 2.5f);
    EXPECT_EQ(caption, "Lodge");
    // The float is read back with six decimals, so 2.5 becomes "2.500000".
    EXPECT_EQ(map.GetPropertyString("speed"), "2.500000");

    cCounter counter;
    // AddBinder builds a binder of the given type from the owner and its accessor pair.
    map.AddBinder<cIntText>("count", &counter, &cCounter::Get, &cCounter::Set);
    map.SetPropertyByName("count", "9");
    EXPECT_EQ(counter.value, 9);
    EXPECT_EQ(map.GetPropertyString("count"), "9");
}

} // namespace
