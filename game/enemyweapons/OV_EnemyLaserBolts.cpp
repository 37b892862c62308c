/*
 * Builds three straight-flying enemy bolts from shared free functions and gives them their sounds
 * and impacts. Each constructor passes its own slots to ovAssembleStraightBolt, which fills them
 * with a logic, a visual and, on request, a damage model. The Riduri and Dezuzuz bolts also hold a
 * class-wide impact block, counted by owners: constructors take it, destructors drop it, and
 * creature impacts draw their sparkles with it. Random values come from one shared generator and
 * fall back to 0 without it.
 */
#include "game/enemyweapons/OV_EnemyLaserBolts.h"

#include "game/core/OV_CollisionManager.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "files/HR_Directory.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

namespace
{

constexpr float c_degree = 0.017453292f;

} // namespace

// The slots come in by reference and are overwritten without freeing what they held, so this is
// meant to run once per bolt, from its constructor.
void ovAssembleStraightBolt(ovProjectileBase& bolt, ovProjectileLogicBase*& logic, ovWeaponVisualBase*& visualSlot,
                            ovWeaponVisualBase* visual, ovWeaponDamageBase** damage)
{
    bolt.CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    logic = new ovProjectileLogicStraight;
    visualSlot = visual;
    // With a null damage pointer the bolt's damage slot stays as the base left it; the minigun
    // bolt relies on this.
    if (damage != nullptr)
        *damage = new ovConstantDamage;
    bolt.DisableCollision();
}

ovOneShotSoundPlayer& ovEnemyBoltSoundPlayer()
{
    ovOneShotSoundPlayer* sounds = ovOneShotSoundPlayer::s_instance;
    if (sounds == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *sounds;
}

uint32_t ovEnemyBoltDraw(uint32_t below)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(below) : 0u;
}

float ovEnemyBoltUnitDraw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

float ovEnemyBoltWholeDegree()
{
    // A draw of 90 gives 90 * 0.01745 = 1.571 radians, a quarter turn.
    return static_cast<float>(ovEnemyBoltDraw(359u)) * c_degree;
}

void ovTakeSharedBoltBlock(ovGenericInterfaceReduced_RenderStateBlock*& block, int32_t& owners, const char* texture,
                           const char* folder)
{
    // The caller is counted even when it returns early, so each take needs exactly one drop. The
    // first bolt moves the count from 0 to 1 and builds; the second moves it to 2 and reuses the
    // block. A null block is built again whatever the count.
    if (owners++ != 0 && block != nullptr)
        return;
    delete block;
    if (folder != nullptr)
        hrDirectory::Push(folder);
    // The lookup sits between push and pop so that the folder applies to this texture alone.
    spTexture* found = ovEnemyWeaponTexture(texture);
    if (folder != nullptr)
        hrDirectory::Pop();
    block = ovWeaponVisualUtility::BuildAdditiveStateBlock(found);
}

void ovDropSharedBoltBlock(ovGenericInterfaceReduced_RenderStateBlock*& block, int32_t& owners)
{
    if (--owners != 0)
        return;
    delete block;
    // The next first owner deletes whatever the pointer holds before building, so a stale pointer
    // here would be freed twice.
    block = nullptr;
}

void ovEnemyBoltKiteStaticData::Construct()
{
    // Frees the block of an earlier Construct, so repeating the call does not leak it.
    delete m_stateBlock;
    m_stateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture(m_textureName));
}

void ovEnemyBoltSparkleBurst(const mlVector3D& position, ovGenericInterfaceReduced_RenderStateBlock* block)
{
    // Without a generator the draws are all 0: five identical sparkles at angle 0, 0.1 s long and
    // 0.3 in size.
    const uint32_t count = 5u + ovEnemyBoltDraw(5u);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float angle = ovEnemyBoltWholeDegree();
        const float u1 = ovEnemyBoltUnitDraw();
        const float u2 = ovEnemyBoltUnitDraw();
        ovQuinZidoderImpactSparkle::Occur(position, mlQuaternionIdentity, nullptr, block, 0.1f + 0.1f * u2,
                                          0.3f + 0.4f * u1, angle);
    }
}

// Riduri.

ovGenericInterfaceReduced_RenderStateBlock* ovLaserBoltTwoProjectile::m_creatureImpactStateBlock = nullptr;
int32_t ovLaserBoltTwoProjectile::s_liveCount = 0;

ovLaserBoltTwoProjectile::ovLaserBoltTwoProjectile()
{
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovRiduriBoltVisual, &m_damage);
    ovTakeSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount, "RiduriLaserTrail");
}

ovLaserBoltTwoProjectile::~ovLaserBoltTwoProjectile()
{
    ovDropSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount);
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
    // The voice is kept for UpdateSoundPosition, which treats 0 as no voice.
    m_voice = ovEnemyBoltSoundPlayer().PlayVoice(ovSoundList::Riduri_Fire, position, 5);
}

void ovLaserBoltTwoProjectile::UpdateSoundPosition(const mlVector3D& position)
{
    // No voice was free at the shot: nothing to move.
    if (m_voice != 0)
        ovEnemyBoltSoundPlayer().SetVoicePosition(m_voice, position);
}

// Dezuzuz.

ovGenericInterfaceReduced_RenderStateBlock* ovDezuzuzBoltProjectile::m_creatureImpactStateBlock = nullptr;
int32_t ovDezuzuzBoltProjectile::s_liveCount = 0;

ovDezuzuzBoltProjectile::ovDezuzuzBoltProjectile()
{
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovDezuzuzBoltVisual, &m_damage);
    // The block and count are this class's own, so its lifetime does not depend on live Riduri
    // bolts.
    ovTakeSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount, "DezuzuzLaserTrail");
}

ovDezuzuzBoltProjectile::~ovDezuzuzBoltProjectile()
{
    ovDropSharedBoltBlock(m_creatureImpactStateBlock, s_liveCount);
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
    ovAssembleStraightBolt(*this, m_logic, m_visual, new ovMinigunBoltVisual, nullptr);
}

void ovMinigunProjectile::TriggerSound(const mlVector3D& position)
{
    m_voice = ovEnemyBoltSoundPlayer().PlayVoice(ovSoundList::Minigun_Fire, position, 5);
}
