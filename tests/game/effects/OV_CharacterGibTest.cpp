// Gib sets from the scheduled-object archive with their part models in "/animation/parts" on the host
// and their creatures' prototypes loaded, and single gibs built around a node flying off a character
// standing in a scene; the step is 0.125 s.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/render/scene/SP_MeshTestFixture.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_BurnTeleportIn.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_TeleportInSequence.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_SurfaceParticleSet.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationManager.h"
#include "files/HR_ZipArchive.h"
#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_Scene.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// 0.125 is an exact binary fraction, so adding it up brings in no rounding: 24 steps make exactly
// 3 s and 18 make exactly 2.25 s. The step counts in the tests stand on those borders, so another
// step means counting them all again.
constexpr float c_gibStep = 0.125f;
// The attribute of a node the traversal shows.
constexpr uint32_t c_shownBit = 0x2;

// Tests that need filled gib sets call WritePart and LoadPrototype first and StartArchive after.
// Tests of a single gib need neither and build it with Gib around the body that Character returns.
class ovCharacterGibTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        bkAnimationManager::Startup();
        // The step time is static state of ovGame and outlives the test, so it is kept here and
        // put back in TearDown. Otherwise tests that run later in the same process would inherit
        // 0.125 s.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_gibStep);
        m_random.Seed(77);
    }
    void TearDown() override
    {
        // The archive with its gib sets goes before the model archive, and the prototypes go only
        // after both. The animation manager is shut down last of these, since the prototypes were
        // registered with it. The fixture deletes the prototypes itself, so a test must not.
        m_archive.reset();
        m_models.reset();
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
        bkAnimationManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        spTest::MeshFixture::TearDown();
    }

    // "host/animation/parts/<name>.zip" holding the part: a node of the name.
    void WritePart(const std::string& name)
    {
        // The node can live on the stack because only the bytes that WriteTree makes of it go into
        // the archive.
        spSceneNode root;
        root.SetName(name.c_str());
        // The name is used three times and has to agree: "VivizoreBody" gives VivizoreBody.zip
        // holding VivizoreBody.sbin, whose root node is VivizoreBody.
        Write("host/animation/parts/" + name + ".zip", hrTest::MakeZip({{name + ".sbin", WriteTree(root)}}));
    }
    // A registered prototype of the name with the mesh surfaces named.
    void LoadPrototype(const char* name, const std::vector<std::string>& meshes)
    {
        bkAnimationPrototype* prototype = bkTest::MakePrototype(name);
        // The order of the list becomes the order of the children, and the pieces of a set follow
        // it: with Mesh0 to Mesh29 loaded, piece 24 is Mesh24.
        for (const std::string& mesh : meshes)
        {
            auto* surface = new spMeshSurface;
            surface->SetName(mesh.c_str());
            surface->SetParent(prototype);
        }
        m_prototypes.push_back(prototype);
        bkAnimationManager::AddPrototype(prototype);
    }
    // The model archive and the scheduled objects of the whole game's table.
    void StartArchive()
    {
        m_models = std::make_unique<ovModelArchive>();
        m_archive = std::make_unique<ovScheduledObjectArchive>();
    }

    // A character in the scene at (10, 0, 0) with a visible part "Thigh" 2 units up.
    spSceneNode* Character()
    {
        // Neither node is turned or scaled, so the thigh's place in the scene is the sum of the
        // two positions, (10, 0, 2). The tests compare a gib's start with these numbers.
        auto* body = new spSceneNode;
        body->SetName("Body");
        body->SetParent(&m_scene);
        body->SetPosition(mlVector3D(10.0f, 0.0f, 0.0f));
        auto* thigh = new spSceneNode;
        thigh->SetName("Thigh");
        thigh->SetParent(body);
        thigh->SetPosition(mlVector3D(0.0f, 0.0f, 2.0f));
        return body;
    }
    // A gib of a node named as the part, of half size 0.5 around its origin, without collision.
    static std::unique_ptr<ovCharacterGib> Gib(const char* name = "thigh")
    {
        // The default name is "thigh" while the character's node is "Thigh". The burst test still
        // expects that node to be hidden, so a gib finds its part without regard to case.
        auto* node = new spSceneNode;
        node->SetName(name);
        node->SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f));
        return std::make_unique<ovCharacterGib>(node, 5, ovSoundList::Gib_Metal);
    }

    shGameConfig m_config;
    shRandom m_random;
    float m_savedStep = 0.0f;
    // As a member, the scene is destroyed after TearDown has run, so a test's character is still
    // there while the archives and the animation manager go.
    spScene m_scene;
    std::vector<bkAnimationPrototype*> m_prototypes;
    // Both archives are held by pointer so that a test can decide when they are built, after its
    // part files and prototypes are in place.
    std::unique_ptr<ovModelArchive> m_models;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

