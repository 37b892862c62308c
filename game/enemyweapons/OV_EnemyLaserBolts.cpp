#include "game/enemyweapons/OV_EnemyLaserBolts.h"

#include "game/core/OV_CollisionManager.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

namespace
{

constexpr float c_degree = 0.017453292f;

ovOneShotSoundPlayer& OneShotPlayer()
{
    ovOneShotSoundPlayer* sounds = ovOneShotSoundPlayer::s_instance;
    if (sounds == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *sounds;
}

uint32_t Whole(uint32_t below)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(below) : 0u;
}

float Fraction()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

// The parts every bolt is built from, in their order; collision off at the end.
void BuildBolt(ovProjectileBase& bolt, ovProjectileLogicBase*& logic, ovWeaponVisualBase*& slot,
               ovWeaponVisualBase* visual)
{
    bolt.CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    logic = new ovProjectileLogicStraight;
    slot = visual;
}

// The class-wide block: built by the first bolt alive, freed by the last.
void TakeSharedBlock(ovGenericInterfaceReduced_RenderStateBlock*& block, int32_t& owners, const char* texture)
{
    if (owners++ == 0 || block == nullptr)
    {
        delete block;
        block = ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture(texture));
    }
}

void DropSharedBlock(ovGenericInterfaceReduced_RenderStateBlock*& block, int32_t& owners)
{
    if (--owners != 0)
        return;
    delete block;
    block = nullptr;
}

} // namespace

void ovEnemyBoltKiteStaticData::Construct()
{
    delete m_stateBlock;
    m_stateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture(m_textureName));
}

void ovEnemyBoltSparkleBurst(const mlVector3D& position, ovGenericInterfaceReduced_RenderStateBlock* block)
{
    const uint32_t count = 5u + Whole(5u);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float angle = static_cast<float>(Whole(359u)) * c_degree;
        const float u1 = Fraction();
        const float u2 = Fraction();
        ovQuinZidoderImpactSparkle::Occur(position, mlQuaternionIdentity, nullptr, block, 0.1f + 0.1f * u2,
                                          0.3f + 0.4f * u1, angle);
    }
}

// Riduri.

ovGenericInterfaceReduced_RenderStateBlock* ovLaserBoltTwoProjectile::m_creatureImpactStateBlock = nullptr;
int32_t ovLaserBoltTwoProjectile::s_liveCount = 0;

ovLaserBoltTwoProjectile::ovLaserBoltTwoProjectile()
{
    BuildBolt(*this, m_logic, m_visual, new ovRiduriBoltVisual);
    m_damage = new ovConstantDamage;
    DisableCollision();
    TakeSharedBlock(m_creatureImpactStateBlock, s_liveCount, "RiduriLaserTrail");
}

ovLaserBoltTwoProjectile::~ovLaserBoltTwoProjectile()
{
    DropSharedBlock(m_creatureImpactStateBlock, s_liveCount);
}

void ovLaserBoltTwoProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovParticleEmitterBehaviour_SmokePuff::Occur(event.m_position);
}

void ovLaserBoltTwoProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovEnemyBoltSparkleBurst(event.m_position, m_creatureImpactStateBlock);
}

void ovLaserBoltTwoProjectile::TriggerSound(const mlVector3D& position)
{
    m_voice = OneShotPlayer().PlayVoice(ovSoundList::Riduri_Fire, position, 5);
}

void ovLaserBoltTwoProjectile::UpdateSoundPosition(const mlVector3D& position)
{
    // No voice was free at the shot: nothing to move.
    if (m_voice != 0)
        OneShotPlayer().SetVoicePosition(m_voice, position);
}

// Dezuzuz.

ovGenericInterfaceReduced_RenderStateBlock* ovDezuzuzBoltProjectile::m_creatureImpactStateBlock = nullptr;
int32_t ovDezuzuzBoltProjectile::s_liveCount = 0;

ovDezuzuzBoltProjectile::ovDezuzuzBoltProjectile()
{
    BuildBolt(*this, m_logic, m_visual, new ovDezuzuzBoltVisual);
    m_damage = new ovConstantDamage;
    DisableCollision();
    TakeSharedBlock(m_creatureImpactStateBlock, s_liveCount, "DezuzuzLaserTrail");
}

ovDezuzuzBoltProjectile::~ovDezuzuzBoltProjectile()
{
    DropSharedBlock(m_creatureImpactStateBlock, s_liveCount);
}

void ovDezuzuzBoltProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovParticleEmitterBehaviour_SmokePuff::Occur(event.m_position);
}

void ovDezuzuzBoltProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovEnemyBoltSparkleBurst(event.m_position, m_creatureImpactStateBlock);
}

// Minigun.

ovMinigunProjectile::ovMinigunProjectile()
{
    BuildBolt(*this, m_logic, m_visual, new ovMinigunBoltVisual);
    DisableCollision();
}

void ovMinigunProjectile::TriggerSound(const mlVector3D& position)
{
    m_voice = OneShotPlayer().PlayVoice(ovSoundList::Minigun_Fire, position, 5);
}
