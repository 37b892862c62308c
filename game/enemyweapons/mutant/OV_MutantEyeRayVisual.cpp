/*
 * Animates and draws the beam from values the ray sets beforehand. Update advances the time, gives
 * dead or spent particles a new birth and draws new random factors; Render is const and only turns
 * that state into cylinders, sprites and a disc. The end point, normal and length must be set
 * before each Update, and Reset does not clear them.
 */
#include "game/enemyweapons/mutant/OV_MutantEyeRayVisual.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

// The three blocks differ only in their texture. The caller takes ownership of the result; here
// the unique_ptr members do.
ovGenericInterfaceReduced_RenderStateBlock* MutantEyeRayBlock(const char* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture(texture), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    return builder.Build();
}

struct MutantEyeRayCylinder
{
    // Each width is a base value, multiplied by the pulse and the cylinder's random factor when
    // drawn.
    uint32_t m_colour;
    float m_width;
};

constexpr MutantEyeRayCylinder c_mutantEyeRayCylinders[4] = {
    {0x33FF6633u, 0.7f}, {0xB2FF6633u, 0.4f}, {0xB2FF337Fu, 0.25f}, {0xFFFF6666u, 0.15f}};

constexpr float c_mutantEyeRayTerminatorSizes[3] = {0.4f, 0.3f, 0.2f};

} // namespace

ovMutantEyeRayVisual::ovMutantEyeRayVisual()
    : m_beamBlock(MutantEyeRayBlock("verticalbouncegradient")), m_particleBlock(MutantEyeRayBlock("mutanteyeray")),
      m_terminatorBlock(MutantEyeRayBlock("mutanteyerayterminator"))
{
    // The width, alpha and particle arrays have no initialisers of their own, so Reset must run
    // before anything reads them.
    Reset();
}

ovMutantEyeRayVisual::~ovMutantEyeRayVisual() = default;

void ovMutantEyeRayVisual::Reset()
{
    m_state = 0;
    m_time = 0.0f;
    m_fadeTime = 0.0f;
    m_rebirths = 0;
    // A birth time of -1 marks a particle as dead: Update may give it a new birth and
    // RenderParticles skips it.
    for (Particle& particle : m_particles)
        particle = {0.0f, 0.0f, -1.0f, 0.0f};
    for (float& width : m_beamWidths)
        width = 1.0f;
    for (float& alpha : m_terminatorAlphas)
        alpha = 0.3f;
}

void ovMutantEyeRayVisual::Update()
{
    const float step = ovGame::GetStepTime();
    m_time += step;
    m_rebirths = 0;
    const float k = m_length / c_fullLength;
    // A beam of no length would divide by zero below, and its particles would have nowhere to go.
    if (k != 0.0f)
    {
        // A shorter beam uses up its particles faster and so gets more births: at length 15 and a
        // step of 1/60 s, k is 0.5 and 128 / 60 / 0.5 = 4.27 gives n = 4. The cap is tested as a
        // float, before a huge value from a tiny length could overflow the cast.
        const float wanted = 128.0f * step / k;
        const int32_t n = wanted < static_cast<float>(c_maximumRebirths) ? static_cast<int32_t>(wanted)
                                                                           : c_maximumRebirths;
        for (Particle& particle : m_particles)
        {
            // Still on its way: born, and not yet past the beam's end.
            if (particle.m_birthTime >= 0.0f && particle.m_speed * (m_time - particle.m_birthTime) <= m_length)
                continue;
            // Births are scattered over the next 0.05 s so that particles of one step do not
            // travel as a single front.
            particle.m_birthTime = m_time + 0.05f - 0.05f * ovEnemyWeaponDraw(0.0f, 1.0f);
            particle.m_x = -1.0f + 2.0f * ovEnemyWeaponDraw(0.0f, 1.0f);
            particle.m_y = -1.0f + 2.0f * ovEnemyWeaponDraw(0.0f, 1.0f);
            // At 30 to 50 units a second a particle crosses the full beam in 0.6 to 1 s.
            particle.m_speed = 30.0f + 20.0f * ovEnemyWeaponDraw(0.0f, 1.0f);
            if (++m_rebirths > n)
                break;
        }
    }
    // Drawn anew each step, even at length 0, which makes the cylinders and the end glow flicker.
    for (float& width : m_beamWidths)
        width = 0.75f + 0.25f * ovEnemyWeaponDraw(0.0f, 1.0f);
    for (float& alpha : m_terminatorAlphas)
        alpha = 0.2f + 0.1f * ovEnemyWeaponDraw(0.0f, 1.0f);
}

void ovMutantEyeRayVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 0.1f;
}

float ovMutantEyeRayVisual::Pulse(float t)
{
    if (!(t > 0.1f && t < 0.6f))
        return 1.0f;
    // The width jumps to 5 just after 0.1 s and eases back to 1: at 0.35 s u is 0.5, giving 5 - 4
    // * 0.25 = 4.
    const float u = (t - 0.1f) / 0.5f;
    return 5.0f - 4.0f * u * u;
}

