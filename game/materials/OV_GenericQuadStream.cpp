/*
 * Quads collect four vertices at a time in one static buffer, which goes to the primitive renderer
 * when the next quad would not fit, on Dump and at destruction. Buffer and write position are
 * shared by all streams, and constructing a stream resets them, so streams have to be used one
 * after another. WriteQuad fills in positions only; Add completes the vertices and moves the write
 * position on.
 */
#include "game/materials/OV_GenericQuadStream.h"

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

spPrimitiveVertex ovGeneric_QuadStream::m_vertices[c_vertexCapacity];
spPrimitiveVertex* ovGeneric_QuadStream::m_writingIterator = ovGeneric_QuadStream::m_vertices;

ovGeneric_QuadStream::ovGeneric_QuadStream(const ovGenericInterfaceReduced_RenderStateBlock* block)
    : m_block(block)
{
    m_writingIterator = m_vertices;
}

ovGeneric_QuadStream::~ovGeneric_QuadStream()
{
    // By now a derived part is already gone, so a derived stream has to flush in its own
    // destructor; this call then finds no vertices and returns.
    ovGeneric_QuadStream::Dump();
}

void ovGeneric_QuadStream::Dump()
{
    Draw(spRenderPrimitive_TriangleStrip);
}

void ovGeneric_QuadStream::Draw(spRenderPrimitiveType type)
{
    const int count = GetVertexCount();
    if (count == 0)
        return;
    spRenderDeviceBase* device = spGetRenderDevice();
    mlMatrix4x4 saved;
    if (!m_worldPositions)
        ovTurnModelToCameraToWorldAxes(saved);
    {
        const ovPrimitiveRenderer renderer(m_block);
        renderer(type, m_vertices, count);
        m_writingIterator = m_vertices;
        if (!m_worldPositions)
            device->SetTransform(spRenderTransform_ModelToCamera, saved);
    }
}

spPrimitiveVertex* ovGeneric_QuadStream::WriteQuad(const mlVector3D& centre, const mlVector3D& a,
                                                   const mlVector3D& b)
{
    // Quad 121 would end at vertex 484 of 480, so the buffer is drawn first. Dump is virtual,
    // which keeps the derived stream's primitive type.
    if (m_writingIterator + 4 > m_vertices + c_vertexCapacity)
        Dump();
    spPrimitiveVertex* v = m_writingIterator;
    mlVector3D p[4];
    // With centre 0, a = (1, 0, 0) and b = (0, 1, 0) the corners are (-1, -1), (1, -1), (-1, 1),
    // (1, 1).
    p[0] = centre - a - b;
    p[1] = p[0] + a * 2.0f;
    p[3] = p[1] + b * 2.0f;
    p[2] = p[3] - a * 2.0f;
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = p[i].x;
        v[i].y = p[i].y;
        v[i].z = p[i].z;
    }
    return v;
}

ovGeneric_QuadStreamVertexFunction::~ovGeneric_QuadStreamVertexFunction()
{
    Dump();
}

void ovGeneric_QuadStreamVertexFunction::Add(const mlVector3D& centre, const mlVector3D& a,
                                             const mlVector3D& b,
                                             const spxParticleEmitterBase::ParticleBase& particle,
                                             const spxParticleEmitterBase& emitter,
                                             spxParticleEmitterBase::VertexFunction function)
{
    spPrimitiveVertex* v = WriteQuad(centre, a, b);
    function(v, emitter, particle);
    // Counted only once the vertex function has run, since WriteQuad leaves the position where it
    // was.
    m_writingIterator += 4;
}

void ovGeneric_QuadStreamVertexFunction::Dump()
{
    Draw(spRenderPrimitive_QuadList);
}
