// The glass destruction message: sent through the game event, it shatters only an object of its type
// that the last cull drew, into a piece per child of a randomly picked broken scene while free slots
// last (six draws per piece, in child order), and retires the object.

#include "game/incidentals/OV_IncidentalMessageHandlerLogic_GlassDestruction.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace incidentalGlassDestructionTest
{

// Each test prepares a prototype with its broken scenes, places a window built from it, sends a
// message through the event and then reads the outcome: whether the window is still active, which
// other slots became active, and how far the random generator moved. The window logic draws from
// the same generator as m_random, so a test can seed it and replay the draws.
class ovIncidentalGlassDestructionTest : public testing::Test
{
protected:
    // The event and the collision manager come up before the scene, and TearDown takes everything
    // down in the reverse order.
    void SetUp() override
    {
        ovEvent::Startup();
        ovCollisionManager::Startup();
        m_scene = std::make_unique<ovIncidentalSceneInGame>();
        m_scene->Startup();
        // The slot test fills the scene until CreateObject answers null, so the number of objects
        // has to stay bounded.
        m_scene->ReserveObjects(8);
    }
    void TearDown() override
    {
        // Objects go while the scene and the collision manager are still up.
        m_scene->DestroyAllObjects();
        m_scene->Shutdown();
        m_scene.reset();
        ovCollisionManager::Shutdown();
        ovEvent::Shutdown();
    }

    // A broken scene of that many children, child i raised by i.
    static spSceneNode* Pieces(int children)
    {
        auto* root = new spSceneNode;
        for (int i = 0; i < children; ++i)
        {
            auto* child = new spSceneNode;
            // Child 0 keeps its default transform. Pieces(3) gives heights 0, 1 and 2, so a
            // piece's z tells which child it came from.
            if (i > 0)
                child->SetLocalToParentTransform(
                    mlTransform(mlQuaternionIdentity, mlVector3D(0, 0, static_cast<float>(i)), 1.0f));
            child->SetParent(root);
        }
        return root;
    }
    // Registers a prototype with the given broken scenes and returns its index. An empty list
    // leaves the count at zero, which is a prototype that cannot shatter.
    int Prototype(std::initializer_list<spSceneNode*> alternatives)
    {
        ovIncidentalPrototype prototype;
        prototype.SetName("window");
        for (spSceneNode* alternative : alternatives)
            prototype.m_alternativeScenes[prototype.m_alternativeSceneCount++] = alternative;
        m_scene->Prototypes().Add(prototype);
        // The index is taken from the count after adding, so it relies on Add appending at the
        // end.
        return m_scene->PrototypeCount() - 1;
    }
    // A window at (2, 0, 0) answering messages of the type, drawn in the last cull.
    ovIncidentalObject& Place(int prototype, const char* type = "Smash")
    {
        // The result is dereferenced unchecked, so a slot must be free when this is called.
        ovIncidentalObject& object = *m_scene->CreateObject(false);
        object.m_prototypeIndex = prototype;
        object.m_transform.SetTranslation(mlVector3D(2, 0, 0));
        // An arbitrary level that the slot test looks for again on the pieces, to show that they
        // take it over from the window.
        object.m_lodIndex = 4;
        // 1 marks the object as drawn by the last cull; with 2 the message is ignored.
        object.m_visibility = 1;
        ovIncidentalUtil::ApplyCullLogic(object, *m_scene, "Normal", true);
        // The value holds the logic's name, a space and the message type it answers, for example
        // "GlassDestruction Smash".
        const std::string value = std::string("GlassDestruction ") + type;
        ovIncidentalUtil::ApplyReactionLogic(object, *m_scene, ovIncidentalEvent_MessageHandler, value.c_str(), true);
        return object;
    }
    // Collects the active objects other than the given one, in slot order. After a shattering
    // these are the pieces, and the inactive slots are skipped.
    std::vector<const ovIncidentalObject*> Others(const ovIncidentalObject& one) const
    {
        std::vector<const ovIncidentalObject*> others;
        for (int i = 0; i < m_scene->ObjectCount(); ++i)
            if (m_scene->Object(i) != &one && m_scene->Object(i)->IsActive())
                others.push_back(m_scene->Object(i));
        return others;
    }
    // Comparing this before and after an action shows whether anything was drawn in between.
    uint32_t State() const { return m_random.GetGenerator().GetState(); }

    shRandom m_random;
    std::unique_ptr<ovIncidentalSceneInGame> m_scene;
};

} // namespace incidentalGlassDestructionTest

using namespace incidentalGlassDestructionTest;

TEST_F(ovIncidentalGlassDestructionTest, OnlyAMessageOfItsTypeWhileItIsOnScreenShattersIt)
{
    ovIncidentalObject& window = Place(Prototype({Pieces(2)}));
    // Confirms that the logic was attached. Without it the refusals below would also pass for a
    // window that has no reaction at all.
    ASSERT_EQ(window.m_reactorIndex[ovIncidentalEvent_MessageHandler], 0);
    // Each refused message fails on one condition: the first has the window's type but finds
    // visibility 2, the second finds visibility 1 but has the type Open.
    window.m_visibility = 2;
    const uint32_t state = State();
    ovSendIncidentalMessage("smash now");
    window.m_visibility = 1;
    ovSendIncidentalMessage("Open now");
    EXPECT_TRUE(window.IsActive());
    EXPECT_EQ(Others(window).size(), 0u);
    // An unchanged state shows that a refused message does not even draw for the choice of broken
    // scene.
    EXPECT_EQ(State(), state);

    // The type was given as "Smash", so this also shows that case does not matter.
    ovSendIncidentalMessage("SMASH");
    EXPECT_FALSE(window.IsActive());
    EXPECT_EQ(Others(window).size(), 2u);

    // A prototype without a broken scene: the message changes nothing, beyond the one draw.
    ovIncidentalObject& whole = Place(Prototype({}));
    // The two pieces of the first window are still active, but they carry no message reaction, so
    // only this object can answer.
    ovSendIncidentalMessage("Smash");
    EXPECT_TRUE(whole.IsActive());
}

