/*
 * Runs one shot of the short gun: its ring cone, its streak trail and its sounds. Setup asks for
 * the two followers, either of which may come back null, Update moves them to wherever the carrier
 * now stands, and Cleanup lets them go and forgets them. The side has to be set before Setup,
 * which picks both textures by it. The sustain voice is kept apart from the followers, in its own
 * three methods and the destructor.
 */
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/KSW_Fatal.h"

namespace
{

constexpr float c_trailRingsDegree = 3.14159265f / 180.0f;
// In degrees, largest for the narrowest band; Update turns them into radians, so 60 becomes about
// 1.047.
constexpr float c_trailRingsTilts[ovZivuvodTrailRings::c_rings] = {60.0f, 50.0f, 40.0f, 30.0f,
                                                                   25.0f, 20.0f, 15.0f, 10.0f};
// Texture offset gained per second. Neighbouring bands have different rates, so they do not scroll
// in step.
constexpr float c_trailRingsScroll[ovZivuvodTrailRings::c_rings] = {1.5f, 1.4f, 1.3f, 1.6f,
                                                                    1.5f, 1.7f, 1.55f, 1.45f};

} // namespace

// Rings.

ovZivuvodTrailRings::ovZivuvodTrailRings()
    : m_blockA(ovWeaponVisualUtility::BuildAdditiveStateBlock(
          ovEnemyWeaponTexture("/weapons/fonariishortgun/fonariitrailrings"))),
      m_blockB(ovWeaponVisualUtility::BuildAdditiveStateBlock(
          ovEnemyWeaponTexture("/weapons/fonariishortgun/fonariitrailrings2")))
{
    m_ringCount = c_rings;
    m_segments = 12;
    m_renderStateBlock = m_blockA.get();
    for (float& radius : m_radius)
        radius = 0.1f;
}

// Defaulted here because the header only declares the state block type, and the unique_ptr members
// need it complete to delete it.
ovZivuvodTrailRings::~ovZivuvodTrailRings() = default;

ovScheduledObject* ovZivuvodTrailRings::CreationMethod()
{
    return new ovZivuvodTrailRings;
}

void ovZivuvodTrailRings::UseSecondBlock(bool second)
{
    m_renderStateBlock = second ? m_blockB.get() : m_blockA.get();
}

void ovZivuvodTrailRings::Begin(const mlVector3D& position, const mlVector3D& direction, float scale)
{
    ovConcentricRings::Begin(position, direction * -1.0f);
    // Rings are reused from shot to shot, so the age must go back to 0 or the fade would start
    // part way.
    m_elapsed = 0.0f;
    m_scale = scale;
    m_textureRepeat = mlVector2D(1.0f, 1.0f);
    for (float& radius : m_radius)
        radius = 0.1f * scale;
}

void ovZivuvodTrailRings::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The cast drops the fraction: at 0.25 s, 76.5 * 0.25 / 0.5 = 38.25 gives 38. From 0.5 s on
    // the alpha stays at 76.
    const uint32_t alpha = m_elapsed < c_fadeTime
                               ? static_cast<uint32_t>(static_cast<int32_t>(76.5f * m_elapsed / c_fadeTime))
                               : c_fullAlpha;
    for (int32_t r = 0; r < c_rings; ++r)
    {
        m_tilt[r] = c_trailRingsTilts[r] * c_trailRingsDegree;
        // With the shot's scale of 0.1 the bands run from 0.1 to 0.8 wide.
        m_bandWidth[r] = static_cast<float>(r + 1) * m_scale;
        m_textureOffset[r] = mlVector2D(m_elapsed * c_trailRingsScroll[r], 0.0f);
        // White with the alpha in the top byte: 38 gives 0x26FFFFFF.
        m_colour[r] = alpha << 24 | 0xFFFFFFu;
    }
}

// Projectile.

ovZivuvodShortProjectile::ovZivuvodShortProjectile() : m_staticLogic(new ovProjectileLogicStatic)
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    // Both pointers name one object, and the base deletes it through m_logic; m_staticLogic must
    // not be deleted as well.
    m_logic = m_staticLogic;
    m_damage = new ovConstantDamage;
}

