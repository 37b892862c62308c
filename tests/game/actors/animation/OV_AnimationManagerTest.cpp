// The game's animation manager: start and stop per game context, the configuration in both forms,
// the animated model files it names (test-made zips and scene files on the development host), their
// detail levels, edge sets and render adjustments, actor creation and the controller actions.

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/render/scene/SP_MeshTestFixture.h"

#include "game/actors/OV_ActorPool.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_LodManager.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_MemoryStream.h"
#include "render/device/SP_VideoMemory.h"
#include "render/extras/effects/SP_SplineNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "tests/animation/BK_AnimationTestHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using M = ovAnimationManager;
using Blocks = std::vector<std::pair<std::string, std::vector<std::string>>>;

constexpr const char* c_preGame = "host/userinterface/uidata/pregame/demo/";
constexpr const char* c_level = "host/levels/demo/"; // sub-level 7, the demo's on this disc

// A text configuration with the blocks in order.
std::string ConfigText(const Blocks& blocks)
{
    // Each block becomes a "~" line with its type, then one quoted name per line between braces.
    // Names go in as they are, so an empty one yields a pair of quotes with nothing between, which
    // the damaged-data test relies on.
    std::string text = "Version:        \t2\n\n";
    for (const auto& [type, names] : blocks)
    {
        text += "~" + type + "\n{\n";
        for (const std::string& name : names)
            text += "\t\"" + name + "\"\n";
        text += "}\n\n";
    }
    return text;
}

// The same as a binary configuration.
std::string ConfigBinary(const Blocks& blocks)
{
    // The stream writes into this fixed storage, so a configuration has to fit in 4096 bytes. The
    // string is cut to the written length at the end.
    std::string buffer(4096, '\0');
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    {
        // The inner scope ends the serialiser before Tell is read, so the length is taken once it
        // has finished with the stream.
        hrSerialiser s(&stream);
        uint32_t version = 2;
        s.Serialise(version);
        for (const auto& [type, names] : blocks)
        {
            s.BeginBlock(type.c_str());
            for (const std::string& name : names)
            {
                kswString text(name.c_str());
                s.StringData(text);
            }
            s.EndBlock();
        }
    }
    buffer.resize(static_cast<size_t>(stream.Tell()));
    return buffer;
}

// A plain node of the name as a text scene file.
std::string TextScene(const std::string& name)
{
    // The same bounding-volume block goes into the node twice, one after the other. Keep both
    // copies when changing the text, as the tests load scenes in this form.
    const std::string volume =
        "\t~BoundingVolume\n\t{\n\t\tVersion\t1\n\t\tHasBoundingVolume\ttrue\n\t\tType\t1\n"
        "\t\tSphere Centre\t( 0 0 0 )\n\t\t\n\t\tSphere Radius\t-1\n\t}\n";
    return "~SceneNode \"" + name +
           "\"\n{\n\tVersion\t3\n\tposition        ( 0 0 0 )\n\trotation        ( 0 0 0 1 )\n\tscale         "
           "  1\n"
           "\tattributes      0\n" +
           volume + volume + "}\n";
}

std::vector<std::string> Names(const std::vector<kswString*>& list)
{
    std::vector<std::string> names;
    for (const kswString* name : list)
        names.emplace_back(name->c_str());
    return names;
}

std::vector<std::string> LoadedNames()
{
    std::vector<std::string> names;
    // Root names in load order. The tests compare whole lists, so order, duplicates and missing
    // scenes all count.
    for (const spSceneNode* root : M::GetLoadedScenes())
        names.emplace_back(root->GetName());
    return names;
}

// One mesh of a model: its name, vertex attributes and one element's blends and opacity.
struct MeshRecipe
{
    const char* name;
    // The defaults describe an opaque mesh with normals, so tests that do not care about surfaces
    // can give a name alone.
    bool normals = true;
    int pixelBlend = 0;
    int textureBlend = 0;
    float opacity = 1.0f;
};

// What a mesh held when the last optimisation pass began.
struct MeshState
{
    // Holds -1 when the mesh had no vertex set at that moment.
    int32_t vertexAttributes;
    int textureBlend;
    int pixelBlend;
    float opacity;
};

// A model root that records its meshes' state at the start of the last optimisation pass, while
// they still have their vertex sets.
class MeshProbe : public spSceneNode
{
    SP_DECLARE_TYPE(MeshProbe)

public:
    void Optimise(spSceneOptimiserInfo& info) override
    {
        // Passes with other options are ignored, so that what is kept is the state at this one
        // point of the load.
        if (info.m_options != 0x181)
            return;
        // The walk is bounded by this root and covers the model's whole subtree, so meshes below
        // the prototype's god node are reached too.
        for (spSceneNode* node = this; node != nullptr;
             node = spSceneUtil::GetNextInTreeTraversal(this, node))
        {
            spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(node);
            if (mesh == nullptr)
                continue;
            const spSurfaceProperties* properties = mesh->GetElement(0).GetSurfaceProperties();
            // Keyed by mesh name: a later pass, or another model with a mesh of the same name,
            // replaces the entry. Tests that read the map therefore give each mesh a name of its
            // own. One element is read because the recipes build one.
            s_states[node->GetName()] = {
                mesh->GetVertexSet() != nullptr ? static_cast<int32_t>(mesh->GetVertexSet()->GetAttributes())
                                                : -1,
                properties->GetRenderStateGroup().GetTextureBlend(),
                properties->GetRenderStateGroup().GetPixelBlend(), properties->GetMaterial().m_diffuse.a};
        }
    }

    // Static, since the probes are made by the scene reader and a test has no pointer to them when
    // the pass runs. It outlives the models, so SetUp has to clear it.
    static inline std::map<std::string, MeshState> s_states;
};

class ovAnimationManagerTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        // The start-up reads them.
        ovTest::WriteEmptyMaterialDatabases(m_top / "host");
        // Model files are written from MeshProbe roots, so the reader must know the class by name
        // before the first load in order to make probes again.
        spSceneNodeFactory::RegisterClass("MeshProbe", MeshProbe::GetStaticTypeInformation(),
                                          spSceneNodeMakerTemplate<MeshProbe>::CreateInstance);
        MeshProbe::s_states.clear();
        ovTransientOptions::SetGameContext(ovGameContext_PreGame);
        ovMetaGameTransientData::Startup();
        // Set after the transient data has started. Together with the pre-game context this is the
        // starting point of each test, which InGame or the test itself then changes.
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        m_models = std::make_unique<ovModelArchive>();
    }
    void TearDown() override
    {
        // Many tests have already stopped the manager, which is fine because a second stop does
        // nothing. Once it is stopped, no prototype may be left registered, or it would be found
        // by the next test.
        M::Shutdown();
        EXPECT_EQ(bkAnimationManager::GetFirstPrototype(), nullptr);
        m_models.reset();
        // The tree manager goes before the video partition, which holds its regions.
        m_trees.reset();
        if (m_partition != nullptr)
        {
            delete m_partition;
            // The partition is a global shared with other tests, so the one found by
            // MakeTreeManager is put back. Tests that made no tree manager have a null m_partition
            // and skip this.
            g_videoMemoryUserPartition = m_savedPartition;
        }
        if (ovMetaGameTransientData::IsStarted())
            ovMetaGameTransientData::Shutdown();
        // Context and sub-level are reset as well, because they are process-wide and would
        // otherwise choose the folder for a test that follows.
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        spTest::MeshFixture::TearDown();
    }

    void InGame(ovMetaGameCharacter character = ovMetaGameCharacter_Quin)
    {
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(7);
        ovMetaGameTransientData::SetCharacter(0, character);
        // A pool file with no entries, for the tests that do not look at the pool. A test that
        // needs actors overwrites it afterwards, so InGame has to be called first.
        Write(std::string(c_level) + "Creature.pol", "~PoolData\n{\n\t0\n}\n");
    }

    // The pre-game configuration as text.
    void PreGameConfig(const Blocks& blocks)
    {
        Write(std::string(c_preGame) + "AnimManagerConfig.stxt", ConfigText(blocks));
    }

    // A model tree: a root of the name over "AnimProto_<prototype>" (none when empty) whose god node
    // holds the meshes; extra nodes may be added through the callback.
    template <typename Extra = void (*)(spSceneNode&)>
    static std::string ModelBytes(
        const std::string& name, const std::string& prototype, const std::vector<MeshRecipe>& meshes,
        Extra extra = [](spSceneNode&) {})
    {
        // The root is a probe so that the model read back from the file records its meshes.
        std::unique_ptr<spSceneNode> root(new MeshProbe);
        root->SetName(name.c_str());
        spSceneNode* parent = root.get();
        if (!prototype.empty())
        {
            spSceneNode* proto = bkAnimationPrototypeMaker::CreateInstance();
            proto->SetName(("AnimProto_" + prototype).c_str());
            proto->SetParent(root.get());
            // Meshes go below the god node, the node that a detail manager later works on. With an
            // empty prototype name they stay directly under the root and the file counts as having
            // no model.
            parent = bkTest::Node("god", proto);
        }
        for (const MeshRecipe& recipe : meshes)
        {
            // Normals give the vertex attributes 0x45, none 0x41.
            std::vector<mlVector3D> normals;
            // One normal for each of the four corners. The list stays empty for recipes without
            // normals.
            if (recipe.normals)
                normals.assign(4, mlVector3D(0, 0, 1));
            // A unit square of two triangles that share the edge between corners 1 and 2.
            spMeshSurface* mesh = ovTest::EdgeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                                   {ovTest::List({0, 1, 2, 2, 1, 3})}, normals);
            mesh->SetName(recipe.name);
            spSurfaceProperties* properties = mesh->GetElement(0).GetSurfaceProperties();
            properties->GetRenderStateGroup().SetPixelBlend(recipe.pixelBlend);
            properties->GetRenderStateGroup().SetTextureBlend(recipe.textureBlend);
            properties->GetMaterial().m_diffuse.a = recipe.opacity;
            // Appended at the end so that the meshes keep the order of the recipes.
            mesh->SetParent(parent, spSceneNode::c_last);
        }
        // Runs last, with meshes and prototype already in place, so it can add to or change the
        // finished tree before it is written.
        extra(*root);
        return WriteTree(*root);
    }

    // host/<path>.zip holding the scene files "<name>.sbin" of the given bytes.
    void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& scenes)
    {
        std::vector<hrTest::ZipEntry> entries;
        // The suffix is added here, so callers pass bare scene names. The main model carries the
        // archive's name and its detail files add two digits.
        for (const auto& [name, bytes] : scenes)
            entries.push_back({name + ".sbin", bytes});
        Write("host/" + path, hrTest::MakeZip(entries));
    }

    // Mech.zip with the main model and the given number of detail files.
    void WriteMech(const std::string& path, int details)
    {
        // The detail files carry the same prototype name as the main model, which is what makes
        // the question of which prototype stays registered a real one.
        std::vector<std::pair<std::string, std::string>> scenes{
            {"Mech", ModelBytes("Mech", "Mech", {{"body"}})}};
        char name[16];
        for (int i = 0; i < details; ++i)
        {
            // Two digits counted from zero: two details give Mech00 and Mech01.
            std::snprintf(name, sizeof(name), "Mech%02d", i);
            scenes.emplace_back(name, ModelBytes(name, "Mech", {{"body"}}));
        }
        WriteZip(path, scenes);
    }

    // A scene tree manager over a scene of its own, with a video partition for its regions.
    void MakeTreeManager()
    {
        // The old partition is saved before the global is replaced, for TearDown to restore. Both
        // the global and the device must have the new one before the tree manager is built.
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_partition;
        m_device->SetVideoPartition(m_partition);
        m_trees = std::make_unique<ovSceneTreeManager>(m_scene, false, false);
    }

    // The file-name lists of the running manager as a binary configuration.
    static std::string BinaryConfig()
    {
        // SerialiseActorConfig serves both directions. Given a writing serialiser it puts out the
        // lists the manager holds now, so call this before Shutdown, which empties them.
        return WriteBinary([](hrSerialiser& s) { M::SerialiseActorConfig(s); });
    }

    // The manager is not handed this object, but the loading setting that tests change in it takes
    // effect at the next Startup.
    shGameConfig m_config;
    std::unique_ptr<ovModelArchive> m_models;
    spSceneNode m_scene;
    std::unique_ptr<ovSceneTreeManager> m_trees;
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
};

