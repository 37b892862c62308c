#pragma once
// Particles winding about an axis or drawn in to a point: the stars spiralling down a column while
// something teleports in (graphics event 78), the twirls spiralling along the super cannon's barrel
// (104), the energy-suck sparks pulled in from a half-space (56 and its shorter form 103) and the
// halo particles swirling into the mech boss before it explodes (96). None follows a moving source.

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

// Four streams on the first half of an axis; particles leave from them in turn and the streams are
// chosen again after every 21 releases.
struct ovSpiralStreams
{
    static constexpr int32_t c_releasesPerChoice = 21;

    // Per stream two draws: the centre at 0.5 r along the axis, then the heading (sin, cos, 0) of 2 pi r.
    void Choose(const mlVector3D& start, const mlVector3D& end);
    // New streams when due; the particle leaves stream (counter mod 4) at the radius, heading along it.
    void Release(ovParticleEmitterBehaviour::ParticleBase& particle, const mlVector3D& start,
                 const mlVector3D& end, float radius);

    mlVector4D m_streamPoints[4] = {};
    mlVector4D m_streamDirections[4] = {};
    int32_t m_releaseCounter = 0;
};

// Graphics event 78.
class ovParticleEmitterBehaviour_CylinderSpiral : public ovParticleEmitterBehaviour
{
public:
    // The texture "StarOnCloud".
    ovParticleEmitterBehaviour_CylinderSpiral();

    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // Big still stars for the first 0.2 s, then shrinking ones; release stops after 1 s.
    void Update() override;
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // 1.25 turns a second about the stream, moving 4 a second towards the end's side (up or down).
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Blue stars from the start towards the end at the radius, 300 a second living 0.66 s, 0.3 s
    // backdated.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& start, const mlVector3D& end, float radius);

    float m_elapsed = 0.0f;
    mlVector3D m_start{0.0f, 0.0f, 0.0f};
    mlVector3D m_end{0.0f, 0.0f, 0.0f};
    ovSpiralStreams m_streams;
    float m_radius = 0.0f;
    spTexture* m_texture = nullptr;
};

// Graphics event 104.
class ovParticleEmitterBehaviour_SpiralAbsorb : public ovParticleEmitterBehaviour
{
public:
    // The texture "warptwirl".
    ovParticleEmitterBehaviour_SpiralAbsorb();

    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // Release stops after 0.6 s.
    void Update() override;
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Circles the line at the radius while covering it from start to end in one life.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Faint twirls from the start to the end at the radius, 300 a second living 0.66 s. With both points
    // equal the twirls circle the point.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& start, const mlVector3D& end, float radius);

    float m_elapsed = 0.0f;
    mlVector3D m_start{0.0f, 0.0f, 0.0f};
    mlVector3D m_end{0.0f, 0.0f, 0.0f};
    ovSpiralStreams m_streams;
    float m_radius = 0.0f;
    spTexture* m_texture = nullptr;
    float m_axialSpeed = 0.0f;
    mlVector3D m_basisU{0.0f, 0.0f, 0.0f};
    mlVector3D m_basisV{0.0f, 0.0f, 0.0f};
    mlVector3D m_axis{0.0f, 0.0f, 0.0f};
};

// Graphics event 56.
class ovParticleEmitterBehaviour_EnergySuckStars : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_EnergySuckStars();

    // 160 particles (at least 160) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {160, 160, ovParticleEmitterType_Standard}; }
    // Fades the stem's alpha by 1% and counts down; release stops below 1.
    void Update() override;
    // Leaves from a random point of the cube of half-edge 2 on the normal's side, heading for the stem.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Brakes by a quarter of the release velocity times the age fraction.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Sparks drawn into the position from the normal's side for 3 s, on an idle behaviour of the pool
    // and a free stem; nothing without either.
    static void Occur(const mlVector3D& position, const mlVector3D& normal);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    mlVector3D m_normal{0.0f, 0.0f, 0.0f};

protected:
    // The stem set-up of Occur.
    void Start(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);
};

// Graphics event 103.
class ovParticleEmitterBehaviour_EnergySuckStars2 : public ovParticleEmitterBehaviour_EnergySuckStars
{
public:
    // The texture "atom".
    ovParticleEmitterBehaviour_EnergySuckStars2();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }

    // Half a second of faster, fainter atoms: 200 a second living 0.5 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);
};

// Graphics event 96: a tornado swirl of halo particles whose columns shrink in as they turn.
class ovParticleEmitterBehaviour_MechBossExplosionSuckIn : public ovParticleEmitterBehaviour_TornadoSwirl
{
public:
    // The texture "haloparticle".
    ovParticleEmitterBehaviour_MechBossExplosionSuckIn();

    // 500 particles (at least 500) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {500, 500, ovParticleEmitterType_Standard}; }
    // Half a turn a second, the radius shrinking to nothing over the life; no rise.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
};
