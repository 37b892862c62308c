#include "game/incidentals/OV_IncidentalObjectStreamlined_LiftCrane.h"

#include "game/creatures/OV_CreatureLiftCrane.h"

#include "support/KSW_Trace.h"

ovCreatureLiftCrane* ovIncidentalObjectStreamlined_LiftCrane::s_spawners[c_maxSpawners] = {};
int ovIncidentalObjectStreamlined_LiftCrane::s_count = 0;
bool ovIncidentalObjectStreamlined_LiftCrane::s_reportedFull = false;

void ovIncidentalObjectStreamlined_LiftCrane::RegisterSpawner(ovCreatureLiftCrane* crane)
{
    if (crane == nullptr)
        return;
    for (int i = 0; i < s_count; ++i)
    {
        if (s_spawners[i]->GetLiftId() == crane->GetLiftId())
        {
            s_spawners[i] = crane;
            return;
        }
    }
    if (s_count == c_maxSpawners)
    {
        if (!s_reportedFull)
            kswTraceOutput("ovIncidentalObjectStreamlined_LiftCrane -- more than %d lift cranes: lift %d is not kept\n",
                           c_maxSpawners, static_cast<int>(crane->GetLiftId()));
        s_reportedFull = true;
        return;
    }
    s_spawners[s_count++] = crane;
}

void ovIncidentalObjectStreamlined_LiftCrane::DeregisterSpawner(const ovCreatureLiftCrane* crane)
{
    for (int i = 0; i < s_count; ++i)
    {
        if (s_spawners[i] == crane)
        {
            s_spawners[i] = s_spawners[--s_count];
            s_spawners[s_count] = nullptr;
            if (s_count == 0)
                s_reportedFull = false;
            return;
        }
    }
}

ovCreatureLiftCrane* ovIncidentalObjectStreamlined_LiftCrane::FindSpawner(int32_t liftId)
{
    for (int i = 0; i < s_count; ++i)
        if (s_spawners[i]->GetLiftId() == liftId)
            return s_spawners[i];
    return nullptr;
}
