#pragma once
// A trajectory that runs along the ground: set down on the ground under its start, turned to a level
// heading, it slides forwards at a speed that grows by a constant acceleration until it has covered its
// range. Its height stays that of its start's ground: it does not follow slopes.
//
// "GroundRunnerWeaponBlock": "GroundRunnerWeaponSpeed:", "GroundRunnerWeaponAcceleration:" and
// "GroundRunnerWeaponRange:".

#include "game/weapons/OV_ProjectileLogicBase.h"

#include "support/KSW_String.h"

class ovProjectileLogicGroundRunnerStaticData : public ovProjectileLogicStaticData
{
public:
    static const kswString c_blockString;
    static const kswString c_speedString;
    static const kswString c_accelerationString;
    static const kswString c_rangeString;

    // The creation values: speed 1, acceleration 1, range 1000.
    ovProjectileLogicGroundRunnerStaticData() = default;
    // False, with the defaults, when the stream is not good or a line breaks.
    bool Serialise(hrSerialiser& s) override;
    // Speed 1, acceleration 0, range 100.
    void SetDefault() override;

    float m_speed = 1.0f;
    float m_acceleration = 1.0f;
    float m_range = 1000.0f;
};

class ovProjectileLogicGroundRunner : public ovProjectileLogicBase
{
public:
    // Active, on the ground under the position, turned to the level heading of the orientation's x axis;
    // the record's speed (1 without one), nothing travelled. A vertical x axis has no level heading: the
    // runner then stays where it is and ends at its first update.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    // Inactive: true, unchanged. Otherwise a step along the heading; true while the distance travelled is
    // below the range (the speed then grows), false on the step that reaches it.
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override { return new ovProjectileLogicGroundRunnerStaticData; }

    float GetSpeed() const { return m_speed; }
    float GetDistanceTravelled() const { return m_distanceTravelled; }
    bool HasHeading() const { return m_hasHeading; }

private:
    float m_speed = 0.0f;
    float m_distanceTravelled = 0.0f;
    bool m_hasHeading = false;
};
