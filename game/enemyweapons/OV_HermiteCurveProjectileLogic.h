#pragma once
// A lob along one cubic Hermite segment from the launch point to a fixed end point in a fixed travel
// time, the projectile turned to face along the curve. The record gives the end point, a bias added
// to the launch tangent (8 straight up by default) and the travel time.

#include "game/weapons/OV_ProjectileLogicBase.h"

#include "support/UT_HermiteSegment.h"

// "HermiteCurveLogicBlock": "InitialVelocityBias" ( 0 0 8 ), "FinalPosition" ( 0 0 0 ),
// "TravelTime" (0.75).
class ovHermiteCurveProjectileLogicStaticData : public ovProjectileLogicStaticData
{
public:
    // Fails whole, at the block's end, at the first value the stream cannot give.
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    mlVector3D m_initialVelocityBias{0.0f, 0.0f, 8.0f};
    mlVector3D m_finalPosition{0.0f, 0.0f, 0.0f};
    float m_travelTime = 0.75f;
};

class ovHermiteCurveProjectileLogic : public ovProjectileLogicBase
{
public:
    static constexpr float c_defaultTravelTime = 0.75f;

    // Active at the origin; the identity curve; travel time 1.
    ovHermiteCurveProjectileLogic() { m_active = true; }

    // The curve from the start to the record's end point (the world origin without a record): the
    // launch tangent is the bias plus the chord's part along the direction from the start to the
    // origin, the end tangent the chord's part across it.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    // The place at elapsed / travel time (not clamped), turned so +x lies along the tangent; false
    // from the step that reaches the travel time. A travel time of 0 or below ends the flight at the
    // first step, at the end point.
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override
    {
        return new ovHermiteCurveProjectileLogicStaticData;
    }

    const utHermiteCurveSegment& GetCurve() const { return m_curve; }
    float GetElapsedTime() const { return m_elapsedTime; }
    float GetTravelTime() const { return m_travelTime; }

private:
    utHermiteCurveSegment m_curve;
    float m_elapsedTime = 0.0f;
    float m_travelTime = 1.0f;
};
