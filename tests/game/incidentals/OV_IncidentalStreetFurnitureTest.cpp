// Street furniture: a dustbin bursts at a player weapon's hit (not at the player walking into it) into
// its named pieces with twenty draws even without a slot, its body pushed away from the player, and
// every bin of one prototype bursts; a hydrant keeps its shaft standing (when it is a direct child)
// under water jets and splashes; garbage spills towards the player and jumps only for an entity's hit;
// a skip spills while its hit animation starts and wobbles after, anew once the wobble has stopped.

#include "game/incidentals/OV_IncidentalStreetFurniture.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/incidentals/OV_IncidentalBreakFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/particles/behaviours/OV_SpillWaterBehaviours.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSourceSet.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <string>

namespace incidentalStreetFurnitureTest
{

// Hits street furniture and checks what the collision logics leave behind: flying pieces,
// emitters, forces and animations. Most tests place an object with a named logic and hand it a
// collision event through Execute; the first goes through the collision manager and the scene's
// update instead. Objects, emitters, the player manager and the random generator are shared state,
// so loops clear the objects between cases and some tests restart the emitters. Randomness is
// checked by counting draws from a saved generator state.
class ovIncidentalStreetFurnitureTest : public ovTest::IncidentalBreakFixture
{
protected:
    void SetUp() override
    {
        // The base goes first; the player is then registered at the origin, the point from which
        // pushes and spills are measured unless a test moves it.
        IncidentalBreakFixture::SetUp();
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        m_player.PlaceAt(mlVector3D(0, 0, 0));
    }
    void TearDown() override
    {
        // The player manager is shut down last, so it still exists while the base is torn down.
        IncidentalBreakFixture::TearDown();
        ovPlayerManager::Shutdown();
    }

    // A dustbin's broken scene: the body and six pieces, "D_dustbin_02" nested under the body, less
    // the one named missing.
    static spSceneNode* DustbinPieces(const char* missing = "")
    {
        // The root carries an offset of its own, 0.5 up, which has to show in the placement of the
        // pieces.
        spSceneNode* root = Node("D1_dustbin", nullptr, mlVector3D(0, 0, 0.5f));
        spSceneNode* body = Node("D_dustbin_00", root);
        for (int i = 1; i <= 6; ++i)
        {
            // Piece i lies i along y, so a piece placed by the wrong node's offset shows up in its
            // position. Number 2 hangs under the body, so a search among the root's direct
            // children would miss it.
            const std::string name = "D_dustbin_0" + std::to_string(i);
            if (name != missing)
                Node(name.c_str(), i == 2 ? body : root, mlVector3D(0, static_cast<float>(i), 0));
        }
        return root;
    }
    // The active object showing the node of that name, or null.
    const ovIncidentalObject* Showing(const char* name) const
    {
        for (int i = 0; i < m_scene->ObjectCount(); ++i)
        {
            const ovIncidentalObject& object = *m_scene->Object(i);
            // Inactive objects are passed over, since a burst bin can still occupy its slot, and
            // so are objects without a node, which have no name to compare.
            if (object.IsActive() && object.m_sceneNode != nullptr && std::string(object.m_sceneNode->GetName()) == name)
                return &object;
        }
        return nullptr;
    }

    ovTest::RecordingCreature m_player;
};

} // namespace incidentalStreetFurnitureTest

using namespace incidentalStreetFurnitureTest;

