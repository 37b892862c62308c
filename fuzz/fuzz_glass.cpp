// library: orv_game
// Arbitrary bytes as the scene file of a BSP world tree (binary and text, as fuzz_gbsp_tree reads
// them), then broken as glass: each tree's elements are textured in turn "glass", "strongglass" and
// "brick", the glass reaction is attached (marking the glass and building the panes), hits are made at
// points taken from the bytes (leaf indices, offsets from the leaves and raw coordinates), the panes
// become starred and the falling panes are updated to their end. Nothing may crash, read outside the
// data, hang or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"
#include "fuzz/FUZZ_SceneNodes.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_GlassPanelSet.h"
#include "game/incidentals/OV_GlassRenderBehaviour.h"
#include "game/incidentals/OV_StaticSceneReaction.h"
#include "game/incidentals/OV_GlassShatter.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"

#include "files/HR_MemoryStream.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "render/extras/gbsp/SP_GBSPCollisionWorld.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/extras/SP_GBSPTestTrees.h"

#include <cstdint>
#include <cstring>

namespace
{

constexpr int c_hits = 6;

spTest::TestRenderDevice* g_device = nullptr;
shGameConfig* g_config = nullptr;
shRandom* g_random = nullptr;
spTexture* g_textures[3] = {};
plCollisionMaterial* g_material = nullptr;
ovScheduledObjectArchive* g_archive = nullptr;
const uint8_t* g_data = nullptr;
size_t g_size = 0;

// The bytes from the input's end backwards, as 32-bit words (zero once used up).
class Words
{
public:
    uint32_t Next()
    {
        uint32_t word = 0;
        for (int i = 0; i < 4 && m_used < g_size; ++i, ++m_used)
            word = word << 8 | g_data[g_size - 1 - m_used];
        return word;
    }
    float NextFloat()
    {
        const uint32_t word = Next();
        float value = 0.0f;
        std::memcpy(&value, &word, sizeof(value));
        return value;
    }

private:
    size_t m_used = 0;
};

void Break(spxGBSPTree& tree)
{
    for (int i = 0; i < tree.ElementCount(); ++i)
        tree.GetElement(i)->SetTexture(0, g_textures[i % 3]);
    spxGBSPCollisionWorld world(tree);
    ovGBSPCollisionReaction reaction;
    {
        plxCollisionSceneGBSP database(world, g_material);
        database.SetReaction(&reaction);
        tree.ReserveExtraLeaves(16);
        Words words;
        for (int hit = 0; hit < c_hits; ++hit)
        {
            const uint32_t pick = words.Next();
            plxGBSPIntersection intersection{};
            intersection.m_isHit = true;
            if (hit == c_hits - 1)
            {
                // Anywhere, naming any index.
                intersection.m_leafIndex = static_cast<int32_t>(pick);
                intersection.m_point = mlVector3D(words.NextFloat(), words.NextFloat(), words.NextFloat());
            }
            else
            {
                // A leaf of the tree, at its first corner moved by up to a unit.
                const int count = tree.GetLeafCount() > 0 ? tree.GetLeafCount() : 1;
                intersection.m_leafIndex = -static_cast<int32_t>(pick % static_cast<uint32_t>(count)) - 1;
                const spxGBSPLeaf* leaf = tree.GetConstLeaf(intersection.m_leafIndex);
                mlVector3D at = mlVector3DZero;
                if (leaf != nullptr && leaf->m_vertexCount > 0)
                    at = mlVector3D(leaf->m_vertices[0].x, leaf->m_vertices[0].y, leaf->m_vertices[0].z);
                const uint32_t offset = words.Next();
                intersection.m_point = at + mlVector3D(static_cast<float>(offset & 0xFF) / 255.0f,
                                                       static_cast<float>(offset >> 8 & 0xFF) / 255.0f,
                                                       static_cast<float>(offset >> 16 & 0xFF) / 255.0f);
            }
            plCollisionModelSphere sphere(mlVector3DZero, 0.1f);
            plCollisionModelPath path(&sphere);
            path.SetCurrentTransform(mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, intersection.m_point));
            path.SetCurrentTransform(
                mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, intersection.m_point + mlVector3D(1.0f, 0.2f, 0.0f)));
            const auto kind = (pick & 0x100) != 0 ? plCollisionModel::plCollisionModelType_Box
                                                  : plCollisionModel::plCollisionModelType_Sphere;
            (void)reaction.React(path, intersection, kind, world);
            // A frame of the pane drawn completely now and then, so that it becomes starred.
            if (ovGlassPanelSet* panels = reaction.GetPanelSet())
            {
                for (int step = 0; step < 8; ++step)
                {
                    panels->GetBehaviour()->m_drawn = (pick & 0x200) != 0;
                    panels->Update();
                }
            }
        }
        database.SetReaction(nullptr);
    }
    // The falling glass to its end.
    for (int step = 0; step < 160; ++step)
        g_archive->Update();
    g_archive->EndAll();
}

void Exercise(spSceneNode* node)
{
    if (node->GetTypeInformation() == spxGBSPTree::GetStaticTypeInformation())
        Break(*static_cast<spxGBSPTree*>(node));
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        Exercise(child);
}

void Setup()
{
    fuzz::HostFolder::Make("glass");
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spxRegisterGBSPTree();
    g_device = new spTest::TestRenderDevice;
    spTest::UseMemoryVertexSets(*g_device);
    g_config = new shGameConfig;
    g_random = new shRandom;
    ovGame::SetStepTime(1.0f / 30.0f);
    ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
    ovSoundList::SetSoundIDNames();
    ovSoundZoneManager::Startup();
    ovOneShotSoundPlayer::Startup();
    plCollisionManager::Startup(16, 64, 16, 8);
    g_material = plCollisionManager::CreateMaterial("GBSP");
    const ovScheduledObjectDistribution table[] = {
        {&ovShatteredPane::CreationMethod, "ovShatteredPane", 40, nullptr}};
    g_archive = new ovScheduledObjectArchive(table, 1);
    const char* names[3] = {"glass", "strongglass", "brick"};
    for (int i = 0; i < 3; ++i)
        g_textures[i] = new spTexture(names[i], names[i]);
    // Everything made once on first use exists from here on.
    static const uint8_t c_warmUp[] = "~SceneNode \"w\"\n{\n}\n";
    fuzz::ReadBinaryThenText("warm.stxt", c_warmUp, sizeof(c_warmUp) - 1,
                             [](hrStream& stream) { delete fuzz::ReadSceneTree(stream); });
    spxGBSPTree tree;
    const spxGBSPLeaf leaves[] = {spTest::Wall(0.0f, 0.0f, 0.0f, 1.0f, 2.0f, -2, 0),
                                  spTest::Wall(0.0f, 1.0f, 0.0f, 2.0f, 2.0f, 0, 0)};
    tree.Build(nullptr, 0, leaves, 2, -1, 3);
    static const uint8_t c_first[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    g_data = c_first;
    g_size = sizeof(c_first);
    Break(tree);
    g_device->Take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HeapCheck check;
    g_data = data;
    g_size = size;
    fuzz::ReadBinaryThenText("fuzz.stxt", data, size, [](hrStream& stream) {
        spSceneNode* root = fuzz::ReadSceneTree(stream);
        if (root == nullptr)
            return;
        Exercise(root);
        delete root;
    });
    g_device->Take();
    return 0;
}
