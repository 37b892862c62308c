// The Zazadi electricity ball through its manager: it flies at 40 a second; links to its launch point
// at 0.125 and 0.25 s and none from 0.3 s; its first surface bolt after 0.264 s where every ray meets a
// surface and none in open space; a long step runs the timers' loops more than once; it dies after 4 s;
// its impacts' coronae, spark rings and glow rings. The visual's spinners and ring on the recording
// device.

#include "tests/game/enemyweapons/zazadi/OV_ZazadiWeaponsFixture.h"
#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityVisual.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityWeapon.h"
#include "game/particles/OV_GenericBehaviours.h"

#include "physics/PL_CollisionSceneDatabase.h"
#include "support/UT_Noise.h"

#include <cmath>
#include <vector>

namespace zazadiElectricityWeaponTest
{

// Surrounds every point: any ray meets it half way.
class Enclosure : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool HasRayTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        if (0.5f < result.m_time)
            result.SetCollision(0.5f, 0.0f, mlVectorZ, (a + b) * 0.5f, 0, GetMaterial());
    }
};

class ovZazadiElectricityWeaponTest : public ovTest::ZazadiWeaponsFixture
{
protected:
    ovZazadiElectricityProjectile* Fire(const mlVector3D& from)
    {
        if (m_manager == nullptr)
            m_manager = Start(W::WeaponType_ZazadiElectricity, 2);
        auto& weapon = *static_cast<ovZazadiElectricityWeapon*>(m_manager->GetWeaponAtIndex(0));
        ovWeaponFireRequestBase* request = weapon.GetFireRequest();
        auto* ball = static_cast<ovZazadiElectricityProjectile*>(request != nullptr ? request->GetProjectile() : nullptr);
        return weapon.FireWeaponPrimaryAt(request, from, mlQuaternionIdentity) == &weapon ? ball : nullptr;
    }
    void Enclose()
    {
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("enclosure");
        material->m_type = plCollisionScene::c_sceneFace;
        plCollisionScene::RegisterDatabase(new Enclosure(material));
    }
    // Lightning begun so far: links (life 0.125) or surface bolts (life 0.35); the pool is not stepped,
    // so each stays active.
    int Lightning(float life) const
    {
        int count = 0;
        for (const ovZazadiElectricityBolt* bolt : ActiveObjects<ovZazadiElectricityBolt>(Pool_Lightning))
            count += bolt->GetLife() == life ? 1 : 0;
        return count;
    }

    ovProjectileWeaponManagerBase* m_manager = nullptr;
};

TEST_F(ovZazadiElectricityWeaponTest, ItLinksToItsLaunchAtAnEighthAndAQuarterSecondAndNoMoreFromThreeTenths)
{
    // High above the floor and behind the wall: open space.
    const mlVector3D from(-100.0f, 0.0f, 50.0f);
    ovZazadiElectricityProjectile* ball = Fire(from);
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->GetPhysicalLogic()->GetBody().GetVelocity().x, 40.0f, 1e-3f);
    std::vector<int> linkSteps;
    for (int step = 1; step <= 30; ++step)
    {
        const int before = Lightning(0.125f);
        ASSERT_TRUE(ball->Update(c_step));
        if (Lightning(0.125f) != before)
            linkSteps.push_back(step);
    }
    // Steps 4 (0.133 s) and 8 (0.267 s).
    EXPECT_EQ(linkSteps, (std::vector<int>{4, 8}));
    const auto links = ActiveObjects<ovZazadiElectricityBolt>(Pool_Lightning);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->GetPoint(2).x, from.x);
    EXPECT_EQ(links[0]->GetWidth(), 0.2f);
    // Open space: no surface bolt in a second.
    EXPECT_EQ(Lightning(0.35f), 0);
    EXPECT_NEAR(ball->GetPosition().x, from.x + 40.0f, 1e-2f);
}

TEST_F(ovZazadiElectricityWeaponTest, WhereEveryRayMeetsASurfaceTheFirstBoltComesAfterItsPeriod)
{
    Enclose();
    ovZazadiElectricityProjectile* ball = Fire(mlVector3D(0.0f, 0.0f, 5.0f));
    ASSERT_NE(ball, nullptr);
    int firstStep = 0;
    for (int step = 1; step <= 30 && firstStep == 0; ++step)
    {
        ball->Update(c_step);
        if (Lightning(0.35f) > 0)
            firstStep = step;
    }
    // 0.264 s have run down in step 8 (0.267 s).
    EXPECT_EQ(firstStep, 8);
    const auto bolts = ActiveObjects<ovZazadiElectricityBolt>(Pool_Lightning);
    const ovZazadiElectricityBolt* surface = nullptr;
    for (const ovZazadiElectricityBolt* bolt : bolts)
        if (bolt->GetLife() == 0.35f)
            surface = bolt;
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetWidth(), 0.1f);
    // Both strands end where the ray met the surface, 5 from the ball.
    EXPECT_NEAR((surface->GetPoint(2) - surface->GetPoint(0)).Magnitude(), 5.0f, 1e-3f);
    EXPECT_EQ(surface->GetPoint(3).x, surface->GetPoint(2).x);
}

