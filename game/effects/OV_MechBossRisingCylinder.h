#pragma once
// A wavy band of shock texture rising from the Mech boss's death and narrowing from radius 15 to 3 over
// its 2.5 s life, a pooled scheduled object drawn with a block of its own.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
struct spPrimitiveVertex;

class ovMechBossRisingCylinder : public ovScheduledObject
{
public:
    static constexpr float c_life = 2.5f;
    static constexpr int c_segments = 30;
    static constexpr int c_vertexCount = 2 * c_segments + 2;

    // Idle, with its block: texture "standingshockwave", additive alpha, depth test on, depth write off.
    ovMechBossRisingCylinder();
    ~ovMechBossRisingCylinder() override;

    // One idle cylinder; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the position, the band scale units tall, its wave at a random phase.
    void Begin(const mlVector3D& position, float scale);
    // Ages by the game's step and ends past its life.
    void Update() override;
    // One closed triangle strip through the block; depth write is reset afterwards.
    void Render() override;

    // The band's radius, height above the position and alpha (0..1) at the fraction t of the life.
    static float RadiusAt(float t);
    static float HeightAt(float t);
    static float AlphaAt(float t);
    // The strip as drawn now.
    void BuildStrip(spPrimitiveVertex (&strip)[c_vertexCount]) const;

    const mlVector3D& GetPosition() const { return m_position; }
    float GetScale() const { return m_scale; }
    float GetElapsedTime() const { return m_elapsedTime; }
    void SetElapsedTime(float seconds) { m_elapsedTime = seconds; }
    float GetPhase() const { return m_phase; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_stateBlock;
    float m_elapsedTime = 0.0f;
    float m_life = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_phase = 0.0f;
    float m_scale = 0.0f;
};
