#pragma once
// The drawing hook of the graphics synthesiser: the register model assembles vertices into
// primitives by the PRIM type (lists, strips, fans, drawing and non-drawing kicks) and hands each
// complete primitive to the hook, which rasterises it into local memory with the state of the
// registers at that moment.

#include <cstdint>

class gsSynthesizer;

// One vertex as the registers held it when the vertex was kicked.
struct gsVertex
{
    uint16_t x = 0; // window coordinates, 12.4 fixed point
    uint16_t y = 0;
    uint32_t z = 0; // 32 bits from XYZ2/XYZ3, 24 bits from XYZF2/XYZF3
    uint8_t fog = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float q = 1.0f;
    float s = 0.0f, t = 0.0f;
    uint16_t u = 0, v = 0; // texel coordinates, 10.4 fixed point
};

struct gsPrimitive
{
    // Drawing kind: gs::POINT (1 vertex), gs::LINE (2), gs::TRIANGLE (3) or gs::SPRITE (2). Strips and
    // fans arrive as single lines and triangles; fans keep their first vertex first.
    uint8_t kind = 0;
    uint8_t vertexCount = 0;
    // Attributes in effect (the PRIM register, or PRMODE with PRIM's type when PRMODECONT.AC is 0), as a
    // sceGsPrim image: IIP, TME, FGE, ABE, AA1, FST, CTXT, FIX.
    uint64_t attributes = 0;
    gsVertex vertices[3];
};

class gsDrawHook
{
public:
    virtual ~gsDrawHook() = default;
    // Draws one primitive; the registers of the context it names are read from the synthesiser.
    virtual void Draw(gsSynthesizer& gs, const gsPrimitive& primitive) = 0;
    // From a thread that waits on the drawing thread (the program's, while the GIF's feeding thread
    // draws): draws a little of the work queued so far on the calling thread; false when there was
    // none it could take.
    virtual bool DrawWhileWaiting() { return false; }
};

// Draws nothing; counts what it was given.
class gsNullDrawHook final : public gsDrawHook
{
public:
    void Draw(gsSynthesizer&, const gsPrimitive& primitive) override
    {
        ++m_primitives;
        m_vertices += primitive.vertexCount;
    }
    uint64_t Primitives() const { return m_primitives; }
    uint64_t Vertices() const { return m_vertices; }
    void Reset()
    {
        m_primitives = 0;
        m_vertices = 0;
    }

private:
    uint64_t m_primitives = 0;
    uint64_t m_vertices = 0;
};
