/*
 * Tests the reduced render-state block, which carries a texture, a pixel blend mode and two depth
 * flags, and the archive that builds such blocks for the effect classes. Applying a block sends
 * its fields to the device, with the depth flags passing through the regulation environment when
 * that is in regulated mode. The archive orders its entries by class name, lays the blocks out in
 * that order and publishes their addresses in static pointers of the classes. Those pointers are
 * valid only while the archive lives, so the last part of the archive test checks them after its
 * scope has closed.
 */
#include "tests/game/materials/OV_RenderStateTestFixture.h"
#include "tests/game/materials/OV_TestTextureArchive.h"

#include "game/effects/OV_BoilerExplosionStreakyGlowFlash.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_VolumetricSphereGlow2.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionFlashFrame.h"
#include "game/materials/OV_FogVortex.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include <memory>

namespace
{

// Adds one texture to the shared fixture. The archive tests use the same class through an alias,
// which gives them a separate suite name.
class ovGenericInterfaceReduced_RenderStateBlockTest : public ovTest::RenderStateFixture
{
protected:
    // Blocks refer to this object by pointer and do not copy it: the tests compare GetTexture()
    // with its address, for clones too.
    spTexture m_texture{"glow", "glow"};
};

using ovRenderStateBlockArchiveTest = ovGenericInterfaceReduced_RenderStateBlockTest;

} // namespace

TEST_F(ovGenericInterfaceReduced_RenderStateBlockTest, OutsideRegulatedModeTheBlockGoesStraightToTheDevice)
{
    StartManager();
    // Filter mode and texture blend of the builder do not reach the block.
    ovRenderStateBlockBuilder builder;
    // The 4 passed as texture blend must not show up below: state 4 receives 2, the same value the
    // default block sends.
    builder.QuickSetup(&m_texture, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Point,
                       static_cast<spTextureBlendMode>(4), true, false);
    // Build() and Clone() hand a new block to the caller, so the results go into unique_ptr.
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> block(builder.Build());
    block->Apply();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"SetTexture 0 texture", "SetRenderState 8 10", "SetRenderOption 6 1",
                                        "SetRenderOption 7 0", "SetRenderState 4 2"}));
    // The call log tells only "texture" from "null", so the pointer itself is checked separately.
    EXPECT_EQ(m_device->GetTexture(0), &m_texture);

    // A default block: untextured, opaque, both depth options on; a clone keeps the fields.
    ovGenericInterfaceReduced_RenderStateBlock plain;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> clone(plain.Clone());
    clone->Apply();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"SetTexture 0 null", "SetRenderState 8 0", "SetRenderOption 6 1",
                                        "SetRenderOption 7 1", "SetRenderState 4 2"}));
    // Clones a block whose fields differ from the defaults; a clone that merely started from
    // default values would pass the check above but fail here.
    clone.reset(block->Clone());
    EXPECT_EQ(clone->GetTexture(), &m_texture);
    EXPECT_EQ(clone->GetPixelBlendMode(), spPixelBlendMode_AddAlpha);
    EXPECT_TRUE(clone->GetDepthTest());
    EXPECT_FALSE(clone->GetDepthWrite());
}

TEST_F(ovGenericInterfaceReduced_RenderStateBlockTest, InRegulatedModeDepthGoesThroughTheEnvironmentOnChange)
{
    ovRenderStateManager& manager = StartManager();
    ovRenderStateRegulations effects;
    effects.m_mode = ovRenderStateRegulations::Mode_Regulated;
    // Depth test keeps its default preference, on, which is sent when the regulation is pushed.
    // That is why no "SetRenderOption 6 1" is expected from the blocks below.
    effects.m_preference[ovRegulatedRenderOption_DepthWrite] = ovRenderStateRegulations::Preference_None;
    manager.GetEnvironment()->PushRegulations(effects);
    // Drops the calls made by the push, so that the lists below hold only what the blocks send.
    Take();

    ovGenericInterfaceReduced_RenderStateBlock first;
    first.Initialise(&m_texture, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Point,
                     static_cast<spTextureBlendMode>(4), true, false);
    ovGenericInterfaceReduced_RenderStateBlock second;
    second.Initialise(nullptr, spMaterialDefault, spPixelBlendMode_Alpha, spTextureFilterMode_Bilinear,
                      spTextureBlendMode_Modulate, true, false);
    // Depth goes out before texture and blend mode here, whereas outside regulated mode it follows
    // them. Depth write has no preference and so has not been sent yet, which makes its 0 a
    // change.
    first.Apply();
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetRenderOption 7 0", "SetTexture 0 texture",
                                                "SetRenderState 8 10"}));
    // The same depth flags again: no depth calls, no texture blend.
    second.Apply();
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetTexture 0 null", "SetRenderState 8 2"}));
}

