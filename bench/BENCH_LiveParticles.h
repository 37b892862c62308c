#pragma once
// The particles alive on the in-use stems of one type of a particle group archive (younger than their
// life), the count a particle benchmark reports per step.

#include "game/particles/OV_ParticleEmitterStem.h"

inline int benchLiveParticles(const ovParticleGroupArchive& stems, int type = 0)
{
    int live = 0;
    for (int i = 0; i < stems.GetStemCount(type); ++i)
    {
        const ovParticleEmitterStem* stem = stems.GetStem(type, i);
        if (stem->InUse())
            for (int k = 0; k < stem->GetEnabledParticleCount(); ++k)
                live += stem->GetParticleArray()[k].m_age < 1.0f ? 1 : 0;
    }
    return live;
}
