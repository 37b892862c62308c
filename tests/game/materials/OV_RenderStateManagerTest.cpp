/*
 * Drives the render-state manager with queued changes to two state blocks and compares three views
 * of the result: the block's memory (Held), the getters (Pending) and the recorded device log
 * (Take). A colour change reaches its block at the next BeginFrame and a blend change at the one
 * after, while the getters report both at once. Held and Pending print the same format, so one
 * expected string serves for both. The queue tests start from StartManager, which empties the
 * device log; the last test builds the manager itself because it checks what the constructor
 * sends.
 */
#include "tests/game/materials/OV_RenderStateTestFixture.h"

#include "game/materials/OV_RegulatedRenderState.h"

#include "render/extras/textures/SP_TextureGroup.h"

#include <functional>

namespace
{

class ovRenderStateManagerTest : public ovTest::RenderStateFixture
{
protected:
    // What the block holds now.
    static std::string Held(const void* block)
    {
        // The block keeps opacity first, then red, green and blue: the fixture's {1, 0.2, 0.4,
        // 0.6} prints as "colour 1 0.2 0.4 0.6".
        float c[4];
        spRenderStateBlockUtility::GetDiffuseAndOpacity(block, c);
        return spTest::TestRenderDevice::Format(
            "blend %d texture %d colour %g %g %g %g", spRenderStateBlockUtility::GetPixelBlend(block),
            spRenderStateBlockUtility::GetTextureBlend(block), c[0], c[1], c[2], c[3]);
    }
    // What the getters say the block will hold.
    static std::string Pending(const void* block)
    {
        // spColor is constructed as red, green, blue, opacity, so the alpha has to be printed
        // first to match Held: spColor(0.5, 0.25, 0.75, 0.125) prints as "colour 0.125 0.5 0.25
        // 0.75".
        const spColor c = ovRenderStateBlock_GetMaterialDiffuseAndOpacity(block);
        return spTest::TestRenderDevice::Format(
            "blend %d texture %d colour %g %g %g %g", ovRenderStateBlock_GetPixelBlend(block),
            ovRenderStateBlock_GetTextureBlend(block), c.a, c.r, c.g, c.b);
    }
};

} // namespace

