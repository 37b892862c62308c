/*
 * Moves a fixed pool of particles and draws the path behind them. Update stores the place a
 * particle is about to leave in its circular trail and then steps its body, so trail and current
 * position together form the line that Render draws. The drawing modes share the helpers below,
 * which choose the points, fade them towards the oldest end and, for strips and ribbons, assign
 * the texture coordinate from the frame counter. Begin must run before a pooled object is used
 * again, because End leaves trails and active flags as they were.
 */
#include "game/enemyweapons/OV_RibbonTrailParticles.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_PrimitiveScreenSpaceRibbon.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "render/device/SP_RenderDevice.h"

#include <cmath>

namespace
{

// Cuts the fraction off, so 0.5 gives 127. The mask wraps rather than clamps, so a channel is
// expected to lie between 0 and 1.
uint32_t RibbonByte(float channel)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * channel)) & 0xFFu;
}

// The number of trail points drawn: at most 15, none below 2 or while inactive.
int DrawnPoints(const ovRibbonTrailParticles::Particle& particle)
{
    // One slot short of the trail's size, because the particle's current position is drawn as one
    // more point: 15 + 1 points make the 16 that the strip arrays and the ribbon are sized for.
    const int count = particle.m_trail.GetCount();
    const int n =
        count < ovRibbonTrailParticles::c_trailSlots - 1 ? count : ovRibbonTrailParticles::c_trailSlots - 1;
    return particle.m_active && n >= 2 ? n : 0;
}

// Trail point j of n, oldest first.
const mlVector3D& TrailPoint(const ovRibbonTrailParticles::Particle& particle, int n, int j)
{
    // Counts back from the newest point: with 16 stored and n = 15, j = 0 reads index 1 and j = 14
    // reads index 15.
    return particle.m_trail[particle.m_trail.GetCount() - n + j];
}

// The packed colour with point j's alpha: j / n of the newest end's.
uint32_t TrailColour(uint32_t packed, int n, int j)
{
    // The oldest point gets alpha 0 and the newest stored one stays just below full: for n = 8 and
    // alpha 255, j = 4 gives 127 and j = 7 gives 223. Full alpha is left to the particle's
    // position.
    const auto a = static_cast<uint32_t>(static_cast<int32_t>(
        static_cast<float>(j) * (1.0f / static_cast<float>(n)) * static_cast<float>(packed >> 24)));
    return (packed & 0x00FFFFFFu) | (a & 0xFFu) << 24;
}

// Hands the trail's points (oldest first) and then the particle's position to add with their colours and
// texture v: the texture slides by the step a frame, re-based on the oldest point's whole part.
template <typename Add>
void WalkTrail(const ovRibbonTrailParticles::Particle& particle, int n, uint32_t packed, float step,
               int32_t frame, Add add)
{
    // Taking off a whole number keeps v small however long the effect runs, without changing its
    // fraction. With step 0.25, frame 101 and n = 15, the oldest point lies at 21.5 and the base
    // is 21, so v runs from 0.5 to 4.25 at the particle.
    const float base = std::floor(step * static_cast<float>(frame - n));
    for (int j = 0; j < n; ++j)
        add(TrailPoint(particle, n, j), TrailColour(packed, n, j),
            step * static_cast<float>(frame - (n - j)) - base);
    add(particle.m_body.GetPosition(), packed, step * static_cast<float>(frame) - base);
}

} // namespace

ovRibbonTrailParticles::ovRibbonTrailParticles(int count) : m_particles(new Particle[count]), m_count(count)
{
}

void ovRibbonTrailParticles::Begin()
{
    ovScheduledObject::Begin();
    m_frameCounter = 0;
    m_elapsed = 0.0f;
    for (int i = 0; i < m_count; ++i)
    {
        Particle& particle = m_particles[i];
        particle.m_trail.Clear();
        particle.m_body.Initialise();
        particle.m_active = false;
        particle.m_attachedEmitter = nullptr;
    }
}

void ovRibbonTrailParticles::End()
{
    ovScheduledObject::End();
    for (int i = 0; i < m_count; ++i)
    {
        Particle& particle = m_particles[i];
        // Update drops the attachment of an active particle, so what is found here was attached
        // since the last step or belongs to an inactive particle.
        if (particle.m_attachedEmitter == nullptr)
            continue;
        if (ovParticleEmitterStem* stem = particle.m_attachedEmitter->GetStem())
        {
            stem->EnableRelease(false);
            stem->SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
        }
        particle.m_attachedEmitter = nullptr;
    }
}

void ovRibbonTrailParticles::Update()
{
    const float dt = ovGame::GetStepTime();
    ++m_frameCounter;
    m_elapsed += dt;
    for (int i = 0; i < m_count; ++i)
    {
        Particle& particle = m_particles[i];
        if (!particle.m_active)
            continue;
        // Stored before the move: afterwards, the newest trail point would coincide with the
        // body's position and the last segment would have no length.
        particle.m_trail.Add(particle.m_body.GetPosition());
        particle.m_body.Tick(dt);
        if (particle.m_attachedEmitter != nullptr)
        {
            particle.m_attachedEmitter->SetAttachedObjectPosition(particle.m_body.GetPosition());
            // The pointer is not owned, so it is not kept beyond this step; whoever wants the
            // emitter carried further attaches it again before the next Update.
            particle.m_attachedEmitter = nullptr;
        }
    }
}

