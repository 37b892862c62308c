/*
 * Draws a corona as flat wedges rebuilt from a seeded generator at each call, so a streak is known
 * only by its place in the random sequence. The free function does the geometry in the plane of
 * the camera's left and up vectors; the pooled object blends its start and end values by the life
 * fraction and passes them on. Begin fixes the seed for one life, Update only ages the object, and
 * Render changes none of its fields.
 */
#include "game/enemyweapons/OV_StreakyCarona.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

namespace
{

// Takes exactly one draw, so adding or removing a call shifts the values of every later streak.
float CaronaUnit(shRandomGenerator& generator)
{
    return static_cast<float>(generator.Get()) * shRandom::s_reciprocalMax;
}

// Truncates, then keeps the low byte so a channel can't spill into its neighbours in the packed
// colour. Values outside 0 to 1 wrap instead of clamping: 0.5 gives 127, but 2.0 gives 510, which
// masks to 254.
uint32_t CaronaChannel(float c)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * c)) & 0xFFu;
}

float CaronaLerp(float t, float a, float b)
{
    return a + t * (b - a);
}

} // namespace

void ovDrawStreakyCarona(int count, const mlVector3D& centre, uint32_t colour, float elapsed, float lifetime,
                         float minimumLength, float maximumLength, float halfAngle, float innerRadius,
                         float spin, int seed, const mlVector3D& axis,
                         const ovGenericInterfaceReduced_RenderStateBlock* block)
{
    spGetRenderDevice()->SetRenderState(spRenderState_TextureClampMode, 1);
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D a = info->GetCameraLeft();
    const mlVector3D b = info->GetCameraUp();
    // Not clamped above: an elapsed time past the lifetime grows the streaks beyond full length.
    const float progress = lifetime > 0.0f ? elapsed / lifetime : 1.0f;
    const bool stretched = axis.x != 0.0f || axis.y != 0.0f || axis.z != 0.0f;

    const ovPrimitiveRenderer renderer(block);
    // Local and seeded afresh, so equal seeds repeat the same streaks. The order of the draws
    // below is part of the look.
    shRandomGenerator generator(static_cast<uint32_t>(seed));
    for (int i = 0; i < count; ++i)
    {
        // Three draws the streaks do not use keep the sequence as the look was tuned with.
        generator.Get();
        generator.Get();
        generator.Get();
        float length = minimumLength + CaronaUnit(generator) * (maximumLength - minimumLength);
        length = 0.5f * length + progress * (length - 0.5f * length);
        const float base = c_mlTwoPi * CaronaUnit(generator);
        // Maps the draw to both directions of turn: 0 gives -spin, 0.5 stands still, 1 gives
        // +spin.
        const float speed = CaronaUnit(generator) * 2.0f * spin - spin;
        const float angle = utLargeAngleNormalise(base + elapsed * speed);
        float s = 0.0f;
        float c = 0.0f;
        float s1 = 0.0f;
        float c1 = 0.0f;
        float s2 = 0.0f;
        float c2 = 0.0f;
        mlSinCosFast(mlAngleNormalise(angle), s, c);
        mlSinCosFast(mlAngleNormalise(angle - halfAngle), s1, c1);
        mlSinCosFast(mlAngleNormalise(angle + halfAngle), s2, c2);
        const mlVector3D v = a * c + b * s;
        // The dot product gives a factor of 0.5 for a streak across the axis and 1 for one along
        // it, if the axis has unit length. The axis is not normalised: one of length 2 stretches
        // an aligned streak to 1.5.
        if (stretched)
            length *= 0.5f + 0.5f * std::fabs(v * axis);
        // Both outer corners are moved in by this same vector, so the sides run parallel and the
        // streak keeps its width instead of narrowing to a point. With length 10 and inner radius
        // 2 the shift is 8.
        const mlVector3D inward = v * (length - innerRadius);
        const mlVector3D p1 = centre + (a * c1 + b * s1) * length;
        const mlVector3D p2 = centre + (a * c2 + b * s2) * length;
        const mlVector3D q1 = p1 - inward;
        const mlVector3D q2 = p2 - inward;
        // Inner and outer corners alternate, as a strip needs for its two triangles to cover the
        // quad.
        const spPrimitiveVertex wedge[4] = {{q1.x, q1.y, q1.z, colour, 0.0f, 1.0f},
                                            {p1.x, p1.y, p1.z, colour, 0.0f, 0.0f},
                                            {q2.x, q2.y, q2.z, colour, 1.0f, 1.0f},
                                            {p2.x, p2.y, p2.z, colour, 1.0f, 0.0f}};
        renderer(spRenderPrimitive_TriangleStrip, wedge, 4);
    }
}

