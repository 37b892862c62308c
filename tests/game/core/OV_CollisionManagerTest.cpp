/*
 * Runs the collision manager against the physics library and checks what it sets up there:
 * materials with their type masks, the pairs those masks form, background hits sorted into world
 * hits, ground queries with a face hint, and BSP databases sharing one reaction. The material
 * checks need ovCollisionManager::Startup first, because they look materials up by name in the
 * library's static table. Manager, library and frame counter are global state, so the fixture
 * clears up after each test. Small handler, database, world and reaction classes record or fix
 * what passes through the manager.
 */
#include "game/core/OV_CollisionManager.h"

#include "game/core/OV_Game.h"

#include "tests/game/support/OV_MetaGameFixture.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneGBSP.h"
#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ovCollisionManagerTest : public ::testing::Test
{
protected:
    // A test may end with the manager running or already shut down. Shutdown without a matching
    // Startup is fatal, so the state is asked first. The frame counter returns to 0 because
    // BackgroundHitsReachTheWorldHook moves it.
    void TearDown() override
    {
        if (ovCollisionManager::IsStarted())
            ovCollisionManager::Shutdown();
        ovGame::SetSimulationFrameCounter(0);
    }

    static plCollisionMaterial& Material(const kswString& name)
    {
        plCollisionMaterial* material = plCollisionManager::GetMaterial(name);
        EXPECT_NE(material, nullptr) << name;
        return *material;
    }
    // Whether the library forms a pair between entities of the two materials.
    static bool Pairs(const kswString& a, const kswString& b)
    {
        const plCollisionMaterial& ma = Material(a);
        const plCollisionMaterial& mb = Material(b);
        // One side's mask is enough. A trigger (type 0x1, mask 0x2) pairs with an agent (type 0x2)
        // because 0x2 & 0x2 is not zero; a trigger and a stationary pickup (type 0x200, mask 0x2)
        // do not, as neither mask holds the other's type.
        return (ma.m_testTypes & mb.m_type) != 0 || (mb.m_testTypes & ma.m_type) != 0;
    }

    shGameConfig m_config;
};

TEST_F(ovCollisionManagerTest, MaterialsTakeTheirTypesMasksAndResponses)
{
    ovCollisionManager::Startup();
    using E = ovCollisionEntity;
    // pair, react and normalise are masks over other materials' type bits and need not agree. For
    // the physics alien, 0x110180A without 0x1101800 leaves 0xA: the agent's 0x2 and the player
    // weapon's 0x8 are in its pairing mask but not in its react mask.
    const struct
    {
        const kswString& name;
        int type, pair, react, normalise;
        bool flag;
        float velocity, rebound, friction;
    } rows[] = {
        {E::c_strAgent, 0x2, 0x3D9BFB7, 0, 0x311B886, true, 20.0f, 0.5f, 0.5f},
        {E::c_strPhysicsAlien, 0x4000, 0x110180A, 0x1101800, 0x1101800, false, 20.0f, 1.5f, 0.2f},
        {E::c_strDynamicBackgroundReactToPlayer, 0x800, 0xA, 0xA, 0, false, 10.0f, 0.5f, 0.5f},
        {E::c_strIncidentalBackground, 0x100000, 0x2, 0, 0, false, 10.0f, 0.0f, 0.0f},
        {E::c_strPlayerWeapon, 0x8, 0x511ECC4, 0, 0, true, 100.0f, 0.5f, 0.5f},
        {E::c_strTrigger, 0x1, 0x2, 0, 0, false, 0.0f, 0.5f, 0.5f},
        {E::c_strPickupStationary, 0x200, 0x2, 0, 0, false, 1.0f, 0.5f, 0.5f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name.c_str());
        const plCollisionMaterial& m = Material(row.name);
        EXPECT_EQ(m.m_type, row.type);
        EXPECT_EQ(m.m_testTypes, row.pair);
        EXPECT_EQ(m.m_reactTypes, row.react);
        EXPECT_EQ(m.m_normaliseTypes, row.normalise);
        EXPECT_EQ(m.m_newContactEventsOnly, row.flag);
        EXPECT_EQ(m.m_suggestedMaxVelocity, row.velocity);
        EXPECT_EQ(m.GetRebound(), row.rebound);
        EXPECT_EQ(m.GetFriction(), row.friction);
    }
    // Characters are pushed out only across the ground.
    const mlVector3D& scale = Material(E::c_strAgent).m_normaliseDirectionScale;
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_EQ(scale.z, 0.0f);
    // "GBSP" comes with the level.
    EXPECT_EQ(plCollisionManager::GetMaterial(E::c_strGBSP), nullptr);
    EXPECT_EQ(plCollisionManager::GetPairPassCount(), 1);
    EXPECT_EQ(plCollisionManager::GetMaxSceneFacesPassCount(), 6);
}

