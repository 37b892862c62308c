/*
 * Fires the mech's heavy shell and plays the show at its muzzle. A shot enters through
 * FireWeaponPrimary, whose base step starts the muzzle effect; the shell is then launched,
 * detached from the request and aimed. Initialise works out a muzzle frame (position, forward,
 * side, up) and the ground point, and the helpers that lay beams, plaques and flashes read that
 * frame from the members. Render later draws the stored beams, with colour and reach computed from
 * the elapsed time alone. The weapon level picks between two sets of shapes and timings
 * throughout.
 */
#include "game/enemyweapons/OV_MechSuperCannonWeapon.h"

#include "game/core/OV_CollisionManager.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/enemyweapons/OV_MechSuperCannonProjectile.h"
#include "game/enemyweapons/OV_MechSuperCannonSmokes.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"
#include "game/particles/behaviours/OV_SuperCannonFlareBehaviour.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "render/device/SP_Material.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

namespace
{

using Flash = ovSpriteBehaviour_GenericFlash;

// Takes the duration early so that the table in the constructor reads as texture, time, colours,
// radii; the flash's own constructor wants it after the radii.
Flash MakeFlash(const char* texture, float duration, const spColor& start, const spColor& end, float startRadius,
                float endRadius, Flash::FadeType fade, ovSpriteType type)
{
    return Flash(ovEffectTexture(texture), start, end, startRadius, endRadius, duration, fade, type, 0.0f);
}

// Builds the block that all beams share; the caller owns the result, and the effect's destructor
// deletes it.
ovGenericInterfaceReduced_RenderStateBlock* BeamBlock()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovEffectTexture("tongue"), spMaterialDefault, spPixelBlendMode_AddAlpha,
                       spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true, false);
    return builder.Build();
}

// The low eight bits of the integer part.
uint32_t BeamByte(float value)
{
    // The cast drops the fraction, so 76.5 gives 76, and the mask keeps a value above 255 from
    // spilling into the neighbouring byte of the packed colour: 256 would wrap to 0.
    return static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu;
}

} // namespace

// Muzzle effect.

ovWeaponMuzzleEffectMechSuperCannon::ovWeaponMuzzleEffectMechSuperCannon(ovWeaponBase* owner)
    : ovMuzzleEffectBase(owner, c_duration),
      m_groundSmoke(new ovParticleEmitterBehaviour_LargeRocketGroundSmoke(0.6f, ovEffectTexture("SmoothSmoke"))),
      m_beamBlock(BeamBlock()),
      m_flashes{MakeFlash("big_bastwave", 0.3f, spColor(0.3f, 0.3f, 1.0f, 0.4f), spColor(0.3f, 0.3f, 1.0f, 0.0f),
                          1.0f, 2.5f, Flash::FadeType_Linear, ovSpriteType_MirroredQuarters),
                MakeFlash("big_bastwave", 0.6f, spColor(0.3f, 0.3f, 1.0f, 0.4f), spColor(0.3f, 0.3f, 1.0f, 0.0f),
                          0.5f, 4.0f, Flash::FadeType_Linear, ovSpriteType_MirroredQuarters),
                MakeFlash("lensflare", 0.5f, spColor(0.3f, 0.3f, 1.0f, 1.0f), spColor(0.3f, 0.3f, 1.0f, 0.0f), 2.0f,
                          1.0f, Flash::FadeType_Square, ovSpriteType_Standard),
                MakeFlash("lensflare", 0.6f, spColor(0.3f, 0.3f, 1.0f, 1.0f), spColor(0.3f, 0.3f, 1.0f, 0.0f), 3.0f,
                          1.0f, Flash::FadeType_Square, ovSpriteType_Standard),
                MakeFlash("lensflare", 1.0f / 15.0f, spColor(1.0f, 1.0f, 1.0f, 0.5f), spColor(1.0f, 1.0f, 1.0f, 0.5f),
                          20.0f, 20.0f, Flash::FadeType_Linear, ovSpriteType_Standard)},
      m_ringTexture(ovEffectTexture("plasmaring")), m_twirlTexture(ovEffectTexture("warptwirl"))
{
}

