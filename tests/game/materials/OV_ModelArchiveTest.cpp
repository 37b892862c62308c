// Models loaded from their own zip archives on the development host: sources cached and cloned by
// flags, optimisation passes, edge sets and the managed texture groups.

#include "tests/files/HR_TestFolder.h"
#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/render/scene/SP_MeshTestFixture.h"
#include "tests/render/scene/SP_SceneTestFixture.h"

#include "game/materials/OV_ModelArchive.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_VideoMemory.h"
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneOptimiser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The root of the test models: records the options of every optimisation pass it heads, the
// prototypes' default optimisations while it is read, and its deletion.
class ModelProbe : public spSceneNode
{
    SP_DECLARE_TYPE(ModelProbe)

public:
    ~ModelProbe() override { ++s_deleted; }
    void Optimise(spSceneOptimiserInfo& info) override { s_options.push_back(info.m_options); }
    void SerialiseData(hrSerialiser& s) override
    {
        s_prototypeDefault = spSceneNodePrototype::GetDefaultOptimisations();
        spSceneNode::SerialiseData(s);
    }

    static inline std::vector<uint32_t> s_options;
    static inline uint32_t s_prototypeDefault = 0;
    static inline int s_deleted = 0;
};

class ovModelArchiveTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        spSceneNodeFactory::RegisterClass("ModelProbe", ModelProbe::GetStaticTypeInformation(),
                                          spSceneNodeMakerTemplate<ModelProbe>::CreateInstance);
        ModelProbe::s_options.clear();
        ModelProbe::s_deleted = 0;
        WriteModel("gun");
        m_archive = std::make_unique<ovModelArchive>();
    }
    void TearDown() override
    {
        m_archive.reset();
        m_manager.reset();
        delete m_partition;
        if (m_partition != nullptr)
            g_videoMemoryUserPartition = m_savedPartition;
        spTest::MeshFixture::TearDown();
    }

    // "host/models/<name>.zip" holding "<name>.sbin": a probe root with a child, the exporter's
    // information node and a quad of two triangles.
    void WriteModel(const std::string& name)
    {
        WriteTreeOf(name);
        ModelProbe::s_deleted = 0;
    }
    void WriteTreeOf(const std::string& name)
    {
        ModelProbe root;
        root.SetName(name.c_str());
        spTest::MakeNode("barrel", &root);
        auto* info = new spInformationNode;
        info->SetName("ExporterInfo");
        info->SetParent(&root);
        spMeshSurface* quad = ovTest::EdgeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                               {ovTest::List({0, 1, 2, 2, 1, 3})});
        quad->SetName("quad");
        quad->SetParent(&root);
        Write("host/models/" + name + ".zip", hrTest::MakeZip({{name + ".sbin", WriteTree(root)}}));
    }

    void RemoveModel(const std::string& name)
    {
        hrTest::fs::remove(m_top / "host" / "models" / (name + ".zip"));
    }

    static ovModelDescription Gun(int flags, ovManagedNodeType type = ovManagedNodeType_None)
    {
        return ovModelDescription("gun", "models", flags, type);
    }

    // A scene tree manager over a scene of its own, with a video partition for its region.
    void MakeManager()
    {
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_partition;
        m_device->SetVideoPartition(m_partition);
        m_manager = std::make_unique<ovSceneTreeManager>(m_scene, false, false);
    }

    // Two loads that must each read the zip: two distinct sources, neither cloned.
    std::pair<spSceneNode*, spSceneNode*> TwoSources(int flags)
    {
        const int sources = m_archive->GetSourceCount();
        spSceneNode* first = m_archive->Load(Gun(flags));
        spSceneNode* second = m_archive->Load(Gun(flags));
        EXPECT_TRUE(first != nullptr && second != nullptr && first != second) << flags;
        if (first != nullptr && second != nullptr)
        {
            EXPECT_EQ(m_archive->GetCloneCount(*first), 0);
            EXPECT_EQ(m_archive->GetCloneCount(*second), 0);
        }
        EXPECT_EQ(m_archive->GetSourceCount(), sources + 2);
        return {first, second};
    }

    std::unique_ptr<ovModelArchive> m_archive;
    spSceneNode m_scene;
    std::unique_ptr<ovSceneTreeManager> m_manager;
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
};

} // namespace

