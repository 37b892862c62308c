#pragma once
// Streaky glows: a burst of camera-facing light streaks radiating from a point, each in its own random
// direction with its own random length. Directions and lengths come from two private random sequences
// seeded when the glow begins, so the burst keeps its shape from frame to frame without storing it.
// Effects of other folders derive their own glows from these, each with its own block.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// Streaks in all directions.
class ovSphereStreakyGlow : public ovScheduledObject
{
public:
    ovSphereStreakyGlow() = default;
    ~ovSphereStreakyGlow() override = default;

    // Starts at the position; the direction seed and then the length seed are the next two values of
    // the game's random sequence (0 without one).
    void Begin(const mlVector3D& position);
    // Texture filter 0 for the draw; the streaks in one cylindrical sprite stream through the state
    // block; depth write given back to the regulations and the default texture filter set again.
    // Fatal without a current rendering info.
    void Render() override;

    const mlVector3D& GetCentre() const { return m_centre; }
    int32_t GetStreakCount() const { return m_streakCount; }
    void SetStreakCount(int32_t count) { m_streakCount = count; }
    const spColor& GetColour() const { return m_colour; }
    void SetColour(const spColor& colour) { m_colour = colour; }
    float GetLengthMinimum() const { return m_lengthMinimum; }
    float GetLengthMaximum() const { return m_lengthMaximum; }
    void SetLengths(float minimum, float maximum)
    {
        m_lengthMinimum = minimum;
        m_lengthMaximum = maximum;
    }
    float GetWidth() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    uint32_t GetDirectionSeed() const { return m_directionSeed; }
    uint32_t GetLengthSeed() const { return m_lengthSeed; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }

protected:
    // The packed colour of the streaks.
    uint32_t PackedColour() const;
    // The next streak's length from the length sequence.
    float NextLength(uint32_t draw) const
    {
        return m_lengthMinimum + Uniform(draw) * (m_lengthMaximum - m_lengthMinimum);
    }
    static float Uniform(uint32_t draw);

    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr; // not owned; set by subclasses
    int32_t m_streakCount = 50;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_lengthMinimum = 50.0f;
    float m_lengthMaximum = 50.0f;
    float m_width = 0.35f;
    uint32_t m_directionSeed = 0;
    uint32_t m_lengthSeed = 0;
};

// Streaks leaning towards a facing direction.
class ovHemisphereStreakyGlow : public ovSphereStreakyGlow
{
public:
    ovHemisphereStreakyGlow() = default;
    ~ovHemisphereStreakyGlow() override = default;

    // As the sphere glow's, then keeps the facing.
    void Begin(const mlVector3D& position, const mlVector3D& facing);
    // Each streak along normalise(0.5 × facing + a point of the cube [-0.5, 0.5]³), in one cylindrical
    // sprite stream through the state block; depth write given back to the regulations. Fatal without
    // a current rendering info.
    void Render() override;

    const mlVector3D& GetFacing() const { return m_facing; }

private:
    mlVector3D m_facing{0.0f, 0.0f, 0.0f};
};