void ovRibbonTrailParticles::Render()
{
    // Packed as alpha, red, green, blue from the top byte down, the layout TrailColour relies on:
    // white at alpha 0.5 becomes 0x7FFFFFFF.
    const uint32_t packed = RibbonByte(m_colour.a) << 24 | RibbonByte(m_colour.r) << 16 |
                            RibbonByte(m_colour.g) << 8 | RibbonByte(m_colour.b);
    switch (m_renderMode)
    {
    case RenderMode_CrossedStrips:
        RenderStrips(packed);
        break;
    case RenderMode_Sprites:
        RenderSprites(packed, false);
        break;
    case RenderMode_SpritesAndMidpoints:
        RenderSprites(packed, true);
        break;
    case RenderMode_ScreenSpaceRibbon:
        RenderRibbons(packed);
        break;
    default:
        break;
    }
}

void ovRibbonTrailParticles::RenderStrips(uint32_t packed)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    device->SetRenderState(spRenderState_TextureClampMode, 0);
    // Fixed world directions, so the strips do not turn towards the camera. The two offset lines
    // meet at about 71 degrees, which leaves one strip visible where the other is seen edge-on. At
    // width 1 an offset is about 1.22 long, making a strip about 2.45 from edge to edge.
    const mlVector3D d1 = mlVector3D(1.0f, 1.0f, 1.0f) * (0.7071f * m_width);
    const mlVector3D d2 = mlVector3D(-1.0f, -1.0f, 1.0f) * (0.7071f * m_width);
    spPrimitiveVertex strip1[c_stripVertexCount];
    spPrimitiveVertex strip2[c_stripVertexCount];
    for (int i = 0; i < m_count; ++i)
    {
        const Particle& particle = m_particles[i];
        const int n = DrawnPoints(particle);
        if (n == 0)
            continue;
        // The vertex arrays are reused from trail to trail, so the count restarts here; at most 16
        // points with two vertices apiece fill the 32 entries.
        int v = 0;
        const auto add = [&](const mlVector3D& point, uint32_t colour, float texture)
        {
            strip1[v] = ovPrimitiveVertex(point + d1, colour, 0.0f, texture);
            strip1[v + 1] = ovPrimitiveVertex(point - d1, colour, 1.0f, texture);
            strip2[v] = ovPrimitiveVertex(point + d2, colour, 0.0f, texture);
            strip2[v + 1] = ovPrimitiveVertex(point - d2, colour, 1.0f, texture);
            v += 2;
        };
        WalkTrail(particle, n, packed, m_textureStep, m_frameCounter, add);

        ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
        if (environment != nullptr)
            environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
        {
            // The inner scope ends the renderer's life before depth write is reset below.
            const ovPrimitiveRenderer draw(m_stateBlock);
            draw(spRenderPrimitive_TriangleStrip, strip1, v);
            draw(spRenderPrimitive_TriangleStrip, strip2, v);
        }
        if (environment != nullptr)
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    }
}

void ovRibbonTrailParticles::RenderSprites(uint32_t packed, bool midpoints)
{
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
    const auto add = [&](const mlVector3D& point, uint32_t colour)
    { stream.AddNativeColor(point, m_width, ovNativeColour(colour), colour); };
    for (int i = 0; i < m_count; ++i)
    {
        const Particle& particle = m_particles[i];
        const int n = DrawnPoints(particle);
        if (n == 0)
            continue;
        const mlVector3D& position = particle.m_body.GetPosition();
        for (int j = 0; j < n; ++j)
        {
            const uint32_t colour = TrailColour(packed, n, j);
            const mlVector3D& point = TrailPoint(particle, n, j);
            add(point, colour);
            // The last stored point has no successor in the trail, so its midpoint is taken
            // towards the particle. A midpoint wears the older point's colour; with n = 15 this
            // mode adds 31 sprites instead of 16.
            if (midpoints)
                add((point + (j + 1 < n ? TrailPoint(particle, n, j + 1) : position)) * 0.5f, colour);
        }
        add(position, packed);
    }
}

void ovRibbonTrailParticles::RenderRibbons(uint32_t packed)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    device->SetRenderState(spRenderState_TextureClampMode, 0);
    // The ribbon needs a rendering info; none is asked for while no trail is drawn.
    bool any = false;
    for (int i = 0; i < m_count && !any; ++i)
        any = DrawnPoints(m_particles[i]) != 0;
    if (!any)
        return;
    ovPrimitiveScreenSpaceRibbon<c_trailSlots> ribbon(m_stateBlock, m_width);
    for (int i = 0; i < m_count; ++i)
    {
        const Particle& particle = m_particles[i];
        const int n = DrawnPoints(particle);
        if (n == 0)
            continue;
        WalkTrail(particle, n, packed, m_textureStep, m_frameCounter,
                  [&](const mlVector3D& point, uint32_t colour, float v) { ribbon.Add(point, colour, v); });
        // One ribbon object serves the trails in turn; without the Clear, the next trail would be
        // joined to this one and outgrow the 16 slots.
        ribbon.Render();
        ribbon.Clear();
    }
}