// ---- manager ----

TEST_F(ovAnimationManagerTest, StartsOnceAndStopsOnce)
{
    M::Shutdown(); // a lone stop does nothing
    EXPECT_FALSE(M::IsStarted());
    EXPECT_EQ(M::GetActorPool(), nullptr);
    EXPECT_EQ(M::GetMaterialAssignmentArchive(), nullptr);

    PreGameConfig({{"IncludeDataFiles", {"A.stxt"}}});
    Write("host/A.stxt", TextScene("A"));
    M::Startup(nullptr, false);
    ovActorPool* pool = M::GetActorPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_NE(M::GetMaterialAssignmentArchive(), nullptr);
    // A second start reads nothing again and keeps everything, the texture-group flag included.
    PreGameConfig({{"IncludeDataFiles", {"A.stxt", "A.stxt"}}});
    M::Startup(nullptr, true);
    EXPECT_EQ(M::GetActorPool(), pool);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"A"});
    M::CompileStateBlocksForExternallyCreatedActor(M::GetLoadedScenes()[0]); // unmanaged: nothing

    M::Shutdown();
    EXPECT_FALSE(M::IsStarted());
    EXPECT_EQ(M::GetActorPool(), nullptr);
    EXPECT_TRUE(M::GetLoadedScenes().empty());
    // The recorded file names must go too, or a later start would add to the lists of the previous
    // one.
    EXPECT_TRUE(M::GetFileNames(M::AnimationManagerBlockType_IncludeDataFiles).empty());
}

TEST_F(ovAnimationManagerTest, TheGameContextChoosesTheFolder)
{
    struct Case
    {
        ovGameContext context;
        int subLevel;
        const char* folder;
    };
    const Case cases[] = {
        {ovGameContext_PreGame, 14, "host/userinterface/uidata/pregame/demo/"},
        {ovGameContext_Briefing, 14, "host/userinterface/uidata/briefings/02global/"},  // level 9
        {ovGameContext_Briefing, 7, "host/userinterface/uidata/briefings/00docks/"},    // level 7
        {ovGameContext_Briefing, 23, "host/userinterface/uidata/briefings/04maximus/"}, // level 11
    };
    Write("host/A.stxt", TextScene("A"));
    for (const Case& c : cases)
    {
        // Context and sub-level are read by Startup, so both are set before it. The pre-game row
        // uses sub-level 14 although its folder does not depend on a level.
        ovTransientOptions::SetGameContext(c.context);
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        // The case's folder alone holds a configuration, and a missing configuration is fatal, so
        // looking in a wrong folder would end the test.
        Write(std::string(c.folder) + "AnimManagerConfig.stxt",
              ConfigText({{"IncludeDataFiles", {"A.stxt"}}}));
        M::Startup(nullptr, false);
        EXPECT_EQ(LoadedNames(), std::vector<std::string>{"A"}) << c.folder;
        // Outside the game the pool stays empty.
        ASSERT_NE(M::GetActorPool(), nullptr);
        EXPECT_EQ(M::GetActorPool()->GetPoolCount(), 0);
        M::Shutdown();
        // Removed so that a later case cannot find this file in place of its own.
        hrTest::fs::remove(m_top / c.folder / "AnimManagerConfig.stxt");
    }
}

TEST_F(ovAnimationManagerTest, UnhandledContextsAndBriefingsWithoutAFolderAreFatal)
{
    // Two reasons lead to the same message: contexts that have no folder at all, with a sub-level
    // that is otherwise valid, and the briefing context with sub-levels whose level has no
    // briefing folder.
    const std::pair<ovGameContext, int> cases[] = {{ovGameContext_Title, 7},
                                                   {ovGameContext_PostGame, 7},
                                                   {ovGameContext_Briefing, 6},
                                                   {ovGameContext_Briefing, 28}};
    for (const auto& [context, subLevel] : cases)
    {
        ovTransientOptions::SetGameContext(context);
        ovMetaGameTransientData::SetSubLevel(subLevel);
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                M::Startup(nullptr, false);
            },
            "ovAnimationManager::Startup\\(\\) -- Unhandled game context")
            << context << " " << subLevel;
    }
}

TEST_F(ovAnimationManagerTest, InGameTheSubLevelsPoolIsBuilt)
{
    ovTest::ScopedActorMakers makers{"ovActorKelortian"};
    InGame();
    // Replaces the empty pool file that InGame wrote: one entry, asking for three actors of the
    // class. The maker registered above lets the pool create that class by name.
    Write(std::string(c_level) + "Creature.pol", "~PoolData\n{\n\t1\n\t\"ovActorKelortian\" 3\n}\n");
    // No blocks are needed here, but the file has to exist because a missing configuration is
    // fatal.
    Write(std::string(c_level) + "AnimManagerConfig.stxt", ConfigText({}));
    M::Startup(nullptr, false);
    ASSERT_NE(M::GetActorPool(), nullptr);
    EXPECT_EQ(M::GetActorPool()->GetActorPoolCount("ovActorKelortian"), 3);
}

// A started pre-game manager holding the model "AnimProto_Riduri" and a source set "Moves" of two
// sources.
class ovAnimationManagerActorTest : public ovAnimationManagerTest
{
protected:
    void SetUp() override
    {
        ovAnimationManagerTest::SetUp();
        PreGameConfig({{"IncludeDataFiles", {"Riduri.zip"}}});
        WriteZip("Riduri.zip", {{"Riduri", ModelBytes("Riduri", "Riduri", {{"body"}})}});
        // The manager has to be running before an actor can be made, since the prototype comes
        // from the model it loads.
        M::Startup(nullptr, false);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("Moves");
        m_set->AddAnimationSource(new bkTest::TestSource(2.0f, "walk"));
        m_set->AddAnimationSource(new bkTest::TestSource(2.0f, "run"));
    }
    void TearDown() override
    {
        // The actor goes first, as its controllers play the sources of the set, then the set, and
        // the manager last.
        m_actor.reset();
        delete m_set;
        ovAnimationManagerTest::TearDown();
    }

