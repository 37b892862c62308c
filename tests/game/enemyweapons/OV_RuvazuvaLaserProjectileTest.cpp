// The Ruvazuva's bolt: the star's eighteen vertices, the trail's sprites wandering off the line as they
// age, the trails lent per bolt (none for the bolts past the pool), the looping flight sound held from
// launch to release and the explosion with a circle sparkle on impact.
#include "game/enemyweapons/OV_RuvazuvaLaserProjectile.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"
#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <cmath>
#include <memory>

namespace ruvazuvalasertest
{

using Trails = ovWeaponTrailManager;
using Visual = ovRuvazuvaLaserVisual;

// The tests work from the inside out: the star and the spin come straight from the visual, the
// trail's wander from SpriteOffset, and whole bolts from a fixture that brings up sound,
// collision, trails and sparkles. Launch gives a bolt its flight data and sets it up, Update then
// moves it by c_step, and Cleanup hands back its voice and trail. The stores are kept small on
// purpose, one trail and two circle sparkles, because the tests count on them running out or being
// used in full.
constexpr float c_step = 1.0f / 30.0f;

TEST(ovRuvazuvaLaserVisualTest, TheStarIsEightTrianglesRoundTheCentreWithTheQuarterFlareMirrored)
{
    const mlVector3D p(1.0f, 2.0f, 3.0f);
    // Even places hold the centre and odd places the rim, and the ninth pair repeats the first to
    // close the ring. Read as a strip, 18 vertices make 16 triangles; half of them hold the centre
    // twice and have no area, which leaves the eight.
    spPrimitiveVertex v[Visual::c_starVertices];
    // Right lies along y and up along z, both of length 2, so a missing scale would show. Rim
    // entry 2 at (-1, 1) lands at y = 2 - 2 = 0 and z = 3 + 2 = 5, while x stays 1.
    Visual::BuildStar(p, mlVector3D(0.0f, 2.0f, 0.0f), mlVector3D(0.0f, 0.0f, 2.0f), v);
    constexpr float c = 1.0f / 64.0f;
    constexpr float e = 63.0f / 64.0f;
    // The rim vertices (odd places): offset along right and up, texture coordinates.
    const struct
    {
        // Going out along right takes u from c to e, and going out along up takes v from e to c,
        // whichever the sign. That is how one quarter of a flare serves all four quadrants.
        float right, up, u, v;
    } rim[9] = {{1, 1, e, c}, {0, 1, c, c}, {-1, 1, e, c}, {-1, 0, e, e}, {-1, -1, e, c},
                {0, -1, c, c}, {1, -1, e, c}, {1, 0, e, e}, {1, 1, e, c}};
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        const spPrimitiveVertex& centre = v[2 * i];
        EXPECT_EQ(centre.x, p.x);
        EXPECT_EQ(centre.y, p.y);
        EXPECT_EQ(centre.z, p.z);
        EXPECT_EQ(centre.u, c);
        EXPECT_EQ(centre.v, e);
        const spPrimitiveVertex& edge = v[2 * i + 1];
        EXPECT_EQ(edge.x, p.x);
        EXPECT_EQ(edge.y, p.y + 2.0f * rim[i].right);
        EXPECT_EQ(edge.z, p.z + 2.0f * rim[i].up);
        EXPECT_EQ(edge.u, rim[i].u);
        EXPECT_EQ(edge.v, rim[i].v);
        EXPECT_EQ(centre.colour, 0xFFFFFFFFu);
        EXPECT_EQ(edge.colour, 0xFFFFFFFFu);
    }
}

TEST(ovRuvazuvaLaserVisualTest, TheModelSpinsDifferentlyEachFrameFromItsOwnSequence)
{
    Visual a;
    Visual b;
    const mlQuaternion first = a.NextSpin();
    const mlQuaternion second = a.NextSpin();
    EXPECT_NE(first.w, second.w);
    // The same sequence in every visual, untouched by the game's other draws.
    const mlQuaternion other = b.NextSpin();
    // Visual a has already drawn twice here, so a sequence shared between the visuals would give b
    // the third value instead of the first.
    EXPECT_EQ(first.w, other.w);
    EXPECT_EQ(first.x, other.x);
}

// The draws go through shRandom's instance, so the trail test builds its shRandom before it passes
// this function to utNoise::Startup.
uint32_t NoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

