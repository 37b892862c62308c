/*
 * Holds two separate scheduled effects for a teleport-in. One draws three scrolling, upward-fading
 * bands round a position; the other makes particles fly in to random points of a surface, then
 * shows them there as larger, fading sprites. In both, Begin resets the clock, Update advances it
 * and ends the effect when its duration is exceeded, and Render only reads the state. The particle
 * effect also borrows a surface iterator from its manager, which End or the destructor must
 * return.
 */
#include "game/incidentals/OV_PortalTeleportIn.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_SurfaceParticleSet.h"

#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_bandDuration = 1.5f;
constexpr float c_releaseDuration = 1.5f;
constexpr float c_fadeDuration = 0.6f;

// The scroll is the texture shift per unit of time, and the repeat is how often the texture goes
// round the circle. Whole repeats make the pattern meet itself at the seam.
struct Band
{
    float m_height;
    float m_scroll;
    float m_repeat;
};

constexpr Band c_bands[ovPortalTeleportInBase::c_bandCount] = {
    {1.1f, 2.0f, 3.0f},
    {0.6f, 3.0f, 5.0f},
    {0.5f, 6.0f, 7.0f},
};

// Without a texture source the block is still built, with a null texture. The caller owns the
// result.
ovGenericInterfaceReduced_RenderStateBlock* BuildBlock(const char* textureName)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    spTexture* texture = source != nullptr ? source->GetTexture(kswString(textureName), ovTextureStorage_Effects) : nullptr;
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    return builder.Build();
}

// Each channel times 255, truncated; alpha in the top byte, then red, green, blue.
uint32_t Pack(float alpha, float red, float green, float blue)
{
    // The mask wraps instead of clamping: 1.1 would give 280 and end up as 24, so channels have to
    // stay within 0 to 1.
    const auto byte = [](float value) { return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu; };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

// The shared sequence's next value and the same over its maximum; 0 without the sequence.
uint32_t NextRandom()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(shRandom::s_maxPlusOne) : 0u;
}

float NextUniform()
{
    return static_cast<float>(NextRandom()) * shRandom::s_reciprocalMax;
}

} // namespace

ovPortalTeleportInBase::ovPortalTeleportInBase() : m_stateBlock(BuildBlock("explicitclouds")) {}

ovPortalTeleportInBase::~ovPortalTeleportInBase()
{
    delete m_stateBlock;
}

ovScheduledObject* ovPortalTeleportInBase::CreationMethod()
{
    return new ovPortalTeleportInBase;
}

void ovPortalTeleportInBase::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_time = 0.0f;
    m_duration = c_bandDuration;
}

void ovPortalTeleportInBase::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > m_duration)
        End();
}

uint32_t ovPortalTeleportInBase::BandColour(int band) const
{
    if (band == 2)
        return Pack(1.0f, 0.6f, 0.6f, 1.0f);
    // For the two outer-numbered bands, 0 and 1, only red changes, from 0.2 to 0.8 over the
    // effect. Halfway it is 0.5, which packs to 0xB27F33FF. The test avoids dividing by a zero
    // duration.
    const float f = m_duration > 0.0f ? m_time / m_duration : 0.0f;
    return Pack(0.7f, 0.2f + 0.6f * f, 0.2f, 1.0f);
}

// Fills a triangle strip with one bottom and one top vertex per segment on a circle of radius 1,
// plus a closing pair, so the array must hold 2 * c_bandSegments + 2 vertices.
void ovPortalTeleportInBase::BuildBand(int band, spPrimitiveVertex* vertices) const
{
    const Band& shape = c_bands[band];
    const uint32_t bottom = BandColour(band);
    // Keeps the colour but drops the alpha to zero, so the band fades out towards its upper edge.
    const uint32_t top = bottom & 0x00FFFFFFu;
    for (int i = 0; i < c_bandSegments; ++i)
    {
        const float along = static_cast<float>(i) / static_cast<float>(c_bandSegments);
        float sine = 0.0f;
        float cosine = 0.0f;
        mlSinCosFast(mlAngleNormalise(c_mlTwoPi * along), sine, cosine);
        const mlVector3D p = m_position + mlVector3D(cosine, sine, 0.0f);
        // Time shifts the whole ring and the angle spreads it: at time 0.5 band 0 starts at 1.0
        // and reaches 4.0 after a full turn.
        const float u = shape.m_scroll * m_time + shape.m_repeat * along;
        vertices[2 * i] = ovPrimitiveVertex(p, bottom, u, 0.0f);
        vertices[2 * i + 1] = ovPrimitiveVertex(p + mlVector3D(0.0f, 0.0f, shape.m_height), top, u, 1.0f);
    }
    // The closing pair sits on the first pair but carries the texture on by the full repeat.
    // Without that, the last segment of band 0 would run back from nearly 3 to 0.
    vertices[2 * c_bandSegments] = vertices[0];
    vertices[2 * c_bandSegments + 1] = vertices[1];
    vertices[2 * c_bandSegments].u += shape.m_repeat;
    vertices[2 * c_bandSegments + 1].u += shape.m_repeat;
}

