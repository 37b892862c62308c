#pragma once
// What the weapon, spark and puff behaviours share: their draws from the game's one random sequence,
// their release countdown, the simulation rate and their texture look-ups. A draw r is the next state
// over 65535, in [0, 1]; without the sequence every draw is 0.

#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <utility>

class spTexture;

float ovBehaviourDraw();
// (-h + 2h r, -h + 2h r, -h + 2h r) with the first draw for z, then y, then x.
mlVector3D ovBehaviourDrawCube(float half);

// One update of a release countdown: counts down and switches the stem's release off at 0 or below,
// so a count started at 0 or below stops at once instead of releasing for ever.
void ovCountDownRelease(ovParticleEmitterStem& stem, int32_t& framesLeft);

// A beam dispersal's particle: placed at a random point of the beam from start to end, drifting up to
// 0.75 a second across it in z and y and 0.25 in x (draws: along, z, y, x).
void ovReleaseAlongBeam(spxParticleEmitterBase::ParticleBase& particle, const mlVector3D& start,
                        const mlVector3D& end);

// The game's simulation steps per second (the reciprocal of the step time without a game).
float ovSimulationStepsPerSecond();

// The texture of a path in the texture archive; null without an archive.
spTexture* ovArchiveTexture(const char* path);
// The texture of a name in the effects folder of the texture source; null without a source.
spTexture* ovEffectTexture(const char* name);
// A common texture of the texture source (0 "swirl", 1 "particle", ...); null without a source.
spTexture* ovCommonTexture(int32_t texture);

// The integer travelling as the bit pattern of a stem parameter's first component.
float ovParameterBits(int32_t value);

// An idle behaviour of the id's pool (of class T, as the id's table row builds it) and a stem for its
// request; null, with no stem, when either is missing. The caller then runs the class's Begin.
template <typename T>
T* ovTakeBehaviourAndStem(ovGraphicsEventsManager::EventType id, ovParticleEmitterStem*& stem)
{
    stem = nullptr;
    auto* behaviour = static_cast<T*>(ovGraphicsEventsManager::GetBehaviour(id));
    if (behaviour == nullptr || ovParticleGroupArchive::s_instance == nullptr)
        return nullptr;
    stem = ovParticleGroupArchive::s_instance->FindStem(behaviour->Request());
    return stem != nullptr ? behaviour : nullptr;
}

// A behaviour of the id begun (its class's Begin) on a stem for its request, with the arguments after
// the stem; null, nothing started, when either is missing.
template <typename T, typename... Args>
T* ovStartBehaviour(ovGraphicsEventsManager::EventType id, Args&&... args)
{
    ovParticleEmitterStem* stem = nullptr;
    T* behaviour = ovTakeBehaviourAndStem<T>(id, stem);
    if (behaviour != nullptr)
        behaviour->Begin(*stem, std::forward<Args>(args)...);
    return behaviour;
}
