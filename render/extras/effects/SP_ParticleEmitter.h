#pragma once
// The particle emitter: an effect that owns a fixed array of particle records, releases particles
// into it in ring order at a fixed rate, ages and moves them every update, and draws them as balls,
// streaks, motion-blurred streaks or a strip. Subclasses (and the game's behaviours) shape particles
// through the virtual Release and Tick and colour them through plug-in functions.

#include "render/extras/effects/SP_EffectBase.h"

struct spPrimitiveVertex;

class spxParticleEmitterBase : public spxEffectBase
{
public:
    // One particle, eight words (behaviours and renderers read the array in place).
    struct ParticleBase
    {
        // Fraction of the life elapsed: 0 at release, dead at 1.0 or more, 2.0 when never used.
        float m_age;
        mlVector3DPacked m_position;
        mlVector3DPacked m_velocity;
        // The behaviour's word; the strip style stores each drawn record's neighbour flags in it.
        uint32_t m_user;
    };
    static_assert(sizeof(ParticleBase) == 32);

    enum RenderStyle : int
    {
        RenderStyle_Balls = 0,
        RenderStyle_Streaks = 1,
        RenderStyle_MotionBlur = 2,
        RenderStyle_Strip = 3,
    };

    using RadiusFunction = float (*)(const spxParticleEmitterBase& emitter, const ParticleBase& particle);
    using ColorFunction = uint32_t (*)(const spxParticleEmitterBase& emitter, const ParticleBase& particle);
    // Fills the four vertices from the first one given.
    using VertexFunction = void (*)(spPrimitiveVertex* vertices, const spxParticleEmitterBase& emitter,
                                    const ParticleBase& particle);

    // Largest particle count a stored emitter may ask for.
    static constexpr int c_maxStoredParticleCount = 16384;

    // The factory of "Emitter".
    static const spxEffectFactory& GetFactory();

    // particleCount records, all dead, then Initialise.
    spxParticleEmitterBase(int particleCount, bool addToUpdateList);
    // Initialise, with no records (the factory's form: a stored emitter brings its count).
    explicit spxParticleEmitterBase(bool addToUpdateList = true);
    // Frees the records and leaves the update set.
    ~spxParticleEmitterBase() override;

    // Release index and timer 0, interval and age rate 1, release on, world space, radius delta 0,
    // balls, the default functions; joins the update set when asked. Counts, records and the release
    // velocity stay.
    void Initialise(bool addToUpdateList);

    // Particles per second (stored as the interval).
    void SetReleaseRate(float rate) { m_releaseInterval = 1.0f / rate; }
    // Seconds (stored as the age rate).
    void SetParticleLife(float life) { m_ageRate = 1.0f / life; }
    void SetReleaseVelocity(const mlVector3D& velocity) { m_releaseVelocity = velocity; }
    // Also switches the radius function to linear growth (its stored code stays).
    void SetRadiusDelta(float delta);
    void EnableRelease(bool enable) { m_releaseEnabled = enable; }
    void SetRenderStyle(RenderStyle style) { m_renderStyle = style; }
    // Library functions also set their codes; others leave the code as it was.
    void SetColorFunction(ColorFunction function);
    void SetRadiusFunction(RadiusFunction function);
    void SetVertexFunction(VertexFunction function);
    // The next update releases at once the particles of that many past seconds.
    void Backdate(float seconds) { m_releaseTimer = -seconds; }
    // n > 0: min(n, total); otherwise the whole array.
    void SetEnabledParticleCount(int count);
    // The step of every effect.
    static void SetTimeStep(float seconds) { s_timeStep = seconds; }
    void UpdateInWorldSpace(bool world) { m_updateInWorldSpace = world; }

    ParticleBase* GetParticleArray() { return m_particles; }
    const ParticleBase* GetParticleArray() const { return m_particles; }
    int GetTotalParticleCount() const { return m_totalParticleCount; }
    int GetEnabledParticleCount() const { return m_enabledParticleCount; }
    int GetReleaseIndex() const { return m_releaseIndex; }
    float GetReleaseTimer() const { return m_releaseTimer; }
    float GetReleaseInterval() const { return m_releaseInterval; }
    float GetAgeRate() const { return m_ageRate; }
    const mlVector3D& GetReleaseVelocity() const { return m_releaseVelocity; }
    float GetRadiusDelta() const { return m_radiusDelta; }
    bool IsReleaseEnabled() const { return m_releaseEnabled; }
    RenderStyle GetRenderStyle() const { return m_renderStyle; }
    RadiusFunction GetRadiusFunction() const { return m_radiusFunction; }
    ColorFunction GetColorFunction() const { return m_colorFunction; }
    VertexFunction GetVertexFunction() const { return m_vertexFunction; }
    int GetRadiusFunctionCode() const { return m_radiusFunctionCode; }
    int GetColorFunctionCode() const { return m_colorFunctionCode; }
    int GetVertexFunctionCode() const { return m_vertexFunctionCode; }

