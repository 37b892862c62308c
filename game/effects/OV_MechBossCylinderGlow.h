#pragma once
// A tall glowing cylinder of light at the Mech boss's death (radius 15, height 30) fading over 5 s with
// a flicker: thirty vertical fins from the axis, bright there and clear at the rim. A pooled scheduled
// object drawn with the class block, which the render-state block archive makes.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
struct spPrimitiveVertex;

class ovMechBossCylinderGlow : public ovScheduledObject
{
public:
    static constexpr float c_life = 5.0f;
    static constexpr float c_radius = 15.0f;
    static constexpr float c_height = 30.0f;
    static constexpr int c_finCount = 30;
    static constexpr int c_vertexCount = 4 * c_finCount;

    // One idle glow; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the position without flicker.
    void Begin(const mlVector3D& position);
    // Ages by the game's step, draws a new flicker from the game's sequence, and ends past its life.
    void Update() override;
    // One triangle strip through the class block; depth write is reset afterwards.
    void Render() override;

    // The alpha, 0..1: the flicker plus 1 - t² of the fraction t of the life.
    float Alpha() const;
    // The strip as drawn now; its texture coordinates are all zero.
    void BuildStrip(spPrimitiveVertex (&strip)[c_vertexCount]) const;

    const mlVector3D& GetPosition() const { return m_position; }
    float GetElapsedTime() const { return m_elapsedTime; }
    void SetElapsedTime(float seconds) { m_elapsedTime = seconds; }
    float GetJitter() const { return m_jitter; }
    void SetJitter(float jitter) { m_jitter = jitter; }

    // The archive's block for the class: no texture, additive alpha, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

private:
    float m_elapsedTime = 0.0f;
    float m_life = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_jitter = 0.0f;
};