    bkAnimationActor* Actor()
    {
        // The new actor is created before reset deletes the previous one. The fixture owns it and
        // the caller gets a borrowed pointer, valid until the next call or TearDown.
        m_actor.reset(M::CreateActor("AnimProto_Riduri", false));
        return m_actor.get();
    }

    bkAnimationSourceSet* m_set = nullptr;
    std::unique_ptr<bkAnimationActor> m_actor;
};

TEST_F(ovAnimationManagerActorTest, NewActorsStayStillUntilInitialised)
{
    bkAnimationActor* actor = Actor();
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(actor->m_suspended);
    M::ApplySourceSet(actor, "Moves");
    ASSERT_EQ(actor->GetControllerCount(), 2);
    bkAnimationController* walk = actor->GetController("walk");
    walk->SetPlaying(true);
    // The controller is playing, yet its time stays at 0 because the whole actor is suspended.
    M::Update(0.5f);
    EXPECT_EQ(walk->GetTime(), 0.0f);
    actor->m_suspended = false; // what the body's initialisation does
    M::Update(0.5f);
    // 0.5 and not 1.0: time that passed while the actor was suspended is not made up.
    EXPECT_FLOAT_EQ(walk->GetTime(), 0.5f);
}

TEST_F(ovAnimationManagerActorTest, SourceSetsRegisterWithTheirThresholdLowered)
{
    bkAnimationActor* actor = Actor();
    M::ApplySourceSet(actor, "Moves");
    // The set was not added to the manager by the fixture. Applying it to an actor makes it known
    // by name, and the name is compared with case.
    EXPECT_EQ(M::FindSourceSet("Moves"), m_set);
    EXPECT_EQ(M::FindSourceSet("moves"), nullptr);
    // Applying changes the sources themselves, so the lowered threshold holds for each actor that
    // uses the set.
    for (int i = 0; i < m_set->GetAnimationSourceCount(); ++i)
        EXPECT_FLOAT_EQ(m_set->GetAnimationSource(i)->GetLODThreshold(), 0.01f);
    EXPECT_NE(actor->GetController("run"), nullptr);
}

TEST_F(ovAnimationManagerActorTest, UnknownNamesAndANullActorAreFatal)
{
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            M::CreateActor("AnimProto_Nobody", false);
        },
        "Failed to create new bkAnimationActor, unknown Prototype Name: \"AnimProto_Nobody\"");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            M::ApplySourceSet(nullptr, "Moves");
        },
        "ApplySourceSet\\(\\) -- Actor cannot be NULL");
    // Created outside the death test so that a failure to make the actor cannot be taken for the
    // expected death.
    bkAnimationActor* actor = Actor();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            M::ApplySourceSet(actor, "Jumps");
        },
        "Failed to create apply unknown SourceSet - Jumps");
}

TEST_F(ovAnimationManagerActorTest, ActionsReachTheControllersTheyList)
{
    bkAnimationActor* actor = Actor();
    // Without controllers both overloads refuse.
    EXPECT_FALSE(M::ApplyActionToAllControllers(actor, ovControllerAction_Pause, true));
    EXPECT_FALSE(M::ApplyActionToAllControllers(actor, ovControllerAction_Time, 1.0f));
    M::ApplySourceSet(actor, "Moves");
    bkAnimationController* walk = actor->GetController("walk");
    bkAnimationController* run = actor->GetController("run");
    // One paused and one running controller show which actions skip paused ones. Such an action
    // still returns true, even though it left walk alone.
    walk->SetPaused(true);

    EXPECT_TRUE(M::ApplyActionToAllControllers(actor, ovControllerAction_PlayReverse, true));
    EXPECT_FALSE(walk->GetPlayReverse());
    EXPECT_TRUE(run->GetPlayReverse());
    EXPECT_TRUE(M::ApplyActionToAllControllers(actor, ovControllerAction_PlaybackSpeed, 3.0f));
    EXPECT_EQ(walk->GetPlaybackSpeed(), 1.0f);
    EXPECT_EQ(run->GetPlaybackSpeed(), 3.0f);
    EXPECT_TRUE(M::ApplyActionToAllControllers(actor, ovControllerAction_Time, 1.5f));
    EXPECT_EQ(walk->GetTime(), 0.0f);
    EXPECT_EQ(run->GetTime(), 1.5f);
    EXPECT_TRUE(M::ApplyActionToAllControllers(actor, ovControllerAction_Weight, 0.25f));
    // Compared for inequality because the weight walk started with does not matter, just that the
    // new one did not reach it.
    EXPECT_NE(walk->GetWeight(), 0.25f);
    EXPECT_EQ(run->GetWeight(), 0.25f);
    EXPECT_TRUE(M::ApplyActionToAllControllers(actor, ovControllerAction_LOD, 0.5f)); // paused ones too

    // Actions of the other overload change nothing.
    EXPECT_FALSE(M::ApplyActionToAllControllers(actor, ovControllerAction_PlaybackSpeed, true));
    EXPECT_FALSE(M::ApplyActionToAllControllers(actor, ovControllerAction_Pause, 1.0f));
    EXPECT_EQ(run->GetPlaybackSpeed(), 3.0f);
    EXPECT_TRUE(walk->IsPaused());

    // Pause has to reach paused controllers, or nothing applied this way could resume them. Play
    // comes after it, when neither of the two is paused any more.
    EXPECT_TRUE(M::ApplyActionToAllControllers(actor, ovControllerAction_Pause, false));
    EXPECT_FALSE(walk->IsPaused());
    EXPECT_FALSE(run->IsPaused());
    EXPECT_TRUE(M::ApplyActionToAllControllers(actor, ovControllerAction_Play, true));
    EXPECT_TRUE(walk->IsPlaying() && run->IsPlaying());
}

// ---- configuration ----

