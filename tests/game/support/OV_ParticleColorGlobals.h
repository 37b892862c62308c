#pragma once
// The particle colour functions' shared parameters as they were, put back when the guard ends: the
// behaviours set them before they draw, and they outlive the test.

#include "game/particles/OV_ParticleFunctions.h"

namespace ovTest
{

class ParticleColorGlobals
{
public:
    ParticleColorGlobals()
        : m_final(g_ovParticleColorFunction_FadeToColor_FinalColor),
          m_tri{g_ovParticleColorFunction_TriColor_Colors[0], g_ovParticleColorFunction_TriColor_Colors[1],
                g_ovParticleColorFunction_TriColor_Colors[2]},
          m_source(g_ovParticleColorFunction_PointLightSource_SourcePosition),
          m_falloff(g_ovParticleColorFunction_PointLightSource_Falloff),
          m_min(g_ovParticleColorFunction_PointLightSource_MinBrightness),
          m_complement(g_ovParticleColorFunction_PointLightSource_ComplementMinBrightness)
    {
    }
    ~ParticleColorGlobals()
    {
        g_ovParticleColorFunction_FadeToColor_FinalColor = m_final;
        for (int i = 0; i < 3; ++i)
            g_ovParticleColorFunction_TriColor_Colors[i] = m_tri[i];
        g_ovParticleColorFunction_PointLightSource_SourcePosition = m_source;
        g_ovParticleColorFunction_PointLightSource_Falloff = m_falloff;
        g_ovParticleColorFunction_PointLightSource_MinBrightness = m_min;
        g_ovParticleColorFunction_PointLightSource_ComplementMinBrightness = m_complement;
    }

private:
    spColor m_final;
    spColor m_tri[3];
    mlVector3D m_source;
    float m_falloff, m_min, m_complement;
};

} // namespace ovTest
