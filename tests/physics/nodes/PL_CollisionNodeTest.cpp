/*
 * Exercises collision nodes through their whole life: construction from a box or a sphere,
 * registration with a material, enabling as an entity of the collision manager, movement with the
 * scene graph, writing, reading and cloning. The fixture owns a root node and deletes its children
 * before the factory and the base fixture are torn down. Register has to come before Enable, since
 * the other order is fatal. Node movement reaches the physics body through the scene's Update or a
 * teleport, and contacts and validation messages come back through the two recording helpers.
 */
#include "physics/nodes/PL_CollisionNode.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/physics/PL_SceneFixtures.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneValidationInfo.h"
#include "support/SP_Wireframe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using plSceneTest::V;

// Compares axis by axis, so a failure names the component that is off. The default tolerance
// covers float rounding; a contact normal found by the simulation is given a wider one.
void ExpectVector(const mlVector3D& actual, const mlVector3D& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Copies each collision record by value, so a test can look at it after the Tick that delivered it
// has returned. Nodes are kept as bare pointers and are not owned.
class RecordingHandler : public plxCollisionNode::CollisionHandler
{
public:
    void HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D&) override
    {
        m_normalised.push_back(node);
    }
    void HandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override
    {
        m_object.push_back(*data);
    }
    void HandleWorldCollision(plxCollisionNode::WorldCollisionData* data) override
    {
        m_world.push_back(*data);
    }

    std::vector<plxCollisionNode*> m_normalised;
    std::vector<plxCollisionNode::ObjectCollisionData> m_object;
    // Serves as the stop condition of the falling loop, and is emptied before a further Tick to
    // show that no new contact arrives.
    std::vector<plxCollisionNode::WorldCollisionData> m_world;
};

// Turns each message into a std::string of its own, so that tests can count and search the
// messages once Validate has returned.
class CollectingErrors : public spValidationErrorHandler
{
public:
    void HandleSceneError(const kswString& message) override { m_messages.emplace_back(message.c_str()); }
    std::vector<std::string> m_messages;
};

