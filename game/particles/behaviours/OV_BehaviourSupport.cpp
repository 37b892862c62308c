/*
 * Small helpers for the particle behaviours: random draws, a release countdown, and lookups that
 * return null or a fallback when the singleton behind them is absent.
 */
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_TextureSource.h"

#include "render/extras/textures/SP_TextureArchive.h"

#include "shell/SH_Random.h"

#include <cmath>
#include <cstring>

float ovBehaviourDraw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

mlVector3D ovBehaviourDrawCube(float half)
{
    // Separate statements fix the draw order, since C++ does not specify the order in which
    // arguments are evaluated. With half 3, a draw of 0.75 gives 1.5. Without the random sequence
    // each component is -half, not 0.
    const float z = -half + 2.0f * half * ovBehaviourDraw();
    const float y = -half + 2.0f * half * ovBehaviourDraw();
    const float x = -half + 2.0f * half * ovBehaviourDraw();
    return mlVector3D(x, y, z);
}

void ovCountDownRelease(ovParticleEmitterStem& stem, int32_t& framesLeft)
{
    if (--framesLeft <= 0)
        stem.EnableRelease(false);
}

void ovReleaseAlongBeam(spxParticleEmitterBase::ParticleBase& particle, const mlVector3D& start,
                        const mlVector3D& end)
{
    // Replaces whatever position and velocity the particle had. A draw of 0.25 puts it a quarter
    // of the way from start to end.
    const float t = ovBehaviourDraw();
    particle.m_position = mlVector3DPacked(start + (end - start) * t);
    const float z = -0.75f + 1.5f * ovBehaviourDraw();
    const float y = -0.75f + 1.5f * ovBehaviourDraw();
    const float x = -0.25f + 0.5f * ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(x, y, z);
}

float ovSimulationStepsPerSecond()
{
    if (ovGame::s_instance != nullptr)
        return ovGame::s_instance->GetSimulationRate();
    // Rounding removes the float error of the reciprocal, so a step stored as roughly 0.0333333
    // gives exactly 30.
    return std::round(1.0f / ovGame::GetStepTime());
}

spTexture* ovArchiveTexture(const char* path)
{
    spTextureArchive* archive = spTextureArchive::GetInstance();
    return archive != nullptr ? archive->GetTexture(path) : nullptr;
}

spTexture* ovEffectTexture(const char* name)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(name, ovTextureStorage_Effects) : nullptr;
}

spTexture* ovCommonTexture(int32_t texture)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(static_cast<ovTexture>(texture)) : nullptr;
}

float ovParameterBits(int32_t value)
{
    float bits = 0.0f;
    // Copies the bits without converting the value: 2 becomes a tiny denormal, not 2.0f. memcpy
    // does this without breaking the aliasing rules.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
