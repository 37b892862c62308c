/*
 * Writes small scene trees to binary files, loads them back through the scene manager and checks
 * how placed instances find and share their prototypes. The fixture keeps one prototype archive
 * alive for the length of a test; the loads are not handed it but reach it as the current archive.
 * A file test first writes the prototypes and a level naming them, then loads the level and looks
 * at the archive's keys and reference counts. Other tests build prototypes in memory to check
 * bounding volumes and culling, and the last ones feed in cycles and missing names.
 */
#include "SP_MeshTestFixture.h"
#include "SP_SceneTestFixture.h"

#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneTraversal.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

#include <string>
#include <vector>

namespace
{

class spPrototypeTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        // Made after the base fixture is set up and deleted before it is torn down, so the archive
        // lives wholly inside it.
        m_archive = new spPrototypeArchive;
    }
    void TearDown() override
    {
        delete m_archive;
        // Deleting the archive has to clear the current-archive pointer too, or the next test
        // would start with a pointer to a dead one.
        EXPECT_EQ(spPrototypeArchive::GetCurrent(), nullptr);
        MeshFixture::TearDown();
    }

    // Writes the tree as the binary file host/<name>.sbin.
    void WriteFile(const std::string& name, spSceneNode& root)
    {
        Write("host/" + name + ".sbin", WriteBinary([&](hrSerialiser& s) { root.Serialise(s); }, 1 << 16));
    }

    // A prototype file: a node named name with a child, optionally placing instances of others.
    void WritePrototype(const std::string& name, const std::vector<const char*>& places = {})
    {
        spSceneNode root;
        // The root is called "shade" whatever the file is called, so a test can tell the tree's
        // own name from the archive's key.
        root.SetName("shade");
        root.SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
        spTest::MakeNode("bulb", &root);
        PlaceInstances(root, places);
        WriteFile(name, root);
    }

    // Instances naming each prototype in turn under the root.
    static void PlaceInstances(spSceneNode& root, const std::vector<const char*>& names)
    {
        for (const char* name : names)
        {
            // A stand-in prototype carries the name into the instance; it goes with the instance.
            auto* standIn = new spSceneNodePrototype(nullptr);
            standIn->SetName(name);
            auto* instance = new spSceneNodeInstance(standIn, 0);
            // The parent takes the instance over: deleting the tree deletes it and gives back its
            // reference on the prototype.
            instance->SetParent(&root);
        }
    }

    // A level file placing the names.
    void WriteLevel(const std::string& name, const std::vector<const char*>& places)
    {
        spSceneNode root;
        root.SetName("level");
        PlaceInstances(root, places);
        WriteFile(name, root);
    }

    spPrototypeArchive* m_archive = nullptr;
};

TEST_F(spPrototypeTest, ALevelPlacingOnePrototypeThriceLoadsItOnce)
{
    // The prototype's file must lie beside the level's, because the name "lamp" is looked up in
    // the folder of the file that places it.
    WritePrototype("levels/one/lamp");
    WriteLevel("levels/one/section", {"lamp", "lamp", "lamp"});
    spSceneNode* level = spSceneManager::LoadSceneNode("levels/one/section", spSceneFileFormat_Binary);
    ASSERT_NE(level, nullptr);

    ASSERT_EQ(m_archive->GetCount(), 1);
    const auto& [key, prototype] = *m_archive->GetPrototypes().begin();
    // Key and prototype name are the same string: the level's folder, two slashes, then the placed
    // name.
    EXPECT_EQ(key, "levels/one//lamp");
    EXPECT_EQ(prototype->GetName(), "levels/one//lamp");
    // The archive's reference and one for each instance.
    EXPECT_EQ(prototype->GetReferenceCount(), 4);
    ASSERT_NE(prototype->GetRoot(), nullptr);
    EXPECT_STREQ(prototype->GetRoot()->GetName(), "shade");
    EXPECT_EQ(prototype->GetRoot()->GetChildCount(), 1);
    ASSERT_EQ(level->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* instance = static_cast<spSceneNodeInstance*>(level->GetChild(i));
        EXPECT_EQ(instance->GetPrototype(), prototype);
        EXPECT_EQ(instance->GetPrototypeName(), "levels/one//lamp");
        EXPECT_TRUE(instance->HasAttribute(spSceneNodeAttribute_Visible));
        EXPECT_NE(instance->GetCullBehaviour(), nullptr);
    }

    // A clone holds a reference of its own.
    spSceneNode* copy = level->GetChild(0)->Clone();
    EXPECT_EQ(static_cast<spSceneNodeInstance*>(copy)->GetPrototype(), prototype);
    EXPECT_EQ(prototype->GetReferenceCount(), 5);
    // Brings the count from 5 back to 4; deleting the level then takes three more, which leaves
    // the 1 checked below.
    delete copy;

    // The instances gone, the archive's reference keeps the prototype until the archive unloads.
    delete level;
    ASSERT_EQ(m_archive->GetCount(), 1);
    EXPECT_EQ(m_archive->GetPrototypes().begin()->second->GetReferenceCount(), 1);
    m_archive->UnloadPrototypes();
    EXPECT_EQ(m_archive->GetCount(), 0);
}

