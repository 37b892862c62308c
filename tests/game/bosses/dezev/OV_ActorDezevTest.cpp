// The Dezev's body on its figure built in code: the shared attack numbers, the command groups'
// readiness, the target, the lead gun's muzzle, the health at each difficulty, the hits and the death
// event, the dead body's stillness, lending the body twice and the fatal report of a missing part.

#include "tests/game/support/OV_DezevBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorPool.h"
#include "game/bosses/dezev/OV_DezevLaserAttacks.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_MoveFlying.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_InitialCreatureData.h"

#include <gtest/gtest.h>

#include <string>

namespace dezevBodyTest
{

using D = ovActorDezev;
using W = ovWeaponSystem;

// The tests drive the body directly, with no AI above it: Dezev() hands out an initialised body,
// the test starts commands or lands hits, and StepAll() runs the updates. The fixture adds no
// state to the bed. Some values outlive a body, namely the attack number, the current sublevel and
// the level's multiplier, so the tests that touch the last two put them back.
class ovActorDezevTest : public ovTest::DezevBed
{
};

// The number comes from one counter shared by the bodies, so the expected value depends on the
// call alone: call 7 gives 7, call 8 wraps to 0 and call 19 gives 3. Call 0 expects 0, so the
// counter has to stand at 0 when the test begins.
TEST_F(ovActorDezevTest, AttackNumbersCycleThroughEightOverEveryDezevWhateverTheArgument)
{
    D& first = Dezev();
    D second;
    const int arguments[] = {0, 7, -3, 100};
    for (int call = 0; call < 20; ++call)
    {
        // The second body asks on calls 0, 3, 6 and so on. With a counter per body it would get 0,
        // 1, 2 there instead of 0, 3, 6. It is not initialised, so the numbering needs no lent
        // body.
        D& asking = call % 3 == 0 ? second : first;
        EXPECT_EQ(asking.GetAttackNumber(arguments[call % 4]), call % 8) << call;
    }
}

TEST_F(ovActorDezevTest, NoSpecialStartsWhileTheMoveOrTheTurnRunsButTheTurnStartsWhileAnotherRuns)
{
    D& body = Dezev();
    EXPECT_TRUE(body.IsSpecificReady(0));
    body.StartMove(mlVector3D(50.0f, 0.0f, 0.0f));
    ASSERT_TRUE(body.IsMoveActive());
    // An unready special is dropped, not queued: StartSpecific returns with nothing active, and
    // the caller has to ask again later.
    for (int n = 0; n < D::c_specialCount; ++n)
    {
        EXPECT_FALSE(body.IsSpecificReady(n));
        body.StartSpecific(n);
        EXPECT_FALSE(body.IsSpecificActive(n)) << n;
    }
    // The turn's readiness ignores the running move and looks at the turn itself, which is why it
    // starts here and is then not ready a second time.
    body.StartTurnOnSpot(true);
    EXPECT_TRUE(body.IsTurnOnSpotActive());
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    body.StopMove();
    // The snap ends the move at once, so the refusal of special 2 below can come only from the
    // turn.
    body.GetMove()->SnapStop();
    body.StartSpecific(2);
    EXPECT_FALSE(body.IsSpecificActive(2));
    body.StopTurnOnSpot();

    // Idle: each number starts its own attack until stopped; others start nothing.
    for (int n = 0; n < D::c_specialCount; ++n)
    {
        body.StartSpecific(n);
        EXPECT_TRUE(body.IsSpecificActive(n)) << n;
        // Exactly one special may be active, so each start is checked against the whole set and
        // not just against its own number.
        for (int other = 0; other < D::c_specialCount; ++other)
            EXPECT_EQ(body.IsSpecificActive(other), other == n) << n << " " << other;
        // The exclusion runs both ways: a move blocks the specials, and a running special blocks
        // the move.
        EXPECT_FALSE(body.IsMoveReady());
        body.StopSpecific(n);
        EXPECT_FALSE(body.IsSpecificActive(n));
    }
    // Specials end at 4, so 5 is the first number past them. The wider check on any command also
    // catches a bad number that starts something else.
    for (int n : {-1, 5, 9})
    {
        body.StartSpecific(n);
        EXPECT_FALSE(body.IsSpecificActive(n));
        EXPECT_FALSE(body.IsAnyCommandActive()) << n;
    }
}

// The height is added to the body's own position, 1.0 + 2.2 = 3.2, while x and y pass through. The
// index is ignored, so even -5 and 40 succeed although the count is 1.
TEST_F(ovActorDezevTest, TheTargetIsTwoPointTwoAboveTheBodyForAnyIndex)
{
    D& body = Dezev();
    body.GetActor()->SetPosition(mlVector3D(4.0f, -2.0f, 1.0f));
    EXPECT_EQ(body.GetTargetPositionCount(), 1);
    for (int index : {0, 1, -5, 40})
    {
        // Filled with 9 so that a call which returned true without writing the position would
        // fail.
        mlVector3D out(9.0f, 9.0f, 9.0f);
        ASSERT_TRUE(body.GetTargetPosition(index, out));
        EXPECT_FLOAT_EQ(out.x, 4.0f);
        EXPECT_FLOAT_EQ(out.y, -2.0f);
        EXPECT_FLOAT_EQ(out.z, 3.2f);
    }
}

TEST_F(ovActorDezevTest, TheLeadGunFiresFromTentacleAsGunTipAndEachTentacleHasItsOwnMuzzleAndSaw)
{
    D& body = Dezev();
    spSceneNode* muzzle = body.GetLeadGun()->GetMuzzle();
    ASSERT_NE(muzzle, nullptr);
    EXPECT_STREQ(muzzle->GetName(), "FIRE_GUNA");
    EXPECT_EQ(muzzle->GetParent(), body.GetTool(0, D::Tool_GunTip));
    EXPECT_STREQ(body.GetTool(0, D::Tool_GunTip)->GetName(), "GunTip_geoA");
    EXPECT_EQ(body.GetSpecialGun()->GetMuzzle(), body.GetSpecialGunNode());
    EXPECT_EQ(body.GetActor()->FindNode("FIRE_SPECIALGUN"), body.GetSpecialGunNode());
    const char* const muzzles[] = {"FIRE_GUNA", "FIRE_GUNB", "FIRE_GUNC", "FIRE_GUND"};
    const char* const saws[] = {"CollGeo_SawA", "CollGeo_SawB", "CollGeo_SawC", "CollGeo_SawD"};
    // The gun and the tazer of a tentacle share one muzzle node, which hangs under that tentacle's
    // gun tip and so follows the tool wherever it is attached. The saw is found through its own
    // collision node.
    for (int i = 0; i < D::c_tentacleCount; ++i)
    {
        EXPECT_STREQ(body.GetGun(i)->GetMuzzle()->GetName(), muzzles[i]);
        EXPECT_EQ(body.GetTazer(i)->GetMuzzle(), body.GetGun(i)->GetMuzzle());
        EXPECT_EQ(body.GetGun(i)->GetMuzzle()->GetParent(), body.GetTool(i, D::Tool_GunTip));
        EXPECT_STREQ(body.GetMelee(i)->m_node->GetName(), saws[i]);
        EXPECT_FLOAT_EQ(body.GetGun(i)->GetHoldTime(), 0.15f);
        // Out with the gun tips: gun and tazer lent, the saw not.
        EXPECT_EQ(body.GetAim(i).m_tool, D::Tool_GunTip);
        EXPECT_EQ(body.GetTentacle(i)->GetTip(), body.GetTool(i, D::Tool_GunTip));
        EXPECT_TRUE(body.GetGun(i)->IsInitialised());
        EXPECT_TRUE(body.GetTazer(i)->IsInitialised());
        EXPECT_FALSE(body.GetMelee(i)->m_initialised);
        // Lent to the creature now in play, on the first entry as on any.
        ASSERT_NE(body.GetGun(i)->GetWeapon(), nullptr);
        EXPECT_EQ(body.GetGun(i)->GetWeapon()->GetOwnerCreature(), &m_creature);
        EXPECT_EQ(body.GetTazer(i)->GetWeapon()->GetOwnerCreature(), &m_creature);
        EXPECT_EQ(body.GetTargetControl(i), body.GetGun(i)->GetAimControl());
    }
    // Index 4 is past the tentacles and must not wrap round to tentacle 0.
    EXPECT_NE(body.GetTargetControl(4), body.GetGun(0)->GetAimControl());
    EXPECT_TRUE(body.GetLeadGun()->IsInitialised());
}

TEST_F(ovActorDezevTest, TheHealthAfterInitialiseIsTheUnscaledHealthWhateverTheLevelsMultiplier)
{
    // The expected health has the difficulty's scale in it but not the level's multiplier. A body
    // that kept the multiplier would show twice this value in the 2.0 row and half of it in the
    // 0.5 row. Zero is the one multiplier that shows through, leaving no health.
    const float unscaled = ovInitialCreatureData::c_defaultHealth * ovDifficultyData::GetHealthScale(&m_creature);
    const ovMetaGameSubLevel saved = ovMetaGameTransientData::GetSubLevel();
    // Set before the whole level is read, so that the multiplier below is written for the level in
    // play.
    ovMetaGameTransientData::SetSubLevel(ovMetaGameTransientData::GetFirstSubLevel(3));
    const ovMetaGameLevel level = ovMetaGameTransientData::GetWholeLevel();
    const struct
    {
        float multiplier;
        float health;
    } cases[] = {{1.0f, unscaled}, {2.0f, unscaled}, {0.5f, unscaled}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        ovMetaGameTransientData::SetLevelDifficultyMultiplier(level, ovMetaGameDifficultyMultiplierType_CreatureHealth,
                                                              c.multiplier);
        // Dezev() is called afresh in each pass because the multiplier acts when the body is
        // initialised; a body kept from an earlier row would show that row's health.
        EXPECT_FLOAT_EQ(Dezev().GetHealth(), c.health) << c.multiplier;
    }
    ovMetaGameTransientData::SetLevelDifficultyMultiplier(level, ovMetaGameDifficultyMultiplierType_CreatureHealth,
                                                          1.0f);
    ovMetaGameTransientData::SetSubLevel(saved);
}

TEST_F(ovActorDezevTest, AKillingHitStopsTheCommandsAndRaisesTheDeathEventOnceAndOtherContactsDoNothing)
{
    D& body = Dezev();
    // Waiting starts before the first hit, so the count covers the whole test.
    ovEvent::WaitEvent("DezevDeadEvent", &m_dead);
    body.SetHealth(30.0f);
    // A hit needs both the 0x8 flag and a damage object. Each row leaves out one of them, and the
    // health must stay at 30.
    const struct
    {
        const char* name;
        uint32_t flags;
        bool damage;
        float after;
    } harmless[] = {{"no weapon flag", 0x1, true, 30.0f}, {"no damage object", 0x8, false, 30.0f}};
    for (const auto& c : harmless)
    {
        Hit(10.0f, c.flags, c.damage);
        EXPECT_FLOAT_EQ(body.GetHealth(), c.after) << c.name;
    }
    Hit(10.0f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 20.0f);
    EXPECT_EQ(m_dead.m_count, 0);

    // Two commands are set running so that the killing hit has something to stop.
    body.StartMove(mlVector3D(50.0f, 0.0f, 0.0f));
    body.StartTurnOnSpot(false);
    ASSERT_TRUE(body.IsAnyCommandActive());
    // 25 against the 20 left would give -5; the health stops at 0.
    Hit(25.0f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 0.0f);
    EXPECT_EQ(m_dead.m_count, 1);
    EXPECT_FALSE(body.IsAnyCommandActive());
    // Hits on a body already at 0 must not raise the event again, since a listener would count a
    // second death.
    Hit(25.0f);
    Hit(25.0f, 0x8, false);
    EXPECT_EQ(m_dead.m_count, 1);
}

TEST_F(ovActorDezevTest, WithNoHealthLeftTheUpdateRunsNothing)
{
    D& body = Dezev();
    body.StartSpecific(1);
    // Setting the health directly does not stop the commands as a killing hit does, so special 1
    // stays started but frozen in state 0. Raising the health to 5 lets the same attack go on to
    // state 1.
    body.SetHealth(0.0f);
    // Both bits are set by hand so that their clearing can be seen after one step without health.
    body.GetCloakNode()->SetAttribute(0x3, true);
    StepAll();
    // The commands were not updated; the cloak is let go all the same.
    auto& crossing = *static_cast<ovAttack_CrossingLaser*>(body.GetSpecial(1));
    EXPECT_EQ(crossing.GetState(), 0);
    EXPECT_EQ(body.GetCloakNode()->GetAttributes() & 0x3u, 0u);
    EXPECT_FLOAT_EQ(body.GetTemporal().m_accumulator, 0.0f);
    body.SetHealth(5.0f);
    StepAll();
    EXPECT_EQ(crossing.GetState(), 1);
    EXPECT_GT(body.GetTemporal().m_accumulator, 0.0f);
}

TEST_F(ovActorDezevTest, UninitialiseGivesEveryWeaponBackAndASecondLendingShootsAgain)
{
    D& body = Dezev();
    // With the saw out on tentacle 1, its melee weapon is lent as well, so giving back is tested
    // for either tool.
    body.SetTentacleTool(1, D::Tool_Saw);
    body.Uninitialise();
    for (int i = 0; i < D::c_tentacleCount; ++i)
    {
        EXPECT_FALSE(body.GetGun(i)->IsInitialised()) << i;
        EXPECT_FALSE(body.GetTazer(i)->IsInitialised()) << i;
        EXPECT_FALSE(body.GetMelee(i)->m_initialised) << i;
        EXPECT_EQ(body.GetAim(i).m_tool, D::Tool_None);
        // Both tools go back under the tool box on each tentacle, whichever was out, so that the
        // next lending starts from the same arrangement.
        EXPECT_EQ(body.GetTool(i, D::Tool_Saw)->GetParent(), body.GetToolBox());
        EXPECT_EQ(body.GetTool(i, D::Tool_GunTip)->GetParent(), body.GetToolBox());
    }
    EXPECT_FALSE(body.GetSpecialGun()->IsInitialised());
    EXPECT_FALSE(body.GetLeadGun()->IsInitialised());
    // The managers are asked too, because a body could forget its weapon while the weapon still
    // names the creature as owner.
    for (W::WeaponType type : {W::WeaponType_DezevCaronaProjectile, W::WeaponType_DezevGreenProjectile,
                               W::WeaponType_DezevFireyProjectile, W::WeaponType_QueenMelee})
    {
        ovTest::RecordingWeaponManager* manager = ovTest::RecordingWeapons::Manager(type);
        for (int32_t i = 0; i < manager->GetWeaponCount(); ++i)
            EXPECT_EQ(manager->Weapon(i)->GetOwnerCreature(), nullptr) << type << " " << i;
    }

    body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
    // Each shot is a held trigger: its first round leaves in the next update.
    for (int i = 0; i < D::c_tentacleCount; ++i)
    {
        EXPECT_TRUE(body.GetGun(i)->IsInitialised()) << i;
        // The two counts are added because either type counts as a shot of the tentacle.
        const int before = Fired(W::WeaponType_DezevCaronaProjectile) + Fired(W::WeaponType_DezevGreenProjectile);
        body.ShootTentacle(i);
        StepAll();
        EXPECT_GT(Fired(W::WeaponType_DezevCaronaProjectile) + Fired(W::WeaponType_DezevGreenProjectile), before) << i;
    }
}

TEST_F(ovActorDezevTest, WithoutAnAfterImageArchiveTheFrameEffectFindersAnswerNone)
{
    // Null is a normal answer here and not a fatal error, so callers have to check for it.
    EXPECT_EQ(D::FindFrameColorTransform(), nullptr);
    EXPECT_EQ(D::FindFrameTransform(), nullptr);
}

TEST_F(ovActorDezevTest, TheFactoryMakesItByName)
{
    // The maker table must be filled before it can be asked for the name.
    ovRegisterActorKinds();
    ASSERT_TRUE(ovActorFactory::HasMaker(ovActorFactory::c_NameDezev));
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(ovActorFactory::c_NameDezev));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeInfo(), OV_TYPEID(ovActorDezev));
}

