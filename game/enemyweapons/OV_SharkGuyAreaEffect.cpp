/*
 * Sends out a projectile drawn as an additive model, with shrinking, fading copies of a tail model
 * behind it. The projectile borrows its trail and starts a particle behaviour in Setup, passes its
 * place to both in Update, and lets go of both in Cleanup. The two models come from the archive
 * through LoadAdditive and go back through Release, and a missing one just leaves its part
 * undrawn. The trail redraws a single model for all copies, setting brightness and scale from each
 * copy's age.
 */
#include "game/enemyweapons/OV_SharkGuyAreaEffect.h"

#include "game/core/OV_CollisionManager.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_EnemyProjectileTrails.h"
#include "game/weapons/OV_DamageModels.h"

#include "render/scene/SP_MeshSurface.h"

#include <cmath>
#include <vector>

namespace
{

constexpr char c_sharkFolder[] = "/weapons/SharkGuyAreaEffect/";
constexpr int32_t c_sharkLoadFlags = 16;
// This is half of pi, so the sine in CopyScale and CopyBrightness climbs from 0 to 1 over one life
// time.
constexpr float c_halfTurn = 1.5707964f;

// A model of the folder, depth writes cleared and added onto what is behind it; null when missing.
spSceneNode* LoadAdditive(const char* name)
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (archive == nullptr)
        return nullptr;
    spSceneNode* model =
        archive->Load(ovModelDescription(kswString(name), kswString(c_sharkFolder), c_sharkLoadFlags, ovManagedNodeType_None));
    if (model == nullptr)
        return nullptr;
    ovDepthWriteClearBehaviour::ApplyToSceneTree(*model);
    ovSceneNodeUtil::SetPixelBlendTree(*model, spPixelBlendMode_AddAlpha);
    return model;
}

// The caller's pointer is cleared even when the archive is gone, so releasing twice does nothing.
void Release(spSceneNode*& model)
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (model != nullptr && archive != nullptr)
        archive->ReleaseModel(*model);
    model = nullptr;
}

} // namespace

// Visual.

ovSharkGuyAreaEffectVisualStaticData::~ovSharkGuyAreaEffectVisualStaticData()
{
    Release(m_model);
}

void ovSharkGuyAreaEffectVisualStaticData::Construct()
{
    // Loaded once and then kept; after a failed load the next call tries again.
    if (m_model == nullptr)
        m_model = LoadAdditive("SharkProjectile");
}

void ovSharkGuyAreaEffectVisual::Render(const mlVector3D& position, const mlQuaternion& orientation) const
{
    const auto* data = static_cast<const ovSharkGuyAreaEffectVisualStaticData*>(m_staticData);
    if (data == nullptr || data->m_model == nullptr)
        return;
    ovWeaponVisualUtility::RenderSceneNodeAtPosition(data->m_model, position, orientation, c_scale);
}

void ovSharkGuyAreaEffectVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    // Centred 0.8 up the z axis with radius 0.5, the sphere covers heights from 0.3 to 1.3 and
    // stays clear of the projectile's origin.
    offset = mlVector3D(0.0f, 0.0f, 0.8f);
    radius = 0.5f;
}

// Trail.

ovSharkGuyAreaEffectTrail::ovSharkGuyAreaEffectTrail() : ovWeaponProjectileTrailBase(c_capacity, c_lifetime)
{
    m_model = LoadAdditive("SharkTail");
    // The node belongs to m_model and is not released separately. It can be null even when the
    // model loaded, so Render checks both before DrawCopy uses them.
    if (m_model != nullptr)
        m_tailNode = m_model->FindNode("Sharkguy_Tail");
}

ovSharkGuyAreaEffectTrail::~ovSharkGuyAreaEffectTrail()
{
    Release(m_model);
}

void ovSharkGuyAreaEffectTrail::Setup(ovProjectileBase* projectile)
{
    ovWeaponProjectileTrailBase::Setup(projectile);
    // Read once at launch: all copies keep this orientation, even if the projectile turns later.
    if (projectile != nullptr)
        m_orientation = projectile->GetOrientation();
}

float ovSharkGuyAreaEffectTrail::CopyScale(float age)
{
    // The copy starts at c_largest and shrinks fastest while young: at half its life the sine is
    // 0.71, so 71 percent of c_shrink is already gone.
    return c_largest - c_shrink * std::sin(c_halfTurn * age / c_lifetime);
}

