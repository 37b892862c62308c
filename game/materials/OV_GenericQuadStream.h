#pragma once
// A stream of particle quads gathered in one shared buffer of 120 quads and drawn through the
// primitive renderer, a buffer at a time. The vertex-function stream lets the emitter's vertex
// function colour and map each quad.

#include "render/device/SP_RenderDevice.h"
#include "render/extras/effects/SP_ParticleEmitter.h"

#include "support/ML_Matrix.h"

class ovGenericInterfaceReduced_RenderStateBlock;

class ovGeneric_QuadStream
{
public:
    static constexpr int c_quadCapacity = 120;
    static constexpr int c_vertexCapacity = 4 * c_quadCapacity;

    // Keeps the block and empties the buffer.
    explicit ovGeneric_QuadStream(const ovGenericInterfaceReduced_RenderStateBlock* block = nullptr);
    // Draws what is left.
    virtual ~ovGeneric_QuadStream();

    ovGeneric_QuadStream(const ovGeneric_QuadStream&) = delete;
    ovGeneric_QuadStream& operator=(const ovGeneric_QuadStream&) = delete;

    // Draws the buffer as one strip and empties it: in the device's transform when the positions are
    // world positions, else with the model-to-camera transform turned to the world axes.
    virtual void Dump();

    static int GetVertexCount() { return static_cast<int>(m_writingIterator - m_vertices); }
    static const spPrimitiveVertex* GetVertices() { return m_vertices; }

protected:
    // Draws the buffer as that primitive, with the model-to-camera transform turned to the world
    // axes unless the positions are world positions, and empties it.
    void Draw(spRenderPrimitiveType type);
    // Four records of the next quad (M - A - B, M + A - B, M - A + B, M + A + B), after a flush when
    // the buffer is full.
    spPrimitiveVertex* WriteQuad(const mlVector3D& centre, const mlVector3D& a, const mlVector3D& b);

    const ovGenericInterfaceReduced_RenderStateBlock* m_block;
    bool m_worldPositions = false;

    static spPrimitiveVertex m_vertices[c_vertexCapacity];
    static spPrimitiveVertex* m_writingIterator;
};

class ovGeneric_QuadStreamVertexFunction : public ovGeneric_QuadStream
{
public:
    using ovGeneric_QuadStream::ovGeneric_QuadStream;
    // Draws what is left.
    ~ovGeneric_QuadStreamVertexFunction() override;

    // One quad whose colours and texture coordinates the vertex function fills.
    void Add(const mlVector3D& centre, const mlVector3D& a, const mlVector3D& b,
             const spxParticleEmitterBase::ParticleBase& particle, const spxParticleEmitterBase& emitter,
             spxParticleEmitterBase::VertexFunction function);
    // Draws the buffer as a quad list and empties it.
    void Dump() override;
};