TEST_F(ovAnimationManagerTest, TheSettingChoosesTheFormsRead)
{
    Write("host/A.stxt", TextScene("A"));
    Write("host/B.stxt", TextScene("B"));
    // A binary configuration naming B, made by writing what a text one read.
    PreGameConfig({{"IncludeDataFiles", {"B.stxt"}}});
    M::Startup(nullptr, false);
    // Taken while the manager still runs, because Shutdown clears the lists that are written here.
    const std::string binary = BinaryConfig();
    M::Shutdown();
    Write(std::string(c_preGame) + "AnimManagerConfig.sbin", binary);
    // The text form now names A and the binary one B, so the loaded scene tells which form was
    // read.
    PreGameConfig({{"IncludeDataFiles", {"A.stxt"}}});

    struct Case
    {
        int setting;
        std::vector<std::string> loaded;
    };
    // With both files present, 0, 1 and 3 read the binary form, 2 and 4 the text form. Any other
    // number loads nothing and is not fatal.
    const Case cases[] = {{0, {"B"}}, {1, {"B"}}, {3, {"B"}}, {2, {"A"}}, {4, {"A"}}, {7, {}}, {-1, {}}};
    for (const Case& c : cases)
    {
        m_config.m_animationConfigLoadBehaviour = c.setting;
        M::Startup(nullptr, false);
        EXPECT_EQ(LoadedNames(), c.loaded) << c.setting;
        M::Shutdown();
    }

    // A binary file whose serialiser is not good gives way to the text one.
    kswSetDamageIsFatal(false);
    Write(std::string(c_preGame) + "AnimManagerConfig.sbin", "JUNKJUNK");
    m_config.m_animationConfigLoadBehaviour = 0;
    M::Startup(nullptr, false);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"A"});
}

TEST_F(ovAnimationManagerTest, AMissingFormIsFatalWithItsMessage)
{
    struct Case
    {
        int setting;
        bool binary;
        bool text;
        const char* message;
    };
    // In the second and third rows the other form is present, which shows that settings 1 and 2 do
    // not fall back on it.
    const Case cases[] = {
        {0, false, false, "could not load either the binary or text\n.*versions of the configuration file"},
        {1, false, true, "only the binary file.  A binary file could not be found"},
        {2, true, false, "only the text file.  A text file could not be found"},
    };
    for (const Case& c : cases)
    {
        // Clears what the previous case wrote, so that just the files its flags ask for exist.
        hrTest::fs::remove_all(m_top / c_preGame);
        if (c.text)
            PreGameConfig({});
        // The manager is stopped here, so its lists are empty and the result is a valid binary
        // file without names.
        if (c.binary)
            Write(std::string(c_preGame) + "AnimManagerConfig.sbin",
                  WriteBinary([](hrSerialiser& s) { M::SerialiseActorConfig(s); }));
        m_config.m_animationConfigLoadBehaviour = c.setting;
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                M::Startup(nullptr, false);
            },
            std::string("WARNING: No Animations Will Be Available\n.*") + c.message)
            << c.setting;
    }
}

TEST_F(ovAnimationManagerTest, BlocksLoadByContextAndCharacter)
{
    // The agents' blocks stand on both sides of the shared one, so the expected lists also show
    // that files load in the order of the blocks and not by type.
    const Blocks blocks = {
        {"Wyck", {"W.stxt"}}, {"IncludeDataFiles", {"I.stxt", "J.stxt"}}, {"Quin", {"Q.stxt"}}};
    // Each scene is written twice because the in-game context looks under host/animation and the
    // pre-game one directly under host.
    for (const char* name : {"W", "I", "J", "Q"})
    {
        Write(std::string("host/animation/") + name + ".stxt", TextScene(name));
        Write(std::string("host/") + name + ".stxt", TextScene(name));
    }
    struct Case
    {
        ovGameContext context;
        ovMetaGameCharacter character;
        std::vector<std::string> loaded;
    };
    const Case cases[] = {
        {ovGameContext_InGame, ovMetaGameCharacter_Wyck, {"W", "I", "J"}},
        {ovGameContext_InGame, ovMetaGameCharacter_Quin, {"I", "J", "Q"}},
        {ovGameContext_PreGame, ovMetaGameCharacter_Quin, {"I", "J"}},
    };
    for (const Case& c : cases)
    {
        InGame(c.character);
        // InGame sets the context as well, so the case's own context has to be applied after it.
        ovTransientOptions::SetGameContext(c.context);
        Write(std::string(c_level) + "AnimManagerConfig.stxt", ConfigText(blocks));
        PreGameConfig(blocks);
        M::Startup(nullptr, false);
        EXPECT_EQ(LoadedNames(), c.loaded) << c.context << " " << c.character;
        // Every block's names are recorded, loaded or not.
        EXPECT_EQ(Names(M::GetFileNames(M::AnimationManagerBlockType_Wyck)),
                  std::vector<std::string>{"W.stxt"});
        EXPECT_EQ(Names(M::GetFileNames(M::AnimationManagerBlockType_Quin)),
                  std::vector<std::string>{"Q.stxt"});
        M::Shutdown();
    }

    // In game another character is fatal.
    InGame(static_cast<ovMetaGameCharacter>(2));
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            M::Startup(nullptr, false);
        },
        "\\[ovAnimationManager::DoWeNeedThisFileNameList\\] Unknown agent as player!");
}

TEST_F(ovAnimationManagerTest, DamagedConfigurationsAreFatalOrStopTheReading)
{
    Write("host/A.stxt", TextScene("A"));
    Write("host/B.stxt", TextScene("B"));
    struct Case
    {
        std::string text;
        const char* message;
    };
    // First a block type in the wrong case, then an empty name between two good ones. Both have A
    // ahead of the damage and B at or behind it.
    const Case cases[] = {
        {ConfigText({{"IncludeDataFiles", {"A.stxt"}}, {"includedatafiles", {"B.stxt"}}}),
         "unknown block type.  Have you misspelt it\\?\n\n Erroroneous block type:\n\n     - "
         "includedatafiles:\n\n Known "
         "block types:\n\n     - IncludeDataFiles\n     - Quin\n     - Wyck\n"},
        {ConfigText({{"IncludeDataFiles", {"A.stxt", "", "B.stxt"}}}),
         "\\[ovAnimationManager::SerialiseActorConfig\\] Serialiser error: empty filename serialised!"},
    };
    for (const Case& c : cases)
    {
        Write(std::string(c_preGame) + "AnimManagerConfig.stxt", c.text);
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                M::Startup(nullptr, false);
            },
            c.message);
        // With damage not fatal the reading stops there: what came before stays.
        kswSetDamageIsFatal(false);
        M::Startup(nullptr, false);
        EXPECT_EQ(LoadedNames(), std::vector<std::string>{"A"});
        M::Shutdown();
        // Put back for the next round, whose death test depends on damage being fatal.
        kswSetDamageIsFatal(true);
    }
}

