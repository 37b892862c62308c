/*
 * Adds to the shared projectile fire what particular enemy weapons need: cartridges, a ribbon
 * ring, an explosion, a re-aimed shot and a charging glow. The effects of a shot follow a
 * successful base step, so a refused shot shows none of them. Muzzle position and orientation are
 * read from the fire request, and the random amounts come from one helper. The Ruvazuva laser and
 * the Drepp bazooka each keep a static render block whose lifetime follows a count of live
 * weapons.
 */
#include "game/enemyweapons/OV_EnemyWeapons.h"

#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/effects/OV_GenericExplosionSparkle.h"
#include "game/effects/OV_RibbonCircleSparkle.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_WeaponChargeBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"

// The guns hold references to these sets, not copies, so they must outlive every gun; static
// storage gives them that. The extern declarations in the header give them external linkage, which
// a namespace-scope const would not have by itself.
const ovCartridgeEffectBase::EffectParameters c_CreamCornCartridge = {0.05f, 0.003f, 0.05f, 0xFFFFFFFFu, 0xFF2B2BCBu};
const ovCartridgeEffectBase::EffectParameters c_DogPoopCartridge = {0.05f, 0.003f, 0.05f, 0xFFFFFFFFu, 0xFFFF2020u};
const ovCartridgeEffectBase::EffectParameters c_PlantGuyCartridge = {0.1f, 0.003f, 0.3f, 0xFFC8FF80u, 0xFF00CD47u};
const ovCartridgeEffectBase::EffectParameters c_BlueRiduriCartridge = {0.1f, 0.003f, 0.3f, 0xFFC880FFu, 0xFF0047CDu};
const ovCartridgeEffectBase::EffectParameters c_DezuzuzCartridge = {0.05f, 0.003f, 0.05f, 0xFFFFFFFFu, 0xFFFFFF00u};
const ovCartridgeEffectBase::EffectParameters c_riduriCartridge = {0.1f, 0.003f, 0.3f, 0xFFFFFFFFu, 0xFFC880FFu};
const ovCartridgeEffectBase::EffectParameters c_ruvazuvaCartridge = {0.3f, 0.003f, 0.3f, 0xFF24F0F2u, 0xFF0000FFu};

// One call takes one draw. A fraction of 0.25 between 4 and 6 gives 4 + 2 * 0.25 = 4.5.
float ovEnemyWeaponDraw(float low, float high)
{
    shRandom* random = shRandom::GetInstance();
    const float fraction = random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
    return low + (high - low) * fraction;
}

// An upward throw uses four draws and a sideways one two, so adding, removing or reordering a draw
// shifts every later value taken from the shared random source.
void ovEjectCartridge(ovWeaponFireRequestBase* request, const ovCartridgeEjection& ejection,
                      const ovCartridgeEffectBase::EffectParameters& parameters)
{
    mlVector3D p = mlVector3DZero;
    mlQuaternion q = mlQuaternionIdentity;
    request->GetPositionAndOrientation(p, q);
    mlVector3D direction;
    if (ejection.m_sideways)
        direction = mlVector3D(0.0f, ovEnemyWeaponDraw(ejection.m_yLow, ejection.m_yHigh), 0.0f);
    else
    {
        // The order of the draws is z, y, x.
        const float z = ovEnemyWeaponDraw(0.8f, 1.0f);
        const float y = ovEnemyWeaponDraw(ejection.m_yLow, ejection.m_yHigh);
        const float x = ovEnemyWeaponDraw(-0.4f, -0.3f);
        direction = mlVector3D(x, y, z);
    }
    // Normalising makes the sideways range a choice of side only: a draw of 0.004 becomes (0, 1,
    // 0) and one of -0.004 becomes (0, -1, 0). Upwards, (-0.35, 0, 0.9) becomes about (-0.36, 0,
    // 0.93). The speed is applied afterwards, so it alone sets the length of the velocity.
    direction.NormaliseSafe();
    const float speed = ovEnemyWeaponDraw(ejection.m_speedLow, ejection.m_speedHigh);
    const mlVector3D velocity = q.TransformVector(direction) * speed;
    // The plane is worked out once, at the muzzle, and handed over with the cartridge.
    const mlVector4D ground = ovCollisionManager::CalculateGroundPlane(p);
    ovCartridgeEffectBase::Occur(p, q, velocity, ground, parameters);
}

bool ovCartridgeGunBase::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (!ovProjectileWeaponBase::FireWeaponPrimary(request))
        return false;
    ovEjectCartridge(request, m_ejection, m_parameters);
    return true;
}

// Ruvazuva laser.

ovGenericInterfaceReduced_RenderStateBlock* ovRuvazuvaLaser::m_ribbonStateBlock = nullptr;
int32_t ovRuvazuvaLaser::s_liveCount = 0;

ovRuvazuvaLaser::ovRuvazuvaLaser()
    : ovCartridgeGunBase(ovWeaponSystem::WeaponType_RuvazuvaLaser, c_ejection, c_ruvazuvaCartridge)
{
    ++s_liveCount;
}

// With two lasers alive, the first destruction brings the count to 1 and keeps the block; the
// second brings it to 0 and frees it. Setting the pointer to null lets the manager build a new
// block for the next laser.
ovRuvazuvaLaser::~ovRuvazuvaLaser()
{
    if (--s_liveCount > 0)
        return;
    delete m_ribbonStateBlock;
    m_ribbonStateBlock = nullptr;
}

