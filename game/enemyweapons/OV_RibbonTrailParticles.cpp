#include "game/enemyweapons/OV_RibbonTrailParticles.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "render/device/SP_RenderDevice.h"

#include <cmath>

namespace
{

uint32_t RibbonByte(float channel)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * channel)) & 0xFFu;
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
        particle.m_trail.Add(particle.m_body.GetPosition());
        particle.m_body.Tick(dt);
    }
}

void ovRibbonTrailParticles::Render()
{
    if (m_renderMode != 0)
        return;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    const uint32_t packed = RibbonByte(m_colour.a) << 24 | RibbonByte(m_colour.r) << 16 |
                            RibbonByte(m_colour.g) << 8 | RibbonByte(m_colour.b);
    const uint32_t alpha = packed >> 24;
    device->SetRenderState(spRenderState_TextureClampMode, 0);
    const mlVector3D d1 = mlVector3D(1.0f, 1.0f, 1.0f) * (0.7071f * m_width);
    const mlVector3D d2 = mlVector3D(-1.0f, -1.0f, 1.0f) * (0.7071f * m_width);
    spPrimitiveVertex strip1[c_stripVertexCount];
    spPrimitiveVertex strip2[c_stripVertexCount];
    for (int i = 0; i < m_count; ++i)
    {
        const Particle& particle = m_particles[i];
        const int n =
            particle.m_trail.GetCount() < c_trailSlots - 1 ? particle.m_trail.GetCount() : c_trailSlots - 1;
        if (!particle.m_active || n < 2)
            continue;
        const float base = std::floor(m_textureStep * static_cast<float>(m_frameCounter - n));
        int v = 0;
        const auto add = [&](const mlVector3D& point, uint32_t colour, float texture)
        {
            strip1[v] = ovPrimitiveVertex(point + d1, colour, 0.0f, texture);
            strip1[v + 1] = ovPrimitiveVertex(point - d1, colour, 1.0f, texture);
            strip2[v] = ovPrimitiveVertex(point + d2, colour, 0.0f, texture);
            strip2[v + 1] = ovPrimitiveVertex(point - d2, colour, 1.0f, texture);
            v += 2;
        };
        for (int j = 0; j < n; ++j)
        {
            const auto a = static_cast<uint32_t>(static_cast<int32_t>(
                static_cast<float>(j) * (1.0f / static_cast<float>(n)) * static_cast<float>(alpha)));
            const float texture = m_textureStep * static_cast<float>(m_frameCounter - (n - j)) - base;
            add(particle.m_trail[particle.m_trail.GetCount() - n + j],
                (packed & 0x00FFFFFFu) | (a & 0xFFu) << 24, texture);
        }
        add(particle.m_body.GetPosition(), packed, m_textureStep * static_cast<float>(m_frameCounter) - base);

        ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
        if (environment != nullptr)
            environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
        {
            const ovPrimitiveRenderer draw(m_stateBlock);
            draw(spRenderPrimitive_TriangleStrip, strip1, v);
            draw(spRenderPrimitive_TriangleStrip, strip2, v);
        }
        if (environment != nullptr)
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    }
}
