#include "game/particles/OV_ParticleEmitterStem.h"

std::vector<ovParticleEmitterStem*> ovParticleGroupArchive::s_stems;

ovParticleEmitterStem::ovParticleEmitterStem(int capacity, int stemType)
    : spxParticleEmitterBase(capacity, false), m_stemType(stemType)
{
    EnableRelease(false);
}

int ovParticleEmitterStem::Matches(const ovParticleEmitterRequest& request) const
{
    if (request.m_stemType != m_stemType)
        return 0;
    if (GetTotalParticleCount() >= request.m_capacity)
        return 2;
    return GetTotalParticleCount() >= request.m_minimumCapacity ? 1 : 0;
}

void ovParticleEmitterStem::InitialiseForRequest(const ovParticleEmitterRequest& request)
{
    Reset();
    SetEnabledParticleCount(request.m_capacity);
    EnableRelease(false);
    m_inUse = true;
    m_flags = 0;
}

void ovParticleEmitterStem::Stop()
{
    EnableRelease(false);
    Reset();
    m_inUse = false;
    m_behaviour = nullptr;
}

void ovParticleEmitterStem::SetParameter(int index, const mlVector4D& value)
{
    if (index >= 0 && index < c_parameterCount)
        m_parameters[index] = value;
}

void ovParticleGroupArchive::AddStem(ovParticleEmitterStem* stem)
{
    s_stems.push_back(stem);
}

ovParticleEmitterStem* ovParticleGroupArchive::FindStem(const ovParticleEmitterRequest& request)
{
    if (request.m_stemType < 0 || request.m_stemType >= ovParticleEmitterStem::c_typeCount)
        return nullptr;
    ovParticleEmitterStem* fitting = nullptr;
    for (ovParticleEmitterStem* stem : s_stems)
    {
        if (stem->IsInUse())
            continue;
        const int score = stem->Matches(request);
        if (score == 2)
        {
            fitting = stem;
            break;
        }
        if (score == 1)
            fitting = stem;
    }
    if (fitting != nullptr)
        fitting->InitialiseForRequest(request);
    return fitting;
}

void ovParticleGroupArchive::Reset()
{
    for (ovParticleEmitterStem* stem : s_stems)
    {
        if (ovParticleEmitterBehaviour* behaviour = stem->GetBehaviour())
            behaviour->End();
        stem->Stop();
    }
}

void ovParticleGroupArchive::Shutdown()
{
    Reset();
    for (ovParticleEmitterStem* stem : s_stems)
        delete stem;
    s_stems.clear();
    s_stems.shrink_to_fit();
}

ovParticleEmitterBehaviour::~ovParticleEmitterBehaviour()
{
    End();
}

void ovParticleEmitterBehaviour::Begin(ovParticleEmitterStem& stem)
{
    if (m_stem != nullptr && m_stem != &stem)
        m_stem->Stop();
    m_stem = &stem;
    stem.SetBehaviour(this);
    m_active = true;
}

void ovParticleEmitterBehaviour::End()
{
    if (m_stem != nullptr)
    {
        ovParticleEmitterStem* stem = m_stem;
        m_stem = nullptr;
        if (stem->GetBehaviour() == this)
            stem->Stop();
    }
    m_active = false;
}
