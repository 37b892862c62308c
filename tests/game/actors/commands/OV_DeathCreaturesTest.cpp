// The creature-specific deaths on a body whose model is root(hip(leg), arm), over flat ground at
// height 2, with gore bursts from the archive that end when the test says.

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "game/actors/commands/OV_DeathCreatures.h"
#include "game/core/OV_DependancyManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"

#include "animation/BK_AnimationProcedural.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ovDeathCreaturesTests
{

using ovCommandTest::c_step;

// Steps the Drepp, Enthoran, Kelortian and hover droid deaths and checks what they do to the body,
// the burst and the sounds. The fixture builds the body, the ground and the archive; a test fills
// a static data record, makes a death from it, then calls Start and Step. The throwing deaths
// learn of the ground and of contacts through the body, so a test ends a flight by placing the
// actor or setting collision bits. The single burst then holds the death until m_done is set or
// SnapStop forces it.
const kswString c_hip("hip");
const kswString c_leg("leg");
const kswString c_body("Body");
const kswString c_die("DIE");
const kswString c_tail("tail");

// Answers a height query from z alone, so a test chooses the height of a flight by placing the
// actor, whatever its x and y.
class Ground : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        // The result is the distance above the ground, not the ground's own level: z 10 gives 8,
        // and z 1 gives -1, which a death takes as landed.
        result.m_height = position.z - 2.0f;
        return true;
    }
    bool HasHeightTest() const override { return true; }
};

// A burst that runs until the test lets it finish.
class Burst : public ovAlienExplosionSequence
{
public:
    // Counts the start and keeps the transform for the test to read, then passes everything on, so
    // the real sequence still begins.
    void Begin(ovAlienExplosionType type, spSceneNode* node, const mlTransform& transform,
               ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject, ovCharacterGibSetType gibSet,
               ovCharacterSurfacePropertiesAnimation* surface, const spColor& color) override
    {
        ++m_begins;
        m_transform = transform;
        ovAlienExplosionSequence::Begin(type, node, transform, surfaceObject, gibSet, surface, color);
    }
    // An unforced call is refused while m_done is false, which keeps the owning death active. A
    // forced call ends the burst whatever m_done says, and is counted apart so that a test can
    // tell SnapStop from a natural end.
    bool Release(bool force) override
    {
        if (force)
            ++m_forced;
        if (!force && !m_done)
            return false;
        End();
        return true;
    }

    int m_begins = 0;
    int m_forced = 0;
    bool m_done = false;
    mlTransform m_transform;
};

// A creature that reports the collision bits the test gives it.
class Collider : public ovCreatureBase
{
public:
    Collider() : ovCreatureBase(nullptr) {}
    // One shared bit is enough, so a test sets a single bit and learns whether the death's mask
    // holds it.
    bool DidICollidedWithThisLastFrame(int mask) const override { return (m_bits & mask) != 0; }
    int m_bits = 0;
};

