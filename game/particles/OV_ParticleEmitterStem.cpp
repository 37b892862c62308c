/*
 * Lends a fixed pool of particle emitters to effect logic and passes the engine's calls on to
 * whichever behaviour holds one. The archive builds the stems from a table, and FindStem picks an
 * idle one and initialises it, but a stem counts as in use only once Begin has set both pointers,
 * m_stem in the behaviour and m_owner in the stem. From then on Update, Render, Release and Tick
 * forward to the owner. GiveBack undoes the binding on both sides, reached from End, Interrupt,
 * the destructors, a finished update or another Begin.
 */
#include "game/particles/OV_ParticleEmitterStem.h"

#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/extras/effects/SP_EffectManager.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

#include <cstring>

ovParticleGroupArchive* ovParticleGroupArchive::s_instance = nullptr;

namespace
{

const mlVector4D c_zeroParameter(0.0f, 0.0f, 0.0f, 0.0f);

} // namespace

ovParticleEmitterStem::ovParticleEmitterStem(int capacity, ovParticleEmitterType type)
    : spxParticleEmitterBase(capacity, false), m_type(type)
{
    for (mlVector4D& parameter : m_parameters)
        parameter = c_zeroParameter;
    // Release off and hidden is also the state GiveBack leaves behind, so a new stem and a
    // returned one start a lending alike.
    EnableRelease(false);
    SetDisabled(true);
}

ovParticleEmitterStem::~ovParticleEmitterStem()
{
    // Without this the owner would keep a pointer to a deleted stem. Inside a destructor the
    // virtual Reset that GiveBack calls resolves to this class's version, not to that of a derived
    // stem.
    if (m_owner != nullptr && m_owner->m_stem == this)
        GiveBack(*m_owner);
    m_owner = nullptr;
}

const mlVector4D& ovParticleEmitterStem::Parameter(int slot) const
{
    return slot >= 0 && slot < c_parameterCount ? m_parameters[slot] : c_zeroParameter;
}

void ovParticleEmitterStem::SetParameter(int slot, const mlVector4D& value)
{
    if (slot >= 0 && slot < c_parameterCount)
        m_parameters[slot] = value;
}

void ovParticleEmitterStem::SetParameterPointer(int slot, const void* pointer)
{
    // Copying the bytes keeps the pointer's bits exact, which a conversion to float would not.
    // Such a slot has meaning only when read back through ParameterPointer.
    static_assert(sizeof(pointer) <= sizeof(mlVector4D));
    if (slot >= 0 && slot < c_parameterCount)
        std::memcpy(&m_parameters[slot], &pointer, sizeof(pointer));
}

const void* ovParticleEmitterStem::ParameterPointer(int slot) const
{
    const void* pointer = nullptr;
    if (slot >= 0 && slot < c_parameterCount)
        std::memcpy(&pointer, &m_parameters[slot], sizeof(pointer));
    return pointer;
}

void ovParticleEmitterStem::ReleaseParticle(const mlVector3D& position, const mlVector3D& velocity, int32_t user,
                                            float age)
{
    // With nothing enabled there is no slot to write and no range for the index to wrap in.
    const int enabled = GetEnabledParticleCount();
    if (enabled <= 0)
        return;
    int index = GetReleaseIndex();
    ParticleBase& particle = GetParticleArray()[index];
    particle.m_age = age;
    if (s_isRootLevel)
    {
        particle.m_position = mlVector3DPacked(position);
        particle.m_velocity = mlVector3DPacked(velocity);
    }
    else
    {
        const mlTransform& toWorld = GetLocalToWorld();
        particle.m_position = mlVector3DPacked(toWorld.TransformPoint(position));
        particle.m_velocity = mlVector3DPacked(toWorld.TransformVector(velocity));
    }
    particle.m_user = static_cast<uint32_t>(user);
    // The slots form a ring: with 8 enabled, the release after slot 7 goes to slot 0, overwriting
    // the particle there even if it is still alive.
    if (++index >= enabled)
        index = 0;
    SetReleaseIndex(index);
}

int ovParticleEmitterStem::Matches(const ovParticleEmitterRequest& request) const
{
    if (request.m_type != m_type)
        return 0;
    // For a minimum of 10 and a wanted count of 50, a stem of 64 scores 2, one of 20 scores 1 and
    // one of 8 scores 0.
    if (GetTotalParticleCount() >= request.m_wantedCount)
        return 2;
    return GetTotalParticleCount() >= request.m_minimumCount ? 1 : 0;
}

