#pragma once
// A free-standing textured square at a point, lying across a normal, that grows or shrinks, turns and
// changes colour over its duration and then ends; pooled in the scheduled-object archive.

#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"
#include "support/UT_CommonEquation.h"

#include <cstdint>

class spTexture;

class ovIndependentPlaquard : public ovScheduledObject
{
public:
    static constexpr int c_plainVertexCount = 4;
    static constexpr int c_mirroredStripVertexCount = 6;

    ovIndependentPlaquard() = default;
    ~ovIndependentPlaquard() override = default;

    static ovScheduledObject* CreationMethod();

    // Starts the plaque; sizes are half-widths, angles in radians.
    void Begin(const mlVector3D& position, const mlVector3D& normal, spTexture* texture, float startSize,
               float endSize, float startAngle, float endAngle, const spColor& startColour,
               const spColor& endColour, utCommonEquation fadeEquation, float duration, ovSpriteType spriteType);
    // Ends in the first update past the duration (in the first, for a duration of 0 or less).
    void Update() override;
    // Additive, textured, depth write off (left off); one strip, two mirrored strips or nothing.
    void Render() override;

    // The plaque now: half-axes and packed colour (alpha in the top byte).
    void Shape(mlVector3D& a, mlVector3D& b, uint32_t& colour) const;
    // The plain quad's four vertices, or the mirrored quad's two strips of six.
    void BuildPlain(spPrimitiveVertex* vertices) const;
    void BuildMirrored(spPrimitiveVertex* first, spPrimitiveVertex* second) const;

    float GetElapsed() const { return m_elapsed; }
    const mlVector3D& GetPosition() const { return m_position; }

private:
    // Elapsed over duration; 1 without a duration.
    float Fraction() const;

    spTexture* m_texture = nullptr;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_axisU{1.0f, 0.0f, 0.0f};
    mlVector3D m_axisV{0.0f, 1.0f, 0.0f};
    float m_startSize = 0.0f;
    float m_endSize = 0.0f;
    float m_startAngle = 0.0f;
    float m_endAngle = 0.0f;
    spColor m_startColour{1.0f, 1.0f, 1.0f, 1.0f};
    spColor m_endColour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    utCommonEquation m_fadeEquation = utCommonEquation_Linear;
    ovSpriteType m_spriteType = ovSpriteType_Standard;
};
