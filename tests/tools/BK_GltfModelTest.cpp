// glTF models made into animated model files: a model written here goes through the converter and
// back in through the scene loader and the animation library; damaged models are refused.

#include "tools/BK_GltfModel.h"

#include "tests/tools/TL_FigureFixture.h"
#include "tests/tools/BK_TestGltfModel.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSource.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_ZipArchive.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_MeshEnvelope.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_VertexSet.h"
#include "support/ML_Matrix.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using TestModel = bkTest::TestGltfModel;

// Three nodes (hip at (0, 0, 1) holding leg and arm), a quad skinned to hip and leg, and two clips:
// "walk" (1 s) moves the leg from (0, 0, -0.5) to (0, 0, -1.5), "spin" (2 s) turns the hip by 90°
// about z.
struct Fixture
{
    // Collects the binary buffer and the accessors over it. Anything added later, such as normals
    // or a damaged key, lengthens m_bin, so the buffer file has to be written after the last
    // change.
    TestModel m_model;
    // The position in this list is the node's number: hip 0, leg 1, arm 2. The children, the
    // joints and the clips' targets all refer to these numbers, so a test that replaces the list
    // has to keep the order.
    std::string m_nodes = "\"nodes\":[{\"name\":\"hip\",\"translation\":[0,0,1],\"children\":[1,2],\"mesh\":0,"
                          "\"skin\":0},{\"name\":\"leg\",\"translation\":[0,0,-0.5]},"
                          "{\"name\":\"arm\",\"translation\":[0,0.5,0]}]";
    // Node numbers of the skin's joints. The vertices' joint indices count within this list, not
    // within the nodes; the arm is no joint.
    std::string m_joints = "[0,1]";
    // More of the mesh's attributes, each as ",\"NAME\":accessor".
    std::string m_attributes;
    // Accessor numbers as m_model handed them out. Body() writes them into the text, so a test
    // swaps a piece of data by storing another accessor's number here.
    int m_position, m_jointsAccessor, m_weights, m_indices, m_walkTimes, m_walkValues, m_spinTimes, m_spinValues;

    Fixture()
    {
        // An upright quad in the x-z plane, 0.4 wide and 1 high, its corners going round from the
        // lower left.
        m_position = m_model.Floats({-0.2f, 0, 0, 0.2f, 0, 0, 0.2f, 0, 1, -0.2f, 0, 1}, 4, "VEC3");
        // Four joint indices a vertex, paired with the weights below. The two lower corners follow
        // joint 1 (leg), the third is split evenly between joints 0 and 1, and the last follows
        // joint 0 (hip). The remaining places are padding with weight 0.
        m_jointsAccessor = m_model.Shorts({1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 4, "VEC4");
        m_weights = m_model.Floats({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0}, 4, "VEC4");
        m_indices = m_model.Shorts({0, 1, 2, 0, 2, 3}, 6, "SCALAR");
        m_walkTimes = m_model.Floats({0.0f, 1.0f}, 2, "SCALAR");
        m_walkValues = m_model.Floats({0, 0, -0.5f, 0, 0, -1.5f}, 2, "VEC3");
        // Sine and cosine of 45°, half the turn: a quaternion (x, y, z, w) of (0, 0, s, s) is a
        // rotation by 90° about z.
        const float s = std::sqrt(0.5f);
        m_spinTimes = m_model.Floats({0.0f, 2.0f}, 2, "SCALAR");
        m_spinValues = m_model.Floats({0, 0, 0, 1, 0, 0, s, s}, 2, "VEC4");
    }

    // Puts the model's JSON together from the members as they stand at the call, so changes to
    // nodes, joints, attributes or accessor numbers count only when made before it. The result is
    // the inside of the top object; m_model.Text() adds the rest, the buffer's URI among it.
    std::string Body() const
    {
        auto n = [](int i) { return std::to_string(i); };
        return "\"scene\":0,\"scenes\":[{\"nodes\":[0]}]," + m_nodes +
               ",\"skins\":[{\"joints\":" + m_joints +
               "}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" + n(m_position) +
               ",\"JOINTS_0\":" + n(m_jointsAccessor) + ",\"WEIGHTS_0\":" + n(m_weights) + m_attributes +
               "},\"indices\":" + n(m_indices) +
               "}]}],\"animations\":[{\"name\":\"walk\",\"samplers\":[{\"input\":" + n(m_walkTimes) +
               ",\"output\":" + n(m_walkValues) +
               "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":1,\"path\":\"translation\"}}]},"
               "{\"name\":\"spin\",\"samplers\":[{\"input\":" +
               n(m_spinTimes) + ",\"output\":" + n(m_spinValues) +
               "}],\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,\"path\":\"rotation\"}}]}]";
    }
};

class bkGltfModelTest : public tlTest::FigureFixture
{
protected:

