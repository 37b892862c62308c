/*
 * Fires a glowing projectile that wobbles in flight and leaves different effects on creatures and
 * on walls. The weapon hands its request to a shared firing helper, and the muzzle effect adds a
 * flash, particles and lights. The projectile pushes a physics body, advances its visual once per
 * update and drags a borrowed screen effect along until it is cleaned up. On impact it takes
 * short-lived objects from the scheduled-object archive, and these then time and draw themselves.
 * An empty pool costs just that one part of an effect.
 */
#include "game/enemyweapons/dezev/OV_DezevCaronaProjectile.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_LevelManager.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/OV_StreakyCarona.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevProjectileSupport.h"
#include "game/enemyweapons/dezev/OV_RetinaShift.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_DezevCaronaFireyBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <algorithm>

namespace
{

using E = ovGraphicsEventsManager;
using Flash = ovSpriteBehaviour_GenericFlash;

// The flashes here share their texture, linear fade and sprite type, so callers differ in colours,
// sizes, duration and offset.
Flash CaronaFlash(const spColor& start, const spColor& end, float from, float to, float duration, float offset)
{
    return Flash(ovEffectTexture("lensflare"), start, end, from, to, duration, Flash::FadeType_Linear,
                 ovSpriteType_Standard, offset);
}

// The parts must already fit in a byte, since nothing is masked: a larger value would spill into
// the neighbouring channel.
uint32_t Packed(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// These are starting values that Begin copies for each impact. The 0.6 and 1.0 equal what Update
// computes at time 0, so the rings do not jump at their first step.
constexpr ovDezevCaronaProjectileImpact::Ring c_ringTable[ovDezevCaronaProjectileImpact::c_rings] = {
    {0.8726646f, 0.6f, 1.0f, 0.0f, 0.0f, 1.0f},
    {1.2217305f, 0.6f, 1.0f, 0.33f, 0.0f, 2.0f},
    {1.3962634f, 0.6f, 1.0f, 0.66f, 0.0f, 3.0f},
};

} // namespace

// Weapon.

ovDezevCaronaProjectileWeapon::ovDezevCaronaProjectileWeapon()
    : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_DezevCaronaProjectile)
{
    SetFiringTraits(new ovProjectileWeaponFiringTraits);
    // The effect is given this weapon as its owner, so it is created here and not shared between
    // weapons.
    SetMuzzleEffect(new ovDezevCaronaProjectileMuzzleEffect(this));
}

bool ovDezevCaronaProjectileWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    return ovDezevFireProjectile(*this, request);
}

// Muzzle effect.

ovDezevCaronaProjectileMuzzleEffect::ovDezevCaronaProjectileMuzzleEffect(ovWeaponBase* owner)
    : ovMuzzleEffectBase(owner, c_duration),
      m_flash(CaronaFlash(spColor(1.0f, 0.8f, 0.8f, 0.125f), spColor(1.0f, 0.8f, 0.8f, 0.125f), 6.0f, 6.0f,
                          0.033333335f, 0.35f))
{
}

