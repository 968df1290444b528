/*
 * Tests the deferred deletion of scene objects. A parentless object whose deletion is requested is
 * recorded in the scene's detached list and freed by DeleteParentless, which returns how many it
 * freed. An object that has a parent is removed instead by its parent's Update. Destroying an
 * object drops every record the scene holds of it.
 */
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

TEST(DetachedDeletion, AMarkedParentlessObjectIsFreedByTheScene)
{
    cFakeScene scene;
    int deletions = 0;
    struct cCounter
    {
        int* count;
        void Count(cGameObject*) { ++*count; }
    } counter{&deletions};

    auto* form = new cGameObject("form");
    new cGameObject("part", form);
    form->SetEventHandler("on_delete", MakeFunctor(&counter, &cCounter::Count));
    form->RequestDelete();
    // A repeated request adds no second record, and on_delete waits for the actual deletion.
    form->RequestDelete();
    EXPECT_EQ(scene.m_detached.GetCount(), 1u);
    EXPECT_EQ(deletions, 0);

    EXPECT_EQ(scene.m_detached.DeleteParentless(), 1u);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(scene.m_detached.GetCount(), 0u);
}

TEST(DetachedDeletion, AnObjectDetachedAfterItsRequestIsHandedToTheScene)
{
    cFakeScene scene;
    cGameObject root("root");
    auto* popup = new cGameObject("popup", &root);
    // With a parent the request is not recorded; only the detach below hands the object to the
    // scene.
    popup->RequestDelete();
    EXPECT_EQ(scene.m_detached.GetCount(), 0u);
    popup->SetParent(nullptr, false);
    EXPECT_EQ(scene.m_detached.GetCount(), 1u);
    EXPECT_EQ(scene.m_detached.DeleteParentless(), 1u);
}

TEST(DetachedDeletion, AnObjectThatFoundAParentIsLeftToThatParent)
{
    cFakeScene scene;
    std::vector<std::string> log;
    cProbe root("root", nullptr, &log);
    auto* form = new cGameObject("form");
    form->RequestDelete();
    // Gaining a parent takes the object back out of the detached list, so root's Update removes
    // it.
    form->SetParent(&root, false);

    EXPECT_EQ(scene.m_detached.DeleteParentless(), 0u);
    EXPECT_EQ(root.GetChildren().Size(), 1u);
    root.Update(0.0f);
    EXPECT_TRUE(root.GetChildren().IsEmpty());
}

TEST(DetachedDeletion, AnObjectDestroyedOtherwiseIsForgotten)
{
    cFakeScene scene;
    auto* form = new cGameObject("form");
    auto* part = new cGameObject("part", form);
    form->RequestDelete();
    part->SetParent(nullptr, false);
    part->RequestDelete();
    EXPECT_EQ(scene.m_detached.GetCount(), 2u);

    // Deleting a recorded object directly drops its record, leaving only part for
    // DeleteParentless.
    delete form;
    EXPECT_EQ(scene.m_detached.GetCount(), 1u);
    EXPECT_EQ(scene.m_detached.DeleteParentless(), 1u);
}

TEST(DetachedDeletion, DestructionClearsTheScenesRecords)
{
    cFakeScene scene;
    auto* dialog = new cGameObject("dialog");
    dialog->SetModal(true);
    EXPECT_EQ(scene.GetModalTop(), dialog);
    delete dialog;
    EXPECT_EQ(scene.GetModalTop(), nullptr);
    // The destroyed pointer is only compared here, never dereferenced.
    EXPECT_EQ(scene.m_destroyed, (std::vector<cGameObject*>{dialog}));
}

TEST(DetachedDeletion, WithoutASceneTheMarkOnlyWaitsForAParent)
{
    // With no scene the mark is still kept and acted on once a parent updates.
    cGameObject root("root");
    auto* loose = new cGameObject("loose");
    loose->RequestDelete();
    EXPECT_TRUE(loose->IsDeleteRequested());
    loose->SetParent(&root, false);
    root.Update(0.0f);
    EXPECT_TRUE(root.GetChildren().IsEmpty());
}
