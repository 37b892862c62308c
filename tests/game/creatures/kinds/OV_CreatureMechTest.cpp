// The Mech boss's creature on its body built on the test model: the body records the move and attack
// commands and answers scripted move, attack and death questions; braces, charges, doors, turret and
// weapon groups are the body's own. Aggression, pattern moves and charges, the weapon choice, the four
// turret attacks and their pauses, cut-scene control, target points, and death.

#include "game/creatures/kinds/OV_CreatureMech.h"

#include "tests/game/support/OV_HudGame.h"
#include "tests/game/support/OV_MechBed.h"
#include "tests/game/support/OV_RecordingBody.h"
#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"

#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace mechCreatureTest
{

using M = ovCreatureMech;

// The real body with its move and attack commands recorded (not carried out) and its move, attack
// and death answers scripted.
class ScriptedMech : public ovActorMech
{
public:
    // One recorded command, for moves and attacks alike: a move leaves m_number at 0 and an attack
    // leaves m_speed at 0. m_update is the body's update count when the command came, so the
    // difference of two entries is the number of body updates between them.
    struct Command
    {
        int m_number;
        mlVector3D m_target;
        float m_speed;
        int m_update;
    };

    // The real body never hears of the move, so the Mech stays where it was placed and IsMoving
    // changes only when a test sets m_scriptMoving.
    void MoveCommand(const mlVector3D& target, float speedScale, float) override
    {
        m_moves.push_back({0, target, speedScale, m_updates});
    }
    bool IsMoving() override { return m_scriptMoving; }
    bool IsMoveCommandReady() override { return m_moveReady; }
    void AttackCommand(int attack, const mlVector3D& target) override
    {
        m_attacks.push_back({attack, target, 0.0f, m_updates});
    }
    bool IsAttackReady(int) override { return m_attackReady; }
    // Scripted apart from the arm and backpack flags, so a test can end the body's life without
    // destroying a weapon group, or the reverse.
    bool IsDead() const override { return m_scriptDead; }
    // The real update still runs, since shudder, braces and turret are not scripted. The counter
    // stands still when the creature skips its body, which is how the death test sees that.
    void Update(float dt) override
    {
        ++m_updates;
        ovActorMech::Update(dt);
    }

    std::vector<Command> m_moves;
    std::vector<Command> m_attacks;
    // With these defaults a pattern move ends in the update that sends it and the next one is
    // accepted at once. A test that needs a lasting move sets m_scriptMoving itself.
    bool m_scriptMoving = false;
    bool m_moveReady = true;
    bool m_attackReady = true;
    bool m_scriptDead = false;
    int m_updates = 0;
};

class ovCreatureMechTest : public ovTest::MechBed
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Mech_SwivelLoop", {"swivel"}}, {"Mech_LegLift", {"lift"}},     {"Mech_Walk", {"walk"}},
                   {"Mech_Walk2", {"walk2"}},       {"Mech_Jerk", {"jerk"}},        {"Mech_Damage2", {"damage"}},
                   {"Mech_Explosion", {"boom"}},    {"Mech_Stomp", {"stomp"}},      {"Explosion_SciFi", {"scifi"}},
                   {"Mech_FinalExplosion", {"final"}}, {"Mech_BlasterFire1", {"blast"}},
                   {"Mech_BlasterFire2", {"blast2"}}});
    }
    void SetUp() override
    {
        MechBed::SetUp();
        // The player's body shares the node that PlayerAt moves and that the alignment test hands
        // to the turret as its interest.
        m_playerBody.m_node = &m_playerNode;
        m_player.UseBody(&m_playerBody);
        PlayerAt(mlVector3D(15.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // The Mech goes first: on its way out it gives its body back and leaves the boss bar, so
        // the body and the HUD game must still exist.
        m_mech.reset();
        m_game.reset();
        MechBed::TearDown();
    }

    // The Mech in play at the point on its recording body.
    ovCreatureMech& Mech(const mlVector3D& at = mlVector3D(0.0f, 0.0f, 0.0f))
    {
        // The old creature still holds the old body and gives it back when destroyed, so it has to
        // go before m_body is replaced. This lets a test call Mech() again for each case.
        m_mech.reset();
        m_body = std::make_unique<ScriptedMech>();
        // The place must be in the creature data before Initialise, which puts the body there.
        m_data.SetPosition(at);
        m_mech = std::make_unique<ovCreatureMech>(nullptr);
        m_mech->SetCreatureData(&m_data);
        m_mech->Initialise(m_body.get());
        m_body->GetActor()->SetParent(m_root.get());
        return *m_mech;
    }
    // The cast holds once Mech() has run, because that is what puts a ScriptedMech into m_body.
    ScriptedMech& Body() { return static_cast<ScriptedMech&>(*m_body); }
    // Player and node move together. If one stayed behind, the creature and a turret following the
    // node would work from different places.
    void PlayerAt(const mlVector3D& at)
    {
        m_player.PlaceAt(at);
        m_playerNode.SetPosition(at);
    }
    // The player 500 away at the bearing in degrees from the Mech at the origin.
    void PlayerAtBearing(float degrees)
    {
        // Measured from +X towards +Y. At 500 units an offset of 1 unit between the turret and the
        // origin shifts the angle by only about 0.1 degrees, well inside the 2 degrees the
        // alignment cases leave on either side of a limit.
        const float a = degrees * c_mlDegreesToRadians;
        PlayerAt(mlVector3D(500.0f * std::cos(a), 500.0f * std::sin(a), 0.0f));
    }
    // The clips, then the creature, as the game's step runs them.
    void Update(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            // The clips step first, so the creature decides on this step's animation state and not
            // on the last one's.
            ovTest::MechModel::StepClips(*m_body->GetActor(), c_step);
            m_mech->Update(c_step);
        }
    }
    // Updates until the turret stack's top is the mode (false after the limit).
    bool UpdateUntilTurret(M::Mode mode, int limit = 600)
    {
        // The mode is tested before each update, so a mode already on top returns at once without
        // being run. A mode that comes and goes within one update is not seen. The test after the
        // loop catches a mode reached by the last update.
        for (int i = 0; i < limit; ++i)
        {
            if (m_mech->GetTurretModes().GetCurrentMemberMode() == mode)
                return true;
            Update();
        }
        return m_mech->GetTurretModes().GetCurrentMemberMode() == mode;
    }
    // One pattern move that ends at once, then its pause, up to the next pattern move.
    void PatternMove()
    {
        // This update sends the move and, as the scripted body is not moving, ends it too, so the
        // pause is already on top when the loop starts. The loop stops as soon as the pause is
        // over, before the next move is sent: one call adds exactly one entry to m_moves.
        Update();
        for (int i = 0; i < 60 && Base() == &M::ModeBase_RandomPatternPause; ++i)
            Update();
    }
    M::Mode Turret() const { return m_mech->GetTurretModes().GetCurrentMemberMode(); }
    M::Mode Base() const { return m_mech->GetBaseModes().GetCurrentMemberMode(); }
    // Groups A (weapons 1, 3), B (0, 2) and the Vivizore launchers, true while they stand.
    void Groups(bool a, bool b, bool vivizore)
    {
        // The flags are written directly, with no damage dealt. The weapon choice and the target
        // points follow them at once, but the aggression level changes only on the next Update.
        m_body->m_leftArmAlive = a;
        m_body->m_rightArmAlive = b;
        m_body->m_backpackAlive = vivizore;
    }
    // Looping slots in use playing the sound.
    static int Loops(ovSoundList::soundIDlist id)
    {
        int count = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            // A slot counts only if it is in use and has a node, which is checked before the node
            // is asked for its sound.
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            count += slot.inUse && slot.node != nullptr && slot.node->GetSoundID() == id ? 1 : 0;
        }
        return count;
    }

    ovTest::EventLog m_log;
    spSceneNode m_playerNode;
    ovTest::RecordingBody m_playerBody{&m_log};
    std::unique_ptr<ovCreatureMech> m_mech;
    // Stays null except in the boss bar test, which needs a HUD game.
    std::unique_ptr<ovTest::HudGame> m_game;
};