void ovPortalTeleportInBase::Render()
{
    // One array serves all the bands, so each is drawn before the next overwrites it.
    spPrimitiveVertex vertices[c_bandVertexCount];
    const ovPrimitiveRenderer draw(m_stateBlock);
    for (int band = 0; band < c_bandCount; ++band)
    {
        BuildBand(band, vertices);
        draw(spRenderPrimitive_TriangleStrip, vertices, c_bandVertexCount);
    }
}

ovPortalTeleportIn::ovPortalTeleportIn() : m_stateBlock(BuildBlock("portalteleportin")) {}

ovPortalTeleportIn::~ovPortalTeleportIn()
{
    // Covers destruction before End has run; End clears the pointer, so the iterator is not
    // released twice.
    if (m_iterator != nullptr)
    {
        if (ovSurfaceParticleTestManager* manager = ovSurfaceParticleTestManager::GetInstance())
            manager->ReleaseIterator(m_iterator);
    }
    delete m_stateBlock;
}

ovScheduledObject* ovPortalTeleportIn::CreationMethod()
{
    return new ovPortalTeleportIn;
}

void ovPortalTeleportIn::Begin(ovSurfaceParticleTestManager::SurfaceParticleObject object, spSceneNode* node)
{
    ovScheduledObject::Begin();
    m_particleCount = 0;
    m_time = 0.0f;
    m_releaseDuration = c_releaseDuration;
    // The total is 2.1: particles are released during the first 1.5, and the remaining 0.6 is the
    // fade.
    m_duration = c_fadeDuration + c_releaseDuration;
    m_centre = node != nullptr ? spSceneUtil::GetWorldSpacePosition(node) : mlVector3D(0.0f, 0.0f, 0.0f);
    m_flicker = 1.0f;
    m_renderSeed = NextRandom();
    ovSurfaceParticleTestManager* manager = ovSurfaceParticleTestManager::GetInstance();
    m_iterator = manager != nullptr ? manager->CaptureIterator(object, node) : nullptr;
    // With no manager or no iterator there is no surface to sample, so the effect ends at once,
    // after the base has begun it.
    if (m_iterator == nullptr)
    {
        End();
        return;
    }
    m_iterator->Begin();
    m_iterator->BuildLocalToWorldTransform(false);
}

void ovPortalTeleportIn::End()
{
    ovScheduledObject::End();
    if (m_iterator == nullptr)
        return;
    if (ovSurfaceParticleTestManager* manager = ovSurfaceParticleTestManager::GetInstance())
        manager->ReleaseIterator(m_iterator);
    // Clearing the pointer lets End be called again without returning the iterator a second time.
    m_iterator = nullptr;
}

void ovPortalTeleportIn::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > m_duration)
    {
        End();
        return;
    }
    if (InReleasePhase())
    {
        // The free room is capped by the per-update limit, so the set fills gradually and the
        // index below stays inside the array.
        int32_t release = c_maxParticles - m_particleCount;
        if (release > c_releasePerUpdate)
            release = c_releasePerUpdate;
        for (int32_t i = 0; i < release; ++i)
        {
            m_particles[m_particleCount] = ReleaseParticle();
            ++m_particleCount;
        }
        for (int32_t i = 0; i < m_particleCount; ++i)
        {
            // An expired particle is replaced in its own slot, which keeps the count constant.
            // Once the fade begins nothing is replaced and the particles run out.
            if (m_particles[i].deathTime < m_time)
                m_particles[i] = ReleaseParticle();
        }
    }
    m_flicker = 0.65f + 0.35f * NextUniform();
    // Drawn here and not in Render, so that rendering twice between updates shows the same
    // flicker.
    m_renderSeed = NextRandom();
}

