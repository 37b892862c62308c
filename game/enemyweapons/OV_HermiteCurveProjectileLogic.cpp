#include "game/enemyweapons/OV_HermiteCurveProjectileLogic.h"

#include "game/weapons/OV_WeaponRecord.h"

#include "files/OV_Serialise.h"

namespace
{

const mlVector3D c_hermiteDefaultBias(0.0f, 0.0f, 8.0f);

// A vector under its key, as "( x y z )"; false, at the block's end, when the stream is not good.
bool RecordVector(hrSerialiser& s, const char* key, mlVector3D& value)
{
    if (!s.Good())
    {
        s.SeekBlockEnd();
        return false;
    }
    s.TextLabel(key);
    s.TextFormatting("\t");
    ovSerialise(s, value);
    return true;
}

mlVector3D HermiteUnit(mlVector3D v)
{
    v.Normalise();
    return v;
}

} // namespace

bool ovHermiteCurveProjectileLogicStaticData::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, "HermiteCurveLogicBlock") &&
           RecordVector(s, "InitialVelocityBias", m_initialVelocityBias) &&
           RecordVector(s, "FinalPosition", m_finalPosition) &&
           ovWeaponRecord::Value(s, "TravelTime", m_travelTime) && ovWeaponRecord::End(s);
}

void ovHermiteCurveProjectileLogicStaticData::SetDefault()
{
    m_initialVelocityBias = c_hermiteDefaultBias;
    m_finalPosition = mlVector3DZero;
    m_travelTime = ovHermiteCurveProjectileLogic::c_defaultTravelTime;
}

void ovHermiteCurveProjectileLogic::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    m_elapsedTime = 0.0f;
    m_travelTime = ovHermiteCurveProjectileLogic::c_defaultTravelTime;
    mlVector3D bias = c_hermiteDefaultBias;
    mlVector3D end = mlVector3DZero;
    // The reference axis comes from the default end point, before the record is read.
    const mlVector3D axis = HermiteUnit(end - position);
    if (const auto* record = static_cast<const ovHermiteCurveProjectileLogicStaticData*>(m_staticData))
    {
        bias = record->m_initialVelocityBias;
        end = record->m_finalPosition;
        m_travelTime = record->m_travelTime;
    }
    const mlVector3D chord = end - position;
    const mlVector3D along = axis * (chord * axis);
    // A cross part at rounding size is none: an end on the axis arrives without speed.
    mlVector3D cross = chord - along;
    if (cross.MagnitudeSquared() <= 1e-10f * chord.MagnitudeSquared())
        cross = mlVector3DZero;
    const mlVector3D across = HermiteUnit(cross);
    m_curve = utHermiteCurveSegment({position, bias + along}, {end, across * (chord * across)});
}

bool ovHermiteCurveProjectileLogic::Update(float dt)
{
    m_elapsedTime += dt;
    // No time to travel: the flight is over at once, at the end point.
    const float t = m_travelTime > 0.0f ? m_elapsedTime / m_travelTime : 1.0f;
    const utHermiteBase::Point point = m_curve(t);
    m_position = point.position;
    m_orientation = mlQuaternionFromVectorRotation(mlVectorX, HermiteUnit(point.tangent));
    return m_travelTime > 0.0f && m_elapsedTime < m_travelTime;
}