TEST_F(spPrototypeTest, KeysLieInTheFolderOfThePlacingFile)
{
    struct Case
    {
        const char* file;
        const char* expected;
    };
    // The file's own name is dropped and backslashes become slashes. A file in no folder gives the
    // bare name, without the two slashes.
    const Case cases[] = {
        {"levels/one/section.sbin", "levels/one//lamp"},
        {"levels\\one\\section.sbin", "levels/one//lamp"},
        {"section.sbin", "lamp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spSceneNodeInstance::GetPrototypeKey(c.file, "lamp"), c.expected) << c.file;
}

TEST_F(spPrototypeTest, UnloadingDeletesPrototypesStillHeld)
{
    WritePrototype("lamp");
    spSceneNodePrototype* prototype = m_archive->LoadPrototype("lamp");
    ASSERT_NE(prototype, nullptr);
    // Loading directly through the archive leaves the count at 0, so the two references below are
    // the test's own.
    EXPECT_EQ(prototype->GetReferenceCount(), 0);
    EXPECT_EQ(m_archive->Find("lamp"), prototype);
    prototype->AddReference();
    prototype->AddReference();
    // Unloading does not wait for those two references. The prototype pointer dangles from here
    // on, so only the archive is asked afterwards.
    m_archive->UnloadPrototypes();
    EXPECT_EQ(m_archive->GetCount(), 0);
    // Asking the archive for a file that does not exist just gives null; it is an instance missing
    // its prototype that is fatal.
    EXPECT_EQ(m_archive->LoadPrototype("missing"), nullptr);
}

TEST_F(spPrototypeTest, InstanceVolumesComeFromThePrototypesTree)
{
    // Without a prototype there is no tree to measure, and the instance ends up with a unit sphere
    // at its origin.
    spSceneNodeInstance lonely;
    spSceneOptimiser::Optimise(&lonely, spSceneOptimiserInfo::UpdateBoundingVolumeTree);
    EXPECT_EQ(lonely.GetBoundingVolume(), spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    EXPECT_EQ(lonely.GetBoundingVolumeTree(), spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));

    auto* root = new spSceneNode;
    root->SetPosition(mlVector3D(5.0f, 0.0f, 0.0f));
    root->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
    auto* prototype = new spSceneNodePrototype(root);
    EXPECT_EQ(prototype->GetName(), "proto_");
    {
        // The instance lives in a block of its own so that its end releases the only reference.
        // Neither prototype nor root may be touched after the brace.
        spSceneNodeInstance instance(prototype, 0);
        EXPECT_EQ(prototype->GetReferenceCount(), 1);
        spSceneOptimiser::Optimise(&instance, spSceneOptimiserInfo::UpdateBoundingVolumeTree);
        const spBoundingVolume& volume = instance.GetBoundingVolumeTree();
        // The centre is the root's position, 5 along x, since the root's own sphere sits at its
        // origin. The radius of 2 comes back one hundredth larger, as 2.02.
        EXPECT_FLOAT_EQ(volume.GetSphereCentre().x, 5.0f);
        EXPECT_FLOAT_EQ(volume.GetSphereRadius(), 2.02f);
        EXPECT_EQ(instance.GetBoundingVolume(), volume);
    }
    // The last instance took the prototype with it.
}

TEST_F(spPrototypeTest, ADrawnInstanceSkipsItselfAndDroppedStaysDropped)
{
    spSceneNodeInstanceCullBehaviour behaviour(nullptr);
    using Result = spSceneNodeCullBehaviour::CullResult;
    // Draw, Skip and NoOpinion all turn into Skip, so the instance itself does not enter a display
    // list; Drop passes through unchanged.
    EXPECT_EQ(behaviour.PostCull(Result::CullResult_Draw), Result::CullResult_Skip);
    EXPECT_EQ(behaviour.PostCull(Result::CullResult_Skip), Result::CullResult_Skip);
    EXPECT_EQ(behaviour.PostCull(Result::CullResult_NoOpinion), Result::CullResult_Skip);
    EXPECT_EQ(behaviour.PostCull(Result::CullResult_Drop), Result::CullResult_Drop);
}

TEST_F(spPrototypeTest, AnInstanceInViewDrawsThePrototypesTreeInItsPlace)
{
    auto* root = new spSceneNode;
    root->SetAttribute(spSceneNodeAttribute_Visible, true);
    root->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    auto* prototype = new spSceneNodePrototype(root);
    spSceneNode scene;
    for (float z : {50.0f, 80.0f})
    {
        auto* instance = new spSceneNodeInstance(prototype, 0);
        instance->SetParent(&scene);
        instance->SetPosition(mlVector3D(0.0f, 0.0f, z));
    }
    // Run after the instances are placed and before the cull: this gives them the volumes of the
    // prototype's tree that the cull tests.
    spSceneOptimiser::Optimise(&scene, 0x1 | spSceneOptimiserInfo::UpdateBoundingVolumeTree);

    spCamera camera;
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spDisplayListPerNode list(8);
    spDisplayList* lists[1] = {&list};
    spSceneTraversalInfo info(lists, 1, viewport, 2, 2, camera);
    info.PushMatrix(mlMatrix3x4Identity);
    // The traversal record is a local reached through a global pointer, so it is set just before
    // the cull and cleared again before the record goes out of scope.
    spSceneTraversalInfo::SetTraversalInfo(&info);
    g_sceneTraversalAllInView = false;
    scene.Cull();
    spSceneTraversalInfo::SetTraversalInfo(nullptr);

    // The shared root twice, each under its instance's matrix; the instances themselves never.
    ASSERT_EQ(list.GetNodeCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(list.GetEntry(i).m_node, root);
        // Row 3 holds the translation. The pushed matrix is the identity and the root sits at its
        // own origin, so z is the instance's own 50 or 80, in the order they were added.
        EXPECT_FLOAT_EQ(list.GetEntry(i).m_matrix.m_row[3].z, i == 0 ? 50.0f : 80.0f);
    }
}

TEST_F(spPrototypeTest, APrototypeIncludingItselfIsRefused)
{
    // With damage left fatal the first refused load would end the process instead of returning
    // null.
    kswSetDamageIsFatal(false);
    // Directly, and through another prototype.
    WritePrototype("loop/self", {"self"});
    WriteLevel("loop/one", {"self"});
    EXPECT_EQ(spSceneManager::LoadSceneNode("loop/one", spSceneFileFormat_Binary), nullptr);
    // Here neither file names itself: a places b and b places a, so the loop only shows on the
    // second step.
    WritePrototype("ring/a", {"b"});
    WritePrototype("ring/b", {"a"});
    WriteLevel("ring/two", {"a"});
    EXPECT_EQ(spSceneManager::LoadSceneNode("ring/two", spSceneFileFormat_Binary), nullptr);
    // Prototypes met on the way into a refused loop do not stay behind in the archive.
    EXPECT_EQ(m_archive->GetCount(), 0);
    // Names reaching out of the folder are refused too.
    WriteLevel("ring/out", {"../secret"});
    EXPECT_EQ(spSceneManager::LoadSceneNode("ring/out", spSceneFileFormat_Binary), nullptr);
}

using spPrototypeDeathTest = spPrototypeTest;

TEST_F(spPrototypeDeathTest, AnInstanceWithoutItsPrototypeIsFatal)
{
    // The level lies in "levels", so the key in the message is "levels//nothing".
    WriteLevel("levels/gone", {"nothing"});
    EXPECT_DEATH(
        (hrTest::FatalToStderr(), spSceneManager::LoadSceneNode("levels/gone", spSceneFileFormat_Binary)),
        "Spindle - FATAL ERROR -- Failed to load prototype levels//nothing");
    // The same cycle as in the test above, but with damage still fatal, so the load ends the
    // process. The files are written before the death test, whose child process then reads them.
    WritePrototype("loop/self", {"self"});
    WriteLevel("loop/one", {"self"});
    EXPECT_DEATH(
        (hrTest::FatalToStderr(), spSceneManager::LoadSceneNode("loop/one", spSceneFileFormat_Binary)),
        "Failed to load prototype loop//self");
}

} // namespace