TEST_F(ovZazadiElectricityWeaponTest, AStepLongerThanAPeriodRunsItsLoopMoreThanOnce)
{
    Enclose();
    ovZazadiElectricityProjectile* ball = Fire(mlVector3D(0.0f, 0.0f, 5.0f));
    ASSERT_NE(ball, nullptr);
    // 0.26 s: two links, no surface bolt yet.
    ovGame::SetStepTime(0.26f);
    ball->Update(0.26f);
    EXPECT_EQ(Lightning(0.125f), 2);
    EXPECT_EQ(Lightning(0.35f), 0);
    // A further 0.6 s: past the linking time; the surface timer's 0.004 left runs out three periods.
    ovGame::SetStepTime(0.6f);
    ball->Update(0.6f);
    EXPECT_EQ(Lightning(0.125f), 2);
    EXPECT_EQ(Lightning(0.35f), 3);
    EXPECT_GT(ball->GetSurfaceBoltTimer(), 0.0f);
}

TEST_F(ovZazadiElectricityWeaponTest, ItDiesAfterFourSecondsWithItsTrailsLetGo)
{
    ovZazadiElectricityProjectile* ball = Fire(mlVector3D(-200.0f, 0.0f, 50.0f));
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(ball->GetTrail(i), nullptr) << i;
    int steps = 0;
    while (ball->Update(c_step) && steps < 200)
        ++steps;
    EXPECT_EQ(steps, 120);
    EXPECT_GT(ball->GetFlightTime(), 4.0f);
    ovParticleEmitterStem* stem = ball->GetTrail(0)->GetStem();
    ball->Cleanup();
    EXPECT_FALSE(stem->IsReleaseEnabled());
    EXPECT_EQ(ball->GetTrail(0), nullptr);
}

TEST_F(ovZazadiElectricityWeaponTest, ItsImpactsBeginTheirCoronaeSparkRingsAndFlash)
{
    ovZazadiElectricityProjectile* ball = Fire(mlVector3D(0.0f, 0.0f, 5.0f));
    ASSERT_NE(ball, nullptr);
    ball->WorldImpactOccur(Contact(mlVector3D(20.0f, 0.0f, 5.0f), mlVector3D(-1.0f, 0.0f, 0.0f)));
    auto coronae = ActiveObjects<ovGenericStreakyCarona>(Pool_Corona);
    ASSERT_EQ(coronae.size(), 2u);
    EXPECT_EQ(coronae[0]->GetPosition().x, 19.75f);
    EXPECT_EQ(coronae[0]->GetDuration(), 0.25f);
    EXPECT_EQ(coronae[0]->GetStartSize(), 3.0f);
    EXPECT_EQ(coronae[0]->GetEndSize(), 10.0f);
    EXPECT_EQ(coronae[0]->GetStartInnerRadius(), 0.125f);
    EXPECT_EQ(coronae[0]->GetStartColor().a, 0.5f);
    EXPECT_EQ(coronae[0]->GetEndColor().a, 0.0f);
    EXPECT_EQ(coronae[0]->GetStartColor().b, 1.0f);
    EXPECT_EQ(coronae[1]->GetDuration(), 0.5f);
    EXPECT_EQ(coronae[1]->GetStartSize(), 4.0f);
    EXPECT_EQ(coronae[1]->GetEndSize(), 1.0f);
    EXPECT_EQ(coronae[1]->GetEndInnerRadius(), 0.05f);
    // The three spark rings took every reserved behaviour.
    EXPECT_EQ(E::GetBehaviour(E::EventType_ZazadiElectricityBoltImpactRing), nullptr);
    EXPECT_NE(ball->GetWorldFlash().GetSprite(), nullptr);
    EXPECT_EQ(ball->GetWorldFlash().m_duration, 0.5f);

    for (ovGenericStreakyCarona* corona : coronae)
        corona->End();
    ovParticleEmitterBehaviour* glowRings = E::GetBehaviour(E::EventType_ZazadiElectricityBoltImpactRings2);
    ASSERT_NE(glowRings, nullptr);
    ball->CreatureImpactOccur(Contact(mlVector3D(10.0f, 0.0f, 5.0f), mlVectorZ));
    coronae = ActiveObjects<ovGenericStreakyCarona>(Pool_Corona);
    ASSERT_EQ(coronae.size(), 2u);
    EXPECT_EQ(coronae[0]->GetPosition().x, 10.0f);
    EXPECT_EQ(coronae[0]->GetStartSize(), 1.5f);
    EXPECT_EQ(coronae[0]->GetEndSize(), 5.0f);
    EXPECT_EQ(coronae[0]->GetStartColor().a, 0.25f);
    EXPECT_EQ(coronae[1]->GetStartSize(), 2.0f);
    EXPECT_EQ(coronae[1]->GetEndSize(), 0.5f);
    EXPECT_TRUE(glowRings->CheckActive());
    EXPECT_NE(ball->GetCreatureFlash().GetSprite(), nullptr);
    EXPECT_EQ(ball->GetCreatureFlash().m_duration, 0.75f);
}

