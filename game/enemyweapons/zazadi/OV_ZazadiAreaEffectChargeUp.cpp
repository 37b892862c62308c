/*
 * Runs a charge-up and its release as three scheduled objects that hand over through the archive.
 * The sequence is started with a position and size, builds up its intensity in Update, and past
 * its duration starts the flash frame and the power-down before ending itself. Update advances
 * time and spawns plasma arcs or glow rings; Render draws from the state Update left. Since the
 * objects are reused, Begin or Start must reset whatever an earlier run changed. A partner for
 * which no free object is found is skipped without holding up the others.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectChargeUp.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_LevelModel.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/enemyweapons/zazadi/OV_DrawRandomFlare.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"

#include "render/device/SP_ColorPacked.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "support/KSW_Trace.h"
#include "support/UT_Geometry.h"
#include "support/UT_HermiteSegment.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float c_chargePi = 3.14159265f;
constexpr float c_chargeTwoPi = 6.2831853f;
constexpr float c_chargeHalfLevel = 0.5f;
constexpr float c_chargeLightRadius = 8.0f;
constexpr int c_chargeLightDomains =
    ovDynamicLightingDomain_PlayerCharacter | ovDynamicLightingDomain_Background;
constexpr float c_chargeFlashFlareSize = 7.5f;
constexpr float c_chargeFlashSpriteSize = 10.0f;
constexpr float c_chargePowerDown = 1.0f;

// Does nothing without a level model. Begin dims through it and End restores through it, so a
// started sequence must reach End for the level to brighten again.
void FadeChargeLevel(float target, float time)
{
    if (ovLevelModel* level = ovLevelModel::GetInstance())
        level->FadeTo(target, time);
}

// Subtract grey, the three multipliers, the add colour (alpha, red, green, blue) of each frame count.
struct ChargeFlashRow
{
    float subtract;
    float multiply[3];
    float add[4];
};
// One row per frame count, so the table must keep as many rows as c_frameCount, which bounds the
// index. The first two rows add full white and hide the scene; the later ones let it return with
// its contrast raised.
constexpr ChargeFlashRow c_chargeFlashRows[] = {
    {0.0f, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {0.0f, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {0.4f, {6.0f, 6.0f, 6.0f}, {0.75f, 0.75f, 0.75f, 0.75f}},
    {0.125f, {6.0f, 6.0f, 6.0f}, {0.0f, 0.5f, 0.5f, 0.5f}},
    {0.2f, {4.0f, 4.0f, 4.0f}, {0.25f, 0.25f, 0.25f, 0.25f}},
    {0.4f, {4.0f, 4.0f, 4.0f}, {0.125f, 0.125f, 0.125f, 0.125f}},
};

// Truncates and then wraps instead of clamping, so values must stay within 0 to 1: 0.75 gives 191,
// but 1.01 would give 257 and wrap to 1.
uint32_t FlashByte(float value)
{
    return static_cast<uint32_t>(255.0f * value) & 0xFFu;
}

} // namespace

// ovZazadiAreaEffectChargeUpSequence

ovZazadiAreaEffectChargeUpSequence::ovZazadiAreaEffectChargeUpSequence()
    : m_streakBlock(ovZazadiEffectBlock("zazadiareaeffectstreak", spPixelBlendMode_AddAlpha, true)),
      m_flareBlock(ovZazadiEffectBlock("lensflare", spPixelBlendMode_AddAlpha, true)),
      m_plasmaBlock(ovZazadiEffectBlock("zazadiareaeffectplasmastream", spPixelBlendMode_AddAlpha, true))
{
    // Stand-by values until Begin draws real ones. The pulse step must not be zero because Update
    // divides by it; this one means a pulse of 100 updates.
    for (Streak& streak : m_streaks)
        streak = {0.0f, 0.0f, 0.0f, 0.0f, c_chargeTwoPi / 100.0f, 0.0f};
}

// Defined here rather than in the header, where the render state block is only forward declared:
// unique_ptr needs the complete type to delete it.
ovZazadiAreaEffectChargeUpSequence::~ovZazadiAreaEffectChargeUpSequence() = default;

// Factory for the archive's pool; the caller receives a new, not yet begun object.
ovScheduledObject* ovZazadiAreaEffectChargeUpSequence::CreationMethod()
{
    return new ovZazadiAreaEffectChargeUpSequence;
}

void ovZazadiAreaEffectChargeUpSequence::Begin(const mlVector3D& position, const mlQuaternion& orientation,
                                               float size)
{
    ovScheduledObject::Begin();
    m_time = 0.0f;
    m_position = position;
    m_orientation = orientation;
    m_size = size;
    m_intensity = 0.0f;
    m_lightColour = spColor(0.25f, 0.25f, 0.25f, 0.0f);
    for (Streak& streak : m_streaks)
    {
        streak.m_startAngle = c_chargeTwoPi * ovZazadiRandomUnit();
        // Up to about 1.1 radians (63 degrees) a second in either direction, so some streaks turn
        // against the others.
        streak.m_angularSpeed = -1.0995574f + 2.1991148f * ovZazadiRandomUnit();
        streak.m_length = 2.0f + 3.0f * ovZazadiRandomUnit();
        streak.m_halfWidth = 0.0942478f;
        const float v = 100.0f * ovZazadiRandomUnit();
        // One full pulse takes between 10 and 40 updates.
        streak.m_pulseStep = c_chargeTwoPi / (10.0f + 30.0f * ovZazadiRandomUnit());
        streak.m_pulsePhase = v - streak.m_pulseStep * std::floor(v / streak.m_pulseStep);
    }
    // -1 means that no behaviour is free. The sequence then runs without a light, and m_hasLight
    // keeps Update and End away from m_light.
    const int behaviour = ovFindInactiveAlienLightSourceBehaviour(ovDynamicLightingDomain_Background);
    m_hasLight = behaviour != -1;
    // Starts black; Update raises the colour along with the intensity.
    if (m_hasLight)
        m_light.Start(c_chargeLightDomains, behaviour, position, spColor(0.0f, 0.0f, 0.0f, 0.0f),
                      c_chargeLightRadius);
    FadeChargeLevel(c_chargeHalfLevel, 1.0f);
}

void ovZazadiAreaEffectChargeUpSequence::Update()
{
    m_time += ovGame::GetStepTime();
    for (Streak& streak : m_streaks)
    {
        // Counted in updates, not seconds, so the pulse keeps pace with the update rate while
        // m_time follows the step time.
        streak.m_pulsePhase += 1.0f;
        const float period = c_chargeTwoPi / streak.m_pulseStep;
        // A single subtraction is enough: the phase grows by 1 per update and a period is at least
        // 10 updates long.
        if (streak.m_pulsePhase > period)
            streak.m_pulsePhase -= period;
    }
    if (m_time < c_plasmaTime)
    {
        const float f = m_time / c_plasmaTime;
        // The alpha eases out from 0.5 to 1: at f = 0 it is 0.5, at f = 0.5 it is 0.5 + 0.5 × 0.75
        // = 0.875, and near f = 1 it hardly changes any more.
        for (int i = 0; i < c_plasmaPerStep; ++i)
            StartPlasmaStream(0.5f + 0.5f * (1.0f - (1.0f - f) * (1.0f - f)));
    }
    // Linear up to the cap: 0.8 s of the 1.6 s gives 0.5. Render scales the core and the streaks
    // by it.
    m_intensity = m_time < c_duration ? m_time / c_duration : 1.0f;
    // A fresh draw each update holds the light between 75 and 100 per cent of the current
    // intensity.
    const float flicker = m_intensity * (0.75f + 0.25f * ovZazadiRandomUnit());
    if (m_hasLight)
        m_light.SetColor(spColor(m_lightColour.r * flicker, m_lightColour.g * flicker,
                                 m_lightColour.b * flicker, m_lightColour.a * flicker));
    // The release happens once, because End closes the same branch. The level's lighting therefore
    // jumps back in the update that starts the white flash.
    if (m_time > c_duration)
    {
        if (auto* flash = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectFlashFrame>())
        {
            flash->Start(m_position);
            kswTraceOutput("ovZazadiAreaEffectChargeUpSequence -- step %d: the white flash in refresh %llu\n",
                           static_cast<int>(ovGame::GetSimulationFrameCounter()), ovZazadiRefresh());
        }
        // Runs for one second at size 1, whatever size the sequence itself was given.
        if (auto* powerDown = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectPowerDown>())
            powerDown->Begin(m_position, c_chargePowerDown, false, 1.0f);
        End();
    }
}

void ovZazadiAreaEffectChargeUpSequence::End()
{
    ovScheduledObject::End();
    if (m_hasLight)
        m_light.End(0.0f);
    // Cleared so that a further End can't end the same light twice.
    m_hasLight = false;
    FadeChargeLevel(1.0f, 0.0f);
}

// Builds two curves in one plane, an inner one near the charge point and an outer one bulging away
// from it, and hands them to a free lighting segment as the edges of the arc. Lengths scale with
// s, 0.85 of the size.
void ovZazadiAreaEffectChargeUpSequence::StartPlasmaStream(float alpha)
{
    const float s = 0.85f * m_size;
    const mlVector3D z(0.0f, 0.0f, 1.0f);
    const float turn = c_chargeTwoPi * ovZazadiRandomUnit();
    // A random horizontal unit vector; together with z it spans the upright plane that holds the
    // four curve end directions.
    const mlVector3D b(std::cos(turn), std::sin(turn), 0.0f);
    const float rB = s * (2.0f + 0.5f * ovZazadiRandomUnit());
    const float rA = s * (2.0f + 0.5f * ovZazadiRandomUnit());
    // The first end lies within 135 degrees either way, and the second within 54 degrees of the
    // first.
    const float theta1 = 0.75f * c_chargePi - 1.5f * c_chargePi * ovZazadiRandomUnit();
    const float theta2 = theta1 - 0.942478f + 1.884956f * ovZazadiRandomUnit();
    // Sorted so that the spread below widens the outer curve; with the two swapped it would narrow
    // it.
    const float high = std::max(theta1, theta2);
    const float low = std::min(theta1, theta2);
    const float bend = s * (-1.0995574f + 2.1991148f * ovZazadiRandomUnit());
    const float spread = s * (c_chargePi / 8.0f) * ovZazadiRandomUnit();
    const mlVector3D p0 = utRotatedVectorOnBasisAxes(high, z, b);
    const mlVector3D p1 = utRotatedVectorOnBasisAxes(low, z, b);
    // The bend shifts both outer ends alike, while the spread pushes them apart. With high 1.0,
    // low 0.5, bend 0.2 and spread 0.1 the outer ends are at 1.3 and 0.6: a span of 0.7 against
    // the inner 0.5.
    const mlVector3D p2 = utRotatedVectorOnBasisAxes(high + bend + spread, z, b);
    const mlVector3D p3 = utRotatedVectorOnBasisAxes(low + bend - spread, z, b);
    mlVector3D jitter[2];
    for (mlVector3D& j : jitter)
    {
        j.z = -1.75f + 3.5f * ovZazadiRandomUnit();
        j.y = -1.75f + 3.5f * ovZazadiRandomUnit();
        j.x = -1.75f + 3.5f * ovZazadiRandomUnit();
    }
    // Each end is a point and a tangent. The first tangent points roughly outwards and the second,
    // being negated, inwards, so the curve leaves the centre and comes back as an arch. The jitter
    // tips it out of the plane.
    const utHermiteCurveSegment outer({p2 * rB, (p0 + jitter[1]) * (2.5f * s)},
                                      {p3 * rA, (p1 + jitter[0]) * (-2.5f * s)});
    // Without jitter and with short tangents, this edge starts and ends at 1.5 s, inside the outer
    // curve's ends at 2 to 2.5 s.
    const utHermiteCurveSegment inner({p0 * (1.5f * s), p0 * (0.5f * s)},
                                      {p1 * (1.5f * s), p1 * (-0.5f * s)});
    // Only the middle of the three colours has any alpha. The segment gets a plain pointer to the
    // plasma block, which the sequence goes on owning.
    if (auto* segment = ovScheduledObjectArchive_FindFreeObject<ovSimpleIndependentLightingStreamSegment>())
        segment->Begin(inner, outer, m_position, 0.25f * s, spColor(1.0f, 1.0f, 1.0f, 0.0f),
                       spColor(1.0f, 1.0f, 1.0f, alpha), spColor(1.0f, 1.0f, 1.0f, 0.0f), 1.0f,
                       m_plasmaBlock.get());
}

void ovZazadiAreaEffectChargeUpSequence::Render()
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D& right = info->GetCameraLeft();
    const mlVector3D& up = info->GetCameraUp();
    // The core radius: half the size at full intensity, zero at the start.
    const float b = 0.5f * m_size * m_intensity;
    {
        const ovPrimitiveRenderer renderer(m_streakBlock.get());
        for (const Streak& streak : m_streaks)
        {
            const float a = streak.m_startAngle + m_time * streak.m_angularSpeed;
            // The strip reaches back from its outer edge by this length, so it begins at about b,
            // the rim of the core. Size 1, intensity 0.5 and length 3 give b = 0.25, inner = 1.5
            // and outer = 1.75.
            const float inner = streak.m_length * m_size * m_intensity;
            const float outer = b + inner;
            // Swings between 0.25 and 1, which makes the alpha byte 15 to 63; it is kept low
            // because the 64 streaks add up where they overlap.
            const float pulse =
                0.25f + 0.75f * (1.0f + std::cos(streak.m_pulsePhase * streak.m_pulseStep)) / 2.0f;
            const uint32_t colour = 0x00FFFFFFu | (static_cast<uint32_t>(pulse * 63.0f) & 0xFFu) << 24;
            spPrimitiveVertex strip[4];
            ovScreenStreakStrip(strip, m_position, a, streak.m_halfWidth, outer, inner, colour, right, up);
            renderer(spRenderPrimitive_TriangleStrip, strip, 4);
        }
    }
    {
        const ovPrimitiveRenderer renderer;
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        {
            device->SetTexture(0, nullptr);
            device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
        }
        // Must match what ovScreenDiscStrip writes: two vertices for each of 16 segments plus the
        // closing pair.
        spPrimitiveVertex disc[34];
        // Drawn opaque after the streaks and 5 per cent larger than b, so it covers their inner
        // ends.
        ovScreenDiscStrip(disc, m_position, 1.05f * b, 0xFFFFFFFFu, right, up);
        renderer(spRenderPrimitive_TriangleStrip, disc, 34);
    }
    // The flares come after the opaque core, which would otherwise paint over them.
    m_flareBlock->Apply();
    ovSimplePrimitives::DrawLargeSprite(m_position, 3.0f * b, 0xBFFFFFFFu);
    // These sizes ignore m_size; only the alpha follows the intensity. At full intensity it is 25
    // to 38 of 255, drawn anew each time so that the halo flickers.
    for (float size : {6.0f, 7.0f, 8.0f})
    {
        const float alpha = 255.0f * m_intensity * (0.1f + 0.05f * ovZazadiRandomUnit());
        ovSimplePrimitives::DrawLargeSprite(m_position, size,
                                            0x00FFFFFFu | (static_cast<uint32_t>(alpha) & 0xFFu) << 24);
    }
}

// ovZazadiAreaEffectFlashFrame

ovZazadiAreaEffectFlashFrame::ovZazadiAreaEffectFlashFrame()
    : m_addBlock(ovZazadiEffectBlock(nullptr, spPixelBlendMode_Add, false)),
      m_subtractBlock(ovZazadiEffectBlock(nullptr, spPixelBlendMode_Subtract, false)),
      m_streakBlock(ovZazadiEffectBlock("zazadiareaeffectstreak", spPixelBlendMode_AddAlpha, false)),
      m_white(ovRenderStateBlockArchive::GetEffectTexture("dummywhite")),
      m_lensFlare(ovRenderStateBlockArchive::GetEffectTexture("lensflare"))
{
    // Leaving early keeps m_palette null, which makes Render skip its multiply step and still do
    // the rest.
    if (m_white == nullptr || !m_white->IsLoaded())
        return;
    // Every texture of this device is the console's own.
    auto* white = static_cast<spTextureNative_Playstation2*>(m_white);
    const uint32_t* palette = white->PaletteImageData(0);
    if (palette == nullptr)
        return;
    // Copied before the channel palettes are created from the texture, so Render has the original
    // entries to pass on.
    m_palette = std::make_unique<uint32_t[]>(c_paletteEntries);
    std::copy_n(palette, c_paletteEntries, m_palette.get());
    white->CreateRGBInAlphaCLUTSet();
}

ovZazadiAreaEffectFlashFrame::~ovZazadiAreaEffectFlashFrame() = default;

ovScheduledObject* ovZazadiAreaEffectFlashFrame::CreationMethod()
{
    return new ovZazadiAreaEffectFlashFrame;
}

void ovZazadiAreaEffectFlashFrame::Start(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_frameCount = 0;
    m_time = 0.0f;
}

void ovZazadiAreaEffectFlashFrame::Update()
{
    m_time += ovGame::GetStepTime();
    ++m_frameCount;
    // Counts 0 to 5 each select a row of the table; the sixth update reaches 6 and ends the flash.
    if (m_frameCount >= c_frameCount)
        End();
}

void ovZazadiAreaEffectFlashFrame::Render()
{
    // Keeps the row index inside the table whatever the count is.
    const int32_t n = std::clamp(m_frameCount, 0, c_frameCount - 1);
    // Falls from 0.25 at frame 0 to about 0.146 at frame 5, so the flares are still visible when
    // the flash ends.
    const float fade = 0.25f * (1.0f - static_cast<float>(n) / 12.0f);
    // Both flares are drawn before the full-screen steps, which therefore act on them as well as
    // on the scene.
    ovDrawRandomFlare(m_position, c_chargeFlashFlareSize, spColor(1.0f, 1.0f, 1.0f, fade),
                      m_streakBlock.get());
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    // Has to follow the random flare, which leaves texture 0 cleared.
    device->SetTexture(0, m_lensFlare);
    ovSimplePrimitives::DrawLargeSprite(m_position, c_chargeFlashSpriteSize,
                                        0x00FFFFFFu | (static_cast<uint32_t>(255.0f * fade) & 0xFFu) << 24);

    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    const auto width = static_cast<float>(mode.m_width);
    const auto height = static_cast<float>(mode.m_height);
    // Corners in pixels, in strip order. The colours stay 0 until paint fills them in for the
    // subtract and add steps.
    spPrimitiveVertex quad[4] = {{0.0f, 0.0f, 0.0f, 0u, 0.0f, 0.0f},
                                 {width, 0.0f, 0.0f, 0u, 1.0f, 0.0f},
                                 {0.0f, height, 0.0f, 0u, 0.0f, 1.0f},
                                 {width, height, 0.0f, 0u, 1.0f, 1.0f}};
    const auto paint = [&quad](uint32_t colour)
    {
        for (spPrimitiveVertex& v : quad)
            v.colour = colour;
    };
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
    {
        // The quads must cover the screen whatever depth is stored there, and must leave that
        // depth unchanged.
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
        environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, false);
    }
    const ChargeFlashRow& row = c_chargeFlashRows[n];
    {
        // The order of the three steps matters: subtracting first cuts the dark parts to black, so
        // the multiply raises only what is left, and the add then lifts the whole picture.
        const uint32_t s = FlashByte(row.subtract);
        paint(s << 24 | s << 16 | s << 8 | s);
        const ovPrimitiveRenderer renderer(m_subtractBlock.get());
        renderer(spRenderPrimitive_PretransformedStrip, quad, 4);
    }
    if (m_palette != nullptr)
    {
        device->SetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin, 0);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
        device->SetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin, 0);
        const float most = std::max({row.multiply[0], row.multiply[1], row.multiply[2]});
        // A factor of 6 takes three passes and 4 takes two, each with colour byte 255; a factor of
        // 1 takes one pass with 127. As passes is at least half the largest factor, no byte
        // exceeds 255. Every row needs a factor above zero, because passes is a divisor.
        const int passes = static_cast<int>(std::ceil(most / 2.0f));
        const uint32_t colour = 0xFF000000u |
                                FlashByte(0.5f * row.multiply[0] / static_cast<float>(passes)) << 16 |
                                FlashByte(0.5f * row.multiply[1] / static_cast<float>(passes)) << 8 |
                                FlashByte(0.5f * row.multiply[2] / static_cast<float>(passes));
        for (int i = 0; i < passes; ++i)
            ovDrawPrimitiveMultiply2X(spRenderPrimitive_PretransformedStrip, quad, 4, colour, 0xFF000000u,
                                      static_cast<spTextureNative_Playstation2*>(m_white), m_palette.get(),
                                      false);
        // Puts the minimum back to its default so that later drawing doesn't inherit the 0 set
        // above.
        device->SetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin,
                               ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
        device->SetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin,
                               ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin);
    }
    {
        paint(FlashByte(row.add[0]) << 24 | FlashByte(row.add[1]) << 16 | FlashByte(row.add[2]) << 8 |
              FlashByte(row.add[3]));
        const ovPrimitiveRenderer renderer(m_addBlock.get());
        renderer(spRenderPrimitive_PretransformedStrip, quad, 4);
    }
    if (environment != nullptr)
    {
        // Undoes the two options under the same null test that guarded setting them.
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

// ovZazadiAreaEffectPowerDown

ovZazadiAreaEffectPowerDown::ovZazadiAreaEffectPowerDown()
    : m_ring(ovRenderStateBlockArchive::GetEffectTexture("zazadiglowring")),
      m_impactRing(ovRenderStateBlockArchive::GetEffectTexture("zazadiareaeffectglowring"))
{
}

ovZazadiAreaEffectPowerDown::~ovZazadiAreaEffectPowerDown() = default;

ovScheduledObject* ovZazadiAreaEffectPowerDown::CreationMethod()
{
    return new ovZazadiAreaEffectPowerDown;
}

void ovZazadiAreaEffectPowerDown::Begin(const mlVector3D& position, float duration, bool impact, float size)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_duration = duration;
    m_impact = impact;
    m_size = size;
    m_time = 0.0f;
    // Rings stop at three quarters of the time: a duration of 1 s sheds them for 0.75 s and then
    // idles until Update ends it.
    m_emissionEnd = 0.75f * duration;
}

int ovZazadiAreaEffectPowerDown::RingsThisStep() const
{
    // Also covers a zero duration: emission end 0 returns here, before the division below.
    if (!(m_time < m_emissionEnd))
        return 0;
    const float base = m_impact ? 2.0f : 5.0f;
    // Falls linearly from the base towards 1 and rounds up, so a step before the emission end has
    // at least one ring. From base 5, halfway gives 3; from base 2, halfway gives 1.5, rounded up
    // to 2.
    return static_cast<int>(std::ceil(base + (m_time / m_emissionEnd) * (1.0f - base)));
}

void ovZazadiAreaEffectPowerDown::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > m_duration)
    {
        End();
        return;
    }
    const int rings = RingsThisStep();
    spTexture* texture = m_impact ? m_impactRing : m_ring;
    const float startAlpha = m_impact ? 0.25f : 0.125f;
    const mlVector3D cameraX = ovZazadiCameraAxis(mlVector3D(1.0f, 0.0f, 0.0f));
    for (int i = 0; i < rings; ++i)
    {
        const float a1 = c_chargeTwoPi * ovZazadiRandomUnit();
        // The end angle lies within half a turn of the start angle on either side, so rings spin
        // both ways and at different rates.
        const float a2 = a1 - c_chargePi + c_chargeTwoPi * ovZazadiRandomUnit();
        mlVector3D jitter;
        jitter.z = -1.0f + 2.0f * ovZazadiRandomUnit();
        jitter.y = -1.0f + 2.0f * ovZazadiRandomUnit();
        jitter.x = -1.0f + 2.0f * ovZazadiRandomUnit();
        // Jitter of up to 1 per axis tilts each ring differently about the camera's axis; the sum
        // has no fixed length, hence the normalising.
        mlVector3D normal = cameraX + jitter;
        normal.Normalise();
        // Without a free plaquard this ring is dropped and the loop goes on. Each ring grows from
        // 2 to 3 times the size while its alpha fades to 0.
        if (auto* plaque = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>())
            plaque->Begin(m_position, normal, texture, 2.0f * m_size, 3.0f * m_size, a1, a2,
                          spColor(1.0f, 1.0f, 1.0f, startAlpha), spColor(1.0f, 1.0f, 1.0f, 0.0f),
                          utCommonEquation_Linear, 0.5f, ovSpriteType_Standard);
    }
}
