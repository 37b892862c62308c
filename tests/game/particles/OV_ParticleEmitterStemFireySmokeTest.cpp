// The fiery smoke stem of type 11: its matches, and its second pass through a recording device: the
// blend mode and texture, nothing more for streaks, a sprite for each live particle moved towards the
// centre and the camera in the second colour, the stem's own colour kept.
#include "tests/game/enemyweapons/dezev/OV_DezevDrawingFixture.h"

#include "game/particles/OV_ParticleEmitterStemVariants.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/extras/effects/SP_EffectBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace particleEmitterStemFireySmokeTest
{

class ovParticleEmitterStemFireySmokeTest : public ovTest::DezevDrawingFixture
{
protected:
    void SetUp() override
    {
        DezevDrawingFixture::SetUp();
        m_stem.reset(static_cast<ovParticleEmitterStem_FireySmoke*>(
            ovCreateParticleEmitterStem(ovParticleEmitterType_FireySmoke, 8)));
        m_stem->Initialise({4, 4, ovParticleEmitterType_FireySmoke});
        m_stem->SetRadius(0.5f);
        m_stem->SetColor(spColor(0.1f, 0.2f, 0.3f, 0.4f));
        m_stem->SetParameter(0, mlVector4D(2.0f, 0.0f, 0.0f, 0.0f));
        m_stem->SetParameter(1, mlVector4D(ovParameterBits(10), 0.0f, 0.0f, 0.0f));
        m_stem->SetParameter(2, mlVector4D(1.0f, 0.5f, 0.25f, 1.0f));
        m_stem->SetParameter(3, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
        m_stem->SetParameter(4, mlVector4D(0.5f, 0.0f, 0.0f, 0.0f));
        m_stem->SetParameter(5, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
        spxEffectBase::s_isRootLevel = true;
    }
    void Release(const mlVector3D& position, float age)
    {
        m_stem->ReleaseParticle(position, mlVector3DZero, 0, age);
    }
    bool Logged(const std::string& line) const
    {
        const auto& log = m_device.GetLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    std::unique_ptr<ovParticleEmitterStem_FireySmoke> m_stem;
};

TEST_F(ovParticleEmitterStemFireySmokeTest, MatchesOnlyType11ByItsCapacity)
{
    EXPECT_EQ(m_stem->GetType(), ovParticleEmitterType_FireySmoke);
    const struct
    {
        ovParticleEmitterRequest request;
        int match;
    } rows[] = {
        {{4, 8, ovParticleEmitterType_FireySmoke}, 2},   {{4, 9, ovParticleEmitterType_FireySmoke}, 1},
        {{8, 20, ovParticleEmitterType_FireySmoke}, 1},  {{9, 20, ovParticleEmitterType_FireySmoke}, 0},
        {{4, 8, ovParticleEmitterType_SimpleShadow}, 0}, {{4, 8, ovParticleEmitterType_Standard}, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(m_stem->Matches(row.request), row.match)
            << row.request.m_minimumCount << " " << row.request.m_wantedCount << " " << row.request.m_type;
    // The shadow defaults of its parent.
    EXPECT_EQ(m_stem->Parameter(2).x, 1.0f);
    std::unique_ptr<ovParticleEmitterStem> fresh(
        ovCreateParticleEmitterStem(ovParticleEmitterType_FireySmoke, 1));
    EXPECT_EQ(fresh->Parameter(2).x, 0.25f);
    EXPECT_EQ(fresh->Parameter(3).x, 1.0f);
}

TEST_F(ovParticleEmitterStemFireySmokeTest, StreaksSetTheBlendModeAndTextureAndDrawNothing)
{
    Release(mlVector3D(0.0f, 1.0f, 0.0f), 0.5f);
    m_stem->SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
    Drawn([&] { m_stem->RenderSecondParticles(mlMatrix3x4()); });
    EXPECT_TRUE(Logged("SetRenderState 8 10"));
    EXPECT_TRUE(Logged("SetTexture 0 null"));
    EXPECT_TRUE(m_device.GetSpriteSets().empty());
}

TEST_F(ovParticleEmitterStemFireySmokeTest, LiveParticlesGetASpriteMovedTowardsTheCentreAndTheCamera)
{
    const mlVector3D places[4] = {
        {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 3.0f}};
    const float ages[4] = {0.25f, 1.0f, 0.5f, 1.5f};
    for (int i = 0; i < 4; ++i)
        Release(places[i], ages[i]);
    const spColor before = m_stem->GetColor();
    Drawn([&] { m_stem->RenderSecondParticles(mlMatrix3x4()); });
    ASSERT_EQ(m_device.GetSpriteSets().size(), 1u);
    const auto& sprites = m_device.GetSpriteSets()[0];
    // The last is past its life: three sprites, each half a unit towards the centre (the one at the centre
    // not moved) and a unit towards the camera (at -x).
    ASSERT_EQ(sprites.size(), 3u);
    const mlVector3D expected[3] = {{-1.0f, 1.5f, 0.0f}, {-1.0f, 0.0f, -3.5f}, {-1.0f, 0.0f, 0.0f}};
    // The second colour (1, 0.5, 0.25, alpha 1) packed 0xFFFF7F3F, halved into the native colour and
    // doubled back by the device.
    const uint32_t drawn = 0xFEFE7E3Eu;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(sprites[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(sprites[i].y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(sprites[i].z, expected[i].z, 1e-5f) << i;
        EXPECT_EQ(sprites[i].colour, drawn) << i;
        EXPECT_EQ(sprites[i].radius, 1.0f) << i;
    }
    // The stem's own colour is back.
    EXPECT_EQ(m_stem->GetColor().r, before.r);
    EXPECT_EQ(m_stem->GetColor().a, before.a);
}

} // namespace particleEmitterStemFireySmokeTest
