#include "game/effects/OV_QueenTentacleImpactSchedule.h"

int32_t ovQueenTentacleImpactSchedule::s_beginCount = 0;

void ovQueenTentacleImpactSchedule::Begin(const mlVector3D& position, ImpactType type)
{
    if (type != ImpactType_World && type != ImpactType_Creature)
        return;
    ovScheduledObject::Begin();
    m_position = position;
    m_type = type;
    ++s_beginCount;
}

ovQueenWallOfFireRecord& ovQueenWallOfFireRequests()
{
    static ovQueenWallOfFireRecord s_record;
    return s_record;
}

void ovQueenStartWallOfFire(const mlVector3D& a, const mlVector3D& b, float duration)
{
    ovQueenWallOfFireRecord& record = ovQueenWallOfFireRequests();
    ++record.m_count;
    record.m_a = a;
    record.m_b = b;
    record.m_duration = duration;
}