ovWeaponMuzzleEffectMechSuperCannon::~ovWeaponMuzzleEffectMechSuperCannon()
{
    delete m_groundSmoke;
    delete m_beamBlock;
}

void ovWeaponMuzzleEffectMechSuperCannon::LayBeams(int32_t level)
{
    const mlVector3D& p = m_position;
    for (Beam& beam : m_beams)
    {
        if (level == 0)
        {
            // The two draws sit in named locals because C++ leaves the order of operands within
            // one expression open; this fixes which draw goes to side and which to up.
            const float a = ovEnemyWeaponDraw(-0.2f, 0.2f);
            const float b = ovEnemyWeaponDraw(-0.2f, 0.2f);
            beam.m_start = p + m_side * a + m_up * b - m_forward * 0.2f;
            // Left unnormalised on purpose, since Render multiplies it by the reach: lengths of
            // 0.75 to 1 at a reach of 8 give beams 6 to 8 long.
            beam.m_direction = m_forward * (0.75f + 0.25f * ovEnemyWeaponDraw(0.0f, 1.0f));
        }
        else
        {
            const float a = ovEnemyWeaponDraw(-1.0f, 1.0f);
            const float b = ovEnemyWeaponDraw(-1.0f, 1.0f);
            // The same a and b shift the start and tilt the direction, so a beam that starts to
            // one side also leans that way and the bundle fans out. With a = 1 and b = 0 the start
            // moves 0.25 along side and the direction becomes about 0.24 forward and 0.97 side.
            beam.m_start = p + m_side * (0.25f * a) + m_up * (0.25f * b) - m_forward * 0.2f;
            mlVector3D direction = m_forward * 0.25f + m_side * a + m_up * b;
            direction.NormaliseSafe();
            beam.m_direction = direction;
        }
        beam.m_width = 0.2f + 0.1f * ovEnemyWeaponDraw(0.0f, 1.0f);
    }
}

void ovWeaponMuzzleEffectMechSuperCannon::StartPlaques(int32_t level)
{
    spTexture* texture = level == 0 ? m_twirlTexture : m_ringTexture;
    const float startSize = level == 0 ? 0.25f : 0.5f;
    const float endSize = level == 0 ? 2.0f : 3.5f;
    for (int k = 0; k < c_plaqueCount; ++k)
    {
        const float u1 = ovEnemyWeaponDraw(0.0f, 1.0f);
        const float u2 = ovEnemyWeaponDraw(0.0f, 1.0f);
        // Tilts each plaque by up to 0.5 along side and up; the full forward part keeps the sum
        // from being zero before it is normalised.
        mlVector3D normal = m_forward + m_side * (u1 - 0.5f) + m_up * (u2 - 0.5f);
        normal.NormaliseSafe();
        // Level 0 staggers the start angles by 10 degrees, from 0 for the first plaque to 90 for
        // the tenth; level 1 starts them all at 0.
        const float startAngle = level == 0 ? static_cast<float>(k) * c_mlPi / 18.0f : 0.0f;
        if (auto* plaque = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>())
            plaque->Begin(m_position, normal, texture, startSize, endSize, startAngle, c_mlHalfPi,
                          spColor(1.0f, 1.0f, 1.0f, 0.25f), spColor(1.0f, 1.0f, 1.0f, 0.0f), utCommonEquation_Linear,
                          0.5f + 0.1f * static_cast<float>(k), ovSpriteType_Standard);
    }
}

void ovWeaponMuzzleEffectMechSuperCannon::StartFlashes()
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    for (int i = 0; i < c_flashCount; ++i)
    {
        // Each flash needs a sprite of its own, so a failed capture drops that flash and the loop
        // still tries the rest.
        ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr;
        if (sprite == nullptr)
            continue;
        // The first four sit 0.3 ahead of the muzzle; the last, the white one of radius 20, stays
        // at the muzzle itself.
        const mlVector3D at = i < 4 ? m_position + m_forward * 0.3f : m_position;
        m_flashes[i].Begin(*sprite, at, 1.0f);
    }
}