// Aggression and the pattern moves

TEST_F(ovCreatureMechTest, DestroyedGroupsSetTheLevelRadiiAndOnAChangeTheShudderWobbleAndSecondWeapons)
{
    struct Case
    {
        bool a, b, vivizore;
        int level;
        float radiusMin, radiusMax, wobble;
    };
    // The level is the number of destroyed groups, capped at 2, whichever groups they are. Both
    // radii drop by 5 per level, while the wobble goes 0.5, 0.1, 0.3 and so follows no such rule.
    const Case cases[] = {
        {true, true, true, 0, 15.0f, 20.0f, 0.5f},   {true, false, true, 1, 10.0f, 15.0f, 0.1f},
        {false, true, true, 1, 10.0f, 15.0f, 0.1f},  {true, true, false, 1, 10.0f, 15.0f, 0.1f},
        {false, false, true, 2, 5.0f, 10.0f, 0.3f},  {true, false, false, 2, 5.0f, 10.0f, 0.3f},
        {false, false, false, 2, 5.0f, 10.0f, 0.3f}, // all three: 2, not 3
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << c.b << c.vivizore);
        ovCreatureMech& mech = Mech();
        Groups(c.a, c.b, c.vivizore);
        Update();
        EXPECT_EQ(mech.GetAggro(), c.level);
        EXPECT_FLOAT_EQ(mech.GetMoveRadiusMin(), c.radiusMin);
        EXPECT_FLOAT_EQ(mech.GetMoveRadiusMax(), c.radiusMax);
        EXPECT_FLOAT_EQ(Body().GetKneeWobbleAmplitude(), c.wobble);
        // A Mech starts at level 0, so the untouched case is no change: no shudder, and the first
        // weapons stay active.
        EXPECT_EQ(Body().m_shuddering, c.level != 0);
        EXPECT_EQ(Body().GetWeaponActive(0), c.level == 0);
        EXPECT_EQ(Body().GetWeaponActive(2), c.level != 0);
        // The level holds: the shudder and the weapons are not started again.
        Body().SetWeaponActive(0, true);
        // Weapon 0 was switched on by hand just before. If the unchanged level activated the
        // second weapons again, it would be off after these updates, which also outlast the
        // shudder.
        Update(35);
        EXPECT_FALSE(Body().m_shuddering);
        EXPECT_TRUE(Body().GetWeaponActive(0));
        EXPECT_EQ(mech.GetPreviousAggro(), c.level);
    }
}