mlVector3D ovMutantEyeRayVisual::RimPoint(const mlVector3D& start, const mlVector3D& end, const mlVector3D& normal,
                                          const mlVector3D& w)
{
    const mlVector3D a = start + w;
    const mlVector3D b = end + w;
    const float plane = normal * end;
    // Signed distances from the plane; only their ratio is used, so the normal need not have unit
    // length. With sa = 3 and sb = -1 the crossing lies at f = 0.75.
    const float sa = normal * a - plane;
    const float sb = normal * b - plane;
    // A line parallel to the plane never crosses it: the ring point about the end.
    const float divisor = sa - sb;
    if (divisor == 0.0f)
        return b;
    const float f = sa / divisor;
    return f > 0.0f && f < 1.0f ? a + (b - a) * f : b;
}

void ovMutantEyeRayVisual::Render(const mlVector3D& start, const mlQuaternion&) const
{
    // Taken once, so the cylinders and the end sprites swell together. At 0.35 s the widest
    // cylinder, with a factor of 0.8, is 0.7 * 4 * 0.8 = 2.24 wide.
    const float pulse = Pulse(m_time);
    for (int32_t i = 0; i < 4; ++i)
        ovSimplePrimitives::DrawCylinderSprite(start, m_endPoint,
                                               c_mutantEyeRayCylinders[i].m_width * pulse * m_beamWidths[i],
                                               c_mutantEyeRayCylinders[i].m_colour, m_beamBlock.get());
    RenderParticles(start);
    RenderTerminator(pulse);
    RenderDisc(start);
}

void ovMutantEyeRayVisual::RenderParticles(const mlVector3D& start) const
{
    mlVector3D along = m_endPoint - start;
    const float length = along.Magnitude();
    // A beam of no length has no direction to rush along.
    if (!(length > 0.0f))
        return;
    along = along * (1.0f / length);
    mlVector3D a;
    mlVector3D b;
    // a and b span the plane across the beam; the particles' x and y are offsets along them.
    utCalculateBasisAxesOnPlane(along, a, b);
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_particleBlock.get(), 1.0f, 0.0f);
    for (const Particle& particle : m_particles)
    {
        const float travel = particle.m_speed * (m_time - particle.m_birthTime);
        // The length is measured afresh here, so when the beam is cut shorter, particles beyond
        // the new end vanish at once.
        if (!(particle.m_birthTime > 0.0f) || !(travel < length))
            continue;
        stream.AddNativeColor(start + a * (c_particleSpread * particle.m_x) + b * (c_particleSpread * particle.m_y) +
                                  along * travel,
                              c_particleSize, c_particleNativeColour);
    }
}

void ovMutantEyeRayVisual::RenderTerminator(float pulse) const
{
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_terminatorBlock.get(), 1.0f, 0.0f);
    for (int32_t j = 0; j < 3; ++j)
    {
        // The alpha must stay within 0 to 1 to fit the top byte: 0.25 gives 63, packed as
        // 0x3FFFFFFF.
        const auto alpha = static_cast<uint32_t>(255.0f * m_terminatorAlphas[j]);
        stream.AddNativeColor(m_endPoint, c_mutantEyeRayTerminatorSizes[j] * pulse,
                              ovNativeColour(alpha << 24 | 0x00FFFFFFu));
    }
}

void ovMutantEyeRayVisual::RenderDisc(const mlVector3D& start) const
{
    // Before the first step there is no surface to lie on.
    if (m_endNormal.x == 0.0f && m_endNormal.y == 0.0f && m_endNormal.z == 0.0f)
        return;
    mlVector3D u;
    mlVector3D v;
    utCalculateBasisAxesOnPlane(m_endNormal, u, v);
    u = u * c_discRadius;
    v = v * c_discRadius;
    // Raises the disc slightly so that it does not lie in the very plane of the struck surface.
    const mlVector3D lift = m_endNormal * c_discLift;
    spPrimitiveVertex vertices[2 * (c_discSegments + 1)];
    // The loop includes the last index, whose angle is the full turn, so the final pair meets the
    // first and closes the ring.
    for (int32_t i = 0; i <= c_discSegments; ++i)
    {
        const float angle = mlAngleNormalise(c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_discSegments));
        float s = 0.0f;
        float c = 0.0f;
        mlSinCosFast(angle, s, c);
        const mlVector3D rim = RimPoint(start, m_endPoint, m_endNormal, u * c + v * s) + lift;
        const mlVector3D centre = m_endPoint + lift;
        // The rim maps to a circle in the texture: angle 0 gives (1, 0.5), with the centre at
        // (0.5, 0.5).
        vertices[2 * i] = {rim.x, rim.y, rim.z, 0xFFFFFFFFu, 0.5f + 0.5f * c, 0.5f + 0.5f * s};
        vertices[2 * i + 1] = {centre.x, centre.y, centre.z, 0xFFFFFFFFu, 0.5f, 0.5f};
    }
    const ovPrimitiveRenderer renderer(m_terminatorBlock.get());
    // Rim and centre alternate, 30 vertices for 14 segments. Every second triangle of the strip
    // uses the centre twice and covers no area.
    renderer(spRenderPrimitive_TriangleStrip, vertices, 2 * (c_discSegments + 1));
}
