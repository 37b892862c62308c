#pragma once
// Emitter stems and the behaviours that drive them. A stem is an engine particle emitter of fixed
// capacity, made once per in-game run and lent to a behaviour: the stem keeps its particles, its
// release timer and its drawing, and asks the behaviour that holds it where particles start, how they
// move and when the effect ends. The particle group archive owns every stem, grouped by stem type,
// and lends an idle one whose capacity fits a behaviour's request.

#include "render/extras/effects/SP_ParticleEmitter.h"

#include "support/ML_Vector.h"

#include <cstdint>

class mlTransform;
class ovEffectsObjectCreationRule;
class ovParticleEmitterBehaviour;

// The stem classes, by the number a request names.
enum ovParticleEmitterType : int32_t
{
    ovParticleEmitterType_Standard = 0,
    ovParticleEmitterType_SimpleShadow = 1,
    ovParticleEmitterType_Fixed = 2,
    ovParticleEmitterType_Fixed2 = 3,
    ovParticleEmitterType_SimplePath = 4,
    ovParticleEmitterType_Geometry = 5,
    ovParticleEmitterType_MultipleGeometry = 6,
    ovParticleEmitterType_Gemini = 7,
    ovParticleEmitterType_Distortion = 8,
    ovParticleEmitterType_Rotate = 9,
    ovParticleEmitterType_GeminiTrail = 10,
    ovParticleEmitterType_FireySmoke = 11,
};
constexpr int c_ovParticleEmitterTypeCount = 12;

// What a behaviour asks of the archive.
struct ovParticleEmitterRequest
{
    int32_t m_minimumCount; // fewest particles the effect can live with
    int32_t m_wantedCount;  // becomes the stem's enabled count
    ovParticleEmitterType m_type;
};

class ovParticleEmitterStem : public spxParticleEmitterBase
{
public:
    static constexpr int c_parameterCount = 32;

    // The engine emitter of that capacity, off the update set: no owner, release off, hidden, every
    // parameter zero. The type is the one the stem answers requests for.
    explicit ovParticleEmitterStem(int capacity, ovParticleEmitterType type = ovParticleEmitterType_Standard);
    // Gives the stem back first when it is held.
    ~ovParticleEmitterStem() override;

    // Slots 0 to 31; a slot outside that range reads as zero and is not written.
    const mlVector4D& Parameter(int slot) const;
    void SetParameter(int slot, const mlVector4D& value);
    // A whole host pointer kept in a slot's first two words.
    void SetParameterPointer(int slot, const void* pointer);
    const void* ParameterPointer(int slot) const;

    // Writes the next release slot with the age; position and velocity through the local-to-world
    // transform unless at root level. The index wraps at the enabled count; the timer stays.
    void ReleaseParticle(const mlVector3D& position, const mlVector3D& velocity, int32_t user, float age);
    // 0 for another type; 2 when the capacity holds the wanted count, 1 when it holds the minimum.
    virtual int Matches(const ovParticleEmitterRequest& request) const;
    // Ready for a new lending: the engine's Initialise off the update set, then the wanted count
    // enabled (0 or less: the whole capacity).
    void Initialise(const ovParticleEmitterRequest& request);
    bool InUse() const { return m_owner != nullptr; }
    // Takes the stem from its owner, if any.
    void Interrupt();

    ovParticleEmitterBehaviour* GetOwner() const { return m_owner; }
    ovParticleEmitterType GetType() const { return m_type; }

    // Every particle dead, release timer and index 0.
    void Reset() override;
    // The owner's Update, the engine's, then the give-back once every particle has died.
    void Update() override;
    // The engine's drawing between the owner's PreRender and PostRender.
    void Render(const mlMatrix3x4& camera) override;
    // The owner's start of particle index.
    void Release(int index) override;
    // The owner's motion of first to last; nothing while hidden.
    void Tick(float dt, int first, int last) override;

    // The behaviour gives the stem back: release off, hidden, reset, no owner, off the update set,
    // and the behaviour holds no stem.
    static void GiveBack(ovParticleEmitterBehaviour& behaviour);

private:
    friend class ovParticleEmitterBehaviour;

    ovParticleEmitterBehaviour* m_owner = nullptr;
    mlVector4D m_parameters[c_parameterCount];
    ovParticleEmitterType m_type;
};

