/*
 * Draws, moves and ends the shots of several enemy guns. Setup readies a bolt and, for some,
 * borrows a trail; Update turns the spin, hands it to the visual, moves the bolt and then feeds
 * the trail its new position; Cleanup lets the trail go. Impacts are put together from randomly
 * sized glows, rings, flashes and particle behaviours. State blocks for the impacts are shared per
 * class under a live count, while those for the bolt sprites belong to the static data. Overrides
 * call their base Setup first, since the trails start from the position it sets.
 */
#include "game/enemyweapons/OV_EnemyGunBolts.h"

#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_LaserImpactFlash.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/enemyweapons/OV_EnemyLaserBolts.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_EnemyProjectileTrails.h"
#include "game/particles/behaviours/OV_EnthoranGloopBehaviour.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_WeaponTrailManager.h"

#include "render/device/SP_RenderDevice.h"
#include "support/UT_CatmullRomSpline1D.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

using E = ovGraphicsEventsManager;

constexpr float c_pi = 3.14159265f;
constexpr uint32_t c_white = 0xFFFFFFFFu;
// Alpha is the top byte: 0x80 is 128 of 255, about half. The clear white keeps its colour at zero
// alpha, so a blend from it to white changes only the opacity.
constexpr uint32_t c_halfWhite = 0x80FFFFFFu;
constexpr uint32_t c_clearWhite = 0x00FFFFFFu;
constexpr int32_t c_ringSegments = 30;
constexpr float c_impactRingRepeat = 10.0f;
constexpr float c_flightRingRepeat = 3.0f;

// A ring of the short form: circular, flat, clear inside to white outside, growing linearly.
void ImpactRing(const mlVector3D& position, const mlQuaternion& orientation,
                ovGenericInterfaceReduced_RenderStateBlock* block, float first, float second, float lifetime)
{
    // The first and second sizes are passed once each, the two zeros leave the ring flat, and the
    // colours run from the inner to the outer edge.
    ovGeometryCircleSparkle::Occur(position, orientation, block, nullptr, first, second, 0.0f, 0.0f, lifetime,
                                   c_clearWhite, c_white, c_ringSegments, c_catmullRomLinear, c_impactRingRepeat, 0);
}

// An impact glow of the block: a random whole-degree roll, then the size and the lifetime drawn.
void ImpactGlow(const mlVector3D& position, ovGenericInterfaceReduced_RenderStateBlock* block, float size,
                float sizeRange, float lifetime, float lifetimeRange)
{
    // Each draw has its own statement because C++ leaves the order of evaluating call arguments
    // open; this way roll, size and lifetime take their random numbers in a fixed order. With size
    // 0.3 and range 0.2, a draw of 0.5 gives 0.4. A range of 0 fixes the value but still uses up a
    // draw.
    const float roll = ovEnemyBoltWholeDegree();
    const float s = size + sizeRange * ovEnemyBoltUnitDraw();
    const float l = lifetime + lifetimeRange * ovEnemyBoltUnitDraw();
    ovQuinZidoderImpactSparkle::Occur(position, mlQuaternionIdentity, nullptr, block, l, s, roll);
}

const ovSpriteBoltVisualStaticData& SpriteData(const ovWeaponVisualStaticData* data)
{
    // The cast is unchecked: the visual calling this must have been given static data of this
    // kind. The same goes for BoltData, which is needed wherever the second state block is used.
    return *static_cast<const ovSpriteBoltVisualStaticData*>(data);
}

const ovEnemyBoltSpriteStaticData& BoltData(const ovWeaponVisualStaticData* data)
{
    return *static_cast<const ovEnemyBoltSpriteStaticData*>(data);
}

ovWeaponProjectileTrailBase* BorrowTrail(ovWeaponTrailManager::TrailType type, ovProjectileBase* projectile)
{
    // Returns null when there is no manager or it has no trail to give, so callers must cope with
    // a bolt that has none. A trail that is found is bound to the projectile before it is
    // returned.
    ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance();
    ovWeaponProjectileTrailBase* trail = trails != nullptr ? trails->GetTrail(type) : nullptr;
    if (trail != nullptr)
        trail->Setup(projectile);
    return trail;
}

