// Projectile trails: the stores of the manager by trail type, the ring of a trail, its ageing and
// freeing, and the sprites a sprite trail draws, recorded through the console device.

#include "game/weapons/OV_WeaponTrailManager.h"

#include "tests/game/support/OV_TestWeaponClasses.h"
#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "shell/UT_ExecutionProfiler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using T = ovWeaponTrailManager;

class ovWeaponTrailManagerTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        T::RemoveTrailMaker("ovQuinZidoderTrail");
        T::RegisterTrailMaker("ovQuinZidoderTrail", nullptr, &ovTest::TestTrail::Make);
        // The Brainoid stands for a type without a maker; an earlier start-up may have given it one.
        T::RemoveTrailMaker("ovBrainoidTrail");
        T::Startup();
    }
    void TearDown() override
    {
        T::Shutdown();
        T::RemoveTrailMaker("ovQuinZidoderTrail");
        PrimitiveFixture::TearDown();
    }

    static T& Manager() { return *T::Instance(); }
    std::vector<ovTest::StreamVertex>& Sprites() { return m_device->m_recorder.m_sprites; }
};

// A trail whose alpha is the square of its freshness, recording every sprite it would draw.
class SquareTrail : public ovSpriteTrail
{
public:
    SquareTrail() : ovSpriteTrail(20, 1.0f) {}
    float CalculateAlpha(float freshness) override { return freshness * freshness; }
};

} // namespace

TEST_F(ovWeaponTrailManagerTest, StoresHoldTheirTypesTrailsAndLendTheFreeOnes)
{
    // A type with a maker: count trails, lent while free.
    Manager().InitialiseTrailStore(T::TrailType_QuinZidoder, 2);
    EXPECT_EQ(Manager().GetTrailCount(T::TrailType_QuinZidoder), 2);
    ovWeaponProjectileTrailBase* first = Manager().GetTrail(T::TrailType_QuinZidoder);
    ASSERT_NE(first, nullptr);
    first->Setup(nullptr);
    EXPECT_TRUE(first->IsActive());
    EXPECT_TRUE(first->IsAttached());
    ovWeaponProjectileTrailBase* second = Manager().GetTrail(T::TrailType_QuinZidoder);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    second->Setup(nullptr);
    EXPECT_EQ(Manager().GetTrail(T::TrailType_QuinZidoder), nullptr) << "exhausted";
    // A type without a maker gets only its array; one never initialised, nothing.
    Manager().InitialiseTrailStore(T::TrailType_Brainoid, 3);
    EXPECT_EQ(Manager().GetTrailCount(T::TrailType_Brainoid), 3);
    EXPECT_EQ(Manager().GetTrail(T::TrailType_Brainoid), nullptr);
    EXPECT_EQ(Manager().GetTrail(T::TrailType_CreamCorn), nullptr);
    // Outside 0 to 5 nothing is made.
    Manager().InitialiseTrailStore(6, 4);
    Manager().InitialiseTrailStore(-1, 4);
    EXPECT_EQ(Manager().GetTrailCount(6), 0);
    EXPECT_EQ(Manager().GetTrail(6), nullptr);
    // A store made again (the next level) starts over with free trails.
    Manager().InitialiseTrailStore(T::TrailType_QuinZidoder, 1);
    EXPECT_EQ(Manager().GetTrailCount(T::TrailType_QuinZidoder), 1);
    EXPECT_NE(Manager().GetTrail(T::TrailType_QuinZidoder), nullptr);
    // Only the six trail classes take makers, each once.
    EXPECT_FALSE(T::RegisterTrailMaker("ovQuinZidoderTrail", nullptr, &ovTest::TestTrail::Make));
    EXPECT_FALSE(T::RegisterTrailMaker("ovSomeTrail", nullptr, &ovTest::TestTrail::Make));
    EXPECT_STREQ(T::GetTrailClassName(T::TrailType_RuvazuvaBolt), "ovRuvazuvaBoltTrail");
    EXPECT_EQ(T::GetTrailClassName(6), nullptr);
}

TEST_F(ovWeaponTrailManagerTest, ARingOfTwentyHoldsNineteenAndDropsItsOldest)
{
    ovTest::TestTrail trail;
    trail.Setup(nullptr);
    for (int i = 0; i < 20; ++i)
        trail.AddPoint(mlVector3D(static_cast<float>(i), 0.0f, 0.0f));
    ASSERT_EQ(trail.GetPoints().GetCount(), 19);
    EXPECT_EQ(trail.GetPoints()[0].m_position.x, 1.0f);
    EXPECT_EQ(trail.GetPoints()[18].m_position.x, 19.0f);
    // A ring below two never holds a point, and frees its trail at the first update.
    ovSpriteTrail tiny(1, 1.0f);
    tiny.Setup(nullptr);
    tiny.AddPoint(mlVector3DZero);
    EXPECT_EQ(tiny.GetPoints().GetCount(), 0);
    EXPECT_TRUE(tiny.Update(0.1f));
    EXPECT_FALSE(tiny.IsActive());
}

