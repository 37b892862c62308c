/*
 * Checks how an animation actor copies a prototype's nodes, runs its controllers, skips work while
 * unseen, and is written, read and cloned. A typical case registers a prototype by name through a
 * helper and asks the manager for an actor of that name. The test sources append their calls to
 * one shared log, so the order of updates, resets and applies can be compared as a list of
 * strings. The embedded cases go through bytes instead: a block is written by hand, read back as a
 * node, and then BuildEmbeddedActors turns the names it carries into a model and controllers.
 */
#include "animation/BK_AnimationActor.h"

#include "BK_AnimationTestHelpers.h"
#include "BK_SplineTestHelpers.h"

#include "animation/BK_AnimationSourceSet.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/SP_TestVertexSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using bkTest::CallLog;
using bkTest::TestSource;
using Log = std::vector<std::string>;

class bkAnimationActorTest : public bkTest::AnimationFixture
{
};

struct NameCase
{
    const char* prototype;
    const char* actor;
};

TEST_F(bkAnimationActorTest, NameComesFromThePrototype)
{
    // The prefix is dropped only when the name begins with exactly "AnimProto_". "Big_Robot" shows
    // that the cut comes after the prefix and not at the last underscore.
    const NameCase cases[] = {{"AnimProto_Robot", "Robot"},
                              {"AnimProto_Big_Robot", "Big_Robot"},
                              {"Robot_AnimProto", "Robot_AnimProto"},
                              {"AnimProtoX_Robot", "AnimProtoX_Robot"},
                              {"Robot", "Robot"}};
    for (const NameCase& c : cases)
    {
        // CreateActor finds the prototype by name, so it has to exist first. Both objects go at
        // the end of each pass, the actor before its prototype, which leaves the next name a fresh
        // start.
        std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype(c.prototype));
        std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor(c.prototype));
        ASSERT_NE(actor, nullptr) << c.prototype;
        EXPECT_STREQ(actor->GetName(), c.actor) << c.prototype;
    }
}

TEST_F(bkAnimationActorTest, CopiesThePrototypeTreeWithNodeRecordsInPreOrder)
{
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("AnimProto_Robot"));
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("AnimProto_Robot"));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetPrototype(), prototype.get());
    EXPECT_EQ(actor->GetFirstChild(), actor->GetRoot());
    EXPECT_TRUE(actor->HasAttribute(spSceneNodeAttribute_Visible));
    // The position of a name here is its record index, so this order and the index 2 used for
    // "leg" below depend on the tree that MakePrototype builds.
    const char* const names[] = {"root", "hip", "leg", "arm"};
    ASSERT_EQ(actor->GetNodeCount(), 4);
    spSceneNode* model = prototype->GetFirstChild();
    for (int i = 0; i < 4; ++i)
    {
        bkAnimationActorNodeData* record = actor->GetNodeData(i);
        EXPECT_STREQ(record->m_node->GetName(), names[i]);
        EXPECT_STREQ(record->m_prototypeNode->GetName(), names[i]);
        // A record pairs the actor's own copy with the node it came from. If both were the same
        // node, moving the actor would also move the prototype.
        EXPECT_NE(record->m_node, record->m_prototypeNode);
        EXPECT_TRUE(record->m_node->IsDescendentOf(actor.get()) || record->m_node == actor->GetRoot());
        EXPECT_TRUE(record->m_prototypeNode == model || record->m_prototypeNode->IsDescendentOf(model));
    }
    EXPECT_EQ(actor->GetNodeData("leg"), actor->GetNodeData(2));
    EXPECT_EQ(actor->GetNodeData("missing"), nullptr);
    // Index getters are range-checked.
    EXPECT_EQ(actor->GetNodeData(-1), nullptr);
    // Index 4 is one past the last record. No controller is registered in this test, so even
    // controller index 0 is out of range.
    EXPECT_EQ(actor->GetNodeData(4), nullptr);
    EXPECT_EQ(actor->GetNode(4), nullptr);
    EXPECT_EQ(actor->GetController(0), nullptr);
    EXPECT_EQ(actor->GetController(-1), nullptr);
}