TEST_F(ovCollisionManagerTest, PairingFollowsTheMasksAndTheMultiplayerSwitch)
{
    using E = ovCollisionEntity;
    for (bool multiplayer : {false, true})
    {
        SCOPED_TRACE(multiplayer);
        m_config.m_multiplayer = multiplayer;
        ovCollisionManager::Startup();
        EXPECT_TRUE(Pairs(E::c_strAgent, E::c_strAgent));
        EXPECT_TRUE(Pairs(E::c_strTrigger, E::c_strAgent));
        EXPECT_FALSE(Pairs(E::c_strTrigger, E::c_strPickupStationary));
        EXPECT_FALSE(Pairs(E::c_strTrigger, E::c_strAlien));
        EXPECT_TRUE(Pairs(E::c_strPickupStationary, E::c_strAgent));
        EXPECT_FALSE(Pairs(E::c_strPickupStationary, E::c_strAlien));
        // The players' weapons reach the other player only in multiplayer.
        EXPECT_EQ(Pairs(E::c_strPlayerWeapon, E::c_strAgent), multiplayer);
        // The switch adds one bit on each side: 0x3D9BFBF has the weapon's type 0x8 that 0x3D9BFB7
        // lacks, and 0x511ECC6 has the agent's type 0x2 that 0x511ECC4 lacks.
        EXPECT_EQ(Material(E::c_strAgent).m_testTypes, multiplayer ? 0x3D9BFBF : 0x3D9BFB7);
        EXPECT_EQ(Material(E::c_strPlayerWeapon).m_testTypes, multiplayer ? 0x511ECC6 : 0x511ECC4);
        // The next pass starts the manager again, which is fatal while it is still running.
        ovCollisionManager::Shutdown();
    }
}

TEST_F(ovCollisionManagerTest, PairingMisuseIsFatal)
{
    // EXPECT_DEATH runs its block in a child process, so the failing calls leave this process
    // unchanged and the manager is still stopped when Startup runs below.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCollisionManager::Shutdown();
        },
        "ovCollisionManager::Shutdown\\(\\) -- Startup/Shutdown mismatch");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCollisionManager::Activate(nullptr);
        },
        "ovCollisionManager::Activate\\(\\) -- Must call Startup first");
    ovCollisionManager::Startup();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCollisionManager::Startup();
        },
        "ovCollisionManager::Startup\\(\\) -- Startup/Shutdown mismatch");
    // Null is accepted once the manager is started, so the failure above came from the missing
    // Startup and not from the argument.
    ovCollisionManager::Activate(nullptr);
}

// Overrides the hooks behind the public Handle calls and keeps what arrives. The data is copied
// because the pointer refers to a struct of the caller.
class RecordingHandler : public ovCollisionNodeHandler
{
public:
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override
    {
        m_objects.push_back(*data);
    }
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override
    {
        m_worlds.push_back(*data);
    }
    void HandleCollisionNormalisation_Internal(plxCollisionNode* node, const mlVector3D& direction) override
    {
        m_normalised.push_back(node);
        m_direction = direction;
    }
    std::vector<plxCollisionNode::ObjectCollisionData> m_objects;
    std::vector<plxCollisionNode::WorldCollisionData> m_worlds;
    std::vector<plxCollisionNode*> m_normalised;
    mlVector3D m_direction;
};

TEST_F(ovCollisionManagerTest, BackgroundHitsReachTheWorldHook)
{
    ovCollisionManager::Startup();
    auto* node = reinterpret_cast<plxCollisionNode*>(0x1000);
    plCollisionMaterial* grill = &Material(ovCollisionEntity::c_strDynamicBackground_Grill);
    const struct
    {
        // The choice goes by bits, not by range: 0x2000000 lies between 0x1000000 and 0x4000000,
        // which both count as background, and still stays an object hit.
        int otherType;
        bool world;
    } cases[] = {
        {0x1000, true},     // grill
        {0x800, true},      // dynamic background
        {0x100000, true},   // incidental background
        {0x1000000, true},  // the scene's own entities
        {0x4000000, true},  // ditto
        {0x2, false},       // a character
        {0x10000, false},   // the BSP world's type is not a background type
        {0x2000000, false}, // outside the background mask
    };
    // Each case gets its own frame number, 11 to 18, so the step the handler reports has to come
    // from the counter at the time of the hit.
    int step = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.otherType);
        RecordingHandler handler;
        ovGame::SetSimulationFrameCounter(++step);
        plxCollisionNode::ObjectCollisionData data{node,    mlVector3D(1, 2, 3), mlVector3D(0, 0, 1),
                                                   nullptr, c.otherType,         grill};
        handler.HandleObjectCollision(&data);
        EXPECT_EQ(handler.GetLastObjectCollisionStep(), static_cast<float>(step));
        ASSERT_EQ(handler.m_worlds.size(), c.world ? 1u : 0u);
        ASSERT_EQ(handler.m_objects.size(), c.world ? 0u : 1u);
        if (c.world)
        {
            const plxCollisionNode::WorldCollisionData& w = handler.m_worlds[0];
            EXPECT_EQ(w.m_node, node);
            EXPECT_EQ(w.m_position.y, 2.0f);
            EXPECT_EQ(w.m_normal.z, 1.0f);
            EXPECT_EQ(w.m_material, grill);
            // A redirected object hit arrives with surface type 0; a direct world hit keeps its
            // own, the 7 checked below.
            EXPECT_EQ(w.m_surfaceType, 0);
        }
    }
    // World hits and normalisation pass through unchanged.
    RecordingHandler handler;
    plxCollisionNode::WorldCollisionData world{node, mlVector3D(4, 5, 6), mlVector3D(1, 0, 0), 7, grill};
    handler.HandleWorldCollision(&world);
    handler.HandleCollisionNormalisation(node, mlVector3D(0, 1, 0));
    ASSERT_EQ(handler.m_worlds.size(), 1u);
    EXPECT_EQ(handler.m_worlds[0].m_surfaceType, 7);
    ASSERT_EQ(handler.m_normalised.size(), 1u);
    EXPECT_EQ(handler.m_direction.y, 1.0f);
}