bool ovRuvazuvaLaser::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (!ovCartridgeGunBase::FireWeaponPrimary(request))
        return false;
    mlVector3D p = mlVector3DZero;
    mlQuaternion q = mlQuaternionIdentity;
    request->GetPositionAndOrientation(p, q);
    // The last argument is turned by the muzzle orientation, so the drift runs along the gun's own
    // negative X axis whichever way it points.
    ovRibbonCircleSparkle::Occur(p, q, m_ribbonStateBlock, nullptr, 0.3f, 1.8f, 0.3f, 0.08f, 0xFFFFFFFFu, 4,
                                 q.TransformVector(mlVector3D(-0.6f, 0.0f, 0.0f)));
    return true;
}

// Zoror explosion.

bool ovZororExplosion::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    // The result follows the base step alone: a shot without a firer still counts as fired.
    if (!ovProjectileWeaponBase::FireWeaponPrimary(request))
        return false;
    // An explosion needs a creature to go off at.
    if (const ovCreatureBase* firer = request->GetFirer())
        ovGenericExplosionSparkle::Occur(c_sparkleType, firer->GetPosition(), mlQuaternionIdentity, c_sparkleScale,
                                         spPixelBlendMode_AddAlpha);
    return true;
}

// Queen weapons.

namespace
{

// Traits without a record: always ready.
ovWeaponFiringTraitsBase* AlwaysReadyTraits()
{
    // Each call makes a new object, so the two Queen weapons never share traits.
    return new ovProjectileWeaponFiringTraits(-1, -1.0f, -1.0f);
}

} // namespace

ovQueenHowlWeapon::ovQueenHowlWeapon() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_QueenHowl)
{
    m_firingTraits = AlwaysReadyTraits();
}

ovQueenTentacleWeapon::ovQueenTentacleWeapon() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_QueenTentacle)
{
    m_firingTraits = AlwaysReadyTraits();
}

// The 20 runs along the muzzle's X axis, but the 0.2 is added in world Z and does not turn with
// it. From (1, 2, 3) with no rotation the point is (21, 2, 3.2), a rise of about 0.6 degrees.
mlVector3D ovQueenTentacleWeapon::AimPoint(const mlVector3D& position, const mlQuaternion& orientation)
{
    return position + orientation.TransformVector(mlVectorX) * 20.0f + mlVector3D(0.0f, 0.0f, 0.2f);
}

bool ovQueenTentacleWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    // This runs the inner fire step directly, because the launch below uses a different
    // orientation from the request's.
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D p = mlVector3DZero;
    mlQuaternion q = mlQuaternionIdentity;
    request->GetPositionAndOrientation(p, q);
    mlVector3D direction = AimPoint(p, q) - p;
    direction.NormaliseSafe();
    // The rotation carries local X onto the new direction, since X is the forward axis the aim
    // point was built from.
    const mlQuaternion aim = mlQuaternionFromVectorRotation(mlVectorX, direction);
    ovProjectileBase* projectile = request->GetProjectile();
    if (projectile == nullptr)
        return false;
    projectile->Setup(this, p, aim);
    // Left on the request, a later reset would free the projectile in flight.
    request->SetProjectile(nullptr);
    return true;
}

// Drepp bazooka.

ovGenericInterfaceReduced_RenderStateBlock* ovDreppBazooka::m_chargeStateBlock = nullptr;
int32_t ovDreppBazooka::s_liveCount = 0;

ovDreppBazooka::ovDreppBazooka() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_DreppBazooka)
{
    ++s_liveCount;
}

ovDreppBazooka::~ovDreppBazooka()
{
    if (--s_liveCount > 0)
        return;
    delete m_chargeStateBlock;
    m_chargeStateBlock = nullptr;
}

// Only the change from not charging starts particles, so calls with 0.1, 0.5 and 0.9 start them
// once. The exact float comparison works because c_notCharging is assigned and never computed.
void ovDreppBazooka::WeaponCharge(float charge)
{
    if (m_charge == c_notCharging && m_weaponNode != nullptr)
    {
        ovParticleEmitterStem* stem = nullptr;
        if (auto* particles = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_DreppWeaponCharge>(
                ovGraphicsEventsManager::EventType_DreppWeaponCharge, stem))
            particles->Begin(*stem, *m_weaponNode);
    }
    m_charge = charge;
}

bool ovDreppBazooka::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    // Cleared before the base step, so the glow ends even when the shot is refused.
    m_charge = c_notCharging;
    return ovProjectileWeaponBase::FireWeaponPrimary(request);
}

void ovDreppBazooka::Render()
{
    ovProjectileWeaponBase::Render();
    if (m_charge == c_notCharging || m_weaponNode == nullptr)
        return;
    const mlVector3D position = spSceneUtil::GetWorldSpacePosition(m_weaponNode);
    // The size shrinks as the charge grows: with a draw of 0.5 it is 0.5 at charge 0, 0.25 at 0.5
    // and 0 at 1. A new draw on each render varies it by up to a tenth either way, which makes the
    // flicker.
    const float size = ChargeSpriteSize(m_charge, ovEnemyWeaponDraw(0.0f, 1.0f));
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_chargeStateBlock, 1.0f, 0.0f);
    stream.AddNativeColor(position, size, 0x7F7F7F7Fu);
}