    // The folder the converter resolves the buffer's URI against; it has to be the one the tests
    // write model.bin to.
    std::string Folder() const { return (m_top / "host").string(); }

    // Converts the text with the buffer beside it.
    bool Convert(const std::string& text, const std::string& bin, std::string& zip, kswString& error)
    {
        // The text only names its buffer, so the file has to be in place before the converter
        // runs. Tests that need the converter's further arguments do these two steps themselves.
        Write("host/model.bin", bin);
        return bkGltfModel::Convert(text, Folder(), "Quin", zip, error);
    }
};

// Adds up the transforms of the node and those above it: for the unanimated leg that gives z = 1 -
// 0.5 = 0.5, not its own -0.5.
mlVector3D WorldPosition(spSceneNode* node)
{
    mlTransform transform;
    spSceneUtil::BuildTransform(transform, node, nullptr);
    return transform.GetTranslation();
}

// Goes the whole way round: convert, store the zip, load it as a scene, then create an actor from
// the loaded prototype and pose it with the loaded clips. The structural checks come first, since
// the pose at the end relies on the nodes and the source set found there.
TEST_F(bkGltfModelTest, AModelComesBackThroughTheLoaderAndPlaysItsKeys)
{
    Fixture fixture;
    std::string zip;
    kswString error;
    ASSERT_TRUE(Convert(fixture.m_model.Text(fixture.Body()), fixture.m_model.m_bin, zip, error)) << error.c_str();
    Write("host/Quin.zip", zip);

    // Declared outside the block so that the scene outlives the archive, which is open only for
    // the loads.
    std::unique_ptr<spSceneNode> root;
    {
        const hrZipArchive archive("Quin.zip", "");
        root.reset(spSceneManager::LoadSceneNode("Quin", spSceneFileFormat_Binary));
        ASSERT_NE(root, nullptr);
        // The first detail level holds the prototype alone.
        std::unique_ptr<spSceneNode> detail(spSceneManager::LoadSceneNode("Quin00", spSceneFileFormat_Binary));
        ASSERT_NE(detail, nullptr);
        EXPECT_NE(detail->FindNode("AnimProto_Quin"), nullptr);
        EXPECT_EQ(detail->FindNode("AnimSourceSet_Quin"), nullptr);
    }
    for (const char* name : {"AnimProto_Quin", "Quin_root", "hip", "leg", "arm"})
        EXPECT_NE(root->FindNode(name), nullptr) << name;
    // The cast checks nothing by itself. The type comparison below has to pass before the bones
    // and weights are read, so it is an ASSERT.
    auto* skin = static_cast<spMeshEnvelope*>(root->FindNode("hip_skin"));
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->GetTypeInformation(), spMeshEnvelope::GetStaticTypeInformation());
    EXPECT_EQ(skin->GetVertexSet()->GetVertexCount(), 4);
    // Bones come in the order of the skin's joint list, hip then leg, without the arm.
    ASSERT_EQ(skin->GetBones().size(), 2u);
    EXPECT_STREQ(skin->GetBones()[1].m_name.c_str(), "leg");
    // One vertex shares its weight between two bones (the envelope may group its vertices anew).
    int shared = 0;
    // Only the quad's third corner counts, with weights 0.5 and 0.5. Its two padding weights of 0
    // must have been dropped, or its count would not be 2.
    for (const spMeshEnvelope::VertexWeightSet& set : skin->GetWeightSets())
        shared += set.m_count == 2 ? 1 : 0;
    EXPECT_EQ(shared, 1);

