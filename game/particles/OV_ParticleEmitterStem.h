#pragma once
// The particle system's emitters and the behaviours that drive them. A stem is a pooled particle
// emitter of one stem type (0 to 11) and capacity, with four shader parameters; the group archive
// hands out free stems for a behaviour's request and takes all back on a level reset. A behaviour is
// a pooled effect started by graphics-event id: it asks for a stem, begins on it and drives it.

#include "render/extras/effects/SP_ParticleEmitter.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class ovParticleEmitterBehaviour;

// What a behaviour asks of the archive.
struct ovParticleEmitterRequest
{
    int32_t m_capacity;
    int32_t m_minimumCapacity;
    int32_t m_stemType;
};

class ovParticleEmitterStem : public spxParticleEmitterBase
{
public:
    static constexpr int c_typeCount = 12;
    static constexpr int c_parameterCount = 4;

    // A stem of the type holding capacity particles, out of the effect manager's update set.
    ovParticleEmitterStem(int capacity, int stemType);
    ~ovParticleEmitterStem() override = default;

    // 0 for another type; 2 when the capacity holds the wanted count, 1 when it holds the minimum.
    int Matches(const ovParticleEmitterRequest& request) const;
    // Takes the stem for a request: in use, every particle dead, release off, the flag byte clear.
    void InitialiseForRequest(const ovParticleEmitterRequest& request);
    // Stops the stem: release off, finished, out of use.
    void Stop();

    void SetParameter(int index, const mlVector4D& value);
    const mlVector4D& GetParameter(int index) const { return m_parameters[index]; }
    int GetStemType() const { return m_stemType; }
    bool IsInUse() const { return m_inUse; }
    void SetBehaviour(ovParticleEmitterBehaviour* behaviour) { m_behaviour = behaviour; }
    ovParticleEmitterBehaviour* GetBehaviour() const { return m_behaviour; }
    uint8_t GetFlags() const { return m_flags; }
    void SetFlags(uint8_t flags) { m_flags = flags; }

private:
    mlVector4D m_parameters[c_parameterCount] = {};
    ovParticleEmitterBehaviour* m_behaviour = nullptr;
    int32_t m_stemType;
    bool m_inUse = false;
    uint8_t m_flags = 0;
};

// The level's stems, by type. Owns them.
class ovParticleGroupArchive
{
public:
    // Takes the stem (owned from now on).
    static void AddStem(ovParticleEmitterStem* stem);
    // Among the free stems of the request's type the first that matches it exactly (score 2), else
    // the last that can hold it (score 1), initialised for the request; null when the type is
    // outside 0 to 11, has no stems or none fits.
    static ovParticleEmitterStem* FindStem(const ovParticleEmitterRequest& request);
    // Frees every stem (level reset).
    static void Reset();
    // Deletes every stem.
    static void Shutdown();
    static int GetStemCount() { return static_cast<int>(s_stems.size()); }
    static ovParticleEmitterStem* GetStem(int index) { return s_stems[static_cast<size_t>(index)]; }

private:
    static std::vector<ovParticleEmitterStem*> s_stems;
};

class ovParticleEmitterBehaviour
{
public:
    ovParticleEmitterBehaviour() = default;
    virtual ~ovParticleEmitterBehaviour();
    ovParticleEmitterBehaviour(const ovParticleEmitterBehaviour&) = delete;
    ovParticleEmitterBehaviour& operator=(const ovParticleEmitterBehaviour&) = delete;

    // The stem this behaviour asks for.
    virtual ovParticleEmitterRequest Request() const = 0;
    // Stops a stem still held, then holds the new one and becomes active.
    void Begin(ovParticleEmitterStem& stem);
    // Stops the stem and becomes inactive.
    void End();

    bool IsActive() const { return m_active; }
    ovParticleEmitterStem* GetStem() const { return m_stem; }
    void SetTexture(spTexture* texture) { m_texture = texture; }
    spTexture* GetTexture() const { return m_texture; }

protected:
    ovParticleEmitterStem* m_stem = nullptr;
    spTexture* m_texture = nullptr;
    bool m_active = false;
};