class ovDeathCreaturesTest : public ovCommandTest::Fixture
{
protected:
    // The order matters: the base fixture brings up what MakeBody needs, the collision manager
    // must run before it can create the ground's material, and the height helper is made on the
    // actor, so it follows MakeBody.
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionScene::RegisterDatabase(new Ground(plCollisionManager::CreateMaterial("ground")));
        MakeBody({{"DIE", 1.0f}, {"SPARE", 1.0f}});
        // The same text as c_body, so a record that names "Body" as its thrown node picks the
        // actor itself instead of a part below it.
        m_actor->SetName("Body");
        // Eight above the ground, so that a flight outlasts its first step unless a test moves the
        // actor or reports a contact.
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 10.0f));
        m_helper = std::make_unique<ovSceneNodeHeightMapHelper>(m_actor);
        m_body->m_helper = m_helper.get();
        m_body->m_creature = &m_creature;
        // A table of one empty pool of bursts, which then holds the test's burst.
        const ovScheduledObjectDistribution table[] = {
            {&ovAlienExplosionSequence::CreationMethod, "ovAlienExplosionSequence", 0}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
        // The pool starts with no bursts of its own, so this is the one a death receives and
        // GetBurst can be compared with it. The fixture keeps a plain pointer and does not delete
        // it.
        m_burst = new Burst;
        m_archive->GetSet(0).m_objects.push_back(m_burst);
    }
    // The body's pointer to the helper is cleared before the helper goes, the collision scene
    // closes before its manager, and the base comes last because it deletes the actor that the
    // helper was made on.
    void TearDown() override
    {
        m_archive.reset();
        m_body->m_helper = nullptr;
        m_helper.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovCommandTest::Fixture::TearDown();
    }

    // Builds a record on the heap for a death's constructor; the tests do not delete it
    // themselves. It keeps pointers to the two names, so these must outlive it, as the constants
    // at the top do.
    ovDeathDreppStaticData* Drepp(const kswString* thrown, const kswString* spun)
    {
        auto* data = new ovDeathDreppStaticData;
        data->m_actorBase = m_body.get();
        data->m_thrownNodeName = thrown;
        data->m_spunNodeName = spun;
        data->m_explosionType = static_cast<ovAlienExplosionType>(3);
        return data;
    }

    // The next n values of the shared sequence, from its state now.
    static std::vector<uint32_t> Next(int n)
    {
        // Works on a copy of the state: predicting the values does not advance the shared
        // sequence, so the death that starts next draws the same ones.
        uint32_t state = shRandom::GetInstance()->GetGenerator().GetState();
        std::vector<uint32_t> values;
        for (int i = 0; i < n; ++i)
        {
            // The mask keeps the low 16 bits, so values run from 0 to 65535. From state 0 the
            // first three are 13867, 54210 and 24949.
            state = (state * 3141u + 13867u) & 0xFFFFu;
            values.push_back(state);
        }
        return values;
    }

    // Steps until the death is no longer flying (at most 1000); the count.
    int Fly(ovCommandBase& death)
    {
        int steps = 0;
        // The cap turns a flight that never ends into a wrong count instead of a hang. A thousand
        // steps are about 33 s, well past the eight second limit. The loop ends when the flight
        // does, while the death may still be waiting for its burst.
        while (death.IsMoving() && steps < 1000)
        {
            Step(death);
            ++steps;
        }
        return steps;
    }

    Collider m_creature;
    std::unique_ptr<ovSceneNodeHeightMapHelper> m_helper;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    Burst* m_burst = nullptr;
};

// Maps a 16-bit draw onto -1 to 1. Dividing by 65535 makes both ends reachable: 0 gives -1 and
// 65535 gives 1.
float Unit(uint32_t n)
{
    return -1.0f + 2.0f * static_cast<float>(n) / 65535.0f;
}