    // Nothing registers the set here by hand: loading the scene makes it known to the manager,
    // under the model's name with a fixed prefix.
    bkAnimationSourceSet* set = bkAnimationManager::FindSourceSet("AnimSourceSet_Quin");
    ASSERT_NE(set, nullptr);
    // The clips keep the order of the model's animations, and a clip is as long as its last key's
    // time.
    ASSERT_EQ(set->GetAnimationSourceCount(), 2);
    EXPECT_STREQ(set->GetAnimationSource(0)->GetName().c_str(), "walk");
    EXPECT_FLOAT_EQ(set->GetAnimationSource(0)->GetLength(), 1.0f);
    EXPECT_STREQ(set->GetAnimationSource(1)->GetName().c_str(), "spin");
    EXPECT_FLOAT_EQ(set->GetAnimationSource(1)->GetLength(), 2.0f);

    // Half of each clip: the leg halfway down, the hip turned 45°.
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("AnimProto_Quin"));
    ASSERT_NE(actor, nullptr);
    // The actor comes from the prototype, which knows nothing of the clips; GetController() below
    // finds them by name after this call.
    actor->RegisterAnimation(set);
    actor->m_alwaysApply = true;
    for (const char* clip : {"walk", "spin"})
    {
        bkAnimationController* controller = actor->GetController(clip);
        ASSERT_NE(controller, nullptr) << clip;
        controller->SetPlaying(true);
        // walk is set to 0.5 s of 1 s, spin to 1 s of 2 s.
        controller->SetTime(0.5f * (std::strcmp(clip, "walk") == 0 ? 1.0f : 2.0f));
        // With a speed of 0 and an update by 0 seconds, the clips stay at exactly the times set,
        // and the update only applies the pose.
        controller->SetPlaybackSpeed(0.0f);
    }
    actor->UpdateAnimation(0.0f);
    // Worked by hand: halfway the leg's offset is (0, 0, -1), which cancels the hip's height of 1
    // and lies on the axis of the turn, so the leg ends at the origin. The arm's offset (0, 0.5,
    // 0) turned by 45° becomes about (-0.354, 0.354, 0), at the hip's height. Both are measured
    // from the actor's own position.
    const mlVector3D leg = WorldPosition(actor->GetNodeData("leg")->m_node);
    const mlVector3D arm = WorldPosition(actor->GetNodeData("arm")->m_node);
    const mlVector3D base = WorldPosition(actor.get());
    EXPECT_NEAR(leg.x - base.x, 0.0f, 1e-4f);
    EXPECT_NEAR(leg.z - base.z, 0.0f, 1e-4f);
    EXPECT_NEAR(arm.x - base.x, -0.5f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(arm.y - base.y, 0.5f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(arm.z - base.z, 1.0f, 1e-4f);
    actor.reset();
}

// The clips under a source set of another name (the mission map's sights take theirs from a group); a name
// with a folder or a quote is refused.
TEST_F(bkGltfModelTest, TheClipsCanBeNamedAnotherSourceSet)
{
    Fixture fixture;
    Write("host/model.bin", fixture.m_model.m_bin);
    const std::string text = fixture.m_model.Text(fixture.Body());
    std::string zip;
    kswString error;
    // The false asks for a full model rather than a plain one; the name after it takes the place
    // of the one made from the model's name.
    ASSERT_TRUE(bkGltfModel::Convert(text, Folder(), "Sights", zip, error, false, "AnimSourceSet_Group1"))
        << error.c_str();
    Write("host/Sights.zip", zip);
    std::unique_ptr<spSceneNode> root;
    {
        const hrZipArchive archive("Sights.zip", "");
        root.reset(spSceneManager::LoadSceneNode("Sights", spSceneFileFormat_Binary));
    }
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->FindNode("AnimProto_Sights"), nullptr);
    // The given name replaces the usual one; the clips are not stored under both.
    EXPECT_EQ(bkAnimationManager::FindSourceSet("AnimSourceSet_Sights"), nullptr);
    bkAnimationSourceSet* set = bkAnimationManager::FindSourceSet("AnimSourceSet_Group1");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetAnimationSourceCount(), 2);
    for (const char* refused : {"sets/Group1", "Group\"1"})
    {
        EXPECT_FALSE(bkGltfModel::Convert(text, Folder(), "Sights", zip, error, false, refused)) << refused;
        // zip still held the bytes of the successful conversion, so a refusal has to clear it.
        EXPECT_TRUE(zip.empty());
        EXPECT_NE(std::string(error.c_str()).find("source set"), std::string::npos) << error.c_str();
    }
}