void ovParticleEmitterStem::Initialise(const ovParticleEmitterRequest& request)
{
    spxParticleEmitterBase::Initialise(false);
    SetEnabledParticleCount(request.m_wantedCount);
}

void ovParticleEmitterStem::Interrupt()
{
    if (m_owner != nullptr && m_owner->m_stem == this)
        GiveBack(*m_owner);
}

void ovParticleEmitterStem::Reset()
{
    spxParticleEmitterBase::Reset();
}

void ovParticleEmitterStem::Update()
{
    if (m_owner != nullptr)
        m_owner->Update();
    spxParticleEmitterBase::Update();
    // The owner is read again here because its own Update may have ended the effect and cleared
    // m_owner.
    if (m_owner != nullptr && m_owner->m_stem != nullptr && IsFinished())
        GiveBack(*m_owner);
}

void ovParticleEmitterStem::Render(const mlMatrix3x4& camera)
{
    // Held in a local so that PostRender reaches the behaviour that got PreRender, even if the
    // stem is given back in between.
    ovParticleEmitterBehaviour* owner = m_owner;
    if (owner != nullptr)
        owner->PreRender();
    spxParticleEmitterBase::Render(camera);
    if (owner != nullptr)
        owner->PostRender();
}

void ovParticleEmitterStem::Release(int index)
{
    if (m_owner == nullptr)
    {
        spxParticleEmitterBase::Release(index);
        return;
    }
    // A null transform tells the behaviour to use positions and velocities as they are.
    m_owner->Release(GetParticleArray()[index], s_isRootLevel ? nullptr : &GetLocalToWorld(), index);
}

void ovParticleEmitterStem::Tick(float dt, int first, int last)
{
    if (IsDisabled())
        return;
    if (m_owner == nullptr)
    {
        spxParticleEmitterBase::Tick(dt, first, last);
        return;
    }
    m_owner->Tick(dt, first, last, GetAgeRate(), GetParticleArray());
}

void ovParticleEmitterStem::GiveBack(ovParticleEmitterBehaviour& behaviour)
{
    ovParticleEmitterStem* stem = behaviour.m_stem;
    // Makes a second give-back of the same behaviour do nothing.
    if (stem == nullptr)
        return;
    stem->EnableRelease(false);
    stem->SetDisabled(true);
    // Nothing in this method clears the parameter slots, so a value set during one lending can
    // still be there at the next; a behaviour should write every slot its stem type reads.
    stem->Reset();
    stem->m_owner = nullptr;
    spxEffectManager::RemoveFromUpdateList(stem);
    // Cleared before StemLost runs, so an End called from inside StemLost finds no stem and does
    // not recurse.
    behaviour.m_stem = nullptr;
    behaviour.StemLost();
}

const char* ovParticleEmitterTypeName(ovParticleEmitterType)
{
    return "";
}

ovParticleGroupArchive::ovParticleGroupArchive(const ovEmitterStemDistribution* table, int32_t count)
{
    s_instance = this;
    ovWorldSpaceEffectGroup* group = ovWorldSpaceEffectGroup::s_instance;
    // The types in the order the table first names them.
    int32_t order[c_ovParticleEmitterTypeCount];
    int orderCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t type = table[i].m_type;
        bool listed = false;
        for (int j = 0; j < orderCount; ++j)
            listed = listed || order[j] == type;
        // The second test keeps order within its bounds whatever types the table holds.
        if (!listed && orderCount < c_ovParticleEmitterTypeCount)
            order[orderCount++] = type;
    }
    for (int j = 0; j < orderCount; ++j)
    {
        const int32_t type = order[j];
        // The rule is asked once while counting and again while building, so it must give the same
        // answer both times for the array size to match the stems made.
        auto made = [&table](int32_t i)
        { return table[i].m_count > 0 && (table[i].m_creationRule == nullptr || (*table[i].m_creationRule)()); };
        int32_t total = 0;
        for (int32_t i = 0; i < count; ++i)
            if (table[i].m_type == type && made(i))
                total += table[i].m_count;
        // A type with no stems keeps its null array and zero count, which the loops over groups
        // simply pass over.
        if (total == 0)
            continue;
        // An invalid type is fatal here, before anything is kept.
        Group& stems = m_groups[type < 0 || type >= c_ovParticleEmitterTypeCount ? 0 : type];
        ovParticleEmitterStem** array = new ovParticleEmitterStem*[static_cast<size_t>(total)];
        int32_t n = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            if (table[i].m_type != type || !made(i))
                continue;
            for (int32_t k = 0; k < table[i].m_count; ++k)
            {
                ovParticleEmitterStem* stem = ovCreateParticleEmitterStem(table[i].m_type, table[i].m_capacity);
                array[n++] = stem;
                if (group != nullptr)
                    group->AddEffect(stem);
            }
        }
        stems.m_stems = array;
        stems.m_count = total;
    }
}

