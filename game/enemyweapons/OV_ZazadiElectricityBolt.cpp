/*
 * Stores copies of a bolt's four points and its traits in a pooled object, so the caller's values
 * need not outlive the call to Begin.
 */
#include "game/enemyweapons/OV_ZazadiElectricityBolt.h"

ovScheduledObject* ovZazadiElectricityBolt::CreationMethod()
{
    return new ovZazadiElectricityBolt;
}

void ovZazadiElectricityBolt::Begin(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2,
                                    const mlVector3D& p3, const ovZazadiElectricityBoltTraits& traits)
{
    ovScheduledObject::Begin();
    m_points[0] = p0;
    m_points[1] = p1;
    m_points[2] = p2;
    m_points[3] = p3;
    m_traits = traits;
}
