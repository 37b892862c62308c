// The Dezev's tentacles: segments along the two Hermite curves, the tip, growth, aim and height easing,
// the weapon choice on the game's random sequence, tool changes, the lasers with their pooled beams,
// the segments' culling and the execution key that freezes them.

#include "tests/game/support/OV_DezevBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "animation/BK_AnimationProcedural.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_CameraSpaceFrustum.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/ML_Euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>

namespace dezevTentacleTest
{

using D = ovActorDezev;
using W = ovWeaponSystem;

// The tolerance holds for each axis by itself, so two points may lie up to 1.7 tolerances apart
// and still pass.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The same rotation (q and -q alike).
void ExpectSameRotation(const mlQuaternion& a, const mlQuaternion& b)
{
    // The dot of two unit quaternions is the cosine of half the angle between them. Negating one
    // only flips its sign, which is why the absolute value is compared. The tolerance of 1e-5 lets
    // through a difference of about half a degree.
    const float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
}

// The vector must not be zero, as its length is a divisor. The callers pass offsets between
// distinct points and a non-zero tangent.
mlVector3D Unit(const mlVector3D& v)
{
    return v * (1.0f / v.Magnitude());
}

// The textbook cubic Hermite point.
mlVector3D Hermite(const mlVector3D& p0, const mlVector3D& t0, const mlVector3D& p1, const mlVector3D& t1, float u)
{
    const float u2 = u * u;
    const float u3 = u2 * u;
    // At u = 0 the four weights are 1, 0, 0, 0 and give p0; at u = 1 they are 0, 0, 1, 0 and give
    // p1. The tangents therefore shape the way between the points and never move the ends.
    return p0 * (2.0f * u3 - 3.0f * u2 + 1.0f) + t0 * (u3 - 2.0f * u2 + u) + p1 * (-2.0f * u3 + 3.0f * u2) +
           t1 * (u3 - u2);
}

// The fixture owns the tip and lends the tentacle a plain pointer. A second call of Bare destroys
// the tip of the first, so a test must let go of one tentacle before it builds the next, as the
// loops here do by scoping it to the iteration.
class ovDezevTentacleTest : public ovTest::DezevBed
{
protected:
    // A bare tentacle of the count on a plain segment, with a tip, on the test's curve.
    std::unique_ptr<ovAnimatedTentacle> Bare(int count)
    {
        auto* segment = new spSceneNode;
        segment->SetName("Segment");
        auto tentacle = std::make_unique<ovAnimatedTentacle>(count, segment);
        // Two Hermite pieces, from point 0 to 1 and from 1 to 2. They share the middle point and
        // its tangent, so the tentacle runs through the joint without a kink.
        tentacle->SetCurve(m_p[0], m_t[0], m_p[1], m_t[1], m_p[2], m_t[2]);
        m_tip = std::make_unique<spSceneNode>();
        tentacle->SetTip(m_tip.get());
        return tentacle;
    }
    static bool Shown(const spSceneNode* node) { return (node->GetAttributes() & 0x2u) != 0; }