TEST_F(ovCharacterGibTest, KindsWithoutASetOrPoolGiveNothing)
{
    StartArchive();
    // 9, 10 and -1 have no set at all. 0 and 7 do name sets, as the next test shows, but nothing
    // has been loaded for them here, so they too count as empty.
    for (int32_t kind : {9, 10, -1, 0, 7})
    {
        SCOPED_TRACE(kind);
        // The character is null, so Occur has to turn these kinds down before it uses the
        // character.
        EXPECT_EQ(ovCharacterGibSet::Occur(kind, ovCharacterGibOccurance_Burst, nullptr, mlVector3DZero, 1.0f,
                                           mlVector3DZero, mlVector3DZero),
                  nullptr);
        EXPECT_EQ(ovCharacterGibSet::GibCount(kind), 0);
        // EXPECT_STREQ fails on a null pointer, so an unknown kind must still give a string that a
        // caller can compare or print.
        EXPECT_STREQ(ovCharacterGibSet::GibName(kind, 0), "");
    }
}

TEST_F(ovCharacterGibTest, EachKindHoldsItsPieces)
{
    // Four Vivizore files serve five pieces, because the set uses VivizoreLHThigh twice.
    for (const char* part : {"VivizoreLFThigh", "VivizoreLHThigh", "VivizoreRFThigh", "VivizoreBody", "RiduriBlaster"})
        WritePart(part);
    // These two prototypes carry no meshes: the pieces of kinds 1 and 0 come from the part files.
    // Kinds 7 and 8 take theirs from the meshes of the prototypes loaded below.
    LoadPrototype("AnimProto_Vivizore", {});
    LoadPrototype("AnimProto_Riduri", {});
    // Head_geo and Cigar_geo are passed over, which leaves Body_geo, Arm_geo and head_geo. The
    // last differs from a skipped name only in case and is kept, so this comparison respects case,
    // unlike a gib's search for its part.
    LoadPrototype("AnimProto_Mech", {"Body_geo", "Head_geo", "Cigar_geo", "Arm_geo", "head_geo"});
    std::vector<std::string> droid;
    // Thirty meshes are more than the set takes. It stops at 25, so the last piece is the one at
    // index 24, and the five meshes after it are dropped.
    for (int i = 0; i < 30; ++i)
        droid.push_back("Mesh" + std::to_string(i));
    LoadPrototype("AnimProto_HoverDroid", droid);
    StartArchive();

    ASSERT_EQ(ovCharacterGibSet::GibCount(1), 5);
    const char* const thighs[] = {"VivizoreLFThigh", "VivizoreLHThigh", "VivizoreRFThigh", "VivizoreLHThigh",
                                  "VivizoreBody"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(ovCharacterGibSet::GibName(1, i), thighs[i]) << i;
    // An index one past the end and a negative one are both answered with a string, so callers
    // need no range check of their own.
    EXPECT_STREQ(ovCharacterGibSet::GibName(1, 5), "");
    EXPECT_STREQ(ovCharacterGibSet::GibName(1, -1), "");
    EXPECT_EQ(ovCharacterGibSet::GibCount(0), 1);
    EXPECT_STREQ(ovCharacterGibSet::GibName(0, 0), "RiduriBlaster");

    ASSERT_EQ(ovCharacterGibSet::GibCount(7), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_STRNE(ovCharacterGibSet::GibName(7, i), "Head_geo");
        EXPECT_STRNE(ovCharacterGibSet::GibName(7, i), "Cigar_geo");
    }
    EXPECT_STREQ(ovCharacterGibSet::GibName(7, 2), "head_geo");
    EXPECT_EQ(ovCharacterGibSet::GibCount(8), 25);
    EXPECT_STREQ(ovCharacterGibSet::GibName(8, 24), "Mesh24");
}

TEST_F(ovCharacterGibTest, ABurstPieceTakesItsPartsPlaceFadesFromThreeToFourSecondsAndStops)
{
    spSceneNode* body = Character();
    std::unique_ptr<ovCharacterGib> gib = Gib();
    gib->Begin(ovCharacterGibOccurance_Burst, body, mlVector3D(10.0f, 0.0f, 0.0f), 0.0f, mlVector3DZero,
               mlVector3DZero);
    ASSERT_TRUE(gib->IsActive());
    // Begin hides the character's own part, so that it is not drawn together with the piece that
    // replaces it.
    EXPECT_FALSE(body->FindNode("Thigh")->HasAttribute(c_shownBit));
    EXPECT_FLOAT_EQ(gib->GetBody().GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(gib->GetBody().GetPosition().z, 2.0f);
    const ovCharacterSurfacePropertiesAnimation& surface = *gib->GetSurfaceAnimation();
    // After 24 steps the age is 3.0 s, the last moment at which the piece is still fully opaque.
    for (int step = 1; step <= 24; ++step)
        gib->Update();
    EXPECT_FLOAT_EQ(gib->GetAge(), 3.0f);
    EXPECT_FLOAT_EQ(surface.GetPartition(0).m_opacity, 1.0f);
    // Falling, it has moved down.
    EXPECT_LT(gib->GetBody().GetPosition().z, 2.0f);
    // Four more steps bring the age to 3.5 s, halfway through the fade of one second, so the
    // opacity is 1 - 0.5 = 0.5. The tolerance of 1/64 leaves room for the opacity changes of 1/127
    // or less that the surface animation does not apply.
    for (int step = 0; step < 4; ++step)
        gib->Update();
    EXPECT_TRUE(gib->IsActive());
    EXPECT_NEAR(surface.GetPartition(0).m_opacity, 0.5f, 1.0f / 64.0f);
    // The age is now exactly 4.0 s and the piece is still active. It ends only when the age goes
    // beyond 4 s, which takes the one further step below.
    for (int step = 0; step < 4; ++step)
        gib->Update();
    EXPECT_TRUE(gib->IsActive());
    gib->Update();
    EXPECT_FALSE(gib->IsActive());
}

TEST_F(ovCharacterGibTest, APieceOutOfViewStopsAtItsNextStep)
{
    spSceneNode* body = Character();
    std::unique_ptr<ovCharacterGib> gib = Gib();
    gib->Begin(ovCharacterGibOccurance_Burst, body, mlVector3DZero, 10.0f, mlVector3DZero, mlVector3DZero);
    // Nothing but the visibility changes here. The piece is dropped by the Update that follows, at
    // an age of one step, long before its fade could end it.
    gib->SetVisible(false);
    gib->Update();
    EXPECT_FALSE(gib->IsActive());
}

TEST_F(ovCharacterGibTest, FloatingAwayAPieceOneUnitUpMovesOnlyAfterTwoAndAQuarterSeconds)
{
    spSceneNode* body = Character();
    std::unique_ptr<ovCharacterGib> gib = Gib();
    // The point 1 unit below the part.
    gib->Begin(ovCharacterGibOccurance_FloatAway, body, mlVector3DZero, 0.0f, mlVector3DZero,
               mlVector3D(10.0f, 0.0f, 1.0f));
    // On step 18 the threshold equals the distance and the piece stays where it is. It has to
    // exceed the distance, which happens on step 19, at 2.375 s.
    for (int step = 1; step <= 18; ++step) // 2.25 s: the threshold reaches 1
        gib->Update();
    EXPECT_FLOAT_EQ(gib->GetBody().GetPosition().z, 2.0f);
    gib->Update();
    EXPECT_GT(gib->GetBody().GetPosition().z, 2.0f);
    // Past 4.5 s it is thrown and bursts.
    for (int step = 0; step < 18; ++step)
        gib->Update();
    EXPECT_EQ(gib->GetOccurance(), ovCharacterGibOccurance_Burst);
    EXPECT_LT(gib->GetAge(), 0.2f);
}

TEST_F(ovCharacterGibTest, AHiddenPartKeepsItsPieceFromStartingAndAPieceWithoutAPartStartsAtTheCharacter)
{
    spSceneNode* body = Character();
    // A hidden part stands for one that is no longer on the character, so Begin must refuse it;
    // otherwise the same limb could fly off twice.
    body->FindNode("Thigh")->SetAttribute(c_shownBit, false);
    std::unique_ptr<ovCharacterGib> gib = Gib();
    gib->Begin(ovCharacterGibOccurance_Burst, body, mlVector3DZero, 10.0f, mlVector3DZero, mlVector3DZero);
    EXPECT_FALSE(gib->IsActive());

    // The character has no node called "Tail". Begin then falls back on the position of the body
    // itself, (10, 0, 0), instead of refusing the piece.
    std::unique_ptr<ovCharacterGib> stray = Gib("Tail");
    stray->Begin(ovCharacterGibOccurance_Wait, body, mlVector3DZero, 10.0f, mlVector3DZero, mlVector3DZero);
    EXPECT_TRUE(stray->IsActive());
    EXPECT_FLOAT_EQ(stray->GetBody().GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(stray->GetBody().GetPosition().z, 0.0f);
}

TEST_F(ovCharacterGibTest, AnEdgeConvergePieceWithoutEdgesDoesNothing)
{
    spSceneNode* body = Character();
    std::unique_ptr<ovCharacterGib> gib = Gib();
    // The gib's node is a bare scene node with no mesh, so there are no edges to converge. Begin
    // has to leave the part visible when it gives up, or the character would be left with a gap
    // and no piece to fill it.
    gib->Begin(ovCharacterGibOccurance_EdgeConverge, body, mlVector3DZero, 10.0f, mlVector3DZero, mlVector3DZero);
    EXPECT_FALSE(gib->IsActive());
    EXPECT_TRUE(body->FindNode("Thigh")->HasAttribute(c_shownBit));
}

TEST_F(ovCharacterGibTest, ASetWhosePiecesAllFailEndsOnItsNextUpdate)
{
    // The set has a single piece, and its part is hidden below, so that piece refuses to start and
    // nothing in the set is active.
    LoadPrototype("AnimProto_HoverDroid", {"Thigh"});
    StartArchive();
    spSceneNode* body = Character();
    body->FindNode("Thigh")->SetAttribute(c_shownBit, false);
    ovCharacterGibSet* set = ovCharacterGibSet::Occur(8, ovCharacterGibOccurance_Burst, body, mlVector3DZero, 1.0f,
                                                      mlVector3DZero, mlVector3DZero);
    // Occur returns the set as active even though no piece started, so a result that is not null
    // does not promise a visible gib. The set notices in its own update, which the archive drives.
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->IsActive());
    m_archive->Update();
    EXPECT_FALSE(set->IsActive());
}

TEST_F(ovCharacterGibTest, ATeleportInSetsOffItsGibsAtOnePointTwoSecondsAndItsBurnSparesTheirParts)
{
    LoadPrototype("AnimProto_HoverDroid", {"Thigh"});
    StartArchive();
    spSceneNode* body = Character();
    // This makes sure that the set really holds the thigh. With an empty set, the later checks on
    // activity and burning would say nothing about the gibs.
    ASSERT_STREQ(ovCharacterGibSet::GibName(ovCharacterGibSetType_HoverDroid, 0), "Thigh");
    // The Default round is the control: the same sequence runs without a gib set, and the hover
    // droid's set must stay idle.
    for (ovCharacterGibSetType gibs : {ovCharacterGibSetType_HoverDroid, ovCharacterGibSetType_Default})
    {
        SCOPED_TRACE(gibs);
        auto* sequence = ovScheduledObjectArchive_FindFreeObject<ovTeleportInSequence>();
        ASSERT_NE(sequence, nullptr);
        sequence->Begin(ovTeleportInType_Default, body, mlTransformIdentity,
                        ovSurfaceParticleTestManager::SurfaceParticleObject_Default, gibs, nullptr);
        // Nine steps are 1.125 s, still short of 1.2 s. The tenth, at 1.25 s, is the first one
        // past it and sets off the gibs.
        for (int i = 0; i < 9; ++i)
            sequence->Update();
        auto* set = ovScheduledObjectArchive_FindFirstObject<ovHoverDroidGibSet>();
        ASSERT_NE(set, nullptr);
        EXPECT_FALSE(set->IsActive());
        sequence->Update();
        EXPECT_EQ(set->IsActive(), gibs != ovCharacterGibSetType_Default);
        // Ending everything frees the sequence and stops the set, so the second round again finds
        // a free sequence and starts with an inactive set.
        m_archive->EndAll();
    }

    // The burn's parts are the sets' nodes: the one a gib flies off as does not burn.
    ovSurfaceParticleTestManager manager;
    // The particle sets copy the character's tree by node name, Body with Thigh below it. Their
    // hints 0 and 1 match the indices under which the burn's parts are read further down.
    ovSurfaceParticleSet& root = manager.GetParticleSet(ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri);
    root.SetSceneNodeName("Body");
    root.SetIteratorHint(0);
    root.CreateElements(1);
    auto* thigh = new ovSurfaceParticleSet;
    root.AddChild(thigh, false);
    thigh->SetParent(&root);
    thigh->SetSceneNodeName("Thigh");
    thigh->SetIteratorHint(1);
    thigh->CreateElements(1);
    for (ovCharacterGibSetType gibs : {ovCharacterGibSetType_HoverDroid, ovCharacterGibSetType_Default})
    {
        auto* burn = ovScheduledObjectArchive_FindFreeObject<ovBurnTeleportIn>();
        ASSERT_NE(burn, nullptr);
        burn->Begin(ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri, *body, 1.7f, 0.3f, gibs);
        ASSERT_EQ(burn->GetTransformCount(), 2);
        EXPECT_TRUE(burn->GetPart(0).m_enabled);
        // Only the thigh is left out, and only when a gib set is named that has a piece for it.
        // Body has no piece in the set, so it burns in both rounds.
        EXPECT_EQ(burn->GetPart(1).m_enabled, gibs == ovCharacterGibSetType_Default);
        burn->End();
    }
}

TEST_F(ovCharacterGibTest, ABounceSoundsAtItsImpulseOverFifty)
{
    // The volume is the impulse divided by 50 and held at 1: 25 gives 0.5, 50 just reaches 1, and
    // 80 would give 1.6 but stays at 1.
    EXPECT_FLOAT_EQ(ovCharacterGib::BounceVolume(25.0f), 0.5f);
    EXPECT_FLOAT_EQ(ovCharacterGib::BounceVolume(50.0f), 1.0f);
    EXPECT_FLOAT_EQ(ovCharacterGib::BounceVolume(80.0f), 1.0f);
}

// A piece with a box bouncing: the collision manager holds its entity, each step's contact is an event
// of the ground the test puts on it, and the sound system plays the metal bounce.
class ovCharacterGibBounceTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        ovSoundTest::Fixture::SetUp();
        // The sound gets its one sample before Start brings up the sound system, and the gib that
        // plays it is built only at the end of SetUp.
        WriteText({{"Gib_Metal", {"clank"}}});
        Start();
        ovSoundNode::SetMasterSfxVolume(1.0f);
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        // The collision manager and both materials have to be there before the gib is built, since
        // the gib's collision entity belongs to that manager.
        plCollisionManager::Startup(16, 64, 64, 8);
        plCollisionManager::CreateMaterial(ovCollisionEntity::c_strCharacterGib);
        m_ground = plCollisionManager::CreateMaterial("ground");
        m_ground->m_type = 1;
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_gibStep);
        auto* thigh = new spSceneNode;
        thigh->SetName("Thigh");
        thigh->SetParent(&m_scene);
        auto* node = new spSceneNode;
        node->SetName("thigh");
        node->SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f));
        m_gib = std::make_unique<ovCharacterGib>(node, 0, ovSoundList::Gib_Metal);
        // The thigh node itself is passed as the character. It lies at the origin, so the piece
        // starts there.
        m_gib->Begin(ovCharacterGibOccurance_Burst, thigh, mlVector3DZero, 0.0f, mlVector3DZero, mlVector3DZero);
    }
    void TearDown() override
    {
        // The gib goes first because its collision entity is held by the manager that the next
        // line shuts down.
        m_gib.reset();
        plCollisionManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        ovSoundTest::Fixture::TearDown();
    }

    // One step, touching the ground with the impulse when it is above 0.
    void Step(float impulse)
    {
        plCollisionEntity* entity = m_gib->GetCollisionEntity();
        ASSERT_NE(entity, nullptr);
        // TickSetup opens the entity's step, the contact is then entered, and Update reads it. No
        // contact may carry over into the next step: the test below runs 18 steps and expects only
        // its 5 contact steps to be counted.
        entity->TickSetup();
        if (impulse > 0.0f)
        {
            plCollisionEvent* event = entity->GetNextFreeEvent();
            ASSERT_NE(event, nullptr);
            event->m_material = m_ground;
            event->m_impulse = impulse;
            event->m_position = mlVector3D(1.0f, 2.0f, 0.0f);
            event->m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        }
        m_gib->Update();
    }
    // s_uniqueID is the number the next sound will get, so one less is that of the latest sound.
    // The difference between two calls is the number of sounds started in between.
    static uint32_t Started() { return ovOneShotSoundPlayer::s_uniqueID - 1; }

    float m_savedStep = 0.0f;
    spScene m_scene;
    plCollisionMaterial* m_ground = nullptr;
    std::unique_ptr<ovCharacterGib> m_gib;
};