TEST_F(ovActorDezevTest, ALevelsPoolNamingItMakesTheBody)
{
    Write("host/dezevpool.pol", "~PoolData\n{\n\t1\n\t\"ovActorDezev\" 1\n}\n");
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    // No agent's model here: the pool holds no player body.
    ovMetaGameTransientData::Startup();
    ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(0));
    {
        // The inner block destroys the pool before Shutdown and before the game context is reset.
        ovActorPool pool("dezevpool");
        ovActorBase* body = pool.GetActorFromPool(ovActorFactory::c_NameDezev);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetTypeInfo(), OV_TYPEID(ovActorDezev));
        // The pool holds one body and makes no more on demand: while the first is out, a second
        // request gets null.
        EXPECT_EQ(pool.GetActorFromPool(ovActorFactory::c_NameDezev), nullptr);
        pool.ReturnActorToPool(ovActorFactory::c_NameDezev, body);
    }
    ovMetaGameTransientData::Shutdown();
    ovTransientOptions::SetGameContext(ovGameContext_None);
}

TEST_F(ovActorDezevTest, AMissingNodeOrControllerIsFatalNamingIt)
{
    for (const char* part : {"TOOLBOX", "Saw_geo", "FIRE_GUN", "CollGeo_Saw", "Head", "ArticWristC", "TestCylA",
                             "TC2", "TDTOOL", "DECLOAK", "TALKLOOP", "TB_IK", "rightArm", "CLOAK_GOD"})
    {
        SCOPED_TRACE(part);
        // The statement runs in a child process, so the bed's own model is not replaced. The fatal
        // text goes to stderr, where the matcher looks. Names such as FIRE_GUN and CollGeo_Saw
        // stand without the tentacle's letter, so the message gives the stem and not FIRE_GUNA.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                m_dezevModel = std::make_unique<ovTest::DezevModel>(1.0f, part);
                D body;
                body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
            },
            std::string(part) + " missing from AnimProto_Dezev");
    }
}

} // namespace dezevBodyTest
