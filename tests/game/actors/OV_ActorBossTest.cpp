// The boss body base on an idol built here ("AnimProto_Idol": a root over its box "CollGeo_Body" and
// the clip "ROAR"), and on a helicopter-like model read through the model archive: the build, play
// and leaving play, switching on and off, the contacts of the box and the fatal reports.

#include "game/actors/OV_ActorBoss.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/render/scene/SP_MeshTestFixture.h"

#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/device/SP_VideoMemory.h"

#include <gtest/gtest.h>

#include <memory>

namespace bossBodyTest
{

// Attribute bit that the tests expect on the actor while it is in play and gone once it has left
// play.
constexpr uint32_t c_shown = 0x2;
// Read on the actor together with c_shown: an active body must show both bits, 0x1 | 0x2 = 0x3,
// and a body switched off must show neither.
constexpr uint32_t c_drawBox = 0x1;

// The idol's model: a root over the box and a plain node, and one clip.
class IdolModel
{
public:
    // The names given here have to match the ones Idol writes into its record, since a body finds
    // its prototype, clips and box by name. That is why the fixture makes this model before any
    // body. The box reaches from z = 0 to z = 3 and hangs beside "Head", which gives the fatal
    // cases a node that exists but is no box.
    IdolModel()
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Idol");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* box = new plxCollisionNode("", mlVector3D(-1.0f, -1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 3.0f));
        box->SetName("CollGeo_Body");
        box->SetParent(root, spSceneNode::c_last);
        bkTest::Node("Head", root);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Idol");
        m_set->AddAnimationSource(new bkTest::TestSource(1.0f, "ROAR"));
    }
    ~IdolModel()
    {
        delete m_set;
        delete m_prototype;
    }
    // The destructor deletes both raw pointers, so a copy would delete them a second time.
    IdolModel(const IdolModel&) = delete;
    IdolModel& operator=(const IdolModel&) = delete;

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

// The choices a test can vary; the rest of the record is fixed in Idol's constructor. Tests fill
// it by position, so Build{"CollGeo_Body", true, false} means box, useAnimationManager,
// findCollisionBox. A new field belongs at the end, or those lists would set other fields.
struct Build
{
    const char* box = "CollGeo_Body";
    bool useAnimationManager = true;
    bool findCollisionBox = true;
    const char* prototype = "AnimProto_Idol";
    // Null means there is no model to load from. The record takes over just the pointer, so the
    // description has to exist as long as a body may use it.
    const ovModelDescription* model = nullptr;
};

// The least concrete boss: it counts the contacts the base hands it.
class Idol : public ovActorBoss
{
public:
    // The record is a member of this class, so it can be filled only after the base constructor
    // has run; the real build therefore happens in PostBaseClassConstructor, called last. With
    // construct false the body stays unbuilt, which lets a test make the first call itself with a
    // null record.
    explicit Idol(const Build& build = Build(), bool construct = true)
    {
        m_record.m_prototypeName = build.prototype;
        m_record.m_sourceSetName = "AnimSourceSet_Idol";
        m_record.m_collisionBoxName = build.box;
        m_record.m_collisionTypeName = "BossEntity";
        m_record.m_modelDescription = build.model;
        if (construct)
            PostBaseClassConstructor(&m_record, build.useAnimationManager, build.findCollisionBox);
    }
    // Called from the most derived destructor because m_record and the overrides of this class
    // still exist here; in the base destructor both would be gone.
    ~Idol() override { PreBaseClassDestructor(); }

    void Update(float) override {}
    float GetHealth() const override { return 1.0f; }
    void SetHealth(float) override {}
    float GetMaxHealth() const override { return 1.0f; }
    bool IsDead() const override { return false; }
    mlVector3D GetPosition() override { return GetTransform().GetTranslation(); }
    mlQuaternion GetOrientation() override { return GetTransform().GetRotation(); }
    spSceneNode* GetNode() override { return m_animationActor; }
    int GetTargetPositionCount() override { return 0; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }

