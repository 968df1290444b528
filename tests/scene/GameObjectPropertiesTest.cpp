/*
 * Tests how cGameObject keeps named properties. A fixed set of names interns to ids 0 to 11 and is
 * served by the object itself, and an id the drawable answers goes to the drawable. Any other name
 * is stored as text in the property map. Binding a variable to a name takes over later writes, and
 * text stored before the binding is passed into the variable. A second group checks event handlers
 * kept as shared cFunctorRef entries, fired with the object as sender, including on_delete while
 * an object is destroyed.
 */
#include "engine/core/properties/cNameRegistry.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

TEST(GameObjectProperties, FixedNamesHoldTheirIdsBeforeAnyOtherName)
{
    const char* names[] = {"sort",   "visible", "opaque",    "light_rec",   "collision", "shader",
                           "filter", "model",   "intensive", "alpha_blend", "on_delete", "on_input"};
    // Each fixed name must intern to its index in the array, and the ID_ constants must agree with
    // those indices.
    for (int32_t id = 0; id < 12; ++id)
        EXPECT_EQ(cNameRegistry::Intern(names[id]), id) << names[id];
    EXPECT_GE(cNameRegistry::Intern("click_snd"), 12);
    EXPECT_EQ(cNameRegistry::Intern("visible"), cGameObject::ID_VISIBLE);
    EXPECT_EQ(cNameRegistry::Intern("on_delete"), cGameObject::ID_ON_DELETE);
}

TEST(GameObjectProperties, BuiltinTextRoundTrips)
{
    struct cCase
    {
        const char* name;
        const char* set;
        const char* readBack;
    };
    // sort parses only a whole integer, surrounding spaces allowed; on failure the sort keeps its
    // value, which on a fresh object reads back as 0. The flag names treat only "1" and "true" as
    // true, case-sensitive; anything else, the empty text included, gives false.
    const cCase cases[] = {
        {"sort", "12", "12"},         {"sort", " -3 ", "-3"},       {"sort", "x", "0"},
        {"sort", "-3abc", "0"}, // only a whole text is a number: the sort stays
        {"visible", "1", "true"},     {"visible", "true", "true"},  {"visible", "0", "false"},
        {"visible", "TRUE", "false"}, {"visible", "2", "false"},    {"visible", "", "false"},
        {"opaque", "true", "true"},   {"opaque", "yes", "false"},   {"light_rec", "1", "true"},
        {"light_rec", "false", "false"},
        // Nothing handles these: the map keeps the text as it was set.
        {"caption", "1", "1"},        {"click_snd", "button.ogg", "button.ogg"},
    };
    for (const cCase& test : cases)
    {
        // A fresh object per row, so one case cannot leak state into the next.
        cGameObject object("object");
        object.SetProperty(test.name, test.set);
        EXPECT_EQ(object.GetPropertyString(test.name), test.readBack) << test.name << " = " << test.set;
    }
}

TEST(GameObjectProperties, BuiltinsChangeTheObject)
{
    cGameObject object("object");
    object.SetProperty("sort", "5");
    object.SetProperty("visible", "0");
    object.SetProperty("opaque", "1");
    object.SetProperty("light_rec", "true");
    EXPECT_EQ(object.GetSort(), 5);
    EXPECT_FALSE(object.IsVisible());
    // FLAG_NO_BATCHING is set from construction, so it shows next to the two flags the properties
    // turned on.
    EXPECT_EQ(object.GetFlags(),
              cGameObject::FLAG_NO_BATCHING | cGameObject::FLAG_OPAQUE | cGameObject::FLAG_LIGHT_REC);

    object.SetProperty("opaque", "false");
    EXPECT_FALSE(object.HasFlag(cGameObject::FLAG_OPAQUE));
    // Built-ins are served by the object, not kept as text.
    EXPECT_EQ(object.GetProperties().GetTable().Find(cGameObject::ID_SORT), nullptr);
}

TEST(GameObjectProperties, AKindsBinderTakesABuiltinOver)
{
    cGameObject object("object");
    bool shown = true;
    // The binding on visible catches the write, so the object's own visibility stays true.
    object.GetProperties().BindBool("visible", &shown);
    object.SetProperty("visible", "0");
    EXPECT_FALSE(shown);
    EXPECT_TRUE(object.IsVisible());
}

TEST(GameObjectProperties, TextSetBeforeABindingReachesTheVariable)
{
    cGameObject object("object");
    // Neither name is built in, so both are stored as text until a binding appears.
    object.SetProperty("max_length", "12");
    object.SetProperty("speed", "0.5");
    int32_t maxLength = 0;
    float speed = 0.0f;
    // Binding through the table or through the properties object both pull the stored text into
    // the variable when the binding is made.
    object.GetProperties().GetTable().BindInt("max_length", &maxLength);
    object.GetProperties().BindFloat("speed", &speed);
    EXPECT_EQ(maxLength, 12);
    EXPECT_FLOAT_EQ(speed, 0.5f);
    // Once bound, reading back formats the float variable, so "0.5" comes back as "0.500000".
    EXPECT_EQ(object.GetPropertyString("speed"), "0.500000");
}

