#pragma once
// The SharkGuy's ground attack (weapon type SharkGuyAreaEffect): a shark fin ("SharkProjectile" of
// "/weapons/SharkGuyAreaEffect/") racing along the ground on the ground-runner logic, followed by a
// fading tail of tail models (trail type 4, "SharkTail" with its node "Sharkguy_Tail") and a misty
// trail of graphics event 114. Its hits show nothing of their own.

#include "game/enemyweapons/OV_GroundRunnerLogic.h"
#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponTrailManager.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include <cstdint>

class ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail;
class spSceneNode;

// The fin's model; nothing in the file.
class ovSharkGuyAreaEffectVisualStaticData : public ovWeaponVisualStaticData
{
public:
    ~ovSharkGuyAreaEffectVisualStaticData() override;
    // Loads the fin, its depth writes cleared and added onto what is behind it; null when it cannot load.
    void Construct() override;
    bool Serialise(hrSerialiser&) override { return true; }
    void SetDefault() override {}

    spSceneNode* m_model = nullptr;
};

class ovSharkGuyAreaEffectVisual : public ovWeaponVisualBase
{
public:
    static constexpr float c_scale = 0.1f;

    // The fin at a tenth of its size; nothing without its model.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovSharkGuyAreaEffectVisualStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // 0.8 up, radius 0.5.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;
};

// Tail copies between the recorded points, shrinking from 0.08 to 0.05 and fading to black (which the
// additive blend shows as fading out) over half a second.
class ovSharkGuyAreaEffectTrail : public ovWeaponProjectileTrailBase
{
public:
    OV_TYPE_RECORD(ovSharkGuyAreaEffectTrail)

    static constexpr int32_t c_capacity = 20;
    static constexpr float c_lifetime = 0.5f;
    static constexpr float c_largest = 0.08f;
    static constexpr float c_shrink = 0.03f;

    static ovWeaponProjectileTrailBase* Make() { return new ovSharkGuyAreaEffectTrail; }

    // Inactive; the tail model and its "Sharkguy_Tail" node, either null when missing.
    ovSharkGuyAreaEffectTrail();
    // Gives the model back.
    ~ovSharkGuyAreaEffectTrail() override;

    // The base's, and the projectile's heading kept.
    void Setup(ovProjectileBase* projectile) override;
    // Two tail copies between each pair of differing neighbours, oldest first; nothing below two points
    // or without the model or its tail node.
    void Render() override;

    // A copy's scale and brightness at the age.
    static float CopyScale(float age);
    static float CopyBrightness(float age);

    spSceneNode* GetModel() const { return m_model; }
    spSceneNode* GetTailNode() const { return m_tailNode; }

private:
    void DrawCopy(const mlVector3D& position, float age);

    spSceneNode* m_model = nullptr;
    spSceneNode* m_tailNode = nullptr;
    mlQuaternion m_orientation = mlQuaternionIdentity;
};

class ovSharkGuyAreaEffectProjectile : public ovProjectileBase
{
public:
    // An "AlienWeaponEntity" node (collision off), the ground runner, the fin and constant damage.
    ovSharkGuyAreaEffectProjectile();

    // The base's launch, a trail of type 4 when one is free, the mist (event 114) at the start.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The base's step; while running the mist keeps a tenth of the velocity and the trail a point.
    bool Update(float dt) override;
    // The base's clean-up, the trail's, and the mist's release off and still.
    void Cleanup() override;

    ovWeaponProjectileTrailBase* GetTrail() const { return m_trail; }
    ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail* GetTrailBehaviour() const { return m_trailBehaviour; }

private:
    ovWeaponProjectileTrailBase* m_trail = nullptr;
    ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail* m_trailBehaviour = nullptr;
};
