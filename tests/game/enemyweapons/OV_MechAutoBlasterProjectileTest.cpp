// The auto-blaster's shot: what a world hit leaves at each level (sparks, burn and ricochet at level 0, a
// plasma impact at level 1, the hit sound at both), the ricochet off a head-on hit, a stopped logic's
// shortest flight and the plasma trail it drags.
#include "game/enemyweapons/OV_MechAutoBlasterProjectile.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_MechBossWeaponEffects.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/effects/OV_PlasmaImpact.h"
#include "game/enemyweapons/OV_MechAutoBlasterVisual.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectManager.h"

#include <cmath>
#include <memory>
#include <vector>

namespace autoblasterprojectiletest
{

using E = ovGraphicsEventsManager;
using Shot = ovMechAutoBlasterProjectile;

// Launches one auto-blaster shot at a time and checks what its hits leave behind, when it ends and
// how its trail moves. The fixture starts the sound layer, the collision managers, small effect
// pools and a recording burn set, and takes them down again with the shot going first. Launch
// replaces the fixture's shot, and hits are then handed in directly, either through the collision
// handler or to the shot itself, so no flight is simulated for them. The active counts of the
// pools tell what a hit has used, and reseeding the random generator makes the ricochets
// repeatable.
constexpr float c_step = 1.0f / 30.0f;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Takes the place of the real burn set and only records what it is asked to burn. The positions
// pile up over all shots of a test, while the size is that of the latest burn.
class AutoBlasterBurns : public ovParticleEmitterBehaviour_LaserBurnSet
{
public:
    void Burn(const mlVector3D& position, const mlVector3D&, float size) override
    {
        m_positions.push_back(position);
        m_size = size;
    }
    std::vector<mlVector3D> m_positions;
    float m_size = 0.0f;
};

class ovMechAutoBlasterProjectileTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Mech_BlasterHit", {"clang"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        // The ground needs a material from the collision manager and a scene to be registered
        // with, so both are started before it.
        auto* ground = new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground"));
        plCollisionScene::RegisterDatabase(ground);
        static const ovEmitterStemDistribution c_stems[] = {
            {250, 12, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // Only one spark effect is reserved, so a single level-0 hit is enough to use it up, which
        // is what SparksBusy looks for.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_Projectile50mmSparks, 1);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_PlasmaTrail, 10);
        E::Startup();
        // The order of the rows fixes the set indices that ActiveShells (0) and ActiveImpacts (1)
        // read. Forty shells cover every hit of the tests, while two impacts are fewer than the
        // ten level-1 hits, so the exhausted pool is exercised too.
        const ovScheduledObjectDistribution table[] = {
            {&ovBouncingMechAutoBlasterProjectile::CreationMethod, "ovBouncingMechAutoBlasterProjectile", 40},
            {&ovPlasmaImpact::CreationMethod, "ovPlasmaImpact", 2}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 2);
        m_attachments = std::make_unique<ovMaterialAttachmentArchive>();
        // The set is a member of the fixture and is handed over by address, so the archive has to
        // be gone before the fixture is; TearDown resets it.
        ASSERT_TRUE(m_attachments->ReplaceSet(
            &ovParticleEmitterBehaviour_LaserBurnSet::CreateMaterialAttachment, &m_burns));
        // At 30 per second without acceleration a step of 1/30 s moves the shot by 1, so the range
        // of 1000 is far beyond the twelve steps flown at most.
        m_logicRecord.m_speed = 30.0f;
        m_logicRecord.m_acceleration = 0.0f;
        m_logicRecord.m_range = 1000.0f;
    }
    void TearDown() override
    {
        // The shot goes first, while the collision and effect managers that its node and its trail
        // come from are still running.
        m_shot.reset();
        m_attachments.reset();
        m_archive.reset();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }

    // A shot of the level launched from the place along +x.
    Shot& Launch(int32_t level, const mlVector3D& from = mlVector3D(0.0f, 0.0f, 5.0f),
                 const mlQuaternion& orientation = mlQuaternionIdentity)
    {
        // The new shot is built before the old one is destroyed, and any reference returned by an
        // earlier Launch dangles from here on.
        m_shot = std::make_unique<Shot>();
        // The record is passed by address and stays in the fixture. Record and level are both in
        // place before Setup begins the flight.
        m_shot->GetLogic()->SetStaticData(&m_logicRecord);
        m_shot->SetProjectileLevel(level);
        m_shot->Setup(nullptr, from, orientation);
        return *m_shot;
    }
    static ovImpactEffectBase::ImpactEvent Hit(const mlVector3D& position, const mlVector3D& normal)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = position;
        event.m_normal = normal;
        // The event carries -1 whatever the shot's level is, so the differences between levels
        // that the tests see come from the shot.
        event.m_level = -1;
        return event;
    }
    int ActiveShells() const { return m_archive->GetSet(0).m_activeCount; }
    int ActiveImpacts() const { return m_archive->GetSet(1).m_activeCount; }
    // A null answer means that the one reserved spark behaviour is taken.
    static bool SparksBusy() { return E::GetBehaviour(E::EventType_Projectile50mmSparks) == nullptr; }

    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovMaterialAttachmentArchive> m_attachments;
    AutoBlasterBurns m_burns;
    ovProjectileLogicStraightStaticData m_logicRecord;
    std::unique_ptr<Shot> m_shot;
};

