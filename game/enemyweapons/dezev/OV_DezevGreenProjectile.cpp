/*
 * Covers a green bolt from shot to impact: the weapon, the effect at its muzzle, the bolt's look
 * and the projectile itself. The projectile's Setup launches a physics body, takes a trail from
 * the shared archive and clears the visual. Each Update pushes the body, then hands its new
 * position to the trail and the visual, which works out its heading from those positions. Impacts
 * start flashes and particles, and the trail is released to burn up by itself. Archive objects may
 * be unavailable, so every use of one allows for null.
 */
#include "game/enemyweapons/dezev/OV_DezevGreenProjectile.h"

#include "game/core/OV_LevelManager.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/OV_StreakyCarona.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectileTrail.h"
#include "game/enemyweapons/dezev/OV_DezevProjectileSupport.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_DezevGreenBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "shell/SH_Random.h"

namespace
{

using E = ovGraphicsEventsManager;
using Flash = ovSpriteBehaviour_GenericFlash;

Flash GreenFlash(const char* texture, const spColor& start, const spColor& end, float from, float to, float duration,
                 int spriteType, float offset)
{
    return Flash(ovEffectTexture(texture), start, end, from, to, duration, Flash::FadeType_Linear,
                 static_cast<ovSpriteType>(spriteType), offset);
}

const spColor c_muzzleGreen(0.625f, 1.0f, 0.325f, 1.0f);
const spColor c_boltGreen(0.125f, 1.0f, 0.125f, 1.0f);
const spColor c_haloGreen(0.75f, 1.0f, 0.75f, 0.75f);

spColor WithAlpha(spColor colour, float alpha)
{
    // The colour came in by value, so the shared constants stay as they are.
    colour.a = alpha;
    return colour;
}

} // namespace

// Weapon.

ovDezevGreenProjectileWeapon::ovDezevGreenProjectileWeapon()
    : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_DezevGreenProjectile)
{
    SetFiringTraits(new ovProjectileWeaponFiringTraits);
    SetMuzzleEffect(new ovDezevGreenProjectileMuzzleEffect(this));
}

bool ovDezevGreenProjectileWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    return ovDezevFireProjectile(*this, request);
}

// Muzzle effect.

ovDezevGreenProjectileMuzzleEffect::ovDezevGreenProjectileMuzzleEffect(ovWeaponBase* owner)
    : ovMuzzleEffectBase(owner, c_duration),
      m_streakBlock(ovZazadiEffectBlock("jarragreenprojectilemuzzle", spPixelBlendMode_AddAlpha, true)),
      m_flashes{GreenFlash("lensflare", c_muzzleGreen, WithAlpha(c_muzzleGreen, 0.0f), 0.25f, 2.0f, 0.35f, 0, 0.0f),
                GreenFlash("lensflare", WithAlpha(c_muzzleGreen, 0.125f), WithAlpha(c_muzzleGreen, 0.0f), 2.0f, 2.0f,
                           0.75f, 0, 0.0f),
                GreenFlash("lensflare", WithAlpha(c_muzzleGreen, 0.125f), WithAlpha(c_muzzleGreen, 0.125f), 2.0f,
                           2.0f, 0.25f, 0, 0.0f),
                GreenFlash("lensflare", spColor(1.0f, 1.0f, 1.0f, 0.175f), spColor(1.0f, 1.0f, 1.0f, 0.05f), 10.0f,
                           10.0f, 0.125f, 0, 0.0f)}
{
}

ovDezevGreenProjectileMuzzleEffect::~ovDezevGreenProjectileMuzzleEffect() = default;

void ovDezevGreenProjectileMuzzleEffect::Initialise(ovWeaponFireRequestBase* request)
{
    ovMuzzleEffectBase::Initialise(request);
    // Without a request there is no position to work from, so the flashes, ring and lights are
    // skipped and the position from an earlier shot is left in place.
    if (request == nullptr)
        return;
    request->GetPositionAndOrientation(m_position, m_orientation);
    m_caronaStarted = false;
    for (Flash& flash : m_flashes)
        ovDezevBeginFlash(flash, m_position);
    const mlVector3D direction = m_orientation.TransformVector(mlVectorX);
    ovStartBehaviour<ovParticleEmitterBehaviour_DezevGreenProjectileMuzzleRing>(E::EventType_DezevGreenProjectileMuzzleRing,
                                                                                m_position, direction);
    // One factor between 0.3 and 1 scales both lights, so they vary together from shot to shot. At
    // 0.5 the second light gets the colour 0.35, 0.4, 0.4, 0.5.
    const float r = 0.3f + 0.7f * ovZazadiRandomUnit();
    ovCreatePointLightSource(16, 2, m_position, spColor(0.1f * r, 0.2f * r, 0.1f * r, 2.0f * r), 14.0f, 0.0f, 0.1f,
                             0.2f);
    ovCreatePointLightSource(6, 2, m_position, spColor(0.7f * r, 0.8f * r, 0.8f * r, r), 14.0f, 0.0f, 0.1f, 0.2f);
}

