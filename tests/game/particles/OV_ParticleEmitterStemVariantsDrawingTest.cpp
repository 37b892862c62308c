// The stem variants drawn by the world-space group through a scene display, the console device and the
// GS model, checked by the pixels where their particles project: squares across the velocity, squares
// moved along their path, shadows darkening what lies under their particles, and the twin's offset
// second copy.

#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ParticleEmitterStemVariants.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "render/extras/effects/SP_EffectManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace stemVariantsDrawingTest
{

class Holding : public ovParticleEmitterBehaviour
{
public:
    explicit Holding(ovParticleEmitterType type) : m_type(type) {}
    ovParticleEmitterRequest Request() const override { return {1, 4, m_type}; }
    ovParticleEmitterType m_type;
};

// A white background stem and one stem of each drawn variant, in the world-space group at the scene's
// root: a camera at (-50, 0, 0) looking along +x, y to the left, z up.
class ovParticleEmitterStemVariantsDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        spxEffectManager::Startup();
        m_group = new ovWorldSpaceEffectGroup;
        m_group->SetParent(m_scene);
        m_group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 200));
        static const ovEmitterStemDistribution c_table[] = {{4, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {4, 1, ovParticleEmitterType_SimpleShadow, nullptr},
                                                            {4, 1, ovParticleEmitterType_Fixed, nullptr},
                                                            {4, 1, ovParticleEmitterType_SimplePath, nullptr},
                                                            {4, 1, ovParticleEmitterType_Gemini, nullptr}};
        m_archive = std::make_unique<ovParticleGroupArchive>(c_table, 5);
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        m_holders.clear();
        m_archive.reset();
        spxEffectManager::Startup();
        ScenePictureFixture::TearDown();
    }

    // A shown stem of the type, opaque white, of radius r.
    ovParticleEmitterStem& Lend(ovParticleEmitterType type, float r)
    {
        m_holders.push_back(std::make_unique<Holding>(type));
        ovParticleEmitterStem* stem = m_archive->FindStem(m_holders.back()->Request());
        EXPECT_NE(stem, nullptr);
        m_holders.back()->Begin(*stem);
        stem->SetDisabled(false);
        stem->EnableRelease(false);
        stem->SetRadius(r);
        stem->SetColor(spColor(1, 1, 1, 1));
        return *stem;
    }

    static int Red(uint32_t pixel) { return static_cast<int>(pixel & 0xFFu); }
    static int Green(uint32_t pixel) { return static_cast<int>(pixel >> 8 & 0xFFu); }

    std::unique_ptr<ovParticleGroupArchive> m_archive;
    std::vector<std::unique_ptr<Holding>> m_holders;
    ovWorldSpaceEffectGroup* m_group = nullptr;
};

} // namespace stemVariantsDrawingTest

using namespace stemVariantsDrawingTest;

TEST_F(ovParticleEmitterStemVariantsDrawingTest, FixedSquaresLieAcrossTheirVelocities)
{
    ovParticleEmitterStem& stem = Lend(ovParticleEmitterType_Fixed, 2.0f);
    stem.SetParameter(0, mlVector4D(0, 0, 1, 0));
    // Moving at the camera: a square facing it. Moving up: a square seen edge-on.
    stem.ReleaseParticle(mlVector3D(0, -6, 0), mlVector3D(-1, 0, 0), 0, 0.5f);
    stem.ReleaseParticle(mlVector3D(0, 6, 0), mlVector3D(0, 0, 1), 0, 0.5f);
    auto picture = Draw([] {});
    for (const mlVector3D& inside : {mlVector3D(0, -6, 0), mlVector3D(0, -7.5f, 1.5f), mlVector3D(0, -4.5f, -1.5f)})
        EXPECT_GT(Red(At(*picture, inside)), 0xF0) << inside.y << " " << inside.z;
    EXPECT_EQ(At(*picture, mlVector3D(0, -6, 2.6f)), 0u);
    for (const mlVector3D& across : {mlVector3D(0, 7.5f, 1.5f), mlVector3D(0, 4.5f, -1.5f)})
        EXPECT_EQ(At(*picture, across), 0u) << across.y;
}

