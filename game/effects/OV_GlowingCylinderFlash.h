#pragma once
// A column of light pooled in the scheduled-object archive: fifteen vertical blades 30 units high
// standing round an upright axis, coloured from the axis out to the rim and fading out over a given
// time.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGlowingCylinderFlash : public ovScheduledObject
{
public:
    static constexpr int c_bladeCount = 15;
    static constexpr int c_vertexCount = 4 * c_bladeCount;
    static constexpr float c_height = 30.0f;
    // Pale blue, alpha 0x59 at the axis and 0 at the rim.
    static constexpr uint32_t c_defaultAxisColour = 0x597F7FFFu;
    static constexpr uint32_t c_defaultRimColour = 0x007F7FFFu;

    ovGlowingCylinderFlash() = default;
    ~ovGlowingCylinderFlash() override = default;

    // One idle flash; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the position with the radius, duration and the two packed colours (0xAARRGGBB).
    void Begin(const mlVector3D& position, float radius, float duration, uint32_t axisColour,
               uint32_t rimColour);
    // Ages by the step; ends in the first update past the duration (or in its first, for a duration of 0
    // or less).
    void Update() override;
    // The base render state, additive, depth write off: the blades as one list of quads.
    void Render() override;

    // The 60 vertices of the blades now: per blade the rim point, the axis, both 30 units higher; the
    // alphas scaled by 1 − (age/duration)².
    void BuildBlades(spPrimitiveVertex* vertices) const;
    // The 60 vertices of fifteen blades of the radius standing on the centre, axis and rim coloured.
    static void BuildBlades(spPrimitiveVertex* vertices, const mlVector3D& centre, float radius,
                            uint32_t axis, uint32_t rim);
    // The base render state, additive, depth write off (given back to the regulations after): the 60
    // vertices as one list of quads.
    static void DrawBlades(const spPrimitiveVertex* vertices);
    // 1 − (age/duration)², within 0 to 1; 0 without a duration.
    float Fade() const;

    const mlVector3D& GetCentre() const { return m_centre; }
    float GetAge() const { return m_age; }
    float GetRadius() const { return m_radius; }
    float GetDuration() const { return m_duration; }
    uint32_t GetAxisColour() const { return m_axisColour; }
    uint32_t GetRimColour() const { return m_rimColour; }

private:
    float m_age = 0.0f;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    float m_radius = 15.0f;
    float m_duration = 0.5f;
    uint32_t m_axisColour = c_defaultAxisColour;
    uint32_t m_rimColour = c_defaultRimColour;
};