    // The points differ on all three axes, so a mixed-up axis or a swapped half shows up as a
    // wrong position.
    const mlVector3D m_p[3] = {{0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.5f}, {4.0f, -1.0f, 2.0f}};
    const mlVector3D m_t[3] = {{1.0f, 0.0f, 0.0f}, {4.0f, -1.0f, 2.0f}, {0.0f, 3.0f, 1.0f}};
    std::unique_ptr<spSceneNode> m_tip;
};

TEST_F(ovDezevTentacleTest, AnOddCountLosesOneSegmentAndEachSegmentIsShownWithItsOwnCullBehaviour)
{
    // The segments are split evenly between the two curves, so the count has to be even: 15 drops
    // to 14, and 1 drops to none at all, which must still give a usable tentacle.
    const struct
    {
        int count;
        int segments;
    } cases[] = {{15, 14}, {14, 14}, {60, 60}, {1, 0}};
    for (const auto& c : cases)
    {
        std::unique_ptr<ovAnimatedTentacle> tentacle = Bare(c.count);
        ASSERT_EQ(tentacle->GetSegmentCount(), c.segments) << c.count;
        // A new tentacle starts fully grown; the growth test has to set the count back to zero
        // itself.
        EXPECT_EQ(tentacle->GetVisibleCount(), c.segments);
        for (int k = 0; k < c.segments; ++k)
        {
            spSceneNode* segment = tentacle->GetSegment(k);
            EXPECT_EQ(segment->GetParent(), tentacle.get());
            EXPECT_EQ(segment->GetAttributes() & 0x3u, 0x3u);
            ASSERT_NE(segment->GetCullBehaviour(), nullptr);
            EXPECT_EQ(segment->GetCullBehaviour()->GetTypeInformation(),
                      ovDezevCullBehaviour::GetStaticTypeInformation());
            EXPECT_STREQ(segment->GetName(), "Segment");
        }
    }
}

TEST_F(ovDezevTentacleTest, SegmentKLiesOnItsHalfsHermiteCurveAtKPlusOneOverHalfFacingFromThePointBefore)
{
    std::unique_ptr<ovAnimatedTentacle> tentacle = Bare(15);
    tentacle->Update();
    // 15 segments asked for, 14 made, 7 on each curve.
    const int half = 7;
    mlVector3D previous = m_p[0];
    for (int k = 0; k < 14; ++k)
    {
        SCOPED_TRACE(k);
        const int curve = k < half ? 0 : 1;
        // Segment 6 stands at u = 7/7, which is the middle point already, so the reset only
        // removes rounding before the second curve begins.
        if (k == half)
            previous = m_p[1];
        // Segment 0 is at 1/7 of the first curve, segment 7 at 1/7 of the second and segment 13 at
        // its very end. No segment stands on the starting point m_p[0].
        const float u = static_cast<float>(k % half + 1) / static_cast<float>(half);
        const mlVector3D expected = Hermite(m_p[curve], m_t[curve], m_p[curve + 1], m_t[curve + 1], u);
        const spSceneNode* segment = tentacle->GetSegment(k);
        ExpectNear(segment->GetPosition(), expected);
        EXPECT_FLOAT_EQ(segment->GetScale(), 0.05f);
        // The rise goes through the fast arc sine.
        ExpectNear(segment->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)), Unit(expected - previous),
                   1e-2f);
        EXPECT_TRUE(Shown(segment));
        previous = expected;
    }
    // Fully grown: the tip at the end, along the last tangent.
    ExpectNear(m_tip->GetPosition(), m_p[2]);
    ExpectNear(m_tip->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)), Unit(m_t[2]), 1e-2f);
}

TEST_F(ovDezevTentacleTest, AVisibleCountHidesTheRestAndTakesTheTipToTheFirstHiddenSegment)
{
    // None shown, a cut within the first curve, and all but the last segment. The full 14 cannot
    // join this list: there would be no hidden segment for the tip to stand on.
    for (int visible : {0, 5, 13})
    {
        SCOPED_TRACE(visible);
        std::unique_ptr<ovAnimatedTentacle> tentacle = Bare(14);
        tentacle->SetVisibleCount(visible);
        tentacle->Update();
        for (int k = 0; k < 14; ++k)
            EXPECT_EQ(Shown(tentacle->GetSegment(k)), k < visible) << k;
        // With k counted from zero, the segment whose index equals the visible count is the first
        // hidden one. It has to be placed on the curve although it is not drawn, since the tip
        // takes its position and its orientation.
        const spSceneNode* at = tentacle->GetSegment(visible);
        ExpectNear(m_tip->GetPosition(), at->GetPosition());
        const mlVector3D x(1.0f, 0.0f, 0.0f);
        ExpectNear(m_tip->GetOrientation().TransformVector(x), at->GetOrientation().TransformVector(x), 1e-3f);
        // The factors of one and zero pick the curve: 5 gives u = 6/7 on the first, 13 gives u =
        // 7/7 on the second.
        ExpectNear(at->GetPosition(), Hermite(m_p[0], m_t[0], m_p[1], m_t[1], static_cast<float>(visible % 7 + 1) / 7.0f)
                                          * (visible < 7 ? 1.0f : 0.0f) +
                                      Hermite(m_p[1], m_t[1], m_p[2], m_t[2], static_cast<float>(visible % 7 + 1) / 7.0f)
                                          * (visible < 7 ? 0.0f : 1.0f));
    }
}

