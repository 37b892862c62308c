// Drawing an emitter's particles (balls, streaks, motion blur, strips) and the library's radius,
// colour and vertex functions. Quads and strip ribs gather in one scratch-pad buffer of 64 vertices
// that is sent to the device as quad lists whenever it fills.

#include "render/extras/effects/SP_ParticleEmitter.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2MicrocodePrimitive.h"

#include "support/KSW_Memory.h"
#include "support/ML_Matrix.h"
#include "support/ML_Scalar.h"

#include <cstring>

namespace
{

using Particle = spxParticleEmitterBase::ParticleBase;

// Must stay a multiple of 4: quads and ribs are written four vertices at a time, and the flush
// tests for equality with this count, so another size would be stepped over.
constexpr int c_bufferVertices = 64;

// The state of one Render.
spxParticleEmitterBase* g_currentEmitter = nullptr;
spxParticleEmitterBase::VertexFunction g_vertexFunction = nullptr;
spPrimitiveVertex* g_vertexBuffer = nullptr;
int g_vertexBufferIndex = 0;
// Where the buffer lives when there is no scratch pad.
spPrimitiveVertex g_fallbackBuffer[c_bufferVertices];

// The texture-coordinate vector of the spinning vertex function, shared by all emitters.
float g_spinX = 0.0f;
float g_spinY = 0.5f;

uint32_t Pack(float red, float green, float blue, float alpha)
{
    return spColorToPacked(spColor(red, green, blue, alpha));
}

void SetUV(spPrimitiveVertex& v, float u, float t)
{
    v.u = u;
    v.v = t;
}

void ColourQuad(spPrimitiveVertex* v, uint32_t colour)
{
    for (int i = 0; i < 4; ++i)
        v[i].colour = colour;
}

// Corners 0 and 2 at u0, 1 and 3 at u1; v 0 along the first two, 1 along the others.
void SetQuadU(spPrimitiveVertex* v, float u0, float u1)
{
    SetUV(v[0], u0, 0.0f);
    SetUV(v[1], u1, 0.0f);
    SetUV(v[2], u0, 1.0f);
    SetUV(v[3], u1, 1.0f);
}

void Send(const spPrimitiveVertex* vertices, int count)
{
    spRenderDeviceBase::GetInstance()->RenderPrimitive(spRenderPrimitive_QuadList, vertices, count);
}

// Sends a strip's quads: from the third vertex, each rib being held twice.
void FlushStrip()
{
    // Each rib is stored as plus, minus, plus, minus, so skipping the first two vertices leaves
    // groups of four that each hold the end of one rib and the start of the next. Three ribs fill
    // 12 vertices and send 8, from vertex 2 to 9, as two quads. A single rib sends nothing.
    if (g_vertexBufferIndex - 4 >= 1)
        Send(g_vertexBuffer + 2, g_vertexBufferIndex - 4);
    g_vertexBufferIndex = 0;
}

// The vectors a and b are half axes about the particle's position. Corners 0 and 1 form one edge
// and 2 and 3 the opposite one, the same order in which two neighbouring ribs form a strip quad.
void SubmitQuad(const Particle& particle, const mlVector3D& a, const mlVector3D& b)
{
    const mlVector3D p(particle.m_position);
    spPrimitiveVertex* v = g_vertexBuffer + g_vertexBufferIndex;
    const mlVector3D corners[4] = {p - a - b, p + a - b, p - a + b, p + a + b};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = corners[i].x;
        v[i].y = corners[i].y;
        v[i].z = corners[i].z;
    }
    g_vertexFunction(v, *g_currentEmitter, particle);
    g_vertexBufferIndex += 4;
    if (g_vertexBufferIndex == c_bufferVertices)
    {
        Send(g_vertexBuffer, c_bufferVertices);
        g_vertexBufferIndex = 0;
    }
}

