/*
 * Animates one pooled quad from the values handed to Begin, which also fixes the plane it turns
 * in. Update moves the clock and ends the object, while Render changes nothing in the plaque and
 * can be repeated within a frame. Its vertices come from BuildPlain or BuildMirrored, and both get
 * the momentary half-axes and colour from Shape, so the two sprite types animate identically.
 * Shape in turn depends on Fraction, the single place where the clock is put in relation to the
 * duration.
 */
#include "game/effects/OV_IndependentPlaquard.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

ovScheduledObject* ovIndependentPlaquard::CreationMethod()
{
    return new ovIndependentPlaquard;
}

void ovIndependentPlaquard::Begin(const mlVector3D& position, const mlVector3D& normal, spTexture* texture,
                                  float startSize, float endSize, float startAngle, float endAngle,
                                  const spColor& startColour, const spColor& endColour,
                                  utCommonEquation fadeEquation, float duration, ovSpriteType spriteType)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_texture = texture;
    m_startSize = startSize;
    m_endSize = endSize;
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    m_startColour = startColour;
    m_endColour = endColour;
    m_fadeEquation = fadeEquation;
    m_duration = duration;
    m_spriteType = spriteType;
    // The two axes are worked out once here, so a plaque keeps its plane for its whole life and
    // only the angle changes per frame.
    utCalculateBasisAxesOnPlane(normal, m_axisU, m_axisV);
    // Objects are reused from the pool, so the clock of the previous use has to be cleared.
    m_elapsed = 0.0f;
}

void ovIndependentPlaquard::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The negated test also catches a NaN duration. A clock exactly equal to the duration does not
    // end the plaque yet, so the end size and colour can still be shown.
    if (m_elapsed > m_duration || !(m_duration > 0.0f))
        End();
}

float ovIndependentPlaquard::Fraction() const
{
    // Not clamped here: the value stays at or below 1 only because Update ends the plaque once the
    // clock passes the duration.
    return m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
}

void ovIndependentPlaquard::Shape(mlVector3D& a, mlVector3D& b, uint32_t& colour) const
{
    const float p = Fraction();
    const float s = m_startSize + p * (m_endSize - m_startSize);
    const float angle = m_startAngle + p * (m_endAngle - m_startAngle);
    // Size and angle run linearly with the fraction; the fade equation bends the colour and alpha
    // alone.
    const float f = utEvaluateCommonEquation(m_fadeEquation, p);
    // Truncates to a byte: from 1 to 0 at f = 0.5 gives 127.5, stored as 127. The mask wraps
    // instead of saturating, so a blend reaching 256 would become 0; colours and equation results
    // are expected to stay within 0 to 1.
    const auto channel = [f](float start, float end)
    { return static_cast<uint32_t>(static_cast<int32_t>(255.0f * (start + f * (end - start)))) & 0xFFu; };
    colour = channel(m_startColour.a, m_endColour.a) << 24 | channel(m_startColour.r, m_endColour.r) << 16 |
             channel(m_startColour.g, m_endColour.g) << 8 | channel(m_startColour.b, m_endColour.b);
    a = utRotatedVectorOnBasisAxes(angle, m_axisU, m_axisV) * s;
    // A quarter turn ahead of a and of the same length, which keeps the shape square. With s = 2
    // each side is 4 long.
    b = utRotatedVectorOnBasisAxes(angle + 0.5f * c_mlPi, m_axisU, m_axisV) * s;
}

void ovIndependentPlaquard::BuildPlain(spPrimitiveVertex* vertices) const
{
    mlVector3D a;
    mlVector3D b;
    uint32_t colour = 0;
    Shape(a, b, colour);
    const mlVector3D& p = m_position;
    vertices[0] = ovPrimitiveVertex(p - a - b, colour, 0.0f, 0.0f);
    vertices[1] = ovPrimitiveVertex(p + a - b, colour, 1.0f, 0.0f);
    vertices[2] = ovPrimitiveVertex(p - a + b, colour, 0.0f, 1.0f);
    vertices[3] = ovPrimitiveVertex(p + a + b, colour, 1.0f, 1.0f);
}

void ovIndependentPlaquard::BuildMirrored(spPrimitiveVertex* first, spPrimitiveVertex* second) const
{
    mlVector3D a;
    mlVector3D b;
    uint32_t colour = 0;
    Shape(a, b, colour);
    const mlVector3D& p = m_position;
    // The texture's (1, 1) corner at the centre, (0, 0) at the edges.
    first[0] = ovPrimitiveVertex(p - a - b, colour, 0.0f, 0.0f);
    first[1] = ovPrimitiveVertex(p - a, colour, 0.0f, 1.0f);
    first[2] = ovPrimitiveVertex(p - b, colour, 1.0f, 0.0f);
    first[3] = ovPrimitiveVertex(p, colour, 1.0f, 1.0f);
    first[4] = ovPrimitiveVertex(p + a - b, colour, 0.0f, 0.0f);
    first[5] = ovPrimitiveVertex(p + a, colour, 0.0f, 1.0f);
    second[0] = ovPrimitiveVertex(p - a + b, colour, 0.0f, 0.0f);
    second[1] = ovPrimitiveVertex(p - a, colour, 0.0f, 1.0f);
    second[2] = ovPrimitiveVertex(p + b, colour, 1.0f, 0.0f);
    second[3] = ovPrimitiveVertex(p, colour, 1.0f, 1.0f);
    second[4] = ovPrimitiveVertex(p + a + b, colour, 0.0f, 0.0f);
    second[5] = ovPrimitiveVertex(p + a, colour, 0.0f, 1.0f);
}

void ovIndependentPlaquard::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    const ovPrimitiveRenderer draw;
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    device->SetRenderState(spRenderState_TextureBlendMode, spTextureBlendMode_Modulate);
    // Additive light should not hide what is drawn behind it later, hence no depth writes.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    device->SetTexture(0, m_texture);
    if (m_spriteType == ovSpriteType_Standard)
    {
        spPrimitiveVertex vertices[c_plainVertexCount];
        BuildPlain(vertices);
        draw(spRenderPrimitive_TriangleStrip, vertices, c_plainVertexCount);
    }
    else if (m_spriteType == ovSpriteType_MirroredQuarters)
    {
        spPrimitiveVertex first[c_mirroredStripVertexCount];
        spPrimitiveVertex second[c_mirroredStripVertexCount];
        BuildMirrored(first, second);
        draw(spRenderPrimitive_TriangleStrip, first, c_mirroredStripVertexCount);
        draw(spRenderPrimitive_TriangleStrip, second, c_mirroredStripVertexCount);
    }
}