TEST_F(ovDeathCreaturesTest, AThrownBodyMovesInTheWorldFrameAndTheSpunPartByItsController)
{
    // Throwing the actor itself needs no controller, so its position changes directly, while the
    // hip below it is spun by a procedural controller.
    ovDeathDrepp death(Drepp(&c_body, &c_hip));
    const ovDeathThrowAndSpin& parts = death.GetParts();
    EXPECT_EQ(parts.m_thrownNode, m_actor);
    EXPECT_EQ(parts.m_thrownController, nullptr);
    ASSERT_NE(parts.m_spunController, nullptr);
    EXPECT_EQ(parts.m_spunSource->GetRotationMode(), bkAnimationProcedural::rotationAddWorld);
    // Facing +Y: the world frame, not the body's, takes the throw along X.
    m_actor->SetOrientation(mlQuaternion(mlAxis_Z, 1.5707964f));
    death.SetNormalisedReactionDirection(mlVector3D(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(death.Start());
    // A death already under way refuses a second start.
    EXPECT_FALSE(death.Start());
    EXPECT_TRUE(death.IsMoving());
    EXPECT_TRUE(parts.m_throw.IsWorldFrame());
    EXPECT_EQ(parts.m_spin.GetController(), parts.m_spunController);
    EXPECT_TRUE(parts.m_spunController->IsPlaying());
    Step(death);
    // The throw has speed 8, so one step of 1/30 s moves the body 0.267 along X. A throw in the
    // body's frame would show up in Y instead, because the body is turned a quarter about Z.
    EXPECT_NEAR(m_actor->GetPosition().x, 8.0f * c_step, 1e-4f);
    EXPECT_NEAR(m_actor->GetPosition().y, 0.0f, 1e-4f);
    EXPECT_LT(m_actor->GetPosition().z, 10.0f);
}

TEST_F(ovDeathCreaturesTest, TheDreppSpinAxisIsThreeDrawsInReverse)
{
    ovDeathDrepp death(Drepp(&c_hip, &c_leg));
    // Must come before Start, which draws the axis and so moves the sequence on.
    const std::vector<uint32_t> n = Next(3);
    ASSERT_TRUE(death.Start());
    const mlVector3D& axis = death.GetParts().m_spin.m_axis;
    // The first draw lands in z and the last in x. The comparison is exact because Unit is
    // expected to repeat the death's own arithmetic.
    EXPECT_EQ(axis.x, Unit(n[2]));
    EXPECT_EQ(axis.y, Unit(n[1]));
    EXPECT_EQ(axis.z, Unit(n[0]));
    EXPECT_FLOAT_EQ(death.GetParts().m_spin.m_angularSpeed, -15.7079639f);
    // From state 0 the three draws are 13867, 37326 and 24904.
    EXPECT_FLOAT_EQ(Unit(13867), -0.5768063f);
    EXPECT_FLOAT_EQ(Unit(((13867u * 3141u + 13867u) & 0xFFFFu)), 0.6543832f);
    EXPECT_FLOAT_EQ(Unit((((13867u * 3141u + 13867u) & 0xFFFFu) * 3141u + 13867u) & 0xFFFFu), -0.2386053f);
}

// Covers the three ways a flight ends, and a contact that must not end it. Since a single death
// runs all the cases, a flight time left over from an earlier one would bring the last count below
// 241.
TEST_F(ovDeathCreaturesTest, TheBodyBurstsOnTheGroundOnAWorldCollisionOrAfterEightSeconds)
{
    struct Case
    {
        const char* m_what;
        float m_startHeight;
        int m_collisionBits;
        int m_steps;
    };
    // At 1/30 s a step, 240 steps make 8 s, and the burst is expected in the step after, hence
    // 241. The high start leaves the ground far out of reach in that time.
    const Case cases[] = {
        // Thrown up and falling: a flight of a bit over 8 s never lands this high.
        {"time", 1000.0f, 0, 241},
        // Already under the ground: the height test first, at the first step.
        {"ground", 1.0f, 0, 1},
        {"collision", 1000.0f, 1 << 20, 1},
        // A contact that is no world collision keeps it flying.
        {"other contact", 1000.0f, 1 << 3, 241},
    };
    // One death on the body, as the actor keeps it, started again for each case.
    ovDeathDrepp death(Drepp(&c_hip, &c_leg));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, c.m_startHeight));
        m_creature.m_bits = c.m_collisionBits;
        // The case before left it true; without the reset the burst would let go at the first
        // request and the death would not be held.
        m_burst->m_done = false;
        death.SetNormalisedReactionDirection(mlVector3D(0.0f, 0.0f, 1.0f));
        ASSERT_TRUE(death.Start());
        // Fly returns once the body stops moving, which is when the burst takes over, so the death
        // is still active here.
        EXPECT_EQ(Fly(death), c.m_steps);
        EXPECT_TRUE(death.IsActive());
        EXPECT_EQ(death.GetBurst(), m_burst);
        // The burst keeps the death going until it is done; then all rests.
        Step(death);
        EXPECT_TRUE(death.IsActive());
        m_burst->m_done = true;
        Step(death);
        EXPECT_FALSE(death.IsActive());
        // Ending the death also stops the controller that carried the part, so the next case
        // starts from a part at rest.
        EXPECT_FALSE(death.GetParts().m_thrownController->IsPlaying());
        EXPECT_EQ(death.GetParts().m_thrownController->GetTranslation().x, 0.0f);
    }
}

