#pragma once
// The visible part of one shockwave of a Mutant spit explosion: for half a second a front runs along the
// ground from its start, laying slanted orange blades and flat white crescents behind it, with sparks
// and an orb of particles riding on it; what was laid fades out until 2.5 s. A pooled scheduled object.
// Also the pooled spherical particles of the spit's sub-explosions, which nothing starts yet.

#include "game/effects/OV_SphericalTrailParticles.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_MutantSpitExplosionOrb;
class ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks;
class ovParticleEmitterStem;

// Moves every particle of the stem (up to its enabled count) by target − centre and sets the centre:
// a ball of particles carried rigidly to the target. Nothing moves without a stem.
void ovCarryParticleBall(ovParticleEmitterStem* stem, mlVector3D& centre, const mlVector3D& target);

class ovMutantSpitExplosionShockwaveSwords : public ovScheduledObject
{
public:
    static constexpr int32_t c_maximumSwords = 90;
    static constexpr int32_t c_maximumCrescents = 45;
    static constexpr int32_t c_swordsPerStep = 4;
    static constexpr float c_layingTime = 0.5f;
    static constexpr float c_ageTolerance = 1e-4f;
    static constexpr float c_life = 2.5f;
    static constexpr float c_swordLife = 1.7f;
    static constexpr float c_crescentLife = 1.5f;
    static constexpr uint32_t c_swordColour = 0xFFFF4C19u;

    struct Sword
    {
        mlVector3D m_start{0.0f, 0.0f, 0.0f};
        mlVector3D m_end{0.0f, 0.0f, 0.0f};
        uint32_t m_colour = 0xFFFFFFFFu;
        float m_width = 0.0f;
        float m_birthTime = 0.0f;
    };

    struct Crescent
    {
        mlVector3D m_position{0.0f, 0.0f, 0.0f};
        float m_birthTime = 0.0f;
        float m_size = 0.0f;
    };

    // Idle, with its two blocks: textures "mutantshockwavesword" and "mutantspitboomerang", additive
    // alpha, depth test on, depth write off.
    ovMutantSpitExplosionShockwaveSwords();
    // Stops held sparks and resets a held orb's stem.
    ~ovMutantSpitExplosionShockwaveSwords() override;
    ovMutantSpitExplosionShockwaveSwords(const ovMutantSpitExplosionShockwaveSwords&) = delete;
    ovMutantSpitExplosionShockwaveSwords& operator=(const ovMutantSpitExplosionShockwaveSwords&) = delete;

    // One idle effect; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts a front at the start with the velocity: no blades, no crescents; sparks (graphics event
    // 148) and an orb (149) begun at the start when free.
    void Begin(const mlVector3D& start, const mlVector3D& velocity);
    // Ages; ends past 2.5 s. For the first half second the sparks and orb follow the front and four
    // blades and one crescent are laid each step (at most 90 and 45); then sparks and orb are let go.
    void Update() override;
    // The living blades as cylindrical sprites and the living crescents flat on the ground.
    void Render() override;
    // Back to the pool; held sparks stop releasing.
    void End() override;

    // The front's position at the effect's age.
    mlVector3D FrontPosition() const { return m_start + m_velocity * m_age; }

    float GetAge() const { return m_age; }
    int32_t GetSwordCount() const { return m_swordCount; }
    int32_t GetCrescentCount() const { return m_crescentCount; }
    const Sword& GetSword(int32_t i) const { return m_swords[i]; }
    const Crescent& GetCrescent(int32_t i) const { return m_crescents[i]; }
    const ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks* GetSparks() const { return m_sparks; }
    const ovParticleEmitterBehaviour_MutantSpitExplosionOrb* GetOrb() const { return m_orb; }

private:
    void LetSparksGo();
    void ResetOrb();

    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_swordBlock;
    mlVector3D m_start{0.0f, 0.0f, 0.0f};
    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
    float m_age = 0.0f;
    Sword m_swords[c_maximumSwords];
    int32_t m_swordCount = 0;
    Crescent m_crescents[c_maximumCrescents];
    int32_t m_crescentCount = 0;
    ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks* m_sparks = nullptr;
    ovParticleEmitterBehaviour_MutantSpitExplosionOrb* m_orb = nullptr;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_crescentBlock;
};

class ovMutantSpitSubExplosionSphericalParticles : public ovSphericalTrailParticles
{
public:
    static constexpr int32_t c_particleCount = 32;
    static constexpr float c_life = 2.0f;

    // 32 particles, its block installed: texture "mutantswirlingenergy", additive alpha, depth test on,
    // depth write off.
    ovMutantSpitSubExplosionSphericalParticles();
    ~ovMutantSpitSubExplosionSphericalParticles() override;

    // One idle effect; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // The base's update; white at half alpha fading to 0 over 2 s, then ends.
    void Update() override;

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
};