// The base deletes the logic. A shot still in flight when its store goes stops its sustain.
ovZivuvodShortProjectile::~ovZivuvodShortProjectile()
{
    // Has to happen in this destructor: once the base's runs, this class's override can no longer
    // be reached.
    ReleaseSound();
}

spTexture* ovZivuvodShortProjectile::TrailTexture() const
{
    return ovEnemyWeaponTexture(m_side == 1 ? "ZivuvodLaserTrail2" : "ZivuvodShortLaserTrail");
}

void ovZivuvodShortProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                     const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    const mlVector3D forward = orientation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    m_rings = ovScheduledObjectArchive_FindFreeObject<ovZivuvodTrailRings>();
    if (m_rings != nullptr)
    {
        m_rings->Begin(position, forward, c_ringScale);
        // Set for both sides, since a reused cone still has the block of its last shot.
        m_rings->UseSecondBlock(m_side == 1);
    }
    // Only a trail that got its stem is kept.
    m_trail = ovStartBehaviour<ovParticleEmitterBehaviour_ZivuvodTrail2>(
        ovGraphicsEventsManager::EventType_ZivuvodTrail2, position, TrailTexture());
}

bool ovZivuvodShortProjectile::Update(float dt)
{
    // Once the base reports the end, the followers are no longer moved.
    if (!ovProjectileBase::Update(dt))
        return false;
    if (m_rings != nullptr)
    {
        m_rings->m_centre = GetPosition();
        m_rings->m_normal = GetOrientation().TransformVector(mlVector3D(-1.0f, 0.0f, 0.0f));
    }
    // The stem is tested again at each use, not just at the start, before anything is written to
    // the trail.
    if (m_trail != nullptr && m_trail->GetStem() != nullptr)
    {
        m_trail->m_velocityFactor = c_trailVelocityFactor;
        m_trail->SetAttachedObjectPosition(GetPosition());
    }
    return true;
}

void ovZivuvodShortProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    if (m_rings != nullptr)
        m_rings->End();
    // Forgotten after End, so this shot cannot move rings that another has taken since.
    m_rings = nullptr;
    if (m_trail != nullptr && m_trail->GetStem() != nullptr)
    {
        m_trail->GetStem()->EnableRelease(false);
        m_trail->GetStem()->SetReleaseVelocity(mlVector3DZero);
    }
    m_trail = nullptr;
}

void ovZivuvodShortProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovParticleEmitterBehaviour_SmokePuff::Occur(event.m_position);
}

void ovZivuvodShortProjectile::TriggerSound(const mlVector3D& position)
{
    ovLoopingSoundPlayer* loops = ovLoopingSoundPlayer::s_instance;
    if (loops == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    // The voice number is kept for moving and stopping the loop; the attack sound below is not
    // tracked.
    m_voice = loops->PlayVoice(ovSoundList::Zivuvod_Weapon_Sustain, position, false, c_soundPriority);
    ovOneShotSoundPlayer* sounds = ovOneShotSoundPlayer::s_instance;
    if (sounds == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    sounds->PlayVoice(ovSoundList::Zivuvod_Short_Weapon_Attack, position, c_soundPriority);
}

void ovZivuvodShortProjectile::UpdateSoundPosition(const mlVector3D& position)
{
    ovLoopingSoundPlayer* loops = ovLoopingSoundPlayer::s_instance;
    if (loops != nullptr && m_voice != 0)
        loops->SetVoicePosition(m_voice, position);
}

void ovZivuvodShortProjectile::ReleaseSound()
{
    ovLoopingSoundPlayer* loops = ovLoopingSoundPlayer::s_instance;
    if (loops != nullptr && m_voice != 0)
        loops->StopVoice(m_voice);
    // 0 means no voice, so a second release, such as the destructor's, does nothing.
    m_voice = 0;
}