// A started collision manager and scene, the scene-node factory, and a scene root to hang nodes on.
class plxCollisionNodeTest : public plSceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        plSceneTest::SceneFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        // Marks the root as a scene, because Update rescales models only for nodes inside one; a
        // subtree cut loose from it keeps its old dimensions.
        m_scene.SetAttribute(spSceneNodeAttribute_Scene, true);
    }
    void TearDown() override
    {
        // Rereads the first child each time round, relying on a node's destructor to unlink it
        // from its parent; otherwise the loop would not end.
        while (m_scene.GetFirstChild() != nullptr)
            delete m_scene.GetFirstChild();
        spSceneNodeFactory::Shutdown();
        plSceneTest::SceneFixture::TearDown();
    }

    // A registered sphere node of radius 0.5 at the position under the parent (the scene by default).
    plxCollisionNode* Sphere(const mlVector3D& position, spSceneNode* parent = nullptr)
    {
        // The model is centred on the node's origin, so the position passed in is also the
        // sphere's centre in the parent's space. SetPosition replaces the (0, 0, 0.01) the
        // constructor leaves. The scene tree owns the result.
        plxCollisionNode* node = new plxCollisionNode("crate", V(0, 0, 0), 0.5f);
        node->SetParent(parent != nullptr ? parent : &m_scene, spSceneNode::c_last);
        node->SetPosition(position);
        node->Register("crate");
        return node;
    }

    static std::string WriteNode(spSceneNode& node)
    {
        return WriteBinary([&](hrSerialiser& s) { node.Serialise(s); }, 1 << 16);
    }
    // The caller owns the result. It stays null when no node is created, and EXPECT_TRUE does not
    // end the test, so callers assert the pointer before they use it.
    static spSceneNode* ReadNode(const std::string& bytes)
    {
        spSceneNode* node = nullptr;
        EXPECT_TRUE(
            ReadBinary(bytes, [&](hrSerialiser& s) { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
        return node;
    }

    spSceneNode m_scene;
};

TEST_F(plxCollisionNodeTest, ConstructionAndRegistration)
{
    std::unique_ptr<plxCollisionNode> box(new plxCollisionNode("crate", V(-1, -2, -3), V(1, 2, 3)));
    EXPECT_EQ(box->GetTypeName(), "crate");
    EXPECT_EQ(box->GetUserData(), box.get());
    EXPECT_EQ(box->GetCollisionHandler(), &plxCollisionNode::defaultCollisionHandler);
    // The 0.01 in z comes from the constructor. Tests that compare positions either account for it
    // or set a position first.
    ExpectVector(box->GetPosition(), V(0, 0, 0.01f));
    ASSERT_NE(box->GetCollisionModel(), nullptr);
    EXPECT_NE(box->GetCollisionModel(), box->GetPrototype());
    EXPECT_EQ(box->GetCollisionModel()->GetType(), plCollisionModel::plCollisionModelType_Box);
    EXPECT_EQ(box->GetEntity(), nullptr);

    // Made before Register, so a mass of 7 in the body shows that Register found this material and
    // took its values over. The lookup goes by the constructor's type name, "crate"; the name
    // passed to Register has no influence.
    plCollisionMaterial* existing = plCollisionManager::CreateMaterial("crate");
    existing->m_mass = 7.0f;
    box->Register("ignored");
    EXPECT_EQ(box->GetMaterial(), existing);
    EXPECT_EQ(box->GetPhysics()->GetMass(), 7.0f);

    // A type name without a material makes one.
    std::unique_ptr<plxCollisionNode> sphere(new plxCollisionNode("barrel", V(1, 2, 3), 4.0f));
    sphere->Register("barrel");
    EXPECT_EQ(sphere->GetMaterial(), plCollisionManager::GetMaterial("barrel"));
    // The centre comes back as it was given to the constructor. Had the node's own 0.01 in z been
    // added, it would miss the tolerance of 1e-5.
    mlVector3D centre;
    float radius = 0.0f;
    sphere->GetDimensionData(centre, radius);
    ExpectVector(centre, V(1, 2, 3));
    EXPECT_EQ(radius, 4.0f);
}

TEST_F(plxCollisionNodeTest, WorldScaleIsAppliedOnceAtTheNextUpdate)
{
    spSceneNode* parent = new spSceneNode;
    parent->SetParent(&m_scene, spSceneNode::c_last);
    plxCollisionNode* sphere = new plxCollisionNode("crate", V(1, 0, 0), 1.0f);
    sphere->SetParent(parent, spSceneNode::c_last);
    plxCollisionNode* box = new plxCollisionNode("crate", V(1, 1, 1), V(2, 3, 4));
    box->SetParent(parent, spSceneNode::c_last);
    // Setting the scale leaves the models untouched until Update, as the radius of 1 shows. It
    // also doubles the sphere node's local z of 0.01, which is why its body is expected at 0.02.
    parent->SetScale(2.0f);
    EXPECT_EQ(sphere->GetCollisionModel()->GetRadius(), 1.0f);
    // The second pass runs at an unchanged scale of 2. Radius 1 becomes 2 in the first pass and
    // has to stay there; scaling the already scaled model again would give 4.
    for (int pass = 0; pass < 2; ++pass)
    {
        m_scene.Update();
        EXPECT_FLOAT_EQ(sphere->GetCollisionModel()->GetRadius(), 2.0f);
        mlVector3D low, high;
        static_cast<plCollisionModelBox*>(box->GetCollisionModel())->GetMinMaxCorners(low, high);
        ExpectVector(low, V(2, 2, 2));
        ExpectVector(high, V(4, 6, 8));
    }
    // The body follows the node's world position.
    ExpectVector(sphere->GetPhysics()->GetPosition(), V(0, 0, 0.02f));
    // Outside a scene nothing moves.
    parent->SetParent(nullptr, 0);
    // Applied to the original radius this scale would give 3, so the 2 checked below shows that
    // Update left the model alone.
    parent->SetScale(3.0f);
    parent->Update();
    EXPECT_FLOAT_EQ(sphere->GetCollisionModel()->GetRadius(), 2.0f);
    // Detached from m_scene, the subtree is out of TearDown's reach, so the test deletes it
    // itself.
    delete parent;
}

TEST_F(plxCollisionNodeTest, EnableDisableKeepHandlerAndUserData)
{
    plxCollisionNode* node = Sphere(V(1, 2, 3));
    RecordingHandler handler;
    node->SetCollisionHandler(&handler);
    // Only the addresses of owner and other matter. They are tags compared by pointer, one set
    // before Enable and one after it.
    int owner = 0;
    node->SetUserData(&owner);
    node->Enable();
    // Kept to show that a second Enable reuses the entity. Disable takes it away from the node, so
    // from there on the test asks GetEntity again.
    plCollisionEntity* entity = node->GetEntity();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetUserData(), &owner);
    ExpectVector(entity->GetParticle()->GetPosition(), V(1, 2, 3));
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 1);

    // Enabled again: the same entity, teleported to where the node is now.
    node->SetPosition(V(4, 5, 6));
    node->Enable();
    EXPECT_EQ(node->GetEntity(), entity);
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 1);
    ExpectVector(entity->GetParticle()->GetPosition(), V(4, 5, 6));
    // The path holds a model of its own, so moving only the particle would leave this centre at
    // (1, 2, 3).
    ExpectVector(entity->GetPath()->GetModelT1()->GetCenter(), V(4, 5, 6));

    // User data after Enable reaches the entity at once.
    int other = 0;
    node->SetUserData(&other);
    EXPECT_EQ(entity->GetUserData(), &other);

    // Disable takes the entity out of the manager, while the handler and user data stay with the
    // node. The next Enable passes the user data on to the new entity.
    node->Disable();
    EXPECT_TRUE(node->IsDisabled());
    EXPECT_EQ(node->GetEntity(), nullptr);
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 0);
    node->Enable();
    ASSERT_NE(node->GetEntity(), nullptr);
    EXPECT_FALSE(node->IsDisabled());
    EXPECT_EQ(node->GetEntity()->GetUserData(), &other);
    EXPECT_NE(node->GetEntity()->GetHandler(), nullptr);
    EXPECT_EQ(node->GetCollisionHandler(), &handler);

    // Deregister drops the entity of an enabled node without counting as a Disable, so IsDisabled
    // stays false.
    node->Deregister();
    EXPECT_EQ(node->GetEntity(), nullptr);
    EXPECT_FALSE(node->IsDisabled());
}

