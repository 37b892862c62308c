// The delayed gore-burst death on the command test body (clip "DIE", 1 s; the body at the origin),
// owned by a creature, with the game's random sequence, the sound system and a held gore burst in the
// archive. The collision scene is started where a test puts a wall in the way.

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_RecordingEffects.h"

#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

using ovCommandTest::c_step;
using State = ovDeathDelayedGoop::State;

// Drives the delayed death through its states: waiting, sliding, shaking and bursting, and checks
// what moves it from one to the next. A test adjusts the shared record, gets a started death from
// Started, then steps it and reads its state, the body's position and the sounds begun. A burst at
// once is decided inside Start, so those tests need no step. Once bursting, the death stays active
// until the held burst is done or SnapStop forces it.
const kswString c_die("DIE");

// A creature whose health the test sets.
class Creature : public ovTest::RecordingCreature
{
public:
    // Zero marks a creature as dead for the group test; the default of 10 keeps it alive.
    float GetCurrentHealth() const override { return m_health; }
    float m_health = 10.0f;
};

// A wall across the x axis at x = 2: every sweep that crosses it is blocked.
class Wall : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool HasCylinderTest() const override { return true; }
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end,
                      float) override
    {
        // The product is negative only when the ends lie on opposite sides of the wall, so the
        // division cannot be by zero. A sweep from 0 to 1.4 gives 1.2 and leaves the result
        // untouched; one from 0 to 2.2 gives -0.4 and a hit at 2 / 2.2, about 0.91 of the way.
        if ((start.x - 2.0f) * (end.x - 2.0f) < 0.0f)
            result.m_time = (2.0f - start.x) / (end.x - start.x);
    }
};

class ovDeathDelayedGoopTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        MakeBody({{"DIE", 1.0f}});
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        m_random = std::make_unique<shRandom>();
        const ovScheduledObjectDistribution table[] = {
            {&ovAlienExplosionSequence::CreationMethod, "ovAlienExplosionSequence", 0}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
        m_burst = new ovTest::HeldBurst;
        m_archive->GetSet(0).m_objects.push_back(m_burst);
        // Deaths get the address of this record, so a test changes it before calling Started, and
        // it must outlive each of them.
        m_data.m_actor = m_body.get();
        m_data.m_animationName = &c_die;
        m_data.m_firstSound = ovSoundList::Pea_Fire;
        m_data.m_secondSound = ovSoundList::Quin_Die;
        m_data.m_secondSoundDelay = 0.5f;
        m_data.m_slideSpeed = 1.0f;
        // The slide runs from 0.2 s to 0.6 s, so it lasts 0.4 s, and the second sound falls within
        // it at 0.5 s.
        m_data.m_startSlideTime = 0.2f;
        m_data.m_stopSlideTime = 0.6f;
        // With no chance of a burst at once, the draw cannot disturb the tests that expect a
        // slide.
        m_data.m_immediateBurstChance = 0.0f;
        m_data.m_explosionType = ovAlienExplosionType_Default;
    }
    void TearDown() override
    {
        m_archive.reset();
        m_random.reset();
        // Only BuildWall starts the collision scene, so it is closed only when the flag says so,
        // and before its manager.
        if (m_sceneUp)
        {
            plCollisionScene::Shutdown();
            plCollisionManager::Shutdown();
        }
        Fixture::TearDown();
    }

    // The collision scene with a wall 2 ahead on the x axis.
    void BuildWall()
    {
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_sceneUp = true;
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        plCollisionScene::RegisterDatabase(new Wall(material));
    }
    // A death pushed along +x, started.
    std::unique_ptr<ovDeathDelayedGoop> Started(float delay = ovDeathDelayedGoop::c_noDelay)
    {
        // The direction is set before Start, which looks along the slide for a wall.
        auto death = std::make_unique<ovDeathDelayedGoop>(&m_data);
        death->SetNormalisedReactionDirection(mlVector3D(1.0f, 0.0f, 0.0f));
        // A refused start is reported as a failure, but the death is still returned, so the
        // calling test carries on.
        EXPECT_TRUE(death->Start(delay));
        return death;
    }
    void Collide()
    {
        // The material and the contact live on the stack, so they are valid only during the call
        // below. The contact goes straight to the creature, so no collision scene is needed.
        plCollisionMaterial material;
        material.m_type = 1;
        plxCollisionNode::WorldCollisionData data{nullptr, mlVector3D(0.0f, 0.0f, 0.0f),
                                                   mlVector3D(0.0f, 0.0f, 1.0f), 0, &material};
        m_creature.HandleWorldCollision(&data);
    }

    std::unique_ptr<shRandom> m_random;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    ovTest::HeldBurst* m_burst = nullptr;
    Creature m_creature;
    ovDeathDelayedGoopStaticData m_data;
    bool m_sceneUp = false;
};

} // namespace

