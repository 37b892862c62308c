/*
 * Spreads unit directions over a sphere, keeps them in one table shared by the living instances,
 * and draws a sprite along each chosen direction with a length read from 2D noise. The base Update
 * moves nothing but the noise offset, and Render only reads the fields, so whoever drives a ball
 * sets them in between. The explosion replaces that Update: it adds up the step time, fires two
 * flashes and derives colour, streak length and inner radius from its age. Its Begin has to run
 * first, because it places the ball, clears the age and re-arms the flashes.
 */
#include "game/effects/OV_VolumetricSphereGlow2.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_ColorPacked.h"
#include "shell/SH_Random.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"
#include "support/UT_Noise.h"

#include <cmath>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovVolumetricSphereGlow2, s_defaultStateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("plasmastreakyglow"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

ovVolumetricSphereGlow2::Vertex* ovVolumetricSphereGlow2::s_vertices = nullptr;
int32_t ovVolumetricSphereGlow2::s_vertexCount = 0;
// Plain integer without locking, so instances have to be created and destroyed on one thread.
int32_t ovVolumetricSphereGlow2::s_staticDataReferenceCount = 0;

namespace
{

// The order of the faces fixes the order of the table: entry 100 × face + 10 × r + c.
const mlVector3D c_faceNormals[6] = {{1.0f, 0.0f, 0.0f},  {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                     {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f},  {0.0f, 0.0f, -1.0f}};

const spColor c_flashStart(0.85f, 0.85f, 1.0f, 1.0f);
const spColor c_flashEnd(0.85f, 1.0f, 0.85f, 0.0f);
constexpr float c_flashStartRadius = 0.1f;
constexpr float c_flashEndRadius = 30.0f;

spTexture* LensFlare()
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(kswString("lensflare"), ovTextureStorage_Effects) : nullptr;
}

float NextUniform()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

} // namespace

ovVolumetricSphereGlow2::ovVolumetricSphereGlow2() : m_stateBlock(s_defaultStateBlock)
{
    if (s_vertices == nullptr)
        BuildDirections();
    ++s_staticDataReferenceCount;
}

ovVolumetricSphereGlow2::~ovVolumetricSphereGlow2()
{
    // The pointer has to return to null here, because the constructor tests the pointer and not
    // the count when it decides whether to build.
    if (--s_staticDataReferenceCount == 0)
    {
        delete[] s_vertices;
        s_vertices = nullptr;
        s_vertexCount = 0;
    }
}

void ovVolumetricSphereGlow2::BuildDirections()
{
    s_vertexCount = c_directionCount;
    s_vertices = new Vertex[c_directionCount];
    constexpr float step = 2.0f / static_cast<float>(c_patchDimension);
    Vertex* vertex = s_vertices;
    for (const mlVector3D& normal : c_faceNormals)
    {
        mlVector3D u;
        mlVector3D v;
        utCalculateBasisAxesOnPlane(normal, u, v);
        for (int32_t r = 0; r < c_patchDimension; ++r)
            for (int32_t c = 0; c < c_patchDimension; ++c, ++vertex)
            {
                // With r = c = 5 both offsets are 0 and d is the face normal itself.
                mlVector3D d = normal + u * (-1.0f + step * static_cast<float>(c)) +
                               v * (-1.0f + step * static_cast<float>(r));
                d.Normalise();
                const mlEulerAngles angles = mlEulerAnglesFromDirection(d);
                vertex->m_direction = d;
                vertex->m_u = angles.y / c_mlTwoPi;
                vertex->m_v = angles.z / c_mlTwoPi;
            }
    }
}

// These values repeat the member initialisers in the header, so a change to one belongs in both.
void ovVolumetricSphereGlow2::ResetGlow()
{
    m_centre = mlVector3D(0.0f, 0.0f, 0.0f);
    m_noiseScroll = mlVector2D(0.0f, 0.0f);
    m_colour = spColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_innerRadius = 0.0f;
    m_streakLength = 0.0f;
    m_streakWidth = 0.35f;
    m_scrollVelocity = mlVector2D(0.0f, 0.1f);
    m_jitter = 0.0f;
    m_stride = 1;
}

void ovVolumetricSphereGlow2::Update()
{
    m_noiseScroll += m_scrollVelocity;
}

