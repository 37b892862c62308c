#include "game/effects/OV_OrientedDecalSet.h"

ovOrientedDecalSet::ovOrientedDecalSet(int capacity) : m_decals(new Decal[capacity]), m_capacity(capacity)
{
    for (int i = 0; i < capacity; ++i)
        m_decals[i] = Decal{mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), 0.0f, 0xFFFFFFFFu};
}

ovOrientedDecalSet::~ovOrientedDecalSet()
{
    delete[] m_decals;
}

void ovOrientedDecalSet::Begin()
{
    ovScheduledObject::Begin();
    m_usedCount = 0;
    m_lastIndex = 0;
    m_clock = 0.0f;
}

ovParticleEmitterBehaviour_LaserBurnSet::ovParticleEmitterBehaviour_LaserBurnSet(int capacity)
    : ovOrientedDecalSet(capacity)
{
    SetFillRules(1.0f, 0.5f, 0.25f);
}

void ovParticleEmitterBehaviour_LaserBurnSet::Burn(const mlVector3D&, const mlVector3D&, float) {}

ovParticleEmitterBehaviour_PlasmaBurnSet::ovParticleEmitterBehaviour_PlasmaBurnSet() : ovOrientedDecalSet(100)
{
    SetFillRules(0.5f, 1.0f, 0.0f);
}

ovParticleEmitterBehaviour_SlimeSplatterSet::ovParticleEmitterBehaviour_SlimeSplatterSet()
    : ovOrientedDecalSet(200)
{
    SetFillRules(0.5f, 0.5f, 0.5f);
}

ovFootstepAttachment::ovFootstepAttachment(int capacity, float footprintHalfSize)
    : ovOrientedDecalSet(capacity), m_footprintHalfSize(footprintHalfSize)
{
}

ovGloopFootstepAttachment::ovGloopFootstepAttachment() : ovFootstepAttachment(30, 0.14f)
{
    SetDecalLifeTime(3.0f);
}
