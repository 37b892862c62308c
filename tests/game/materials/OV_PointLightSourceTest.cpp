/*
 * Checks how short-lived point lights are blended into one light per behaviour, and how lights
 * reach the right behaviour by domain and number. Sub-sources are added directly, through a
 * retained handle or through the creation functions; an update then ages, weighs and mixes them,
 * and the getters show the result. The step time, the sub-level and the ambient light's number are
 * globals, so the fixtures set and restore them. The sub-level has to be chosen before the
 * lighting is initialised, and the behaviours looked up after that.
 */
#include "game/materials/OV_PointLightSource.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

using Behaviour = ovMultiPointLightSourceBehaviour;

class ovMultiPointLightSourceBehaviourTest : public testing::Test
{
protected:
    // Each update ages the sub-sources by 0.1, and the ages and fade weights in the tests below
    // are worked out from that step.
    void SetUp() override { ovGame::SetStepTime(0.1f); }
    void TearDown() override { ovGame::SetStepTime(1.0f / 30.0f); }
};

} // namespace

// Both sub-sources have full weight after one step, so the position is their plain average, (2, 1,
// 0), in each mode and only colour and radius tell the modes apart.
TEST_F(ovMultiPointLightSourceBehaviourTest, MixesTwoEqualSubSourcesByMode)
{
    const spColor colour(0.25f, 0.5f, 0.75f, 1.0f);
    struct Case
    {
        int mode;
        float colourScale;
        float radiusScale;
    };
    // With radius 2, the weighted blend gives 2 × √2 = 2.83 and adds the colours. The two volume
    // modes add the spheres' volumes, giving 2 × ∛2 = 2.52; the average keeps the colour while the
    // sum doubles it.
    const Case cases[] = {{Behaviour::MixMode_WeightedBlend, 2.0f, std::sqrt(2.0f)},
                          {Behaviour::MixMode_VolumeAverage, 1.0f, std::cbrt(2.0f)},
                          {Behaviour::MixMode_VolumeSum, 2.0f, std::cbrt(2.0f)}};
    for (const Case& c : cases)
    {
        Behaviour light(-1);
        light.SetMixMode(c.mode);
        light.CreateSubSource(mlVector3D(0.0f, 0.0f, 0.0f), colour, 2.0f, 0.0f, 1.0f, 0.0f);
        light.CreateSubSource(mlVector3D(4.0f, 2.0f, 0.0f), colour, 2.0f, 0.0f, 1.0f, 0.0f);
        light.Update();
        EXPECT_FLOAT_EQ(light.GetPosition().x, 2.0f) << c.mode;
        EXPECT_FLOAT_EQ(light.GetPosition().y, 1.0f) << c.mode;
        EXPECT_FLOAT_EQ(light.GetColor().g, 0.5f * c.colourScale) << c.mode; // fade-in 0: full weight at once
        EXPECT_NEAR(light.GetRadius(), 2.0f * c.radiusScale, 2e-4f) << c.mode;
    }
}

// The older sub-source would last until age 10, but this mode does not fall back to it: when the
// latest one expires at 0.15, nothing is live any more.
TEST_F(ovMultiPointLightSourceBehaviourTest, LatestOnlyTurnsIdleWhenItsLastExpires)
{
    Behaviour light(-1);
    light.SetMixMode(Behaviour::MixMode_Latest);
    light.CreateSubSource(mlVector3D(1.0f, 0.0f, 0.0f), spColorWhite, 3.0f, 0.0f, 10.0f, 0.0f);
    light.CreateSubSource(mlVector3D(5.0f, 0.0f, 0.0f), spColorRed, 4.0f, 0.0f, 0.15f, 0.0f);
    light.Update();
    EXPECT_EQ(light.GetPosition().x, 5.0f);
    EXPECT_EQ(light.GetRadius(), 4.0f);
    light.Update(); // age 0.2: the latest has expired
    EXPECT_TRUE(light.IsIdle());
    EXPECT_EQ(light.GetRadius(), 0.0f);
    EXPECT_TRUE(light.AnyLive() == false);
}