TEST_F(ovParticleEmitterStemVariantsDrawingTest, PathSquaresAreDrawnWhereThePathTakesThemNotWhereTheyStand)
{
    ovParticleEmitterStem& stem = Lend(ovParticleEmitterType_SimplePath, 1.0f);
    stem.SetParameter(0, mlVector4D(0, 0, 10, 0));
    stem.SetParameter(1, mlVector4D(0, 0, -4, 0));
    stem.SetParticleLife(2.0f);
    // One second old: 10 - 2 = 8 above where it stands.
    stem.ReleaseParticle(mlVector3D(0, 0, -6), mlVector3D(0, 0, 0), 0, 0.5f);
    auto picture = Draw([] {});
    EXPECT_GT(Red(At(*picture, mlVector3D(0, 0, 2))), 0xF0);
    EXPECT_GT(Red(At(*picture, mlVector3D(0, 0.7f, 2.7f))), 0xF0);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, -6)), 0u);
}

TEST_F(ovParticleEmitterStemVariantsDrawingTest, ShadowsDarkenWhatLiesUnderTheirParticles)
{
    // A white wall far behind, drawn first.
    ovParticleEmitterStem& wall = Lend(ovParticleEmitterType_Standard, 40.0f);
    wall.ReleaseParticle(mlVector3D(100, 0, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    // Above the plane z = -6 with the light straight down, shadows of half size 4 seen from above the
    // plane: the camera stands at height 0 and the shadows lie below it.
    ovParticleEmitterStem& stem = Lend(ovParticleEmitterType_SimpleShadow, 1.0f);
    stem.SetPixelBlend(spPixelBlendMode_Alpha);
    stem.SetParameter(0, mlVector4D(0, 0, 1, -6));
    stem.SetParameter(1, mlVector4D(0, 0, -1, 0));
    stem.SetParameter(3, mlVector4D(4.0f, 0, 0, 0));
    stem.ReleaseParticle(mlVector3D(0, 8, 2), mlVector3D(0, 0, 0), 0, 0.5f);
    auto picture = Draw([] {});
    // Under the particle: white at three quarters; beside the shadow: the wall's white; the particle
    // itself white over its own shadow.
    const int under = Red(At(*picture, mlVector3D(-3, 8, -6)));
    EXPECT_NEAR(under, 191, 6);
    EXPECT_GT(Red(At(*picture, mlVector3D(-3, -8, -6))), 0xF0);
    EXPECT_GT(Red(At(*picture, mlVector3D(0, 8, 2))), 0xF0);
}

TEST_F(ovParticleEmitterStemVariantsDrawingTest, TheTwinsSecondCopyIsDrawnOffsetSmallerAndInItsOwnColour)
{
    ovParticleEmitterStem& stem = Lend(ovParticleEmitterType_Gemini, 2.0f);
    stem.SetColor(spColor(1, 0, 0, 1));
    stem.SetParameter(0, mlVector4D(0.5f, 0, 0, 0));
    stem.SetParameter(2, mlVector4D(0, 1, 0, 1));
    stem.SetParameter(3, mlVector4D(0, 6, 0, 0));
    stem.ReleaseParticle(mlVector3D(0, -3, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    auto picture = Draw([] {});
    const uint32_t first = At(*picture, mlVector3D(0, -3, 1.5f));
    EXPECT_GT(Red(first), 0xF0);
    EXPECT_LT(Green(first), 0x10);
    const uint32_t second = At(*picture, mlVector3D(0, 3, 0.5f));
    EXPECT_GT(Green(second), 0xF0);
    EXPECT_LT(Red(second), 0x10);
    // Half the radius: nothing 1.5 up from the second copy.
    EXPECT_EQ(At(*picture, mlVector3D(0, 3, 1.5f)), 0u);
}