TEST_F(plxCollisionNodeTest, EnableBeforeRegisterIsFatal)
{
    plxCollisionNode node("spike", V(0, 0, 0), 1.0f);
    // The block runs in a child process, so the fatal error leaves this process and its manager
    // running. FatalToStderr is called inside it because the pattern is matched against what the
    // child writes to stderr.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            node.Enable();
        },
        "\"spike\" enabled before Register");
}

TEST_F(plxCollisionNodeTest, BoundingVolumeDescriptions)
{
    const spBoundingVolume sphere(V(1, 2, 3), 4.0f);
    // Compared character by character, because the validation message embeds the same text: six
    // decimals and no spaces between coordinates.
    EXPECT_EQ(plxCollisionNode::GetBoundingVolumeDescription(&sphere),
              "[(1.000000,2.000000,3.000000) r=4.000000]");
    EXPECT_EQ(plxCollisionNode::GetBoundingVolumeDescription(nullptr), "<infinite>");
}

TEST_F(plxCollisionNodeTest, TeleportAllPassesDisabledNodes)
{
    spSceneNode* group = new spSceneNode;
    group->SetParent(&m_scene, spSceneNode::c_last);
    plxCollisionNode* a = Sphere(V(1, 0, 0), group);
    // Hangs below a, so its 2 adds to a's 1 and it ends at (3, 10, 0) once the group has moved.
    // This shows that the walk goes deeper than direct children.
    plxCollisionNode* b = Sphere(V(2, 0, 0), a);
    plxCollisionNode* off = Sphere(V(3, 0, 0), group);
    for (plxCollisionNode* node : {a, b, off})
        node->Enable();
    // Disabled before the move, so its body has to stay at (3, 0, 0), where Enable put it.
    off->Disable();
    group->SetPosition(V(0, 10, 0));
    // No scene Update runs after the move, so the new centres can only come from this call.
    plxCollisionNode::TeleportAll(group);
    ExpectVector(a->GetEntity()->GetPath()->GetModelT1()->GetCenter(), V(1, 10, 0));
    ExpectVector(b->GetEntity()->GetPath()->GetModelT1()->GetCenter(), V(3, 10, 0));
    EXPECT_EQ(off->GetEntity(), nullptr);
    ExpectVector(off->GetPhysics()->GetPosition(), V(3, 0, 0));
}