void SubmitStripRib(const Particle& particle, const mlVector3D& plus, const mlVector3D& minus)
{
    spPrimitiveVertex* v = g_vertexBuffer + g_vertexBufferIndex;
    v[0].x = plus.x;
    v[0].y = plus.y;
    v[0].z = plus.z;
    v[1].x = minus.x;
    v[1].y = minus.y;
    v[1].z = minus.z;
    g_vertexFunction(v, *g_currentEmitter, particle);
    // The copies come after the vertex function, which may write all four vertices or just the
    // first two; either way the second pair ends up equal to the first.
    v[2] = v[0];
    v[3] = v[1];
    g_vertexBufferIndex += 4;
    if (g_vertexBufferIndex == c_bufferVertices)
    {
        // The rib that filled the buffer opens the next batch, so the next quad joins it.
        const spPrimitiveVertex rib[2] = {v[0], v[1]};
        // Sixteen ribs fill the buffer and send 15 quads, 60 vertices. The index restarts at 4, so
        // a flush with no further rib sends nothing twice.
        FlushStrip();
        for (int i = 0; i < 4; ++i)
            g_vertexBuffer[i] = rib[i & 1];
        g_vertexBufferIndex = 4;
    }
}

// Takes the vertex buffer for one Render and gives it back.
class VertexBuffer
{
public:
    // With no pad, or when the pad has no room, the static array serves instead. m_fromPad records
    // the choice, so that the destructor gives back pad memory only.
    VertexBuffer()
    {
        kswMemoryAllocator* pad = kswScratchPad::s_alloc;
        void* memory = pad != nullptr ? pad->Allocate(c_bufferVertices * sizeof(spPrimitiveVertex)) : nullptr;
        m_fromPad = memory != nullptr;
        g_vertexBuffer = m_fromPad ? static_cast<spPrimitiveVertex*>(memory) : g_fallbackBuffer;
        g_vertexBufferIndex = 0;
    }
    ~VertexBuffer()
    {
        if (m_fromPad)
            kswScratchPad::s_alloc->Deallocate(g_vertexBuffer);
        g_vertexBuffer = nullptr;
        g_vertexBufferIndex = 0;
    }
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

private:
    bool m_fromPad = false;
};

} // namespace

// The file's globals carry the emitter and its vertex function to the submit functions, so one
// Render must finish before another starts. Balls go to the sprite renderer and need no vertex
// buffer; streaks and strips hold one until their case ends. A style without a case draws nothing.
void spxParticleEmitterBase::Render(const mlMatrix3x4& camera)
{
    g_currentEmitter = this;
    g_vertexFunction = m_vertexFunction;
    switch (m_renderStyle)
    {
    case RenderStyle_Balls:
        RenderBall();
        break;
    case RenderStyle_Streaks:
    case RenderStyle_MotionBlur:
    {
        VertexBuffer buffer;
        RenderStreak(camera, m_renderStyle == RenderStyle_MotionBlur);
        break;
    }
    case RenderStyle_Strip:
    {
        VertexBuffer buffer;
        RenderStrip(camera);
        break;
    }
    default:
        break;
    }
    g_currentEmitter = nullptr;
}

void spxParticleEmitterBase::RenderBall()
{
    spPrimitiveRenderer* renderer = spRenderDeviceBase::GetInstance()->GetPrimitiveRenderer();
    if (renderer == nullptr)
        return;
    renderer->PrimitiveStartSpriteSet();
    if (m_colorFunction == ColorFunction_Default)
    {
        // One colour for all; one radius too unless it grows.
        const uint32_t colour = GetPackedColor();
        // Linear growth with a delta of 0 would return m_radius for each particle, so the call can
        // be skipped.
        const bool constantRadius =
            m_radiusFunction == RadiusFunction_Default ||
            (m_radiusFunction == RadiusFunction_LinearGrowth && m_radiusDelta == 0.0f);
        for (int i = 0; i < m_enabledParticleCount; ++i)
        {
            const Particle& p = m_particles[i];
            if (p.m_age <= 1.0f)
                renderer->PrimitiveAddSpriteVertex(p.m_position.x, p.m_position.y, p.m_position.z, colour,
                                                   constantRadius ? m_radius : m_radiusFunction(*this, p));
        }
    }
    else
        for (int i = 0; i < m_enabledParticleCount; ++i)
        {
            const Particle& p = m_particles[i];
            if (p.m_age <= 1.0f)
                renderer->PrimitiveAddSpriteVertex(p.m_position.x, p.m_position.y, p.m_position.z,
                                                   m_colorFunction(*this, p), m_radiusFunction(*this, p));
        }
    renderer->PrimitiveEndSpriteSet();
}

