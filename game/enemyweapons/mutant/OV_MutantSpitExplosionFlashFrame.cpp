/*
 * Draws a brief burst that lasts a fixed number of updates, not a fixed time. Begin rewinds the
 * counters, Update advances the frame and ends the object, and Render uses the frame to pick a row
 * of colours. Apart from position and frame nothing is remembered between renders: sparks and
 * streak directions are drawn afresh each time, so the burst flickers. The three static blocks are
 * shared by all instances and must have been set through InitialiseStateBlock for the drawing to
 * use them. Render changes device and environment state as it goes and puts back the settings it
 * overrode.
 */
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionFlashFrame.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"

// These are borrowed pointers: nothing here deletes the blocks, and whoever owns them has to call
// ReleaseStateBlocks before they go away.
ovGenericInterfaceReduced_RenderStateBlock* ovMutantSpitExplosionFlashFrame::s_stateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovMutantSpitExplosionFlashFrame::s_stateBlock1 = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovMutantSpitExplosionFlashFrame::s_stateBlock2 = nullptr;

namespace
{

// Colours are (r, g, b, a).
constexpr spColor Tinted(float a) { return spColor(0.0f, 0.0f, 0.0f, a); }

// One row per frame, in the order screen tint, glow, sparks, streaks. The red, green and blue of a
// column are the same in every row and only the alphas move: the last three columns start at 0.1,
// jump to 1.0 in the third row and fall to 0.05, while the tint holds 0.2 for five rows and then
// climbs to 0.65.
const ovMutantSpitExplosionFlashFrame::FrameColours c_frameColours[ovMutantSpitExplosionFlashFrame::c_frames] = {
    {Tinted(0.2f), {1.0f, 0.5f, 0.3f, 0.1f}, {0.5f, 0.3f, 0.0f, 0.1f}, {0.1f, 0.04f, 0.0f, 0.1f}},
    {Tinted(0.2f), {1.0f, 0.5f, 0.3f, 0.1f}, {0.5f, 0.3f, 0.0f, 0.1f}, {0.1f, 0.04f, 0.0f, 0.1f}},
    {Tinted(0.2f), {1.0f, 0.5f, 0.3f, 1.0f}, {0.5f, 0.3f, 0.0f, 1.0f}, {0.1f, 0.04f, 0.0f, 1.0f}},
    {Tinted(0.2f), {1.0f, 0.5f, 0.3f, 0.6f}, {0.5f, 0.3f, 0.0f, 0.6f}, {0.1f, 0.04f, 0.0f, 0.6f}},
    {Tinted(0.2f), {1.0f, 0.5f, 0.3f, 0.5f}, {0.5f, 0.3f, 0.0f, 0.5f}, {0.1f, 0.04f, 0.0f, 0.5f}},
    {Tinted(0.5f), {1.0f, 0.5f, 0.3f, 0.15f}, {0.5f, 0.3f, 0.0f, 0.15f}, {0.1f, 0.04f, 0.0f, 0.15f}},
    {Tinted(0.65f), {1.0f, 0.5f, 0.3f, 0.05f}, {0.5f, 0.3f, 0.0f, 0.05f}, {0.1f, 0.04f, 0.0f, 0.05f}},
};

// Scales the generator's raw integer by the reciprocal of its maximum, giving a fraction from 0 to
// 1.
float Unit(shRandomGenerator& generator)
{
    return static_cast<float>(generator.Get()) * shRandom::s_reciprocalMax;
}

// The point is picked in a cube and then normalised, so directions towards the cube's corners come
// up somewhat more often than those along the axes.
mlVector3D RandomDirection()
{
    mlVector3D d(ovEnemyWeaponDraw(-1.0f, 1.0f), ovEnemyWeaponDraw(-1.0f, 1.0f), ovEnemyWeaponDraw(-1.0f, 1.0f));
    d.NormaliseSafe();
    return d;
}

} // namespace

void ovMutantSpitExplosionFlashFrame::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block,
                                                           int index)
{
    // Each case both fills the block and records its address, so the block must stay where it is
    // while the class uses it.
    switch (index)
    {
    case 0:
        ovRenderStateBlockArchive::InitialiseBlock(block, nullptr, spPixelBlendMode_AlphaMultiplyDestination,
                                                   false, true);
        s_stateBlock = &block;
        break;
    case 1:
        ovRenderStateBlockArchive::InitialiseBlock(block, nullptr, spPixelBlendMode_AddAlpha, false, false);
        s_stateBlock1 = &block;
        break;
    case 2:
        ovRenderStateBlockArchive::InitialiseBlock(block,
                                                   ovRenderStateBlockArchive::GetEffectTexture("lensflare"),
                                                   spPixelBlendMode_AddAlpha, false, false);
        s_stateBlock2 = &block;
        break;
    // An index outside 0 to 2 leaves the block and the statics untouched.
    default:
        break;
    }
}