TEST_F(ovIncidentalStreetFurnitureTest, APlayerWeaponBurstsADustbinWhileThePlayerWalkingIntoItDoesNot)
{
    ovIncidentalObject& bin = Place(Prototype("dustbin", {DustbinPieces()}), "DustbinHit", mlVector3D(3, 0, 0));
    ASSERT_NE(bin.m_collisionEntity, nullptr);
    m_walker.SetPosition(mlVector3D(0, 0, 0.5f));
    m_bolt.SetPosition(mlVector3D(-20, 0, 0.5f));
    // The first tick settles walker and bolt clear of the bin, so that the next one sees the
    // walker arrive.
    plCollisionManager::Tick(c_step);
    m_walker.SetPosition(mlVector3D(3, 0, 0.5f));
    plCollisionManager::Tick(c_step);
    m_scene->Update();
    EXPECT_TRUE(bin.IsActive());

    // The walker leaves before the bolt comes, so the burst can be put down to the bolt alone.
    m_walker.SetPosition(mlVector3D(0, 20, 0.5f));
    plCollisionManager::Tick(c_step);
    m_bolt.SetPosition(mlVector3D(3, 0, 0.5f));
    plCollisionManager::Tick(c_step);
    // The hit takes effect in the scene's update; the tick before it brings the contact about.
    m_scene->Update();
    EXPECT_FALSE(bin.IsActive());
    struct Piece
    {
        const char* name;
        const char* updater;
        bool collides;
    };
    // Pieces 02 and 04 float like paper and have no collision entity; the other five are gibs that
    // collide.
    for (const Piece& p : {Piece{"D_dustbin_00", "GibLongLife", true}, Piece{"D_dustbin_01", "GibLongLife", true},
                           Piece{"D_dustbin_02", "PaperFloat", false}, Piece{"D_dustbin_03", "GibLongLife", true},
                           Piece{"D_dustbin_04", "PaperFloat", false}, Piece{"D_dustbin_05", "GibLongLife", true},
                           Piece{"D_dustbin_06", "GibLongLife", true}})
    {
        SCOPED_TRACE(p.name);
        const ovIncidentalObject* piece = Showing(p.name);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->m_updaterIndex, Name(p.updater));
        EXPECT_EQ(piece->m_collisionEntity != nullptr, p.collides);
        EXPECT_FLOAT_EQ(piece->m_body.GetMass(), 100.0f);
        EXPECT_FLOAT_EQ(piece->m_body.GetMaximumVelocity(), 100.0f);
        EXPECT_GT(piece->m_body.GetVelocity().MagnitudeSquared(), 0.0f);
    }
    // The body and its six pieces take one object each, the nested one included.
    EXPECT_EQ(Others(bin).size(), 7u);
    // Placed by the piece's own and the broken scene's offsets: "D_dustbin_03" 3 along y, 0.5 up.
    EXPECT_EQ(ovTest::Text(Showing("D_dustbin_03")->m_transform.GetTranslation()),
              ovTest::Text(mlVector3D(3, 3, 0.5f)));
    // The body is knocked away from the player at the origin.
    EXPECT_GT(Showing("D_dustbin_00")->m_body.GetVelocity().x, 0.0f);
    // Moves the bolt off and ticks once more, so the contact has ended before the fixture is torn
    // down.
    m_bolt.SetPosition(mlVector3D(-20, 0, 0.5f));
    plCollisionManager::Tick(c_step);
}

TEST_F(ovIncidentalStreetFurnitureTest, TheBodyIsPushedAwayFromThePlayerAndNotAtAllWithoutOne)
{
    struct Case
    {
        bool player;
        mlVector3D at;
        mlVector3D direction;
    };
    // One prototype serves the three cases, which works because bursting leaves its broken scene
    // intact.
    const int dustbin = Prototype("dustbin", {DustbinPieces()});
    // Straight above: down. Level with it, 0.4 below its foot: along the ground. None: no push.
    for (const Case& c : {Case{true, mlVector3D(3, 0, 10), mlVector3D(0, 0, -1)},
                          Case{true, mlVector3D(0, 0, -0.4f), mlVector3D(1, 0, 0)},
                          Case{false, mlVector3D(0, 0, 0), mlVector3D(0, 0, 0)}})
    {
        SCOPED_TRACE(ovTest::Text(c.at));
        // The case without a player has to come last, because the player is not registered again
        // within the loop.
        if (!c.player)
            ovPlayerManager::GetInstance()->DeregisterPlayer(m_player);
        m_player.PlaceAt(c.at);
        ovIncidentalObject& bin = Place(dustbin, "DustbinHit", mlVector3D(3, 0, 0));
        Execute(bin, Event(m_weapon));
        const ovIncidentalObject* body = Showing("D_dustbin_00");
        ASSERT_NE(body, nullptr);
        // 200 over the mass of 100 for one step.
        const mlVector3D expected = c.direction * (200.0f / 100.0f * c_step);
        // The direction has length 1, so the speed is 2 times the step, and zero without a player.
        // The small tolerance allows for rounding in the normalised direction.
        EXPECT_LT((body->m_body.GetVelocity() - expected).Magnitude(), 1.0e-4f)
            << ovTest::Text(body->m_body.GetVelocity());
        m_scene->DestroyAllObjects();
    }
}