TEST_F(ovAnimationManagerTest, AVersionAloneLoadsNothing)
{
    PreGameConfig({});
    // No blocks is a valid configuration: the start succeeds with no scenes and empty lists for
    // each block type.
    M::Startup(nullptr, false);
    EXPECT_TRUE(M::GetLoadedScenes().empty());
    for (int type = 0; type < M::AnimationManagerBlockType_Count; ++type)
        EXPECT_TRUE(M::GetFileNames(static_cast<M::AnimationManagerBlockType>(type)).empty());
}

TEST_F(ovAnimationManagerTest, ABinaryConfigurationReadsBackWhatWasWritten)
{
    // The files named here do not exist, which is not fatal: the names are recorded all the same.
    // Duplicates, order and the backslash must survive. The blocks stand in the order the manager
    // writes them, or the byte comparison at the end would fail.
    const Blocks blocks = {{"IncludeDataFiles", {"a.stxt", "a.stxt"}},
                           {"Quin", {"q1.zip", "dir\\q2.sbin"}},
                           {"Wyck", {"w.zip"}}};
    const std::string bytes = ConfigBinary(blocks);
    Write(std::string(c_preGame) + "AnimManagerConfig.sbin", bytes);
    // Asks for the binary form alone, as no text file exists.
    m_config.m_animationConfigLoadBehaviour = 1;
    M::Startup(nullptr, false);
    EXPECT_EQ(Names(M::GetFileNames(M::AnimationManagerBlockType_IncludeDataFiles)),
              (std::vector<std::string>{"a.stxt", "a.stxt"}));
    EXPECT_EQ(Names(M::GetFileNames(M::AnimationManagerBlockType_Quin)),
              (std::vector<std::string>{"q1.zip", "dir\\q2.sbin"}));
    EXPECT_EQ(Names(M::GetFileNames(M::AnimationManagerBlockType_Wyck)), std::vector<std::string>{"w.zip"});
    EXPECT_EQ(BinaryConfig(), bytes);
}

// ---- model files ----

TEST_F(ovAnimationManagerTest, ActorIdsComeFromWholeArchiveNames)
{
    // The whole name has to match, ignoring case: a folder in front, a missing extension or one
    // extra character gives -1. The lookup works without a started manager.
    const std::pair<const char*, int> cases[] = {
        {"Riduri.zip", 8},   {"riduri.ZIP", 8},     {"Creatures/Mech.zip", -1},
        {"Quin.zip", 0},     {"Dorvo.zip", 40},     {"Riduri", -1},
        {"Riduri.zip2", -1}, {"BlueZoror.zip", 28}, {"", -1}};
    for (const auto& [name, id] : cases)
        EXPECT_EQ(M::SearchForActorIDFromFilename(name), id) << name;
}

TEST_F(ovAnimationManagerTest, ExtensionsAreComparedWithCase)
{
    WriteZip("Riduri.zip", {{"Riduri", ModelBytes("Riduri", "", {})}});
    WriteZip("riduri.ZIP", {{"riduri", ModelBytes("riduri", "", {})}});
    Write("host/Other.bin", TextScene("Other"));
    // The three entries that do not load come before the good one, so its loading also shows that
    // they are skipped without ending the list: an extension in capitals, an unknown extension and
    // an archive that is absent.
    PreGameConfig({{"IncludeDataFiles", {"riduri.ZIP", "Other.bin", "Missing.zip", "Riduri.zip"}}});
    M::Startup(nullptr, false);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Riduri"});
}

TEST_F(ovAnimationManagerTest, DetailLevelsMakeTheActorsDetailManager)
{
    struct Case
    {
        const char* entry;
        int details;
        int actor;
        int levels; // 0: no manager
    };
    // The last row has the same files inside, but its name has a folder in front and so gives no
    // actor id: the model loads and its details are not used.
    const Case cases[] = {
        {"Mech.zip", 2, 3, 2}, {"Mech.zip", 7, 3, 7}, {"Mech.zip", 0, 3, 0}, {"Creatures/Mech.zip", 2, 3, 0}};
    for (const Case& c : cases)
    {
        WriteMech(c.entry, c.details);
        PreGameConfig({{"IncludeDataFiles", {c.entry}}});
        M::Startup(nullptr, false);
        ASSERT_EQ(LoadedNames(), std::vector<std::string>{"Mech"}) << c.entry << " " << c.details;
        ovLodManager* lod = M::GetLodManager(c.actor);
        if (c.levels == 0)
            EXPECT_EQ(lod, nullptr) << c.entry << " " << c.details;
        else
        {
            ASSERT_NE(lod, nullptr);
            EXPECT_EQ(lod->GetLevelCount(), c.levels);
            // The detail manager switches the god node of the main model in the loaded scene, not
            // a node of a detail file.
            EXPECT_EQ(lod->GetNode(), M::GetLoadedScenes()[0]->FindNode("god"));
            // Beyond the last real distance the model is dropped, even with seven levels.
            EXPECT_EQ(lod->LevelForSquaredDistance(25.0f * 25.0f), 0);
            // Level 0 is the main model and 1 to n are the details, so n + 1 stands for nothing
            // drawn. Two details give 3 and seven give 8. Distances are passed squared.
            EXPECT_EQ(lod->LevelForSquaredDistance(3000.0f * 3000.0f), c.levels + 1);
        }
        // Only the main model's prototype stays registered.
        bkAnimationPrototype* prototype = bkAnimationManager::FindPrototype("AnimProto_Mech");
        ASSERT_NE(prototype, nullptr);
        EXPECT_TRUE(prototype->IsDescendentOf(M::GetLoadedScenes()[0]));
        // The first prototype has no successor, so the ones that came with the detail files, under
        // the same name, are gone from the registry.
        EXPECT_EQ(bkAnimationManager::GetNextPrototype(bkAnimationManager::GetFirstPrototype()), nullptr);
        M::Shutdown();
        hrTest::fs::remove_all(m_top / "host" / c.entry);
    }
}