// Turns each live particle into a quad stretched along its motion in one time step. The part of
// the motion along the line of sight is removed, and what is left, scaled to the radius, gives the
// direction of the end caps and of the width. Motion blur first subtracts the camera's own
// movement, so a still particle streaks too when the camera moves.
void spxParticleEmitterBase::RenderStreak(const mlMatrix3x4& camera, bool motionBlur)
{
    const mlVector3D& eye = camera[3];
    mlVector3D linear(0.0f, 0.0f, 0.0f);
    mlVector3D angular(0.0f, 0.0f, 0.0f);
    if (motionBlur)
    {
        linear = GetCameraDeltaLinear();
        angular = GetCameraDeltaAngular();
    }
    for (int i = 0; i < m_totalParticleCount; ++i)
    {
        const Particle& particle = m_particles[i];
        if (particle.m_age > 1.0f)
            continue;
        const float r = m_radiusFunction(*this, particle);
        mlVector3D e = mlVector3D(particle.m_position) - eye;
        mlVector3D d = mlVector3D(particle.m_velocity) * s_timeStep;
        if (motionBlur)
            d = d - linear - mlVectorCross(angular, e);
        // A particle exactly at the eye has no line of sight, and e could not be normalised. The
        // test follows the cross product above, which needs e at its full length.
        if (e.MagnitudeSquared() == 0.0f)
            continue;
        e.Normalise();
        mlVector3D s = d - e * (d * e);
        const float across = s.Magnitude();
        // The alpha has to be set before SubmitQuad, because the colour function called there may
        // read the emitter's colour. Radius 1 and an across length of 4 give alpha 0.25. The test
        // for 0 covers a radius of 0 as well, where the division would be 0 / 0.
        if (motionBlur)
            // Longer blurs fade; no motion keeps the colour whole.
            SetColorAlpha(across < r || across == 0.0f ? 1.0f : r / across);
        // Motion almost straight along the line of sight leaves too short a vector to give a
        // direction, so the camera's row 1 stands in for it.
        if (across < 0.001f)
            s = camera[1] * r;
        else
            s = s * (r / across);
        SubmitQuad(particle, d + s, mlVectorCross(s, camera[0]));
    }
    if (g_vertexBufferIndex > 0)
        Send(g_vertexBuffer, g_vertexBufferIndex);
    g_vertexBufferIndex = 0;
}

