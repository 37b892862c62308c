#pragma once
// A shoe sole, one per foot of the player: it picks gloop up while the foot stands in the level's slime
// splats, loses it a little every update, and while it holds some it lays a gloopy footprint where the
// foot comes down (with a puff of gloopy smoke in a thick splat).

#include "support/ML_Vector.h"

#include <cstdint>

class mlQuaternion;

class ovShoeSole
{
public:
    static constexpr float c_maxGloop = 20.0f;
    static constexpr float c_decay = 0.975f;

    // No gloop, nothing underfoot, white.
    ovShoeSole() = default;

    // Once a frame: the splat test at the foot (0 without a splatter set), gloop gained from a splat
    // stood in (up to 20) with its colour, then the decay.
    void Update(const mlVector3D& footPosition);
    // The foot touches the ground: with more than 0.1 gloop a footprint on the ground below it (when the
    // level has the footprint set), and in a thick splat the gloopy smoke ring in the sole's colour.
    // Returns the last underfoot value.
    float FootDown(const mlVector3D& footPosition, const mlQuaternion& footOrientation);

    float GetGloopAmount() const { return m_gloopAmount; }
    float GetUnderfoot() const { return m_underfoot; }
    uint32_t GetColour() const { return m_colour; }

private:
    float m_gloopAmount = 0.0f;
    float m_underfoot = 0.0f;
    uint32_t m_colour = 0xFFFFFFFFu;
};