TEST_F(ovCreatureMechTest, TheFirstPatternMoveComesAtOnceAndEachEndingMoveIsFollowedByAPause)
{
    // The Mech stands 20 from the player on the -Y side, so the move's target must lie on that
    // side too.
    ovCreatureMech& mech = Mech(mlVector3D(0.0f, -15.0f, 0.0f));
    PlayerAt(mlVector3D(0.0f, 5.0f, 0.0f));
    Body().m_scriptMoving = true;
    Update();
    ASSERT_EQ(Body().m_moves.size(), 1u);
    EXPECT_FLOAT_EQ(Body().m_moves[0].m_speed, 1.0f);
    // 15 to 20 from the player on the Mech's side, within 30 degrees of the line between them.
    const mlVector3D away = Body().m_moves[0].m_target - mlVector3D(0.0f, 5.0f, 0.0f);
    const float r = std::sqrt(away.x * away.x + away.y * away.y);
    EXPECT_GE(r, 15.0f - 1e-3f);
    EXPECT_LE(r, 20.0f + 1e-3f);
    // With both signs turned, a target straight towards the Mech, (0, -r) from the player, gives
    // an angle of 0, so the value is the deviation from the line between them.
    EXPECT_LE(std::fabs(std::atan2(-away.x, -away.y)), 30.0f * c_mlDegreesToRadians + 1e-4f);
    // The count falls by one with each pattern move, here from 2 to 1, and is 0 after the second
    // move below.
    EXPECT_EQ(mech.GetMovesUntilCharge(), 1);
    EXPECT_TRUE(mech.IsMoving());

    Update(10);
    EXPECT_EQ(Body().m_moves.size(), 1u);
    // The move ends: a pause of 0.8 s, then the next move.
    Body().m_scriptMoving = false;
    Update();
    EXPECT_EQ(Base(), &M::ModeBase_RandomPatternPause);
    EXPECT_FALSE(mech.IsMoving());
    // At 1/30 s a step, 0.8 s is 24 steps: after 23 the pause still holds. The two updates that
    // follow leave room for rounding, and the body is made unready first so that they cannot send
    // the move already.
    Update(23);
    EXPECT_EQ(Base(), &M::ModeBase_RandomPatternPause);
    // A body not ready for a move gets none.
    Body().m_moveReady = false;
    Update(2);
    EXPECT_EQ(Base(), &M::ModeBase_RandomPatternMove);
    Update(5);
    EXPECT_EQ(Body().m_moves.size(), 1u);
    Body().m_moveReady = true;
    Body().m_scriptMoving = true;
    Update();
    EXPECT_EQ(Body().m_moves.size(), 2u);
    EXPECT_EQ(mech.GetMovesUntilCharge(), 0);
}

// The draws of one pattern-move candidate, as the game's sequence gives them.
struct Candidate
{
    mlVector3D m_point;
    bool m_onFloor;
};

// Repeats the creature's own arithmetic, so both the order of the draws (angle, then radius) and
// the form of the sums matter: the test compares the results as floats. One candidate uses two
// draws.
Candidate Draw(shRandomGenerator& g, const mlVector3D& player, float towards, float rMin, float rMax)
{
    const float spread = 30.0f * c_mlDegreesToRadians;
    const float lo = towards - spread;
    const float hi = towards + spread;
    const float a = lo + shRandom::s_reciprocalMax * ((hi - lo) * static_cast<float>(g.Get()));
    const float r = rMin + shRandom::s_reciprocalMax * ((rMax - rMin) * static_cast<float>(g.Get()));
    const mlVector3D point = player - mlVector3D(std::cos(a), std::sin(a), 0.0f) * r;
    // The floor is centred on the origin, 12 to each side on x and 25 on y. For the player at (-3,
    // 0) and a Mech on +X, x is -3 + r * cos(d), with d the deviation: r = 15 at d = 30 degrees
    // gives about 10, on the floor, while r = 20 gives about 14.3, off it.
    return {point, std::fabs(point.x) <= 12.0f && std::fabs(point.y) <= 25.0f};
}