// Walks the ring of records from m_releaseIndex round to the newest, just before it, and submits a
// rib for each live particle that has a live neighbour. With 8 records and release index 3 the
// order is 3 to 7, then 0 to 2. A gap of dead records ends one ribbon, and the next live run
// starts another.
void spxParticleEmitterBase::RenderStrip(const mlMatrix3x4& camera)
{
    const int total = m_totalParticleCount;
    if (total <= 0)
        return;
    const mlVector3D& eye = camera[3];
    // The newest particle follows the emitter.
    m_particles[(m_releaseIndex + total - 1) % total].m_position = mlVector3DPacked(m_position);

    mlVector3D previousSide(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < total; ++i)
    {
        const int index = (m_releaseIndex + i) % total;
        Particle& particle = m_particles[index];
        if (particle.m_age > 1.0f)
            continue;
        const Particle& previous = m_particles[(index + total - 1) % total];
        const Particle& next = m_particles[(index + 1) % total];
        // The value 2 marks a live older neighbour and 1 a live newer one. The tests on i keep the
        // newest record from joining the oldest, which lies next to it in the ring.
        uint32_t flags = 0;
        if (i > 0 && previous.m_age < 1.0f)
            flags |= 2;
        if (i < total - 1 && next.m_age < 1.0f)
            flags |= 1;

        const mlVector3D here(particle.m_position);
        mlVector3D direction(0.0f, 0.0f, 0.0f);
        switch (flags)
        {
        case 3:
            direction = mlVector3D(next.m_position) - mlVector3D(previous.m_position);
            break;
        case 2:
            direction = here - mlVector3D(previous.m_position);
            break;
        case 1:
            direction = mlVector3D(next.m_position) - here;
            break;
        default:
            break;
        }
        if (flags != 0)
        {
            // The side is at right angles to both the path and the line of sight, so the ribbon
            // faces the eye. It has no length when the path points straight at the eye or the
            // neighbours coincide, and the rib is then left out.
            mlVector3D side = mlVectorCross(direction, here - eye);
            const float length = side.Magnitude();
            if (length != 0.0f)
            {
                side = side * (m_radiusFunction(*this, particle) / length);
                // Keeps successive ribs the same way round; a reversed one would cross the quad's
                // edges over. previousSide starts at zero, so the first rib is never turned.
                if (side * previousSide < 0.0f)
                    side = -side;
                previousSide = side;
                // Stored before the rib is submitted, because VertexFunction_StripTiling reads it
                // to tell inner ribs (3) from the ends of a run.
                particle.m_user = flags;
                SubmitStripRib(particle, here + side, here - side);
            }
        }
        // The run ends here. Sending it now keeps the first rib of the next run from being joined
        // to it.
        if ((flags & 1) == 0)
            FlushStrip();
    }
    FlushStrip();
}

// Plug-in functions.

float spxParticleEmitterBase::RadiusFunction_Default(const spxParticleEmitterBase& emitter,
                                                     const ParticleBase&)
{
    return emitter.m_radius;
}

float spxParticleEmitterBase::RadiusFunction_LinearGrowth(const spxParticleEmitterBase& emitter,
                                                          const ParticleBase& particle)
{
    // The delta is the whole growth from age 0 to 1: radius 2 and delta 3 give 3.5 at age 0.5.
    return emitter.m_radius + particle.m_age * emitter.m_radiusDelta;
}

uint32_t spxParticleEmitterBase::ColorFunction_Default(const spxParticleEmitterBase& emitter,
                                                       const ParticleBase&)
{
    return emitter.GetPackedColor();
}

uint32_t spxParticleEmitterBase::ColorFunction_FadeToBlack(const spxParticleEmitterBase& emitter,
                                                           const ParticleBase& particle)
{
    // Alpha fades with the colour: at age 0.25 each channel keeps 0.75 of its value, and at age 1
    // nothing is left.
    const float k = 1.0f - particle.m_age;
    const spColor& c = emitter.m_colour;
    return Pack(c.r * k, c.g * k, c.b * k, c.a * k);
}

uint32_t spxParticleEmitterBase::ColorFunction_Rainbow(const spxParticleEmitterBase& emitter,
                                                       const ParticleBase& particle)
{
    // Each sixth of the life moves one channel while the others hold, from red through green and
    // blue back to red. Age 0.25 gives h = 1.5, so red is 0.5, green 1 and blue 0. Only the alpha
    // comes from the emitter.
    const float h = 6.0f * particle.m_age;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    if (h < 1.0f)
    {
        red = 1.0f;
        green = h;
    }
    else if (h < 2.0f)
    {
        red = 2.0f - h;
        green = 1.0f;
    }
    else if (h < 3.0f)
    {
        green = 1.0f;
        blue = h - 2.0f;
    }
    else if (h < 4.0f)
    {
        green = 4.0f - h;
        blue = 1.0f;
    }
    else if (h < 5.0f)
    {
        red = h - 4.0f;
        blue = 1.0f;
    }
    else
    {
        red = 1.0f;
        blue = 6.0f - h;
    }
    return Pack(red, green, blue, emitter.m_colour.a);
}