void AddTrailPoint(ovWeaponProjectileTrailBase* trail, const mlVector3D& position)
{
    // A bolt may hold no trail, or one that is no longer active; both are passed over.
    if (trail != nullptr && trail->IsActive())
        trail->AddPoint(position);
}

} // namespace

float ovBoltFlareTurn(const mlVector3D& position)
{
    // The noise is sampled at the absolute coordinates, so (-1, 2, -3) and (1, 2, 3) give the same
    // turn. The result is in radians: noise of -1 gives 0, 0 gives half a turn and 1 a full turn.
    // As the bolt moves, the sampled point moves too and the flare turns with it.
    const float n =
        utNoise::GetNoise(mlVector3D(std::fabs(position.x), std::fabs(position.y), std::fabs(position.z)));
    return c_pi * (1.0f + n);
}

// Static data.

ovEnemyBoltSpriteStaticData::~ovEnemyBoltSpriteStaticData()
{
    // Only the second block is freed here; the first is not this destructor's concern.
    delete m_secondStateBlock;
    m_secondStateBlock = nullptr;
}

void ovEnemyBoltSpriteStaticData::Construct()
{
    // The old block is deleted before its replacement is built, so Construct can run again without
    // leaking. Deleting null is harmless on the first run.
    delete m_stateBlock;
    m_stateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture(m_textureName));
    // Bolts with a single texture end here and keep whatever second block they had, normally none.
    if (m_secondTextureName == nullptr)
        return;
    delete m_secondStateBlock;
    m_secondStateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture(m_secondTextureName));
}

void ovZuduredHarpoonVisualStaticData::Construct()
{
    // The base has to run first, as it provides the model. Without one there is nothing to adjust.
    ovProjectileModelVisualStaticData::Construct();
    if (m_model == nullptr)
        return;
    // Both settings go over the whole tree: additive light adds up only where no part of the model
    // hides another through the depth buffer.
    ovDepthWriteClearBehaviour::ApplyToSceneTree(*m_model);
    ovSceneNodeUtil::SetPixelBlendTree(*m_model, spPixelBlendMode_AddAlpha);
}

// Visuals.

void ovDogPoopGuyBoltVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    // The flight orientation is ignored; the sprite's only turn is the spin that the projectile's
    // Update last stored.
    const ovSpriteBoltVisualStaticData& data = SpriteData(m_staticData);
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(data.m_stateBlock, 1.0f, 0.0f);
    stream.AddRotated(position, data.m_traits.m_radius, m_rotation, c_white);
}

void ovCreamCornGuyBoltVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    const ovEnemyBoltSpriteStaticData& data = BoltData(m_staticData);
    const float radius = data.m_traits.m_radius;
    {
        // The braces close the flare's stream before the one with the other state block is opened.
        // The flare is twice the bolt's radius and takes its turn from the position, not from the
        // spin.
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld flare(data.m_secondStateBlock, 1.0f, 0.0f);
        flare.AddRotated(position, 2.0f * radius, ovBoltFlareTurn(position), c_white);
    }
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(data.m_stateBlock, 1.0f, 0.0f);
    // Three layers of the same sprite at half alpha, one spinning, one still and one turned by
    // noise, so their overlap keeps changing shape while the bolt flies.
    stream.AddRotated(position, radius, m_rotation, c_halfWhite);
    stream.AddRotated(position, radius, 0.0f, c_halfWhite);
    stream.AddRotated(position, radius, ovBoltFlareTurn(position), c_halfWhite);
}