TEST_F(bkAnimationActorTest, ResetsRestoreThePrototypePose)
{
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("P"));
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("P"));
    bkAnimationActorNodeData* hip = actor->GetNodeData("hip");
    bkAnimationActorNodeData* arm = actor->GetNodeData("arm");
    // Every value set here differs from the one expected after the resets, so a reset that did
    // nothing would be noticed.
    hip->m_node->SetPosition(mlVector3D(5.0f, 5.0f, 5.0f));
    hip->m_node->SetScale(3.0f);
    arm->m_node->SetScale(0.5f);
    arm->m_node->SetOrientation(mlQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
    hip->ResetTranslation();
    hip->ResetScale();
    arm->ResetScale();
    arm->ResetRotation();
    bkTest::ExpectNear(hip->m_node->GetPosition(), mlVector3D(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(hip->m_node->GetScale(), 1.0f);
    // The arm goes back to 2 and not to 1, which shows that the reset takes the prototype's value
    // rather than a neutral scale.
    EXPECT_EQ(arm->m_node->GetScale(), 2.0f);
    bkTest::ExpectNear(arm->m_node->GetOrientation(), mlQuaternionIdentity);
}

TEST_F(bkAnimationActorTest, ControllersRunInPriorityOrderAndRegistrationOrderForTies)
{
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("P"));
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("P"));
    // The last argument is the priority, and lower values run first. Second and third tie at 0.5,
    // so their registration order decides, and first comes last with 1.
    TestSource first(1.0f, "first", 1.0f), second(1.0f, "second", 0.5f), third(1.0f, "third", 0.5f);
    actor->RegisterAnimation(&first);
    actor->RegisterAnimation(&second);
    actor->RegisterAnimation(&third);
    EXPECT_EQ(actor->GetController(0)->GetName(), "first"); // index order is registration order
    actor->UpdateAnimation(0.1f);
    // Update and reset alternate for each controller, but the applies start only after the last
    // reset. An apply in between could have its result wiped by the reset of a later controller.
    EXPECT_EQ(CallLog(), (Log{"Update second", "Reset second", "Update third", "Reset third", "Update first",
                              "Reset first", "Apply second", "Apply third", "Apply first"}));

    // A new priority re-sorts at once; the same value changes nothing.
    CallLog().clear();
    // The priorities are now 1, 0.5 and 2 for first, second and third. That gives the order
    // second, first, third, although the controllers keep their indices.
    actor->GetController(2)->SetPriority(2.0f);
    actor->GetController(0)->SetPriority(1.0f);
    // The first update used up the seen state a new actor starts with. Without this flag the
    // second one would log no applies, and the last three entries would not be the ones to
    // compare.
    actor->m_alwaysApply = true;
    actor->UpdateAnimation(0.1f);
    EXPECT_EQ(std::vector<std::string>(CallLog().end() - 3, CallLog().end()),
              (Log{"Apply second", "Apply first", "Apply third"}));
}

TEST_F(bkAnimationActorTest, RegisteringASetAppendsAController)
{
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("P"));
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("P"));
    TestSource a(1.0f, "a"), b(1.0f, "b");
    actor->RegisterAnimation(&a);
    actor->RegisterAnimation(&b);
    std::unique_ptr<bkAnimationSourceSet> set(new bkAnimationSourceSet);
    set->AddAnimationSource(new TestSource(1.0f, "c", 0.1f));
    set->AddAnimationSource(new TestSource(1.0f, "d", 0.9f));
    set->AddAnimationSource(new TestSource(1.0f, "c", 0.2f));
    // Each source in the set gets a controller of its own behind the two already there, in the
    // order of the set. The priorities 0.1, 0.9 and 0.2 have no effect on the indices.
    actor->RegisterAnimation(set.get());
    // The cast selects the overload for sets. A null set adds nothing, so the count stays at 2 + 3
    // = 5.
    actor->RegisterAnimation(static_cast<bkAnimationSourceSet*>(nullptr));
    ASSERT_EQ(actor->GetControllerCount(), 5);
    const char* const names[] = {"a", "b", "c", "d", "c"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(actor->GetController(i)->GetName(), names[i]);
    // By name: the first in index order.
    EXPECT_EQ(actor->GetController("c"), actor->GetController(2));
    EXPECT_EQ(actor->GetController("none"), nullptr);
    EXPECT_EQ(actor->GetController(5), nullptr);
    actor->ResizeControllerArray(2);
    EXPECT_EQ(actor->GetControllerCount(), 2);
}