TEST_F(ovIncidentalGlassDestructionTest, PiecesTakeTheFreeSlotsInChildOrderWithSixDrawsEach)
{
    // Five children compete for three slots, so the last two must be dropped.
    spSceneNode* broken = Pieces(5);
    ovIncidentalObject& window = Place(Prototype({broken}));
    // Three free slots: every slot taken, three of them freed again.
    std::vector<ovIncidentalObject*> fillers;
    // Fills the scene completely, so that the slots freed below are the only ones a piece can get.
    while (ovIncidentalObject* filler = m_scene->CreateObject(false))
        fillers.push_back(filler);
    ASSERT_GE(fillers.size(), 3u);
    // The fillers are freed in index order, and the pieces are expected back in the same three
    // slots in that order.
    for (size_t i = 0; i < 3; ++i)
        ovIncidentalUtil::DecommissionObject(*fillers[i], *m_scene);

    m_random.Seed(99);
    // A second generator with the same seed predicts each value the logic will draw, without
    // touching the shared one.
    shRandomGenerator replay(99);
    // The first draw picks the broken scene. It is spent even though there is only one to choose
    // from.
    replay.Get();
    std::vector<mlVector3D> pushes;
    for (int i = 0; i < 3; ++i)
    {
        // Three of a piece's six draws come before its push. They are skipped here, but must be
        // consumed to keep the replay in step.
        for (int d = 0; d < 3; ++d)
            replay.Get();
        mlVector3D push;
        // The draws fill z, then y, then x, so the order of these statements matters. A draw of 0
        // gives -10, and larger draws rise from there across a span of 20.
        push.z = -10.0f + 20.0f * static_cast<float>(replay.Get()) * shRandom::s_reciprocalMax;
        push.y = -10.0f + 20.0f * static_cast<float>(replay.Get()) * shRandom::s_reciprocalMax;
        push.x = -10.0f + 20.0f * static_cast<float>(replay.Get()) * shRandom::s_reciprocalMax;
        pushes.push_back(push);
    }
    ovSendIncidentalMessage("Smash");
    EXPECT_FALSE(window.IsActive());
    // One draw for the scene and six for each of three pieces make 19. Equal states therefore also
    // prove that the two children without a slot drew nothing.
    EXPECT_EQ(State(), replay.GetState());
    std::vector<const ovIncidentalObject*> pieces;
    for (size_t i = 0; i < 3; ++i)
        pieces.push_back(fillers[i]);
    // Walks the children alongside the pieces, so piece i must show child i.
    spSceneNode* child = broken->GetFirstChild();
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        SCOPED_TRACE(i);
        const ovIncidentalObject& piece = *pieces[i];
        ASSERT_TRUE(piece.IsActive());
        EXPECT_EQ(piece.m_sceneNode, child);
        // The window stands at (2, 0, 0), so the child's own height i is all that is added to it.
        EXPECT_EQ(ovTest::Text(piece.m_transform.GetTranslation()),
                  ovTest::Text(mlVector3D(2, 0, static_cast<float>(i))));
        // The body has to start where the piece is shown, not at the window's origin.
        EXPECT_EQ(ovTest::Text(piece.m_body.GetPosition()), ovTest::Text(piece.m_transform.GetTranslation()));
        EXPECT_EQ(ovTest::Text(piece.m_body.GetForce()), ovTest::Text(pushes[i]));
        EXPECT_EQ(piece.m_updaterIndex, m_scene->LogicSet().FindUpdater("Gib"));
        EXPECT_EQ(piece.m_cullerIndex, 0);
        EXPECT_EQ(piece.m_lodIndex, 4);
        // A piece neither collides through an entity nor answers messages, so a second message
        // cannot shatter it again.
        EXPECT_EQ(piece.m_collisionEntity, nullptr);
        EXPECT_EQ(piece.m_reactorIndex[ovIncidentalEvent_MessageHandler], -1);
        child = child->GetNextSibling();
    }
}

TEST_F(ovIncidentalGlassDestructionTest, WithTwoBrokenScenesBothOccur)
{
    spSceneNode* one = Pieces(1);
    spSceneNode* two = Pieces(2);
    const int prototype = Prototype({one, two});
    bool seen[2] = {false, false};
    // Tries seeds until both scenes have been picked, at most 40, so a choice that always falls on
    // one scene fails below instead of looping forever.
    for (uint32_t seed = 0; seed < 40 && !(seen[0] && seen[1]); ++seed)
    {
        m_random.Seed(seed * 1601u);
        ovIncidentalObject& window = Place(prototype);
        ovSendIncidentalMessage("Smash");
        const std::vector<const ovIncidentalObject*> pieces = Others(window);
        ASSERT_FALSE(pieces.empty());
        // A piece refers to a node that still hangs under its broken scene, so the parent tells
        // which scene was picked.
        const bool second = pieces[0]->m_sceneNode->GetParent() == two;
        EXPECT_EQ(pieces.size(), second ? 2u : 1u);
        seen[second ? 1 : 0] = true;
        // Frees the slots for the next seed. Otherwise old pieces would be counted with the new
        // ones.
        m_scene->DestroyAllObjects();
    }
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[1]);
}