TEST_F(ovDezevTentacleTest, GrowthShowsTheEasedShareOfTheSegmentsEachFixedStepUntilFull)
{
    std::unique_ptr<ovAnimatedTentacle> tentacle = Bare(60);
    // Progress and visible count are both set to zero so that growth begins from nothing shown.
    tentacle->SetProgress(0.0f);
    tentacle->SetVisibleCount(0);
    tentacle->SetSmoothGrowth(true);
    // The rate is a share of the whole per second, so full growth takes 1.5 seconds.
    tentacle->SetGrowthRate(1.0f / 1.5f);
    tentacle->SetGrowthRange(0.0f, 1.0f);
    float progress = 0.0f;
    int steps = 0;
    // The step limit ends the loop if progress ever stalls, and the step count below then fails.
    while (tentacle->GetProgress() < 1.0f && steps < 100)
    {
        tentacle->Update();
        ++steps;
        progress = std::fmin(progress + (1.0f / 1.5f) * c_bedStep, 1.0f);
        // Smoothstep, slow at both ends. After 15 steps progress is 1/3, the eased share 0.259,
        // and 0.259 * 60 = 15.6 is cut down to 15 segments.
        const float eased = progress * progress * (3.0f - 2.0f * progress);
        EXPECT_EQ(tentacle->GetVisibleCount(), static_cast<int>(eased * 60.0f)) << steps;
    }
    // 1.5 s of steps of 1/30 s.
    EXPECT_NEAR(steps, 45, 1);
    EXPECT_EQ(tentacle->GetVisibleCount(), 60);
    for (int k = 0; k < 60; ++k)
        EXPECT_TRUE(Shown(tentacle->GetSegment(k)));
}