    // The three contact handlers keep the last contact: a later one overwrites it, and a null
    // pointer means that none has arrived since construction.
    void HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& normal) override
    {
        m_normalisationNode = node;
        m_normal = normal;
    }
    void HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data) override
    {
        m_objectNode = node;
        m_objectData = data;
    }
    void HandleWorldCollision(plxCollisionNode* node, plxCollisionNode::WorldCollisionData* data) override
    {
        m_worldNode = node;
        m_worldData = data;
    }

    // Held by value, so the address handed to the base stays good for the whole life of the body.
    ovActorBossStaticData m_record;
    plxCollisionNode* m_normalisationNode = nullptr;
    mlVector3D m_normal{0.0f, 0.0f, 0.0f};
    plxCollisionNode* m_objectNode = nullptr;
    plxCollisionNode::ObjectCollisionData* m_objectData = nullptr;
    plxCollisionNode* m_worldNode = nullptr;
    plxCollisionNode::WorldCollisionData* m_worldData = nullptr;
};

class ovActorBossTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        // The user partition is a global shared by the whole process, so the old one is kept for
        // TearDown to put back.
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_partition;
        m_device->SetVideoPartition(m_partition);
        m_trees = std::make_unique<ovSceneTreeManager>(m_scene, false, false);
        m_model = std::make_unique<IdolModel>();
    }
    // Takes things down against the order of SetUp. A body still in play hangs under a node of
    // m_trees and uses the model, so it goes before both; the collision and animation managers
    // stay up until the objects built on them are gone.
    void TearDown() override
    {
        m_body.reset();
        m_model.reset();
        m_trees.reset();
        delete m_partition;
        g_videoMemoryUserPartition = m_savedPartition;
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spTest::MeshFixture::TearDown();
    }

    // Builds a default body on the first call and enters play on every call. A test that wants
    // another build sets m_body beforehand. The body must be out of play when this is called,
    // because a second Initialise without an Uninitialise between is fatal.
    Idol& InPlay(const mlVector3D& at = mlVector3D(1.0f, 2.0f, 3.0f))
    {
        if (!m_body)
            m_body = std::make_unique<Idol>();
        m_body->Initialise(at, mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // The parent an actor is expected to have while in play; out of play it has none.
    spSceneNode* CreatureNode() const { return m_trees->GetAttachNode(ovManagedNodeType_Creature); }

    spSceneNode m_scene;
    std::unique_ptr<ovSceneTreeManager> m_trees;
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
    std::unique_ptr<IdolModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "Idol"};
    std::unique_ptr<Idol> m_body;
};

TEST_F(ovActorBossTest, TheBuildFindsTheBoxAndPutsTheSurfaceAnimationOnTopOfTheModel)
{
    Idol body;
    bkAnimationActor* actor = body.GetActor();
    ASSERT_NE(actor, nullptr);
    plxCollisionNode* box = body.GetCollisionNode();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box, actor->FindNode("CollGeo_Body"));
    EXPECT_EQ(box->GetTypeName(), kswString("BossEntity"));
    // Building names the box but does not register it: the entity appears with Initialise and goes
    // again with Uninitialise or SetActive(false).
    EXPECT_EQ(box->GetEntity(), nullptr);
    // The surface animation is the actor's only child, over the model's root.
    ASSERT_NE(body.GetSurfaceAnimation(), nullptr);
    EXPECT_EQ(actor->GetChildCount(), 1);
    EXPECT_EQ(actor->GetFirstChild(), body.GetSurfaceAnimation());
    // Two steps up from "Head", past "root", stands the surface animation, so it sits between the
    // actor and the whole model.
    EXPECT_EQ(actor->FindNode("Head")->GetParent()->GetParent(), body.GetSurfaceAnimation());
    EXPECT_EQ(body.GetBossCollisionHandler(), nullptr);
    EXPECT_FALSE(body.IsInitialised());
    // Without a local transform the body stands at the identity.
    ASSERT_EQ(actor->GetLocalToParentTransform(), nullptr);
    const mlTransform identity = body.GetTransform();
    EXPECT_FLOAT_EQ(identity.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(identity.GetTranslation().x, 0.0f);
    EXPECT_FLOAT_EQ(identity.GetRotation().w, 1.0f);
    // The new value reaches the stored scale alone: 0.5 is kept there while GetGlobalSpeedScale
    // still answers 1.0.
    body.SetGlobalSpeedScale(0.5f);
    EXPECT_FLOAT_EQ(body.GetGlobalSpeedScale(), 1.0f);
    EXPECT_FLOAT_EQ(body.GetStoredGlobalSpeedScale(), 0.5f);
}

