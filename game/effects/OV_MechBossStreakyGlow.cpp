/*
 * Draws a burst of streaks from one centre, with a shared opacity that falls over the life and
 * flickers. The streak directions are not stored: Render and StreakEnd each replay them from a
 * generator seeded with 0, so both must draw numbers through NextReach in the same way. The
 * flicker comes from the game's shared random source in Update, so rendering does not advance that
 * sequence.
 */
#include "game/effects/OV_MechBossStreakyGlow.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SimplePrimitives.h"

#include "shell/SH_Random.h"

namespace
{

constexpr uint32_t c_streakRGB = 0x007F7FFFu;
constexpr float c_streakLength = 10.0f;

float Uniform(shRandomGenerator& random)
{
    return static_cast<float>(random.Get()) * shRandom::s_reciprocalMax;
}

// The next streak's reach: z upwards only, x and y either way, not normalised.
mlVector3D NextReach(shRandomGenerator& random)
{
    // Separate statements fix the draw order as z, y, x. Inside the constructor call the order
    // would be unspecified and the streak pattern could differ between compilers.
    const float z = Uniform(random);
    const float y = -1.0f + 2.0f * Uniform(random);
    const float x = -1.0f + 2.0f * Uniform(random);
    // The factor scales each axis, not the length: z spans 0 to 10, x and y -10 to 10, so a streak
    // can be about 17 long.
    return mlVector3D(x, y, z) * c_streakLength;
}

} // namespace

ovMechBossStreakyGlow::ovMechBossStreakyGlow()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture("plasmaimpact"), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    m_stateBlock.reset(builder.Build());
}

ovMechBossStreakyGlow::~ovMechBossStreakyGlow() = default;

ovScheduledObject* ovMechBossStreakyGlow::CreationMethod()
{
    return new ovMechBossStreakyGlow;
}

void ovMechBossStreakyGlow::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_elapsedTime = 0.0f;
    m_life = c_life;
    m_jitter = 0.0f;
}

void ovMechBossStreakyGlow::Update()
{
    m_elapsedTime += ovGame::GetStepTime();
    if (shRandom* random = shRandom::GetInstance())
        m_jitter = random->GetFloat(-0.15f, 0.15f);
    if (m_elapsedTime > m_life)
        End();
}

float ovMechBossStreakyGlow::Alpha() const
{
    const float t = m_life > 0.0f ? m_elapsedTime / m_life : 1.0f;
    // At 2 s t is 0.5, so the base is 0.75 and the flicker moves it between 0.60 and 0.90. The
    // clamp matters at both ends of the life, where the flicker can push the sum past 1 or below
    // 0.
    const float a = m_jitter + (1.0f - t * t);
    return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
}

mlVector3D ovMechBossStreakyGlow::StreakEnd(int32_t streak) const
{
    shRandomGenerator random(0);
    // The first reach belongs to streak 0, so streak 2 is the third one drawn. Earlier reaches
    // must be drawn and dropped to bring the generator to the right place.
    mlVector3D reach = NextReach(random);
    for (int32_t i = 0; i < streak; ++i)
        reach = NextReach(random);
    return m_position + reach;
}

void ovMechBossStreakyGlow::Render()
{
    if (m_stateBlock != nullptr)
        m_stateBlock->Apply();
    const uint32_t colour = static_cast<uint32_t>(255.0f * Alpha()) << 24 | c_streakRGB;
    // Seeded alike every frame: the same streaks each time.
    shRandomGenerator random(0);
    for (int32_t i = 0; i < c_streakCount; ++i)
        ovSimplePrimitives::DrawSidewaysCylinderSprite(m_position, m_position + NextReach(random), c_streakWidth,
                                                       colour, nullptr);
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