void ovEnthoranBoltVisual::Render(const mlVector3D& position, const mlQuaternion& orientation) const
{
    const ovEnemyBoltSpriteStaticData& data = BoltData(m_staticData);
    const float radius = data.m_traits.m_radius;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // The dither setting belongs to the device, not to this bolt, so it must be put back after
    // drawing.
    if (device != nullptr)
        device->SetRenderState(spRenderState_DitherMatrixType, 1);
    {
        // Across the flight line: the bolt's y and z axes, turned about its x axis by the spin.
        const mlQuaternion turned = orientation * mlQuaternion(mlVectorX, m_rotation);
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld disc(data.m_stateBlock, 1.0f, 0.0f);
        // With no rotation at all the disc spans world y and z, square to a flight along x. It is
        // half as large again as the sprite: a radius of 0.2 makes a disc of 0.3.
        disc.Add(position, turned.TransformVector(mlVectorY), turned.TransformVector(mlVectorZ), 1.5f * radius,
                 c_white);
    }
    {
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld sprite(data.m_secondStateBlock, 1.0f, 0.0f);
        sprite.AddRotated(position, radius, m_rotation, c_white);
    }
    // Both streams have gone out of scope by now, so the setting covered their whole lives. What
    // is restored is the default, not the value found on entry.
    if (device != nullptr)
        device->SetRenderState(spRenderState_DitherMatrixType, ovRenderStateDefault::DitherMatrixType);
}

// The spinning bolts.

float ovSpinningBoltProjectile::NextSpin(float spin)
{
    // Past a full turn the spin restarts at 0 and the excess is dropped; a spin of exactly
    // c_fullTurn is still returned as it is.
    spin += c_spinStep;
    return spin > c_fullTurn ? 0.0f : spin;
}

void ovSpinningBoltProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    // A random starting angle keeps bolts fired together from turning in step.
    m_spin = ovEnemyBoltWholeDegree();
}

bool ovSpinningBoltProjectile::Update(float dt)
{
    // The spin advances by one step a call, whatever dt is.
    m_spin = NextSpin(m_spin);
    // The cast is unchecked, so a bolt using this Update must carry a visual derived from
    // ovSpriteBoltVisual. The angle is stored there because Render is const and knows nothing of
    // the projectile.
    static_cast<ovSpriteBoltVisual*>(m_visual)->SetRotation(m_spin);
    return ovProjectileBase::Update(dt);
}

// DogPoop.

ovGenericInterfaceReduced_RenderStateBlock* ovDogPoopGuyGunProjectile::m_creatureImpactStateBlock = nullptr;
int32_t ovDogPoopGuyGunProjectile::s_liveCount = 0;

ovDogPoopGuyGunProjectile::ovDogPoopGuyGunProjectile()
{
    // The visual is created here and handed over with the logic and damage slots for the helper to
    // fill.
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovDogPoopGuyBoltVisual, &m_damage);
    ovTakeSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount, "poopdogimpactglow");
}

ovDogPoopGuyGunProjectile::~ovDogPoopGuyGunProjectile()
{
    ovDropSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount);
}

void ovDogPoopGuyGunProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // Two glows at the same point differ in roll and size, while their lifetime is fixed at 0.17
    // by a range of 0.
    for (int i = 0; i < 2; ++i)
        ImpactGlow(event.m_position, m_creatureImpactStateBlock, 0.3f, 0.2f, 0.17f, 0.0f);
    // A draw of 0.5 makes the flash 0.95 in size. It takes the surface normal, unlike the glows,
    // which have no direction.
    const float size = 0.7f + 0.5f * ovEnemyBoltUnitDraw();
    ovLaserImpactFlash::Occur(m_creatureImpactStateBlock, event.m_position, event.m_normal, size, 0.25f);
    ovStartBehaviour<ovParticleEmitterBehaviour_DogPoopCreatureImpact>(E::EventType_DogPoopCreatureImpact,
                                                                       event.m_position);
}

void ovDogPoopGuyGunProjectile::TriggerSound(const mlVector3D& position)
{
    m_voice = ovEnemyBoltSoundPlayer().PlayVoice(ovSoundList::DogPoo_Weapon, position, 5);
}

void ovDogPoopGuyGunProjectile::UpdateSoundPosition(const mlVector3D& position)
{
    ovOneShotSoundPlayer& sounds = ovEnemyBoltSoundPlayer();
    // A voice of 0 means that none was playing for this shot, so there is nothing to move.
    if (m_voice != 0)
        sounds.SetVoicePosition(m_voice, position);
}

// CreamCorn.