// A height database over the plane z = 2 with normal (0, 0.6, 0.8) that hands out face numbers.
class HeightDatabase : public plCollisionSceneDatabase
{
public:
    HeightDatabase() : plCollisionSceneDatabase(nullptr) {}
    bool HasHeightTest() const override { return true; }
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long hint) override
    {
        m_hints.push_back(hint);
        result.m_height = position.z - 2.0f;
        result.m_normal = mlVector3D(0.0f, 0.6f, 0.8f);
        // The face handed back depends on the hint, so a chain of queries shows that each answer
        // was written back and used: 3 gives 8, then 8 gives 13.
        result.m_area = hint + 5;
        return true;
    }
    std::vector<long> m_hints;
};

TEST_F(ovCollisionManagerTest, GroundQueriesCarryTheirHint)
{
    ovCollisionManager::Startup();
    auto* heights = new HeightDatabase;
    plCollisionScene::RegisterDatabase(heights);

    long hint = 3;
    // At z = 7 the height above ground is 7 - 2 = 5, and taking that off z puts the ground at 2; x
    // and y stay.
    const mlVector3D p = ovCollisionManager::CalculateGroundPosition(mlVector3D(1, 4, 7), &hint);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 4.0f);
    EXPECT_EQ(p.z, 2.0f);
    EXPECT_EQ(hint, 8);
    const mlVector4D plane = ovCollisionManager::CalculateGroundPlane(mlVector3D(1, 4, 7), &hint);
    EXPECT_EQ(hint, 13);
    EXPECT_FLOAT_EQ(plane.y, 0.6f);
    // w is the normal dotted with the ground point (1, 4, 2): 2.4 + 1.6 = 4. The query point at z
    // = 7 would give 2.4 + 5.6 = 8.
    EXPECT_FLOAT_EQ(plane.w, 0.6f * 4.0f + 0.8f * 2.0f);
    // Without a hint the query starts from face 0.
    mlVector3D position;
    mlVector4D both;
    ovCollisionManager::CalculateGroundPlaneAndPosition(mlVector3D(0, 0, 9), position, both);
    EXPECT_EQ(position.z, 2.0f);
    EXPECT_EQ(heights->m_hints, (std::vector<long>{3, 8, 0}));
}

class World : public plxGBSPWorld
{
public:
    plxGBSPIntersection FindIntersection(const mlVector3D&, const mlVector3D&, float) const override
    {
        return {};
    }
};
class Reaction : public plxCollisionSceneGBSPIntersectionReaction
{
public:
    bool React(const plCollisionModelPath&, plxGBSPIntersection&, plCollisionModel::plCollisionModelType,
               plxGBSPWorld&) override
    {
        return true;
    }
};

TEST_F(ovCollisionManagerTest, BspDatabasesShareTheReaction)
{
    ovCollisionManager::Startup();
    World first, second;
    Reaction reaction;
    plxCollisionSceneGBSP* a = ovCollisionManager::CreateDatabaseForGBSP(first);
    EXPECT_EQ(a->GetReaction(), nullptr);
    // Attaching also reaches the database made earlier, which had no reaction until now.
    ovCollisionManager::AttachReaction(&reaction);
    EXPECT_EQ(a->GetReaction(), &reaction);
    // A second world gets the reaction and the same material.
    plxCollisionSceneGBSP* b = ovCollisionManager::CreateDatabaseForGBSP(second);
    EXPECT_EQ(b->GetReaction(), &reaction);
    EXPECT_EQ(&b->GetTree(), &second);
    // Startup alone leaves this material unregistered; it is there once a database has been
    // created. Its own masks are empty, so a pair with the BSP world rests on the other material's
    // mask, such as the agent's, which holds 0x10000.
    const plCollisionMaterial& gbsp = Material(ovCollisionEntity::c_strGBSP);
    EXPECT_EQ(gbsp.m_type, 0x10000);
    EXPECT_EQ(gbsp.m_testTypes | gbsp.m_reactTypes | gbsp.m_normaliseTypes, 0);
    EXPECT_EQ(ovCollisionManager::GetDatabases().size(), 2u);
}

} // namespace