uint32_t spxParticleEmitterBase::ColorFunction_BlackBody(const spxParticleEmitterBase&,
                                                         const ParticleBase& particle)
{
    // The powers make red rise first and blue last: age 0.5 gives 0.5, 0.25 and 0.125. The alpha
    // is fixed at 1, so a fade set on the emitter does not show.
    const float t = particle.m_age;
    return Pack(t, t * t, t * t * t, 1.0f);
}

uint32_t spxParticleEmitterBase::ColorFunction_UsePad(const spxParticleEmitterBase&,
                                                      const ParticleBase& particle)
{
    return particle.m_user;
}

void spxParticleEmitterBase::VertexFunction_Default(spPrimitiveVertex* v,
                                                    const spxParticleEmitterBase& emitter,
                                                    const ParticleBase& particle)
{
    ColourQuad(v, emitter.m_colorFunction(emitter, particle));
    SetQuadU(v, 0.0f, 1.0f);
}

void spxParticleEmitterBase::VertexFunction_Spinning(spPrimitiveVertex* v,
                                                     const spxParticleEmitterBase& emitter,
                                                     const ParticleBase& particle)
{
    ColourQuad(v, emitter.m_colorFunction(emitter, particle));
    // A reflection: the vector takes two values in turn.
    const float angle = mlAngleNormalise(1.0f);
    const float sine = mlSinFast(angle);
    const float cosine = mlCosFast(angle);
    const float x = g_spinX * cosine + g_spinY * sine;
    const float y = g_spinX * sine - g_spinY * cosine;
    g_spinX = x;
    g_spinY = y;
    // The corners take the vector at quarter turns about the texture's centre, so 0 and 3, which
    // are diagonal, get opposite offsets.
    SetUV(v[0], 0.5f + x, 0.5f + y);
    SetUV(v[1], 0.5f - y, 0.5f + x);
    SetUV(v[2], 0.5f + y, 0.5f - x);
    SetUV(v[3], 0.5f - x, 0.5f - y);
}

void spxParticleEmitterBase::VertexFunction_8FramesInU(spPrimitiveVertex* v,
                                                       const spxParticleEmitterBase& emitter,
                                                       const ParticleBase& particle)
{
    ColourQuad(v, emitter.m_colorFunction(emitter, particle));
    // The last frame also holds age 1.0 (still drawn).
    int frame = static_cast<int>(8.0f * particle.m_age);
    frame = frame < 0 ? 0 : frame > 7 ? 7 : frame;
    // Age 0.3 gives 2.4, hence frame 2 and u from 0.25 to 0.375.
    const float u0 = static_cast<float>(frame) / 8.0f;
    const float u1 = u0 + 0.125f;
    SetQuadU(v, u0, u1);
}

// Fills only the first two vertices and relies on SubmitStripRib to copy them to the others. The
// particle must be a record of the emitter's own array, not a copy, since its index is found by
// pointer difference.
void spxParticleEmitterBase::VertexFunction_StripTiling(spPrimitiveVertex* v,
                                                        const spxParticleEmitterBase& emitter,
                                                        const ParticleBase& particle)
{
    const uint32_t colour = emitter.m_colorFunction(emitter, particle);
    v[0].colour = colour;
    v[1].colour = colour;
    // Neighbouring records alternate: even records take the first value, odd ones the second.
    const bool odd = ((&particle - emitter.m_particles) & 1) != 0;
    float u;
    // Inner ribs swing between 1/3 and 2/3, and the ends of a run take the outer thirds. A run
    // over records 2 to 5 gets u = 0, 2/3, 1/3 and 1.
    if (particle.m_user == 3)
        u = odd ? 2.0f / 3.0f : 1.0f / 3.0f;
    else
        u = odd ? 1.0f : 0.0f;
    SetUV(v[0], u, 0.0f);
    SetUV(v[1], u, 1.0f);
}