TEST_F(bkAnimationActorTest, ApplyRunsOnlyWhenTheLastCullSawTheActor)
{
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("P"));
    // The radius of 5 decides both which depths count as visible and the levels of detail expected
    // at the end of the test.
    prototype->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 5.0f));
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("P"));
    actor->SetPosition(mlVector3D(0.0f, 0.0f, 10.0f));
    TestSource walk(1.0f, "walk");
    bkAnimationController* controller = actor->RegisterAnimation(&walk);
    controller->SetPlaying(true);
    // The source lasts 1 s while the steps below add up to 1.25 s, so the playback has to wrap for
    // all of them to count.
    controller->SetPlaybackType(bkAnimationPlaybackType::loop);
    bkTest::CullWalk cull;

    // One row is one call of UpdateAnimation. The rows run in order on the same actor, so each
    // starts with the seen state that the previous one left.
    struct Step
    {
        const char* what;
        bool cull;
        float depth; // of the actor in front of the camera while culled
        bool alwaysApply;
        bool applies;
    };
    // The second row differs from the first only in coming later: an update uses up the seen
    // state, and without a new cull the next one no longer applies.
    const Step steps[] = {
        {"new actors start seen", false, 0.0f, false, true},
        {"not culled since", false, 0.0f, false, false},
        {"culled outside the view", true, -100.0f, false, false},
        {"culled into the list", true, 10.0f, false, true},
        {"forced by the game", false, 0.0f, true, true},
    };
    for (const Step& step : steps)
    {
        CallLog().clear();
        actor->m_alwaysApply = step.alwaysApply;
        if (step.cull)
        {
            // At depth -100 the sphere of radius 5 lies wholly behind the camera, so a cull does
            // take place but does not mark the actor as seen.
            actor->SetPosition(mlVector3D(0.0f, 0.0f, step.depth));
            cull.Run(*actor);
        }
        actor->UpdateAnimation(0.25f);
        Log expected = {"Update walk", "Reset walk"};
        if (step.applies)
            expected.push_back("Apply walk");
        EXPECT_EQ(CallLog(), expected) << step.what;
        // The level is -1 after the update even in the row where the cull has just accepted the
        // actor, so a level has to be read between the cull and the next update.
        EXPECT_EQ(actor->GetLOD(), -1.0f) << step.what;
    }
    // Time also advances in the two steps that do not apply; had they been left out, it would
    // stand at 0.75.
    EXPECT_FLOAT_EQ(controller->GetTime(), 0.25f); // five steps of a quarter on a 1 s loop

    // The level of detail: bounding radius against half the view at the actor's depth.
    actor->SetPosition(mlVector3D(0.0f, 0.0f, 10.0f));
    // No update runs between the culls from here on, so the levels are not set back to -1 and
    // build on one another.
    EXPECT_GT(cull.Run(*actor), 0);
    // Radius 5 at depth 10 gives 5 / 10 = 0.5, and at depth 2.5 it gives 5 / 2.5 = 2.
    EXPECT_FLOAT_EQ(actor->GetLOD(), 0.5f);
    actor->SetPosition(mlVector3D(0.0f, 0.0f, 2.5f));
    cull.Run(*actor); // the larger value wins
    EXPECT_FLOAT_EQ(actor->GetLOD(), 2.0f);
    // The centre is now behind the camera, though the sphere still reaches past it. Radius over
    // depth would be negative here; the expected level is 1, and it replaces the 2 from before
    // although it is smaller.
    actor->SetPosition(mlVector3D(0.0f, 0.0f, -1.0f));
    cull.Run(*actor);
    EXPECT_EQ(actor->GetLOD(), 1.0f);
    // Without a traversal the cull does nothing.
    actor->Cull();
}

TEST_F(bkAnimationActorTest, SuspendedActorsDoNothing)
{
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("P"));
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("P"));
    TestSource walk(1.0f, "walk");
    bkAnimationController* controller = actor->RegisterAnimation(&walk);
    controller->SetPlaying(true);
    actor->m_suspended = true;
    // The update goes through the manager, which reaches the actor without the test passing it in.
    bkAnimationManager::Update(0.5f);
    EXPECT_TRUE(CallLog().empty());
    EXPECT_EQ(controller->GetTime(), 0.0f);
    actor->m_suspended = false;
    bkAnimationManager::Update(0.5f);
    // Only the second half second counts. A time of 1 would mean that the suspended period was
    // made up afterwards.
    EXPECT_EQ(controller->GetTime(), 0.5f);
}