// The arm with sprites in its extras: an effect group of its name, in the prototype and in each actor.
TEST_F(bkGltfModelTest, ANodeWithSpritesIsAnEffectGroupOfThem)
{
    Fixture fixture;
    // The usual nodes in the usual order, with only the arm changed. Its first sprite leaves out
    // the colour so that the default shows.
    fixture.m_nodes = "\"nodes\":[{\"name\":\"hip\",\"translation\":[0,0,1],\"children\":[1,2],\"mesh\":0,"
                      "\"skin\":0},{\"name\":\"leg\",\"translation\":[0,0,-0.5]},"
                      "{\"name\":\"arm\",\"translation\":[0,0.5,0],\"extras\":{\"sprites\":["
                      "{\"position\":[0,-2,1],\"radius\":0.5},"
                      "{\"position\":[0,2,1],\"radius\":0.25,\"color\":[1,0.5,0,0.75]}]}}]";
    std::string zip;
    kswString error;
    ASSERT_TRUE(Convert(fixture.m_model.Text(fixture.Body()), fixture.m_model.m_bin, zip, error)) << error.c_str();
    Write("host/Quin.zip", zip);
    std::unique_ptr<spSceneNode> root;
    {
        const hrZipArchive archive("Quin.zip", "");
        root.reset(spSceneManager::LoadSceneNode("Quin", spSceneFileFormat_Binary));
    }
    ASSERT_NE(root, nullptr);
    std::unique_ptr<bkAnimationActor> actor(bkAnimationManager::CreateActor("AnimProto_Quin"));
    ASSERT_NE(actor, nullptr);
    // The loaded scene and the actor are checked alike, since creating an actor has to carry the
    // effects over from the prototype. The cast gives both pointers the one type the list needs.
    for (spSceneNode* tree : {root.get(), static_cast<spSceneNode*>(actor.get())})
    {
        spSceneNode* arm = tree->FindNode("arm");
        ASSERT_NE(arm, nullptr);
        // Has to hold before the cast below, which would take any node for a group.
        ASSERT_TRUE(arm->GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation());
        const auto* group = static_cast<spxEffectGroup*>(arm);
        ASSERT_EQ(group->GetEffectCount(), 2);
        EXPECT_STREQ(group->GetEffect(0)->GetEffectType(), "Sprite");
        // Sprite positions stay relative to the arm: -2 as written, not -1.5 with the arm's own
        // 0.5 added.
        EXPECT_FLOAT_EQ(group->GetEffect(0)->GetPosition().y, -2.0f);
        EXPECT_FLOAT_EQ(group->GetEffect(0)->GetPosition().z, 1.0f);
        EXPECT_FLOAT_EQ(group->GetEffect(0)->GetRadius(), 0.5f);
        // No colour was given for this sprite, and its green comes out as 1.
        EXPECT_FLOAT_EQ(group->GetEffect(0)->GetColor().g, 1.0f);
        EXPECT_FLOAT_EQ(group->GetEffect(1)->GetPosition().y, 2.0f);
        EXPECT_FLOAT_EQ(group->GetEffect(1)->GetRadius(), 0.25f);
        EXPECT_FLOAT_EQ(group->GetEffect(1)->GetColor().g, 0.5f);
        EXPECT_FLOAT_EQ(group->GetEffect(1)->GetColor().a, 0.75f);
        // The arm keeps its place under the hip although it is now a group instead of a plain
        // node.
        EXPECT_NEAR(WorldPosition(arm).y - WorldPosition(tree->FindNode("hip")).y, 0.5f, 1e-5f);
    }
    actor.reset();
}

