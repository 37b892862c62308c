// The Begins the spit and its embers start, at their edges: an orb of no particles still binds and
// centres its stem with release off; a second Begin of a pooled behaviour ends its first stem at once;
// the small splash emits for half a second and the large for a quarter; a generic flash begun on a new
// sprite gives the old one back.
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/behaviours/OV_GloopySpitBehaviours.h"
#include "game/particles/behaviours/OV_SpitExplosionBehaviours.h"

#include "tests/game/particles/behaviours/OV_MutantEffectFixture.h"

namespace mutantbossbehaviourbegintest
{

using ovMutantBossBehaviourBeginTest = ovTest::MutantEffectFixture;

TEST_F(ovMutantBossBehaviourBeginTest, AnOrbOfNoParticlesBindsAndCentresItsStemWithReleaseOff)
{
    ovParticleEmitterStem* stem = nullptr;
    auto& orb = Take<ovParticleEmitterBehaviour_GloopySpitOrb>(E::EventType_GloopySpitOrb, stem);
    ASSERT_NE(stem, nullptr);
    const mlVector3D centre(1.0f, -2.0f, 3.0f);
    orb.ovParticleEmitterBehaviour_Orb::Begin(*stem, centre, 0.3f, 0);
    EXPECT_EQ(orb.GetStem(), stem);
    EXPECT_EQ(stem->GetOwner(), &orb);
    EXPECT_EQ((orb.m_orbCentre - centre).Magnitude(), 0.0f);
    EXPECT_FALSE(stem->IsReleaseEnabled());
    for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
        EXPECT_GE(stem->GetParticleArray()[i].m_age, 1.0f) << i;
}

TEST_F(ovMutantBossBehaviourBeginTest, ASecondBeginEndsTheFirstStem)
{
    ovParticleEmitterStem* first = nullptr;
    auto& sparks = Take<ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks>(
        E::EventType_MutantSpitExplosionSwordsSparks, first);
    sparks.Begin(*first, mlVector3DZero);
    ovParticleEmitterStem* second = m_stems->FindStem(sparks.Request());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    sparks.Begin(*second, mlVectorX);
    EXPECT_EQ(sparks.GetStem(), second);
    EXPECT_FALSE(first->InUse());
}

TEST_F(ovMutantBossBehaviourBeginTest, TheSmallSplashEmitsHalfASecondAndTheLargeAQuarter)
{
    const struct
    {
        bool large;
        int steps;
    } rows[] = {{false, 15}, {true, 8}};
    for (const auto& row : rows)
    {
        auto& splash = Start<ovParticleEmitterBehaviour_GloopSpitTrailDisapate2>(E::EventType_GloopSpitTrailDisapate2,
                                                                                 mlVector3DZero, row.large);
        ovParticleEmitterStem* stem = splash.GetStem();
        int steps = 0;
        while (stem->IsReleaseEnabled() && steps < 60)
        {
            stem->Update();
            ++steps;
        }
        EXPECT_NEAR(steps, row.steps, 1) << row.large;
        stem->Reset();
        splash.End();
    }
}

TEST_F(ovMutantBossBehaviourBeginTest, AFlashBegunOnANewSpriteGivesTheOldOneBack)
{
    ovSpriteArchive sprites(4);
    ovSpriteBehaviour_GenericFlash flash(nullptr, spColorWhite, spColorWhite, 1.0f, 0.5f, 0.25f,
                                         ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f);
    ovSprite* old = sprites.CaptureSprite();
    flash.Begin(*old, mlVector3DZero, 1.0f);
    ovSprite* next = sprites.CaptureSprite();
    flash.Begin(*next, mlVectorX, 2.0f);
    EXPECT_EQ(flash.GetSprite(), next);
    EXPECT_FALSE(sprites.IsLent(sprites.IndexOf(old)));
    EXPECT_TRUE(sprites.IsLent(sprites.IndexOf(next)));
    flash.End();
}

} // namespace mutantbossbehaviourbegintest