TEST_F(ovMechAutoBlasterProjectileTest, IsBuiltAsAnAlienShotWhoseCreatureHitsEndIt)
{
    Shot shot;
    plxCollisionNode* node = shot.GetCollisionNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTypeName(), ovCollisionEntity::c_strAlienWeapon);
    // A creature hit ends the shot; world hits are the shot's to decide.
    EXPECT_TRUE(shot.GetCollisionHandler()->GetEndOnImpact());
    EXPECT_EQ(shot.GetVisual(), shot.GetAutoBlasterVisual());
    EXPECT_EQ(node->GetParent(), nullptr) << "collision starts off";
}

// The levels run in the order 0, 1 on the same fixture, and the checks for level 1 rely on what
// level 0 has left in the burn record.
TEST_F(ovMechAutoBlasterProjectileTest, AWorldHitLeavesWhatItsLevelLeavesAndAlwaysTheHitSound)
{
    const mlVector3D p(2.0f, 3.0f, 0.0f);
    const mlVector3D n(0.0f, 0.0f, 1.0f);
    for (int32_t level : {0, 1})
    {
        SCOPED_TRACE(level);
        // Every seed's shells over ten hits: level 1 never ricochets.
        int shells = 0;
        for (uint32_t seed = 1; seed <= 10; ++seed)
        {
            m_random->Seed(seed);
            Shot& shot =
                Launch(level, mlVector3D(2.0f, 3.0f, 4.0f), mlQuaternion(mlVector3D(0, 1, 0), 1.5707963f));
            EXPECT_EQ(shot.GetPlasmaTrail() != nullptr, level == 1) << "a plasma trail only at level 1";
            // This counter is the id that the next one-shot sound will get, so it serves both to
            // find the sound of this hit and, by growing by exactly 1, to show that there was no
            // second one.
            const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
            const int shellsBefore = ActiveShells();
            // The contact is built by hand and goes straight to the handler, so the shot is still
            // at its launch place, 4 above the surface. The effects must therefore take their
            // place from the contact and not from the shot.
            plxCollisionNode::WorldCollisionData contact{shot.GetCollisionNode(), p, n, 0, nullptr};
            shot.GetCollisionHandler()->HandleWorldCollision_Internal(&contact);
            EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, before + 1);
            const ovSoundNode* sound = OneShotNode(before);
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->GetSoundID(), ovSoundList::Mech_BlasterHit);
            EXPECT_EQ(sound->GetPriority(), 5);
            ExpectNear(sound->GetPosition(), p);
            // The hit alone frees the shot: its node is detached and its trail let go without a
            // call to Update or Cleanup.
            EXPECT_EQ(shot.GetState(), ovProjectileState_Free);
            EXPECT_EQ(shot.GetCollisionNode()->GetParent(), nullptr);
            EXPECT_EQ(shot.GetPlasmaTrail(), nullptr);
            shells += ActiveShells() - shellsBefore;
        }
        if (level == 0)
        {
            EXPECT_TRUE(SparksBusy());
            EXPECT_EQ(m_burns.m_positions.size(), 10u);
            // The burn is lifted off the surface by 0.01 along the normal: (2, 3, 0) + 0.01 * (0,
            // 0, 1).
            ExpectNear(m_burns.m_positions[0], mlVector3D(2.0f, 3.0f, 0.01f));
            EXPECT_EQ(m_burns.m_size, 0.3f);
            EXPECT_EQ(ActiveImpacts(), 0);
            // A ricochet is a matter of chance, so ten hits must give some shells but not ten.
            // With fixed seeds the number is the same on every run.
            EXPECT_GT(shells, 0);
            EXPECT_LT(shells, 10);
        }
        else
        {
            // These are the ten burns of the level-0 pass; a burn at level 1 would raise the
            // count.
            EXPECT_EQ(m_burns.m_positions.size(), 10u) << "no more burns";
            EXPECT_EQ(shells, 0);
            // The first two hits take both impacts. The other eight find none free and still have
            // to play their sound and free the shot, as checked in the loop above.
            EXPECT_EQ(ActiveImpacts(), 2) << "both pooled impacts, the rest skipped";
            const auto* impact = ovScheduledObjectArchive_FindFirstObject<ovPlasmaImpact>();
            ExpectNear(impact->m_centre, p);
            // Nothing updates the archive here, so the impact still has the age it started with.
            EXPECT_EQ(impact->GetAge(), 0.0f);
        }
    }
}

