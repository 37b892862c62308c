/*
 * A launched ball is carried by a physics body, and every update hands that body's velocity to the
 * visual, which draws a camera-facing core and a tail pointing back along the motion. The
 * projectile is set up afresh for each shot: Setup turns on the collision that the constructor
 * left off, and resets the age and the visual. A creature hit starts particle emitters and the
 * projectile's own two flashes, while a world hit borrows a free shockwave object that then runs
 * by itself. Ball and shockwave draw with the same procedural texture, looked up at each launch
 * and each Begin.
 */
#include "game/enemyweapons/dezev/OV_DezevFireyProjectile.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_LevelManager.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/dezev/OV_DezevProjectileSupport.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_DezevCaronaFireyBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "render/device/SP_RenderDevice.h"
#include "support/UT_Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{

using E = ovGraphicsEventsManager;
using Flash = ovSpriteBehaviour_GenericFlash;

// A flash on "lensflare", linear, sprite type 0, no pull; colours given as (alpha, red, green, blue).
Flash FireFlash(float duration, const float (&start)[4], const float (&end)[4], float from, float to)
{
    // The arrays keep alpha first but the colour takes it last, so index 0 moves to the end:
    // {0.75, 1.0, 0.7, 0.35} is passed as (1.0, 0.7, 0.35, 0.75).
    return Flash(ovEffectTexture("lensflare"), spColor(start[1], start[2], start[3], start[0]),
                 spColor(end[1], end[2], end[3], end[0]), from, to, duration, Flash::FadeType_Linear,
                 static_cast<ovSpriteType>(0), 0.0f);
}

spTexture* FireBallTexture()
{
    return ovProceduralTextureArchive_FindTexture<ovProceduralTexture_DezevFireyProjectile>();
}

void UseTexture(spTexture* texture)
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetTexture(0, texture);
}

mlVector3D Normalised(mlVector3D v)
{
    v.NormaliseSafe();
    return v;
}

} // namespace

// Weapon.

ovDezevFireyProjectileWeapon::ovDezevFireyProjectileWeapon()
    : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_DezevFireyProjectile)
{
    SetFiringTraits(new ovProjectileWeaponFiringTraits(-1, -1.0f, -1.0f));
}

// Visual.

ovDezevFireyProjectileVisual::ovDezevFireyProjectileVisual()
    : m_block(ovZazadiEffectBlock(nullptr, spPixelBlendMode_AddAlpha, true))
{
}

// Defined here and not in the header, because the header only forward-declares the render state
// block and the unique_ptr needs its complete type to delete it.
ovDezevFireyProjectileVisual::~ovDezevFireyProjectileVisual() = default;

void ovDezevFireyProjectileVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 0.125f;
}

void ovDezevFireyProjectileVisual::Reset(const mlVector3D& direction)
{
    m_texture = FireBallTexture();
    m_angle = c_mlTwoPi * ovZazadiRandomUnit();
    // Both axes lie across the launch direction, and their sum and difference give the two planes
    // of the crossed tail. They are set once per launch, so they do not turn if the velocity bends
    // later.
    utCalculateBasisAxesOnPlane(direction, m_axisA, m_axisB);
    m_diagonal1 = Normalised(m_axisA + m_axisB);
    m_diagonal2 = Normalised(m_axisA - m_axisB);
    m_tail = mlVector3DZero;
    m_time = 0.0f;
}

void ovDezevFireyProjectileVisual::Advance(const mlVector3D& velocity)
{
    // Tail time runs on the game's step, while the projectile's age runs on the dt passed to its
    // Update.
    m_time += ovGame::GetStepTime();
    m_tail = velocity;
}

void ovDezevFireyProjectileVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    if (m_block != nullptr)
        m_block->Apply();
    UseTexture(m_texture);
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // The pixel aspect stretches only the first quad axis; without a device it falls back to 1,
    // which leaves the quads square.
    const float h = device != nullptr ? device->GetDisplayModeInfo(-1).m_pixelAspect : 1.0f;
    {
        ovPrimitiveDevicePS2_QuadStream stream(nullptr, true);
        const mlVector3D& r = info->GetCameraUp();
        const mlVector3D& u = info->GetCameraLeft();
        // Turns the camera's axes by the angle picked at launch. At angle 0, x is the camera's
        // left and y its up; at a quarter turn x is up and y points right. The quads therefore
        // keep facing the camera while each ball shows the texture at its own angle.
        const float s = std::sin(m_angle);
        const float c = std::cos(m_angle);
        const mlVector3D x = u * c + r * s;
        const mlVector3D y = r * c - u * s;
        const mlVector2D* uv = ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray;
        // A strong core of half-size 0.35 lies inside a fainter one of 0.6; with additive blending
        // the two add up to a bright middle and a soft rim.
        stream.AddNativeColor(position, x * (0.35f * h), y * 0.35f, uv, 0x6F7F7F7Fu, 0xDFFFFFFFu);
        stream.AddNativeColor(position, x * (0.6f * h), y * 0.6f, uv, 0x1F7F7F7Fu, 0x3FFFFFFFu);
    }
    // The tail grows out of the ball instead of appearing at full length. At 25 units a second it
    // is 1.25 long after 0.05 s and stops growing at 3.125, once 0.125 s have passed.
    const mlVector3D tail = position - m_tail * std::min(m_time, c_tailTime);
    const ovPrimitiveRenderer renderer;
    for (const mlVector3D& d : {m_diagonal1, m_diagonal2})
    {
        // Each ribbon narrows from a half-width of 0.2 at the ball to 0.025 at its end, and its
        // alpha falls to 0 there, so no hard edge shows. The texture runs from its middle to its
        // border along the length.
        const mlVector3D p[4] = {position + d * 0.2f, position - d * 0.2f, tail + d * 0.025f,
                                 tail - d * 0.025f};
        const spPrimitiveVertex v[4] = {{p[0].x, p[0].y, p[0].z, 0x7FFFFFFFu, 0.5f, 0.0f},
                                        {p[1].x, p[1].y, p[1].z, 0x7FFFFFFFu, 0.5f, 1.0f},
                                        {p[2].x, p[2].y, p[2].z, 0x00FFFFFFu, 1.0f, 0.0f},
                                        {p[3].x, p[3].y, p[3].z, 0x00FFFFFFu, 1.0f, 1.0f}};
        renderer(spRenderPrimitive_TriangleStrip, v, 4);
    }
}

// Projectile.

namespace
{

constexpr float c_ballFlash1Start[4] = {1.0f, 1.0f, 0.7f, 0.35f};
constexpr float c_ballFlash1End[4] = {0.75f, 1.0f, 0.7f, 0.35f};
constexpr float c_ballFlash2End[4] = {0.25f, 1.0f, 0.7f, 0.35f};
constexpr float c_waveFlashStart[4] = {1.0f, 1.0f, 0.75f, 0.5f};
constexpr float c_waveFlash1End[4] = {0.5f, 1.0f, 0.75f, 0.5f};

} // namespace

ovDezevFireyProjectile::ovDezevFireyProjectile()
    : m_physicalLogic(new ovPhysicalProjectileLogic),
      m_fireyVisual(new ovDezevFireyProjectileVisual), m_flashes{FireFlash(0.099f, c_ballFlash1Start,
                                                                           c_ballFlash1End, 2.5f, 2.5f),
                                                                 FireFlash(0.4f, c_ballFlash1End,
                                                                           c_ballFlash2End, 1.5f, 1.0f)}
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    // The same objects go into the base's slots, and the typed pointers are kept to reach the body
    // and the visual's own methods. This class deletes neither of them itself.
    m_logic = m_physicalLogic;
    m_visual = m_fireyVisual;
    m_damage = new ovConstantDamage;
    DisableCollision();
}

ovDezevFireyProjectile::~ovDezevFireyProjectile() = default;

void ovDezevFireyProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                   const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    EnableCollision();
    const mlVector3D f = orientation.TransformVector(mlVectorX);
    // A force for a whole second on the unit mass: the ball leaves at that speed.
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    body.ApplyForce(f * c_launchForce);
    body.Integrate(1.0f);
    m_age = 0.0f;
    m_fireyVisual->Reset(f);
    ovDezevCountShot(ovDezevShot_Firey);
}

bool ovDezevFireyProjectile::Update(float dt)
{
    // The base steps first, so the visual gets the velocity after this step. The visual and the
    // age advance even when the base reports the end; past the lifetime the result is false
    // whatever the base returned.
    const bool alive = ovProjectileBase::Update(dt);
    m_fireyVisual->Advance(m_physicalLogic->GetBody().GetVelocity());
    m_age += dt;
    return m_age > c_lifetime ? false : alive;
}

void ovDezevFireyProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovDezevCountHit(ovDezevShot_Firey, true);
    ovLevelManager::TraceOnScreen("ovDezevFireyProjectile", "a creature impact", event.m_position);
    const mlVector3D& p = event.m_position;
    ovStartBehaviour<ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpact>(
        E::EventType_DezevFireyProjectileCreatureImpact, p);
    for (int i = 0; i < 5; ++i)
    {
        // Length 3 to 6.5, any elevation and azimuth.
        const mlVector3D v = ovDezevArmLaunch(3.0f, 3.5f);
        ovStartBehaviour<ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpactArm>(
            E::EventType_DezevFireyProjectileCreatureImpactArm, p, v);
    }
    for (Flash& flash : m_flashes)
        ovDezevBeginFlash(flash, p);
}

void ovDezevFireyProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // The whole value is compared, not a single bit, and a match leaves no shockwave, count or
    // trace.
    if (event.m_surfaceFlags == c_ovDezevSilentHitKind)
        return;
    // With no free shockwave the hit passes without effect and is not counted either.
    if (auto* wave = ovScheduledObjectArchive_FindFreeObject<ovDezevFireyProjectileImpactShockwave>())
    {
        // Lifted slightly along the normal so that the flat ring does not lie in the same plane as
        // the surface and flicker against it.
        wave->Begin(event.m_position + event.m_normal * 0.05f, event.m_normal);
        ovDezevCountHit(ovDezevShot_Firey, false);
        // Ground that faces up more than it faces sideways (under 45 degrees of slope) is floor.
        const bool floor = event.m_normal.z > 0.7071068f;
        ovLevelManager::TraceOnScreen("ovDezevFireyProjectile",
                                      floor ? "a shockwave on the floor" : "a shockwave on a wall",
                                      event.m_position);
    }
}

// Impact shockwave.

ovDezevFireyProjectileImpactShockwave::ovDezevFireyProjectileImpactShockwave()
    : m_block(ovZazadiEffectBlock(nullptr, spPixelBlendMode_AddAlpha, true)),
      m_flashes{FireFlash(0.4f, c_waveFlashStart, c_waveFlash1End, 1.5f, 1.0f),
                FireFlash(0.066f, c_waveFlashStart, c_waveFlashStart, 2.0f, 2.0f)}
{
}

ovDezevFireyProjectileImpactShockwave::~ovDezevFireyProjectileImpactShockwave() = default;

ovScheduledObject* ovDezevFireyProjectileImpactShockwave::CreationMethod()
{
    return new ovDezevFireyProjectileImpactShockwave;
}

void ovDezevFireyProjectileImpactShockwave::Begin(const mlVector3D& position, const mlVector3D& normal)
{
    ovScheduledObject::Begin();
    m_elapsed = 0.0f;
    m_duration = c_duration;
    m_position = position;
    m_normal = normal;
    m_texture = FireBallTexture();
    m_size = 0.75f + 0.25f * ovZazadiRandomUnit();
    utCalculateBasisAxesOnPlane(normal, m_axisA, m_axisB);
    // The position passed in is already 0.05 off the surface, so the flashes sit about 0.3 out
    // from it.
    for (Flash& flash : m_flashes)
        ovDezevBeginFlash(flash, position + normal * 0.25f);
}

void ovDezevFireyProjectileImpactShockwave::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
        End();
}

float ovDezevFireyProjectileImpactShockwave::InnerRadius() const
{
    // The hole closes while the outer edge spreads. For a size of 0.8 at half time, the inner
    // radius is 0.8 * 0.1875 = 0.15 and the outer 0.8 * 1.75 = 1.4.
    return m_size * (0.25f - 0.125f * (m_elapsed / m_duration));
}

float ovDezevFireyProjectileImpactShockwave::OuterRadius() const
{
    return m_size * (1.5f + 0.5f * (m_elapsed / m_duration));
}

uint32_t ovDezevFireyProjectileImpactShockwave::Colour() const
{
    // Halfway through, alpha is 127. The elapsed time can pass the duration on the last step,
    // which makes alpha negative: 0.52 s gives -10. Unclamped, its low byte would shift in as
    // 0xF6, a nearly opaque flash, so it is held at 0.
    const auto alpha = static_cast<int32_t>(255.0f * (1.0f - m_elapsed / m_duration));
    return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | 0x00FFFFFFu;
}

void ovDezevFireyProjectileImpactShockwave::BuildRing(spPrimitiveVertex (&ring)[c_vertices]) const
{
    const float ri = InnerRadius();
    const float ro = OuterRadius();
    const uint32_t colour = Colour();
    for (int32_t k = 0; k < c_segments; ++k)
    {
        const float theta = c_mlTwoPi * static_cast<float>(k) / static_cast<float>(c_segments);
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        const mlVector3D inner = m_position + m_axisA * (ri * s) + m_axisB * (ri * c);
        const mlVector3D outer = m_position + m_axisA * (ro * s) + m_axisB * (ro * c);
        // Inner and outer vertices alternate, as the strip needs. The texture coordinates are
        // fixed circles of radius 0.15 and 0.5 about the texture's centre, so the picture
        // stretches with the ring; at k = 0 they are (0.65, 0.5) and (1.0, 0.5).
        ring[2 * k] = {inner.x, inner.y, inner.z, colour, 0.5f + 0.15f * c, 0.5f + 0.15f * s};
        ring[2 * k + 1] = {outer.x, outer.y, outer.z, colour, 0.5f + 0.5f * c, 0.5f + 0.5f * s};
    }
    // The first pair is copied, not computed again at a full turn, so the strip closes without a
    // rounding gap. These are the two vertices beyond 2 * c_segments, making 34 in all.
    ring[2 * c_segments] = ring[0];
    ring[2 * c_segments + 1] = ring[1];
}

void ovDezevFireyProjectileImpactShockwave::Render()
{
    spPrimitiveVertex ring[c_vertices];
    BuildRing(ring);
    if (m_block != nullptr)
        m_block->Apply();
    // Set after the block is applied, so that applying the block cannot replace this texture.
    UseTexture(m_texture);
    const ovPrimitiveRenderer renderer;
    renderer(spRenderPrimitive_TriangleStrip, ring, c_vertices);
}