// A new stem of the type's class (OV_ParticleEmitterStemVariants.cpp); the fatal error for a type
// outside 0 to 11.
ovParticleEmitterStem* ovCreateParticleEmitterStem(ovParticleEmitterType type, int32_t capacity);
// The name of a stem type (empty for every type).
const char* ovParticleEmitterTypeName(ovParticleEmitterType type);

// One row of a stem distribution: count stems of a capacity and type, made when the rule holds (no
// rule: always).
struct ovEmitterStemDistribution
{
    int32_t m_capacity;
    int32_t m_count;
    ovParticleEmitterType m_type;
    const ovEffectsObjectCreationRule* m_creationRule;
};

// The game's table (OV_EffectsManager.cpp).
extern const ovEmitterStemDistribution s_ovDefaultEmitterStemDistribution[];
extern const int32_t s_ovDefaultEmitterStemDistributionCount;

// Owns every stem, a group per type, and lends them.
class ovParticleGroupArchive
{
public:
    // Becomes the instance and builds every stem of the table whose rule holds: type by type in the
    // order the table first names them, table order within a type, each stem also added to the
    // world-space effect group when there is one.
    explicit ovParticleGroupArchive(const ovEmitterStemDistribution* table = s_ovDefaultEmitterStemDistribution,
                                    int32_t count = s_ovDefaultEmitterStemDistributionCount);
    // Deletes every stem and clears the instance.
    ~ovParticleGroupArchive();
    ovParticleGroupArchive(const ovParticleGroupArchive&) = delete;
    ovParticleGroupArchive& operator=(const ovParticleGroupArchive&) = delete;

    // The first idle stem of the type answering 2, else the last idle one answering 1, made ready
    // for the request; null when none (or the type is outside 0 to 11). The caller hands it at once
    // to its behaviour's Begin.
    ovParticleEmitterStem* FindStem(const ovParticleEmitterRequest& request);
    // Interrupts every stem (level reset).
    void Reset();

    int GetStemCount(int type) const;
    ovParticleEmitterStem* GetStem(int type, int index) const { return m_groups[type].m_stems[index]; }

    static ovParticleGroupArchive* s_instance;

private:
    struct Group
    {
        ovParticleEmitterStem** m_stems = nullptr;
        int32_t m_count = 0;
    };
    Group m_groups[c_ovParticleEmitterTypeCount];
};

// The logic of one particle effect, lent by the graphics-events manager; it borrows a stem for the
// length of the effect. Concrete behaviours give Request and a Begin of their own that calls this
// one and then shows and sets up the stem.
class ovParticleEmitterBehaviour
{
public:
    using ParticleBase = spxParticleEmitterBase::ParticleBase;

    ovParticleEmitterBehaviour() = default;
    // Gives a held stem back first.
    virtual ~ovParticleEmitterBehaviour();
    ovParticleEmitterBehaviour(const ovParticleEmitterBehaviour&) = delete;
    ovParticleEmitterBehaviour& operator=(const ovParticleEmitterBehaviour&) = delete;

    // Once a frame, before the stem's own update.
    virtual void Update() {}
    virtual bool Interruptable() const { return false; }
    virtual ovParticleEmitterRequest Request() const = 0;
    // The start of one particle: age 0 at the stem's emitter position with its release velocity,
    // through the transform when there is one.
    virtual void Release(ParticleBase& particle, const mlTransform* toWorld, int index);
    // Ages and moves particles first to last (inclusive; none when last < first).
    virtual void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles);
    virtual void PreRender() {}
    virtual void PostRender() {}
    // Run whenever the behaviour loses its stem (its End, the stem's give-back, a reset, another
    // Begin), after the binding is cleared; what the behaviour holds beside the stem goes back here.
    virtual void StemLost() {}

    // Holds the stem: gives back one already held, takes this one from another owner, and puts it on
    // the update set. The stem stays hidden.
    void Begin(ovParticleEmitterStem& stem);
    // Gives the held stem back; nothing when idle.
    void End();
    bool CheckActive() const { return m_stem != nullptr; }
    // Every particle of the held stem dead; the binding stays.
    void ResetParticles();
    ovParticleEmitterStem* GetStem() const { return m_stem; }

protected:
    ovParticleEmitterStem* m_stem = nullptr;

private:
    friend class ovParticleEmitterStem;
};
