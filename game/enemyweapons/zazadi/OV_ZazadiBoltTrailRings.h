#pragma once
// Eight nested cones of a ring texture riding on the Zazadi's bolt, opening backwards along its
// flight, their textures scrolling round it at slightly different speeds. Lasts until killed.

#include "game/effects/OV_ConcentricRings.h"

#include <memory>

class ovZazadiBoltTrailRings : public ovConcentricRings
{
public:
    static constexpr int c_rings = 8;

    // Eight rings of 12 segments, inner radius 0.1, on its own block ("zazadiboltimpactrings",
    // additive, depth write off).
    ovZazadiBoltTrailRings();
    ~ovZazadiBoltTrailRings() override;

    // One idle effect; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Active at the position, opening against the direction; the colours are left as they were.
    void Begin(const mlVector3D& position, const mlVector3D& direction, float scale);
    // The bolt's report of where it is and where it flies.
    void SetAttachedObjectPosition(const mlVector3D& position, const mlVector3D& direction);
    // Ends at once.
    void Kill() { End(); }
    // The rings' flare, bands and scrolling for the time since Begin, fading in over half a second.
    void Update() override;

    float GetTime() const { return m_time; }
    float GetScale() const { return m_scale; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
    float m_time = 0.0f;
    float m_scale = 1.0f;
};