// Runs once per shot. A null request leaves the muzzle at the origin with identity orientation,
// and a missing owner counts as level 0.
void ovWeaponMuzzleEffectMechSuperCannon::Initialise(ovWeaponFireRequestBase* request)
{
    ovMuzzleEffectBase::Initialise(request);
    mlVector3D p = mlVector3DZero;
    mlQuaternion q = mlQuaternionIdentity;
    if (request != nullptr)
        request->GetPositionAndOrientation(p, q);
    const int32_t level = m_owner != nullptr ? m_owner->GetWeaponLevel() : 0;
    // Replaces the barrel's orientation with the turn that takes X to Z, so every later use of
    // forward points straight up wherever the barrel aims.
    if (level == 1)
        q = mlQuaternionFromVectorRotation(mlVectorX, mlVectorZ);

    // Where the line from the muzzle back along the barrel meets the ground; below the muzzle when the
    // barrel runs parallel to the ground.
    const mlVector4D plane = ovCollisionManager::CalculateGroundPlane(p);
    const mlVector3D n(plane.x, plane.y, plane.z);
    const mlVector3D f0 = q.TransformVector(mlVectorX);
    // Signed height over the plane, whose points satisfy n * x = w. Dividing it by the barrel's
    // component along the normal gives the distance to go back along the barrel: at height 3 over
    // level ground with f0 = (0.8, 0, 0.6) that is 3 / 0.6 = 5, which ends 4 behind the muzzle.
    const float above = n * p - plane.w;
    const float along = n * f0;
    // A zero here would divide by zero, so the fallback drops along world Z, and a plane with no Z
    // part leaves the point at the muzzle.
    if (along != 0.0f)
        m_ground = p - f0 * (above / along);
    else
        m_ground = plane.z != 0.0f ? p - mlVectorZ * (above / plane.z) : p;

    if (level == 1)
    {
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare>(
            ovGraphicsEventsManager::EventType_MechSuperCannonMuzzleFlare, p, f0);
        // There is one ground smoke per effect. While it still holds a stem, a new shot only
        // resets its timer, and the ring keeps the centre it began with.
        if (m_groundSmoke->GetStem() != nullptr)
            m_groundSmoke->Restart();
        else if (ovParticleGroupArchive* archive = ovParticleGroupArchive::s_instance)
        {
            if (ovParticleEmitterStem* stem = archive->FindStem(m_groundSmoke->Request()))
                m_groundSmoke->Begin(*stem, m_ground + mlVector3D(0.0f, 0.0f, c_groundSmokeLift));
        }
    }

    // A level other than 0 or 1 gets no lights, beams, particles or plaques, only the flashes.
    if (level == 0 || level == 1)
    {
        const bool up = level == 1;
        ovCreatePointLightSource(16, 2, p, spColor(0.45f, 0.55f, 0.55f, 2.0f), 25.0f, up ? 0.2f : 0.0f,
                                 up ? 0.75f : 0.1f, up ? 1.0f : 0.3f);
        ovCreatePointLightSource(6, 2, p, spColor(1.0f, 1.0f, 1.0f, 1.0f), 25.0f, up ? 0.2f : 0.0f,
                                 up ? 0.75f : 0.1f, up ? 1.0f : 0.3f);
    }

    // The frame has to be stored before the calls below, because LayBeams, StartPlaques and
    // StartFlashes take no position and read these members.
    m_position = p;
    m_forward = q.TransformVector(mlVectorX);
    m_side = q.TransformVector(mlVectorY);
    m_up = q.TransformVector(mlVectorZ);
    if (level == 0)
    {
        LayBeams(0);
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_SpiralAbsorb>(
            ovGraphicsEventsManager::EventType_SpiralAbsorb, p + m_forward * 0.5f, p, 0.6f);
        StartPlaques(0);
    }
    else if (level == 1)
    {
        LayBeams(1);
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_EnergySuckStars2>(
            ovGraphicsEventsManager::EventType_EnergySuckStars2, p, m_forward);
        StartPlaques(1);
    }
    StartFlashes();
}