void ovDezevCaronaProjectileMuzzleEffect::Initialise(ovWeaponFireRequestBase* request)
{
    // The base is initialised even without a request; everything after it needs the request's
    // position.
    ovMuzzleEffectBase::Initialise(request);
    if (request == nullptr)
        return;
    mlVector3D m;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(m, orientation);
    // The corona is optional, and its last size varies between 2.5 and 5. The flash, particles and
    // lights below still run when no corona is free.
    if (auto* carona = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyCarona>())
        carona->Begin(m, spColor(1.0f, 0.7f, 0.75f, 0.3f), spColor(1.0f, 0.7f, 0.75f, 0.0f), 0.2f, 1.0f,
                      2.5f + 2.5f * ovZazadiRandomUnit(), 0.0f, 0.0f, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    ovDezevBeginFlash(m_flash, m);
    ovStartBehaviour<ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect>(
        E::EventType_DezevCaronaProjectileMuzzleEffect, m, orientation);
    // One draw scales both lights, so they brighten and dim together. A draw of 0.5 gives r = 0.65
    // and a red of 0.0975 in the first light.
    const float r = 0.3f + 0.7f * ovZazadiRandomUnit();
    ovCreatePointLightSource(16, 2, m, spColor(0.15f * r, 0.1f * r, 0.1f * r, 2.0f * r), 14.0f, 0.0f, 0.1f, 0.2f);
    ovCreatePointLightSource(6, 2, m, spColor(0.7f * r, 0.8f * r, 0.8f * r, r), 14.0f, 0.0f, 0.1f, 0.2f);
}

// Visual.

ovDezevCaronaProjectileVisual::ovDezevCaronaProjectileVisual()
    : m_caronaBlock(ovZazadiEffectBlock("jarracaronaprojectile", spPixelBlendMode_AddAlpha, true)),
      m_flareBlock(ovZazadiEffectBlock("lensflare", spPixelBlendMode_AddAlpha, true)),
      m_glowBlock(ovZazadiEffectBlock("jarracaronamultiplyglow", spPixelBlendMode_AddAlpha, true))
{
}

ovDezevCaronaProjectileVisual::~ovDezevCaronaProjectileVisual() = default;

// The collision radius is fixed and independent of the much larger sprites, so changing the look
// does not change what the shot hits.
void ovDezevCaronaProjectileVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 0.125f;
}

void ovDezevCaronaProjectileVisual::Reset()
{
    m_time = 0.0f;
    m_flicker[0] = m_flicker[1] = m_flicker[2] = 1.0f;
    shRandom* random = shRandom::GetInstance();
    // The seed is drawn once per launch and passed to every draw of the streaks. Drawing a new one
    // each frame would rearrange them constantly. Without a generator it is 0.
    m_seed = random != nullptr ? random->GetIntegerBelow(shRandom::s_maxPlusOne) : 0u;
}

// Runs once per projectile update and holds all the changes over time. Render is const, so drawing
// the same step twice gives the same flicker.
void ovDezevCaronaProjectileVisual::Advance()
{
    m_time += ovGame::GetStepTime();
    for (float& flicker : m_flicker)
        flicker = 0.75f + 0.25f * ovZazadiRandomUnit();
}

float ovDezevCaronaProjectileVisual::StreakScale(const mlVector3D& position)
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    mlVector3D toward = position - info->GetCameraPosition();
    toward.NormaliseSafe();
    const float k = std::clamp(info->GetCameraDirection() * toward, 0.0f, 1.0f);
    // Remaps how squarely the camera faces the projectile: a dot product of 0.85 or less gives 0
    // and 1 gives 1. At 0.925, f is 0.5 and the scale is 1.625, within a full range of 0.75 to
    // 2.5.
    const float f = std::clamp((k - 0.85f) / 0.15f, 0.0f, 1.0f);
    return 0.75f + 1.75f * f;
}

void ovDezevCaronaProjectileVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    const float s = StreakScale(position);
    ovDrawStreakyCarona(20, position, Packed(32, 255, 255, 255), m_time, 3.4028235e37f, 0.4f * s, s, 0.15f, 0.0f,
                        c_mlTwoPi, static_cast<int>(m_seed), mlVector3D(0.0f, 0.0f, 0.0f), m_caronaBlock.get());
    if (m_flareBlock != nullptr)
        m_flareBlock->Apply();
    // Truncates to a whole alpha. Flickers between 0.75 and 1 make 102 vary from 76 to 102 and 51
    // from 38 to 51, so the byte cannot overflow.
    const auto alpha = [](float scale, float flicker) { return static_cast<uint32_t>(scale * flicker); };
    ovSimplePrimitives::DrawLargeSprite(position, 0.4f, Packed(alpha(102.0f, m_flicker[0]), 255, 255, 255));
    ovSimplePrimitives::DrawLargeSprite(position, 0.7f, Packed(alpha(102.0f, m_flicker[1]), 255, 178, 178));
    ovSimplePrimitives::DrawLargeSprite(position, 1.5f, Packed(alpha(51.0f, m_flicker[2]), 255, 255, 255));
    if (m_glowBlock != nullptr)
        m_glowBlock->Apply();
    // The widest sprite takes no flicker, which leaves a steady faint glow beneath the changing
    // ones.
    ovSimplePrimitives::DrawLargeSprite(position, 3.0f, 0x0FFFFFFFu);
}