ovParticleGroupArchive::~ovParticleGroupArchive()
{
    for (Group& group : m_groups)
    {
        // Deleting a stem that is still lent first gives it back, so its behaviour is told through
        // StemLost.
        for (int32_t i = 0; i < group.m_count; ++i)
            delete group.m_stems[i];
        delete[] group.m_stems;
        group.m_stems = nullptr;
        group.m_count = 0;
    }
    // A newer archive may have become the instance meanwhile; that one is left in place.
    if (s_instance == this)
        s_instance = nullptr;
}

ovParticleEmitterStem* ovParticleGroupArchive::FindStem(const ovParticleEmitterRequest& request)
{
    if (request.m_type < 0 || request.m_type >= c_ovParticleEmitterTypeCount)
        return nullptr;
    const Group& group = m_groups[request.m_type];
    ovParticleEmitterStem* fallback = nullptr;
    for (int32_t i = 0; i < group.m_count; ++i)
    {
        ovParticleEmitterStem* stem = group.m_stems[i];
        // Only Begin sets the owner, so a second search made before Begin could return the same
        // stem.
        if (stem->InUse())
            continue;
        const int score = stem->Matches(request);
        if (score == 2)
        {
            stem->Initialise(request);
            return stem;
        }
        // The search goes on after a 1, since a later stem may still score 2.
        if (score == 1)
            fallback = stem;
    }
    if (fallback != nullptr)
        fallback->Initialise(request);
    return fallback;
}

void ovParticleGroupArchive::Reset()
{
    for (Group& group : m_groups)
        for (int32_t i = 0; i < group.m_count; ++i)
            group.m_stems[i]->Interrupt();
}

int ovParticleGroupArchive::GetStemCount(int type) const
{
    return type >= 0 && type < c_ovParticleEmitterTypeCount ? m_groups[type].m_count : 0;
}

ovParticleEmitterBehaviour::~ovParticleEmitterBehaviour()
{
    // The derived part is already destroyed here, so StemLost resolves to the empty base version.
    // A derived class that relies on its own StemLost has to call End in its own destructor.
    if (m_stem != nullptr)
        ovParticleEmitterStem::GiveBack(*this);
}

void ovParticleEmitterBehaviour::Release(ParticleBase& particle, const mlTransform* toWorld, int)
{
    particle.m_age = 0.0f;
    if (m_stem == nullptr)
        return;
    if (toWorld != nullptr)
    {
        particle.m_position = mlVector3DPacked(toWorld->TransformPoint(m_stem->GetPosition()));
        particle.m_velocity = mlVector3DPacked(toWorld->TransformVector(m_stem->GetReleaseVelocity()));
        return;
    }
    particle.m_position = mlVector3DPacked(m_stem->GetPosition());
    particle.m_velocity = mlVector3DPacked(m_stem->GetReleaseVelocity());
}

void ovParticleEmitterBehaviour::Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles)
{
    // Age is a fraction of a lifetime: at a rate of 0.5 per second and a dt of 0.02 each tick adds
    // 0.01, so a life lasts two seconds.
    const float age = lifeRate * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& particle = particles[i];
        particle.m_age += age;
        particle.m_position.x += particle.m_velocity.x * dt;
        particle.m_position.y += particle.m_velocity.y * dt;
        particle.m_position.z += particle.m_velocity.z * dt;
    }
}

void ovParticleEmitterBehaviour::Begin(ovParticleEmitterStem& stem)
{
    // Passing the stem already held restarts it: it is given back, StemLost runs, and it is bound
    // again below.
    if (m_stem != nullptr)
        ovParticleEmitterStem::GiveBack(*this);
    m_stem = &stem;
    ovParticleEmitterBehaviour* previous = stem.m_owner;
    // This give-back clears the stem's owner and takes it off the update list, so the new owner
    // and the new list entry must be set after it, not before.
    if (previous != nullptr && previous != this && previous->m_stem != nullptr)
        ovParticleEmitterStem::GiveBack(*previous);
    stem.m_owner = this;
    spxEffectManager::AddToUpdateList(&stem);
}

void ovParticleEmitterBehaviour::End()
{
    if (m_stem != nullptr)
        ovParticleEmitterStem::GiveBack(*this);
}

void ovParticleEmitterBehaviour::ResetParticles()
{
    if (m_stem != nullptr)
        m_stem->Reset();
}