// Only the top byte changes with t, from 25 at t = 0 to 178 at t = 1, so the packed value runs
// from 0x19334CFF to 0xB2334CFF.
uint32_t ovWeaponMuzzleEffectMechSuperCannon::BeamColour(float t)
{
    return BeamByte((0.1f + 0.6f * t) * 255.0f) << 24 | BeamByte(0.2f * 255.0f) << 16 | BeamByte(0.3f * 255.0f) << 8 |
           BeamByte(255.0f);
}

float ovWeaponMuzzleEffectMechSuperCannon::BeamReach(float t, int32_t level)
{
    // Level 0 shrinks from 8 to 4 and level 1 from 5.5 to 1; halfway they stand at 6 and 3.25.
    return level == 0 ? 8.0f - 4.0f * t : 5.5f - 4.5f * t;
}

void ovWeaponMuzzleEffectMechSuperCannon::Render()
{
    if (!m_active)
        return;
    const float t = m_elapsed / c_beamTime;
    // Written as a negated test so that a NaN also draws nothing.
    if (!(t <= 1.0f))
        return;
    m_beamBlock->Apply();
    const uint32_t colour = BeamColour(t);
    const float reach = BeamReach(t, m_owner != nullptr ? m_owner->GetWeaponLevel() : 0);
    for (const Beam& beam : m_beams)
        ovSimplePrimitives::DrawCylinderSprite(beam.m_start, beam.m_start + beam.m_direction * reach, beam.m_width,
                                               colour, m_beamBlock);
}

// Weapon.

mlVector3D ovMechSuperCannonWeapon::BarrelPosition(int32_t i)
{
    // Any index other than 0 gives the second barrel's offset.
    return i == 0 ? mlVector3DZero : mlVector3D(0.0248f, 2.844f, 0.016f);
}

ovMechSuperCannonWeapon::ovMechSuperCannonWeapon() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_MechSuperCannon)
{
    // The request already held by the base has a different form, so it is freed and replaced by
    // one with a slot per barrel.
    delete m_fireRequest;
    auto* request = new ovWeaponFireRequestMultiBarrel(this, c_barrelCount);
    for (int32_t i = 0; i < c_barrelCount; ++i)
    {
        request->Barrel(i).m_offset = BarrelPosition(i);
        request->Barrel(i).m_orientation = mlQuaternionIdentity;
    }
    m_fireRequest = request;
    SetFiringTraits(new ovProjectileWeaponFiringTraits);
    SetMuzzleEffect(new ovWeaponMuzzleEffectMechSuperCannon(this));
}

bool ovMechSuperCannonWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    // The cast is unchecked and relies on this weapon's requests carrying only this type of shell.
    auto* shell = static_cast<ovMechSuperCannonProjectile*>(request->GetProjectile());
    if (shell == nullptr)
        return false;
    shell->Setup(this, position, orientation);
    // The shell now flies on its own; clearing the pointer stops the request from handing the same
    // shell out again.
    request->SetProjectile(nullptr);
    // Reached only after a launch, so a refused shot does not count with the traits.
    if (m_firingTraits != nullptr)
        m_firingTraits->FireWeapon();
    ovPlayerManager* players = ovPlayerManager::Instance();
    // Without a player manager the shell is given a null target.
    shell->SetTarget(players != nullptr ? players->GetFirstPlayer() : nullptr);
    PlayFireSound(position);
    return true;
}

void ovMechSuperCannonWeapon::PlayFireSound(const mlVector3D& position)
{
    ovOneShotSoundPlayer* sounds = ovOneShotSoundPlayer::s_instance;
    if (sounds == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    sounds->PlayVoice(ovSoundList::Mech_SuperCannonFire, position, 5);
}