TEST_F(bkAnimationActorTest, ManagerRegistriesFindByExactName)
{
    // With no prototype registered the creation fails, and the failed attempt must not leave an
    // actor behind in the registry.
    EXPECT_EQ(bkAnimationManager::CreateActor("Robot"), nullptr);
    EXPECT_EQ(bkAnimationManager::GetActorCount(), 0);
    bkAnimationManager::Update(0.1f); // no actors: nothing

    std::unique_ptr<bkAnimationPrototype> a(bkTest::MakePrototype("Robot"));
    std::unique_ptr<bkAnimationPrototype> b(bkTest::MakePrototype("Robot"));
    // Prototypes of equal name are expected in order of address. The allocator may place the
    // second one lower, so the test sorts the pointers itself instead of relying on the order of
    // creation.
    bkAnimationPrototype* lower = a.get() < b.get() ? a.get() : b.get();
    bkAnimationPrototype* higher = a.get() < b.get() ? b.get() : a.get();
    EXPECT_EQ(bkAnimationManager::FindPrototype("Robot"), lower);
    // One name too short and one too long rule out a match by prefix in either direction.
    EXPECT_EQ(bkAnimationManager::FindPrototype("Robo"), nullptr);
    EXPECT_EQ(bkAnimationManager::FindPrototype("Robot2"), nullptr);
    EXPECT_EQ(bkAnimationManager::GetFirstPrototype(), lower);
    EXPECT_EQ(bkAnimationManager::GetNextPrototype(lower), higher);
    EXPECT_EQ(bkAnimationManager::GetNextPrototype(higher), nullptr);
    // Created directly and never given a name, this prototype is not in the registry, so there is
    // no position to continue from.
    bkAnimationPrototype unregistered;
    EXPECT_EQ(bkAnimationManager::GetNextPrototype(&unregistered), nullptr);

    std::unique_ptr<bkAnimationSourceSet> set(new bkAnimationSourceSet);
    set->SetName("Moves");
    EXPECT_EQ(bkAnimationManager::FindSourceSet("Moves"), set.get());
    EXPECT_EQ(bkAnimationManager::GetNextSourceSet(set.get()), nullptr);

    // Shutdown forgets the objects without deleting them.
    bkAnimationManager::Shutdown();
    EXPECT_EQ(bkAnimationManager::FindSourceSet("Moves"), nullptr);
    EXPECT_EQ(bkAnimationManager::FindPrototype("Robot"), nullptr);
    // Reading the name through the old pointer shows that the set still exists. The unique_ptrs
    // remain the owners and delete the objects when the test ends.
    EXPECT_STREQ(set->GetName(), "Moves");
}

// The binary bytes of an actor node block with an embed record, as a scene file holds it.
std::string EmbeddedActorBytes(const char* actorName, const char* prototype, const char* set,
                               const char* source, float time, int version = 1)
{
    return bkTest::WriteBytes(
        [&](hrSerialiser& s)
        {
            kswString name = actorName;
            // The order of the calls is the layout of the block: version, three names, start time,
            // then the data of the base node. The reader expects the same order, so a change on
            // one side needs the same change on the other.
            s.BeginBlock("bkAnimationActor", &name);
            s.Serialise(version);
            kswString strings[] = {prototype, set, source};
            for (kswString& string : strings)
                s.StringData(string);
            s.Serialise(time);
            // A plain node supplies the base part, since only the actor's name and embed record
            // matter to these tests.
            spSceneNode base;
            base.SerialiseData(s);
            s.EndBlock();
        });
}

spSceneNode* ReadNode(const std::string& bytes)
{
    // Stays null when no node could be made, which is why the callers check it first. They also
    // take over the returned node and wrap it in a unique_ptr.
    spSceneNode* node = nullptr;
    EXPECT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s)
                                  { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
    return node;
}