TEST_F(plxCollisionNodeTest, SceneFileRoundTrip)
{
    plxCollisionNode box("crate", V(-1, -2, -3), V(1, 2, 3));
    box.SetName("lid");
    box.SetPosition(V(5, 6, 7));
    std::unique_ptr<spSceneNode> read(ReadNode(WriteNode(box)));
    ASSERT_NE(read, nullptr);
    // Guards the static_cast on the next line, which does no check of its own.
    ASSERT_EQ(read->GetTypeInformation(), plxCollisionNode::GetStaticTypeInformation());
    auto* node = static_cast<plxCollisionNode*>(read.get());
    EXPECT_STREQ(node->GetName(), "lid");
    EXPECT_EQ(node->GetTypeName(), "crate");
    ExpectVector(node->GetPosition(), V(5, 6, 7));
    ASSERT_NE(node->GetCollisionModel(), nullptr);
    mlVector3D low, high;
    static_cast<plCollisionModelBox*>(node->GetCollisionModel())->GetMinMaxCorners(low, high);
    ExpectVector(low, V(-1, -2, -3));
    ExpectVector(high, V(1, 2, 3));

    // A copy has its own models and no entity.
    std::unique_ptr<spSceneNode> copy(node->CloneTree());
    auto* cloned = static_cast<plxCollisionNode*>(copy.get());
    ASSERT_NE(cloned->GetCollisionModel(), nullptr);
    EXPECT_NE(cloned->GetPrototype(), node->GetPrototype());
    EXPECT_EQ(cloned->GetEntity(), nullptr);
    EXPECT_EQ(cloned->GetTypeName(), "crate");
}

// The node block written by hand: version, type name, model kind, a sphere's model block and the
// scene node's data at (7, 8, 9), then a marker.
std::string HandWrittenNode(int version, int kind)
{
    return hrTest::WriteBinaryBytes(
        [&](hrSerialiser& s)
        {
            kswString name = "odd";
            // The block encloses everything up to EndBlock, so a reader that gives up on the
            // contents can still skip to its end.
            s.BeginBlock("CollisionNode", &name);
            s.Serialise(version);
            kswString type = "crate";
            s.StringData(type);
            s.Serialise(kind);
            // A sphere's block is written whatever kind says. With a kind that does not match, the
            // reader has to pass over this block and still find the scene node's data behind it.
            plCollisionModelSphere(V(0, 0, 0), 2.0f).Serialise(s);
            spSceneNode base;
            base.SetPosition(V(7, 8, 9));
            base.SerialiseData(s);
            s.EndBlock();
            int after = 42;
            // Lies outside the block, so reading 42 back proves that the loader stopped exactly at
            // the block's end.
            s.Serialise(after);
        },
        1 << 12);
}

TEST_F(plxCollisionNodeTest, OtherVersionsAndModelKindsLoadWithoutAModel)
{
    struct Case
    {
        int version;
        int kind;
    };
    // Each pair has one field that does not fit: version 2 with the sphere's kind 0, or version 1
    // with kind 3 or 1 in front of a sphere's block. The fitting pair, version 1 and kind 0, is
    // loaded after the loop.
    for (const Case& c : {Case{2, 0}, Case{1, 3}, Case{1, 1}})
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " kind " << c.kind);
        std::string bytes = HandWrittenNode(c.version, c.kind);
        std::unique_ptr<spSceneNode> read;
        int after = 0;
        ASSERT_TRUE(ReadBinary(bytes,
                               [&](hrSerialiser& s)
                               {
                                   read.reset(spInternal_CreateSceneNodeFromSerialiser(s));
                                   s.Serialise(after);
                               }));
        EXPECT_EQ(after, 42);
        ASSERT_NE(read, nullptr);
        auto* node = static_cast<plxCollisionNode*>(read.get());
        EXPECT_STREQ(node->GetName(), "odd");
        EXPECT_EQ(node->GetCollisionModel(), nullptr);
        EXPECT_EQ(node->GetPrototype(), nullptr);
        // Another version skips the scene node's data too: the node keeps its own position.
        ExpectVector(node->GetPosition(), c.version == 1 ? V(7, 8, 9) : V(0, 0, 0.01f));
        // Nothing to draw, copy, update or enable.
        node->Render();
        std::unique_ptr<spSceneNode> copy(node->CloneTree());
        EXPECT_EQ(static_cast<plxCollisionNode*>(copy.get())->GetCollisionModel(), nullptr);
        // With a scene and a material in place, the missing model is the only reason left for
        // Enable to make no entity.
        node->SetParent(&m_scene, spSceneNode::c_last);
        node->Register("crate");
        node->Enable();
        EXPECT_EQ(node->GetEntity(), nullptr);
        node->SetParent(nullptr, 0);
    }
    // The same block as version 1 with a sphere loads its model.
    std::unique_ptr<spSceneNode> sphere;
    ASSERT_TRUE(ReadBinary(HandWrittenNode(1, 0), [&](hrSerialiser& s)
                           { sphere.reset(spInternal_CreateSceneNodeFromSerialiser(s)); }));
    ASSERT_NE(static_cast<plxCollisionNode*>(sphere.get())->GetCollisionModel(), nullptr);
    EXPECT_EQ(static_cast<plxCollisionNode*>(sphere.get())->GetCollisionModel()->GetRadius(), 2.0f);
}

