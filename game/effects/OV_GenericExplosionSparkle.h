#pragma once
// An explosion made in the modelling tool, lent by the sparkle manager (kinds 14 and 15): an actor of
// the kind's generic model, scaled by 0.7, that plays its animation once and carries an effect group
// "EffectGroup_exp" whose first two effects take the blend the caller asks for. The sparkle switches
// itself off when the animation has finished.

#include "game/effects/OV_SparkleBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationActor;
class bkAnimationController;
class ovSparkleGenericModel;

class ovGenericExplosionSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovGenericExplosionSparkle)

public:
    static constexpr float c_actorScale = 0.7f;

    // Parked: the model's actor (when it makes one) as the first child, drawn without colour blending
    // of depth, its controller set to play once and hold.
    ovGenericExplosionSparkle(ovSparkleManager* manager, ovSparkleGenericModel& model);
    // Deletes the actor.
    ~ovGenericExplosionSparkle() override;

    ovGenericExplosionSparkle(const ovGenericExplosionSparkle&) = delete;
    ovGenericExplosionSparkle& operator=(const ovGenericExplosionSparkle&) = delete;

    // A sparkle of the type at the place; when it is an explosion sparkle with an effect group
    // "EffectGroup_exp", that group's first two effects take the blend. Nothing when none is free.
    static void Occur(int32_t type, const mlVector3D& position, const mlQuaternion& orientation, float scale,
                      int32_t pixelBlendMode);

    // The scene update does not descend into the sparkle: it is driven through UpdateSparkle.
    void Update() override {}
    // Off once the animation has finished.
    void UpdateSparkle(float dt) override;
    // The base's, then the animation from time 0 playing (or stopped), the actor shown (or hidden) and
    // the explosion's effects back to alpha blending.
    void SetActive(bool on) override;

    bkAnimationActor* GetActor() const { return m_actor; }
    bkAnimationController* GetController() const { return m_controller; }

private:
    // The first two effects of the tree's "EffectGroup_exp" take the blend; nothing without it.
    void SetExplosionBlend(int32_t pixelBlendMode);

    bkAnimationActor* m_actor = nullptr;
    bkAnimationController* m_controller = nullptr;
};