TEST_F(ovIncidentalStreetFurnitureTest, WithEverySlotTakenABinVanishesAfterTwentyDrawsAndEveryBinBursts)
{
    const int dustbin = Prototype("dustbin", {DustbinPieces()});
    ovIncidentalObject& full = Place(dustbin, "DustbinHit");
    // Done after the bin is placed, as the bin needs a slot itself.
    FillSlots();
    const uint32_t state = State();
    Execute(full, Event(m_weapon));
    EXPECT_FALSE(full.IsActive());
    // The draws are made even though no piece can be created, so the random numbers that follow do
    // not depend on how full the scene is.
    EXPECT_EQ(DrawsSince(state), 20);
    m_scene->DestroyAllObjects();

    // Two bins of one prototype: the second finds all its pieces too.
    for (int bin = 0; bin < 2; ++bin)
    {
        ovIncidentalObject& object = Place(dustbin, "DustbinHit");
        Execute(object, Event(m_weapon));
        EXPECT_FALSE(object.IsActive()) << bin;
        EXPECT_NE(Showing("D_dustbin_01"), nullptr) << bin;
        m_scene->DestroyAllObjects();
    }
    // The piece still hangs under the broken scene: a burst shows the prototype's nodes without
    // detaching them. If it took them away, the second bin would find nothing.
    EXPECT_EQ(m_scene->Prototype(dustbin)->m_alternativeScenes[0]->FindNode("D_dustbin_01")->GetParent(),
              m_scene->Prototype(dustbin)->m_alternativeScenes[0]);
}

TEST_F(ovIncidentalStreetFurnitureTest, AMissingPieceIsFatalWithTheMakersName)
{
    struct Case
    {
        const char* missing;
        const char* message;
    };
    // The two pieces go different ways, 05 as a gib and 04 as a floater, so each message names the
    // step that missed its node.
    for (const Case& c : {Case{"D_dustbin_05", "ovIncidentalCollisionLogic_DustbinHit: GibOff\\(\\) node is NULL!"},
                          Case{"D_dustbin_04", "ovIncidentalCollisionLogic_DustbinHit: FloatOff\\(\\) node is NULL!"}})
    {
        ovIncidentalObject& bin = Place(Prototype("dustbin", {DustbinPieces(c.missing)}), "DustbinHit");
        // The statement runs in a child process, so the bin here stays whole and is cleared away
        // below. The message is a regular expression, hence the escaped brackets.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                Execute(bin, Event(m_weapon));
            },
            c.message);
        m_scene->DestroyAllObjects();
    }
    // Without a broken scene nothing happens.
    ovIncidentalObject& plain = Place(Prototype("plain", {}), "DustbinHit");
    Execute(plain, Event(m_weapon));
    EXPECT_TRUE(plain.IsActive());
}