ovGenericInterfaceReduced_RenderStateBlock* ovCreamCornGuyGunProjectile::m_ringStateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovCreamCornGuyGunProjectile::m_ringImpactStateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovCreamCornGuyGunProjectile::m_circleImpactStateBlock = nullptr;
int32_t ovCreamCornGuyGunProjectile::s_liveCount = 0;

ovCreamCornGuyGunProjectile::ovCreamCornGuyGunProjectile()
{
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovCreamCornGuyBoltVisual, &m_damage);
    // One count for the class's blocks: each is taken against the count before this bolt, the last
    // moves it on.
    int32_t owners = s_liveCount;
    // Handing s_liveCount itself to all three calls would count this bolt three times. The copies
    // absorb the first two increments.
    ovTakeSharedBoltBlock(m_ringStateBlock, owners, "creamcorn_rings");
    owners = s_liveCount;
    ovTakeSharedBoltBlock(m_ringImpactStateBlock, owners, "CreamCorn_blastwave");
    ovTakeSharedBoltBlock(m_circleImpactStateBlock, s_liveCount, "CreamCorn_impactcircle");
}

ovCreamCornGuyGunProjectile::~ovCreamCornGuyGunProjectile()
{
    // Mirrors the constructor: with one bolt left, each call sees a count of 1 and frees its
    // block, and only the last call lowers the real count.
    int32_t owners = s_liveCount;
    ovDropSharedBoltBlock(m_ringStateBlock, owners);
    owners = s_liveCount;
    ovDropSharedBoltBlock(m_ringImpactStateBlock, owners);
    ovDropSharedBoltBlock(m_circleImpactStateBlock, s_liveCount);
}

void ovCreamCornGuyGunProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    const mlVector3D& p = event.m_position;
    // Six glows in all: every round adds a larger one based on 0.3 and a smaller one based on 0.1.
    for (int i = 0; i < 3; ++i)
    {
        ImpactGlow(p, m_circleImpactStateBlock, 0.3f, 0.2f, 0.1f, 0.3f);
        ImpactGlow(p, m_circleImpactStateBlock, 0.1f, 0.2f, 0.1f, 0.3f);
    }
    // Turns the rings' z axis onto the flight direction, so they open out across the path.
    const mlQuaternion facing = mlQuaternionFromVectorRotation(mlVectorZ, event.m_direction);
    for (int ring = 1; ring <= 3; ++ring)
    {
        // The ring's number staggers the lifetimes: at a draw of 0.5 the three last 0.3, 0.5 and
        // 0.7, so they fade one after another.
        const float lifetime = 0.2f * static_cast<float>(ring) + 0.2f * ovEnemyBoltUnitDraw();
        const float second = 0.4f + 0.3f * ovEnemyBoltUnitDraw();
        const float first = 0.2f + 0.3f * ovEnemyBoltUnitDraw();
        ImpactRing(p, facing, m_ringImpactStateBlock, first, second, lifetime);
    }
    ovStartBehaviour<ovParticleEmitterBehaviour_CreamCornCreatureImpact>(E::EventType_CreamCornCreatureImpact, p);
}

void ovCreamCornGuyGunProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // The world gets the full creature impact and a puff of smoke on top; a change to the creature
    // impact shows on walls as well.
    CreatureImpactOccur(event);
    ovParticleEmitterBehaviour_SmokePuff::Occur(event.m_position);
}

void ovCreamCornGuyGunProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                        const mlQuaternion& orientation)
{
    ovSpinningBoltProjectile::Setup(weapon, position, orientation);
    // Borrowed only after the base Setup, because the trail is bound to a projectile that must
    // already stand at its start.
    m_trail = BorrowTrail(ovWeaponTrailManager::TrailType_CreamCorn, this);
}

void ovCreamCornGuyGunProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    // The trail is cleaned up, not deleted: it came from the trail manager and is not the bolt's
    // to free.
    if (m_trail != nullptr)
        m_trail->Cleanup();
}

