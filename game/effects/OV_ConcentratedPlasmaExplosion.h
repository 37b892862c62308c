#pragma once
// The climax of the Mech boss's death, three pooled scheduled objects: the controller, two seconds of a
// crackling plasma ball (electricity bolts every step, a swirling plaque every second step) that then
// starts the final blast; the 64 rays of light escaping from the ball over its life; and the final
// blast, a screen-plane ring of rays and a flare drawn in one frame, with shock sprites, plaques and a
// burst of halo particles that live on by themselves.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class spTexture;

// The shape of an electricity bolt about a centre: two Hermite arcs (an inner one at the inner radius and
// an outer one at the inner radius plus up to the outer spread) between two directions drawn about the
// vertical, handed to a pooled lighting stream segment.
struct ovElectricityBoltShape
{
    float m_scale;        // multiplies the tangents and the angle offsets
    float m_innerRadius;  // d0
    float m_outerSpread;  // d2 and d3 are d0 plus this times a draw
    float m_angleSpan;    // a = span - 2 span r
    float m_jitter;       // half-range of the outer tangents' jitter
    float m_width;
    spColor m_colours[3]; // start, middle, end
};

// Draws one bolt at the position with seven draws and two jitter vectors from the game's sequence and
// starts a free lighting stream segment with it; false (the draws still made) when none is free.
bool ovStartElectricityBolt(const ovElectricityBoltShape& shape, const mlVector3D& position);

class ovConcentratedPlasmaExplosionEscapingRayOfLight : public ovScheduledObject
{
public:
    static constexpr int c_rayCount = 64;
    // Seconds a ray takes to grow to its full length.
    static constexpr float c_growTime = 0.25f;

    // Idle, with its block: texture "mechbossredglow", additive alpha, depth test on, depth write off.
    ovConcentratedPlasmaExplosionEscapingRayOfLight();
    ~ovConcentratedPlasmaExplosionEscapingRayOfLight() override;

    static ovScheduledObject* CreationMethod();

    // Starts the rays at the position for the life, their directions and lengths from the seed.
    void Begin(const mlVector3D& position, float scale, float life, int32_t seed);
    // Ages by the game's step, draws a new flicker (0.5 to 1) from the game's sequence, ends past its life.
    void Update() override;
    // The rays that have started, each a band through the block.
    void Render() override;

    // Ray i as drawn now: its tip and packed colour; false for a ray not started yet.
    bool Ray(int32_t index, mlVector3D& tip, uint32_t& colour) const;

    float GetElapsedTime() const { return m_elapsedTime; }
    void SetElapsedTime(float seconds) { m_elapsedTime = seconds; }
    float GetLife() const { return m_life; }
    float GetFlicker() const { return m_flicker; }
    void SetFlicker(float flicker) { m_flicker = flicker; }
    int32_t GetSeed() const { return m_seed; }
    const mlVector3D& GetPosition() const { return m_position; }
    float GetScale() const { return m_scale; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_stateBlock;
    int32_t m_seed = 0;
    float m_elapsedTime = 0.0f;
    float m_life = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_scale = 1.0f;
    float m_flicker = 1.0f;
};

class ovConcentratedPlasmaExplosionFinalBlast : public ovScheduledObject
{
public:
    static constexpr int c_flashCount = 8;
    static constexpr int c_plaqueCount = 10;
    static constexpr int c_ringRayCount = 50;
    static constexpr float c_life = 0.1f;

    // Idle, its eight shock flashes built over "big_bastwave".
    ovConcentratedPlasmaExplosionFinalBlast();
    ~ovConcentratedPlasmaExplosionFinalBlast() override = default;

    static ovScheduledObject* CreationMethod();

    // Starts the blast: the flashes on free sprites, ten plaques and the halo burst (graphics event 97),
    // each skipped when its pool has nothing free.
    void Begin(const mlVector3D& position, float scale, bool visible);
    // Counts the step and ages; ends past 0.1 s.
    void Update() override;
    // The ring of rays and the flare, only when visible and after exactly one update. Fatal without a
    // rendering info.
    void Render() override;

    const ovSpriteBehaviour_GenericFlash& GetFlash(int index) const { return m_flashes[index]; }
    int32_t GetStepCount() const { return m_stepCount; }
    bool IsVisible() const { return m_visible; }
    const mlVector3D& GetPosition() const { return m_position; }
    float GetScale() const { return m_scale; }

private:
    float m_elapsedTime = 0.0f;
    int32_t m_stepCount = 0;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_scale = 1.0f;
    bool m_visible = false;
    ovSpriteBehaviour_GenericFlash m_flashes[c_flashCount];
    spTexture* m_plaqueTexture = nullptr;
    spTexture* m_ringTexture = nullptr;
    spTexture* m_flareTexture = nullptr;
};

class ovConcentratedPlasmaExplosion : public ovScheduledObject
{
public:
    static constexpr float c_coreTime = 2.0f;

    // Idle, with the plaque texture "warptwirl".
    ovConcentratedPlasmaExplosion();

    // One idle explosion; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts the ball at the position and the escaping rays (when their object is free) for 2 s.
    void Begin(const mlVector3D& position, float scale);
    // Ages by the game's step; a plaque on odd steps and three bolts every step; the first step past
    // 2 s starts the final blast (when its object is free) and ends the controller.
    void Update() override;
    // One bolt of the ball (none when no segment is free).
    void StartElectricityBolt();

    // The bolt of a ball of the scale.
    static ovElectricityBoltShape BoltShape(float scale);

    const mlVector3D& GetPosition() const { return m_position; }
    float GetScale() const { return m_scale; }
    float GetElapsedTime() const { return m_elapsedTime; }
    int32_t GetStepCount() const { return m_stepCount; }

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_scale = 1.0f;
    float m_elapsedTime = 0.0f;
    int32_t m_stepCount = 0;
    spTexture* m_plaqueTexture = nullptr;
};