TEST_F(ovIncidentalStreetFurnitureTest, AHydrantBurstsAroundItsShaftUnderJetsAndSplashes)
{
    struct Case
    {
        bool nested;
        int flying;
    };
    // With the shaft directly under the root, three objects result: two flying and the shaft. With
    // the shaft under the cap there are just two, since it goes along with the cap and gets no
    // object of its own.
    for (const Case& c : {Case{false, 2}, Case{true, 2}})
    {
        SCOPED_TRACE(c.nested);
        spSceneNode* root = Node("D1_hydrant", nullptr);
        spSceneNode* cap = Node("D_hydrant_02", root, mlVector3D(0, 0, 1));
        spSceneNode* shaft = Node("D_hydrant_01", c.nested ? cap : root);
        Node("D_hydrant_03", root);
        ovIncidentalObject& hydrant = Place(Prototype("hydrant", {root}), "HydrantSpray", mlVector3D(2, 2, 0));
        // Fetched before the burst to have something to look at afterwards: the logic's own
        // requests are expected to come round to these same two jets and six splashes.
        std::vector<ovParticleEmitterBehaviour*> jets = {E::GetBehaviour(E::EventType_WaterJet),
                                                         E::GetBehaviour(E::EventType_WaterJet)};
        std::vector<ovParticleEmitterBehaviour*> splashes;
        for (int i = 0; i < 6; ++i)
            splashes.push_back(E::GetBehaviour(E::EventType_WaterSplash));
        Execute(hydrant, Event(m_weapon));
        EXPECT_FALSE(hydrant.IsActive());
        int flying = 0;
        for (const ovIncidentalObject* piece : Others(hydrant))
        {
            if (piece->m_sceneNode == shaft)
            {
                // The standing shaft is an object too, but without velocity or collision entity,
                // so it is left out of the flying count.
                EXPECT_EQ(piece->m_updaterIndex, Name("Physics"));
                EXPECT_EQ(piece->m_collisionEntity, nullptr);
                EXPECT_EQ(piece->m_body.GetVelocity().MagnitudeSquared(), 0.0f);
                continue;
            }
            ++flying;
            EXPECT_EQ(piece->m_updaterIndex, Name("GibLongLife"));
            EXPECT_EQ(piece->m_reactorIndex[ovIncidentalEvent_Collision], Reactor("Gib"));
            EXPECT_GT(piece->m_body.GetVelocity().z, 0.0f);
        }
        EXPECT_EQ(flying, c.flying);
        EXPECT_EQ(Others(hydrant).size(), c.nested ? 2u : 3u);
        for (ovParticleEmitterBehaviour* jet : jets)
        {
            ASSERT_NE(jet->GetStem(), nullptr);
            // The jets start 0.7 above the hydrant's position and must have a voice playing; the
            // splashes start right at its foot.
            EXPECT_EQ(ovTest::Text(jet->GetStem()->GetPosition()), ovTest::Text(mlVector3D(2, 2, 0.7f)));
            EXPECT_NE(static_cast<ovParticleEmitterBehaviour_WaterJet*>(jet)->m_voice, 0u);
        }
        for (ovParticleEmitterBehaviour* splash : splashes)
        {
            ASSERT_NE(splash->GetStem(), nullptr);
            EXPECT_EQ(ovTest::Text(splash->GetStem()->GetPosition()), ovTest::Text(mlVector3D(2, 2, 0)));
        }
        m_scene->DestroyAllObjects();
        // Restarting the emitters gives the next case behaviours that do not still hold the stems
        // of this burst.
        E::Shutdown();
        E::Startup();
    }
}

TEST_F(ovIncidentalStreetFurnitureTest, AHydrantWithoutItsShaftOrAJetWithoutTheLoopingPlayerIsFatal)
{
    spSceneNode* root = Node("D1_hydrant", nullptr);
    Node("D_hydrant_02", root);
    ovIncidentalObject& shaftless = Place(Prototype("hydrant", {root}), "HydrantSpray");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Execute(shaftless, Event(m_weapon));
        },
        "ovIncidentalCollisionLogic_HydrantSpray: can't find main hydrant shaft!");
    // The shaft is added to the tree the placed hydrant already uses. It is looked up at the hit
    // and not at placement, so the same object now gets past the first check and reaches the jet.
    Node("D_hydrant_01", root);
    // The instance is cleared in the child process alone, so nothing has to be put back here.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLoopingSoundPlayer::s_instance = nullptr;
            Execute(shaftless, Event(m_weapon));
        },
        "ovLoopingSoundPlayer not instantiated!!");
}

