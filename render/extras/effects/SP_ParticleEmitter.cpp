/*
 * Simulates and stores particle emitters. Update counts a timer down and, for each interval that
 * has run out, starts the record at the ring index through Release; Tick then ages and moves the
 * records by the step. Both are virtual, so a subclass can change the particles without touching
 * the timing. The static step and root-level flag must be set before Update, which
 * spxEffectManager::Update does. Radius, colour and vertex functions are kept as a pointer for use
 * and as a table code for the stream, and loading turns the code back into the pointer.
 */
#include "render/extras/effects/SP_ParticleEmitter.h"

#include "render/extras/effects/SP_EffectManager.h"

#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Trace.h"

#include <cmath>

namespace
{

const spxEffectFactoryOf<spxParticleEmitterBase> c_emitterFactory("Emitter");

// Age is a fraction of the life and 1.0 already counts as dead, so this value marks a record as
// dead from the start.
constexpr float c_deadAge = 2.0f;

// Stores the function, and its code when the table holds it.
template <typename Function, int N>
void SetFunction(Function& slot, int& code, Function function, const Function (&table)[N])
{
    // Only the code goes into a stream. An emitter using a function from outside the table is
    // therefore saved with the code of an earlier one, and gets that function when loaded.
    slot = function;
    for (int i = 0; i < N; ++i)
        if (table[i] == function)
            code = i;
}

bool PositiveFinite(float value)
{
    // Rejects NaN and infinity as well as zero and negative values.
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

// The position in each of these tables is the code written to streams, so reordering entries would
// change the meaning of stored emitters. Here code 1 is RadiusFunction_LinearGrowth.
const spxParticleEmitterBase::RadiusFunction
    spxParticleEmitterBase::c_radiusFunctions[c_radiusFunctionCount] = {RadiusFunction_Default,
                                                                        RadiusFunction_LinearGrowth};
const spxParticleEmitterBase::ColorFunction spxParticleEmitterBase::c_colorFunctions[c_colorFunctionCount] = {
    ColorFunction_Default, ColorFunction_FadeToBlack, ColorFunction_Rainbow, ColorFunction_BlackBody,
    ColorFunction_UsePad};
const spxParticleEmitterBase::VertexFunction
    spxParticleEmitterBase::c_vertexFunctions[c_vertexFunctionCount] = {
        VertexFunction_Default, VertexFunction_Spinning, VertexFunction_8FramesInU,
        VertexFunction_StripTiling};

const spxEffectFactory& spxParticleEmitterBase::GetFactory()
{
    return c_emitterFactory;
}

spxParticleEmitterBase::spxParticleEmitterBase(int particleCount, bool addToUpdateList)
    : m_releaseVelocity(0.0f, 0.0f, 0.0f)
{
    AllocateParticles(particleCount);
    Initialise(addToUpdateList);
}

spxParticleEmitterBase::spxParticleEmitterBase(bool addToUpdateList) : m_releaseVelocity(0.0f, 0.0f, 0.0f)
{
    Initialise(addToUpdateList);
}

spxParticleEmitterBase::~spxParticleEmitterBase()
{
    delete[] m_particles;
    m_particles = nullptr;
    spxEffectManager::RemoveFromUpdateList(this);
}

void spxParticleEmitterBase::AllocateParticles(int count)
{
    delete[] m_particles;
    m_particles = nullptr;
    m_totalParticleCount = count > 0 ? count : 0;
    // New records always enable the whole array; a smaller count has to be set again afterwards.
    m_enabledParticleCount = m_totalParticleCount;
    if (m_totalParticleCount == 0)
        return;
    m_particles = new ParticleBase[static_cast<size_t>(m_totalParticleCount)];
    for (int i = 0; i < m_totalParticleCount; ++i)
    {
        m_particles[i].m_age = c_deadAge;
        m_particles[i].m_position = mlVector3DPacked(0.0f, 0.0f, 0.0f);
        m_particles[i].m_velocity = mlVector3DPacked(0.0f, 0.0f, 0.0f);
        m_particles[i].m_user = 0;
    }
}

void spxParticleEmitterBase::Initialise(bool addToUpdateList)
{
    m_releaseIndex = 0;
    m_releaseTimer = 0.0f;
    m_releaseInterval = 1.0f;
    m_ageRate = 1.0f;
    m_releaseEnabled = true;
    m_updateInWorldSpace = true;
    m_radiusDelta = 0.0f;
    m_renderStyle = RenderStyle_Balls;
    m_radiusFunction = RadiusFunction_Default;
    m_colorFunction = ColorFunction_Default;
    m_vertexFunction = VertexFunction_Default;
    m_radiusFunctionCode = 0;
    m_colorFunctionCode = 0;
    m_vertexFunctionCode = 0;
    if (addToUpdateList)
        spxEffectManager::AddToUpdateList(this);
}

void spxParticleEmitterBase::SetRadiusDelta(float delta)
{
    m_radiusDelta = delta;
    m_radiusFunction = RadiusFunction_LinearGrowth;
}

void spxParticleEmitterBase::SetColorFunction(ColorFunction function)
{
    SetFunction(m_colorFunction, m_colorFunctionCode, function, c_colorFunctions);
}

void spxParticleEmitterBase::SetRadiusFunction(RadiusFunction function)
{
    SetFunction(m_radiusFunction, m_radiusFunctionCode, function, c_radiusFunctions);
}

void spxParticleEmitterBase::SetVertexFunction(VertexFunction function)
{
    SetFunction(m_vertexFunction, m_vertexFunctionCode, function, c_vertexFunctions);
}

void spxParticleEmitterBase::SetEnabledParticleCount(int count)
{
    // With 100 records, 30 enables 30, while 0, -1 or 150 enables all 100.
    m_enabledParticleCount = count > 0 && count < m_totalParticleCount ? count : m_totalParticleCount;
}

int spxParticleEmitterBase::GetReleaseCountExpectedNextUpdate() const
{
    if (m_enabledParticleCount <= 0)
        return 0;
    // Plays through the countdown of Update on a copy. With timer 0.1, interval 0.25 and step 0.5
    // the timer goes to -0.4, -0.15, then 0.1, so two releases are expected. The answer holds only
    // if the next update uses the same step.
    float timer = m_releaseEnabled ? m_releaseTimer - s_timeStep : m_releaseTimer;
    int count = 0;
    while (timer < 0.0f)
    {
        timer += m_releaseInterval;
        ++count;
    }
    return count;
}

bool spxParticleEmitterBase::IsFinished() const
{
    for (int i = 0; i < m_enabledParticleCount; ++i)
        if (m_particles[i].m_age < 1.0f)
            return false;
    return true;
}

void spxParticleEmitterBase::Reset()
{
    // Covers the whole array, not just the enabled range, so enabling more records later brings no
    // old particles back.
    for (int i = 0; i < m_totalParticleCount; ++i)
        m_particles[i].m_age = c_deadAge;
    m_releaseTimer = 0.0f;
    m_releaseIndex = 0;
}

void spxParticleEmitterBase::TransformCoordinates(const mlTransform& transform)
{
    spxEffectBase::TransformCoordinates(transform);
    // Transformed as a vector, so the transform's translation does not enter the velocity.
    m_releaseVelocity = transform.TransformVector(m_releaseVelocity);
}

void spxParticleEmitterBase::CloneData(spxEffectBase& target) const
{
    spxEffectBase::CloneData(target);
    // The target must be an emitter, as the cast is unchecked.
    auto& emitter = static_cast<spxParticleEmitterBase&>(target);
    emitter.m_releaseEnabled = m_releaseEnabled;
    emitter.m_updateInWorldSpace = m_updateInWorldSpace;
    emitter.AllocateParticles(m_totalParticleCount);
    // Has to follow AllocateParticles, which sets the enabled count to the total.
    emitter.m_enabledParticleCount = m_enabledParticleCount;
    // Ages, positions and velocities are copied too, so the clone carries on with the particles in
    // flight.
    for (int i = 0; i < m_totalParticleCount; ++i)
        emitter.m_particles[i] = m_particles[i];
    emitter.m_renderStyle = m_renderStyle;
    emitter.m_releaseIndex = m_releaseIndex;
    emitter.m_releaseTimer = m_releaseTimer;
    emitter.m_releaseInterval = m_releaseInterval;
    emitter.m_ageRate = m_ageRate;
    emitter.m_releaseVelocity = m_releaseVelocity;
    emitter.m_radiusDelta = m_radiusDelta;
    emitter.m_radiusFunction = m_radiusFunction;
    emitter.m_colorFunction = m_colorFunction;
    emitter.m_vertexFunction = m_vertexFunction;
    emitter.m_radiusFunctionCode = m_radiusFunctionCode;
    emitter.m_colorFunctionCode = m_colorFunctionCode;
    emitter.m_vertexFunctionCode = m_vertexFunctionCode;
}

spBoundingVolume spxParticleEmitterBase::GetBoundingVolume() const
{
    // The path is a straight line of velocity times life, and the sphere is centred on its middle.
    // Velocity (0, 0, 4) with age rate 0.5 gives a life of 2 and a travel of 8: the centre lies 4
    // along Z from the emitter and the radius is 4 plus the radius delta.
    const float life = 1.0f / m_ageRate;
    const mlVector3D travel = m_releaseVelocity * life;
    return spBoundingVolume(m_position + travel * 0.5f, m_radiusDelta + 0.5f * travel.Magnitude());
}

void spxParticleEmitterBase::Update()
{
    // Without this the loop below would release into an array that may not exist.
    if (m_enabledParticleCount <= 0)
        return;
    // Switching release off only stops the countdown. A timer already made negative by Backdate is
    // still worked off below.
    if (m_releaseEnabled)
        m_releaseTimer -= s_timeStep;
    // Ends only because each pass adds a positive interval. A step longer than the interval
    // releases several particles in one update.
    while (m_releaseTimer < 0.0f)
    {
        Release(m_releaseIndex);
        // The new particle catches up with the part of the step since it fell due.
        Tick(-m_releaseTimer, m_releaseIndex, m_releaseIndex);
        // The ring reuses the oldest record even if it is still alive: 10 records at an interval
        // of 0.1 come round after 1 second, which cuts short any longer life. The test is >=
        // because the enabled count may have been lowered below the index.
        if (++m_releaseIndex >= m_enabledParticleCount)
            m_releaseIndex = 0;
        m_releaseTimer += m_releaseInterval;
    }
    Tick(s_timeStep, 0, m_enabledParticleCount - 1);
}

void spxParticleEmitterBase::Release(int index)
{
    ParticleBase& particle = m_particles[index];
    particle.m_age = 0.0f;
    // At root level the emitter's position and velocity are used as they stand; otherwise both go
    // through the local-to-world transform.
    if (s_isRootLevel)
    {
        particle.m_position = mlVector3DPacked(m_position);
        particle.m_velocity = mlVector3DPacked(m_releaseVelocity);
        return;
    }
    const mlTransform& toWorld = GetLocalToWorld();
    particle.m_position = mlVector3DPacked(toWorld.TransformPoint(m_position));
    particle.m_velocity = mlVector3DPacked(toWorld.TransformVector(m_releaseVelocity));
}

void spxParticleEmitterBase::Tick(float dt, int first, int last)
{
    // Turns seconds into a fraction of the life: age rate 0.5 and dt 0.1 add 0.05.
    const float age = m_ageRate * dt;
    for (int i = first; i <= last; ++i)
    {
        // Dead records are not skipped; they go on ageing and moving until they are released
        // again.
        ParticleBase& particle = m_particles[i];
        particle.m_age += age;
        particle.m_position.x += particle.m_velocity.x * dt;
        particle.m_position.y += particle.m_velocity.y * dt;
        particle.m_position.z += particle.m_velocity.z * dt;
    }
}

// After the effect's record (text; binary holds the values alone):
//   Version\t2
//   Particle count: <int>
//   Release rate: <float>              (1 / interval)
//   Particle life: <float>             (1 / age rate)
//   Release velocity: (<x> <y> <z>)
//   Radius delta: <float>
//   Release enabled: <bool>
//   Update in world space: <bool>
//   RenderStyle:, RadiusFunction:, ColorFunction:, VertexFunction:   (labelled ints)
void spxParticleEmitterBase::SerialiseData(hrSerialiser& s)
{
    SerialiseEmitterData(s);
}

bool spxParticleEmitterBase::SerialiseEmitterData(hrSerialiser& s)
{
    if (!SerialiseEffectData(s))
        return false;
    const bool reading = s.Input();
    if (!SerialiseVersion(s, GetCodeVersion()))
        return false;

    // Reading and writing share these locals. The emitter's members change only after all the
    // values have been read and checked.
    int count = m_totalParticleCount;
    // The stream holds the reciprocals of the members: an interval of 0.25 is written as rate 4.
    float rate = 1.0f / m_releaseInterval;
    float life = 1.0f / m_ageRate;
    float velocity[3] = {m_releaseVelocity.x, m_releaseVelocity.y, m_releaseVelocity.z};
    float radiusDelta = m_radiusDelta;
    bool releaseEnabled = m_releaseEnabled;
    bool worldSpace = m_updateInWorldSpace;
    int style = m_renderStyle;
    int radiusCode = m_radiusFunctionCode;
    int colorCode = m_colorFunctionCode;
    int vertexCode = m_vertexFunctionCode;

    s.TextFormatting("Particle count: ");
    s.Serialise(count);
    s.TextNewLine();
    s.TextFormatting("Release rate: ");
    s.Serialise(rate);
    s.TextNewLine();
    s.TextFormatting("Particle life: ");
    s.Serialise(life);
    s.TextNewLine();
    SerialiseFloats(s, "Release velocity: (", velocity, 3);
    s.TextFormatting("Radius delta: ");
    s.Serialise(radiusDelta);
    s.TextNewLine();
    s.TextFormatting("Release enabled: ");
    s.Serialise(releaseEnabled);
    s.TextNewLine();
    s.TextFormatting("Update in world space: ");
    s.Serialise(worldSpace);
    s.TextNewLine();
    spSerialise(s, style, "RenderStyle:");
    spSerialise(s, radiusCode, "RadiusFunction:");
    spSerialise(s, colorCode, "ColorFunction:");
    spSerialise(s, vertexCode, "VertexFunction:");
    // Writing ends here; the checks and assignments below are for reading only.
    if (!reading || !s.Good())
        return s.Good();

    // A count, rate or life that would make updates endless or the array absurd, or a function the
    // tables lack, fails the load and leaves the emitter as it was.
    const char* fault = nullptr;
    // The reciprocals are tested as well because they are what gets stored. A rate of 1e-40 is
    // positive and finite, but 1 / rate overflows a float to infinity.
    if (count < 0 || count > c_maxStoredParticleCount)
        fault = "particle count out of range";
    else if (!PositiveFinite(rate) || !PositiveFinite(1.0f / rate))
        fault = "release rate not positive";
    else if (!PositiveFinite(life) || !PositiveFinite(1.0f / life))
        fault = "particle life not positive";
    else if (radiusCode < 0 || radiusCode >= c_radiusFunctionCount || colorCode < 0 ||
             colorCode >= c_colorFunctionCount || vertexCode < 0 || vertexCode >= c_vertexFunctionCount)
        fault = "unknown function code";
    if (fault != nullptr)
    {
        kswTraceOutput("spxParticleEmitterBase::SerialiseData() -- %s: the emitter is not read\n", fault);
        // Marks the stream bad so that the caller sees the failure as well as the trace.
        s.SetGood(false);
        return false;
    }

    // Particles in flight are not part of the stream, so a loaded emitter starts with dead
    // records. With the timer at 0 and release enabled, its first update with a positive step
    // releases a particle.
    AllocateParticles(count);
    m_releaseIndex = 0;
    m_releaseTimer = 0.0f;
    m_releaseInterval = 1.0f / rate;
    m_ageRate = 1.0f / life;
    m_releaseVelocity.Set(velocity[0], velocity[1], velocity[2]);
    m_radiusDelta = radiusDelta;
    m_releaseEnabled = releaseEnabled;
    m_updateInWorldSpace = worldSpace;
    m_renderStyle = static_cast<RenderStyle>(style);
    m_radiusFunctionCode = radiusCode;
    m_colorFunctionCode = colorCode;
    m_vertexFunctionCode = vertexCode;
    // The codes were checked against the table sizes above, so these lookups stay in range.
    m_radiusFunction = c_radiusFunctions[radiusCode];
    m_colorFunction = c_colorFunctions[colorCode];
    m_vertexFunction = c_vertexFunctions[vertexCode];
    return true;
}