// Projectile.

ovDezevCaronaProjectile::ovDezevCaronaProjectile()
    : m_retinaBlock(ovZazadiEffectBlock("jarraretinashift", spPixelBlendMode_AddAlpha, true)),
      m_physicalLogic(new ovPhysicalProjectileLogic), m_caronaVisual(new ovDezevCaronaProjectileVisual),
      m_creatureFlash(CaronaFlash(spColor(1.0f, 0.45f, 0.45f, 0.5f), spColor(1.0f, 0.45f, 0.45f, 0.5f), 2.0f, 0.1f,
                                  0.3f, 0.0f)),
      m_wallFlash(CaronaFlash(spColor(1.0f, 1.0f, 1.0f, 0.5f), spColor(1.0f, 1.0f, 1.0f, 0.0f), 2.5f, 0.1f, 0.3f, 0.0f))
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    // The base pointers and the typed members refer to the same objects. Replacing one without the
    // other would leave Setup and Update working on a body or visual that is no longer in use.
    m_logic = m_physicalLogic;
    m_visual = m_caronaVisual;
    m_damage = new ovConstantDamage;
    DisableCollision();
}

ovDezevCaronaProjectile::~ovDezevCaronaProjectile()
{
    // The screen effect was given a block held by this projectile, so it must end before the
    // projectile goes away.
    EndRetinaShift();
}

// Can be called at any time: with no effect held it does nothing, and clearing the pointer keeps a
// pooled object from being ended twice. The destructor, Setup and Cleanup all rely on this.
void ovDezevCaronaProjectile::EndRetinaShift()
{
    if (m_retinaShift != nullptr)
        m_retinaShift->End();
    m_retinaShift = nullptr;
}

void ovDezevCaronaProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    EnableCollision();
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    body.ApplyForce(orientation.TransformVector(mlVectorX) * c_launchForce);
    // Integrating at once lets the launch force act by itself, before the first Update adds its
    // wobble force.
    body.Integrate(1.0f);
    m_caronaVisual->Reset();
    m_age = 0.0f;
    // A relaunch may still hold the effect of the last flight. Ending it first avoids losing the
    // pointer when a new one is fetched.
    EndRetinaShift();
    m_retinaShift = ovScheduledObjectArchive_FindFreeObject<ovRetinaShift>();
    if (m_retinaShift != nullptr)
        m_retinaShift->Begin(position, 0.3f, Packed(31, 255, 204, 204), m_retinaBlock.get());
    ovDezevCountShot(ovDezevShot_Carona);
}

bool ovDezevCaronaProjectile::Update(float dt)
{
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    const float r1 = ovZazadiRandomUnit();
    const float r2 = ovZazadiRandomUnit();
    // Pushes sideways in x and y and never in z. A draw of 0 gives -c_wobble, 0.5 gives no push
    // and 1 gives c_wobble. The force is applied before the base step so that it counts in that
    // same step.
    body.ApplyForce(mlVector3D(-c_wobble + 2.0f * c_wobble * r2, -c_wobble + 2.0f * c_wobble * r1, 0.0f));
    const bool alive = ovProjectileBase::Update(dt);
    m_caronaVisual->Advance();
    // The position is read after the base step, so the effect follows the place the body has just
    // reached.
    if (m_retinaShift != nullptr)
        m_retinaShift->SetAttachedObjectPosition(body.GetPosition());
    m_age += dt;
    // Age overrides the base result: past the lifetime the shot ends even if the base step would
    // keep it alive. At exactly c_lifetime the base result still decides.
    return m_age > c_lifetime ? false : alive;
}

void ovDezevCaronaProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    EndRetinaShift();
}

void ovDezevCaronaProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovDezevCountHit(ovDezevShot_Carona, true);
    ovLevelManager::TraceOnScreen("ovDezevCaronaProjectile", "a creature impact", event.m_position);
    // The effects start one normal away from the hit point, so they appear in front of the surface
    // that was struck.
    const mlVector3D h = event.m_position + event.m_normal;
    ovStartBehaviour<ovParticleEmitterBehaviour_DezevCaronaProjectileCreatureImpact>(
        E::EventType_DezevCaronaProjectileCreatureImpact, h);
    for (int i = 0; i < c_arms; ++i)
    {
        const float a = ovZazadiRandomUnit();
        const float b = ovZazadiRandomUnit();
        const float c = ovZazadiRandomUnit();
        // The last draw picks the angle around, the second the elevation from -90 to 90 degrees
        // and the first a length of 2 to 4. Three draws of 0.5 give half a turn, no elevation and
        // a length of 3.
        const mlVector3D launch = utSphericalCoordinatesToCartesian(c_mlTwoPi * c, -0.5f * c_mlPi + c_mlPi * b,
                                                                    mlVector3D(0.0f, 0.0f, 0.0f), 2.0f + 2.0f * a);
        ovStartBehaviour<ovParticleEmitterBehaviour_DezevCaronaProjectileImpactArm>(
            E::EventType_DezevCaronaProjectileImpactArm, h, launch);
    }
    for (int i = 0; i < c_sparks; ++i)
    {
        const float a = ovZazadiRandomUnit();
        const float b = ovZazadiRandomUnit();
        const float c = ovZazadiRandomUnit();
        // The draws are made before the pool is asked, so an empty pool does not alter how many
        // random numbers an impact uses. Sparks start within 0.15 of the centre on each axis.
        if (auto* spark = ovScheduledObjectArchive_FindFreeObject<ovDezevCaronaProjectileCreatureImpact>())
            spark->Begin(h + mlVector3D(-0.15f + 0.3f * c, -0.15f + 0.3f * b, -0.15f + 0.3f * a));
    }
    ovDezevBeginFlash(m_creatureFlash, h);
}

void ovDezevCaronaProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // This kind of surface leaves no trace at all: the test stands before the hit count, so the
    // hit is not counted either.
    if (event.m_surfaceFlags == c_ovDezevSilentHitKind)
        return;
    ovDezevCountHit(ovDezevShot_Carona, false);
    if (auto* rings = ovScheduledObjectArchive_FindFreeObject<ovDezevCaronaProjectileImpact>())
        rings->Begin(event.m_position, event.m_normal);
    ovStartBehaviour<ovParticleEmitterBehaviour_DezevCaronaProjectileWorldImpact>(
        E::EventType_DezevCaronaProjectileWorldImpact, event.m_position, event.m_normal);
    // Half a normal off the wall, so the flash is centred in front of the surface and not in it.
    ovDezevBeginFlash(m_wallFlash, event.m_position + event.m_normal * 0.5f);
}

// Wall rings.

ovDezevCaronaProjectileImpact::ovDezevCaronaProjectileImpact()
    : m_block(ovZazadiEffectBlock("jarracaronaprojectileimpact", spPixelBlendMode_AddAlpha, true))
{
}

ovDezevCaronaProjectileImpact::~ovDezevCaronaProjectileImpact() = default;

ovScheduledObject* ovDezevCaronaProjectileImpact::CreationMethod()
{
    return new ovDezevCaronaProjectileImpact;
}

void ovDezevCaronaProjectileImpact::Begin(const mlVector3D& centre, const mlVector3D& normal)
{
    ovScheduledObject::Begin();
    m_time = 0.0f;
    m_centre = centre;
    m_normal = normal;
    // Update overwrites the radii, so each impact works on its own copy and the table stays as it
    // is for the next one.
    for (int k = 0; k < c_rings; ++k)
        m_rings[k] = c_ringTable[k];
    // Any axis lying in the wall will do for tilting, because BuildRing sweeps the tilted
    // direction a full turn about the normal.
    utCalculateBasisAxesOnPlane(normal, m_axisU, m_axisV);
}

void ovDezevCaronaProjectileImpact::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > c_duration)
        End();
    const float t = std::max(m_time, 0.0f);
    for (Ring& ring : m_rings)
    {
        // Both radii are computed from the total time, not added to step by step, so they do not
        // depend on the step size. The inner one goes from 0.6 to 0.8 over the duration; the outer
        // one with a growth of 2 is 1.2 after 0.1 s.
        ring.m_inner = 0.6f + 0.2f * t / c_duration;
        ring.m_outer = 1.0f + t * ring.m_growth;
    }
}