TEST_F(bkAnimationActorTest, EmbeddedActorIsBuiltFromItsNames)
{
    // The prototype and the set have to be registered under these names before the build, which
    // looks them up by the strings in the block.
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("AnimProto_Robot"));
    std::unique_ptr<bkAnimationSourceSet> set(new bkAnimationSourceSet);
    set->SetName("Moves");
    set->AddAnimationSource(new TestSource(2.0f, "walk"));
    set->AddAnimationSource(new TestSource(2.0f, "run"));

    std::unique_ptr<spSceneNode> node(
        ReadNode(EmbeddedActorBytes("Bot", "AnimProto_Robot", "Moves", "run", 0.5f)));
    ASSERT_NE(node, nullptr);
    // The type is checked before the static_cast below, which would accept any other kind of node
    // without complaint.
    ASSERT_EQ(node->GetTypeInformation(), bkAnimationActor::GetStaticTypeInformation());
    bkAnimationActor* actor = static_cast<bkAnimationActor*>(node.get());
    ASSERT_NE(actor->GetEmbedData(), nullptr);
    EXPECT_EQ(actor->GetEmbedData()->m_sourceName, "run");
    // Reading only stores the names; there is no model until BuildEmbeddedActors runs.
    EXPECT_EQ(actor->GetNodeCount(), 0);

    bkTest::ErrorCapture errors;
    bkAnimationManager::BuildEmbeddedActors();
    EXPECT_TRUE(errors.messages.empty());
    // The record is gone once the actor is built. The second build further down therefore adds
    // nothing, and the count stays at 2 instead of doubling.
    EXPECT_EQ(actor->GetEmbedData(), nullptr);
    EXPECT_EQ(actor->GetNodeCount(), 4);
    ASSERT_EQ(actor->GetControllerCount(), 2);
    // Both sources of the set get a controller, but only the one named in the block plays,
    // starting from the stored time of 0.5.
    EXPECT_FALSE(actor->GetController("walk")->IsPlaying());
    EXPECT_TRUE(actor->GetController("run")->IsPlaying());
    EXPECT_EQ(actor->GetController("run")->GetTime(), 0.5f);
    bkAnimationManager::BuildEmbeddedActors(); // done once
    EXPECT_EQ(actor->GetControllerCount(), 2);
}

TEST_F(bkAnimationActorTest, EmbeddedActorReportsWhatIsMissing)
{
    std::unique_ptr<spSceneNode> node(
        ReadNode(EmbeddedActorBytes("Bot", "Ghost", "NoSet", "NoSource", 0.0f)));
    ASSERT_NE(node, nullptr);
    bkTest::ErrorCapture errors;
    bkAnimationManager::BuildEmbeddedActors();
    // One pass reports all three misses, so the build carries on after each. The first message
    // still says Bot and the others say Ghost, because by then the actor has been renamed after
    // the placeholder prototype.
    EXPECT_EQ(errors.messages, (Log{"Embedded actor Bot could not find prototype Ghost\n",
                                    "Embedded actor Ghost could not find source set NoSet\n",
                                    "Embedded actor Ghost could not find source NoSource\n"}));
    // The placeholder prototype takes the missing name and is registered.
    std::unique_ptr<bkAnimationPrototype> placeholder(bkAnimationManager::FindPrototype("Ghost"));
    ASSERT_NE(placeholder, nullptr);
    // The actor is built on the placeholder rather than left without a prototype.
    EXPECT_EQ(static_cast<bkAnimationActor*>(node.get())->GetPrototype(), placeholder.get());
    EXPECT_FALSE(placeholder->HasAttribute(0x2));
    EXPECT_TRUE(placeholder->HasAttribute(spSceneNodeAttribute_KeepName));
}

TEST_F(bkAnimationActorTest, MissingPrototypeStandsInAsAUnitCube)
{
    spTest::TestRenderDevice device;
    // Vertex sets kept in memory are counted while they live, so the test can tell whether the
    // geometry of the cube is freed.
    spTest::UseMemoryVertexSets(device);
    // Taken before anything is built, so the comparison at the end does not depend on sets left
    // over from elsewhere.
    const int live = spTest::MemoryVertexSet::s_live;
    std::unique_ptr<spSceneNode> node(
        ReadNode(EmbeddedActorBytes("Bot", "Ghost", "NoSet", "NoSource", 0.0f)));
    ASSERT_NE(node, nullptr);
    bkTest::ErrorCapture errors;
    bkAnimationManager::BuildEmbeddedActors();
    std::unique_ptr<bkAnimationPrototype> placeholder(bkAnimationManager::FindPrototype("Ghost"));
    ASSERT_NE(placeholder, nullptr);
    spSceneNode* cube = placeholder->GetFirstChild();
    ASSERT_NE(cube, nullptr);
    EXPECT_STREQ(cube->GetName(), "cube");
    EXPECT_EQ(cube->GetNextSibling(), nullptr);
    // Both are released by hand instead of at the end of the scope, because the count can only be
    // compared once they are gone.
    node.reset();
    placeholder.reset();
    EXPECT_EQ(spTest::MemoryVertexSet::s_live, live);
}

TEST_F(bkAnimationActorTest, NewerActorBlockIsReportedAndSkipped)
{
    bkTest::ErrorCapture errors;
    // The last argument raises the version to 2, while the code knows 1. A node still comes back,
    // but the strings behind the version must not end up in an embed record.
    std::unique_ptr<spSceneNode> node(ReadNode(EmbeddedActorBytes("Bot", "P", "S", "s", 0.0f, 2)));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(errors.messages, (Log{"Version mismatch in bkAnimationActor: Bot (data == 2, code == 1)"}));
    EXPECT_EQ(static_cast<bkAnimationActor*>(node.get())->GetEmbedData(), nullptr);
}