TEST_F(ovActorBossTest, InPlayAndOutAgainAnyNumberOfTimesWithOneHandler)
{
    Idol& body = InPlay();
    bkAnimationActor* actor = body.GetActor();
    plxCollisionNode* box = body.GetCollisionNode();
    // The first Initialise made this handler, as a freshly built body has none. The loop compares
    // against this pointer, so a handler made anew on a later entry would fail.
    ovActorBossCollisionHandler* handler = body.GetBossCollisionHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetBoss(), &body);
    // Each round starts in play and ends with InPlay, so from the second round on the checks at
    // the top examine a re-entry and not the first entry.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        EXPECT_TRUE(body.IsInitialised());
        EXPECT_EQ(body.GetCreature(), &m_creature);
        EXPECT_FALSE(actor->m_suspended);
        EXPECT_EQ(actor->GetAttributes() & c_shown, c_shown);
        EXPECT_EQ(actor->GetParent(), CreatureNode());
        EXPECT_FLOAT_EQ(body.GetTransform().GetTranslation().y, 2.0f);
        EXPECT_NE(box->GetEntity(), nullptr);
        EXPECT_FALSE(box->IsDisabled());
        EXPECT_EQ(box->GetUserData(), &m_creature);
        EXPECT_EQ(box->GetCollisionHandler(), handler);
        EXPECT_EQ(body.GetBossCollisionHandler(), handler);

        // A clip left playing is stopped by the next entry into play.
        bkAnimationController* roar = actor->GetController(kswString("ROAR"));
        roar->SetPlaying(true);
        // Any weight other than 1.0 would do: it makes the reset visible that the entry at the end
        // of the round must perform.
        roar->SetWeight(0.25f);
        body.Uninitialise();
        EXPECT_FALSE(body.IsInitialised());
        // Leaving play already stops the clip, which is why it has to be started again below
        // before the entry can be seen to stop it.
        EXPECT_FALSE(roar->IsPlaying());
        EXPECT_TRUE(actor->m_suspended);
        EXPECT_EQ(actor->GetAttributes() & c_shown, 0u);
        EXPECT_EQ(actor->GetParent(), nullptr);
        EXPECT_EQ(box->GetEntity(), nullptr);
        EXPECT_TRUE(box->IsDisabled());
        EXPECT_EQ(box->GetAttributes() & c_shown, 0u);

        // Out of play a second Uninitialise changes nothing.
        actor->SetParent(&m_scene);
        // Parent, shown bit and clip are now in states that a working Uninitialise would undo, so
        // their survival shows that the second call left the body alone.
        actor->SetAttribute(c_shown, true);
        roar->SetPlaying(true);
        body.Uninitialise();
        EXPECT_EQ(actor->GetParent(), &m_scene);
        EXPECT_EQ(actor->GetAttributes() & c_shown, c_shown);
        EXPECT_TRUE(roar->IsPlaying());
        // The actor is taken off the scene by hand because the ignored Uninitialise did not do it,
        // and the next entry starts from a loose actor as the first one did.
        actor->SetParent(nullptr);

        InPlay();
        EXPECT_FALSE(roar->IsPlaying());
        // Back from 0.25, so entering play restores the weight as well as stopping the clip.
        EXPECT_FLOAT_EQ(roar->GetWeight(), 1.0f);
    }
}