// The part along the surface keeps a speed of 5 and the part along the normal is halved and
// reversed. For (0.6, 0, -0.8) on a +z surface that gives 0.6 * 5 = 3 along x and 0.8 * 5 / 2 = 2
// along z.
TEST_F(ovMechAutoBlasterProjectileTest, ARicochetLeavesTheSurfaceAtHalfTheNormalPartReversed)
{
    const struct
    {
        mlVector3D forward;
        mlVector3D normal;
        mlVector3D base;
    } cases[] = {
        {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.5f}}, // head-on: 2.5 N
        {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.5f, 0.0f, 0.0f}},
        {{0.6f, 0.0f, -0.8f}, {0.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 2.0f}},
        {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {5.0f, 0.0f, 0.0f}}, // grazing
    };
    for (const auto& c : cases)
        ExpectNear(Shot::RicochetBase(c.forward, c.normal), c.base);

    // Head-on level-0 hits: on even odds a shell leaves the hit with 2.5 N plus a part of three successive
    // draws z, y, x in [-4, 4), and the draw after them below 0.5 threw it; it bounces on the ground plane
    // below the hit lifted by 0.025.
    const mlQuaternion down(mlVector3D(0.0f, 1.0f, 0.0f), 1.5707963f);
    const mlVector3D base = Shot::RicochetBase(down.TransformVector(mlVectorX), mlVector3D(0.0f, 0.0f, 1.0f));
    ASSERT_NEAR(std::fabs(base.z), 2.5f, 1e-2f);
    int thrown = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        // Seeding before each shot ties its outcome to the seed alone, whatever the earlier hits
        // have drawn.
        m_random->Seed(seed * 977u);
        Shot& shot = Launch(0, mlVector3D(1.0f, 1.0f, 1.0f), down);
        const int before = ActiveShells();
        shot.TriggerWorldImpactEffect(Hit(mlVector3D(1.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f)));
        const int shells = ActiveShells() - before;
        ASSERT_TRUE(shells == 0 || shells == 1) << seed;
        if (shells == 0)
            continue;
        ++thrown;
        ovBouncingMechAutoBlasterProjectile* shell = nullptr;
        // The shell of each earlier hit was ended at the bottom of the loop, so at most one is
        // active and the search cannot pick up an old one.
        for (ovScheduledObject* object : m_archive->GetSet(0).m_objects)
            if (object->IsActive())
                shell = static_cast<ovBouncingMechAutoBlasterProjectile*>(object);
        ASSERT_NE(shell, nullptr);
        // With the fixed part taken off, what remains is the random part, from which the draws can
        // be worked out.
        const mlVector3D v = shell->GetParticle().GetVelocity() - base;
        // The z draw's state, and the states that follow it.
        const auto state = static_cast<uint32_t>(std::lround((v.z + 4.0f) * 65535.0f / 8.0f));
        shRandomGenerator next(state);
        const uint32_t yState = next.Get();
        const uint32_t xState = next.Get();
        const uint32_t chance = next.Get();
        EXPECT_NEAR(v.y, -4.0f + 8.0f * static_cast<float>(yState) / 65535.0f, 1e-3f) << seed;
        EXPECT_NEAR(v.x, -4.0f + 8.0f * static_cast<float>(xState) / 65535.0f, 1e-3f) << seed;
        // Only hits that threw a shell get this far, so the draw that decided must have been below
        // one half.
        EXPECT_LT(static_cast<float>(chance) / 65535.0f, 0.5f) << seed;
        ExpectNear(shell->GetParticle().GetPosition(), mlVector3D(1.0f, 1.0f, 0.0f));
        EXPECT_NEAR(shell->GetParticle().GetBouncePlane().w, 0.025f, 1e-5f);
        EXPECT_EQ(shell->GetParticle().GetBouncePlane().z, 1.0f);
        // Gives the shell back so that the next hit starts with none active.
        shell->End();
    }
    // Even odds over 40 hits make about 20 shells; the bounds are wide enough for chance but rule
    // out a decision that nearly always goes one way.
    EXPECT_GT(thrown, 10);
    EXPECT_LT(thrown, 30);
}

