/*
 * Gives a laser bolt its look, trail, sounds and impact effect on top of the base projectile. The
 * constructor supplies the logic, visual and damage; Setup borrows a trail from the manager,
 * Update feeds it the bolt's places, and Cleanup lets it go. The visual draws from a static data
 * record holding the star's state block and the flare model, and still works when the record or
 * the model is absent. All bolts share one impact state block, kept alive by a count of living
 * bolts.
 */
#include "game/enemyweapons/OV_RuvazuvaLaserProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "render/scene/SP_SceneNode.h"
#include "support/KSW_Fatal.h"
#include "support/UT_CatmullRomSpline1D.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

constexpr float c_degree = 0.017453292f;
constexpr float c_pi = 3.14159265f;
constexpr int32_t c_modelLoadFlags = 16;
constexpr int32_t c_trailSubdivisions = 30;
constexpr float c_trailHead = 0.3f;
constexpr float c_trailTail = 0.1f;

const kswString c_block("RuvazuvaLaserBlock");
const kswString c_radiusKey("RuvazuvaLaserRadius:");

// The noise is sampled at absolute coordinates, so places mirrored across an axis get the same
// value: (-2, 3, 1) reads as (2, 3, 1).
float Noise(const mlVector3D& v)
{
    return utNoise::GetNoise(mlVector3D(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)));
}

ovLoopingSoundPlayer& LoopingPlayer()
{
    ovLoopingSoundPlayer* sounds = ovLoopingSoundPlayer::s_instance;
    if (sounds == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    return *sounds;
}

void PlayExplosion(const mlVector3D& position)
{
    ovOneShotSoundPlayer* sounds = ovOneShotSoundPlayer::s_instance;
    if (sounds == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    sounds->PlayVoice(ovSoundList::Rocket_Explode, position, 5);
}

} // namespace

// Records.

bool ovRuvazuvaLaserVisualTraits::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, c_block.c_str()) && ovWeaponRecord::Value(s, c_radiusKey.c_str(), m_radius) &&
           ovWeaponRecord::End(s);
}

// The block is built from m_boltTexture, which works because the class declares the texture before
// the block; members are initialised in that order.
ovRuvazuvaLaserStaticData::ovRuvazuvaLaserStaticData()
    : m_boltTexture(ovEnemyWeaponTexture("perengorbolt")),
      m_boltBlock(ovWeaponVisualUtility::BuildAdditiveStateBlock(m_boltTexture))
{
}

ovRuvazuvaLaserStaticData::~ovRuvazuvaLaserStaticData()
{
    // The block belongs to this record and is deleted, while the model came from the archive and
    // is handed back to it. If the archive is already gone, the model pointer is left alone.
    delete m_boltBlock;
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (m_flareModel != nullptr && archive != nullptr)
        archive->ReleaseModel(*m_flareModel);
}

void ovRuvazuvaLaserStaticData::Construct()
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    // A second call keeps the model already held instead of loading it again. Without an archive
    // or a model the record stays usable, and Render then draws the star alone.
    if (archive == nullptr || m_flareModel != nullptr)
        return;
    m_flareModel = archive->Load(ovModelDescription(kswString("peren_flare"), kswString(""), c_modelLoadFlags,
                                                    ovManagedNodeType_None));
    if (m_flareModel == nullptr)
        return;
    m_flareModel->SetScale(1.0f);
    // The flare is added onto the picture, so it must not write depth, or it would hide things
    // drawn behind it later.
    ovDepthWriteClearBehaviour::ApplyToSceneTree(*m_flareModel);
    ovSceneNodeUtil::SetPixelBlendTree(*m_flareModel, spPixelBlendMode_AddAlpha);
    m_flareModel->SetAttribute(spSceneNodeAttribute_Visible, true);
}

// Visual.

void ovRuvazuvaLaserVisual::BuildStar(const mlVector3D& p, const mlVector3D& r, const mlVector3D& u,
                                      spPrimitiveVertex (&vertices)[c_starVertices])
{
    // The centre has the texture coordinates (c, e). Going sideways raises u to e and going up or
    // down lowers v to c, so a corner is (e, c) on all four sides and one quarter of the flare
    // serves the whole star. The ninth rim entry repeats the first to close the ring.
    const float c = c_near;
    const float e = c_far;
    struct Corner
    {
        mlVector3D position;
        float u, v;
    };
    // Every other vertex is the centre; the rim runs round from up-right.
    const Corner rim[9] = {{p + r + u, e, c}, {p + u, c, c},     {p - r + u, e, c}, {p - r, e, e}, {p - r - u, e, c},
                           {p - u, c, c},     {p + r - u, e, c}, {p + r, e, e},     {p + r + u, e, c}};
    // The strip alternates centre and rim. Of its 16 triangles, the 8 that contain the centre
    // twice have no area, and the other 8 each join the centre to two neighbouring rim points.
    for (int i = 0; i < 9; ++i)
    {
        spPrimitiveVertex& centre = vertices[2 * i];
        centre.x = p.x;
        centre.y = p.y;
        centre.z = p.z;
        centre.u = c;
        centre.v = e;
        centre.colour = 0xFFFFFFFFu;
        spPrimitiveVertex& edge = vertices[2 * i + 1];
        edge.x = rim[i].position.x;
        edge.y = rim[i].position.y;
        edge.z = rim[i].position.z;
        edge.u = rim[i].u;
        edge.v = rim[i].v;
        edge.colour = 0xFFFFFFFFu;
    }
}