TEST(ovRuvazuvaBoltTrailTest, TheNewestEndLiesOnTheLineAndOlderSpritesWanderFurther)
{
    shRandom random;
    utNoise::Startup(&NoiseDraw);
    const mlVector3D p(3.0f, 1.0f, 2.0f);
    const mlVector3D q(4.0f, 1.5f, 2.0f);
    const mlVector3D s(3.5f, 1.25f, 2.0f);
    const mlVector3D still = ovRuvazuvaBoltTrail::SpriteOffset(p, q, s, 0.0f);
    EXPECT_EQ(still.x, 0.0f);
    EXPECT_EQ(still.y, 0.0f);
    EXPECT_EQ(still.z, 0.0f);
    float last = 0.0f;
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        const mlVector3D offset = ovRuvazuvaBoltTrail::SpriteOffset(p, q, s, t);
        // The reach is 0.4 at t = 1 and about 0.4 * 0.5 * 0.707 = 0.141 at t = 0.5. The noise
        // factors do not depend on t, so the growth checked below comes from the reach alone.
        const float reach = 0.4f * t * std::sin(t * 3.14159265f / 2.0f);
        EXPECT_NEAR(offset.x, reach * utNoise::GetNoise(p * 25.0f), 1e-6f) << t;
        EXPECT_NEAR(offset.y, reach * utNoise::GetNoise(q * 50.0f), 1e-6f) << t;
        EXPECT_NEAR(offset.z, reach * utNoise::GetNoise(s * 15.0f), 1e-6f) << t;
        EXPECT_GT(offset.Magnitude(), last) << t;
        last = offset.Magnitude();
    }
    // Negative places are taken by their size.
    const mlVector3D mirrored = ovRuvazuvaBoltTrail::SpriteOffset(p * -1.0f, q * -1.0f, s * -1.0f, 0.5f);
    const mlVector3D offset = ovRuvazuvaBoltTrail::SpriteOffset(p, q, s, 0.5f);
    EXPECT_EQ(mirrored.x, offset.x);
    EXPECT_EQ(mirrored.z, offset.z);
    ovRuvazuvaBoltTrail trail;
    EXPECT_EQ(trail.GetMaximumAge(), 0.4f);
    EXPECT_EQ(trail.m_headSize, 0.3f);
    EXPECT_EQ(trail.m_tailSize, 0.1f);
    EXPECT_EQ(trail.m_subdivisions, 30);
    utNoise::Shutdown();
}

class ovRuvazuvaLaserProjectileTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Ruvazuva_Weapon_Homing", {"hum"}}, {"Rocket_Explode", {"boom"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        plCollisionManager::Startup(16, 64, 16, 8);
        // SetUp runs before each test, so a maker of this name may remain from the one before.
        // Taking it out first keeps the new registration from meeting an old one.
        Trails::RemoveTrailMaker("ovRuvazuvaBoltTrail");
        Trails::RegisterTrailMaker("ovRuvazuvaBoltTrail", nullptr, &ovRuvazuvaBoltTrail::Make);
        Trails::Startup();
        // A store of one trail is what leaves the second bolt without any in the pool test.
        Trails::Instance()->InitialiseTrailStore(Trails::TrailType_RuvazuvaBolt, 1);
        ASSERT_TRUE(ovSparkleManager::Startup());
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_GeometryCircleSparkle, 2);
        // At 20 a second without acceleration a step covers 20 / 30 = 0.667, so two steps pass the
        // distance of 1 that the tests ask for.
        m_record.m_speed = 20.0f;
        m_record.m_acceleration = 0.0f;
    }
    void TearDown() override
    {
        // The bolts go before the managers, since a test that stops at a failed ASSERT may leave
        // one still holding a voice or a trail. Left to the fixture's destructor, they would
        // outlive what they borrowed from.
        m_bolts[0].reset();
        m_bolts[1].reset();
        ovSparkleManager::Shutdown();
        Trails::Shutdown();
        plCollisionManager::Shutdown();
        LayerFixture::TearDown();
    }
    ovRuvazuvaLaserProjectile& Launch(int i, const mlVector3D& from)
    {
        m_bolts[i] = std::make_unique<ovRuvazuvaLaserProjectile>();
        // The logic is given the address of m_record before Setup, so values changed in the record
        // must be in place before the launch. The identity orientation sends the bolt along +x.
        m_bolts[i]->GetLogic()->SetStaticData(&m_record);
        m_bolts[i]->Setup(nullptr, from, mlQuaternionIdentity);
        return *m_bolts[i];
    }
    // The looping slot carrying the id, or null.
    static const ovLoopingSoundPlayer::loopingSoundParams* Slot(uint32_t id)
    {
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            // The inUse test comes first, so the node of an idle slot is not read.
            if (slot.inUse && slot.node->GetUniqueID() == id)
                return &slot;
        }
        return nullptr;
    }

    ovProjectileLogicStraightStaticData m_record;
    std::unique_ptr<ovRuvazuvaLaserProjectile> m_bolts[2];
};