TEST_F(ovDezevTentacleTest, AimModesAndTheHeightEaseATenthOfTheWayFiveTimesAFrame)
{
    // Seen from the wrist, high lies 10 ahead and 10 up, a rise of 45 degrees, while level lies
    // straight ahead and needs no turn.
    const mlVector3D wristA(0.0f, -1.0f, 5.0f);
    const mlVector3D high(10.0f, -1.0f, 15.0f);
    const mlVector3D level(10.0f, -1.0f, 5.0f);
    const mlQuaternion toHigh = mlQuaternionFromVectorRotation(mlVector3D(1.0f, 0.0f, 0.0f), Unit(high - wristA));
    const struct
    {
        const char* name;
        int mode;
        mlVector3D point;
        mlQuaternion wanted;
    } cases[] = {{"point", D::AimMode_Point, high, toHigh},
                 {"flat point ignores the height", D::AimMode_FlatPoint, high, mlQuaternionIdentity},
                 {"level point", D::AimMode_Point, level, mlQuaternionIdentity},
                 {"angle", D::AimMode_Angle, high, mlQuaternion(mlAxis_Z, 1.0f)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The expected rotation below starts at identity, so each case needs a body whose wrist
        // has not been turned by the case before.
        D& body = Dezev();
        if (c.mode == D::AimMode_Angle)
            body.AimTentacleAtAngle(0, 1.0f);
        else
            body.AimTentacleAt(0, &c.point, c.mode == D::AimMode_FlatPoint);
        EXPECT_EQ(body.GetAim(0).m_aimMode, c.mode);
        // The wrist does the aiming. The gun's own interest stays on shooting straight, or the
        // turn would be applied twice.
        EXPECT_EQ(body.GetGun(0)->GetAimInterest().GetInterestPositionAbsolute()->x, ovActorWeapon::c_ShootStraight.x);
        const float h0 = body.GetAim(0).m_height;
        body.SetTentacleY(0, h0 + 1.0f);
        mlQuaternion expected = mlQuaternionIdentity;
        for (int frame = 1; frame <= 3; ++frame)
        {
            StepAll();
            // Each frame covers a fifth of what is left, starting from the previous frame's result
            // and not from the start.
            expected = mlQuaternionInterpolate(0.2f, expected, c.wanted, 0);
            ExpectSameRotation(body.GetProcedural(D::Procedural_WristA)->GetRotation(), expected);
            // Of the one unit asked for, 0.8, 0.64 and 0.512 remain after the three frames, so the
            // height ends 0.488 above h0.
            EXPECT_NEAR(body.GetAim(0).m_height, h0 + 1.0f - std::pow(0.8f, static_cast<float>(frame)), 1e-5f);
        }
        // Going to neutral resets the wanted height at once; the height itself would ease there
        // over later frames.
        body.SetTentacleToNeutral(0);
        EXPECT_FLOAT_EQ(body.GetAim(0).m_wantedHeight, body.GetAim(0).m_neutral.y);
    }
}

// A gun tentacle aimed at an angle turns its muzzle, and so its shots, to that bearing from the Dezev's
// facing, and a laser tentacle aimed at a point turns its beam to it: the eased aim settles in the
// scene the body's step leaves.
TEST_F(ovDezevTentacleTest, AimedTentaclesTurnTheirMuzzlesAndBeamsToTheAim)
{
    const float degrees = 3.14159265f / 180.0f;
    const struct
    {
        const char* name;
        bool afterIntro;
    } cases[] = {{"in play", false}, {"after the intro", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        D& body = Dezev();
        if (c.afterIntro)
        {
            // The cutscene flag is shared by the whole program. It is on only for the intro and
            // goes off again before the aiming, so that neither this case nor a later test runs as
            // if in a cutscene.
            ovCutSceneSystem::SetCutSceneActive(true);
            body.StartIntroCutscene();
            StepAll();
            body.EndCutscene();
            ovCutSceneSystem::SetCutSceneActive(false);
        }
        body.AimTentacleAtAngle(0, -40.0f * degrees);
        body.AimTentacleAtAngle(1, 25.0f * degrees);
        const mlVector3D left(100.0f, 100.0f, 0.0f);
        body.AimTentacleAt(2, &left);
        // At a fifth of the way each frame, 60 frames leave about a millionth of the turn, far
        // below the tolerance of one degree.
        for (int frame = 0; frame < 60; ++frame)
        {
            Step();
            body.GetActor()->m_alwaysApply = true;
            body.GetActor()->UpdateAnimation(c_bedStep);
            for (int i = 0; i < D::c_tentacleCount; ++i)
                body.GetTentacle(i)->Update();
        }
        // The bearing is that of the node's own x axis in the world, seen from above: its rise is
        // ignored. The result jumps at 180 degrees, which the aims used here stay well away from.
        const auto bearing = [](const spSceneNode* node)
        {
            mlTransform world;
            spSceneUtil::BuildLocalToWorldTransform(world, node);
            const mlVector3D x = world.GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
            return std::atan2(x.y, x.x);
        };
        EXPECT_NEAR(bearing(body.GetGun(0)->GetMuzzle()), -40.0f * degrees, 1.0f * degrees);
        EXPECT_NEAR(bearing(body.GetGun(1)->GetMuzzle()), 25.0f * degrees, 1.0f * degrees);
        // The beam's expected bearing is taken from the wrist and not from the body's centre,
        // because the wrist sits off to one side.
        const mlVector3D wrist = spSceneUtil::GetWorldSpacePosition(body.GetActor()->FindNode("ArticWristC"));
        EXPECT_NEAR(bearing(body.GetTentacle(2)->GetLaserNode()), std::atan2(left.y - wrist.y, left.x - wrist.x),
                    1.0f * degrees);
    }
}

TEST_F(ovDezevTentacleTest, ShotsFlipTheChoiceAboutOnceInFiftyAndTakeTheOtherWeaponAboutOnceInSeven)
{
    D& body = Dezev();
    shRandom random;
    // A fixed seed gives the same shots, and so the same counts, in every run.
    random.Seed(4321);
    int flips = 0;
    int others = 0;
    const int shots = 10000;
    for (int shot = 0; shot < shots; ++shot)
    {
        // Read before the shot, because the shot itself may flip the choice.
        const int32_t choice = body.GetWeaponChoice();
        body.ShootTentacle(2);
        flips += body.GetWeaponChoice() != choice ? 1 : 0;
        const bool gun = body.GetGun(2)->GetTimeLeft() > 0.0f;
        const bool tazer = body.GetTazer(2)->GetTimeLeft() > 0.0f;
        // A weapon with time left has just fired, and each shot must fire exactly one of the two.
        ASSERT_NE(gun, tazer) << shot;
        // A non-zero choice stands for the tazer. The comparison uses the choice after any flip,
        // so a flip alone does not count as taking the other weapon.
        others += tazer != (body.GetWeaponChoice() != 0) ? 1 : 0;
        // A second runs both weapons down, so that the next round sees only its own shot.
        body.GetGun(2)->Update(1.0f);
        body.GetTazer(2)->Update(1.0f);
    }
    // Expected are 2% and 15% of 10000 shots. Both margins are about four standard deviations (14
    // and 36).
    EXPECT_NEAR(flips, 200, 60);
    EXPECT_NEAR(others, 1500, 150);

    // A tentacle holding a saw fires nothing and draws nothing.
    body.SetTentacleTool(2, D::Tool_Saw);
    // An unchanged generator state shows that no number was drawn, which a look at the weapons
    // alone could not tell.
    const uint32_t state = random.GetGenerator().GetState();
    body.ShootTentacle(2);
    EXPECT_EQ(random.GetGenerator().GetState(), state);
    EXPECT_LE(body.GetGun(2)->GetTimeLeft(), 0.0f);
    EXPECT_LE(body.GetTazer(2)->GetTimeLeft(), 0.0f);
}

TEST_F(ovDezevTentacleTest, ToolChangesSwapTheTipAndTheWeaponsAndIgnoreFourOrTheToolInHand)
{
    D& body = Dezev();
    ovDezevTentacle* tentacle = body.GetTentacle(1);
    // The tool already held, 4 and 7 all leave everything in place, whereas a negative tool is
    // fatal, as the end of the test shows.
    for (int same : {static_cast<int>(D::Tool_GunTip), 4, 7})
    {
        body.SetTentacleTool(1, same);
        EXPECT_EQ(body.GetAim(1).m_tool, D::Tool_GunTip);
        EXPECT_EQ(tentacle->GetTip(), body.GetTool(1, D::Tool_GunTip));
        EXPECT_TRUE(body.GetGun(1)->IsInitialised());
    }
    body.SetTentacleTool(1, D::Tool_Saw);
    EXPECT_EQ(body.GetAim(1).m_tool, D::Tool_Saw);
    EXPECT_EQ(tentacle->GetTip(), body.GetTool(1, D::Tool_Saw));
    EXPECT_EQ(body.GetTool(1, D::Tool_Saw)->GetParent(), tentacle);
    // The tool put down goes back under the tool box, and the new one hangs from the tentacle.
    EXPECT_EQ(body.GetTool(1, D::Tool_GunTip)->GetParent(), body.GetToolBox());
    EXPECT_FALSE(body.GetGun(1)->IsInitialised());
    EXPECT_FALSE(body.GetTazer(1)->IsInitialised());
    EXPECT_TRUE(body.GetMelee(1)->m_initialised);
    EXPECT_EQ(body.GetMelee(1)->m_weapon->GetOwnerCreature(), &m_creature);
    body.SetTentacleTool(1, D::Tool_Tazer);
    EXPECT_FALSE(body.GetMelee(1)->m_initialised);
    EXPECT_TRUE(body.GetTazer(1)->IsInitialised());
    EXPECT_EQ(tentacle->GetTip(), body.GetTool(1, D::Tool_Tazer));
    // The other tentacles keep their gun tips.
    EXPECT_EQ(body.GetTentacle(0)->GetTip(), body.GetTool(0, D::Tool_GunTip));

    // The death test runs its block in a child process, so the fatal call leaves this body as it
    // was. The message has to reach stderr, where the pattern is looked for.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            body.SetTentacleTool(1, -1);
        },
        "DEZEV: Bad weapon type being set!");
}