void ovRuvazuvaLaserVisual::RenderFlare(const mlVector3D& position) const
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const auto* data = static_cast<const ovRuvazuvaLaserStaticData*>(m_staticData);
    const float radius = data != nullptr ? data->m_traits.m_radius : 1.0f;
    spPrimitiveVertex vertices[c_starVertices];
    // The camera's own axes span the star, so it faces the viewer whatever way the bolt flies.
    // With radius 2 the side points lie 2 units from the centre.
    BuildStar(position, info->GetCameraLeft() * radius, info->GetCameraUp() * radius, vertices);
    {
        // The braces end the renderer's life here, so its destructor has run before the
        // depth-write option is reset below.
        ovPrimitiveRenderer renderer(data != nullptr ? data->m_boltBlock : nullptr);
        renderer(spRenderPrimitive_TriangleStrip, vertices, c_starVertices);
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

mlQuaternion ovRuvazuvaLaserVisual::NextSpin() const
{
    // Each angle is a whole number of degrees from 0 to 359: a draw of 725 gives 5 degrees, about
    // 0.087 radians. The generator is mutable, so even the const Render advances it by three
    // draws, and separate statements keep their order fixed. Every visual starts from the same
    // seed and so runs through the same sequence.
    const float x = static_cast<float>(m_spin.Get() % 360u) * c_degree;
    const float y = static_cast<float>(m_spin.Get() % 360u) * c_degree;
    const float z = static_cast<float>(m_spin.Get() % 360u) * c_degree;
    return mlQuaternion(mlVectorX, x) * mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), y) * mlQuaternion(mlVectorZ, z);
}

void ovRuvazuvaLaserVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    RenderFlare(position);
    const auto* data = static_cast<const ovRuvazuvaLaserStaticData*>(m_staticData);
    // Drawn even when there is no model to spin, so the sequence moves on equally with each
    // render.
    const mlQuaternion spin = NextSpin();
    if (data != nullptr && data->m_flareModel != nullptr)
        ovWeaponVisualUtility::RenderSceneNodeAtPosition(data->m_flareModel, position, spin, c_modelScale);
}

void ovRuvazuvaLaserVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    // Practically a point at the bolt's origin; the sphere does not follow the radius the star is
    // drawn with.
    offset = mlVector3DZero;
    radius = 0.001f;
}

// Trail.

ovRuvazuvaBoltTrail::ovRuvazuvaBoltTrail() : ovSpriteTrail(c_capacity, c_maximumAge)
{
    m_stateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture("RuvazuvaLaserTrail"));
    m_headSize = c_trailHead;
    m_tailSize = c_trailTail;
    m_subdivisions = c_trailSubdivisions;
}

mlVector3D ovRuvazuvaBoltTrail::SpriteOffset(const mlVector3D& p, const mlVector3D& q, const mlVector3D& s, float t)
{
    // The push grows from 0 for a fresh sprite to about 0.14 at t 0.5 and 0.4 at t 1. Since p and
    // q are fixed for a section, its sprites share the x and y noise, and only the z noise changes
    // from sprite to sprite.
    const float reach = 0.4f * t * std::sin(t * c_pi * 0.5f);
    return mlVector3D(Noise(p * 25.0f), Noise(q * 50.0f), Noise(s * 15.0f)) * reach;
}

void ovRuvazuvaBoltTrail::Render()
{
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
    const int32_t count = m_points.GetCount();
    const float steps = static_cast<float>(m_subdivisions);
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        const ovProjectileTrailBasePoint& older = m_points[i];
        const ovProjectileTrailBasePoint& newer = m_points[i + 1];
        const mlVector3D& p = older.m_position;
        const mlVector3D& q = newer.m_position;
        // Two points at the same place would stack a whole section of sprites on one spot, where
        // adding them up would make a bright blob.
        if (p.x == q.x && p.y == q.y && p.z == q.z)
            continue;
        // Sprites start at p and stop one step short of q, which opens the next section. Over 3
        // units with 30 steps they stand 0.1 apart and the last is at 2.9; the newest point itself
        // gets none.
        const mlVector3D step = (q - p) * (1.0f / steps);
        const float ageStep = (newer.m_age - older.m_age) / steps;
        mlVector3D place = p;
        float age = older.m_age;
        for (int32_t k = 0; k < m_subdivisions; ++k, place += step, age += ageStep)
        {
            // This skips the sprite but does not leave the loop: age falls towards the newer
            // point, so later sprites of the section can still be young enough. The loop header
            // goes on advancing place and age.
            if (age >= m_maximumAge)
                continue;
            const float t = age / m_maximumAge;
            // A negative t is held at full alpha, as a value above 1 would not fit the eight alpha
            // bits. For t 0.25, alpha is 0.75, which packs as 191, and the size is 0.25, between
            // tail 0.1 and head 0.3.
            const float alpha = t < 0.0f ? 1.0f : 1.0f - t;
            const uint32_t packed = static_cast<uint32_t>(255.0f * alpha) << 24 | 0x00FFFFFFu;
            stream.AddNativeColor(place + SpriteOffset(p, q, place, t), m_tailSize + (1.0f - t) * (m_headSize - m_tailSize),
                                  ovNativeColour(packed));
        }
    }
}