TEST_F(ovIncidentalStreetFurnitureTest, GarbageSpillsTowardsThePlayerAndJumpsOnlyForAnEntitysHit)
{
    ovIncidentalObject& garbage = Place(Prototype("garbage", {}), "GarbageSpill", mlVector3D(4, 0, 0));
    ASSERT_NE(garbage.m_collisionEntity, nullptr);
    EXPECT_EQ(garbage.m_collisionEntity->GetType(), 0x40000);
    // The player 4 along x from the contact, level with the lifted point.
    m_player.PlaceAt(mlVector3D(0, 0, 0.9f));
    auto* spill = static_cast<ovParticleEmitterBehaviour_GarbageSpill*>(E::GetBehaviour(E::EventType_GarbageSpill));
    ASSERT_NE(spill, nullptr);
    uint32_t state = State();
    // An event without an entity must leave no trace: no stem, no force and no random draw.
    Execute(garbage, Event(nullptr, mlVector3D(4, 0, 0.5f)));
    EXPECT_EQ(spill->GetStem(), nullptr);
    EXPECT_EQ(garbage.m_body.GetForce().MagnitudeSquared(), 0.0f);
    EXPECT_EQ(State(), state);

    for (int hit = 0; hit < 2; ++hit)
    {
        SCOPED_TRACE(hit);
        // Fetched anew for each hit, because the emitters may hand out a different behaviour the
        // next time.
        spill = static_cast<ovParticleEmitterBehaviour_GarbageSpill*>(E::GetBehaviour(E::EventType_GarbageSpill));
        ASSERT_NE(spill, nullptr);
        Execute(garbage, Event(m_weapon, mlVector3D(4, 0, 0.5f)));
        ASSERT_NE(spill->GetStem(), nullptr);
        // The contact at (4, 0, 0.5) is lifted by 0.4 and moved 0.2 towards the player, which
        // gives (3.8, 0, 0.9). The release speed is 1 in the same direction.
        EXPECT_EQ(ovTest::Text(spill->GetStem()->GetPosition()), ovTest::Text(mlVector3D(3.8f, 0, 0.9f)));
        EXPECT_LT((spill->GetStem()->GetReleaseVelocity() - mlVector3D(-1, 0, 0)).Magnitude(), 1e-5f);
        // No physics step runs between the hits, so the upward force adds up: 200 after the first
        // and 400 after the second.
        EXPECT_FLOAT_EQ(garbage.m_body.GetForce().z, 200.0f * static_cast<float>(hit + 1));
        // The logic stays in place after a hit, so garbage can spill again and again, unlike a
        // bin, which is gone after one.
        EXPECT_EQ(garbage.m_reactorIndex[ovIncidentalEvent_Collision], Reactor("GarbageSpill"));
    }

    // Without a player the garbage drops where it is.
    E::Shutdown();
    E::Startup();
    ovPlayerManager::GetInstance()->DeregisterPlayer(m_player);
    spill = static_cast<ovParticleEmitterBehaviour_GarbageSpill*>(E::GetBehaviour(E::EventType_GarbageSpill));
    Execute(garbage, Event(m_weapon, mlVector3D(4, 0, 0.5f)));
    ASSERT_NE(spill->GetStem(), nullptr);
    // With nobody to spill towards, the lift of 0.4 remains, but the shift and the release speed
    // are both zero.
    EXPECT_EQ(ovTest::Text(spill->GetStem()->GetPosition()), ovTest::Text(mlVector3D(4, 0, 0.9f)));
    EXPECT_EQ(spill->GetStem()->GetReleaseVelocity().MagnitudeSquared(), 0.0f);
}

