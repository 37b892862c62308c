// A tree's textures into its type's texture group, and its state blocks compiled against the base
// state with the group in the shared region, on the recording device.

#include "tests/game/materials/OV_RenderStateTestFixture.h"
#include "tests/render/scene/SP_SceneTestFixture.h"

#include "game/materials/OV_TextureGroupUtil.h"

#include "render/device/SP_VideoMemory.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneOptimiser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Records the options of each optimisation pass it heads and the device calls made before it.
class CompileProbe : public spSceneNode
{
public:
    // The two globals are read while the pass runs, because they are set for the length of the
    // compile and are back at false and null once CompileStateBlocks returns. Options are appended
    // rather than overwritten, so a second pass would show up as a second entry. The base call
    // comes last, after everything has been noted.
    void Optimise(spSceneOptimiserInfo& info) override
    {
        m_options.push_back(info.m_options);
        m_stateBlocks = g_ps2StateBlocksEnabled;
        m_compiling = g_compilingTextureGroup;
        spSceneNode::Optimise(info);
    }
    std::vector<uint32_t> m_options;
    bool m_stateBlocks = false;
    spTextureGroup* m_compiling = nullptr;
};

// Runs the render state fixture with a video memory partition, a root node and a scene tree
// manager of its own. TearDown undoes SetUp in reverse, with the base fixture started first and
// taken down last.
class ovTextureGroupUtilTest : public ovTest::RenderStateFixture
{
protected:
    void SetUp() override
    {
        ovTest::RenderStateFixture::SetUp();
        spSceneNodeFactory::Startup();
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        // The partition has to be in the global before the manager is made below, since the
        // manager's texture regions take their room from it.
        g_videoMemoryUserPartition = m_partition;
        m_device->SetVideoPartition(m_partition);
        m_root = std::make_unique<spSceneNode>();
        m_manager = std::make_unique<ovSceneTreeManager>(*m_root, false, false);
    }
    void TearDown() override
    {
        // The manager goes before the root it was built on, and both go while the partition and
        // the node factory still exist.
        m_manager.reset();
        m_root.reset();
        delete m_partition;
        g_videoMemoryUserPartition = m_savedPartition;
        spSceneNodeFactory::Shutdown();
        ovTest::RenderStateFixture::TearDown();
    }

    // A mesh surface with an element per texture.
    static spMeshSurface* Mesh(std::initializer_list<spTexture*> textures, spSceneNode* parent)
    {
        // The caller gets a plain pointer and deletes nothing; the mesh is left to the parent it
        // is hung under. A null texture still makes an element, one that has no texture to
        // collect.
        auto* mesh = new spMeshSurface;
        for (spTexture* texture : textures)
            mesh->CreateElement(nullptr, spMaterialDefault, texture);
        mesh->SetParent(parent);
        return mesh;
    }

    // Keeps the group's own order, so comparing the result checks order and duplicates as well as
    // content.
    static std::vector<spTexture*> Textures(const spTextureGroup& group)
    {
        std::vector<spTexture*> textures;
        for (int i = 0; i < group.GetTextureCount(); ++i)
            textures.push_back(group.GetTexture(i));
        return textures;
    }

    // The textures are members so that they outlive the trees and groups the tests build on the
    // stack, which refer to them by pointer.
    spTextureNative_Playstation2 m_a{64, 64, 32};
    spTextureNative_Playstation2 m_b{32, 32, 32};
    spTextureNative_Playstation2 m_c{16, 16, 32};
    std::unique_ptr<spSceneNode> m_root;
    std::unique_ptr<ovSceneTreeManager> m_manager;
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
};

} // namespace

TEST_F(ovTextureGroupUtilTest, EveryTextureOfTheTreeAndWithPrototypesOfTheirTreesToo)
{
    spSceneNode tree;
    // This mesh and the one under the child have four elements between them, but the plain group
    // ends with two textures: the null adds nothing, and the second use of m_a is not entered
    // again.
    Mesh({&m_a, nullptr, &m_b}, &tree);
    spSceneNode* child = spTest::MakeNode("child", &tree);
    Mesh({&m_a}, child);
    auto* prototypeRoot = new spSceneNode;
    Mesh({&m_c}, prototypeRoot);
    // m_c can be reached through the instance's prototype and nowhere else, so it tells the two
    // calls below apart: it is absent with false and comes last with true.
    auto* instance = new spSceneNodeInstance(new spSceneNodePrototype(prototypeRoot), 0);
    instance->SetParent(child);

    spTextureGroup plain;
    ovTextureGroupUtil::AddTexturesToTextureGroup(tree, plain, false);
    EXPECT_EQ(Textures(plain), (std::vector<spTexture*>{&m_a, &m_b}));
    spTextureGroup withPrototypes;
    ovTextureGroupUtil::AddTexturesToTextureGroup(tree, withPrototypes, true);
    EXPECT_EQ(Textures(withPrototypes), (std::vector<spTexture*>{&m_a, &m_b, &m_c}));
}