// At 1/30 s per step the age is about 0.233 after seven updates and 0.267 after eight, so a
// stopped shot ends at the eighth. One that was not stopped flies through all twelve.
TEST_F(ovMechAutoBlasterProjectileTest, AStoppedLogicKeepsTheShotUntilItIsAQuarterOfASecondOld)
{
    for (bool stopped : {true, false})
    {
        SCOPED_TRACE(stopped);
        Shot& shot = Launch(0);
        if (stopped)
            shot.StopLogic();
        for (int step = 1; step <= 12; ++step)
        {
            const bool flying = shot.Update(c_step);
            // The age is read after Update has returned and so already includes this step.
            EXPECT_EQ(flying, !stopped || shot.GetAge() <= 0.25f) << step;
            if (!flying)
                break;
        }
        EXPECT_GT(shot.GetAge(), 0.25f);
    }
}

TEST_F(ovMechAutoBlasterProjectileTest, ThePlasmaTrailFollowsTheShotButNotFromTheOrigin)
{
    for (float startX : {0.0f, 1.0f})
    {
        SCOPED_TRACE(startX);
        // Launch by itself would build the second shot while the first still exists; this lets the
        // first go beforehand.
        m_shot.reset();
        Shot& shot = Launch(1, mlVector3D(startX, 0.0f, 0.0f));
        ovParticleEmitterBehaviour_PlasmaTrail* trail = shot.GetPlasmaTrail();
        ASSERT_NE(trail, nullptr);
        ASSERT_NE(trail->GetStem(), nullptr);
        // The trail's own scale is 0: a unit scale shows the velocity it would set.
        trail->m_velocityFactor = 1.0f;
        trail->GetStem()->Update();
        const mlVector3D before = shot.GetPosition();
        ASSERT_TRUE(shot.Update(c_step));
        const mlVector3D velocity = trail->GetStem()->GetReleaseVelocity();
        // From the origin the first update gives no velocity although the shot has moved by 1.
        // From x = 1 the same move gives 1 * 30 = 30 per second.
        if (startX == 0.0f)
            ExpectNear(velocity, mlVector3DZero);
        else
            ExpectNear(velocity, (shot.GetPosition() - before) * 30.0f, 1e-2f);
        ExpectNear(trail->m_objectPosition, shot.GetPosition());
        shot.Cleanup();
        // Either the trail has given up its stem or the stem has stopped releasing; both count as
        // ended. The trail is read after Cleanup, so it has to outlive the shot's hold on it.
        EXPECT_FALSE(trail->GetStem() != nullptr && trail->GetStem()->IsReleaseEnabled());
        EXPECT_EQ(shot.GetPlasmaTrail(), nullptr);
    }
}

TEST_F(ovMechAutoBlasterProjectileTest, AWorldHitWithoutTheOneShotPlayerIsFatal)
{
    Shot& shot = Launch(1);
    // The statement runs in a child process, so shutting the sound player down there leaves this
    // process's player for TearDown.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::Shutdown();
            shot.TriggerWorldImpactEffect(Hit(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f)));
        },
        "ovOneShotSoundPlayer not instantiated!");
}

} // namespace autoblasterprojectiletest