TEST_F(ovCharacterGibBounceTest, TheFirstFourContactsSoundHalfASecondApart)
{
    ASSERT_NE(m_gib->GetCollisionEntity(), nullptr);
    const uint32_t before = Started();
    // Contacts at 0.125, 0.25, 0.875, 1.5 and 2.25 s.
    const float impulses[] = {25.0f, 80.0f, 0, 0, 0, 0, 60.0f, 0, 0, 0, 0, 10.0f, 0, 0, 0, 0, 0, 90.0f};
    const uint32_t sounded[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
    for (size_t i = 0; i < sizeof(impulses) / sizeof(impulses[0]); ++i)
    {
        Step(impulses[i]);
        EXPECT_EQ(Started() - before, sounded[i]) << "step " << i + 1;
        if (i == 0)
        {
            const ovSoundNode* node = nullptr;
            // The player can use any of its nodes, so the one playing this sound is found by its
            // unique number.
            for (int n = 0; n < ovOneShotSoundPlayer::c_nodeCount; ++n)
                if (ovOneShotSoundPlayer::Node(n).GetUniqueID() == Started())
                    node = &ovOneShotSoundPlayer::Node(n);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->GetSoundID(), ovSoundList::Gib_Metal);
            // The first impulse is 25, and 25 / 50 gives a volume of 0.5.
            EXPECT_FLOAT_EQ(node->GetEmitterVolume(), 0.5f);
        }
    }
    // The count covers every step with a contact, including the two that made no sound.
    EXPECT_EQ(m_gib->GetContactFrames(), 5);
}