TEST_F(plxCollisionNodeTest, OptimiseAndValidateUseTheModelsSphere)
{
    plxCollisionNode node("crate", V(1, 0, 0), 2.0f);
    // The model's sphere reaches from x = -1 to x = 3, beyond this volume of radius 1 about the
    // origin, so Validate has exactly one thing to report.
    node.SetBoundingVolume(spBoundingVolume(V(0, 0, 0), 1.0f));
    CollectingErrors errors;
    spValidationErrorHandler* previous = spValidationManager::SetErrorHandler(&errors);
    spSceneValidationInfo info;
    info.m_flags = 1;
    node.SetAttribute(spSceneNodeAttribute_Visible, true);
    node.Validate(info);
    ASSERT_EQ(errors.m_messages.size(), 1u);
    EXPECT_NE(
        errors.m_messages[0].find("collision model: [(1.000000,0.000000,0.000000) r=2.000000] \n exceeds "
                                  "node's bounding sphere: [(0.000000,0.000000,0.000000) r=1.000000] \n"),
        std::string::npos);

    spSceneOptimiserInfo optimise;
    // Replaces the node's volume with the model's sphere of radius 2, after which the same
    // Validate finds nothing to report.
    optimise.m_options = spSceneOptimiserInfo::RebuildNodeVolume;
    node.Optimise(optimise);
    EXPECT_EQ(node.GetBoundingVolume().GetSphereRadius(), 2.0f);
    errors.m_messages.clear();
    node.Validate(info);
    EXPECT_TRUE(errors.m_messages.empty());
    spValidationManager::SetErrorHandler(previous);
}

TEST_F(plxCollisionNodeTest, ANodeFromASceneFileFallsOntoTheFloor)
{
    // The last argument makes the face a parallelogram with its fourth corner at b + c - a = (10,
    // 10, 0), so a single face covers the whole floor.
    plSceneTest::BuildFaces(*Faces(), {plSceneTest::Face(V(-10, -10, 0), V(10, -10, 0), V(-10, 10, 0), true)},
                            -10, -10, 10, 10, 4);
    plxCollisionNode written("crate", V(0, 0, 0), 0.5f);
    written.SetName("ball");
    std::unique_ptr<spSceneNode> read(ReadNode(WriteNode(written)));
    ASSERT_NE(read, nullptr);
    // Ownership moves to the scene tree with SetParent, and TearDown deletes the node.
    auto* node = static_cast<plxCollisionNode*>(read.release());
    node->SetParent(&m_scene, spSceneNode::c_last);
    RecordingHandler handler;
    node->SetCollisionHandler(&handler);
    node->Register("crate");
    node->SetPosition(V(0, 0, 3));
    node->Enable();
    // The sphere of radius 0.5 starts at z = 3 and sinks 0.1 a frame, so it touches the floor at z
    // = 0.5 after about 25 frames. The limit of 40 leaves some room and ends the loop if no
    // contact comes.
    for (int frame = 0; frame < 40 && handler.m_world.empty(); ++frame)
    {
        node->SetPosition(node->GetPosition() - V(0, 0, 0.1f));
        // Update carries the node's new position to its body, so it has to run before Tick for the
        // manager to see this frame's step.
        m_scene.Update();
        plCollisionManager::Tick(1.0f / 60.0f);
    }
    ASSERT_FALSE(handler.m_world.empty());
    const plxCollisionNode::WorldCollisionData& contact = handler.m_world.front();
    EXPECT_EQ(contact.m_node, node);
    ExpectVector(contact.m_normal, V(0, 0, 1), 1e-3f);
    EXPECT_NEAR(contact.m_position.z, 0.0f, 0.1f);
    EXPECT_EQ(contact.m_material, plCollisionScene::GetFaceData()->GetMaterial());

    // A disabled node hears nothing more.
    node->Disable();
    // Emptied after Disable, so only a contact from the next Tick could fill it again. The node
    // has not moved from where it met the floor.
    handler.m_world.clear();
    plCollisionManager::Tick(1.0f / 60.0f);
    EXPECT_TRUE(handler.m_world.empty());
}

} // namespace