TEST_F(ovRuvazuvaLaserProjectileTest, TheLoopingSoundIsHeldFromLaunchToRelease)
{
    ovRuvazuvaLaserProjectile& bolt = Launch(0, mlVector3D(0.0f, 0.0f, 2.0f));
    // The id is kept in a local because Cleanup sets the bolt's own to 0, and the slot has to be
    // looked up once more after that.
    const uint32_t voice = bolt.GetLoopingVoice();
    ASSERT_NE(voice, 0u);
    ASSERT_NE(Slot(voice), nullptr);
    EXPECT_EQ(Slot(voice)->node->GetSoundID(), ovSoundList::Ruvazuva_Weapon_Homing);
    ASSERT_TRUE(bolt.Update(c_step));
    ASSERT_TRUE(bolt.Update(c_step));
    EXPECT_NEAR(Slot(voice)->node->GetPosition().x, bolt.GetPosition().x, 1e-4f);
    EXPECT_GT(bolt.GetPosition().x, 1.0f);
    bolt.Cleanup();
    EXPECT_EQ(bolt.GetLoopingVoice(), 0u);
    EXPECT_EQ(Slot(voice), nullptr);
    // A second clean-up has nothing left to stop.
    bolt.Cleanup();
}

TEST_F(ovRuvazuvaLaserProjectileTest, BoltsPastTheTrailPoolFlyWithoutATrail)
{
    ovRuvazuvaLaserProjectile& first = Launch(0, mlVector3D(0.0f, 0.0f, 2.0f));
    ovRuvazuvaLaserProjectile& second = Launch(1, mlVector3D(0.0f, 5.0f, 2.0f));
    ASSERT_NE(first.GetTrail(), nullptr);
    EXPECT_EQ(second.GetTrail(), nullptr);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(first.Update(c_step));
        ASSERT_TRUE(second.Update(c_step));
    }
    // One point a step, each where the bolt then was.
    const auto& points = first.GetTrail()->GetPoints();
    // Three updates give three points, so the launch itself adds none, and the newest point is the
    // last in the list.
    ASSERT_EQ(points.GetCount(), 3);
    EXPECT_NEAR(points[2].m_position.x, first.GetPosition().x, 1e-5f);
    EXPECT_GT(second.GetPosition().x, 1.0f);
    // The trail belongs to the store and not to the bolt, so this pointer can still be asked after
    // the bolt has let go of it.
    ovWeaponProjectileTrailBase* trail = first.GetTrail();
    first.Cleanup();
    EXPECT_FALSE(trail->IsAttached());
    EXPECT_TRUE(trail->IsActive()) << "fades on its own";
    second.Cleanup();
}

TEST_F(ovRuvazuvaLaserProjectileTest, AnImpactExplodesWithACircleSparkleFacingTheNormal)
{
    ovRuvazuvaLaserProjectile& bolt = Launch(0, mlVector3D(0.0f, 0.0f, 2.0f));
    ovImpactEffectBase::ImpactEvent event;
    event.m_position = mlVector3D(5.0f, 0.0f, 2.0f);
    event.m_normal = mlVector3D(-1.0f, 0.0f, 0.0f);
    // Both counts are taken beforehand and compared by difference, as the request count is static
    // and the launch already has its loop playing.
    const int32_t circles = ovGeometryCircleSparkle::GetRequestCount();
    const int playing = Playing();
    // The effects are called directly with a made-up event, without flight or contact. Each call
    // must add one circle and one sound, hence the two of each below.
    bolt.TriggerWorldImpactEffect(event);
    bolt.TriggerCreatureImpactEffect(event);
    EXPECT_EQ(ovGeometryCircleSparkle::GetRequestCount(), circles + 2);
    EXPECT_EQ(Playing(), playing + 2);
    const auto* circle = static_cast<const ovGeometryCircleSparkle*>(
        ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_GeometryCircleSparkle, 0));
    ASSERT_TRUE(circle->IsActive());
    // The circle's own z axis, turned by its orientation, has to come out along the event's
    // normal.
    const mlVector3D up = circle->GetOrientation().TransformVector(mlVectorZ);
    EXPECT_NEAR(up.x, -1.0f, 1e-3f);
    bolt.Cleanup();
}

} // namespace ruvazuvalasertest