TEST_F(ovCharacterGibBounceTest, TwentyOneContactStepsStartTheFade)
{
    // Twenty contact steps leave the life at its usual 3 s, though the age is already 2.5 s. The
    // next contact cuts the life to the current age, 21 * 0.125 = 2.625 s, so the fade starts at
    // once.
    for (int i = 0; i < 20; ++i)
        Step(1.0f);
    EXPECT_FLOAT_EQ(m_gib->GetLife(), 3.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_gib->GetLife(), 21 * c_gibStep);
    Step(0.0f);
    // One step into the fade of one second, the opacity is 1 - 0.125 = 0.875. This step has no
    // contact, so the fade needs no further touch to go on.
    EXPECT_NEAR(m_gib->GetSurfaceAnimation()->GetPartition(0).m_opacity, 0.875f, 1.0f / 64.0f);
}

TEST_F(ovCharacterGibBounceTest, HalfTheSoundingContactsPuffSmallSmokeFlatOnTheContact)
{
    using E = ovGraphicsEventsManager;
    // Each row has a name but no builder, and only the small smoke is given one below, so a puff
    // can come from no other pool.
    E::TableRow table[E::c_eventTypeCount];
    for (auto& row : table)
        row = E::TableRow{"row", nullptr};
    table[E::EventType_SmallCircleSmoke].m_builder = &ovBuildBehaviourPool<ovParticleEmitterBehaviour_SmallCircleSmoke>;
    spxEffectManager::Startup();
    ovDependancyManager::Startup();
    static const ovEmitterStemDistribution c_stems[] = {{50, 4, ovParticleEmitterType_Standard, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    E::Startup(table);
    // Two behaviours are needed: one for the expected puff, and a second that must stay without a
    // stem to prove that no other puff followed.
    ASSERT_GE(E::GetPoolSize(E::EventType_SmallCircleSmoke), 2);
    // GetBehaviour returns the next free behaviour without taking it: the gib's own puff below
    // ends up in this same object, and only then does another call return a different one.
    auto* first = static_cast<ovParticleEmitterBehaviour_SmallCircleSmoke*>(E::GetBehaviour(E::EventType_SmallCircleSmoke));
    ASSERT_NE(first, nullptr);

    // A draw below one half puffs: the ring lies in the plane of the contact's normal.
    SetNextRandom(0);
    Step(25.0f);
    ASSERT_NE(first->GetStem(), nullptr);
    EXPECT_FLOAT_EQ(first->GetStem()->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(first->GetStem()->GetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(first->GetStem()->GetPosition().z, 0.0f);
    // The product of two vectors is their dot product. Zero for both axes means that the ring is
    // at right angles to the contact's normal, flat on the ground.
    EXPECT_NEAR(first->m_axisU * mlVector3D(0.0f, 0.0f, 1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(first->m_axisV * mlVector3D(0.0f, 0.0f, 1.0f), 0.0f, 1e-5f);
    ovParticleEmitterBehaviour* second = E::GetBehaviour(E::EventType_SmallCircleSmoke);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // Within half a second of it a contact neither sounds nor puffs.
    SetNextRandom(0);
    Step(25.0f);
    EXPECT_EQ(second->GetStem(), nullptr);
    // Four empty steps put the next contact on step 7, at 0.875 s. That is 0.75 s after the first
    // sound and only the third contact, so it may sound again.
    for (int i = 0; i < 4; ++i)
        Step(0.0f);
    // A draw of one half or more sounds without a puff.
    const uint32_t before = Started();
    // 32768 is the draw of exactly one half, the smallest value that gives no puff, so this checks
    // the border itself.
    SetNextRandom(32768);
    Step(25.0f);
    EXPECT_EQ(Started() - before, 1u);
    EXPECT_EQ(second->GetStem(), nullptr);

    // The events manager goes first, then the stems that its emitters use, in the reverse order of
    // their creation.
    E::Shutdown();
    stems.reset();
    ovDependancyManager::Shutdown();
    spxEffectManager::Startup();
}

TEST_F(ovCharacterGibBounceTest, ABounceWithoutItsSoundPlayerIsFatal)
{
    // The statement runs in a child process, so clearing the player's instance there does not
    // affect this process or the tests after it.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            Step(10.0f);
        },
        "ovOneShotSoundPlayer not instantiated!");
}

} // namespace