// Projectile.

ovGenericInterfaceReduced_RenderStateBlock* ovRuvazuvaLaserProjectile::s_impactStateBlock = nullptr;
int32_t ovRuvazuvaLaserProjectile::s_liveCount = 0;

ovRuvazuvaLaserProjectile::ovRuvazuvaLaserProjectile()
{
    // The count is tested before it is raised, so only a bolt built while no other lives creates
    // the block.
    if (s_liveCount++ == 0)
        s_impactStateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(nullptr);
    m_logic = new ovProjectileLogicStraight;
    m_visual = new ovRuvazuvaLaserVisual;
    m_damage = new ovConstantDamage;
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    DisableCollision();
}

ovRuvazuvaLaserProjectile::~ovRuvazuvaLaserProjectile()
{
    if (--s_liveCount != 0)
        return;
    delete s_impactStateBlock;
    // The null pointer keeps GetImpactStateBlock from returning a deleted block until a later bolt
    // builds a new one.
    s_impactStateBlock = nullptr;
}

void ovRuvazuvaLaserProjectile::ImpactSparkle(const ovImpactEffectBase::ImpactEvent& event)
{
    // Turns the sparkle's z axis onto the surface normal. The shared block exists here because
    // this bolt is itself counted.
    const mlQuaternion facing = mlQuaternionFromVectorRotation(mlVectorZ, event.m_normal);
    ovGeometryCircleSparkle::Occur(event.m_position, facing, s_impactStateBlock, nullptr, 0.3f, 1.0f, 0.0f, 0.2f, 0.1f,
                                   255u, 0xFFFFFFFFu, 30, c_catmullRomLinear, 0.0f, 0);
}

void ovRuvazuvaLaserProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ImpactSparkle(event);
}

void ovRuvazuvaLaserProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ImpactSparkle(event);
}

void ovRuvazuvaLaserProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance();
    m_trail = trails != nullptr ? trails->GetTrail(ovWeaponTrailManager::TrailType_RuvazuvaBolt) : nullptr;
    // The base launch comes before the trail's set-up, which is handed this bolt and may read its
    // pose.
    ovProjectileBase::Setup(weapon, position, orientation);
    if (m_trail != nullptr)
        m_trail->Setup(this);
}

void ovRuvazuvaLaserProjectile::Cleanup()
{
    // The trail fades out on its own.
    if (m_trail != nullptr)
        m_trail->Cleanup();
    // Forgetting the trail keeps a repeated Cleanup or a late Update from touching one this bolt
    // no longer holds.
    m_trail = nullptr;
    ovProjectileBase::Cleanup();
}

bool ovRuvazuvaLaserProjectile::Update(float dt)
{
    // The base moves the bolt first, so the trail gets the new place; a bolt that ends in this
    // step adds no point.
    const bool flying = ovProjectileBase::Update(dt);
    if (flying && m_trail != nullptr && m_trail->IsActive())
        m_trail->AddPoint(GetPosition());
    return flying;
}

void ovRuvazuvaLaserProjectile::TriggerSound(const mlVector3D& position)
{
    ovLoopingSoundPlayer& sounds = LoopingPlayer();
    // A launch over a voice still held lets the old one go first.
    if (m_loopingVoice != 0)
        sounds.StopVoice(m_loopingVoice);
    m_loopingVoice = sounds.PlayVoice(ovSoundList::Ruvazuva_Weapon_Homing, position, false, 5);
}

// Without a voice held (none started, or none was free) there is nothing to move or stop.
void ovRuvazuvaLaserProjectile::UpdateSoundPosition(const mlVector3D& position)
{
    if (m_loopingVoice != 0)
        LoopingPlayer().SetVoicePosition(m_loopingVoice, position);
}

void ovRuvazuvaLaserProjectile::ReleaseSound()
{
    if (m_loopingVoice != 0)
        LoopingPlayer().StopVoice(m_loopingVoice);
    // Zero stands for no voice, so a second release does nothing and later position updates are
    // ignored.
    m_loopingVoice = 0;
}

void ovRuvazuvaLaserProjectile::TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent& event)
{
    PlayExplosion(event.m_position);
}

void ovRuvazuvaLaserProjectile::TriggerCreatureImpactSound(const ovImpactEffectBase::ImpactEvent& event)
{
    PlayExplosion(event.m_position);
}