void ovMutantSpitExplosionFlashFrame::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
    s_stateBlock1 = nullptr;
    s_stateBlock2 = nullptr;
}

ovScheduledObject* ovMutantSpitExplosionFlashFrame::CreationMethod()
{
    return new ovMutantSpitExplosionFlashFrame;
}

void ovMutantSpitExplosionFlashFrame::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_time = 0.0f;
    m_frame = 0;
    m_position = position;
}

void ovMutantSpitExplosionFlashFrame::Update()
{
    m_time += ovGame::GetStepTime();
    // The frame is raised before the test, so rows 0 to 6 are used and the seventh update after
    // Begin ends the object. m_time is kept for GetTime and has no part in the ending.
    if (++m_frame >= c_frames)
        End();
}

const ovMutantSpitExplosionFlashFrame::FrameColours& ovMutantSpitExplosionFlashFrame::ColoursOfFrame(int32_t frame)
{
    // Update leaves m_frame at 7 when it ends the object, one past the table; clamping turns that
    // into row 6 and a negative frame into row 0.
    frame = frame < 0 ? 0 : (frame >= c_frames ? c_frames - 1 : frame);
    return c_frameColours[frame];
}

void ovMutantSpitExplosionFlashFrame::Render()
{
    const FrameColours& colours = ColoursOfFrame(m_frame);
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Without a device only the tint and the device states are skipped; the sprite streams below
    // are still filled.
    if (device != nullptr)
    {
        const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
        // The minimum is dropped to 0 for the tint alone and returned to its default once the
        // rectangle has been drawn.
        device->SetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin, 0);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
        if (s_stateBlock != nullptr)
            s_stateBlock->Apply();
        spScreenVertex topLeft;
        topLeft.colour = spColorToPacked(colours.m_screenTint);
        // Copying the first corner carries its colour over, so the whole rectangle has one flat
        // tint; only the far corner's position is then set, from the display mode's size.
        spScreenVertex bottomRight = topLeft;
        bottomRight.x = static_cast<float>(mode.m_width);
        bottomRight.y = static_cast<float>(mode.m_height);
        spImmediate::RenderRect(topLeft, bottomRight);
    }
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    // Overrides depth writing for the sprites that follow; the reset at the end of the method
    // takes the override away again.
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, true);
    if (device != nullptr)
    {
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
        device->SetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin,
                               ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
    }
    if (s_stateBlock2 != nullptr)
        s_stateBlock2->Apply();
    {
        // Each stream sits in its own block, so it is destroyed before the next one is built and
        // before the render options are reset.
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld glow(s_stateBlock2, 1.0f, 0.0f);
        glow.AddNativeColor(m_position, 1.0f, ovNativeColour(spColorToPacked(colours.m_glow)));
    }
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld sparks(s_stateBlock2, 1.0f, 0.0f);
        for (int32_t i = 0; i < c_sparkCount; ++i)
        {
            const mlVector3D d = RandomDirection();
            // One draw sets both distance and fade: t = 0.25 puts a spark 1 unit out at 75% of the
            // frame's alpha, and t = 1 puts it 4 units out, fully faded. Distances are spread
            // evenly, which crowds the sparks towards the centre.
            const float t = ovEnemyWeaponDraw(0.0f, 1.0f);
            const float size = 0.03f + 0.02f * ovEnemyWeaponDraw(0.0f, 1.0f);
            spColor colour = colours.m_sparks;
            colour.a *= 1.0f - t;
            sparks.AddNativeColor(m_position + d * (4.0f * t), size, ovNativeColour(spColorToPacked(colour)));
        }
    }
    {
        ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld streaks(s_stateBlock1);
        // Two generators are used on purpose of different seeds: directions get a new seed at each
        // render, whereas lengths start from 0 every time, so streak i keeps its length and width
        // while its direction jumps.
        shRandomGenerator directions(static_cast<uint32_t>(ovEnemyWeaponDraw(0.0f, 65535.0f)));
        shRandomGenerator lengths(0);
        const uint32_t colour = spColorToPacked(colours.m_streaks);
        for (int32_t i = 0; i < c_streakCount; ++i)
        {
            mlVector3D d(-1.0f + 2.0f * Unit(directions), -1.0f + 2.0f * Unit(directions),
                         -1.0f + 2.0f * Unit(directions));
            d.NormaliseSafe();
            const float r = Unit(lengths);
            // The fourth power makes long streaks rare. r = 0.5 gives s = 0.0625, a width of about
            // 0.0066 and a length of about 2.19; only r near 1 approaches the full 0.03 and 5.
            const float s = r * r * r * r;
            streaks.Add(m_position, d, 0.005f + 0.025f * s, 2.0f + 3.0f * s, colour);
        }
    }
    if (environment != nullptr)
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}
