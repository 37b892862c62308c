/*
 * Plays an impact as a chain of pooled, self-timed effects. The sequence object counts down random
 * gaps and calls ovZazadiAreaEffectImpactExplosionOccur for each explosion, which claims or starts
 * the separate pieces. From then on a piece runs alone: its Update ages it and calls End when its
 * life is over, and drawing works from the state that Update left. Objects are reused, so Begin or
 * Start has to reset what an earlier run changed. The render state blocks are built once in the
 * constructors and kept between runs.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectImpact.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectChargeUp.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"

#include "render/device/SP_Immediate.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

using E = ovGraphicsEventsManager;

constexpr float c_impactPi = 3.14159265f;
constexpr float c_impactTwoPi = 6.2831853f;
constexpr float c_impactFirstGap = 0.132f;
constexpr float c_impactGapSpread = 0.099f;
const mlVector3D c_impactUp(0.0f, 0.0f, 1.0f);
// Raises the mist, the power-down and the sized halo particles half a unit above the impact point;
// the other pieces start at the point itself.
const mlVector3D c_impactLift(0.0f, 0.0f, 0.5f);
constexpr float c_impactPowerDown = 1.25f;
constexpr float c_impactRingFlare = 0.436332f;
// Light blue, alpha 0.35.
constexpr uint32_t c_impactRingRgb = 0x0066CCFFu;
// Comes to 89.25 and is cut to 89 (0x59) when packed into a colour, so a fresh ring is 0x5966CCFF.
constexpr float c_impactRingAlpha = 255.0f * 0.35f;
constexpr float c_impactEscapingDuration = 0.65f;
constexpr float c_impactGlowDuration = 0.75f;

float NextImpactGap()
{
    return c_impactFirstGap + c_impactGapSpread * ovZazadiRandomUnit();
}

// Pushes the shake along the line from the impact to the first view's camera. The direction is
// normalised before scaling, so the strength is 0.25 at any distance. Without a game, view, camera
// or shake script the shake is left out.
void ShakeImpactFrom(const mlVector3D& point)
{
    const ovGame* game = ovGame::s_instance;
    const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    if (view == nullptr || view->GetCamera() == nullptr || view->GetShakeScript() == nullptr)
        return;
    mlVector3D direction = spSceneUtil::GetWorldSpacePosition(view->GetCamera()) - point;
    direction.Normalise();
    view->GetShakeScript()->AddShake(direction * 0.25f, ovCameraShakeParameters_HighFrequencyShake);
}

} // namespace

// The pieces are claimed independently, so an exhausted pool costs only its own effect and the
// rest still play. The sparks, the last halo particles, the point light and the shake take no size
// and are the same for small and large explosions.
void ovZazadiAreaEffectImpactExplosionOccur(const mlVector3D& point, float size)
{
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist>(
        E::EventType_ZazadiAreaEffectImpactMist, point + c_impactLift, size);
    if (auto* powerDown = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectPowerDown>())
        powerDown->Begin(point + c_impactLift, c_impactPowerDown, true, size);
    if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectImpactStreakyGlow>())
        glow->Begin(point, c_impactUp, size);
    if (auto* rings = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectConcentricRings>())
        rings->Start(point, size);
    if (auto* light = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectImpactEscapingLight>())
        light->Begin(point, size);
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles>(
        E::EventType_ZazadiAreaEffectImpactHaloParticles, point + c_impactLift, size);
    if (auto* flash = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectImpactFlashFrame>())
        flash->Start(point, size);
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks>(
        E::EventType_ZazadiAreaEffectImpactSparks, point);
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles>(
        E::EventType_ZazadiAreaEffectHaloParticles, point);
    ovCreatePointLightSource(ovDynamicLightingDomain_PlayerCharacter | ovDynamicLightingDomain_Background, 1,
                             point, spColor(0.0f, 0.1f, 0.15f, 0.25f), 7.0f, 0.1f, 0.2f, 0.75f);
    ShakeImpactFrom(point);
}

// ovZazadiAreaEffectImpactExplosionSequence

ovScheduledObject* ovZazadiAreaEffectImpactExplosionSequence::CreationMethod()
{
    return new ovZazadiAreaEffectImpactExplosionSequence;
}

void ovZazadiAreaEffectImpactExplosionSequence::Begin(const mlVector3D& centre, float size, float spread,
                                                      int32_t count)
{
    // Makes the pooled object active again; the assignments below then replace all the state of
    // its previous run.
    ovScheduledObject::Begin();
    m_centre = centre;
    m_size = size;
    m_spread = spread;
    // Counts what remains after the explosion fired below, so a count of 3 leaves 2 for Update.
    // The one at the centre fires whatever the count.
    m_explosionsLeft = count - 1;
    m_timeToNext = NextImpactGap();
    // The angle and distance are drawn as for the others; at distance 0 they change nothing.
    (void)ovZazadiRandomUnit();
    (void)ovZazadiRandomUnit();
    // Each explosion draws its own factor between 0.75 and 1, so a size of 2 gives explosions of
    // 1.5 to 2.
    ovZazadiAreaEffectImpactExplosionOccur(centre, size * (0.75f + 0.25f * ovZazadiRandomUnit()));
    if (count < 2)
        End();
}

// Fires at most one explosion a call, however long the step. The next gap is counted from this
// call and overshot time is not carried over, so slow frames stretch the burst rather than
// bunching its explosions.
void ovZazadiAreaEffectImpactExplosionSequence::Update()
{
    m_timeToNext -= ovGame::GetStepTime();
    if (m_timeToNext > 0.0f)
        return;
    --m_explosionsLeft;
    const float angle = c_impactTwoPi * ovZazadiRandomUnit();
    // With a spread of 4 the later explosions land 2 to 4 from the centre. The offset is built on
    // the X and Y axes only, so they stay at the centre's height.
    const float distance = m_spread * (0.5f + 0.5f * ovZazadiRandomUnit());
    const float factor = 0.75f + 0.25f * ovZazadiRandomUnit();
    const mlVector3D point = m_centre + utRotatedVectorOnBasisAxes(angle, mlVector3D(1.0f, 0.0f, 0.0f),
                                                                   mlVector3D(0.0f, 1.0f, 0.0f)) *
                                            distance;
    ovZazadiAreaEffectImpactExplosionOccur(point, m_size * factor);
    m_timeToNext = NextImpactGap();
    // For a count of 3 this test sees 1 and then 0, and the second time ends the sequence.
    if (m_explosionsLeft <= 0)
        End();
}

// ovZazadiAreaEffectImpactFlashFrame

ovZazadiAreaEffectImpactFlashFrame::ovZazadiAreaEffectImpactFlashFrame()
    : m_block(ovZazadiEffectBlock(nullptr, spPixelBlendMode_Add, false)),
      m_flash(ovRenderStateBlockArchive::GetEffectTexture("lensflare"), spColor(1.0f, 1.0f, 1.0f, 1.0f),
              spColor(1.0f, 1.0f, 1.0f, 0.0f), 5.0f, 0.5f, 0.35f,
              ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f)
{
}

// Defaulted here rather than in the header, because the unique_ptr member needs the complete
// render state block type to delete it and the header only declares that type. The other
// destructors follow the same rule.
ovZazadiAreaEffectImpactFlashFrame::~ovZazadiAreaEffectImpactFlashFrame() = default;

ovScheduledObject* ovZazadiAreaEffectImpactFlashFrame::CreationMethod()
{
    return new ovZazadiAreaEffectImpactFlashFrame;
}

void ovZazadiAreaEffectImpactFlashFrame::Start(const mlVector3D& point, float size)
{
    ovScheduledObject::Begin();
    m_time = 0.0f;
    m_frameCount = 0;
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    // The lens flare is optional: with no archive or no free sprite the screen flash still runs
    // its course.
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
        m_flash.Begin(*sprite, point, size);
}

// The flash is timed in updates, not seconds, so its length on screen follows the frame rate. The
// count reaches 4, the first one that draws, in the fourth update after Start.
void ovZazadiAreaEffectImpactFlashFrame::Update()
{
    m_time += ovGame::GetStepTime();
    ++m_frameCount;
    if (m_frameCount >= c_frameCount)
        End();
}

float ovZazadiAreaEffectImpactFlashFrame::Brightness(int32_t frameCount)
{
    constexpr float c_brightness[4] = {0.125f, 0.5f, 0.25f, 0.075f};
    // The range test also guards the table index: counts 4 to 7 map to entries 0 to 3, and any
    // other count gives exactly 0, which Render compares against to skip drawing.
    return frameCount >= 4 && frameCount < 8 ? c_brightness[frameCount - 4] : 0.0f;
}

void ovZazadiAreaEffectImpactFlashFrame::Render()
{
    const float k = Brightness(m_frameCount);
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (k == 0.0f || device == nullptr)
        return;
    m_block->Apply();
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    // Brightness 0.125 becomes 31 (0x1F) and the colour 0x1F1F1F1F. With the same value in all
    // four bytes the result is grey whatever the channel order.
    const uint32_t b = static_cast<uint32_t>(k * 255.0f) & 0xFFu;
    spScreenVertex topLeft;
    topLeft.colour = b << 24 | b << 16 | b << 8 | b;
    // Copied after the colour is set, so both corners share it and the rectangle is evenly tinted;
    // only the position is then changed to the display's full size.
    spScreenVertex bottomRight = topLeft;
    bottomRight.x = static_cast<float>(mode.m_width);
    bottomRight.y = static_cast<float>(mode.m_height);
    spImmediate::RenderRect(topLeft, bottomRight);
    // The two depth options are reset once the rectangle is drawn, so that the full-screen pass
    // does not decide them for later draws.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

// ovZazadiAreaEffectImpactEscapingLight

ovZazadiAreaEffectImpactEscapingLight::ovZazadiAreaEffectImpactEscapingLight()
    : m_block(ovZazadiEffectBlock("zazadistreakyglow", spPixelBlendMode_AddAlpha, true))
{
    // Gives the rays a valid unit direction until Begin draws the real ones.
    for (mlVector3D& ray : m_rays)
        ray = c_impactUp;
}

ovZazadiAreaEffectImpactEscapingLight::~ovZazadiAreaEffectImpactEscapingLight() = default;

ovScheduledObject* ovZazadiAreaEffectImpactEscapingLight::CreationMethod()
{
    return new ovZazadiAreaEffectImpactEscapingLight;
}

void ovZazadiAreaEffectImpactEscapingLight::Begin(const mlVector3D& centre, float size)
{
    ovScheduledObject::Begin();
    m_centre = centre;
    // The rays are bundled: 12 random base directions are drawn first, and each of the 64 rays
    // then picks one of them and strays slightly from it. Several rays can share a base, and a
    // base can go unused.
    mlVector3D bases[c_baseCount];
    for (mlVector3D& base : bases)
    {
        const float polar = -0.5f * c_impactPi + c_impactPi * ovZazadiRandomUnit();
        const float azimuth = c_impactPi * ovZazadiRandomUnit();
        base = utSphericalCoordinatesToCartesian(azimuth, polar, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    }
    for (mlVector3D& ray : m_rays)
    {
        mlVector3D jitter;
        // The components are drawn in separate statements, which fixes the order of the random
        // numbers; as constructor arguments their order would be unspecified.
        jitter.z = -0.075f + 0.15f * ovZazadiRandomUnit();
        jitter.y = -0.075f + 0.15f * ovZazadiRandomUnit();
        jitter.x = -0.075f + 0.15f * ovZazadiRandomUnit();
        ray = bases[ovZazadiRandomBelow(c_baseCount)] + jitter;
        // The jitter changes the length of the vector, so it is normalised again; Render relies on
        // unit rays when it multiplies them by RayLength.
        ray.Normalise();
    }
    m_time = 0.0f;
    m_duration = c_impactEscapingDuration;
    m_size = size;
}

void ovZazadiAreaEffectImpactEscapingLight::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > m_duration)
        End();
}

// Eases out against one second, not against the duration, so the rays are still growing when they
// end. For size 1 the length is 1.425 at 0.1 s and about 6.58 at 0.65 s, short of the full 7.5.
float ovZazadiAreaEffectImpactEscapingLight::RayLength() const
{
    const float s = 1.0f - m_time;
    return 7.5f * m_size * (1.0f - s * s);
}

void ovZazadiAreaEffectImpactEscapingLight::Render()
{
    const float alpha = 0.4f * (1.0f - m_time / m_duration);
    ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld stream(m_block.get());
    // At time 0 the rays have no length, so the stream is left empty.
    if (!(m_time > 0.0f))
        return;
    // The alpha goes in the top byte over white. At 0.26 s, 0.4 of the life, it is 0.24, which
    // packs as 61 and gives 0x3DFFFFFF.
    const uint32_t colour = 0x00FFFFFFu | (static_cast<uint32_t>(alpha * 255.0f) & 0xFFu) << 24;
    const float length = RayLength();
    for (const mlVector3D& ray : m_rays)
        stream.Add(m_centre, ray * length, 0.2f * m_size, 1.0f, colour);
}

// ovZazadiAreaEffectConcentricRings

ovZazadiAreaEffectConcentricRings::ovZazadiAreaEffectConcentricRings()
    : m_block(ovZazadiEffectBlock("zazadiboltimpactrings", spPixelBlendMode_AddAlpha, true))
{
    // The base class is given a plain pointer while m_block keeps the ownership, so the block must
    // not be replaced without setting this pointer again.
    m_renderStateBlock = m_block.get();
    m_ringCount = 3;
    constexpr float c_bands[3] = {0.5f, 1.75f, 2.0f};
    for (int r = 0; r < 3; ++r)
    {
        m_tilt[r] = c_impactRingFlare;
        // These widths hold only until Start, which sets its own from the scale it is given.
        m_bandWidth[r] = c_bands[r] * m_scale;
        m_colour[r] = static_cast<uint32_t>(c_impactRingAlpha) << 24 | c_impactRingRgb;
    }
    m_textureRepeat = mlVector2D(15.0f, 1.0f);
    m_segments = 32;
}

ovZazadiAreaEffectConcentricRings::~ovZazadiAreaEffectConcentricRings() = default;

ovScheduledObject* ovZazadiAreaEffectConcentricRings::CreationMethod()
{
    return new ovZazadiAreaEffectConcentricRings;
}

void ovZazadiAreaEffectConcentricRings::Start(const mlVector3D& point, float scale)
{
    // The base is begun first, with the rings facing up; the radii and widths written below are
    // the ones that stand afterwards.
    ovConcentricRings::Begin(point, c_impactUp);
    m_scale = scale;
    constexpr float c_radii[3] = {1.0f, 0.95f, 0.9f};
    constexpr float c_bands[3] = {0.25f, 0.875f, 1.0f};
    for (int r = 0; r < 3; ++r)
    {
        m_radius[r] = c_radii[r] * scale;
        m_bandWidth[r] = c_bands[r] * scale;
    }
    m_time = 0.0f;
}

void ovZazadiAreaEffectConcentricRings::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > c_life)
    {
        End();
        // Leaving here keeps the time within the life for the code below, so the faded alpha
        // cannot go negative before it is converted to an unsigned value.
        return;
    }
    // The radius grows at a steady 15 scales a second and replaces the one set by Start. At 0.1 s
    // and scale 1 the rings stand at 1.5, 1.425 and 1.35.
    const float radius = m_time * 15.0f * m_scale;
    // Halfway through the life this is 44.625, stored as 44 (0x2C).
    const auto alpha = static_cast<uint32_t>(c_impactRingAlpha * (1.0f - m_time / c_life)) & 0xFFu;
    constexpr float c_speeds[3] = {5.0f, 6.0f, 7.0f};
    constexpr float c_radii[3] = {1.0f, 0.95f, 0.9f};
    for (int r = 0; r < 3; ++r)
    {
        // Each ring scrolls its texture at its own speed, so the three patterns slide against each
        // other; the offsets approach 2.5, 3 and 3.5 at the end.
        m_textureOffset[r] = mlVector2D(c_speeds[r] * m_time, 0.0f);
        m_radius[r] = c_radii[r] * radius;
        m_colour[r] = alpha << 24 | c_impactRingRgb;
    }
}

// ovZazadiAreaEffectImpactStreakyGlow

ovZazadiAreaEffectImpactStreakyGlow::ovZazadiAreaEffectImpactStreakyGlow()
    : m_block(ovZazadiEffectBlock("zazadistreakyglow", spPixelBlendMode_AddAlpha, true))
{
    // Borrowed by the base class in the same way as the rings' block; m_block remains the owner.
    m_stateBlock = m_block.get();
}

ovZazadiAreaEffectImpactStreakyGlow::~ovZazadiAreaEffectImpactStreakyGlow() = default;

ovScheduledObject* ovZazadiAreaEffectImpactStreakyGlow::CreationMethod()
{
    return new ovZazadiAreaEffectImpactStreakyGlow;
}

void ovZazadiAreaEffectImpactStreakyGlow::Begin(const mlVector3D& centre, const mlVector3D& axis, float size)
{
    ovHemisphereStreakyGlow::Begin(centre, axis);
    SetColour(spColor(1.0f, 1.0f, 1.0f, 0.25f));
    SetLengths(3.0f * size, 4.0f * size);
    SetWidth(0.08f * size);
    m_size = size;
    m_time = 0.0f;
    // The duration is 0 until this is set, and Update divides by it, so a glow has to pass through
    // Begin before it is updated.
    m_duration = c_impactGlowDuration;
}

void ovZazadiAreaEffectImpactStreakyGlow::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > m_duration)
    {
        End();
        return;
    }
    const float f = m_time / m_duration;
    // The lengths start from the values set in Begin and shrink to 0.5 and 1 times the size.
    // Halfway they are 1.75 and 2.5 times the size, with an alpha of 0.125.
    SetLengths(m_size * (3.0f - 2.5f * f), m_size * (4.0f - 3.0f * f));
    SetColour(spColor(1.0f, 1.0f, 1.0f, 0.25f * (1.0f - f)));
}