TEST_F(ovTextureGroupUtilTest, ByTypeOnlyUnresolvedGroupsTakeTextures)
{
    spSceneNode tree;
    Mesh({&m_a}, &tree);
    ovTextureGroupUtil::AddTexturesToTextureGroup(tree, ovManagedNodeType_Creature, false);
    EXPECT_EQ(Textures(*m_manager->GetTextureGroup(ovManagedNodeType_Creature)),
              (std::vector<spTexture*>{&m_a}));
    // HUD has a group (no region): it takes them; Effects has none.
    ovTextureGroupUtil::AddTexturesToTextureGroup(tree, ovManagedNodeType_HUD, false);
    EXPECT_EQ(m_manager->GetTextureGroup(ovManagedNodeType_HUD)->GetTextureCount(), 1);
    // Nothing can be compared after this call, as the type has no group; it has to return without
    // touching one.
    ovTextureGroupUtil::AddTexturesToTextureGroup(tree, ovManagedNodeType_Effects, false);

    // Once resolved, a group takes nothing more.
    m_manager->ResolveTextureGroup(ovManagedNodeType_Pickup);
    ASSERT_TRUE(m_manager->IsTextureGroupResolved(ovManagedNodeType_Pickup));
    ovTextureGroupUtil::AddTexturesToTextureGroup(tree, ovManagedNodeType_Pickup, true);
    // The same tree gave m_a to the two groups above, so a count of 0 here comes from the group
    // being resolved and not from an empty tree.
    EXPECT_EQ(m_manager->GetTextureGroup(ovManagedNodeType_Pickup)->GetTextureCount(), 0);
}

TEST_F(ovTextureGroupUtilTest, CompilingRunsAfterTheBaseStateWithTheGroupInItsRegion)
{
    StartManager();
    spTextureGroupRegion& region = *m_manager->GetTextureRegion(ovManagedNodeType_Creature);
    spTextureGroup& group = *m_manager->GetTextureGroup(ovManagedNodeType_Creature);
    for (bool precise : {false, true})
    {
        CompileProbe probe;
        // Changes a state from outside first, then empties the log with Take, so that what is
        // compared below starts with the first call CompileStateBlocks makes itself.
        m_device->SetRenderState(spRenderState_PixelBlendMode, 5);
        Take();
        ovTextureGroupUtil::CompileStateBlocks(probe, group, region, precise);
        // Precise adds one bit to the options: 0x201 with 0x20000 is 0x20201. The vector has one
        // entry, so exactly one pass must have reached the probe.
        EXPECT_EQ(probe.m_options, (std::vector<uint32_t>{precise ? 0x20201u : 0x201u}));
        EXPECT_TRUE(probe.m_stateBlocks);
        EXPECT_EQ(probe.m_compiling, &group);
        std::vector<std::string> log = Take();
        // The log may go on after the base state, so it is cut to that length and compared as a
        // prefix. The size is checked first because resize would fill up a shorter log with empty
        // strings.
        ASSERT_GE(log.size(), BaseState().size());
        log.resize(BaseState().size());
        EXPECT_EQ(log, BaseState());
        // Both globals must be put back after the pass, or later optimising would still build
        // state blocks for this group.
        EXPECT_FALSE(g_ps2StateBlocksEnabled);
        EXPECT_EQ(g_compilingTextureGroup, nullptr);
    }
}

TEST_F(ovTextureGroupUtilTest, ByTypeOnlyResolvedGroupsWithARegionCompile)
{
    StartManager();
    struct Case
    {
        ovManagedNodeType type;
        bool resolve;
        std::vector<uint32_t> options;
    };
    // The cases share one manager and run in order. Creature has to come unresolved first, since
    // the second case resolves it and nothing here undoes that.
    const Case cases[] = {
        {ovManagedNodeType_Creature, false, {}},
        {ovManagedNodeType_Creature, true, {0x20201u}},
        {ovManagedNodeType_StaticScene, true, {0x20201u}},
        {ovManagedNodeType_HUD, true, {}},     // a group, no region
        {ovManagedNodeType_Effects, true, {}}, // neither
        {ovManagedNodeType_CharacterGibs, true, {0x20201u}},
    };
    for (const Case& c : cases)
    {
        if (c.resolve)
            m_manager->ResolveTextureGroup(c.type);
        CompileProbe probe;
        ovTextureGroupUtil::CompileStateBlocks(probe, c.type, true);
        // An empty list means that the probe's Optimise was never called. Where a compile does
        // run, the options are the precise ones, because the call above passes true.
        EXPECT_EQ(probe.m_options, c.options) << ovManagedNodeTypeName(c.type) << " " << c.resolve;
    }
}
