#pragma once
// Where a super-cannon shell explodes. Level 0 is a rocket explosion: a streaky plasma glow, a glowing
// sphere flash, a fan of bouncing sparks, seven glowing fragments thrown out of the blast, a ring of
// smoke fading in, a camera shake and light. Level 1 is a laser impact on the ground below the hit: a
// sparkle, a streaky glow, a camera shake and light. Other levels show nothing. The effect holds no
// state; every piece it starts is pooled, skipped when none is free, and ends by itself.

#include "game/weapons/OV_ImpactEffectBase.h"

#include "support/ML_Vector.h"

class ovMechSuperCannonImpactEffect : public ovImpactEffectBase
{
public:
    static constexpr int c_fragmentCount = 7;
    static constexpr float c_shakeSize = 3.0f;

    // Level 0: the rocket explosion at the event; level 1: the laser impact on the ground below it.
    static void Occur(const ImpactEvent& event);
    static void OccurRocketExplosion(const ImpactEvent& event);
    static void OccurLaserImpact(const mlVector3D& position, const mlVector4D& plane);
    // Two point lights at the position, stronger for a laser impact.
    static void DynamicLight(const mlVector3D& position, bool laser);
    // View 0's shake, 3 along the direction from the position to its camera.
    static void ShakeCamera(const mlVector3D& position);
};