void ovDezevGreenProjectileMuzzleEffect::Update(float dt)
{
    // Tested before the base Update runs, so an Update that still finds the elapsed time at zero
    // starts no corona and leaves it to a later one.
    if (m_elapsed != 0.0f && !m_caronaStarted)
    {
        const spColor colour(0.85f, 1.0f, 0.85f, 0.125f);
        if (auto* carona = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyCarona>())
            carona->Begin(m_position, colour, WithAlpha(colour, 0.0f), 0.2f, 2.5f, 2.0f, 0.0f, 0.0f,
                          mlVector3D(0.0f, 0.0f, 0.0f), 0.25f);
        // Set even when the archive had no free corona: there is one attempt per shot, with no
        // retry on later updates.
        m_caronaStarted = true;
    }
    ovMuzzleEffectBase::Update(dt);
}

void ovDezevGreenProjectileMuzzleEffect::Render()
{
    // Besides ending the streak, this keeps the fade below from going negative, which would not
    // convert to an unsigned alpha.
    if (m_elapsed >= c_streakTime)
        return;
    // The streak follows the camera's left axis instead of the muzzle's direction, so it lies
    // level across the screen from any view. It is 3 long in all, 1.5 to each side.
    const mlVector3D c = ovRenderingInfo::GetInstance()->GetCameraLeft() * 1.5f;
    const auto alpha = static_cast<uint32_t>((1.0f - m_elapsed / c_streakTime) * 255.0f);
    ovSimplePrimitives::DrawCylinderSprite(m_position - c, m_position + c, 0.15f, alpha << 24 | 0x00FFFFFFu,
                                           m_streakBlock.get());
}

// Visual.

ovDezevGreenProjectileVisual::ovDezevGreenProjectileVisual()
    : m_glowBlock(ovZazadiEffectBlock("jarragreenboltglow2", spPixelBlendMode_AddAlpha, true)),
      m_flareBlock(ovZazadiEffectBlock("lensflare", spPixelBlendMode_AddAlpha, true))
{
}

ovDezevGreenProjectileVisual::~ovDezevGreenProjectileVisual() = default;

void ovDezevGreenProjectileVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 0.125f;
}

void ovDezevGreenProjectileVisual::Reset()
{
    // Positions from an earlier flight would give the new bolt a false heading. With the history
    // empty, Heading falls back on the orientation passed to it.
    m_history.Clear();
    m_flickerAlpha = 128;
}

void ovDezevGreenProjectileVisual::Advance(const mlVector3D& position)
{
    m_history.Add(position);
    shRandom* random = shRandom::GetInstance();
    // A new alpha for every step makes the glow flicker. Without a random generator it holds
    // steady at 96.
    m_flickerAlpha = 96u + (random != nullptr ? random->GetIntegerBelow(32) : 0u);
}

mlQuaternion ovDezevGreenProjectileVisual::Heading(const mlQuaternion& orientation) const
{
    // A direction needs two recorded positions, so a bolt that has advanced fewer than two times
    // is drawn along its given orientation.
    if (m_history.GetCount() < 2)
        return orientation;
    mlVector3D d = m_history[1] - m_history[0];
    d.NormaliseSafe();
    return mlQuaternionFromVectorRotation(mlVectorX, d);
}