TEST_F(ovWeaponTrailManagerTest, AnEmptyActiveTrailFreesItselfAtItsFirstUpdate)
{
    Manager().InitialiseTrailStore(T::TrailType_QuinZidoder, 1);
    auto* trail = static_cast<ovTest::TestTrail*>(Manager().GetTrail(T::TrailType_QuinZidoder));
    trail->Setup(nullptr);
    Manager().Update(0.1f);
    EXPECT_EQ(trail->m_updates, 1);
    EXPECT_FALSE(trail->IsActive());
    EXPECT_EQ(Manager().GetTrail(T::TrailType_QuinZidoder), trail);
    // A free trail is neither updated nor drawn.
    Manager().Update(0.1f);
    Manager().Render();
    EXPECT_EQ(trail->m_updates, 1);
    EXPECT_EQ(trail->m_renders, 0);
}

TEST_F(ovWeaponTrailManagerTest, ACleanedUpTrailDrawsUntilItsPointsAgeOut)
{
    Manager().InitialiseTrailStore(T::TrailType_QuinZidoder, 1);
    auto* trail = static_cast<ovTest::TestTrail*>(Manager().GetTrail(T::TrailType_QuinZidoder));
    trail->Setup(nullptr);
    trail->AddPoint(mlVector3D(0.0f, 0.0f, 0.0f));
    Manager().Update(0.5f);
    trail->AddPoint(mlVector3D(1.0f, 0.0f, 0.0f));
    trail->Cleanup();
    EXPECT_FALSE(trail->IsAttached());
    // Ages 0.5 and 0: still drawn after the projectile is gone.
    Manager().Render();
    EXPECT_EQ(trail->m_renders, 1);
    EXPECT_FALSE(Sprites().empty());
    Manager().Update(0.5f); // 1.0 (aged out, stops ageing) and 0.5
    EXPECT_TRUE(trail->IsActive());
    EXPECT_EQ(trail->GetPoints()[0].m_age, 1.0f);
    Manager().Update(0.5f); // both aged out: not yet cleared, as the newer point still aged
    EXPECT_TRUE(trail->IsActive());
    Manager().Update(0.5f);
    EXPECT_FALSE(trail->IsActive());
    EXPECT_EQ(trail->GetPoints().GetCount(), 0);
}

TEST_F(ovWeaponTrailManagerTest, SpritesRunFromTheOldPointToTheNewOneGrowingAndBrightening)
{
    SquareTrail trail;
    trail.m_subdivisions = 4;
    trail.m_tailSize = 0.5f;
    trail.m_headSize = 2.5f;
    trail.Setup(nullptr);
    trail.AddPoint(mlVector3D(0.0f, 0.0f, 0.0f));
    trail.Update(0.8f);
    trail.AddPoint(mlVector3D(4.0f, 0.0f, 0.0f));
    trail.AddPoint(mlVector3D(4.0f, 0.0f, 0.0f)); // equal to the one before: no sprites
    trail.Render();
    // Four steps from age 0.8 at x = 0 down to age 0.2 at x = 3.
    ASSERT_EQ(Sprites().size(), 4u);
    float age = 0.8f;
    for (int k = 0; k < 4; ++k, age += -0.8f / 4.0f)
    {
        const float fresh = 1.0f - age;
        const auto alpha = static_cast<uint32_t>(255.0f * fresh * fresh);
        EXPECT_FLOAT_EQ(Sprites()[static_cast<size_t>(k)].x, static_cast<float>(k)) << k;
        EXPECT_NEAR(Sprites()[static_cast<size_t>(k)].u, 0.5f + fresh * 2.0f, 1e-5f) << k;
        EXPECT_EQ(Sprites()[static_cast<size_t>(k)].nativeColour, ovNativeColour(alpha << 24 | 0xFFFFFFu)) << k;
    }
    // A section older than the maximum age stops at the first step past it.
    Sprites().clear();
    SquareTrail old;
    old.Setup(nullptr);
    old.AddPoint(mlVector3D(0.0f, 0.0f, 0.0f));
    old.Update(0.6f);
    old.Update(0.6f); // 1.2: no longer ages, past the maximum
    old.AddPoint(mlVector3D(1.0f, 0.0f, 0.0f));
    old.m_subdivisions = 6;
    old.Render();
    // Ages 1.2, 1.0, 0.8, ...: the first step is past 1, so nothing of the section is drawn.
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(ovWeaponTrailManagerTest, KeysSwitchedOffSkipBothPasses)
{
    utExecutionProfiler profiler;
    Manager().InitialiseTrailStore(T::TrailType_QuinZidoder, 1);
    auto* trail = static_cast<ovTest::TestTrail*>(Manager().GetTrail(T::TrailType_QuinZidoder));
    trail->Setup(nullptr);
    trail->AddPoint(mlVector3DZero);
    profiler.SetKeyState(utExecution_WeaponSystemUpdate, utExecutionProfiler::KeyState_Off);
    profiler.SetKeyState(utExecution_WeaponRender, utExecutionProfiler::KeyState_Off);
    Manager().Update(0.1f);
    Manager().Render();
    EXPECT_EQ(trail->m_updates, 0);
    EXPECT_EQ(trail->m_renders, 0);
}