    // How many particles the next Update releases.
    int GetReleaseCountExpectedNextUpdate() const;
    // True when every enabled record is dead (also with none enabled).
    bool IsFinished() const;

    // Every record dead, release timer and index 0.
    void Reset() override;
    // The effect's, then the release velocity turned by the transform; particles stay.
    void TransformCoordinates(const mlTransform& transform) override;
    const char* GetEffectType() const override { return "Emitter"; }
    spxParticleEmitterBase* AsParticleEmitter() override { return this; }
    // Settings, counts, a copy of every record and the functions; the target should hold no records.
    void CloneData(spxEffectBase& target) const override;
    void SerialiseData(hrSerialiser& s) override;
    int GetCodeVersion() const override { return 2; }
    // Draws the particles in the render style.
    void Render(const mlMatrix3x4& camera) override;
    // Counts the release timer down, releases what falls due, then ticks the enabled range.
    void Update() override;
    bool RenderInWorldSpace() const override { return m_updateInWorldSpace; }
    // A sphere around a particle's path over its life.
    spBoundingVolume GetBoundingVolume() const override;
    // Starts record i at the emitter (in world space unless at root level).
    virtual void Release(int index);
    // Ages and moves records first to last by dt seconds.
    virtual void Tick(float dt, int first, int last);

    // The library's plug-in functions and their stored codes.
    static float RadiusFunction_Default(const spxParticleEmitterBase& emitter, const ParticleBase& particle);
    static float RadiusFunction_LinearGrowth(const spxParticleEmitterBase& emitter,
                                             const ParticleBase& particle);
    static uint32_t ColorFunction_Default(const spxParticleEmitterBase& emitter,
                                          const ParticleBase& particle);
    static uint32_t ColorFunction_FadeToBlack(const spxParticleEmitterBase& emitter,
                                              const ParticleBase& particle);
    static uint32_t ColorFunction_Rainbow(const spxParticleEmitterBase& emitter,
                                          const ParticleBase& particle);
    static uint32_t ColorFunction_BlackBody(const spxParticleEmitterBase& emitter,
                                            const ParticleBase& particle);
    static uint32_t ColorFunction_UsePad(const spxParticleEmitterBase& emitter, const ParticleBase& particle);
    static void VertexFunction_Default(spPrimitiveVertex* vertices, const spxParticleEmitterBase& emitter,
                                       const ParticleBase& particle);
    static void VertexFunction_Spinning(spPrimitiveVertex* vertices, const spxParticleEmitterBase& emitter,
                                        const ParticleBase& particle);
    static void VertexFunction_8FramesInU(spPrimitiveVertex* vertices, const spxParticleEmitterBase& emitter,
                                          const ParticleBase& particle);
    static void VertexFunction_StripTiling(spPrimitiveVertex* vertices, const spxParticleEmitterBase& emitter,
                                           const ParticleBase& particle);

    static constexpr int c_radiusFunctionCount = 2;
    static constexpr int c_colorFunctionCount = 5;
    static constexpr int c_vertexFunctionCount = 4;
    static const RadiusFunction c_radiusFunctions[c_radiusFunctionCount];
    static const ColorFunction c_colorFunctions[c_colorFunctionCount];
    static const VertexFunction c_vertexFunctions[c_vertexFunctionCount];

protected:
    // The emitter's part of SerialiseData; false when the block was left or the stream went bad.
    bool SerialiseEmitterData(hrSerialiser& s);
    // The emitter colour's alpha, which motion blur changes while it draws.
    void SetColorAlpha(float alpha) { m_colour.a = alpha; }
    // For subclasses that release particles themselves.
    void SetReleaseIndex(int index) { m_releaseIndex = index; }

private:
    // Replaces the records by count dead ones.
    void AllocateParticles(int count);
    void RenderBall();
    void RenderStreak(const mlMatrix3x4& camera, bool motionBlur);
    void RenderStrip(const mlMatrix3x4& camera);

    int m_totalParticleCount = 0;
    int m_enabledParticleCount = 0;
    ParticleBase* m_particles = nullptr;
    int m_releaseIndex = 0;
    float m_releaseTimer = 0.0f;
    float m_releaseInterval = 1.0f;
    float m_ageRate = 1.0f;
    mlVector3D m_releaseVelocity;
    float m_radiusDelta = 0.0f;
    RadiusFunction m_radiusFunction = RadiusFunction_Default;
    ColorFunction m_colorFunction = ColorFunction_Default;
    VertexFunction m_vertexFunction = VertexFunction_Default;
    int m_radiusFunctionCode = 0;
    int m_colorFunctionCode = 0;
    int m_vertexFunctionCode = 0;
    bool m_releaseEnabled = true;
    bool m_updateInWorldSpace = true;
    RenderStyle m_renderStyle = RenderStyle_Balls;
};