float ovSharkGuyAreaEffectTrail::CopyBrightness(float age)
{
    // Falls from 1 to 0.5 at a third of the life time and to 0 at its end, where an added-up copy
    // no longer shows.
    return 1.0f - std::sin(c_halfTurn * age / c_lifetime);
}

void ovSharkGuyAreaEffectTrail::DrawCopy(const mlVector3D& position, float age)
{
    // Past the life time the sine falls again and the copy would light up once more: at 1.5 life
    // times the brightness would be back at about 0.29.
    if (age > c_lifetime)
        return;
    const float brightness = CopyBrightness(age);
    std::vector<spMeshSurface*> surfaces;
    // All copies share the state blocks of this one model, so the brightness must be set again
    // right before each draw. Alpha stays 1 and the fade is in the colour alone.
    ovFindNodesOfType(*m_tailNode, surfaces);
    for (spMeshSurface* surface : surfaces)
        for (int e = 0; e < surface->GetElementCount(); ++e)
            if (void* block = surface->GetElement(e).GetStateBlock())
                ovRenderStateBlock_SetMaterialDiffuseNoOpacity(block, spColor(brightness, brightness, brightness, 1.0f));
    ovWeaponVisualUtility::RenderSceneNodeAtPosition(m_model, position, m_orientation, CopyScale(age));
}

void ovSharkGuyAreaEffectTrail::Render()
{
    const int32_t count = m_points.GetCount();
    if (count < 2 || m_model == nullptr || m_tailNode == nullptr)
        return;
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        const ovProjectileTrailBasePoint& from = m_points[i];
        const ovProjectileTrailBasePoint& to = m_points[i + 1];
        // Each pair of points gives two copies, one at the first point and one halfway: ages 0.2
        // and 0.1 draw copies aged 0.2 and 0.15. The last point gets no copy until another follows
        // it.
        const mlVector3D half = (to.m_position - from.m_position) * 0.5f;
        // Points at the same place are skipped, since copies stacked there would add up to a
        // bright spot.
        if (half.x == 0.0f && half.y == 0.0f && half.z == 0.0f)
            continue;
        mlVector3D p = from.m_position;
        float age = from.m_age;
        for (int k = 0; k < 2; ++k)
        {
            DrawCopy(p, age);
            p += half;
            age += (to.m_age - from.m_age) * 0.5f;
        }
    }
}

// Projectile.

ovSharkGuyAreaEffectProjectile::ovSharkGuyAreaEffectProjectile()
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    m_logic = new ovProjectileLogicGroundRunner;
    m_visual = new ovSharkGuyAreaEffectVisual;
    m_damage = new ovConstantDamage;
    DisableCollision();
}

void ovSharkGuyAreaEffectProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                           const mlQuaternion& orientation)
{
    // The base launch goes first, because the behaviour starts at GetPosition and the trail copies
    // the projectile's orientation.
    ovProjectileBase::Setup(weapon, position, orientation);
    ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance();
    m_trail = trails != nullptr ? trails->GetTrail(ovWeaponTrailManager::TrailType_SharkGuyAreaEffect) : nullptr;
    m_trailBehaviour = ovStartBehaviour<ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail>(
        ovGraphicsEventsManager::EventType_SharkGuyAreaEffectTrail, GetPosition());
    if (m_trail != nullptr)
        m_trail->Setup(this);
}

bool ovSharkGuyAreaEffectProjectile::Update(float dt)
{
    // On the step that ends the flight, neither the behaviour nor the trail receives a new place.
    if (!ovProjectileBase::Update(dt))
        return false;
    if (m_trailBehaviour != nullptr)
        m_trailBehaviour->SetAttachedObjectPosition(GetPosition());
    if (m_trail != nullptr && m_trail->IsActive())
        m_trail->AddPoint(GetPosition());
    return true;
}

void ovSharkGuyAreaEffectProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    if (m_trail != nullptr)
        m_trail->Cleanup();
    m_trail = nullptr;
    if (m_trailBehaviour != nullptr && m_trailBehaviour->GetStem() != nullptr)
    {
        // The behaviour is not deleted here: its stem is told to stop releasing, and then only the
        // pointer is dropped. A behaviour without a stem is simply forgotten.
        m_trailBehaviour->GetStem()->EnableRelease(false);
        m_trailBehaviour->GetStem()->SetReleaseVelocity(mlVector3DZero);
    }
    m_trailBehaviour = nullptr;
}