void ovVolumetricSphereGlow2::Render()
{
    if (m_stateBlock != nullptr)
        m_stateBlock->Apply();
    const uint32_t colour = spColorToPacked(m_colour);
    // Seeded alike every frame, so the jitter does not flicker.
    shRandomGenerator random(0);
    const auto uniform = [&random] { return static_cast<float>(random.Get()) * shRandom::s_reciprocalMax; };
    // A stride of 0 would never advance the loop. A stride of 4 draws 150 of the 600 streaks.
    const int32_t stride = m_stride > 0 ? m_stride : 1;
    const float j = m_jitter;
    for (int32_t i = 0; i < s_vertexCount; i += stride)
    {
        const Vertex& vertex = s_vertices[i];
        // One full turn spans 8 noise units: v = 0.25 with a scroll of 1 reads the field at 3. The
        // absolute value mirrors the field at zero.
        const float noise =
            utNoise::GetNoiseInternalPS2({std::fabs(m_noiseScroll.x + 8.0f * vertex.m_u),
                                          std::fabs(m_noiseScroll.y + 8.0f * vertex.m_v), 0.0f, 0.0f},
                                         utNoise::c_k2, utNoise::c_k3);
        // Separate statements fix the draw order z, y, x; as constructor arguments the order would
        // be unspecified. The three draws happen even with a jitter of 0.
        const float jz = -j + 2.0f * j * uniform();
        const float jy = -j + 2.0f * j * uniform();
        const float jx = -j + 2.0f * j * uniform();
        // Not normalised again, so jitter changes a streak's length and root distance slightly as
        // well as its direction.
        const mlVector3D d = vertex.m_direction + mlVector3D(jx, jy, jz);
        const float outer = m_innerRadius + (0.5f + 0.5f * noise) * m_streakLength;
        ovSimplePrimitives::DrawSidewaysCylinderSprite(m_centre + d * m_innerRadius, m_centre + d * outer,
                                                       m_streakWidth, colour, nullptr);
    }
}

ovVolumetricSphereGlowExplosion::ovVolumetricSphereGlowExplosion()
    : m_flash1(LensFlare(), c_flashStart, c_flashEnd, c_flashStartRadius, c_flashEndRadius, 2.25f,
               ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f),
      m_flash2(LensFlare(), c_flashStart, c_flashEnd, c_flashStartRadius, c_flashEndRadius, 1.0f,
               ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f)
{
}

ovScheduledObject* ovVolumetricSphereGlowExplosion::CreationMethod()
{
    return new ovVolumetricSphereGlowExplosion;
}

void ovVolumetricSphereGlowExplosion::Begin(const mlVector3D& position, float scale)
{
    ovScheduledObject::Begin();
    // Has to come before the lines below, whose values it would otherwise overwrite.
    ResetGlow();
    m_centre = position;
    // The first Update replaces this radius and the length below with values near 5.
    m_innerRadius = 0.05f;
    m_streakLength = 3.0f;
    const float y = -1.0f + 2.0f * NextUniform();
    const float x = -1.0f + 2.0f * NextUniform();
    m_noiseScroll = mlVector2D(x, y);
    m_scale = scale;
    m_age = 0.0f;
    m_flash1Fired = false;
    m_flash2Fired = false;
}

void ovVolumetricSphereGlowExplosion::Fire(ovSpriteBehaviour_GenericFlash& flash)
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr;
    if (sprite != nullptr)
        flash.Begin(*sprite, m_centre, 1.0f);
}

void ovVolumetricSphereGlowExplosion::Update()
{
    m_noiseScroll += m_scrollVelocity;
    m_age += ovGame::GetStepTime();
    if (m_age > c_duration)
    {
        End();
        return;
    }
    if (m_age > c_firstFlashTime && !m_flash1Fired)
    {
        Fire(m_flash1);
        // Set even when no sprite was free, so a missed flash is dropped and not tried again on
        // later steps.
        m_flash1Fired = true;
    }
    if (m_age > c_secondFlashTime && !m_flash2Fired)
    {
        Fire(m_flash2);
        m_flash2Fired = true;
    }
    // k climbs straight to 1 at a quarter of the life (0.625 s), then falls along a parabola to 0:
    // at x = 0.625, f is 0.5 and k is 0.75.
    const float x = m_age / c_duration;
    float k;
    if (x < 0.25f)
        k = x / 0.25f;
    else
    {
        const float f = (x - 0.25f) / 0.75f;
        k = 1.0f - f * f;
    }
    // From (1, 0.5, 0.5) with alpha 0 at k = 0 to (0.5, 0.5, 1) with alpha 0.2 at the peak.
    m_colour = spColor(1.0f - 0.5f * k, 0.5f, 0.5f + 0.5f * k, 0.2f * k);
    m_streakLength = 5.0f + 15.0f * x;
    // Runs from 5 down to 0.1 while the streak length grows from 5 to 20; halfway they are 2.55
    // and 12.5.
    m_innerRadius = 5.0f - 4.9f * x;
}