// A mesh with normals is lit: its vertices are position, normal and texture point (the set the lighting
// shaders take, no colour); one without normals carries a white colour in their place.
TEST_F(bkGltfModelTest, AMeshWithNormalsIsMadeForLightingAndOneWithoutCarriesWhite)
{
    for (const bool lit : {true, false})
    {
        SCOPED_TRACE(lit ? "normals" : "no normals");
        Fixture fixture;
        // Two normals point along -y and two straight up, so the count further down can tell them
        // apart. The accessor is added before Body() and m_bin are read, so both the text and the
        // buffer include it.
        if (lit)
            fixture.m_attributes = ",\"NORMAL\":" +
                                   std::to_string(fixture.m_model.Floats({0, -1, 0, 0, -1, 0, 0, 0, 1, 0, 0, 1}, 4, "VEC3"));
        std::string zip;
        kswString error;
        ASSERT_TRUE(Convert(fixture.m_model.Text(fixture.Body()), fixture.m_model.m_bin, zip, error)) << error.c_str();
        Write("host/Quin.zip", zip);
        std::unique_ptr<spSceneNode> root;
        {
            const hrZipArchive archive("Quin.zip", "");
            root.reset(spSceneManager::LoadSceneNode("Quin", spSceneFileFormat_Binary));
        }
        ASSERT_NE(root, nullptr);
        auto* skin = static_cast<spMeshSurface*>(root->FindNode("hip_skin"));
        ASSERT_NE(skin, nullptr);
        spVertexSet& set = *skin->GetVertexSet();
        // The whole mask is compared, so an attribute too many fails as well as one missing.
        EXPECT_EQ(set.GetAttributes(), lit ? 0x45u : 0x49u);
        spVertexIteratorGroup vertices(set, spVertexSet::Read);
        // Counts the normals pointing up instead of looking at fixed vertices, because the
        // envelope may have put them in another order. Two of the four are expected with normals,
        // and the count stays 0 without.
        int up = 0;
        for (int i = 0; i < set.GetVertexCount(); ++i)
        {
            if (lit)
                up += vertices.m_normal[i].z > 0.99f ? 1 : 0;
            else
                EXPECT_FLOAT_EQ(vertices.m_color[i].r, 1.0f);
        }
        EXPECT_EQ(up, lit ? 2 : 0);
        // Ends the reading begun with the iterators above; they are not used after it.
        set.Unlock();
        // Both passes load a model named Quin, so the manager is started afresh and the second
        // does not meet the first one's prototype and clips.
        bkAnimationManager::Shutdown();
        bkAnimationManager::Startup();
    }
}

// A plain model holds the model's nodes under its name alone: no prototype, clips or detail level.
// The number of detail levels asked for, each the prototype over the whole model again; more than the
// game reads are refused.
TEST_F(bkGltfModelTest, TheDetailLevelsAskedForAreWrittenEachTheWholeModel)
{
    Fixture fixture;
    Write("host/model.bin", fixture.m_model.m_bin);
    const std::string text = fixture.m_model.Text(fixture.Body());
    // No levels at all, and several.
    for (int levels : {0, 3})
    {
        SCOPED_TRACE(levels);
        std::string zip;
        kswString error;
        ASSERT_TRUE(bkGltfModel::Convert(text, Folder(), "Quin", zip, error, false, "", levels)) << error.c_str();
        Write("host/Quin.zip", zip);
        // Stays open to the end of the pass, since every level below is loaded from it.
        const hrZipArchive archive("Quin.zip", "");
        // The main scene is there even when no detail level was asked for.
        EXPECT_NE(std::unique_ptr<spSceneNode>(spSceneManager::LoadSceneNode("Quin", spSceneFileFormat_Binary)),
                  nullptr);
        // Goes one past the last level on purpose: with 3 asked for, Quin00 to Quin02 must load
        // and Quin03 must not; with 0, Quin00 is already missing.
        for (int level = 0; level <= levels; ++level)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "Quin%02d", level);
            std::unique_ptr<spSceneNode> detail(spSceneManager::LoadSceneNode(name, spSceneFileFormat_Binary));
            if (level == levels)
            {
                EXPECT_EQ(detail, nullptr) << name;
                continue;
            }
            ASSERT_NE(detail, nullptr) << name;
            spSceneNode* prototype = detail->FindNode("AnimProto_Quin");
            ASSERT_NE(prototype, nullptr) << name;
            // Looked up below the prototype, not just anywhere in the level, so each prototype has
            // its own skin.
            EXPECT_NE(prototype->FindNode("hip_skin"), nullptr) << name;
            // The clips are stored once, in the main scene, and not again with each level.
            EXPECT_EQ(detail->FindNode("AnimSourceSet_Quin"), nullptr) << name;
        }
    }
    std::string zip;
    kswString error;
    // The nearest numbers outside the accepted range on either side.
    for (int refused : {-1, bkGltfModel::c_maxDetailLevels + 1})
    {
        EXPECT_FALSE(bkGltfModel::Convert(text, Folder(), "Quin", zip, error, false, "", refused)) << refused;
        EXPECT_TRUE(zip.empty());
        EXPECT_NE(std::string(error.c_str()).find("detail levels"), std::string::npos) << error.c_str();
    }
}