ovGenericStreakyCarona::ovGenericStreakyCarona()
    : m_stateBlock(ovZazadiEffectBlock("GenericStreakyCarona", spPixelBlendMode_AddAlpha, true))
{
}

ovGenericStreakyCarona::~ovGenericStreakyCarona() = default;

ovScheduledObject* ovGenericStreakyCarona::CreationMethod()
{
    return new ovGenericStreakyCarona;
}

void ovGenericStreakyCarona::Begin(const mlVector3D& centre, const spColor& startColor, const spColor& endColor,
                                   float lifetime, float startRadius, float endRadius, float startInnerRadius,
                                   float endInnerRadius, const mlVector3D& axis, float spin)
{
    ovScheduledObject::Begin();
    m_position = centre;
    m_startColor = startColor;
    m_endColor = endColor;
    m_lifetime = lifetime;
    m_startRadius = startRadius;
    m_endRadius = endRadius;
    m_startInnerRadius = startInnerRadius;
    m_endInnerRadius = endInnerRadius;
    m_axis = axis;
    m_spin = spin;
    // Without a random source the seed stays as it was: 0 on a new object, the last life's on a
    // reused one.
    if (shRandom* random = shRandom::GetInstance())
        m_seed = random->GetIntegerBelow(shRandom::s_maxPlusOne);
    m_age = 0.0f;
}

void ovGenericStreakyCarona::Update()
{
    m_age += ovGame::GetStepTime();
    // An age equal to the lifetime still lives on and draws at fraction 1. The negated test also
    // ends the corona if either value is NaN.
    if (!(m_age <= m_lifetime))
        End();
}

// Alpha goes in the top byte, then red, green and blue: opaque red packs to 0xFFFF0000.
uint32_t ovGenericStreakyCarona::PackedColour(float t) const
{
    return CaronaChannel(CaronaLerp(t, m_startColor.a, m_endColor.a)) << 24 | CaronaChannel(CaronaLerp(t, m_startColor.r, m_endColor.r)) << 16 |
           CaronaChannel(CaronaLerp(t, m_startColor.g, m_endColor.g)) << 8 | CaronaChannel(CaronaLerp(t, m_startColor.b, m_endColor.b));
}

void ovGenericStreakyCarona::Render()
{
    const float t = Progress();
    // This growth multiplies with the half-to-full growth inside the drawing. For radii 2 to 4 the
    // longest streak is 1 at the start, 3 * 0.75 = 2.25 halfway and 4 at the end.
    const float radius = CaronaLerp(t, m_startRadius, m_endRadius);
    const float inner = CaronaLerp(t, m_startInnerRadius, m_endInnerRadius);
    // The drawing takes the life as the life fraction's divisor: a life of 0 or less draws at the end.
    ovDrawStreakyCarona(c_streaks, m_position, PackedColour(t), m_lifetime > 0.0f ? m_age : 1.0f,
                        m_lifetime > 0.0f ? m_lifetime : 1.0f, c_shortest * radius, radius, c_halfAngle, inner,
                        c_mlPi * m_spin, static_cast<int>(m_seed), m_axis, m_stateBlock.get());
}