TEST_F(ovCreatureMechTest, ACandidateOnTheEleventhTryIsUsedAndElevenMissesFallBackToTheMiddleOfTheFloor)
{
    // The player near the floor's edge, the Mech beyond it: few candidates land on the floor.
    const mlVector3D player(-3.0f, 0.0f, 0.0f);
    const mlVector3D at(40.0f, 0.0f, 0.0f);
    const float towards = std::atan2(player.y - at.y, player.x - at.x);
    uint32_t eleventh = 0;
    uint32_t none = 0;
    bool foundEleventh = false;
    bool foundNone = false;
    // Searches for the two seeds instead of fixing them: one whose first hit is candidate index
    // 10, the eleventh, and one with no hit in eleven. If the range holds no such pair, the
    // assertion after the loop stops the test.
    for (uint32_t seed = 0; seed < 65536 && !(foundEleventh && foundNone); ++seed)
    {
        shRandomGenerator g(seed);
        int first = -1;
        for (int i = 0; i < 11 && first < 0; ++i)
            if (Draw(g, player, towards, 15.0f, 20.0f).m_onFloor)
                first = i;
        if (first == 10 && !foundEleventh)
        {
            eleventh = seed;
            foundEleventh = true;
        }
        if (first < 0 && !foundNone)
        {
            none = seed;
            foundNone = true;
        }
    }
    ASSERT_TRUE(foundEleventh && foundNone);

    for (bool onEleventh : {true, false})
    {
        SCOPED_TRACE(onEleventh);
        Mech(at);
        PlayerAt(player);
        const uint32_t seed = onEleventh ? eleventh : none;
        // Seeded after the creature is built and right before the update, so that the candidates
        // are the first draws of the sequence. A draw in between would shift all the expected
        // values.
        shRandom::GetInstance()->Seed(seed);
        Update();
        ASSERT_EQ(Body().m_moves.size(), 1u);
        const mlVector3D target = Body().m_moves[0].m_target;
        // A second generator with the same seed replays the creature's draws. After eleven
        // candidates, 22 draws, it stands where the fallback takes its own two.
        shRandomGenerator g(seed);
        Candidate last{};
        for (int i = 0; i < 11; ++i)
            last = Draw(g, player, towards, 15.0f, 20.0f);
        if (onEleventh)
        {
            EXPECT_FLOAT_EQ(target.x, last.m_point.x);
            EXPECT_FLOAT_EQ(target.y, last.m_point.y);
            continue;
        }
        // Both factors lie between -0.5 and 0.5, so the fallback point stays within 6 of the
        // centre on x and 12.5 on y, half the floor each way.
        const float s = -0.5f + shRandom::s_reciprocalMax * (1.0f * static_cast<float>(g.Get()));
        const float t = -0.5f + shRandom::s_reciprocalMax * (1.0f * static_cast<float>(g.Get()));
        EXPECT_FLOAT_EQ(target.x, 12.0f * s);
        EXPECT_FLOAT_EQ(target.y, 25.0f * t);
        EXPECT_FLOAT_EQ(target.z, 0.0f);
    }
}