TEST_F(ovAnimationManagerTest, ADetailFileWithoutAModelEndsTheList)
{
    // Mech01 has no prototype. The search stops at it, so Mech02 is not reached although it is
    // complete, and one level remains.
    WriteZip("Mech.zip", {{"Mech", ModelBytes("Mech", "Mech", {{"body"}})},
                          {"Mech00", ModelBytes("Mech00", "Mech", {{"body"}})},
                          {"Mech01", ModelBytes("Mech01", "", {{"body"}})},
                          {"Mech02", ModelBytes("Mech02", "Mech", {{"body"}})}});
    PreGameConfig({{"IncludeDataFiles", {"Mech.zip"}}});
    M::Startup(nullptr, false);
    ASSERT_NE(M::GetLodManager(3), nullptr);
    EXPECT_EQ(M::GetLodManager(3)->GetLevelCount(), 1);
}

TEST_F(ovAnimationManagerTest, AModelWithoutPrototypeLoadsWithoutDetails)
{
    // The detail file is complete here and the archive's name has an actor id, so the main model's
    // lack of a prototype is the one thing that prevents a detail manager.
    WriteZip("Riduri.zip", {{"Riduri", ModelBytes("Riduri", "", {{"body"}})},
                            {"Riduri00", ModelBytes("Riduri00", "Riduri", {{"body"}})}});
    PreGameConfig({{"IncludeDataFiles", {"Riduri.zip"}}});
    M::Startup(nullptr, false);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Riduri"});
    // 8 is the actor id that the archive name Riduri.zip gives.
    EXPECT_EQ(M::GetLodManager(8), nullptr);
    EXPECT_EQ(bkAnimationManager::GetFirstPrototype(), nullptr);
}

TEST_F(ovAnimationManagerTest, FoldersOfEntriesFollowTheContext)
{
    // The same relative path exists under both bases with different root names, so the loaded name
    // tells which base was used.
    Write("host/anims/Dezuzuz.stxt", TextScene("pregame"));
    Write("host/animation/anims/Dezuzuz.stxt", TextScene("ingame"));
    PreGameConfig({{"IncludeDataFiles", {"anims/Dezuzuz.stxt"}}});
    M::Startup(nullptr, false);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"pregame"});
    M::Shutdown();

    InGame();
    // The in-game half also uses a backslash in the entry, which must lead to the same file as the
    // forward slash above.
    Write(std::string(c_level) + "AnimManagerConfig.sbin",
          ConfigBinary({{"IncludeDataFiles", {"anims\\Dezuzuz.stxt"}}}));
    Write("host/animation/anims/Dezuzuz.stxt", TextScene("ingame"));
    M::Startup(nullptr, false);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"ingame"});
}

TEST_F(ovAnimationManagerTest, CheckedDataNamingAFolderAboveIsSkipped)
{
    Write("host/A.stxt", TextScene("A"));
    PreGameConfig({{"IncludeDataFiles", {"/../A.stxt", "../../../A.stxt", "A.stxt"}}});
    // These entries count as damage, so the reading goes on past them only when damage is not
    // fatal. A loads once, from the last entry, and not from the two that climb out of the folder.
    kswSetDamageIsFatal(false);
    M::Startup(nullptr, false);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"A"});
    M::Shutdown();
    kswSetDamageIsFatal(true);
}

TEST_F(ovAnimationManagerTest, ThePlayersModelsLoadAfterTheConfiguration)
{
    InGame(ovMetaGameCharacter_Quin);
    Write(std::string(c_level) + "AnimManagerConfig.stxt", ConfigText({{"IncludeDataFiles", {"A.stxt"}}}));
    Write("host/animation/A.stxt", TextScene("A"));
    WriteZip("animation/Quin.zip", {{"Quin", ModelBytes("Quin", "Quin", {{"body"}})},
                                    {"Quin00", ModelBytes("Quin00", "Quin", {{"body"}})}});
    // Wyck's archive is present as well, to show that the player's character decides which of the
    // two loads. AgentIK follows the agent's model.
    WriteZip("animation/Wyck.zip", {{"Wyck", ModelBytes("Wyck", "Wyck", {{"body"}})}});
    Write("host/animation/AgentIK.stxt", TextScene("AgentIK"));
    M::Startup(nullptr, false);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "Quin", "AgentIK"}));
    // 0 is the actor id of Quin.zip, so the player's model gets a detail manager like one named in
    // the configuration.
    ASSERT_NE(M::GetLodManager(0), nullptr);
    EXPECT_EQ(M::GetLodManager(0)->GetLevelCount(), 1);
    M::Shutdown();

    // The configuration has no agent's block, so the start gets past the reading and stops at the
    // player's own models, with that step's message.
    ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(5));
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            M::Startup(nullptr, false);
        },
        "\\[ovAnimationManager::LoadPlayerModels\\] Unknown agent as player!");
}

TEST_F(ovAnimationManagerTest, OpaqueSurfacesGetTheirBlendsAndOpacityAdjusted)
{
    // Each row is one mesh of a single model, so all of them go through the same load and are told
    // apart by name.
    struct Case
    {
        MeshRecipe mesh;
        int32_t vertexAttributes; // afterwards
        int textureBlend;         // afterwards; -1: not looked at
        float opacity;            // afterwards
    };
    const Case cases[] = {
        {{"a45", true, 0, 0, 1.0f},
         0x20045,
         4,
         1.0f}, // attributes 0x45, pixel blend 0: texture blend 4, kept opaque
        {{"b45", true, 2, 2, 0.5f}, 0x20045, 2, 0.5f}, // another pixel blend: its texture blend kept
        {{"c41", false, 0, 0, 1.0f},
         0x20041,
         0,
         0.9959784f},                                    // other attributes: kept; opaque: just below 254/255
        {{"d41", false, 0, 1, 1.0f}, 0x20041, 1, 1.0f},  // texture blend 1 stays opaque
        {{"e41", false, 0, 0, 0.5f}, 0x20041, -1, 0.5f}, // not opaque: untouched
    };
    std::vector<MeshRecipe> meshes;
    for (const Case& c : cases)
        meshes.push_back(c.mesh);
    WriteZip("Riduri.zip", {{"Riduri", ModelBytes("Riduri", "Riduri", meshes)}});
    PreGameConfig({{"IncludeDataFiles", {"Riduri.zip"}}});
    M::Startup(nullptr, false);
    // Checked before the map is indexed below, since indexing with an unknown name would add an
    // empty entry in place of reporting a mesh that was not recorded.
    ASSERT_EQ(MeshProbe::s_states.size(), std::size(cases));
    for (const Case& c : cases)
    {
        const MeshState& state = MeshProbe::s_states[c.mesh.name];
        // Each row ends up with 0x20000 added to the attributes its mesh was written with: 0x45
        // becomes 0x20045 and 0x41 becomes 0x20041.
        EXPECT_EQ(state.vertexAttributes, c.vertexAttributes) << c.mesh.name;
        if (c.textureBlend >= 0)
        {
            EXPECT_EQ(state.textureBlend, c.textureBlend) << c.mesh.name;
            EXPECT_EQ(state.pixelBlend, c.mesh.pixelBlend) << c.mesh.name;
        }
        // Compared exactly: the lowered value is 0.9959784, just under 254/255 = 0.9960784, so a
        // small change to it would matter.
        EXPECT_EQ(state.opacity, c.opacity) << c.mesh.name;
    }
}