TEST_F(ovMultiPointLightSourceBehaviourTest, FadesAndRefusesWhenFull)
{
    Behaviour light(-1);
    EXPECT_EQ(light.GetCapacity(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(light.CreateSubSource(mlVector3DZero, spColorWhite, 1.0f, 0.0f, 5.0f, 0.0f), i);
    // A full behaviour refuses with -1 and uses up no identifier. After one is killed, the next
    // gets 16: identifiers keep counting and are not slot numbers, so an old one cannot match a
    // newer light.
    EXPECT_EQ(light.CreateSubSource(mlVector3DZero, spColorWhite, 1.0f, 0.0f, 5.0f, 0.0f), -1);
    EXPECT_TRUE(light.KillSubSource(3));
    EXPECT_FALSE(light.KillSubSource(3));
    EXPECT_EQ(light.CreateSubSource(mlVector3DZero, spColorWhite, 1.0f, 0.0f, 5.0f, 0.0f), 16);

    // Weights: fade in, hold, fade out by shape.
    Behaviour shapes(1);
    // Fade in lasts 1, hold 1 and fade out 2, and the last value is the age. The fade out
    // therefore runs from age 2 to 4, and age 3 is halfway through it.
    Behaviour::SubSource sub{mlVector3DZero, spColorWhite, 1.0f, 0, 1.0f, 1.0f, 2.0f, 0.5f};
    EXPECT_FLOAT_EQ(shapes.Weight(sub), 0.5f);
    sub.m_age = 1.5f;
    EXPECT_FLOAT_EQ(shapes.Weight(sub), 1.0f);
    sub.m_age = 3.0f; // u = 0.5
    EXPECT_FLOAT_EQ(shapes.Weight(sub), 0.75f);
    // At u = 0.5 shape 0 gives 1 - u² = 0.75 and shape 1 gives (1 - u)² = 0.25, while shape 2
    // drops to nothing as soon as the hold ends.
    shapes.SetFadeShape(1);
    EXPECT_FLOAT_EQ(shapes.Weight(sub), 0.25f);
    shapes.SetFadeShape(2);
    EXPECT_FLOAT_EQ(shapes.Weight(sub), 0.0f);
    sub.m_age = 4.0f;
    EXPECT_FLOAT_EQ(shapes.Weight(sub), 0.0f);
}

// With no hold and shape 2, the sub-source is in its fade out with weight 0 after one step, yet
// lives until age 1. The weights then add up to 0, and the result must be zeros, with no division
// by that sum and no position taken from the sub-source.
TEST_F(ovMultiPointLightSourceBehaviourTest, LiveSubSourcesOfNoWeightGiveNoLight)
{
    Behaviour light(-1);
    light.SetFadeShape(2);
    light.CreateSubSource(mlVector3D(3.0f, 0.0f, 0.0f), spColorWhite, 2.0f, 0.0f, 0.0f, 1.0f);
    light.Update();
    EXPECT_FALSE(light.IsIdle());
    EXPECT_EQ(light.GetRadius(), 0.0f);
    EXPECT_EQ(light.GetPosition().x, 0.0f);
    EXPECT_EQ(light.GetColor().r, 0.0f);
}

namespace
{

class ovPointLightSourceTest : public ovMultiPointLightSourceBehaviourTest
{
protected:
    void SetUp() override
    {
        ovMultiPointLightSourceBehaviourTest::SetUp();
        m_control = std::make_unique<ovDynamicLightingControl>();
    }
    void TearDown() override
    {
        // The control goes first, while the globals still have the values it ran with. The ambient
        // number is restored because initialising for sub-level 27 raises it to 7.
        m_control.reset();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovMainPointLightSourceBehaviour_Ambient = 3;
        ovMultiPointLightSourceBehaviourTest::TearDown();
    }

    static Behaviour* Get(int domain, int number) { return Behaviour::GetInstance(domain, number); }

    std::unique_ptr<ovDynamicLightingControl> m_control;
};

} // namespace

// The mask names two domains but only one has a behaviour 1, so the handle has to cope with a
// domain that gives it nothing. Identifier 0 is a valid light; -1 means none.
TEST_F(ovPointLightSourceTest, RetainedLightsEndAtOnceOrFade)
{
    ovInitialiseDynamicLighting_PhaseOne();
    const int mask = ovDynamicLightingDomain_Creatures | ovDynamicLightingDomain_Other;
    Behaviour* creatures = Get(ovDynamicLightingDomain_Creatures, 1);
    ASSERT_NE(creatures, nullptr);
    EXPECT_EQ(Get(ovDynamicLightingDomain_Other, 1), nullptr);

    ovRetainedPointSubSource retained;
    retained.Start(mask, 1, mlVector3D(1.0f, 2.0f, 3.0f), spColorWhite, 5.0f);
    EXPECT_EQ(retained.GetIdentifier(2), 0);
    EXPECT_EQ(retained.GetIdentifier(7), -1); // no behaviour there
    // Changes to a retained light show in the behaviour's mixed values at the next update.
    retained.SetRadius(6.0f);
    retained.SetColor(spColor(0.5f, 0.5f, 0.5f, 1.0f));
    m_control->Update();
    EXPECT_EQ(creatures->GetRadius(), 6.0f);
    EXPECT_EQ(creatures->GetColor().r, 0.5f);

    retained.End(0.0f);
    m_control->Update();
    EXPECT_EQ(creatures->GetRadius(), 0.0f);
    EXPECT_TRUE(creatures->IsIdle());

    retained.Start(mask, 1, mlVector3DZero, spColorWhite, 5.0f);
    m_control->Update();
    retained.End(0.4f);
    m_control->Update(); // a fresh fade: age 0.1 of 0.4, weight 1 - 0.25²
    EXPECT_FLOAT_EQ(creatures->GetColor().g, 1.0f - 0.0625f);
    // The handle lets go at once, although the light it started is still fading in the behaviour.
    EXPECT_EQ(retained.GetIdentifier(2), -1);
    // Four more steps bring the age to 0.5, past the fade of 0.4.
    for (int i = 0; i < 4; ++i)
        m_control->Update();
    EXPECT_TRUE(creatures->IsIdle());
}

// Each muzzle light creates two sub-sources: the first colour goes to the background and the
// second to the shooter's own domain. The player uses number 0 and the alien number 2. The colours
// differ so that a swap would show: green in the creatures' domain would have no red.
TEST_F(ovPointLightSourceTest, MuzzleAndTimedLightsGoToTheirDomains)
{
    ovInitialiseDynamicLighting_PhaseOne();
    ovCreatePlayerMuzzlePointLightSource(mlVector3D(1.0f, 0.0f, 0.0f), spColorRed, spColorBlue, 3.0f, 0.0f,
                                         1.0f, 0.0f);
    ovCreateAlienMuzzlePointLightSource(mlVector3D(2.0f, 0.0f, 0.0f), spColorGreen, spColorWhite, 3.0f, 0.0f,
                                        1.0f, 0.0f);
    // The ambient number names the domain's ambience.
    ovCreatePointLightSource(ovDynamicLightingDomain_QueenBoss, 3, mlVector3DZero, spColorWhite, 9.0f, 0.0f,
                             1.0f, 0.0f);
    m_control->Update();
    EXPECT_EQ(Get(ovDynamicLightingDomain_Background, 0)->GetColor().r, 1.0f);
    EXPECT_EQ(Get(ovDynamicLightingDomain_PlayerCharacter, 0)->GetColor().b, 1.0f);
    EXPECT_EQ(Get(ovDynamicLightingDomain_Creatures, 2)->GetColor().r, 1.0f);
    EXPECT_EQ(Get(ovDynamicLightingDomain_Background, 2)->GetColor().g, 1.0f);
    EXPECT_TRUE(Get(ovDynamicLightingDomain_QueenBoss, 0)->IsIdle());
    EXPECT_EQ(Get(ovDynamicLightingDomain_QueenBoss, 3),
              m_control->GetAmbienceBehaviour(ovDynamicLightingDomain_QueenBoss));
    EXPECT_EQ(Get(ovDynamicLightingDomain_QueenBoss, 3)->GetRadius(), 9.0f);
    // Behaviour 2 busy and the range 2 to 2: none free.
    EXPECT_EQ(ovFindInactiveAlienLightSourceBehaviour(ovDynamicLightingDomain_Creatures), -1);
    EXPECT_EQ(ovFindInactiveAlienLightSourceBehaviour(ovDynamicLightingDomain_QueenBoss), 2);
}

// The ambient light moves from number 3 to 7, which leaves 2 to 6 for aliens. No update runs
// inside the loop, so a behaviour counts as busy as soon as a sub-source is created, and the
// search returns the lowest free number.
TEST_F(ovPointLightSourceTest, SubLevel27HasFiveAlienLights)
{
    ovMetaGameTransientData::SetSubLevel(27);
    ovInitialiseDynamicLighting_PhaseOne();
    EXPECT_EQ(ovMainPointLightSourceBehaviour_Ambient, 7);
    for (int number = 2; number < 7; ++number)
    {
        EXPECT_EQ(ovFindInactiveAlienLightSourceBehaviour(ovDynamicLightingDomain_Creatures), number);
        ovCreatePointLightSource(ovDynamicLightingDomain_Creatures, number, mlVector3DZero, spColorWhite,
                                 1.0f, 0.0f, 1.0f, 0.0f);
    }
    EXPECT_EQ(ovFindInactiveAlienLightSourceBehaviour(ovDynamicLightingDomain_Creatures), -1);
}