TEST_F(ovDeathDelayedGoopTest, TheChanceDecidesABurstAtOnce)
{
    struct Case
    {
        float chance;
        uint32_t seed;
        bool atOnce; // the draw: state x 100 / 65536
    };
    // The sequence advances before the draw is taken. Seed 0 becomes 13867, which gives 21.2 and
    // is under 25; seed 13867 becomes 54210, which gives 82.7 and is not.
    for (const Case& c : {Case{0.0f, 65535, false}, Case{100.0f, 13867, true}, Case{25.0f, 0, true},
                          Case{25.0f, 13867, false}})
    {
        SCOPED_TRACE(testing::Message() << c.chance << " " << c.seed);
        m_data.m_immediateBurstChance = c.chance;
        m_random->Seed(c.seed);
        m_burst->m_begins = 0;
        std::unique_ptr<ovDeathDelayedGoop> death = Started();
        EXPECT_EQ(death->GetState(), c.atOnce ? State::State_Bursting : State::State_AwaitSlide);
        EXPECT_EQ(death->IsBurstDone(), c.atOnce);
        EXPECT_EQ(m_burst->m_begins, c.atOnce ? 1 : 0);
        // Lets go of the burst, which the next case needs again, as the archive has no other.
        death->SnapStop();
    }
}

TEST_F(ovDeathDelayedGoopTest, TheLastOfItsGroupBurstsAtOnce)
{
    Creature parent;
    Creature other;
    m_creature.SetParent(&parent, 0);
    other.SetParent(&parent, 1);
    m_creature.m_health = 0.0f;
    // The other child still has health, so this is not the last of the group. The death is a
    // temporary that ends with the statement, and the next one starts afresh.
    EXPECT_EQ(Started()->GetState(), State::State_AwaitSlide);
    other.m_health = 0.0f;
    EXPECT_EQ(Started()->GetState(), State::State_Bursting);
    // The parent and the sibling are locals, while the creature belongs to the fixture and
    // outlives them, so the links are undone before they go.
    m_creature.SetParent(nullptr, 0);
    other.SetParent(nullptr, 0);
}

TEST_F(ovDeathDelayedGoopTest, AWallWithinTheSlideBurstsAtOnce)
{
    BuildWall();
    // The slide reaches 1 + 1 x 0.4 = 1.4 from the body: the wall at 2 is beyond it.
    EXPECT_EQ(Started()->GetState(), State::State_AwaitSlide);
    m_data.m_slideSpeed = 3.0f; // 2.2
    EXPECT_EQ(Started()->GetState(), State::State_Bursting);
}

