/*
 * Draws the glowing head of the projectile as camera-independent data: sizes, angles and alphas
 * computed from m_elapsed, an index or a random draw, with no state kept between renders. The
 * projectile resets and advances m_elapsed from outside; Render only reads it and feeds the static
 * functions' results to two sprite streams. The spinners' brightness is the exception to the
 * time-driven look, as it is drawn at random on each render.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityVisual.h"

#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

// Half of c_frameTime, used to make the outer spinner jump midway between the inner one's jumps.
constexpr float c_halfFrame = 0.0333333f;

// The fraction of a turn after the frames of the time, 0.6 of a turn each.
float SpinnerTurn(float time)
{
    // Truncating to whole frames makes the spinner jump rather than turn smoothly. At 0.25 s, 3.75
    // becomes 3 frames, 1.8 turns, and the result is 0.8. Five frames make three whole turns, so
    // the pose repeats every five.
    const auto frames = static_cast<int32_t>(time / ovZazadiElectricityVisual::c_frameTime);
    const float turns = ovZazadiElectricityVisual::c_frameTurn * static_cast<float>(frames);
    return turns - std::floor(turns);
}

uint32_t SpinnerColour()
{
    // Alpha runs from 127 to about 204 and goes in the top byte over white. Each spinner calls
    // this separately, so the two flicker independently.
    const auto alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * (0.5f + 0.3f * ovZazadiRandomUnit())));
    return alpha << 24 | 0xFFFFFFu;
}

} // namespace

ovZazadiElectricityVisual::ovZazadiElectricityVisual()
{
    InitialiseInstanceStateBlocks();
}

ovZazadiElectricityVisual::~ovZazadiElectricityVisual() = default;

// Assigning the new blocks frees any earlier ones, so pointers taken from GetSpinnerBlock or
// GetCircleBlock do not survive another call.
void ovZazadiElectricityVisual::InitialiseInstanceStateBlocks()
{
    m_spinnerBlock = ovZazadiEffectBlock("ZazadiElectricitySpinner", spPixelBlendMode_AddAlpha, true);
    m_circleBlock = ovZazadiEffectBlock("ZazadiCircularElectricity", spPixelBlendMode_AddAlpha, true);
}

void ovZazadiElectricityVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 0.125f;
}

float ovZazadiElectricityVisual::InnerSpinnerAngle(float elapsed)
{
    return c_mlTwoPi * SpinnerTurn(elapsed);
}

float ovZazadiElectricityVisual::OuterSpinnerAngle(float elapsed)
{
    // A quarter turn ahead and half a frame early. At 0.25 s the time used is 0.283, which is 4
    // frames or 0.4 of a turn, giving 90 + 144 = 234 degrees against the inner spinner's 288.
    return 0.5f * c_mlPi + c_mlTwoPi * SpinnerTurn(elapsed + c_halfFrame);
}

float ovZazadiElectricityVisual::RingSize(int32_t i)
{
    // The sizes come from a sequence of their own seeded with 0, so they stay from frame to frame.
    shRandomGenerator generator(0);
    // Sprite i takes draw number i + 1 by replaying the sequence from its start, so its size does
    // not depend on which sprites were asked for before. A full ring costs 1 + 2 + ... + 16 = 136
    // draws.
    uint32_t draw = 0;
    for (int32_t k = 0; k <= i; ++k)
        draw = generator.Get();
    // A scaled draw of 0 gives size 0.25 and a scaled draw of 1 gives 0.375.
    return 0.5f * (0.5f + 0.25f * static_cast<float>(draw) * shRandom::s_reciprocalMax);
}

float ovZazadiElectricityVisual::RingAngle(int32_t i)
{
    // Steps of an eighth of a turn, so the sixteen sprites go round twice: sprites i and i + 8
    // share a direction and differ in size and alpha.
    return c_mlTwoPi * static_cast<float>(2 * i) / static_cast<float>(c_ringSprites);
}

uint32_t ovZazadiElectricityVisual::RingAlpha(int32_t i, float elapsed)
{
    // Sprites sit 2.25 apart on one noise line that moves 10 units a second, so a flicker seen at
    // sprite i reaches sprite i - 1 after 0.225 s and travels round the ring.
    const float along = std::fabs(10.0f * elapsed + 2.25f * static_cast<float>(i));
    const float n = utNoise::GetNoiseInternalPS2(mlVector4D(along, 0.0f, 0.0f, 0.0f), mlVector4D(2.0f, 2.0f, 2.0f, 0.0f),
                                                 mlVector4D(3.0f, 3.0f, 3.0f, 0.0f));
    const float b = 0.5f + 0.5f * n;
    // The fourth power keeps most middling values dark and lets peaks stand out: noise 0 gives b =
    // 0.5 and alpha 15, noise 1 gives 255.
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * b * b * b * b));
}

// The orientation is ignored; the sprites turn only by the computed angles.
void ovZazadiElectricityVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    {
        // The inner scope destroys this stream before the ring's stream opens on the other block,
        // so the two never exist together.
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld spinners(m_spinnerBlock.get(), 1.0f, 0.0f);
        spinners.AddRotated(position, c_innerSpinnerSize, InnerSpinnerAngle(m_elapsed), SpinnerColour());
        spinners.AddRotated(position, c_outerSpinnerSize, OuterSpinnerAngle(m_elapsed), SpinnerColour());
    }
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld ring(m_circleBlock.get(), 1.0f, 0.0f);
    for (int32_t i = 0; i < c_ringSprites; ++i)
        ring.AddRotated(position, RingSize(i), RingAngle(i), RingAlpha(i, m_elapsed) << 24 | 0xFFFFFFu);
}