TEST_F(ovActorBossTest, SwitchingOnAndOffShowsAndFreezesTheBodyAndItsBox)
{
    Idol& body = InPlay();
    bkAnimationActor* actor = body.GetActor();
    plxCollisionNode* box = body.GetCollisionNode();
    // The body starts active, so the first false is a real change; the second false shows that
    // switching off still works after switching back on.
    for (bool active : {false, true, false})
    {
        body.SetActive(active);
        EXPECT_EQ(actor->m_suspended, !active) << active;
        EXPECT_EQ(actor->GetAttributes() & (c_shown | c_drawBox), active ? c_shown | c_drawBox : 0u) << active;
        EXPECT_EQ(box->IsDisabled(), !active) << active;
        // Switching off also takes the box out of the physics scene, beyond disabling it, and
        // switching on registers it again.
        EXPECT_EQ(box->GetEntity() != nullptr, active) << active;
    }
}

TEST_F(ovActorBossTest, WithoutABoxItsModelsBoxIsLeftAlone)
{
    // The record still names the box that the model has; the false flag alone keeps the build from
    // looking for it. Set before InPlay, which would otherwise build a default body.
    m_body = std::make_unique<Idol>(Build{"CollGeo_Body", true, false});
    Idol& body = InPlay();
    EXPECT_EQ(body.GetCollisionNode(), nullptr);
    EXPECT_EQ(body.GetBossCollisionHandler(), nullptr);
    auto* box = static_cast<plxCollisionNode*>(body.GetActor()->FindNode("CollGeo_Body"));
    // Handler and user data are read after the first entry into play, so the comparison covers the
    // switching, the leaving and the second entry.
    const plxCollisionNode::CollisionHandler* defaultHandler = box->GetCollisionHandler();
    const void* ownData = box->GetUserData();
    body.SetActive(false);
    body.SetActive(true);
    body.Uninitialise();
    InPlay();
    EXPECT_EQ(box->GetTypeName(), kswString(""));
    EXPECT_EQ(box->GetEntity(), nullptr);
    EXPECT_EQ(box->GetUserData(), ownData);
    EXPECT_EQ(box->GetCollisionHandler(), defaultHandler);
    EXPECT_EQ(body.GetActor()->GetParent(), CreatureNode());
}

TEST_F(ovActorBossTest, TheHandlerPassesEachContactWithItsNodeToTheBoss)
{
    Idol& body = InPlay();
    plxCollisionNode* box = body.GetCollisionNode();
    // Taken from the box and not from the boss, so the test also relies on Initialise having
    // installed the handler. The contacts are made by hand and no physics step runs.
    plxCollisionNode::CollisionHandler* handler = box->GetCollisionHandler();
    handler->HandleCollisionNormalisation(box, mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(body.m_normalisationNode, box);
    EXPECT_FLOAT_EQ(body.m_normal.z, 1.0f);
    plxCollisionNode::ObjectCollisionData object{};
    // The handler gets just the contact record and must read the node out of it to give the boss
    // its first argument. The record's own address is expected to arrive, not that of a copy.
    object.m_node = box;
    object.m_otherType = 0x8;
    handler->HandleObjectCollision(&object);
    EXPECT_EQ(body.m_objectNode, box);
    EXPECT_EQ(body.m_objectData, &object);
    plxCollisionNode::WorldCollisionData world{};
    world.m_node = box;
    handler->HandleWorldCollision(&world);
    EXPECT_EQ(body.m_worldNode, box);
    EXPECT_EQ(body.m_worldData, &world);
}

TEST_F(ovActorBossTest, EachFaultIsFatalWithItsMessage)
{
    const struct
    {
        // A plain function pointer, so the lambdas can capture nothing and receive the fixture's
        // creature as an argument.
        void (*run)(ovTest::RecordingCreature& creature);
        const char* message;
    } cases[] = {
        {[](ovTest::RecordingCreature&) {
             // The constructor has already made the first call, so this one is the second.
             Idol body;
             body.PostBaseClassConstructor(&body.m_record, true, true);
         },
         "\\[ovActorBoss::PostBaseClassConstructor\\] This startup function should not be called twice\\."},
        {[](ovTest::RecordingCreature&) {
             // Left unbuilt, so that the null record meets the check for static data and not the
             // check for a second call.
             Idol body(Build(), false);
             body.PostBaseClassConstructor(nullptr, true, true);
         },
         "ovActorBoss::ovActorBoss no static data\n"},
        {[](ovTest::RecordingCreature&) { Idol body(Build{"CollGeo_Mouth"}); },
         "ovActorBoss::Initialise Failed to find collision node for actor .*, collisionbox CollGeo_Mouth\n"},
        // A node of the name that is no box is not taken.
        {[](ovTest::RecordingCreature&) { Idol body(Build{"Head"}); },
         "ovActorBoss::Initialise Failed to find collision node for actor .*, collisionbox Head\n"},
        {[](ovTest::RecordingCreature& creature) {
             Idol body;
             body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &creature);
             body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &creature);
         },
         "ovActorBoss::Initialise already initialised\n"},
        {[](ovTest::RecordingCreature&) {
             Idol body;
             body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, nullptr);
         },
         "ovActorBoss::Initialise no creature\n"},
    };
    // Each death statement runs in a child process, so a body that dies half built leaves the
    // fixture as it was. The messages are regular expressions matched against stderr: literal
    // brackets are escaped and ".*" covers the actor's name.
    for (const auto& c : cases)
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                c.run(m_creature);
            },
            c.message);
}