void ovDezevGreenProjectileVisual::Render(const mlVector3D& position, const mlQuaternion& orientation) const
{
    const mlQuaternion q = Heading(orientation);
    const mlVector3D local[4] = {{0.0f, 1.0f, 1.0f}, {0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const mlVector3D back = q.TransformVector(mlVector3D(-4.0f, 0.0f, 0.0f));
    // The glow is 4 long and its front lies 1 ahead of the position, since back * 0.25 is one unit
    // and is subtracted. It therefore reaches from 1 ahead to 3 behind.
    const mlVector3D head = position - back * 0.25f;
    if (m_glowBlock != nullptr)
        m_glowBlock->Apply();
    const uint32_t colour = m_flickerAlpha << 24 | 0x00FFFFFFu;
    const ovPrimitiveRenderer renderer;
    // Four quads share the flight axis at 45 degree steps, each 2 wide because the normalised axis
    // is used to both sides. The texture's first coordinate runs from 1 at the front to 0 at the
    // tail.
    for (const mlVector3D& axis : local)
    {
        mlVector3D a = q.TransformVector(axis);
        a.NormaliseSafe();
        const mlVector3D p[4] = {head - a, head + a, head - a + back, head + a + back};
        const spPrimitiveVertex v[4] = {{p[0].x, p[0].y, p[0].z, colour, 1.0f, 0.0f},
                                        {p[1].x, p[1].y, p[1].z, colour, 1.0f, 1.0f},
                                        {p[2].x, p[2].y, p[2].z, colour, 0.0f, 0.0f},
                                        {p[3].x, p[3].y, p[3].z, colour, 0.0f, 1.0f}};
        renderer(spRenderPrimitive_TriangleStrip, v, 4);
    }
    // The flare block has to replace the glow block before the sprites are drawn. They are nested,
    // with white smallest and green largest, and blend additively, so the middle comes out
    // brightest.
    if (m_flareBlock != nullptr)
        m_flareBlock->Apply();
    ovSimplePrimitives::DrawLargeSprite(position, 0.2f, 0x72FFFFFFu);
    ovSimplePrimitives::DrawLargeSprite(position, 0.25f, 0x72FFFF00u);
    ovSimplePrimitives::DrawLargeSprite(position, 0.3f, 0x7200FF00u);
}

// Projectile.

ovDezevGreenProjectile::ovDezevGreenProjectile()
    : m_flashes{GreenFlash("lensflare", c_boltGreen, c_boltGreen, 3.5f, 0.5f, 0.35f, 0, 0.35f),
                GreenFlash("lensflare", spColor(1.0f, 1.0f, 1.0f, 1.0f), spColor(1.0f, 1.0f, 1.0f, 1.0f), 0.75f, 0.1f,
                           0.25f, 0, 0.35f),
                GreenFlash("haloparticle", c_haloGreen, WithAlpha(c_haloGreen, 0.0f), 1.0f, 1.0f, 0.35f, 0, 0.0f),
                GreenFlash("haloparticle", c_haloGreen, WithAlpha(c_haloGreen, 0.0f), 1.0f, 1.0f, 0.35f, 0, 0.0f),
                GreenFlash("lensflare", c_boltGreen, WithAlpha(c_boltGreen, 0.0f), 0.25f, 1.5f, 0.75f, 0, 0.0f),
                GreenFlash("big_bastwave", WithAlpha(c_boltGreen, 0.25f), WithAlpha(c_boltGreen, 0.0f), 0.05f, 2.0f,
                           1.0f, 1, 0.0f)},
      m_physicalLogic(new ovPhysicalProjectileLogic), m_greenVisual(new ovDezevGreenProjectileVisual)
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    // The base's m_logic and m_visual refer to the same objects as the typed members, which let
    // Setup and Update reach the physics body and the history without casts.
    m_logic = m_physicalLogic;
    m_visual = m_greenVisual;
    m_damage = new ovConstantDamage;
    // Collision stays off until Setup turns it on, so a bolt that has been built but not fired
    // hits nothing.
    DisableCollision();
}

ovDezevGreenProjectile::~ovDezevGreenProjectile()
{
    LetTrailGo(c_burnDelay);
}

void ovDezevGreenProjectile::LetTrailGo(float delay)
{
    if (m_trail != nullptr)
        m_trail->BeginBurnUp(delay);
    // Clearing the pointer makes the release happen once. After a creature hit has started the
    // burn with no delay, the later call from Cleanup or the destructor finds null and cannot
    // change that delay.
    m_trail = nullptr;
}

void ovDezevGreenProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    EnableCollision();
    const mlVector3D d = orientation.TransformVector(mlVectorX);
    // A force for a whole second on the unit mass: the bolt leaves at that speed.
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    body.ApplyForce(d * c_launchForce);
    body.Integrate(1.0f);
    // Releases a trail still held from an earlier flight before the pointer is overwritten, as
    // otherwise nothing here could tell that trail to burn up.
    LetTrailGo(c_burnDelay);
    m_trail = ovScheduledObjectArchive_FindFreeObject<ovDezevGreenProjectileTrail>();
    if (m_trail != nullptr)
        m_trail->Begin();
    m_greenVisual->Reset();
    m_age = 0.0f;
    // Update thrusts along this launch direction for the whole flight, not along the current
    // heading.
    m_direction = d;
    ovDezevCountShot(ovDezevShot_Green);
}