TEST_F(ovModelArchiveTest, TheSourceFirstThenClonesReleasedCloneDeletedSourceKept)
{
    EXPECT_EQ(ovModelArchive::GetInstance(), m_archive.get());
    spSceneNode* root = m_archive->Load(Gun(16));
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "gun");
    EXPECT_EQ(root->GetTypeInformation(), ModelProbe::GetStaticTypeInformation());
    // The exporter's information node is gone.
    EXPECT_NE(root->FindNode("barrel"), nullptr);
    EXPECT_EQ(root->FindNode("ExporterInfo"), nullptr);
    EXPECT_EQ(m_archive->GetCloneCount(*root), 0);

    spSceneNode* clone = m_archive->Load(Gun(16));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, root);
    EXPECT_NE(clone->FindNode("quad"), nullptr);
    EXPECT_EQ(m_archive->GetCloneCount(*root), 1);
    EXPECT_EQ(m_archive->GetCloneCount(*clone), -1);
    EXPECT_EQ(m_archive->GetSourceCount(), 1);

    m_archive->ReleaseModel(*clone);
    EXPECT_EQ(ModelProbe::s_deleted, 1);
    // The source, attached somewhere, is detached and kept: the next load hands it out again without
    // the disc.
    root->SetParent(&m_scene);
    m_archive->ReleaseModel(*root);
    EXPECT_EQ(ModelProbe::s_deleted, 1);
    EXPECT_EQ(root->GetParent(), nullptr);
    RemoveModel("gun");
    EXPECT_EQ(m_archive->Load(Gun(16)), root);
    EXPECT_EQ(m_archive->GetSourceCount(), 1);

    // Removed from the cache, the source is deleted and the next load goes to the disc.
    m_archive->ReleaseAndRemoveFromCache(*root);
    EXPECT_EQ(ModelProbe::s_deleted, 2);
    EXPECT_EQ(m_archive->GetSourceCount(), 0);
    EXPECT_EQ(m_archive->Load(Gun(16)), nullptr);
    m_archive.reset();
    EXPECT_EQ(ovModelArchive::GetInstance(), nullptr);
}

TEST_F(ovModelArchiveTest, FlagsDecideWhatIsReusedAndWhatIsHandedOut)
{
    // Flag 1 reads the zip again each time and hands out each new source.
    const auto [a, b] = TwoSources(1 | 16);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // 144 differs from 16 only outside bits 16 and 32: it shares the (first) cached source.
    spSceneNode* shared = m_archive->Load(Gun(144));
    EXPECT_EQ(m_archive->GetCloneCount(*a), 1);
    EXPECT_EQ(m_archive->GetSourceCount(), 2);
    // Other bits 16/32, another type or another directory do not match.
    for (const ovModelDescription& other : {Gun(0), Gun(48), Gun(16, ovManagedNodeType_Creature),
                                            ovModelDescription("gun", "models/", 16, ovManagedNodeType_None)})
    {
        const int sources = m_archive->GetSourceCount();
        spSceneNode* node = m_archive->Load(other);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(m_archive->GetSourceCount(), sources + 1);
        m_archive->ReleaseModel(*node);
    }
    m_archive->ReleaseModel(*shared);
    m_archive->ReleaseModel(*a);
    m_archive->ReleaseModel(*b);

    // Flag 4 hands out the source itself however often.
    spSceneNode* source = m_archive->Load(Gun(20 | 1));
    EXPECT_EQ(m_archive->Load(Gun(16 | 4)), a);
    EXPECT_EQ(m_archive->Load(Gun(16 | 4)), a);
    EXPECT_EQ(m_archive->GetCloneCount(*a), 1);
    m_archive->ReleaseModel(*source);
}