TEST_F(ovDezevTentacleTest, ALaserTakesAFreeBeamRestartsItWhenSwitchedOnAgainAndKeepsItsBoxWithoutOne)
{
    // Two beams for three tentacles, so the third one to ask goes without.
    const ovScheduledObjectDistribution table[] = {{&ovDezevCageBeam::CreationMethod, "ovDezevCageBeam", 2}};
    ovScheduledObjectArchive archive(table, 1);
    D& body = Dezev();
    for (int i = 0; i < D::c_tentacleCount; ++i)
    {
        EXPECT_FALSE(body.GetTentacle(i)->IsLaserOn());
        EXPECT_TRUE(body.GetTentacle(i)->GetLaserBox()->IsDisabled());
        EXPECT_EQ(body.GetTentacle(i)->GetLaserBox()->GetTypeName(), ovCollisionEntity::c_strDynamicBackgroundReactToPlayer);
    }
    ovDezevTentacle* first = body.GetTentacle(0);
    body.EnableTentacleLaser(0, true);
    ASSERT_NE(first->GetBeam(), nullptr);
    EXPECT_TRUE(first->GetBeam()->IsActive());
    EXPECT_EQ(first->GetBeam()->GetNode(), first->GetLaserNode());
    EXPECT_EQ(first->GetLaserNode()->GetParent(), body.GetActor()->FindNode("TATOOL"));
    EXPECT_FALSE(first->GetLaserBox()->IsDisabled());
    EXPECT_EQ(archive.GetSet(0).m_activeCount, 1);

    body.EnableTentacleLaser(0, true);
    ASSERT_NE(first->GetBeam(), nullptr);
    EXPECT_TRUE(first->GetBeam()->IsActive());
    // Still one active beam: switching on again must not take a second one from the pool while
    // holding the first.
    EXPECT_EQ(archive.GetSet(0).m_activeCount, 1);

    body.EnableTentacleLaser(1, true);
    body.EnableTentacleLaser(2, true);
    EXPECT_NE(body.GetTentacle(1)->GetBeam(), nullptr);
    // Without a beam the laser cannot be seen, but it still counts as on and its box still
    // collides.
    EXPECT_EQ(body.GetTentacle(2)->GetBeam(), nullptr);
    EXPECT_TRUE(body.GetTentacle(2)->IsLaserOn());
    EXPECT_FALSE(body.GetTentacle(2)->GetLaserBox()->IsDisabled());

    body.EnableTentacleLaser(0, false);
    EXPECT_EQ(first->GetBeam(), nullptr);
    EXPECT_TRUE(first->GetLaserBox()->IsDisabled());
    // The one left is tentacle 1's beam; tentacle 0's has gone back.
    EXPECT_EQ(archive.GetSet(0).m_activeCount, 1);
    // The archive is local to this test and goes before the body does, so the remaining lasers are
    // switched off while it still exists.
    body.EnableTentacleLaser(1, false);
    body.EnableTentacleLaser(2, false);
}