TEST_F(ovAnimationManagerTest, SplineNodesAreHiddenAndExporterNodesDeleted)
{
    WriteZip("Riduri.zip", {{"Riduri", ModelBytes("Riduri", "Riduri", {},
                                                  [](spSceneNode& root)
                                                  {
                                                      auto* spline = new spxSplineNode;
                                                      spline->SetName("path");
                                                      spline->SetAttribute(0x3 | 0x40, true);
                                                      spline->SetParent(&root);
                                                      // An ordinary node with the same low bits as the
                                                      // spline, to show that hiding goes by the node's
                                                      // type and not by its attributes.
                                                      bkTest::Node("keep", &root)->SetAttribute(0x3, true);
                                                  })}});
    PreGameConfig({{"IncludeDataFiles", {"Riduri.zip"}}});
    M::Startup(nullptr, false);
    spSceneNode* root = M::GetLoadedScenes().at(0);
    ASSERT_NE(root->FindNode("path"), nullptr);
    // Both low bits are cleared while 0x40, set on purpose above, survives: hiding must not wipe
    // the other attributes.
    EXPECT_EQ(root->FindNode("path")->GetAttributes() & 0x43u, 0x40u);
    EXPECT_EQ(root->FindNode("keep")->GetAttributes() & 0x2u, 0x2u);
}

TEST_F(ovAnimationManagerTest, EdgeSetsOfTheKnownPrototypes)
{
    struct Case
    {
        const char* prototype;
        const char* mesh;
        const char* directory;
    };
    // The directory in the key is not simply the prototype's name: BlueZoror uses "blueotasi" and
    // GlobalQueen uses "Queen". A lookup has to use these spellings.
    const Case cases[] = {{"BlueZoror", "Bomb_geo", "blueotasi"},
                          {"Tentacle", "tip", "Tentacle"},
                          {"GlobalQueen", "Head_geo", "Queen"},
                          {"Mech", "RLauncher_geo", "Mech"},
                          {"Kelortian", "lowerdisc_geo", "Kelortian"}};
    std::vector<std::string> entries;
    for (const Case& c : cases)
    {
        // The archive name differs from the prototype's, so the edge sets must be chosen by the
        // prototype found in the file.
        const std::string name = std::string("Model") + c.prototype;
        // The extra mesh "other" is there to find out which prototypes take more than their listed
        // mesh.
        WriteZip(name + ".zip", {{name, ModelBytes(name, c.prototype, {{c.mesh}, {"other"}})}});
        entries.push_back(name + ".zip");
    }
    PreGameConfig({{"IncludeDataFiles", entries}});
    M::Startup(nullptr, false);
    ASSERT_EQ(M::GetLoadedScenes().size(), std::size(cases));
    for (const Case& c : cases)
    {
        const ovModelDescription key(c.mesh, c.directory, 16, ovManagedNodeType_None);
        EXPECT_NE(M::GetEdgeSet(key), nullptr) << c.prototype;
        // The same mesh under another directory finds nothing, so the directory is a real part of
        // the key.
        EXPECT_EQ(M::GetEdgeSet(ovModelDescription(c.mesh, "elsewhere", 16, ovManagedNodeType_None)),
                  nullptr);
    }
    // Only the tentacle takes every mesh of its prototype.
    EXPECT_NE(M::GetEdgeSet(ovModelDescription("other", "Tentacle", 16, ovManagedNodeType_None)), nullptr);
    EXPECT_EQ(M::GetEdgeSet(ovModelDescription("other", "Mech", 16, ovManagedNodeType_None)), nullptr);
}

TEST_F(ovAnimationManagerTest, ABlueZororWithoutItsBombIsFatal)
{
    // The prototype is there but its one mesh is not Bomb_geo, the mesh from which the edge set
    // would be made.
    WriteZip("BlueZoror.zip", {{"BlueZoror", ModelBytes("BlueZoror", "BlueZoror", {{"Body_geo"}})}});
    PreGameConfig({{"IncludeDataFiles", {"BlueZoror.zip"}}});
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            M::Startup(nullptr, false);
        },
        "\\[ovAnimationManager::HACK_CreateEdgeSets\\] Can't find BlueZoror's bomb");
}

TEST_F(ovAnimationManagerTest, LoadsAfterTheCreatureGroupIsPlacedAreFatal)
{
    WriteZip("Riduri.zip", {{"Riduri", ModelBytes("Riduri", "Riduri", {{"body"}})}});
    PreGameConfig({{"IncludeDataFiles", {"Riduri.zip"}}});
    // Has to exist before Startup, which places the creature group with it when the flag is true.
    MakeTreeManager();
    // Managed: the start-up places the creature group after its loads.
    M::Startup(nullptr, true);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Riduri"});
    EXPECT_TRUE(m_trees->IsTextureGroupResolved(ovManagedNodeType_Creature));
    // Stopping the animation manager does not undo the placement, because the tree manager lives
    // on in the fixture. The next managed start therefore meets a resolved group at its first
    // load.
    M::Shutdown();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            M::Startup(nullptr, true);
        },
        "attempting to serialise in a model from the animation manager after the texture group has been "
        "resolved");
}

} // namespace