TEST_F(ovModelArchiveTest, PrivateSourcesAreNeverMatched)
{
    TwoSources(8 | 16);
    RemoveModel("gun");
    EXPECT_EQ(m_archive->Load(Gun(8 | 16)), nullptr);
    // Nor by a plain load; a shareable source is then matched by a private load's description.
    WriteModel("gun");
    spSceneNode* plain = m_archive->Load(Gun(16));
    EXPECT_EQ(m_archive->GetSourceCount(), 3);
    EXPECT_EQ(m_archive->GetCloneCount(*plain), 0);
    spSceneNode* clone = m_archive->Load(Gun(8 | 16));
    EXPECT_EQ(m_archive->GetCloneCount(*plain), 1);
    m_archive->ReleaseModel(*clone);
}

TEST_F(ovModelArchiveTest, CachedOnlyNeverTouchesTheDisc)
{
    // A damaged archive would be fatal if it were opened.
    Write("host/models/gun.zip", "PK\x03\x04 not a zip");
    EXPECT_EQ(m_archive->Load(Gun(2 | 16)), nullptr);
    EXPECT_EQ(m_archive->GetSourceCount(), 0);

    WriteModel("gun");
    spSceneNode* root = m_archive->Load(Gun(16));
    ASSERT_NE(root, nullptr);
    Write("host/models/gun.zip", "PK\x03\x04 not a zip");
    spSceneNode* clone = m_archive->Load(Gun(2 | 16));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(m_archive->GetCloneCount(*root), 1);
    m_archive->ReleaseModel(*clone);
}

TEST_F(ovModelArchiveTest, MissingZipOrSceneFileGivesNothing)
{
    EXPECT_EQ(m_archive->Load(ovModelDescription("none", "models", 16, ovManagedNodeType_None)), nullptr);
    Write("host/models/empty.zip", hrTest::MakeZip({{"other.sbin", "x"}}));
    EXPECT_EQ(m_archive->Load(ovModelDescription("empty", "models", 16, ovManagedNodeType_None)), nullptr);
    EXPECT_EQ(m_archive->GetSourceCount(), 0);
    EXPECT_EQ(hrDirectory::Depth(), 1);
}

TEST_F(ovModelArchiveTest, OptimisationPassesByFlagsAndDefaultsRestored)
{
    struct Case
    {
        int flags;
        std::vector<uint32_t> passes;
    };
    const Case cases[] = {
        {0, {}},        {16, {0x183}},          {16 | 32, {3}},
        {32, {}},       {16 | 128, {3, 0x181}}, {16 | 32 | 128, {3, 1}},
        {32 | 128, {}}, {16 | 4, {0x183}},
    };
    // No scene-file optimisation while reading, so the probe sees only the archive's passes.
    const uint32_t savedScene = spSceneManager::GetDefaultOptimisations();
    const uint32_t savedPrototype = spSceneNodePrototype::GetDefaultOptimisations();
    spSceneManager::SetDefaultOptimisations(0);
    spSceneNodePrototype::SetDefaultOptimisations(0x22);
    for (const Case& c : cases)
    {
        ModelProbe::s_options.clear();
        spSceneNode* root = m_archive->Load(Gun(c.flags | 1));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(ModelProbe::s_options, c.passes) << c.flags;
        // Prototypes read with 0x183 while an optimised model loads.
        EXPECT_EQ(ModelProbe::s_prototypeDefault, (c.flags & 16) != 0 ? 0x183u : 0x22u) << c.flags;
        EXPECT_EQ(spSceneManager::GetDefaultOptimisations(), 0u);
        EXPECT_EQ(spSceneNodePrototype::GetDefaultOptimisations(), 0x22u);
        m_archive->ReleaseAndRemoveFromCache(*root);
    }
    spSceneManager::SetDefaultOptimisations(savedScene);
    spSceneNodePrototype::SetDefaultOptimisations(savedPrototype);
}