bool ovCreamCornGuyGunProjectile::Update(float dt)
{
    const bool flying = ovSpinningBoltProjectile::Update(dt);
    // Read after the move, so the trail point and the ring sit where the bolt is now. This also
    // happens on the update that ends the flight.
    const mlVector3D position = GetPosition();
    AddTrailPoint(m_trail, position);
    // Only updates whose draw comes out as 1 leave a ring, which spaces the rings irregularly.
    if (ovEnemyBoltDraw(2u) == 1u)
    {
        const mlVector3D forward = GetOrientation().TransformVector(mlVectorX);
        ovGeometryCircleSparkle::Occur(position, mlQuaternionFromVectorRotation(mlVectorZ, forward), m_ringStateBlock,
                                       nullptr, 0.2f, 0.8f, 0.0f, 0.0f, 0.2f, c_clearWhite, c_halfWhite,
                                       c_ringSegments, c_catmullRomLinear, c_flightRingRepeat, 0);
    }
    return flying;
}

void ovCreamCornGuyGunProjectile::TriggerSound(const mlVector3D& position)
{
    m_voice = ovEnemyBoltSoundPlayer().PlayVoice(ovSoundList::Corn_Weapon, position, 5);
}

void ovCreamCornGuyGunProjectile::UpdateSoundPosition(const mlVector3D& position)
{
    ovOneShotSoundPlayer& sounds = ovEnemyBoltSoundPlayer();
    if (m_voice != 0)
        sounds.SetVoicePosition(m_voice, position);
}

// Brainoid.

ovBrainoidProjectile::ovBrainoidProjectile()
{
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovBrainoidBoltVisual, &m_damage);
}

void ovBrainoidProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovSpinningBoltProjectile::Setup(weapon, position, orientation);
    // The trail may be null; Update and Cleanup both allow for that.
    m_trail = BorrowTrail(ovWeaponTrailManager::TrailType_Brainoid, this);
}

void ovBrainoidProjectile::Cleanup()
{
    // Here the trail is released before the projectile's own cleanup, while the projectile it was
    // bound to is still set up.
    if (m_trail != nullptr)
        m_trail->Cleanup();
    ovProjectileBase::Cleanup();
}

bool ovBrainoidProjectile::Update(float dt)
{
    const bool flying = ovSpinningBoltProjectile::Update(dt);
    // The point is added after the move, and the flight result is returned untouched, so the trail
    // has no influence on the bolt's life.
    AddTrailPoint(m_trail, GetPosition());
    return flying;
}

// Enthoran.

ovEnthoranProjectile::ovEnthoranProjectile()
{
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovEnthoranBoltVisual, &m_damage);
}

void ovEnthoranProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // The normal goes with the position so that the gloop can be directed off the struck surface.
    ovStartBehaviour<ovParticleEmitterBehaviour_EnthoranImpactGloopOne>(E::EventType_EnthoranImpactGloopOne,
                                                                        event.m_position, event.m_normal);
}

void ovEnthoranProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    CreatureImpactOccur(event);
}

void ovEnthoranProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovSpinningBoltProjectile::Setup(weapon, position, orientation);
    // Only a begun trail is kept: an idle one stays in its pool for the next caller.
    m_trailBehaviour =
        ovStartBehaviour<ovParticleEmitterBehaviour_EnthoranTrail>(E::EventType_EnthoranTrail, GetPosition());
}

void ovEnthoranProjectile::Cleanup()
{
    if (m_trailBehaviour != nullptr && m_trailBehaviour->GetStem() != nullptr)
    {
        // New particles are stopped and the release velocity is cleared; the behaviour is not
        // deleted, since it belongs to a pool.
        m_trailBehaviour->GetStem()->EnableRelease(false);
        m_trailBehaviour->GetStem()->SetReleaseVelocity(mlVector3DZero);
    }
    // Forgotten at once, so that a later Update cannot move a trail which by then may serve
    // another bolt.
    m_trailBehaviour = nullptr;
    ovProjectileBase::Cleanup();
}

bool ovEnthoranProjectile::Update(float dt)
{
    const bool flying = ovSpinningBoltProjectile::Update(dt);
    // Null when no trail could be started in Setup, or after Cleanup; the bolt then flies without
    // one.
    if (m_trailBehaviour != nullptr)
        m_trailBehaviour->SetAttachedObjectPosition(GetPosition());
    return flying;
}