// Fills 2 * c_segments + 2 vertices, inner and outer in turn, which the caller must have room for.
void ovDezevCaronaProjectileImpact::BuildRing(int k, spPrimitiveVertex* vertices) const
{
    const Ring& ring = m_rings[k];
    // The tilt leans the direction away from the normal, and turning it about the normal sweeps
    // out a cone. No tilt would point straight out of the wall, and a quarter turn would lie flat
    // on it.
    const mlVector3D d = mlQuaternion(m_axisV, ring.m_tilt).TransformVector(m_normal);
    const float fade = 127.0f * (1.0f - m_time / c_duration);
    // Halfway through, the alpha is 63. Past the duration the fade is negative, and converting a
    // negative float to an unsigned integer is undefined, hence the test.
    const uint32_t colour = Packed(fade > 0.0f ? static_cast<uint32_t>(fade) : 0u, 255, 255, 255);
    for (int i = 0; i < c_segments; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(c_segments);
        const mlQuaternion turn(m_normal, c_mlTwoPi * t);
        const mlVector3D inner = m_centre + turn.TransformVector(d * ring.m_inner);
        const mlVector3D outer = m_centre + turn.TransformVector(d * ring.m_outer);
        vertices[2 * i] = {inner.x, inner.y, inner.z, colour, 5.0f * t + ring.m_offsetU, ring.m_offsetV};
        vertices[2 * i + 1] = {outer.x, outer.y, outer.z, colour, 5.0f * t + ring.m_offsetU, 1.0f + ring.m_offsetV};
    }
    // The closing pair copies the first one, so the ends meet exactly without rounding gaps. Its u
    // is 5 further on, because the texture would otherwise run backwards across the last segment.
    vertices[2 * c_segments] = vertices[0];
    vertices[2 * c_segments + 1] = vertices[1];
    vertices[2 * c_segments].u += 5.0f;
    vertices[2 * c_segments + 1].u += 5.0f;
}

void ovDezevCaronaProjectileImpact::Render()
{
    const ovPrimitiveRenderer renderer(m_block.get());
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_TextureClampMode, 1);
    // One buffer serves all the rings and is refilled each time, so the renderer has to take the
    // vertices during the call.
    spPrimitiveVertex vertices[2 * c_segments + 2];
    for (int k = 0; k < c_rings; ++k)
    {
        BuildRing(k, vertices);
        renderer(spRenderPrimitive_TriangleStrip, vertices, 2 * c_segments + 2);
    }
}

// Creature spark.

ovDezevCaronaProjectileCreatureImpact::ovDezevCaronaProjectileCreatureImpact()
    : m_block(ovZazadiEffectBlock("jarracaronaprojectileimpact3", spPixelBlendMode_AddAlpha, true))
{
}

ovDezevCaronaProjectileCreatureImpact::~ovDezevCaronaProjectileCreatureImpact() = default;

ovScheduledObject* ovDezevCaronaProjectileCreatureImpact::CreationMethod()
{
    return new ovDezevCaronaProjectileCreatureImpact;
}

void ovDezevCaronaProjectileCreatureImpact::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_time = 0.0f;
}

void ovDezevCaronaProjectileCreatureImpact::Update()
{
    m_time += ovGame::GetStepTime();
    // A spark whose time equals the duration is still active, but Render finds its width at 0 and
    // draws nothing.
    if (m_time > c_duration)
        End();
}

void ovDezevCaronaProjectileCreatureImpact::Render()
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const float t = m_time / c_duration;
    const float w = 0.4f - 0.4f * t;
    // A spark narrowed to nothing has no length to stretch by.
    if (w <= 0.0f)
        return;
    const float l = 0.4f + 1.6f * t;
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_block.get(), 1.0f, 0.0f);
    // The left axis is stretched by l / w because the size w applies to both axes. Halfway
    // through, w is 0.2 and l is 1.2, so the ratio is 6 and the spark is six times as long as it
    // is wide; at the start both are 0.4.
    stream.Add(m_position, info->GetCameraLeft() * (l / w), info->GetCameraUp(), w, 0x7FFFFFFFu);
}