TEST_F(ovDezevTentacleTest, SegmentsAreCulledAtRatioZeroAndTheRatioComesBackAfter)
{
    ovDezevCullBehaviour cull;
    // The ratio is a global shared with other tests, so it is put back at the end.
    const float saved = g_currentScreenspaceCullingRatio;
    g_currentScreenspaceCullingRatio = 0.25f;
    EXPECT_EQ(cull.PreCull(), spSceneNodeCullBehaviour::CullResult_NoOpinion);
    EXPECT_FLOAT_EQ(g_currentScreenspaceCullingRatio, 0.0f);
    // The second round has no PreCull of its own: PostCull passes its result through and sets the
    // ratio to the remembered 0.25 each time.
    for (auto result : {spSceneNodeCullBehaviour::CullResult_Draw, spSceneNodeCullBehaviour::CullResult_Drop})
    {
        EXPECT_EQ(cull.PostCull(result), result);
        EXPECT_FLOAT_EQ(g_currentScreenspaceCullingRatio, 0.25f);
    }
    g_currentScreenspaceCullingRatio = saved;
}

TEST_F(ovDezevTentacleTest, WithItsExecutionKeyOffATentacleStaysAsItWas)
{
    D& body = Dezev();
    StepAll();
    ovDezevTentacle* tentacle = body.GetTentacle(3);
    const mlVector3D before = tentacle->GetSegment(59)->GetPosition();
    // Moving the tool node moves the end of the tentacle's curve, where segment 59, the last of
    // 60, stands.
    body.GetActor()->FindNode("TDTOOL")->SetPosition(mlVector3D(2.0f, 3.0f, 1.0f));
    utExecutionProfiler profiler;
    profiler.SetKeyState(static_cast<utExecution>(80), utExecutionProfiler::KeyState_Off);
    tentacle->Update();
    ExpectNear(tentacle->GetSegment(59)->GetPosition(), before);
    profiler.SetKeyState(static_cast<utExecution>(80), utExecutionProfiler::KeyState_On);
    tentacle->Update();
    // The same call with the key on moves the segment, which proves that the key held it still and
    // not a node without effect.
    EXPECT_GT((tentacle->GetSegment(59)->GetPosition() - before).Magnitude(), 0.5f);
}

} // namespace dezevTentacleTest