TEST_F(ovDeathDelayedGoopTest, ABurstAtOnceIsSilentUnlessTheFirstSoundIsAlwaysPlayed)
{
    m_data.m_immediateBurstChance = 100.0f;
    // No gore: the burst's own sounds stay out of the count.
    m_data.m_explosionType = ovAlienExplosionType_None;
    uint32_t before = OneShotsStarted();
    std::unique_ptr<ovDeathDelayedGoop> death = Started();
    // Twenty steps are 0.67 s, past the second sound's delay of 0.5 s, so this shows that the
    // second sound is silent too.
    for (int i = 0; i < 20; ++i)
        Step(*death);
    EXPECT_EQ(OneShotsStarted(), before);

    m_data.m_alwaysPlayFirstSound = true;
    before = OneShotsStarted();
    // The first sound is begun inside Start, before any step; the second follows during the twenty
    // steps below.
    death = Started();
    EXPECT_EQ(OneShotsStarted(), before + 1);
    for (int i = 0; i < 20; ++i)
        Step(*death);
    EXPECT_EQ(OneShotsStarted(), before + 2);
}

TEST_F(ovDeathDelayedGoopTest, ACollisionMidSlideBurstsTheBody)
{
    std::unique_ptr<ovDeathDelayedGoop> death = Started();
    while (death->GetState() != State::State_Sliding)
        Step(*death);
    EXPECT_TRUE(death->IsMoving());
    // Read before the contact, so the later comparison shows that neither the step that handles it
    // nor the next one moves the body.
    const float slid = m_actor->GetPosition().x;
    Collide();
    Step(*death);
    EXPECT_EQ(death->GetState(), State::State_Bursting);
    EXPECT_FALSE(death->IsMoving());
    EXPECT_EQ(m_burst->m_begins, 1);
    // The slide stopped; the burst holds the death until it is done.
    Step(*death);
    EXPECT_FLOAT_EQ(m_actor->GetPosition().x, slid);
    EXPECT_TRUE(death->IsActive());
    m_burst->m_done = true;
    Step(*death);
    EXPECT_FALSE(death->IsActive());
    EXPECT_EQ(death->GetBurst(), nullptr);
}

TEST_F(ovDeathDelayedGoopTest, TheBodyShakesUpwardsAndHarderThenBursts)
{
    // Without a slide the shake is the only thing that moves the body. It starts at the origin, so
    // its z is the shake's offset itself.
    m_data.m_slideSpeed = 0.0f;
    m_data.m_shakeBeforeBurst = true;
    m_data.m_shakeAmplitude = 0.05f;
    m_data.m_shakeDamping = 3.0f;
    m_data.m_shakePeriod = 0.1f;
    m_data.m_shakeDuration = 0.5f;
    std::unique_ptr<ovDeathDelayedGoop> death = Started();
    while (death->GetState() != State::State_Shaking)
        Step(*death);
    EXPECT_GT(death->GetShakeAxis().z, 0.0f);
    EXPECT_NEAR(death->GetShakeAxis().Magnitude(), 1.0f, 1e-5f);
    float early = 0.0f;
    float late = 0.0f;
    // A shake of 0.5 s takes about 15 steps, and the bound of 20 leaves room for rounding. The
    // largest offset of the first seven steps is compared with that of the rest.
    for (int i = 0; i < 20 && death->GetState() == State::State_Shaking; ++i)
    {
        Step(*death);
        const float offset = std::fabs(m_actor->GetPosition().z);
        (i < 7 ? early : late) = std::fmax(i < 7 ? early : late, offset);
    }
    EXPECT_GT(late, early);
    EXPECT_EQ(death->GetState(), State::State_Bursting);
    EXPECT_EQ(m_burst->m_begins, 1);
    // The body carries only the current offset: it never drifts.
    m_burst->m_done = true;
    Step(*death);
    EXPECT_FALSE(death->IsActive());
}