// The visual drawn.
class ovZazadiElectricityVisualTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_random.Seed(153);
        // The noise table from the game's sequence, whatever earlier tests left.
        if (utNoise::IsInitialised())
            utNoise::Shutdown();
        utNoise::Startup([] { return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne); });
    }
    void TearDown() override
    {
        utNoise::Shutdown();
        PrimitiveFixture::TearDown();
    }

    shRandom m_random;
};

TEST_F(ovZazadiElectricityVisualTest, TheSpinnersJumpSixTenthsOfATurnFifteenTimesASecond)
{
    const struct
    {
        float elapsed, inner, outer;
    } cases[] = {{0.0f, 0.0f, 1.5707964f},
                 {0.04f, 0.0f, 1.5707964f + 0.6f * 6.2831855f},
                 {0.07f, 0.6f * 6.2831855f, 1.5707964f + 0.6f * 6.2831855f},
                 {0.14f, 0.2f * 6.2831855f, 1.5707964f + 0.2f * 6.2831855f}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(ovZazadiElectricityVisual::InnerSpinnerAngle(c.elapsed), c.inner, 1e-4f) << c.elapsed;
        EXPECT_NEAR(ovZazadiElectricityVisual::OuterSpinnerAngle(c.elapsed), c.outer, 1e-4f) << c.elapsed;
    }
}

TEST_F(ovZazadiElectricityVisualTest, TheRingKeepsItsSizesEveryFrameAndOppositeSpritesShareAnAngle)
{
    for (int i = 0; i < 8; ++i)
    {
        const float a = ovZazadiElectricityVisual::RingAngle(i);
        const float b = ovZazadiElectricityVisual::RingAngle(i + 8);
        EXPECT_NEAR(std::cos(a), std::cos(b), 1e-5f) << i;
        EXPECT_NEAR(std::sin(a), std::sin(b), 1e-5f) << i;
        EXPECT_NE(ovZazadiElectricityVisual::RingAlpha(i, 0.5f), ovZazadiElectricityVisual::RingAlpha(i + 8, 0.5f));
    }
    ovZazadiElectricityVisual visual;
    const auto frame = [&](float elapsed)
    {
        m_device->m_recorder.m_strips.clear();
        visual.m_elapsed = elapsed;
        BeginRender();
        visual.Render(mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
        EndRender();
        return m_device->m_recorder.m_strips;
    };
    const auto first = frame(0.0f);
    const auto later = frame(0.37f);
    ASSERT_EQ(first.size(), later.size());
    ASSERT_FALSE(first.empty());
    // The ring's sprites (after the two spinners) stand where they stood, their brightness moved.
    bool brightnessMoved = false;
    for (size_t s = 2; s < first.size(); ++s)
        for (size_t k = 0; k < first[s].size(); ++k)
        {
            EXPECT_NEAR(first[s][k].y, later[s][k].y, 1e-5f);
            EXPECT_NEAR(first[s][k].z, later[s][k].z, 1e-5f);
            brightnessMoved = brightnessMoved || first[s][k].nativeColour != later[s][k].nativeColour;
        }
    EXPECT_TRUE(brightnessMoved);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_GE(ovZazadiElectricityVisual::RingSize(i), 0.25f);
        EXPECT_LE(ovZazadiElectricityVisual::RingSize(i), 0.375f);
    }
}

} // namespace zazadiElectricityWeaponTest
