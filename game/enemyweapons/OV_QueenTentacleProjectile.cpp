/*
 * Flies a shot along a straight logic and dresses it with glowing sprites, a lightning bolt and
 * sounds. ConstructFromStaticData takes the area damage values from a record; Setup restarts the
 * clock and remembers the launch point; Update then moves the shot, rebuilds the bolt when it is
 * due and re-rolls the flicker factors that the visual reads in Render. Clock and launch point
 * belong to one flight, so Setup has to run before that flight's first Update.
 */
#include "game/enemyweapons/OV_QueenTentacleProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_LevelManager.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/effects/OV_QueenTentacleImpactSchedule.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "support/KSW_Fatal.h"

namespace
{

constexpr int c_attackVoices = 5;

ovOneShotSoundPlayer& OneShotPlayer()
{
    ovOneShotSoundPlayer* sounds = ovOneShotSoundPlayer::s_instance;
    if (sounds == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *sounds;
}

// Each coordinate moved by scale r - half, r fresh per coordinate.
mlVector3D Jitter(const mlVector3D& point, float scale, float half)
{
    // The draws are separate statements because the evaluation order of constructor arguments is
    // unspecified. With half at half of scale the offset is centred on the point: for draws from 0
    // to 1, 0.2 and 0.1 move a coordinate by -0.1 to 0.1.
    const float x = scale * ovBehaviourDraw() - half;
    const float y = scale * ovBehaviourDraw() - half;
    const float z = scale * ovBehaviourDraw() - half;
    return point + mlVector3D(x, y, z);
}

} // namespace

// Record.

bool ovWeaponQueenTentacleProjectileStaticData::Serialise(hrSerialiser& s)
{
    static const kswString c_block("QueenTentacleProjectileBlock");
    static const kswString c_damage("AreaOfEffectDamage:");
    static const kswString c_radius("AreaOfEffectDamageRadius:");
    static const kswString c_duration("AreaOfEffectDamageDuration:");
    bool complete = false;
    if (!s.Good())
        s.SeekBlockEnd();
    else
        complete = ovWeaponRecord::Begin(s, c_block.c_str()) &&
                   ovWeaponRecord::Value(s, c_damage.c_str(), m_areaDamage) &&
                   ovWeaponRecord::Value(s, c_radius.c_str(), m_areaRadius) &&
                   ovWeaponRecord::Value(s, c_duration.c_str(), m_areaDuration) && ovWeaponRecord::End(s);
    if (!s.Good())
        return false;
    // The base's call stands first so that its blocks are still read when this block was
    // incomplete; with complete in front, the short circuit would skip them.
    return ovWeaponProjectileStaticData::Serialise(s) && complete;
}

// Visual.

const ovQueenTentacleWeaponVisual::Sprite ovQueenTentacleWeaponVisual::c_look[c_sprites] = {
    {0x3F7F7FFFu, 0, 4.25f}, {0x3F7F7FFFu, 1, 2.125f}, {0x7F003FFFu, 2, 1.0625f},
    {0x7F003FFFu, -1, 0.85f}, {0xFFFFFFFFu, -1, 0.6375f},
};

ovQueenTentacleWeaponVisual::ovQueenTentacleWeaponVisual()
    : m_stateBlock(ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEffectTexture("lensflare")))
{
}

ovQueenTentacleWeaponVisual::~ovQueenTentacleWeaponVisual()
{
    delete m_stateBlock;
}

uint32_t ovQueenTentacleWeaponVisual::NativeColour(int i) const
{
    const Sprite& sprite = c_look[i];
    const float factor = sprite.m_flicker >= 0 ? m_flicker[sprite.m_flicker] : 1.0f;
    // Only alpha is scaled, and the fraction is cut off: 0x3F is 63, and a factor of 0.5 gives
    // 31.5, stored as 31 (0x1F). The colour bytes pass through unchanged.
    const auto alpha = static_cast<uint32_t>(static_cast<float>(sprite.m_colour >> 24) * factor) & 0xFFu;
    return ovNativeColour(alpha << 24 | (sprite.m_colour & 0x00FFFFFFu));
}

void ovQueenTentacleWeaponVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
    for (int i = 0; i < c_sprites; ++i)
        stream.AddNativeColor(position, c_look[i].m_size, NativeColour(i));
}

void ovQueenTentacleWeaponVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 0.2f;
}

// Projectile.

ovQueenTentacleProjectile::ovQueenTentacleProjectile()
    : m_launchFlash(ovEffectTexture("lensflare"), spColor(0.0f, 0.5f, 1.0f, 0.5f), spColor(0.0f, 0.5f, 1.0f, 0.25f),
                    25.0f, 20.0f, 0.35f, ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f)
{
    // The typed pointer and the base's pointer name the same object: the base works through
    // m_logic, while RebuildLightning needs the straight logic's own prediction call. Replacing
    // one without the other would part the bolt from the flight.
    m_straightLogic = new ovProjectileLogicStraight;
    m_logic = m_straightLogic;
    m_tentacleVisual = new ovQueenTentacleWeaponVisual;
    m_visual = m_tentacleVisual;
    m_damage = new ovConstantDamage;
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    DisableCollision();
}

void ovQueenTentacleProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // With no free schedule the effect is dropped, but the area damage below still happens.
    if (auto* impact = ovScheduledObjectArchive_FindFreeObject<ovQueenTentacleImpactSchedule>())
        impact->Begin(event.m_position, ovQueenTentacleImpactSchedule::ImpactType_World);
    // The area is given a rate, not a total: 50 damage over 2 seconds becomes 25 per second. The
    // test on the duration also keeps the division from meeting zero.
    if (m_areaDamage != 0.0f && m_areaRadius != 0.0f && m_areaDuration != 0.0f)
        ovLocalDamage::Occur(event.m_position, m_areaRadius, m_areaDuration, m_areaDamage / m_areaDuration);
}

void ovQueenTentacleProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    if (auto* impact = ovScheduledObjectArchive_FindFreeObject<ovQueenTentacleImpactSchedule>())
        impact->Begin(event.m_position, ovQueenTentacleImpactSchedule::ImpactType_Creature);
}

void ovQueenTentacleProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    m_time = 0.0f;
    m_nextBolt = c_firstBolt;
    m_launchPosition = position;
    ovProjectileBase::Setup(weapon, position, orientation);
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    // Without an archive or a sprite to capture, the shot flies on with no launch flash.
    ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr;
    if (sprite != nullptr)
        m_launchFlash.Begin(*sprite, m_launchPosition, 1.0f);
}

void ovQueenTentacleProjectile::RebuildLightning()
{
    // The bolt runs from the launch point through the shot to a predicted point, and the three
    // points are jittered separately, so successive bolts differ even where the shot has hardly
    // moved.
    const mlVector3D start = Jitter(m_launchPosition, 1.0f, 0.5f);
    const mlVector3D middle = Jitter(m_straightLogic->GetPosition(), 0.2f, 0.1f);
    const mlVector3D end = Jitter(m_straightLogic->CalculateApproximatePositionAt(0.9f), 0.3f, 0.15f);
    ovBuildLightning(start, middle, end, 100.0f * ovBehaviourDraw(), 10, 1.0f, 1.0f, true, 0.9f);
}

bool ovQueenTentacleProjectile::Update(float dt)
{
    m_time += dt;
    // The base moves the shot first, so that a bolt built below passes through the new position.
    // The result is kept for later because bolt and flicker are also refreshed on the step that
    // ends the flight.
    const bool flying = ovProjectileBase::Update(dt);
    if (m_time > m_nextBolt)
    {
        // Timed from now rather than from the missed due time, so a long step yields one bolt and
        // no backlog. With steps of 0.02 the first bolt comes at 0.06 (past 0.05), the next is due
        // at 0.135 and comes at 0.14.
        m_nextBolt = m_time + c_boltInterval;
        RebuildLightning();
    }
    for (float& flicker : m_tentacleVisual->m_flicker)
        flicker = 0.5f + 0.5f * ovBehaviourDraw();
    if (flying)
        ovLevelManager::TraceOnScreen("ovQueenTentacleProjectile", "a shot", GetPosition());
    return flying;
}

void ovQueenTentacleProjectile::TriggerSound(const mlVector3D& position)
{
    ovOneShotSoundPlayer& sounds = OneShotPlayer();
    for (int i = 0; i < c_attackVoices; ++i)
        sounds.PlayVoice(ovSoundList::Queen_Tentacle_Attack, position, 5);
}

void ovQueenTentacleProjectile::TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent& event)
{
    OneShotPlayer().PlayVoice(ovSoundList::Queen_Tentacle_Explode, event.m_position, 5);
}

void ovQueenTentacleProjectile::TriggerCreatureImpactSound(const ovImpactEffectBase::ImpactEvent& event)
{
    OneShotPlayer().PlayVoice(ovSoundList::Queen_Tentacle_Explode, event.m_position, 5);
}

ovWeaponProjectileStaticData* ovQueenTentacleProjectile::GetStaticDataStruct()
{
    auto* data = new ovWeaponQueenTentacleProjectileStaticData;
    // Gathers the records of the three parts; the visual has none and gives null. The area values
    // stay at 0, which means no area damage, until Serialise reads them.
    data->m_logic = m_logic->GetStaticStruct();
    data->m_visual = m_visual->GetStaticStruct();
    data->m_damage = m_damage->GetStaticStruct();
    return data;
}

void ovQueenTentacleProjectile::ConstructFromStaticData(ovWeaponProjectileStaticData* data)
{
    ovProjectileBase::ConstructFromStaticData(data);
    if (data == nullptr)
        return;
    // The cast is unchecked: data has to be the record type that GetStaticDataStruct makes.
    const auto* record = static_cast<const ovWeaponQueenTentacleProjectileStaticData*>(data);
    m_areaDamage = record->m_areaDamage;
    m_areaRadius = record->m_areaRadius;
    m_areaDuration = record->m_areaDuration;
}