// Stores where the particle will arrive, as angle, radius and height round the vertical axis
// through the centre, together with speeds that ParticlePosition uses to work backwards from
// there.
ovPortalTeleportIn::PortalParticle ovPortalTeleportIn::ReleaseParticle()
{
    mlVector3D point = m_centre;
    if (m_iterator != nullptr)
    {
        uint32_t colour = 0;
        mlVector3D normal;
        m_iterator->GetDataInWorldSpaceOfRandomParticle(point, colour, normal);
    }
    const mlVector3D d = point - m_centre;
    PortalParticle particle{};
    const float radius = std::sqrt(d.x * d.x + d.y * d.y);
    // A point on the axis has no direction round it: angle 0.
    if (radius > 0.0f)
    {
        // Rounding can push the quotient slightly past 1, outside the range an arc cosine accepts.
        const float cosine = mlClampT(d.x / radius, -1.0f, 1.0f);
        particle.angle = mlArcCosFast(cosine);
        // The arc cosine covers only half the circle, so a negative y takes the other half: an
        // offset of (0, -2) gives pi / 2 and then 3 pi / 2.
        if (d.y < 0.0f)
            particle.angle = c_mlTwoPi - particle.angle;
    }
    particle.radius = radius;
    particle.height = d.z;
    // Falls from 1 at the start towards 0 at the end of the release, so later particles move more
    // slowly and start nearer their target; at 0.75 the speeds are halved.
    const float k = 1.0f - m_time / m_releaseDuration;
    const float r1 = NextUniform();
    const float r2 = NextUniform();
    const float r3 = NextUniform();
    const float r4 = NextUniform();
    particle.heightSpeed = k * (-3.0f + 3.5f * r1);
    particle.angularSpeed = k * (-8.0f * c_mlPi + 16.0f * c_mlPi * r2);
    particle.radialSpeed = k * (2.0f + 3.0f * r3);
    particle.birthTime = m_time;
    // A life lasts 0.1 to 0.6, so even a particle released at the very end is gone by the end of
    // the fade.
    particle.deathTime = m_time + 0.1f + 0.5f * r4;
    return particle;
}

mlVector3D ovPortalTeleportIn::ParticlePosition(const PortalParticle& particle) const
{
    float height = particle.height;
    float radius = particle.radius;
    float angle = particle.angle;
    if (InReleasePhase())
    {
        // This is the time left to live. The offsets shrink to zero with it, so the particle
        // reaches its surface point as it dies. With radius 1 and radial speed 4, the radius is 0
        // at 0.25 left and 1 at death; at 0.5 left it is -1, on the far side of the axis. In the
        // fade no offset applies and the particle stays on its point.
        const float left = (particle.deathTime - particle.birthTime) - (m_time - particle.birthTime);
        height -= particle.heightSpeed * left;
        radius -= particle.radialSpeed * left;
        angle -= particle.angularSpeed * left;
    }
    float sine = 0.0f;
    float cosine = 0.0f;
    mlSinCosFast(mlAngleNormalise(angle), sine, cosine);
    return m_centre + mlVector3D(radius * cosine, radius * sine, height);
}

uint32_t ovPortalTeleportIn::FadingAlpha() const
{
    // Meant for the fade, where g runs from 0 to 1. At time 1.8 g is 0.5, so the alpha is 12, and
    // a flicker of 0.8 makes it 9.
    const float g = (m_time - m_releaseDuration) / (m_duration - m_releaseDuration);
    const auto alpha = static_cast<int32_t>(255.0f * 0.1f * (1.0f - g));
    const auto flickered = static_cast<int32_t>(static_cast<float>(alpha) * m_flicker);
    return flickered > 0 ? static_cast<uint32_t>(flickered) & 0xFFu : 0u;
}

void ovPortalTeleportIn::Render()
{
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld sprites(m_stateBlock, 1.0f, 0.0f);
    if (InReleasePhase())
    {
        // Restarting from the stored seed gives each living particle the same brightness on every
        // draw until the next update.
        shRandomGenerator random(m_renderSeed);
        for (int32_t i = 0; i < m_particleCount; ++i)
        {
            const PortalParticle& particle = m_particles[i];
            if (!(m_time < particle.deathTime))
                continue;
            const float q = static_cast<float>(random.Get()) * shRandom::s_reciprocalMax;
            // The alpha lies between 51 and 204.
            const auto alpha = static_cast<uint32_t>(static_cast<int32_t>((0.25f + 0.75f * q) * 204.0f));
            sprites.AddNativeColor(ParticlePosition(particle), 0.05f, ovNativeColour(alpha << 24 | 0x00FFFFFFu));
        }
        return;
    }
    // One faint colour, with alpha 25 at most, serves all the sprites, which are now eight times
    // as large as during the release.
    const uint32_t native = ovNativeColour(FadingAlpha() << 24 | 0x00FFFFFFu);
    for (int32_t i = 0; i < m_particleCount; ++i)
    {
        const PortalParticle& particle = m_particles[i];
        if (m_time < particle.deathTime)
            sprites.AddNativeColor(ParticlePosition(particle), 0.4f, native);
    }
}