bool ovDezevGreenProjectile::Update(float dt)
{
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    const float r1 = ovZazadiRandomUnit();
    const float r2 = ovZazadiRandomUnit();
    // Maps each draw from 0..1 to -c_jitter..c_jitter, so 0.5 gives no push. The wobble acts along
    // the fixed X and Y axes, not across the line of flight, and never along Z.
    body.ApplyForce(mlVector3D(-c_jitter + 2.0f * c_jitter * r2, -c_jitter + 2.0f * c_jitter * r1, 0.0f));
    body.ApplyForce(m_direction * c_thrust);
    // The forces go in before the base Update, and the position is read after it, so the trail and
    // the visual receive where the bolt is now rather than where it was.
    const bool alive = ovProjectileBase::Update(dt);
    const mlVector3D& position = body.GetPosition();
    if (m_trail != nullptr)
        m_trail->AddPoint(position);
    m_greenVisual->Advance(position);
    m_age += dt;
    // Age overrides the base's answer: past c_lifetime the bolt reports itself finished even if it
    // has hit nothing.
    return m_age > c_lifetime ? false : alive;
}

void ovDezevGreenProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    LetTrailGo(c_burnDelay);
}

void ovDezevGreenProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovDezevCountHit(ovDezevShot_Green, true);
    ovLevelManager::TraceOnScreen("ovDezevGreenProjectile", "a creature impact", event.m_position);
    // Slots 2 to 5 are the creature set: the same halo twice, a growing green flare and the wave.
    // Slots 0 and 1 are kept for world hits.
    for (int i = 2; i < 6; ++i)
        ovDezevBeginFlash(m_flashes[i], event.m_position);
    ovStartBehaviour<ovParticleEmitterBehaviour_DezevGreenProjectileImpactHaloParticles>(
        E::EventType_DezevGreenProjectileImpactHaloParticles, event.m_position, mlVector3D(0.0f, 0.0f, 0.0f), 0.3f,
        0.4f);
    // The trail starts burning at once here, where the other releases pass c_burnDelay.
    LetTrailGo(0.0f);
}

void ovDezevGreenProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // The whole value is compared, not a single bit. Such a hit is neither counted nor shown,
    // which is why the test stands before the counter.
    if (event.m_surfaceFlags == c_ovDezevSilentHitKind)
        return;
    ovDezevCountHit(ovDezevShot_Green, false);
    const mlVector3D& n = event.m_normal;
    // Lifts the effects off the surface along its normal, by the same 0.125 as the visual's
    // collision radius. A hit on a floor at height 0 with an upward normal places them at 0.125.
    const mlVector3D p = event.m_position + n * 0.125f;
    ovStartBehaviour<ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact>(E::EventType_DezevGreenProjectileWorldImpact,
                                                                                 p, n);
    ovStartBehaviour<ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer>(
        E::EventType_DezevGreenProjectileWorldImpactFizzer, p, n);
    ovStartBehaviour<ovParticleEmitterBehaviour_DezevGreenProjectileImpactHaloParticles>(
        E::EventType_DezevGreenProjectileImpactHaloParticles, p, n, 1.0f, 1.0f);
    const spColor glow(1.0f, 1.0f, 0.5f, 0.25f);
    if (auto* streaky = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyGlow>())
        streaky->Begin(p, glow, glow, 0.35f, 3.0f, 0.5f, 0.15f, 0.0f);
    // Both world flashes shrink, unlike the creature set. The trail is not released here and keeps
    // its pointer until Cleanup, the next Setup or the destructor lets it go.
    ovDezevBeginFlash(m_flashes[0], p);
    ovDezevBeginFlash(m_flashes[1], p);
}