TEST_F(ovModelArchiveTest, EdgeSetsAreKeptByNameAndDirectory)
{
    EXPECT_EQ(m_archive->GetEdgeSet(Gun(64)), nullptr);
    spSceneNode* root = m_archive->Load(Gun(64 | 16));
    ASSERT_NE(root, nullptr);
    const std::vector<ovGeometryEdge>* edges = m_archive->GetEdgeSet(Gun(0));
    ASSERT_NE(edges, nullptr);
    // Two triangles sharing their diagonal: five edges.
    EXPECT_EQ(edges->size(), 5u);
    EXPECT_EQ(m_archive->GetEdgeSet(Gun(4, ovManagedNodeType_Creature)), edges);
    EXPECT_EQ(m_archive->GetEdgeSet(ovModelDescription("gun", "other", 64, ovManagedNodeType_None)), nullptr);
    EXPECT_EQ(m_archive->GetEdgeSet(ovModelDescription("Gun", "models", 64, ovManagedNodeType_None)),
              nullptr);
    // A load from the cache builds no second set; a tree without a mesh gives none.
    spSceneNode* clone = m_archive->Load(Gun(64 | 16));
    spSceneNode bare;
    EXPECT_EQ(
        m_archive->CreateEdgeSet(bare, ovModelDescription("bare", "", 0, ovManagedNodeType_None), false),
        nullptr);
    EXPECT_EQ(m_archive->GetEdgeSet(ovModelDescription("bare", "", 0, ovManagedNodeType_None)), nullptr);
    m_archive->ReleaseModel(*clone);
}

TEST_F(ovModelArchiveTest, ManagedLoadsRegisterTheirTypesForOneResolve)
{
    MakeManager();
    // No managed load: resolving does nothing.
    spSceneNode* plain = m_archive->Load(Gun(16, ovManagedNodeType_Creature));
    m_archive->ResolveManagedTextureGroups();
    for (int type = 0; type < ovManagedNodeType_Count; ++type)
        EXPECT_FALSE(m_manager->IsTextureGroupResolved(static_cast<ovManagedNodeType>(type)));
    EXPECT_EQ(m_archive->GetManagedClientCount(), 0);
    m_archive->ReleaseModel(*plain);

    // Flag 256 without a type registers nothing.
    spSceneNode* untyped = m_archive->Load(Gun(256 | 16));
    EXPECT_EQ(m_archive->GetManagedClientCount(), 0);
    m_archive->ReleaseModel(*untyped);

    spSceneNode* first = m_archive->Load(Gun(272, ovManagedNodeType_Creature));
    spSceneNode* second = m_archive->Load(Gun(272, ovManagedNodeType_Creature));
    spSceneNode* pickup = m_archive->Load(Gun(400, ovManagedNodeType_Pickup));
    EXPECT_EQ(m_archive->GetManagedClientCount(), 3);
    EXPECT_EQ(m_archive->GetManagedTypeCount(), 2);
    m_archive->ResolveManagedTextureGroups();
    EXPECT_TRUE(m_manager->IsTextureGroupResolved(ovManagedNodeType_Creature));
    EXPECT_TRUE(m_manager->IsTextureGroupResolved(ovManagedNodeType_Pickup));
    EXPECT_FALSE(m_manager->IsTextureGroupResolved(ovManagedNodeType_StaticScene));
    // Compiled with the precise options.
    ModelProbe::s_options.clear();
    m_archive->ResolveManagedTextureGroups();
    EXPECT_EQ(ModelProbe::s_options, (std::vector<uint32_t>{0x20201, 0x20201, 0x20201}));

    m_archive->ReleaseModel(*second);
    EXPECT_EQ(m_archive->GetManagedClientCount(), 2);
    m_archive->ReleaseModel(*pickup);
    m_archive->ReleaseModel(*first);
    EXPECT_EQ(m_archive->GetManagedClientCount(), 0);
    EXPECT_EQ(m_archive->GetManagedTypeCount(), 2);
}