TEST_F(bkAnimationActorTest, WritingLeavesTheLiveActorAsItWas)
{
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("AnimProto_Robot"));
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("AnimProto_Robot"));
    // A second child beside the model makes it visible if writing takes the children off and puts
    // them back in another order.
    spSceneNode* extra = bkTest::Node("gun", actor.get());
    std::string bytes = bkTest::WriteBytes([&](hrSerialiser& s) { actor->Serialise(s); });
    // Writing may use a temporary record or detach children, but nothing of that may remain: the
    // record, the first child, its sibling and the count are all checked afterwards.
    EXPECT_EQ(actor->GetEmbedData(), nullptr);
    EXPECT_EQ(actor->GetFirstChild(), actor->GetRoot());
    EXPECT_EQ(actor->GetRoot()->GetNextSibling(), extra);
    EXPECT_EQ(actor->GetChildCount(), 2);

    // The file holds the stand-in record and the node's own data, no children.
    std::unique_ptr<spSceneNode> node(ReadNode(bytes));
    ASSERT_NE(node, nullptr);
    bkAnimationActor* read = static_cast<bkAnimationActor*>(node.get());
    ASSERT_NE(read->GetEmbedData(), nullptr);
    // An actor created from a prototype carries no embed record, so this fixed text fills the
    // place of the prototype name and the other two names are empty.
    EXPECT_EQ(read->GetEmbedData()->m_prototypeName, "No embed Data");
    EXPECT_EQ(read->GetEmbedData()->m_sourceSetName, "");
    EXPECT_EQ(read->GetEmbedData()->m_sourceName, "");
    EXPECT_STREQ(read->GetName(), "Robot");
    EXPECT_EQ(read->GetChildCount(), 0);
}

TEST_F(bkAnimationActorTest, CloneBuildsItsOwnModelWithoutControllers)
{
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("P"));
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("P"));
    TestSource walk(1.0f, "walk");
    actor->RegisterAnimation(&walk);
    actor->m_suspended = true;
    actor->m_alwaysApply = true;
    std::unique_ptr<bkAnimationActor> copy(static_cast<bkAnimationActor*>(actor->Clone()));
    ASSERT_NE(copy, nullptr);
    // Detaches the copy from any parent that cloning gave it, so that the unique_ptr alone decides
    // when it is deleted.
    copy->SetParent(nullptr);
    EXPECT_EQ(copy->GetPrototype(), prototype.get());
    EXPECT_EQ(copy->GetNodeCount(), 4);
    // The clone shares the prototype but not the nodes, so posing one actor leaves the other
    // alone.
    EXPECT_NE(copy->GetNode(0), actor->GetNode(0));
    EXPECT_EQ(copy->GetControllerCount(), 0);
    // Both flags were set on the source, yet only the suspension carries over; the forced apply
    // has to be set again on the copy.
    EXPECT_TRUE(copy->m_suspended);
    EXPECT_FALSE(copy->m_alwaysApply);
}

} // namespace

namespace
{

TEST_F(bkAnimationActorTest, AnActorInsideItsOwnPrototypeIsBuiltOnce)
{
    std::unique_ptr<bkAnimationPrototype> prototype(bkTest::MakePrototype("P"));
    bkAnimationActor* inner = new bkAnimationActor;
    inner->SetName("inner");
    // Placed below the model root, the actor becomes part of the very tree it is then asked to
    // copy.
    inner->SetParent(prototype->GetFirstChild());
    bkTest::ErrorCapture errors;
    // Building would put a copy of the actor inside itself, so the call ends with an error message
    // instead.
    inner->CreateFromPrototype(prototype.get());
    EXPECT_EQ(errors.messages, (Log{"Actor inner cannot be built inside prototype P"}));
    std::unique_ptr<bkAnimationActor> outer(bkAnimationManager::CreateActor("P"));
    ASSERT_NE(outer, nullptr);
    // Every copy of the inner actor made while the prototype is copied stays without a model.
    EXPECT_EQ(outer->GetNodeCount(), 10);
    // One message comes from the direct call above, and copying the prototype for the outer actor
    // adds two more. A finite count also shows that the nested copies come to an end.
    EXPECT_EQ(errors.messages.size(), 3u);
}

} // namespace