// Zudured.

ovGenericInterfaceReduced_RenderStateBlock* ovZuduredProjectile::m_ellipseImpactStateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovZuduredProjectile::m_circleImpactStateBlock = nullptr;
int32_t ovZuduredProjectile::s_liveCount = 0;

ovZuduredProjectile::ovZuduredProjectile()
{
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovZuduredHarpoonVisual, &m_damage);
    // Two blocks share one count, so only the first take needs a copy; the second moves the real
    // count on.
    int32_t owners = s_liveCount;
    ovTakeSharedBoltBlock(m_ellipseImpactStateBlock, owners, "Zudured_blastwave");
    ovTakeSharedBoltBlock(m_circleImpactStateBlock, s_liveCount, "Zudured_impactcircle");
}

ovZuduredProjectile::~ovZuduredProjectile()
{
    // The first drop works on a copy, so both blocks are judged against the same number of live
    // bolts.
    int32_t owners = s_liveCount;
    ovDropSharedBoltBlock(m_ellipseImpactStateBlock, owners);
    ovDropSharedBoltBlock(m_circleImpactStateBlock, s_liveCount);
}

void ovZuduredProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    const mlVector3D& p = event.m_position;
    for (int i = 0; i < 3; ++i)
    {
        // Three separate whole-degree turns about x, y and z tilt each ellipse its own way.
        const float x = ovEnemyBoltWholeDegree();
        const float y = ovEnemyBoltWholeDegree();
        const float z = ovEnemyBoltWholeDegree();
        const mlQuaternion turn = mlQuaternion(mlVectorX, x) * mlQuaternion(mlVectorY, y) * mlQuaternion(mlVectorZ, z);
        const float lifetime = 0.2f + 0.4f * ovEnemyBoltUnitDraw();
        // The x sizes start lower than the y sizes, which makes the shape an ellipse. With every
        // draw at 0.5 it goes from 0.5 by 1.0 to 0.8 by 1.3 over a lifetime of 0.4.
        const float secondY = 1.1f + 0.4f * ovEnemyBoltUnitDraw();
        const float secondX = 0.6f + 0.4f * ovEnemyBoltUnitDraw();
        const float firstY = 0.8f + 0.4f * ovEnemyBoltUnitDraw();
        const float firstX = 0.3f + 0.4f * ovEnemyBoltUnitDraw();
        ovGeometryCircleSparkle::Occur(p, turn, m_ellipseImpactStateBlock, nullptr, firstX, firstY, secondX, secondY,
                                       0.0f, 0.0f, lifetime, c_clearWhite, c_white, c_ringSegments,
                                       c_catmullRomLinear, c_impactRingRepeat, 0);
        ImpactGlow(p, m_circleImpactStateBlock, 0.3f, 0.2f, 0.1f, 0.3f);
    }
    // One more ring, circular this time, uses the ellipses' block but faces along the flight
    // direction instead of tumbling.
    const mlQuaternion facing = mlQuaternionFromVectorRotation(mlVectorZ, event.m_direction);
    const float lifetime = 0.2f + 0.2f * ovEnemyBoltUnitDraw();
    const float second = 0.4f + 0.3f * ovEnemyBoltUnitDraw();
    const float first = 0.2f + 0.3f * ovEnemyBoltUnitDraw();
    ImpactRing(p, facing, m_ellipseImpactStateBlock, first, second, lifetime);
    // At a draw of 0.5 the flash lasts 0.55 and measures 0.95. The duration is drawn before the
    // size, so swapping these lines would change which random number each receives.
    const float duration = 0.4f + 0.3f * ovEnemyBoltUnitDraw();
    const float size = 0.7f + 0.5f * ovEnemyBoltUnitDraw();
    ovLaserImpactFlash::Occur(m_circleImpactStateBlock, p, event.m_normal, size, duration);
}

void ovZuduredProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // Reuses the creature impact whole, then adds the smoke that only a world hit shows.
    CreatureImpactOccur(event);
    ovParticleEmitterBehaviour_SmokePuff::Occur(event.m_position);
}