TEST_F(ovRenderStateBlockArchiveTest, TheSixteenClassesGetTheirBlocksInClassNameOrder)
{
    ovTest::TestTextureArchive archive;
    // A texture that cannot be found must still give a block, with a null texture and its other
    // fields set; row 0 shows this.
    archive.m_missing = {"genericstreakyglow"};
    // The block archive below takes no arguments and finds the texture source by itself, so the
    // source has to exist before the inner scope and outlive it.
    ovTextureSource source;
    StartManager();
    struct Row
    {
        const char* className;
        const char* texture; // null: none
        spPixelBlendMode mode;
        bool depthTest, depthWrite;
    };
    // One row per block, in the expected order. The three rows of ovMutantSpitExplosionFlashFrame
    // belong to a single entry, which is how 16 entries give 18 blocks.
    const Row rows[18] = {
        {"ovBoilerExplosionStreakyGlowFlash", nullptr, spPixelBlendMode_AddAlpha, true,
         false}, // missing texture
        {"ovBurnTeleportIn", "StarOnCloud", spPixelBlendMode_AddAlpha, true, false},
        {"ovCheapSlimeCurveObject", "gloopstrand", spPixelBlendMode_Alpha, true, false},
        {"ovCurveSegmentVisual", "gloopstrand", spPixelBlendMode_Alpha, true, false},
        {"ovFogVortex", "particle", spPixelBlendMode_Alpha, true, false},
        {"ovGenericStreakyGlow", nullptr, spPixelBlendMode_AddAlpha, true, false},
        {"ovGloopExplosionParticleAndSpringTree", "gloopstrand", spPixelBlendMode_Alpha, true, false},
        {"ovGlowingSphere", "glowingsphere", spPixelBlendMode_AddAlpha, true, false},
        {"ovMechBossCylinderGlow", nullptr, spPixelBlendMode_AddAlpha, true, false},
        {"ovMutantEyeRayFlareFlash", "lensflare", spPixelBlendMode_AddAlpha, true, false},
        {"ovMutantSpitExplosionFlashFrame", nullptr, spPixelBlendMode_AlphaMultiplyDestination, false, true},
        {"ovMutantSpitExplosionFlashFrame", nullptr, spPixelBlendMode_AddAlpha, false, false},
        {"ovMutantSpitExplosionFlashFrame", "lensflare", spPixelBlendMode_AddAlpha, false, false},
        {"ovShockwaveRing", "shockblast", spPixelBlendMode_Alpha, true, false},
        {"ovSimpleCharacterGlow", "smallglow", spPixelBlendMode_AddAlpha, true, false},
        {"ovStupidRing", "atom", spPixelBlendMode_AddAlpha, true, false},
        {"ovVivizoreChargeShockwave", "standingshockwave", spPixelBlendMode_AddAlpha, true, false},
        {"ovVolumetricSphereGlow2", "plasmastreakyglow", spPixelBlendMode_AddAlpha, true, false},
    };
    // Marks where the block archive's own lookups begin. Earlier ones are not held to the folder
    // check below, where rfind with position 0 tests for a prefix.
    const size_t lookups = archive.m_lookups.size();
    {
        ovRenderStateBlockArchive blocks;
        EXPECT_EQ(ovRenderStateBlockArchive::GetInstance(), &blocks);
        // Both counts are fatal checks because the loop indexes blocks up to 17 and entries up to
        // 15.
        ASSERT_EQ(blocks.GetBlockCount(), 18);
        ASSERT_EQ(blocks.GetEntryCount(), 16);
        int entry = 0;
        for (int i = 0; i < 18; ++i)
        {
            const Row& row = rows[i];
            SCOPED_TRACE(testing::Message() << "block " << i << " " << row.className);
            // Moves to the next entry only when the class name changes: blocks 10, 11 and 12 stay
            // on entry 10, block 13 moves to entry 11 and block 17 ends on entry 15. The
            // std::string makes this a comparison of characters, not of pointers.
            if (i > 0 && std::string(row.className) != rows[i - 1].className)
                ++entry;
            EXPECT_STREQ(blocks.GetEntry(entry).m_className, row.className);
            const ovGenericInterfaceReduced_RenderStateBlock& block = blocks.GetBlock(i);
            const spTexture* texture = block.GetTexture();
            // The right side is a std::string, so the names are compared by content; a null
            // texture on either side is represented by "none".
            EXPECT_EQ(texture != nullptr ? texture->GetName().c_str() : "none",
                      std::string(row.texture != nullptr ? row.texture : "none"));
            EXPECT_EQ(block.GetPixelBlendMode(), row.mode);
            EXPECT_EQ(block.GetDepthTest(), row.depthTest);
            EXPECT_EQ(block.GetDepthWrite(), row.depthWrite);
        }
        // Textures named by word come from the effects folder; the common ones were already there.
        for (size_t i = lookups; i < archive.m_lookups.size(); ++i)
            EXPECT_EQ(archive.m_lookups[i].rfind("/FXTxtr/", 0), 0u) << archive.m_lookups[i];
        // Equal pointers, not just equal names, show that the block shares the source's common
        // texture instead of holding a second one.
        EXPECT_EQ(blocks.GetBlock(2).GetTexture(), source.GetTexture(ovTexture_GloopStrand));
        EXPECT_EQ(blocks.GetBlock(4).GetTexture(), source.GetTexture(ovTexture_Particle));

        // The indices follow from the sorted order, so adding or renaming a class shifts those of
        // the blocks after it. A class with several blocks has one pointer for each, in block
        // order: 10, 11, 12.
        EXPECT_EQ(ovBoilerExplosionStreakyGlowFlash::s_stateBlock, &blocks.GetBlock(0));
        EXPECT_EQ(ovCheapSlimeCurveObject::s_stateBlock, &blocks.GetBlock(2));
        EXPECT_EQ(ovFogVortex::s_stateBlock, &blocks.GetBlock(4));
        EXPECT_EQ(ovMutantEyeRayFlareFlash::s_stateBlock, &blocks.GetBlock(9));
        EXPECT_EQ(ovMutantSpitExplosionFlashFrame::s_stateBlock, &blocks.GetBlock(10));
        EXPECT_EQ(ovMutantSpitExplosionFlashFrame::s_stateBlock1, &blocks.GetBlock(11));
        EXPECT_EQ(ovMutantSpitExplosionFlashFrame::s_stateBlock2, &blocks.GetBlock(12));
        EXPECT_EQ(ovVolumetricSphereGlow2::s_defaultStateBlock, &blocks.GetBlock(17));
    }
    // The blocks are gone with the archive, so its destructor has to clear the instance and these
    // pointers; otherwise they would refer to destroyed blocks.
    EXPECT_EQ(ovRenderStateBlockArchive::GetInstance(), nullptr);
    EXPECT_EQ(ovBoilerExplosionStreakyGlowFlash::s_stateBlock, nullptr);
    EXPECT_EQ(ovCheapSlimeCurveObject::s_stateBlock, nullptr);
    EXPECT_EQ(ovFogVortex::s_stateBlock, nullptr);
    EXPECT_EQ(ovMutantSpitExplosionFlashFrame::s_stateBlock, nullptr);
    EXPECT_EQ(ovMutantSpitExplosionFlashFrame::s_stateBlock1, nullptr);
    EXPECT_EQ(ovMutantSpitExplosionFlashFrame::s_stateBlock2, nullptr);
    EXPECT_EQ(ovVolumetricSphereGlow2::s_defaultStateBlock, nullptr);
}

TEST_F(ovRenderStateBlockArchiveTest, EntriesSortByteWise)
{
    // 'Z' is 0x5A and 'a' is 0x61, so "ovZ" comes first byte by byte, while an order that ignores
    // case would put "ova" first.
    const ovRenderStateBlockArchive::Entry upper{"ovZ", 1, nullptr, nullptr};
    const ovRenderStateBlockArchive::Entry lower{"ova", 1, nullptr, nullptr};
    EXPECT_TRUE(ovRenderStateBlockArchive::Sort(upper, lower));
    EXPECT_FALSE(ovRenderStateBlockArchive::Sort(lower, upper));
    // An entry must not come before itself: a sort comparison has to be a strict ordering, as
    // std::sort requires.
    EXPECT_FALSE(ovRenderStateBlockArchive::Sort(lower, lower));
}