TEST_F(ovCreatureMechTest, AChargeNeedsTheLastLevelTwoMovesAndThePlayerOnTheFloorWithinRange)
{
    struct Case
    {
        const char* name;
        int movesFirst;  // pattern moves made at level 0
        bool lastLevel;  // groups A and B destroyed after them
        mlVector3D player;
        bool charges;
    };
    // Each refused case breaks one condition. The near and far players are on the floor, as 7 and
    // 20.5 are under 25, so only the range can refuse them; 12.5 is just past the floor's half
    // width of 12.
    const Case cases[] = {
        {"two moves at level 0 count", 2, true, {0.0f, 15.0f, 0.0f}, true},
        {"one move is not enough", 1, true, {0.0f, 15.0f, 0.0f}, false},
        {"level 0 never charges", 2, false, {0.0f, 15.0f, 0.0f}, false},
        {"player off the floor", 2, true, {12.5f, 5.0f, 0.0f}, false},
        {"player too near", 2, true, {0.0f, 7.0f, 0.0f}, false},
        {"player too far", 2, true, {0.0f, 20.5f, 0.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovCreatureMech& mech = Mech();
        PlayerAt(c.player);
        // Each move ends at once, so every pattern move is followed by its pause.
        for (int i = 0; i < c.movesFirst; ++i)
            PatternMove();
        ASSERT_EQ(Body().m_moves.size(), static_cast<size_t>(c.movesFirst));
        if (c.lastLevel)
            Groups(false, false, true);
        Update();
        // The stack index counts from 0, so 2 means that the charge has put two entries above the
        // pattern mode. Without a charge the update sends an ordinary move, which ends at once and
        // leaves the pause on top.
        EXPECT_EQ(mech.GetBaseModes().GetTop(), c.charges ? 2 : 0);
        EXPECT_EQ(Base(), c.charges ? &M::ModeBase_StartChargeAttack : &M::ModeBase_RandomPatternPause);
    }
}

TEST_F(ovCreatureMechTest, AChargeRunsToThePlayerAndTwoMoreMovesComeBeforeTheNext)
{
    ovCreatureMech& mech = Mech();
    PlayerAt(mlVector3D(0.0f, 15.0f, 0.0f));
    PatternMove();
    PatternMove();
    Groups(false, false, true);
    Update();
    ASSERT_EQ(Base(), &M::ModeBase_StartChargeAttack);
    // The level change's shudder holds the charge back.
    EXPECT_TRUE(Body().m_shuddering);
    Update();
    EXPECT_FALSE(Body().m_charging);
    // The guard bounds the wait for the shudder to end; the assertion after the loop reports a
    // charge that did not start.
    int guard = 0;
    while (!Body().m_charging && guard++ < 60)
        Update();
    ASSERT_TRUE(Body().m_charging);
    EXPECT_EQ(Base(), &M::ModeBase_WaitForChargeAttackToFinish);
    // Half the level's move speed at the player's place and a little beyond.
    const mlVector3D aim = Body().GetTurretInterest().m_position;
    EXPECT_FLOAT_EQ(aim.x, 0.05f);
    EXPECT_FLOAT_EQ(aim.y, 15.0f);
    // Clearing the body's flag stands for the end of the charge, which is what the waiting mode
    // looks for.
    Body().m_charging = false;
    Update();
    EXPECT_EQ(Base(), &M::ModeBase_RandomPatternMove);
    EXPECT_EQ(mech.GetBaseModes().GetTop(), 0);
    EXPECT_EQ(mech.GetMovesUntilCharge(), 2);
    // Back to pattern moves: the first comes now, the charge only after the second.
    const size_t moves = Body().m_moves.size();
    // Level, player and range would still allow a charge here, so the refilled count of 2 is what
    // makes this an ordinary move.
    Update();
    EXPECT_EQ(Body().m_moves.size(), moves + 1);
    EXPECT_EQ(mech.GetBaseModes().GetTop(), 0);
}

TEST_F(ovCreatureMechTest, AChargeWhoseStartFindsThePlayerOffTheFloorGoesBackToThePatternMove)
{
    ovCreatureMech& mech = Mech();
    PlayerAt(mlVector3D(0.0f, 15.0f, 0.0f));
    PatternMove();
    PatternMove();
    Groups(false, false, true);
    Update();
    ASSERT_EQ(Base(), &M::ModeBase_StartChargeAttack);
    // While the shudder holds it back the player leaves the floor.
    PlayerAt(mlVector3D(0.0f, 26.0f, 0.0f));
    // Enough updates to outlast the shudder, so the start mode gets its turn and finds the player
    // at y = 26, past the floor's 25.
    Update(40);
    EXPECT_FALSE(Body().m_charging);
    EXPECT_EQ(mech.GetBaseModes().GetTop(), 0);
    // Move and pause alternate, so either may be on top after a fixed number of updates.
    EXPECT_TRUE(Base() == &M::ModeBase_RandomPatternMove || Base() == &M::ModeBase_RandomPatternPause);
    // The two first moves brought the count to 0 and one more takes it to -1: it is not held at
    // zero, and a charge given up does not refill it as a finished one does.
    EXPECT_EQ(mech.GetMovesUntilCharge(), -1);
}

// The turret

TEST_F(ovCreatureMechTest, TheWeaponChoiceGoesRoundTheGroupsAndGivesUpAfterTwentyOnePasses)
{
    struct Case
    {
        const char* name;
        bool a, b, vivizore;
        bool secondWeapons;
        std::vector<int> order;
    };
    // The round goes group B, group A, launchers, and each arm group gives its active weapon: 0
    // and 1 at first, 2 and 3 with the second weapons. A destroyed group is passed over, so
    // without B the order is 1, 5, 1, 5.
    const Case cases[] = {
        {"first weapons", true, true, true, false, {0, 1, 5, 0, 1, 5}},
        {"second weapons", true, true, true, true, {2, 3, 5, 2, 3}},
        {"group B gone", true, false, true, false, {1, 5, 1, 5}},
        {"only the launchers", false, false, true, true, {5, 5, 5}},
        {"nothing", false, false, false, true, {-1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovCreatureMech& mech = Mech();
        // Activated by hand, since no Update runs here that could raise the level.
        if (c.secondWeapons)
            Body().ActivateLevel2Weapons();
        Groups(c.a, c.b, c.vivizore);
        std::vector<int> order;
        for (size_t i = 0; i < c.order.size(); ++i)
            order.push_back(mech.GetNextFunctionalWeaponInSequence());
        EXPECT_EQ(order, c.order);
        // 21 passes bring the cursor back to where it started.
        if (c.order[0] == -1)
        {
            // The cursor starts at 2 and moves one place per pass round three groups. 21 passes
            // are seven full rounds, so it is back at 2 after each failed call.
            EXPECT_EQ(mech.GetWeaponCursor(), 2);
        }
    }
}

TEST_F(ovCreatureMechTest, TheTurretIsAlignedWithinThirtyFortyAndTenDegreesAtLevelZero)
{
    struct Case
    {
        const char* name;
        M::Mode mode;
        float bearing;
        M::Mode next;
    };
    // The braced shot tracks the player; the sweep aims at him (no side offset yet); the launch
    // turns its back to him.
    const Case cases[] = {
        {"brace 28", &M::ModeTurret_PrepareForBrace, 28.0f, &M::ModeTurret_StartBrace},
        {"brace 32", &M::ModeTurret_PrepareForBrace, 32.0f, &M::ModeTurret_PrepareForBrace},
        {"up brace -28", &M::ModeTurret_PrepareForUpBrace, -28.0f, &M::ModeTurret_StartUpBrace},
        {"up brace -32", &M::ModeTurret_PrepareForUpBrace, -32.0f, &M::ModeTurret_PrepareForUpBrace},
        {"sweep 38", &M::ModeTurret_SweepingFire_Preparation, 38.0f, &M::ModeTurret_SweepingFire_SweepOne},
        {"sweep 42", &M::ModeTurret_SweepingFire_Preparation, 42.0f, &M::ModeTurret_SweepingFire_Preparation},
        {"launch 172", &M::ModeTurret_PrepareForVivizoreAttack, 172.0f, &M::ModeTurret_VivizoreAttackFire},
        {"launch 168", &M::ModeTurret_PrepareForVivizoreAttack, 168.0f, &M::ModeTurret_PrepareForVivizoreAttack},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovCreatureMech& mech = Mech();
        PlayerAtBearing(c.bearing);
        Body().SetTurretInterest(&m_playerNode);
        mech.GetTurretModes().SetMode(c.mode);
        // With the yaw at 0 the bearing itself is the error: 28 is within 30 and 32 is not. The
        // launch wants the back to the player, so 172 leaves an error of 8, within 10, and 168
        // leaves 12.
        EXPECT_FLOAT_EQ(Body().GetTurretYaw(), 0.0f);
        Update();
        EXPECT_EQ(Turret(), c.next);
    }
}

TEST_F(ovCreatureMechTest, WithOnlyTheLaunchersLeftEveryAttackIsALaunchFourFirstThenFiveAndFourInPairs)
{
    Mech();
    PlayerAt(mlVector3D(0.0f, 60.0f, 0.0f));
    Groups(false, false, true);
    // Three attack cycles.
    for (int step = 0; step < 30 * 15; ++step)
        Update();
    const std::vector<ScriptedMech::Command>& attacks = Body().m_attacks;
    ASSERT_GE(attacks.size(), 6u);
    for (const ScriptedMech::Command& attack : attacks)
    {
        EXPECT_TRUE(attack.m_number == 4 || attack.m_number == 5) << attack.m_number;
        // A launch passes no aim: its target is the zero vector, wherever the player is.
        EXPECT_FLOAT_EQ(attack.m_target.MagnitudeSquared(), 0.0f);
    }
    // Within one launch: 4 first, then a 5 and a 4 on the next update, each pair 0.4 s after the last.
    ASSERT_GE(attacks.size(), 5u);
    EXPECT_EQ(attacks[0].m_number, 4);
    int lastStart = attacks[0].m_update;
    // Covers entries 1 to 4, the two pairs that follow the opening 4, and stops before a later
    // launch could mix in.
    for (size_t i = 1; i + 1 < 5; i += 2)
    {
        EXPECT_EQ(attacks[i].m_number, 5);
        EXPECT_EQ(attacks[i + 1].m_number, 4);
        EXPECT_EQ(attacks[i + 1].m_update, attacks[i].m_update + 1);
        const int gap = attacks[i].m_update - lastStart;
        // 0.4 s is 12 steps of 1/30 s; 13 allows for rounding in the summed timer.
        EXPECT_TRUE(gap == 12 || gap == 13) << gap;
        lastStart = attacks[i + 1].m_update;
    }
}

TEST_F(ovCreatureMechTest, ASweepEndsEarlyWithItsLoopsStoppedWhenItsGroupIsDestroyed)
{
    ovCreatureMech& mech = Mech();
    PlayerAtBearing(0.0f);
    // Weapon 0 first (cursor 2): a sweep with one loop.
    ASSERT_TRUE(UpdateUntilTurret(&M::ModeTurret_SweepingFire_SweepOne));
    EXPECT_EQ(mech.GetWeapon(), 0);
    EXPECT_NE(mech.GetLoopSound1(), 0u);
    EXPECT_EQ(mech.GetLoopSound2(), 0u);
    EXPECT_EQ(Loops(ovSoundList::Mech_BlasterFire1), 1);
    Update(3);
    EXPECT_FALSE(Body().m_attacks.empty());
    EXPECT_EQ(Body().m_attacks.back().m_number, 0);
    Body().m_rightArmAlive = false;
    Update();
    EXPECT_EQ(Turret(), &M::ModeTurret_Pause);
    // The pause is set in the update that ends the sweep and has not begun to count down, so the
    // full 2 s can be compared.
    EXPECT_FLOAT_EQ(mech.GetTurretPauseTimer(), 2.0f);
    EXPECT_EQ(mech.GetLoopSound1(), 0u);
    // Counted in the sound player's slots as well: a cleared handle alone would not show that the
    // loop stopped.
    EXPECT_EQ(Loops(ovSoundList::Mech_BlasterFire1), 0);
}

TEST_F(ovCreatureMechTest, AWeaponDestroyedDuringABracedShotStillUnbraces)
{
    ovCreatureMech& mech = Mech();
    PlayerAtBearing(0.0f);
    // The cursor past group B: weapon 1 comes first.
    mech.GetNextFunctionalWeaponInSequence();
    // Weapon 1 belongs to group A and is fired braced, unlike weapon 0 of the sweep test above.
    ASSERT_TRUE(UpdateUntilTurret(&M::ModeTurret_PrepareForBrace));
    EXPECT_EQ(mech.GetWeapon(), 1);
    ASSERT_TRUE(UpdateUntilTurret(&M::ModeTurret_Fire));
    EXPECT_TRUE(Body().m_braced);
    Update();
    ASSERT_FALSE(Body().m_attacks.empty());
    EXPECT_EQ(Body().m_attacks.back().m_number, 1);
    EXPECT_FLOAT_EQ(Body().m_attacks.back().m_target.y, 0.26f);
    EXPECT_FLOAT_EQ(Body().m_attacks.back().m_target.z, 0.6f);
    Body().m_leftArmAlive = false;
    Update();
    // The brace clip is played backwards to unbrace. Without this step the Mech would go into its
    // pause still braced.
    EXPECT_LT(Body().GetBraceAnimation()->GetPlaybackSpeed(), 0.0f);
    EXPECT_EQ(Turret(), &M::ModeTurret_WaitUnbrace);
    ASSERT_TRUE(UpdateUntilTurret(&M::ModeTurret_Pause, 10));
    EXPECT_FLOAT_EQ(mech.GetTurretPauseTimer(), 4.0f);
}

TEST_F(ovCreatureMechTest, PausesAfterBracedUpwardLaunchAndSweepAttacks)
{
    struct Case
    {
        const char* name;
        M::Mode last;
        float pause;
    };
    const Case cases[] = {
        {"braced", &M::ModeTurret_WaitUnbrace, 4.0f},
        {"upward", &M::ModeTurret_WaitUnUpbrace, 5.0f},
        {"launch", &M::ModeTurret_VivizoreAttackPostWait, 2.0f},
        {"sweep", &M::ModeTurret_SweepingFire_SweepOne, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovCreatureMech& mech = Mech();
        PlayerAtBearing(0.0f);
        // The closing mode is forced in without the attack before it. It has nothing to wait for,
        // so it ends in one update and the timer shows its full pause.
        mech.GetTurretModes().SetMode(c.last);
        Update();
        EXPECT_EQ(Turret(), &M::ModeTurret_Pause);
        EXPECT_FLOAT_EQ(mech.GetTurretPauseTimer(), c.pause);
    }
}

// Body, cut-scenes and death

TEST_F(ovCreatureMechTest, TargetPointsFollowTheirGroupsAndOtherIndicesAnswerFalse)
{
    struct Case
    {
        bool a, b, vivizore;
        bool answers[4];
    };
    // Point 0 follows group A, point 1 group B, and points 2 and 3 both follow the launchers.
    const Case cases[] = {
        {true, true, true, {true, true, true, true}},
        {false, true, true, {false, true, true, true}},
        {true, false, true, {true, false, true, true}},
        {true, true, false, {true, true, false, false}},
    };
    for (const Case& c : cases)
    {
        ovCreatureMech& mech = Mech(mlVector3D(3.0f, 0.0f, 0.0f));
        Update();
        Groups(c.a, c.b, c.vivizore);
        // The count stays 4 with groups destroyed, so a caller must heed the answer for each
        // index.
        EXPECT_EQ(mech.GetTargetPositionCount(), 4);
        for (int i = 0; i < 4; ++i)
        {
            // The nines are a marker: a refused index must leave the caller's vector as it was.
            mlVector3D out(9.0f, 9.0f, 9.0f);
            EXPECT_EQ(mech.GetTargetPosition(i, out), c.answers[i]) << i;
            if (c.answers[i])
            {
                EXPECT_FLOAT_EQ(out.x, Body().GetTargetPoint(i).x) << i;
                EXPECT_FLOAT_EQ(out.y, Body().GetTargetPoint(i).y) << i;
            }
            else
            {
                EXPECT_FLOAT_EQ(out.x, 9.0f) << i;
            }
        }
        mlVector3D out;
        EXPECT_FALSE(mech.GetTargetPosition(4, out));
        EXPECT_FALSE(mech.GetTargetPosition(-1, out));
    }
}

TEST_F(ovCreatureMechTest, ACutSceneIdlesBothStacksUntilItEndsAndFiresTheBodysWeaponsByCommand)
{
    ovCreatureMech& mech = Mech();
    ovCutSceneInterface commands;
    mech.PrepareInterface(&commands);
    ASSERT_EQ(commands.GetCount(), 3);
    const char* names[3] = {"DoCutscene", "EndCutscene", "FireWeapon"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(commands.GetEntry(i)->GetName(), names[i]);
        EXPECT_TRUE(commands.GetPausable(i));
    }

    Update();
    const size_t moves = Body().m_moves.size();
    // Kept to show that the turret's pause is frozen during the cut-scene and runs on from the
    // same value after it.
    const float pause = mech.GetTurretPauseTimer();
    EXPECT_EQ(ovTest::RunCommand(commands, "DoCutscene"), 1);
    // The second call succeeds but pushes nothing; otherwise the single EndCutscene below would
    // leave both stacks idle.
    EXPECT_EQ(ovTest::RunCommand(commands, "DoCutscene"), 1);
    EXPECT_TRUE(mech.IsInCutScene());
    EXPECT_TRUE(Body().m_cutSceneControl);
    EXPECT_EQ(mech.GetBaseModes().GetTop(), 1);
    EXPECT_EQ(Base(), &M::ModeBase_Idle);
    EXPECT_EQ(mech.GetTurretModes().GetTop(), 1);
    EXPECT_EQ(Turret(), &M::ModeTurret_Null);
    Body().m_scriptMoving = false;
    Update(10);
    EXPECT_EQ(Body().m_moves.size(), moves);
    EXPECT_FLOAT_EQ(mech.GetTurretPauseTimer(), pause);

    // "FireWeapon" needs an int and a vector.
    EXPECT_EQ(ovTest::RunCommand(commands, "FireWeapon Vector3D(1,2,3)"), 0);
    EXPECT_EQ(ovTest::RunCommand(commands, "FireWeapon"), 0);
    EXPECT_TRUE(Body().m_attacks.empty());
    // The int becomes the attack number and the vector its target. The command reaches the body
    // although both stacks are idle.
    EXPECT_EQ(ovTest::RunCommand(commands, "FireWeapon Int(3) Vector3D(1,2,3)"), 1);
    ASSERT_EQ(Body().m_attacks.size(), 1u);
    EXPECT_EQ(Body().m_attacks[0].m_number, 3);
    EXPECT_FLOAT_EQ(Body().m_attacks[0].m_target.z, 3.0f);

    EXPECT_EQ(ovTest::RunCommand(commands, "EndCutscene"), 1);
    EXPECT_FALSE(mech.IsInCutScene());
    EXPECT_FALSE(Body().m_cutSceneControl);
    EXPECT_EQ(mech.GetBaseModes().GetTop(), 0);
    EXPECT_EQ(mech.GetTurretModes().GetTop(), 0);
    EXPECT_EQ(Turret(), &M::ModeTurret_Pause);
    // A second end pops nothing.
    EXPECT_EQ(ovTest::RunCommand(commands, "EndCutscene"), 1);
    EXPECT_EQ(mech.GetBaseModes().GetTop(), 0);
    Update();
    EXPECT_LT(mech.GetTurretPauseTimer(), pause);
}

TEST_F(ovCreatureMechTest, ADeadBodyStopsBothSweepLoopsAndIsNotUpdated)
{
    ovCreatureMech& mech = Mech();
    PlayerAtBearing(0.0f);
    // Group A gone: the second weapons, and weapon 2 first, a sweep with both loops.
    Body().m_leftArmAlive = false;
    // Losing the left arm raises the level to 1 and so activates the second weapons. The cursor's
    // first stop is group B, which now gives weapon 2.
    ASSERT_TRUE(UpdateUntilTurret(&M::ModeTurret_SweepingFire_SweepOne));
    EXPECT_EQ(mech.GetWeapon(), 2);
    EXPECT_NE(mech.GetLoopSound2(), 0u);
    EXPECT_EQ(Loops(ovSoundList::Mech_BlasterFire1), 1);
    EXPECT_EQ(Loops(ovSoundList::Mech_BlasterFire2), 1);
    Body().m_scriptDead = true;
    const int updates = Body().m_updates;
    const size_t attacks = Body().m_attacks.size();
    // The creature is still updated, and it is the creature that stops the loops and leaves its
    // dead body alone.
    Update(5);
    EXPECT_EQ(Body().m_updates, updates);
    EXPECT_EQ(Body().m_attacks.size(), attacks);
    EXPECT_EQ(mech.GetLoopSound1(), 0u);
    EXPECT_EQ(mech.GetLoopSound2(), 0u);
    EXPECT_EQ(Loops(ovSoundList::Mech_BlasterFire1), 0);
    EXPECT_EQ(Loops(ovSoundList::Mech_BlasterFire2), 0);
    // The Mech keeps its own status: the body's death ends the fight.
    EXPECT_EQ(mech.GetStatus(), ovCreatureBase::StatusActive);
}

TEST_F(ovCreatureMechTest, TheBossBarShowsWithABodyAndReleaseKeepsTheBodysPlace)
{
    // The HUD game must exist before the Mech, because getting a body is what puts the Mech on the
    // boss bar.
    m_game = std::make_unique<ovTest::HudGame>();
    ovCreatureMech& mech = Mech(mlVector3D(4.0f, 5.0f, 0.0f));
    EXPECT_EQ(m_game->Boss(), &mech);
    EXPECT_EQ(mech.GetActor(), m_body.get());
    EXPECT_FLOAT_EQ(mech.GetMaxHealth(), c_maxHealth);
    EXPECT_FLOAT_EQ(mech.GetMatrix().m_row[3].x, 4.0f);
    EXPECT_EQ(mech.ReleaseActor(), m_body.get());
    EXPECT_EQ(m_game->Boss(), nullptr);
    EXPECT_EQ(mech.GetActor(), nullptr);
    // There is no body to ask now, so this is the place the creature kept for itself at the
    // release.
    EXPECT_FLOAT_EQ(mech.GetPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(mech.GetPosition().y, 5.0f);
    // Put back through SetActor at the kept place, the bar shows it again.
    mech.SetActor(m_body.get());
    EXPECT_EQ(m_game->Boss(), &mech);
    EXPECT_FLOAT_EQ(m_body->GetPosition().y, 5.0f);
    EXPECT_TRUE(mech.IsPersistant());
    // Going with a body still held, the Mech gives it back without deleting it: the pool owns it.
    m_mech.reset();
    EXPECT_EQ(m_game->Boss(), nullptr);
    EXPECT_FLOAT_EQ(m_body->GetPosition().y, 5.0f);
    // The same body goes into play again under the bed's own creature, which shows that the Mech
    // let go of it fully.
    InPlay();
    EXPECT_EQ(m_body->GetCreature(), &m_creature);
}

} // namespace mechCreatureTest