TEST_F(bkGltfModelTest, APlainModelHoldsTheNodesWithoutPrototypeOrClips)
{
    Fixture fixture;
    Write("host/model.bin", fixture.m_model.m_bin);
    std::string zip;
    kswString error;
    // The final true asks for the plain form.
    ASSERT_TRUE(bkGltfModel::Convert(fixture.m_model.Text(fixture.Body()), Folder(), "Arch", zip, error, true))
        << error.c_str();
    Write("host/Arch.zip", zip);
    std::unique_ptr<spSceneNode> root;
    {
        const hrZipArchive archive("Arch.zip", "");
        root.reset(spSceneManager::LoadSceneNode("Arch", spSceneFileFormat_Binary));
        // Has to be tried while the archive is open, or the missing level would prove nothing.
        EXPECT_EQ(std::unique_ptr<spSceneNode>(spSceneManager::LoadSceneNode("Arch00", spSceneFileFormat_Binary)),
                  nullptr);
    }
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "Arch");
    for (const char* name : {"hip", "leg", "arm", "hip_skin"})
        EXPECT_NE(root->FindNode(name), nullptr) << name;
    // Names that a full conversion of the same model would have produced.
    for (const char* name : {"AnimProto_Arch", "Arch_root", "AnimSourceSet_Arch"})
        EXPECT_EQ(root->FindNode(name), nullptr) << name;
    EXPECT_EQ(bkAnimationManager::FindSourceSet("AnimSourceSet_Arch"), nullptr);
    // No clip plays here, so the leg is where its nodes put it: 1 - 0.5.
    EXPECT_NEAR(WorldPosition(root->FindNode("leg")).z, 0.5f, 1e-5f);
}