TEST(GameObjectProperties, UnknownIdsGoToTheDrawableFirst)
{
    cGameObject object("object");
    cRecordingDrawable drawable;
    // The drawable is set to answer only the filter id, so model falls through to the map.
    drawable.m_answeredId = cNameRegistry::Intern("filter");
    object.SetDrawable(&drawable);

    object.SetProperty("filter", "linear");
    EXPECT_EQ(drawable.m_answeredText, "linear");
    EXPECT_EQ(object.GetPropertyString("filter"), "linear");
    EXPECT_EQ(object.GetProperties().GetTable().Find(drawable.m_answeredId), nullptr);

    // An id the drawable does not answer is kept as text by the map.
    object.SetProperty("model", "tree.trunk");
    EXPECT_EQ(object.GetPropertyString("model"), "tree.trunk");
}

TEST(GameObjectProperties, SetModelGoesToTheDrawableOnly)
{
    cGameObject bare("bare");
    bare.SetModel("house.roof"); // no drawable: nothing happens
    cGameObject object("object");
    cRecordingDrawable drawable;
    object.SetDrawable(&drawable);
    object.SetModel("house.roof");
    EXPECT_EQ(drawable.m_calls, (std::vector<std::string>{"model house.roof"}));
}

namespace {

// Records how often a handler ran and the last object passed, so tests can check both the count
// and the sender.
struct cCounter
{
    int calls = 0;
    cGameObject* sender = nullptr;
    void Count(cGameObject* object)
    {
        ++calls;
        sender = object;
    }
};

} // namespace

TEST(GameObjectEvents, AHandlerRunsOncePerFireWithTheObject)
{
    cGameObject object("button");
    cCounter counter;
    object.SetEventHandler("on_click", MakeFunctor(&counter, &cCounter::Count));
    object.FireEvent("on_click");
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.sender, &object);

    object.FireEvent("on_mouse_over"); // unbound: nothing
    EXPECT_EQ(counter.calls, 1);
}

TEST(GameObjectEvents, SettingAHandlerSharesItAndReleasesTheOldOne)
{
    cCounter first;
    cCounter second;
    // Each cFunctorRef shares a count. It goes to 2 once the object holds a copy and back to 1
    // when the object lets go.
    const cFunctorRef firstRef = MakeFunctor(&first, &cCounter::Count);
    const cFunctorRef secondRef = MakeFunctor(&second, &cCounter::Count);
    {
        cGameObject object("button");
        object.SetEventHandler("on_click", firstRef);
        EXPECT_EQ(firstRef.GetCount(), 2);
        object.SetEventHandler("on_click", secondRef);
        EXPECT_EQ(firstRef.GetCount(), 1);
        EXPECT_EQ(secondRef.GetCount(), 2);
        object.FireEvent("on_click");
        EXPECT_EQ(first.calls, 0);
        EXPECT_EQ(second.calls, 1);
    }
    // Destroying the object releases its copy of the second handler.
    EXPECT_EQ(secondRef.GetCount(), 1);
}

TEST(GameObjectEvents, AnEntryLookedUpOnceFiresItsLaterHandler)
{
    cGameObject object("button");
    // The entry is a reference into the object's event storage, so a handler set later under the
    // same name is seen through it.
    cFunctorRef& entry = object.GetEventEntry("on_click");
    object.FireEntry(entry); // empty: nothing
    cCounter counter;
    object.SetEventHandler("on_click", MakeFunctor(&counter, &cCounter::Count));
    object.FireEntry(entry);
    EXPECT_EQ(counter.calls, 1);
}

TEST(GameObjectEvents, DestructionFiresOnDeleteOnceAndFreesTheChildren)
{
    cCounter counter;
    std::vector<std::string> deleted;
    // Logs each deleted object with its parent's name, so it reads GetParent while the deletion
    // runs.
    struct cDeleteLog
    {
        std::vector<std::string>* log;
        void Log(cGameObject* object)
        {
            log->push_back(object->GetName() + " under " + object->GetParent()->GetName());
        }
    } logger{&deleted};

    auto* root = new cGameObject("root");
    auto* parent = new cGameObject("parent", root);
    auto* first = new cGameObject("first", parent);
    auto* last = new cGameObject("last", parent);
    parent->SetEventHandler("on_delete", MakeFunctor(&counter, &cCounter::Count));
    // A child's handler may still look at its parent: children go while the parent is whole.
    first->SetEventHandler("on_delete", MakeFunctor(&logger, &cDeleteLog::Log));
    last->SetEventHandler("on_delete", MakeFunctor(&logger, &cDeleteLog::Log));

    // Deleting the parent fires its on_delete once with itself as sender and detaches it from
    // root. Its children are deleted last first, as the expected log shows.
    delete parent;
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.sender, parent);
    EXPECT_TRUE(root->GetChildren().IsEmpty());
    EXPECT_EQ(deleted, (std::vector<std::string>{"last under parent", "first under parent"}));
    delete root;
}