TEST_F(ovIncidentalStreetFurnitureTest, ASkipSpillsWhileItsHitStartsAndWobblesAfterAnewOnceStopped)
{
    // The factory must be running before the node types are registered with it.
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spSceneNode* animated = Node("D1_skip", nullptr);
    static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance())->SetParent(animated);
    auto* clips = new bkAnimationSourceSet;
    // The order of the clips fixes the controllers: "hit" becomes number 0 and "wobble" number 1.
    clips->AddAnimationSource(new bkTest::TestSource(1.0f, "hit"));
    clips->AddAnimationSource(new bkTest::TestSource(1.0f, "wobble"));
    clips->SetParent(animated);
    ovIncidentalObject& skip = Place(Prototype("skip", {animated}), "SkipHit", mlVector3D(4, 0, 0));
    ASSERT_NE(skip.m_animationActor, nullptr);
    bkAnimationController* hit = skip.m_animationActor->GetController(0);
    bkAnimationController* wobble = skip.m_animationActor->GetController(1);
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(wobble, nullptr);
    // The hit holds its last pose, while the wobble ends by itself, which is what allows a later
    // hit to start it again.
    EXPECT_EQ(hit->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
    EXPECT_EQ(wobble->GetPlaybackType(), bkAnimationPlaybackType::once);
    EXPECT_FALSE(hit->IsPlaying());
    EXPECT_FALSE(wobble->IsPlaying());

    // Two hits within the first 0.04 s both restart the hit and both spill.
    for (float time : {0.0f, 0.03f})
    {
        SCOPED_TRACE(time);
        // Nothing advances the animations in this test, so the hit's time is set by hand. Starting
        // from 0.03, the zero expected below proves a real restart.
        hit->SetTime(time);
        auto* spill = E::GetBehaviour(E::EventType_GarbageSpill);
        ASSERT_NE(spill, nullptr);
        Execute(skip, Event(m_weapon, mlVector3D(4, 0, 0.5f)));
        EXPECT_TRUE(hit->IsPlaying());
        EXPECT_EQ(hit->GetTime(), 0.0f);
        EXPECT_NE(spill->GetStem(), nullptr);
        EXPECT_FALSE(wobble->IsPlaying());
    }

    // Later: the wobble starts with two draws, a hit while it plays does nothing, and one after it has
    // stopped starts it again with new draws.
    hit->SetTime(0.5f);
    // The hit's time stays at 0.5 through both rounds, past the first 0.04 s, so these hits go to
    // the wobble.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        uint32_t state = State();
        // A separate generator started from the saved state foretells the draws without advancing
        // the shared one.
        shRandomGenerator replay(state);
        // Speed is drawn first, between 0.7 and 1, and then weight, between 1.4 and 2.5; swapping
        // the two would break the match. A draw at half the maximum would give 0.85 or 1.95.
        const float speed = 0.7f + 0.3f * static_cast<float>(replay.Get()) * shRandom::s_reciprocalMax;
        const float weight = 1.4f + 1.1f * static_cast<float>(replay.Get()) * shRandom::s_reciprocalMax;
        Execute(skip, Event(m_weapon));
        EXPECT_TRUE(wobble->IsPlaying());
        EXPECT_EQ(DrawsSince(state), 2);
        EXPECT_NEAR(wobble->GetPlaybackSpeed(), speed, 1e-5f);
        EXPECT_NEAR(wobble->GetWeight(), weight, 1e-5f);
        state = State();
        Execute(skip, Event(m_weapon));
        // An unchanged state shows that the playing wobble turns the hit away before anything is
        // drawn.
        EXPECT_EQ(State(), state);
        // Ends the wobble by hand, so that the next round finds it stopped and has to draw anew.
        wobble->SetPlaying(false);
    }
    // The skip and its animation go before the node factory that this test started itself.
    m_scene->DestroyAllObjects();
    spSceneNodeFactory::Shutdown();
}