TEST_F(ovDeathDelayedGoopTest, SnapStopEndsAShakeAndItsBurst)
{
    m_data.m_shakeBeforeBurst = true;
    m_data.m_shakeAmplitude = 0.05f;
    m_data.m_shakePeriod = 0.1f;
    m_data.m_shakeDuration = 0.5f;
    std::unique_ptr<ovDeathDelayedGoop> shaking = Started();
    while (shaking->GetState() != State::State_Shaking)
        Step(*shaking);
    // Stopped in the middle of the shake, before there is a burst to end.
    shaking->SnapStop();
    EXPECT_FALSE(shaking->IsActive());
    EXPECT_EQ(shaking->GetRotationState(), 0);
    EXPECT_FALSE(Controller("DIE")->IsPlaying());

    // A certain burst happens inside Start, so the second death holds one without a step.
    m_data.m_immediateBurstChance = 100.0f;
    std::unique_ptr<ovDeathDelayedGoop> bursting = Started();
    ASSERT_EQ(bursting->GetBurst(), m_burst);
    bursting->SnapStop();
    // The total for both deaths is one, so stopping the shake did not force the burst.
    EXPECT_EQ(m_burst->m_forced, 1);
    EXPECT_EQ(bursting->GetBurst(), nullptr);
}

TEST_F(ovDeathDelayedGoopTest, AFiniteDelayBurstsByTimeNotAtTheEnd)
{
    // With no gore burst to wait for, the death ends in the step after it bursts.
    m_data.m_explosionType = ovAlienExplosionType_None;
    // Two seconds outlast the 1 s clip. A burst at the clip's end would finish the loop near step
    // 31 instead of about step 61, far outside the tolerance.
    std::unique_ptr<ovDeathDelayedGoop> death = Started(2.0f);
    EXPECT_FLOAT_EQ(death->GetBurstDelay(), 2.0f);
    int steps = 0;
    while (death->IsActive() && steps < 100)
    {
        Step(*death);
        ++steps;
    }
    // Bursts in the step that reaches 2 s, ends in the next.
    EXPECT_NEAR(steps * c_step, 2.0f + c_step, 1.5f * c_step);
}

TEST_F(ovDeathDelayedGoopTest, EachDeathWaitsItsOwnSecondSoundDelay)
{
    m_data.m_explosionType = ovAlienExplosionType_None;
    // Both deaths share one record. If the wait were counted down in the record itself, the second
    // death would sound at its first step.
    for (int death = 0; death < 2; ++death)
    {
        SCOPED_TRACE(death);
        // The long delay keeps the burst well clear of the sixteen steps taken here.
        std::unique_ptr<ovDeathDelayedGoop> goop = Started(5.0f);
        // Read after Start, so the first sound is already in the count.
        const uint32_t started = OneShotsStarted();
        Step(*goop);
        EXPECT_EQ(OneShotsStarted(), started);
        EXPECT_TRUE(goop->IsSecondSoundPending());
        // With the step above this makes 16 steps, or 0.53 s, just past the 0.5 s delay.
        for (int i = 0; i < 15; ++i)
            Step(*goop);
        EXPECT_EQ(OneShotsStarted(), started + 1);
        EXPECT_FALSE(goop->IsSecondSoundPending());
    }
}

TEST_F(ovDeathDelayedGoopTest, MissingRecordOwnerOrClipIsFatal)
{
    // Each copy spoils a single field of a good record, so that the death fails on that check and
    // not on another.
    ovDeathDelayedGoopStaticData ownerless = m_data;
    ownerless.m_actor = nullptr;
    ovDeathDelayedGoopStaticData missing = m_data;
    // The body has only the clip "DIE", so no controller answers to this name. The record keeps a
    // pointer to it, so it must live until the last check.
    const kswString other("FLY");
    missing.m_animationName = &other;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathDelayedGoop(nullptr)), "ovDeathDelayedGoop::ovDeathDelayedGoop no static data\n");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathDelayedGoop{&ownerless}), "ovDeathDelayedGoop::ovDeathDelayedGoop no actorBase\n");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathDelayedGoop{&missing}), "ovDeathDelayedGoop::ovDeathDelayedGoop could not find a controller\n");
}