TEST_F(ovRenderStateManagerTest, ColourChangesLandNextFrameAndBlendChangesTheFrameAfter)
{
    struct Case
    {
        const char* what;
        std::function<void(void*)> change;
        const char* expected;
        int frames; // BeginFrame calls until the block holds it
    };
    // An untouched block reads "blend 0 texture 2 colour 1 0.2 0.4 0.6", and each expected string
    // differs from that just in what the case changes. The case that keeps the opacity passes an
    // alpha of 0.125 and still expects 1.
    const Case cases[] = {
        {"pixel blend", [](void* b) { ovRenderStateBlock_SetPixelBlend(b, spPixelBlendMode_AddAlpha); },
         "blend 10 texture 2 colour 1 0.2 0.4 0.6", 2},
        {"texture blend",
         [](void* b) { ovRenderStateBlock_SetTextureBlend(b, static_cast<spTextureBlendMode>(1)); },
         "blend 0 texture 1 colour 1 0.2 0.4 0.6", 2},
        {"diffuse and opacity",
         [](void* b)
         { ovRenderStateBlock_SetMaterialDiffuseAndOpacity(b, spColor(0.5f, 0.25f, 0.75f, 0.125f)); },
         "blend 0 texture 2 colour 0.125 0.5 0.25 0.75", 1},
        {"diffuse keeping opacity",
         [](void* b)
         { ovRenderStateBlock_SetMaterialDiffuseNoOpacity(b, spColor(0.5f, 0.25f, 0.75f, 0.125f)); },
         "blend 0 texture 2 colour 1 0.5 0.25 0.75", 1},
        // The opacity reads back at once although the block keeps its own until the next frame.
        {"opacity", [](void* b) { ovRenderStateBlock_SetOpacity(b, 0.5f); },
         "blend 0 texture 2 colour 0.5 0.2 0.4 0.6", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous case has left its change in the first block, so both blocks go back to the
        // start values before a new manager with empty queues takes over.
        ResetBlocks();
        ovRenderStateManager& manager = StartManager();
        void* block = &m_blocks[0];
        const std::string before = Held(block);
        manager.BeginFrame(); // frame N
        c.change(block);
        EXPECT_EQ(Pending(block), c.expected);
        // The change is only queued so far: the getters already show it, but the block must stay
        // as it was for the frame being drawn.
        EXPECT_EQ(Held(block), before);
        EXPECT_EQ(Held(&m_blocks[1]), before);
        manager.EndFrame();
        manager.BeginFrame(); // frame N + 1
        // A colour case (frames 1) has landed here. A blend case (frames 2) still shows the old
        // block, and its getters must go on reporting the queued value.
        EXPECT_EQ(Held(block), c.frames == 1 ? c.expected : before);
        EXPECT_EQ(Pending(block), c.expected);
        manager.BeginFrame(); // frame N + 2
        EXPECT_EQ(Held(block), c.expected);
        EXPECT_EQ(Held(&m_blocks[1]), before);
    }
}

TEST_F(ovRenderStateManagerTest, GettersFoldEveryPendingChangeInOrder)
{
    ovRenderStateManager& manager = StartManager();
    void* block = &m_blocks[0];
    // Queued before BeginFrame, this change has moved to the older queue by the time the next ones
    // are made, so the block has a blend change waiting in both.
    ovRenderStateBlock_SetPixelBlend(block, spPixelBlendMode_Alpha);
    manager.BeginFrame();
    // One blend change waits in each queue; the newer one wins. Colour changes fold in their order.
    ovRenderStateBlock_SetPixelBlend(block, spPixelBlendMode_AddAlpha);
    ovRenderStateBlock_SetPixelBlend(&m_blocks[1], spPixelBlendMode_Alpha);
    ovRenderStateBlock_SetMaterialDiffuseAndOpacity(block, spColor(0.5f, 0.5f, 0.5f, 0.5f));
    ovRenderStateBlock_SetOpacity(block, 0.25f);
    ovRenderStateBlock_SetMaterialDiffuseNoOpacity(&m_blocks[1], spColor(0.0f, 0.0f, 0.0f, 0.0f));
    // The opacity of 0.25 was queued after the colour with 0.5 and replaces just that part. The
    // changes for the second block lie in the same queues and must not show up here.
    EXPECT_EQ(Pending(block), "blend 10 texture 2 colour 0.25 0.5 0.5 0.5");
    EXPECT_EQ(Pending(&m_blocks[1]), "blend 2 texture 2 colour 1 0 0 0");
    manager.BeginFrame();
    // The older change (blend 2) lands first, together with the colours; the newer one (blend 10)
    // needs one more BeginFrame.
    EXPECT_EQ(Held(block), "blend 2 texture 2 colour 0.25 0.5 0.5 0.5");
    manager.BeginFrame();
    EXPECT_EQ(Held(block), "blend 10 texture 2 colour 0.25 0.5 0.5 0.5");
    EXPECT_EQ(Pending(nullptr), "blend 0 texture 2 colour 1 1 1 1");
}

TEST_F(ovRenderStateManagerTest, TheBlendChangePastAFullQueueFlushesItsBlockThenItself)
{
    ovRenderStateManager& manager = StartManager();
    void* a = &m_blocks[0];
    void* b = &m_blocks[1];
    ovRenderStateBlock_SetPixelBlend(a, spPixelBlendMode_Alpha);
    manager.BeginFrame();
    ovRenderStateBlock_SetTextureBlend(a, static_cast<spTextureBlendMode>(1));
    // The count starts at 1 because the texture change for a already fills one slot. Repeated
    // changes to b are not merged, so these fill the rest of the queue exactly.
    for (int i = 1; i < ovRenderStateManager::c_capacity; ++i)
        ovRenderStateBlock_SetPixelBlend(b, spPixelBlendMode_AddAlpha);
    ASSERT_EQ(manager.GetNextBlendCount(), ovRenderStateManager::c_capacity);
    EXPECT_EQ(Held(a), "blend 0 texture 2 colour 1 0.2 0.4 0.6");

    // The 513th: a's change of last frame and of this one are written, then this one.
    ovRenderStateBlock_SetPixelBlend(a, spPixelBlendMode_AddAlpha);
    EXPECT_EQ(Held(a), "blend 10 texture 1 colour 1 0.2 0.4 0.6");
    EXPECT_EQ(Pending(a), "blend 10 texture 1 colour 1 0.2 0.4 0.6");
    EXPECT_EQ(Held(b), "blend 0 texture 2 colour 1 0.2 0.4 0.6");
    // The flushed changes are not written again when their frames come.
    manager.BeginFrame();
    // If the old Alpha change for a were still queued, this BeginFrame would put blend 2 back over
    // the newer 10.
    EXPECT_EQ(Held(a), "blend 10 texture 1 colour 1 0.2 0.4 0.6");
    manager.BeginFrame();
    EXPECT_EQ(Held(a), "blend 10 texture 1 colour 1 0.2 0.4 0.6");
    EXPECT_EQ(Held(b), "blend 10 texture 2 colour 1 0.2 0.4 0.6");
}

TEST_F(ovRenderStateManagerTest, AColourChangePastAFullQueueIsWrittenAtOnce)
{
    ovRenderStateManager& manager = StartManager();
    // Equal changes to one block take a slot each, which is how a single block can fill the queue.
    for (int i = 0; i < ovRenderStateManager::c_capacity; ++i)
        ovRenderStateBlock_SetOpacity(&m_blocks[1], 0.5f);
    ASSERT_EQ(manager.GetColourCount(), ovRenderStateManager::c_capacity);
    ovRenderStateBlock_SetOpacity(&m_blocks[0], 0.75f);
    EXPECT_EQ(Held(&m_blocks[0]), "blend 0 texture 2 colour 0.75 0.2 0.4 0.6");
    EXPECT_EQ(Held(&m_blocks[1]), "blend 0 texture 2 colour 1 0.2 0.4 0.6");
    manager.BeginFrame();
    EXPECT_EQ(Held(&m_blocks[1]), "blend 0 texture 2 colour 0.5 0.2 0.4 0.6");
    EXPECT_EQ(manager.GetColourCount(), 0);
}

TEST_F(ovRenderStateManagerTest, TheDeviceGetsTheDefaultBlockAndEachFrameTheBaseState)
{
    // The constructor sends the default block: each minimum while its blend mode is current.
    m_manager = std::make_unique<ovRenderStateManager>();
    EXPECT_EQ(Take(), DefaultBlock());
    EXPECT_EQ(ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin, 132);

    // Both fades are switched on first so that InitialiseDevice has something to undo; the Take
    // below drops the log line this call makes.
    m_device->SetRenderOption(spRenderOption_DistanceAlphaFade, true);
    g_textureGroupAlphaFadeEnable = true;
    Take();
    m_manager->InitialiseDevice();
    std::vector<std::string> expected = {"SetRenderOption 13 0"};
    for (const std::string& line : DefaultBlock())
        expected.push_back(line);
    EXPECT_EQ(Take(), expected);
    EXPECT_FALSE(g_textureGroupAlphaFadeEnable);

    // Block changes reach blocks only, never the device.
    ovRenderStateBlock_SetPixelBlend(&m_blocks[0], spPixelBlendMode_AddAlpha);
    ovRenderStateBlock_SetOpacity(&m_blocks[0], 0.5f);
    m_manager->BeginFrame();
    EXPECT_EQ(Take(), BaseState());
    m_manager->EndFrame();
    EXPECT_TRUE(Take().empty());
    ovRenderStateManager::ApplyBaseState();
    EXPECT_EQ(Take(), BaseState());

    // Without precise vertex colours the option goes off; the destructor sends the block again.
    m_config->m_preciseVertexColor = false;
    m_manager.reset();
    EXPECT_EQ(Take(), DefaultBlock(false));
    EXPECT_EQ(ovRenderStateManager::GetInstance(), nullptr);
    EXPECT_EQ(ovRegulatedRenderStateEnvironment::GetInstance(), nullptr);
}