TEST_F(ovDeathCreaturesTest, TheDeathAnimationAndSoundPlayAlongside)
{
    // The record is completed before the death is built from it, since the constructor already
    // checks it.
    ovDeathDreppStaticData* data = Drepp(&c_hip, &c_leg);
    data->m_animationName = &c_die;
    data->m_sound = ovSoundList::Pea_Fire;
    data->m_burstOffset = mlVector3D(0.0f, 0.0f, 1.5f);
    ovDeathDrepp death(data);
    ASSERT_TRUE(death.Start());
    EXPECT_TRUE(Controller("DIE")->IsPlaying());
    EXPECT_EQ(Controller("DIE")->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
    EXPECT_EQ(OneShotsStarted(), 1u);
    EXPECT_EQ(OneShotNode(1)->GetPriority(), 5);
    // Bit 11 counts as a world collision just as bit 20 does, so the next step brings on the
    // burst.
    m_creature.m_bits = 1 << 11;
    Step(death);
    // The offset reaches the burst as it stands in the record: 1.5, and not 11.5, although the
    // actor is at z 10.
    EXPECT_EQ(m_burst->m_transform.GetTranslation().z, 1.5f);
    // SnapStop ends the burst at once and stops every controller of the body.
    death.SnapStop();
    // The burst was not done, so only the forced request could end it, and it came exactly once.
    EXPECT_EQ(m_burst->m_forced, 1);
    EXPECT_FALSE(Controller("DIE")->IsPlaying());
    EXPECT_FALSE(death.IsActive());
}

TEST_F(ovDeathCreaturesTest, MotionsAreRenormalisedEveryTenthStep)
{
    ovDeathDrepp death(Drepp(&c_hip, &c_leg));
    ASSERT_TRUE(death.Start());
    // The test takes eleven steps in all, about 0.37 s, so the body is still in flight whenever a
    // counter is read.
    for (int i = 0; i < 9; ++i)
        Step(death);
    EXPECT_EQ(death.GetParts().m_throw.GetStepCount(), 9);
    EXPECT_EQ(death.GetParts().m_spin.GetStepCount(), 9);
    Step(death);
    // The tenth step puts the counter back to 0 instead of leaving it at 10, and the eleventh
    // counts from there.
    EXPECT_EQ(death.GetParts().m_throw.GetStepCount(), 0);
    EXPECT_EQ(death.GetParts().m_fall.GetStepCount(), 0);
    Step(death);
    EXPECT_EQ(death.GetParts().m_spin.GetStepCount(), 1);
}

TEST_F(ovDeathCreaturesTest, EnthoranDeathsSpinSlowAndFastByTurns)
{
    // The flag is static and outlives each death, so it is set here to make the outcome
    // independent of any Enthoran death started earlier.
    ovDeathEnthoran::s_slowSpinNext = true;
    auto* data = new ovDeathEnthoranStaticData;
    data->m_actorBase = m_body.get();
    data->m_thrownNodeName = &c_hip;
    data->m_spunNodeName = &c_leg;
    ovDeathEnthoran death(data);
    // The speeds are -2 pi, -8 pi and -2 pi: each start takes the other speed from the one before,
    // even on the same death object.
    for (float expected : {-6.28318548f, -25.1327419f, -6.28318548f})
    {
        // A death in flight would refuse Start. On the first pass there is nothing to stop yet.
        death.SnapStop();
        ASSERT_TRUE(death.Start());
        EXPECT_EQ(death.GetParts().m_spin.m_angularSpeed, expected);
        EXPECT_EQ(death.GetParts().m_spin.m_axis.x, 1.0f);
        EXPECT_EQ(death.GetParts().m_fall.m_acceleration.z, -14.7000008f);
    }
    // One sound for each of the three starts, although this test puts no sound in the record.
    EXPECT_EQ(OneShotsStarted(), 3u);
}

TEST_F(ovDeathCreaturesTest, EnthoranBurstsHalfAUnitAboveTheGround)
{
    auto* data = new ovDeathEnthoranStaticData;
    data->m_actorBase = m_body.get();
    data->m_thrownNodeName = &c_body;
    data->m_spunNodeName = &c_hip;
    data->m_explosionType = static_cast<ovAlienExplosionType>(3);
    ovDeathEnthoran death(data);
    // This is 0.45 above the ground, just inside the half unit. The throw is level, so only the
    // fall of 14.7 brings the body down; reaching the ground itself would take about a quarter of
    // a second, some seven or eight steps instead of one.
    m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 2.45f));
    death.SetNormalisedReactionDirection(mlVector3D(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(death.Start());
    EXPECT_EQ(Fly(death), 1);
    EXPECT_EQ(m_burst->m_begins, 1);
}

TEST_F(ovDeathCreaturesTest, KelortianSpinsAboutTheAxisAcrossTheHitAndTheDirection)
{
    struct Case
    {
        mlVector3D m_position;
        mlVector3D m_axis;
    };
    auto* data = new ovDeathKelortianStaticData;
    data->m_actorBase = m_body.get();
    data->m_thrownNodeName = &c_hip;
    data->m_spunNodeName = &c_leg;
    ovDeathKelortian death(data);
    // Only the position differs. At (0, 2, 0) the axis is Z; at the origin the position has no
    // length, so no perpendicular can be formed from it, and X is expected instead.
    for (const Case& c : {Case{{0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, Case{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}})
    {
        SCOPED_TRACE(c.m_position.y);
        m_actor->SetPosition(c.m_position);
        // Ends the case before, since Start refuses while a death is active.
        death.SnapStop();
        ASSERT_TRUE(death.Start());
        const mlVector3D& axis = death.GetParts().m_spin.m_axis;
        EXPECT_NEAR(axis.x, c.m_axis.x, 1e-6f);
        EXPECT_NEAR(axis.y, c.m_axis.y, 1e-6f);
        EXPECT_NEAR(axis.z, c.m_axis.z, 1e-6f);
        EXPECT_FLOAT_EQ(death.GetParts().m_spin.m_angularSpeed, -12.566371f);
        const mlVector3D& v = death.GetParts().m_throw.m_velocity;
        // The speed must come out as 8 in both cases, although no reaction direction is set here.
        EXPECT_NEAR(v.Magnitude(), 8.0f, 1e-4f);
    }
}

TEST_F(ovDeathCreaturesTest, AKelortianTrailsRocketSmokeFromItsSpunPartUntilItStops)
{
    using E = ovGraphicsEventsManager;
    spxEffectManager::Startup();
    ovDependancyManager::Startup();
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_VivizoreRocketSmokeTrail, 3);
    E::Startup();
    // The two trails of one death use up the stems of this small archive, which is what leaves the
    // second start without any.
    const ovEmitterStemDistribution stems[] = {{300, 2, ovParticleEmitterType_Standard, nullptr}};
    auto group = std::make_unique<ovParticleGroupArchive>(stems, 1);
    auto* data = new ovDeathKelortianStaticData;
    data->m_actorBase = m_body.get();
    data->m_thrownNodeName = &c_hip;
    data->m_spunNodeName = &c_leg;
    ovDeathKelortian death(data);
    m_actor->SetPosition(mlVector3D(1.0f, 2.0f, 10.0f));
    ASSERT_TRUE(death.Start());
    ASSERT_NE(death.GetTrail(0), nullptr);
    ASSERT_NE(death.GetTrail(1), nullptr);
    EXPECT_NE(death.GetTrail(0), death.GetTrail(1));
    for (int i = 0; i < 2; ++i)
    {
        ovParticleEmitterStem* stem = death.GetTrail(i)->GetStem();
        ASSERT_NE(stem, nullptr);
        // Each trail begins at the body's place, before the first step has moved it to its point
        // beside the spun part.
        EXPECT_EQ(stem->GetPosition().x, 1.0f);
        EXPECT_EQ(stem->GetPosition().z, 10.0f);
        EXPECT_EQ(death.GetTrail(i)->m_scale, 0.64f);
    }
    // Each step the trails take two points of the spun part, either side of it.
    for (int step = 0; step < 3; ++step)
    {
        // The points are worked out after the step, from the part's new world place and turn. In
        // the part's own frame they lie 0.4 apart across Y, so they swing round with the spin.
        Step(death);
        const spSceneNode* spun = death.GetParts().m_spunNode;
        const mlQuaternion o = spSceneUtil::GetWorldSpaceOrientation(spun);
        const mlVector3D p = spSceneUtil::GetWorldSpacePosition(spun);
        const mlVector3D points[2] = {p + o.TransformVector(mlVector3D(-0.5f, 0.2f, 0.3f)),
                                      p + o.TransformVector(mlVector3D(-0.5f, -0.2f, 0.3f))};
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_NEAR((death.GetTrail(i)->m_objectPosition - points[i]).Magnitude(), 0.0f, 1e-5f) << step;
        }
    }
    // Fetched before SnapStop, because GetTrail gives null afterwards. The stem itself stays valid
    // but no longer releases particles.
    ovParticleEmitterStem* first = death.GetTrail(0)->GetStem();
    death.SnapStop();
    EXPECT_EQ(death.GetTrail(0), nullptr);
    EXPECT_EQ(death.GetTrail(1), nullptr);
    EXPECT_FALSE(first->IsReleaseEnabled());
    EXPECT_EQ(first->GetReleaseVelocity().MagnitudeSquared(), 0.0f);
    // Without a free stem the death goes on without its trails.
    ASSERT_TRUE(death.Start());
    EXPECT_EQ(death.GetTrail(0), nullptr);
    EXPECT_EQ(death.GetTrail(1), nullptr);
    death.SnapStop();
    group.reset();
    E::Shutdown();
    ovDependancyManager::Shutdown();
    spxEffectManager::Startup();
}

TEST_F(ovDeathCreaturesTest, AHoverDroidDeathEndsWithItsBurstOrItsEndAnimation)
{
    auto* data = new ovDeathHoverDroidStaticData;
    data->m_actor = m_body.get();
    data->m_explosionType = static_cast<ovAlienExplosionType>(3);
    data->m_sound = ovSoundList::Pea_Fire;
    ovDeathHoverDroid death(data);
    ASSERT_TRUE(death.Start());
    EXPECT_FALSE(death.Start());
    // This death has no flight, so its steps are counted on IsActive rather than with Fly.
    EXPECT_FALSE(death.IsMoving());
    // The death's sound and its burst's.
    EXPECT_EQ(OneShotsStarted(), 2u);
    // With the burst not done, steps alone do not end the death.
    for (int i = 0; i < 5; ++i)
        Step(death);
    EXPECT_TRUE(death.IsActive());
    m_burst->m_done = true;
    Step(death);
    EXPECT_FALSE(death.IsActive());

    auto* withEnd = new ovDeathHoverDroidStaticData;
    withEnd->m_actor = m_body.get();
    withEnd->m_endAnimationName = &c_die;
    ovDeathHoverDroid ending(withEnd);
    bkAnimationController* die = Controller("DIE");
    die->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    die->SetTime(0.0f);
    // The test sets the clip going itself. It lasts 1 s, which is 30 steps, and the death sees the
    // end about a step later; the tolerance of one allows for the rounding of 1/30.
    die->SetPlaying(true);
    ASSERT_TRUE(ending.Start());
    int steps = 0;
    while (ending.IsActive() && steps < 100)
    {
        Step(ending);
        ++steps;
    }
    EXPECT_NEAR(steps, 31, 1);
    // The clip would hold its last pose by its playback type, so the time of 0 shows that the
    // death rewinds it.
    EXPECT_FALSE(die->IsPlaying());
    EXPECT_EQ(die->GetTime(), 0.0f);
}

TEST_F(ovDeathCreaturesTest, AHoverDroidSnapStopEndsItsBurst)
{
    auto* data = new ovDeathHoverDroidStaticData;
    data->m_actor = m_body.get();
    data->m_explosionType = static_cast<ovAlienExplosionType>(3);
    ovDeathHoverDroid death(data);
    ASSERT_TRUE(death.Start());
    death.SnapStop();
    // SnapStop forces the burst although m_done is still false, and the death drops its pointer at
    // once. The archive holds no other burst, so the second start can only succeed in getting one
    // if this one was given back.
    EXPECT_EQ(m_burst->m_forced, 1);
    EXPECT_EQ(death.GetBurst(), nullptr);
    // The burst is free again for the next death.
    ASSERT_TRUE(death.Start());
    EXPECT_EQ(death.GetBurst(), m_burst);
}

using ovDeathCreaturesDeathTest = ovDeathCreaturesTest;

// The suite name ends in DeathTest, so googletest runs it ahead of the ordinary suites. Each
// statement dies in a child process, which leaves this fixture intact, and the comma expression
// sends the fatal text to stderr first, where the pattern is matched.
TEST_F(ovDeathCreaturesDeathTest, RecordsWithoutActorOrWithMissingNodesAreFatal)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathDrepp(new ovDeathDreppStaticData)),
                 "\\[ovDeathDreppStaticData::Verify\\] ERROR: m_actorBase == NULL");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathEnthoran(new ovDeathEnthoranStaticData)),
                 "\\[ovDeathEnthoranStaticData::Verify\\] ERROR: m_actorBase == NULL");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathKelortian(new ovDeathKelortianStaticData)),
                 "\\[ovDeathKelortianStaticData::Verify\\] ERROR: m_actorBase == NULL");
    // The missing name is the only thing wrong with this record, and the message names the model
    // by the actor's name set in SetUp.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathDrepp(Drepp(&c_tail, &c_hip))),
                 "\\[ovDeathDrepp::ovDeathDrepp\\] - There is no node named \"tail\" in model \"Body\"");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathHoverDroid(nullptr)),
                 "ovDeathHoverDroid::ovDeathHoverDroid no static data");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathHoverDroid(new ovDeathHoverDroidStaticData)),
                 "ovDeathHoverDroid::ovDeathHoverDroid no actorBase");
}

} // namespace ovDeathCreaturesTests