// Runs two tables of broken models through the converter: the sprite lists first, then damage to
// the buffer, the URI, the accessors and the nodes. Each has to fail with a message naming its own
// fault, so that a model refused for some other reason does not pass, and has to leave the output
// empty.
TEST_F(bkGltfModelTest, DamagedModelsAreRefusedWithAMessageAndNothingMade)
{
    struct Case
    {
        const char* what;
        const char* expected; // a piece of the message
        void (*damage)(Fixture&, std::string& text, std::string& bin);
    };
    const Case cases[] = {
        {"missing buffer", "model.bin", [](Fixture&, std::string&, std::string& bin) { bin = "<none>"; }},
        {"URI leaving the folder", "../model.bin",
         [](Fixture& f, std::string& text, std::string&) { text = f.m_model.Text(f.Body(), "../model.bin"); }},
        {"absolute URI", "/tmp/model.bin",
         [](Fixture& f, std::string& text, std::string&) { text = f.m_model.Text(f.Body(), "/tmp/model.bin"); }},
        {"scheme", "file:model.bin",
         [](Fixture& f, std::string& text, std::string&) { text = f.m_model.Text(f.Body(), "file:model.bin"); }},
        {"accessor past its buffer", "passes the end",
         [](Fixture& f, std::string& text, std::string&) {
             // 40 positions of three floats need 480 bytes, while the quad's four take 48.
             f.m_model.m_accessors[static_cast<size_t>(f.m_position)] =
                 "{\"bufferView\":0,\"componentType\":5126,\"count\":40,\"type\":\"VEC3\"}";
             text = f.m_model.Text(f.Body());
         }},
        {"joint index past the skin", "past the skin",
         [](Fixture& f, std::string& text, std::string&) {
             // The skin is left with the hip alone, but three of the vertices still name joint 1.
             f.m_joints = "[0]";
             text = f.m_model.Text(f.Body());
         }},
        {"NaN key", "not a finite number",
         [](Fixture& f, std::string& text, std::string&) {
             // The new keys are added to the buffer beside the old ones, and the walk clip is
             // pointed at them.
             const float nan = std::nanf("");
             f.m_walkValues = f.m_model.Floats({0, 0, nan, 0, 0, -1.5f}, 2, "VEC3");
             text = f.m_model.Text(f.Body());
         }},
        {"node cycle", "no tree",
         [](Fixture& f, std::string& text, std::string&) {
             // Leg and arm each list the other as a child, so following the children would never
             // end.
             f.m_nodes = "\"nodes\":[{\"name\":\"hip\",\"children\":[1,2],\"mesh\":0,\"skin\":0},"
                         "{\"name\":\"leg\",\"children\":[2]},{\"name\":\"arm\",\"children\":[1]}]";
             text = f.m_model.Text(f.Body());
         }},
    };
    // The arm's sprites, damaged.
    const Case sprites[] = {
        {"sprites that are no list", "1 to 256 expected", nullptr},
        {"a position of two numbers", "no position", nullptr},
        {"radius 0", "no radius above 0", nullptr},
        {"a radius too large", "no radius above 0", nullptr},
        {"a colour above 1", "a color of four numbers", nullptr},
        {"a texture in a folder", "a texture name", nullptr},
        {"sprites and a mesh", "sprites and a mesh", nullptr},
    };
    // Matched with the table above by position, so the two have to keep the same order and length.
    // The last list is sound in itself; it is refused only because it is put on the hip, which
    // already has a mesh.
    const char* const spriteLists[] = {
        "\"glow\"",
        "[{\"position\":[0,1],\"radius\":1}]",
        "[{\"position\":[0,1,2],\"radius\":0}]",
        "[{\"position\":[0,1,2],\"radius\":1e9}]",
        "[{\"position\":[0,1,2],\"radius\":1,\"color\":[1,1,2,1]}]",
        "[{\"position\":[0,1,2],\"radius\":1,\"texture\":\"fx/glow\"}]",
        "[{\"position\":[0,1,2],\"radius\":1}]",
    };
    for (size_t i = 0; i < std::size(sprites); ++i)
    {
        Fixture fixture;
        // Chosen by the case's label, so rewording that label in the table means changing it here
        // too.
        const bool onHip = std::strcmp(sprites[i].what, "sprites and a mesh") == 0;
        const std::string extras = std::string(",\"extras\":{\"sprites\":") + spriteLists[i] + "}";
        fixture.m_nodes = "\"nodes\":[{\"name\":\"hip\",\"translation\":[0,0,1],\"children\":[1,2],\"mesh\":0,"
                          "\"skin\":0" +
                          (onHip ? extras : "") +
                          "},{\"name\":\"leg\",\"translation\":[0,0,-0.5]},{\"name\":\"arm\"" +
                          (onHip ? "" : extras) + "}]";
        Write("host/model.bin", fixture.m_model.m_bin);
        // Filled beforehand, so that an empty string afterwards shows the converter cleared it.
        std::string zip = "untouched";
        kswString error;
        EXPECT_FALSE(bkGltfModel::Convert(fixture.m_model.Text(fixture.Body()), Folder(), "Quin", zip, error))
            << sprites[i].what;
        EXPECT_TRUE(zip.empty()) << sprites[i].what;
        EXPECT_NE(std::string(error.c_str()).find(sprites[i].expected), std::string::npos)
            << sprites[i].what << ": " << error.c_str();
    }
    for (const Case& c : cases)
    {
        Fixture fixture;
        std::string text;
        std::string bin;
        // Runs before the text is completed and the buffer written, since it may change the
        // fixture both are made from.
        c.damage(fixture, text, bin);
        if (text.empty())
            text = fixture.m_model.Text(fixture.Body());
        // The sprite cases and the case before leave a model.bin behind; without this the missing
        // buffer would be found after all.
        std::filesystem::remove(m_top / "host" / "model.bin");
        if (bin != "<none>")
            Write("host/model.bin", fixture.m_model.m_bin);
        std::string zip = "untouched";
        kswString error;
        EXPECT_FALSE(bkGltfModel::Convert(text, Folder(), "Quin", zip, error)) << c.what;
        EXPECT_TRUE(zip.empty()) << c.what;
        EXPECT_NE(std::string(error.c_str()).find(c.expected), std::string::npos) << c.what << ": " << error.c_str();
        // A refused model must not leave a prototype registered with the manager either.
        EXPECT_EQ(bkAnimationManager::GetFirstPrototype(), nullptr) << c.what;
    }
}

} // namespace