// A model "heli" on the host in "bosses" holding the prototype "AnimProto_Heli".
TEST_F(ovActorBossTest, AnUnknownPrototypeIsLoadedThroughTheModelArchiveAndGivenBackAtTheEnd)
{
    {
        // This tree serves to write the file and leaves scope before any body is built.
        spSceneNode root;
        root.SetName("heli");
        spSceneNode* prototype = bkAnimationPrototypeMaker::CreateInstance();
        prototype->SetName("AnimProto_Heli");
        prototype->SetParent(&root);
        bkTest::Node("Rotor", bkTest::Node("god", prototype));
        // Folder, zip and entry name follow from the description used below: "bosses" and "heli"
        // lead to bosses/heli.zip with heli.sbin inside.
        Write("host/bosses/heli.zip", hrTest::MakeZip({{"heli.sbin", WriteTree(root)}}));
    }
    ovModelArchive archive;
    const ovModelDescription description("heli", "bosses", 0, ovManagedNodeType_None);
    Build build;
    // The fixture's model supplies "AnimProto_Idol" alone, so this name is not known yet and the
    // build has to turn to the description.
    build.prototype = "AnimProto_Heli";
    build.useAnimationManager = false;
    // The heli has no "CollGeo_Body", and looking for it would be fatal.
    build.findCollisionBox = false;
    build.model = &description;
    // Kept outside the inner scope to compare the node handed out later with the one the first
    // body used.
    spSceneNode* model = nullptr;
    {
        Idol body(build);
        model = body.GetModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(archive.GetSourceCount(), 1);
        ASSERT_NE(body.GetActor(), nullptr);
        EXPECT_NE(body.GetActor()->FindNode("Rotor"), nullptr);
        // Now the library knows the prototype: a second body loads nothing.
        Idol second(build);
        // A null model marks a body that loaded nothing and so has nothing to give back. Being
        // declared later, it is destroyed first, while the body that holds the load still exists.
        EXPECT_EQ(second.GetModel(), nullptr);
        EXPECT_NE(second.GetActor()->FindNode("Rotor"), nullptr);
        EXPECT_EQ(archive.GetSourceCount(), 1);
    }
    // Given back: the next load hands the cached source out again, no clone.
    spSceneNode* again = archive.Load(description);
    EXPECT_EQ(again, model);
    EXPECT_EQ(archive.GetCloneCount(*model), 0);
    // The test's own load has to be returned too, since here no body does it.
    archive.ReleaseModel(*again);
}

} // namespace bossBodyTest
