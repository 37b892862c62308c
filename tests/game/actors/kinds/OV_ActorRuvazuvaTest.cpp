// The Ruvazuva's body on a test model (the pivot "Fulcrum" carrying the shield and both muzzles) with
// its lasers on a recording weapon manager and the sound system started: what the raised shield turns
// aside, the pain cry every 15 wounding hits, the two attacks and their readiness, the shield's
// callback, the hover clip's speed, the shots from the creature's data and the move's drawn factor.

#include "game/actors/kinds/OV_ActorRuvazuva.h"

#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_AttackSalvoSwing.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_MoveRuvazuva.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/kinds/OV_RuvazuvaShield.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundNode.h"

#include <gtest/gtest.h>

namespace ruvazuvaBodyTest
{

using W = ovWeaponSystem;

// Adds a laser weapon manager and a model with a right and a left muzzle to the shared bed. Sounds
// are checked by watching the global id of one-shot sounds: a test notes it, acts, and then
// compares both how far it moved and which sound came last.
class ovActorRuvazuvaTest : public ovTest::EnemyBodyBed<ovActorRuvazuva>
{
protected:
    ovActorRuvazuvaTest() : EnemyBodyBed("ovActorRuvazuva") {}
    void BeforeStart() override
    {
        WriteText({{"Ruvazuva_Hurt", {"hurt"}},
                   {"Ruvazuva_Die", {"die"}},
                   {"Ruvazuva_Fire2", {"fire"}},
                   {"Ruvazuva_Patrol", {"hum"}},
                   {"Ruvazuva_Shield", {"shield"}},
                   {"Ruvazuva_Shield_Impact", {"ping"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        m_weapons.Start({W::WeaponType_RuvazuvaLaser}, 1, 1, 2);
        // RFIRE and LFIRE mirror each other across the pivot at y -0.4 and 0.4, one muzzle for
        // each gun.
        m_model = std::make_unique<ovTest::EnemyTestModel>(
            "Ruvazuva",
            std::initializer_list<ovTest::EnemyTestModel::Node>{
                {"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.5f)},
                {"RFIRE", "Fulcrum", mlVector3D(0.4f, -0.4f, 0.0f)},
                {"LFIRE", "Fulcrum", mlVector3D(0.4f, 0.4f, 0.0f)}},
            std::initializer_list<ovTest::EnemyTestModel::Clip>{{"HOVER", 1.0f},
                                                                {"BOTHSHOOTLOOP", 0.5f},
                                                                {"DRAWR", 0.5f},
                                                                {"SHOOTLOOPR", 0.5f},
                                                                {"SHOOTLOOPL", 0.5f},
                                                                {"SHOOTSWITCHRL", 0.5f},
                                                                {"WAIT", 1.0f},
                                                                {"DIE", 1.0f}});
    }
    // The last one-shot sound started, 0 for none.
    static uint32_t LastSound()
    {
        const ovSoundNode* node = OneShotNode(ovOneShotSoundPlayer::s_uniqueID - 1);
        return node != nullptr ? static_cast<uint32_t>(node->GetSoundID()) : 0u;
    }
};

TEST_F(ovActorRuvazuvaTest, TheRaisedShieldTurnsShotsAsideWithAPingAndHidesTheBodyFromTargeting)
{
    ovActorRuvazuva& body = InPlay();
    EXPECT_TRUE(body.ValidTarget());
    // Number 3 is reported ready as well, although the next lines show that starting a number
    // other than 0 raises no shield.
    EXPECT_TRUE(body.IsSpecificReady(3));
    body.StartSpecific(1);
    EXPECT_FALSE(body.IsSpecificActive(0)) << "only number 0 is the shield";
    body.StartSpecific(0);
    ASSERT_TRUE(body.IsSpecificActive(0));
    EXPECT_FALSE(body.IsSpecificActive(1));
    EXPECT_FALSE(body.ValidTarget());

    // Health and sound id are noted before the shot, so the checks can show that the shield took
    // it whole: no health lost and exactly one sound, the ping.
    const float health = body.GetHealth();
    const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
    HitDownTo(0.5f);
    EXPECT_EQ(body.GetHealth(), health);
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, 1u);
    EXPECT_EQ(LastSound(), static_cast<uint32_t>(ovSoundList::Ruvazuva_Shield_Impact));

    // Lowered once fully up, the shield lets the next shot through.
    for (int i = 0; i < 12; ++i)
        body.GetShield()->Update();
    body.StopSpecific(0);
    EXPECT_FALSE(body.IsSpecificActive(0));
    EXPECT_TRUE(body.ValidTarget());
    HitDownTo(0.5f);
    // HitDownTo takes a fraction of full health. The same shot that did nothing against the shield
    // now leaves half.
    EXPECT_FLOAT_EQ(body.GetHealth(), 0.5f * body.GetMaxHealth());
    // Out of play the shield drops at once.
    body.StartSpecific(0);
    body.Uninitialise();
    EXPECT_EQ(body.GetShield()->GetShieldState(), ovRuvazuvaShield::ShieldState_Inactive);
}

TEST_F(ovActorRuvazuvaTest, TheFirstSixteenthAndThirtyFirstWoundingHitsCryOutAndTheKillingHitDoesNot)
{
    for (int life = 0; life < 2; ++life)
    {
        SCOPED_TRACE(life);
        ovActorRuvazuva& body = InPlay();
        std::vector<int> cries;
        // Each hit takes two hundredths of full health, so hit 35 still leaves 0.3 and every hit
        // in this loop wounds without killing.
        for (int hit = 1; hit <= 35; ++hit)
        {
            // Noted anew for each hit, so that a cry can be assigned to the hit that caused it. A
            // hit that leaves the id unchanged was silent.
            const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
            HitDownTo(1.0f - 0.02f * static_cast<float>(hit));
            if (ovOneShotSoundPlayer::s_uniqueID != before)
            {
                EXPECT_EQ(LastSound(), static_cast<uint32_t>(ovSoundList::Ruvazuva_Hurt)) << hit;
                cries.push_back(hit);
            }
        }
        // The first hit cries and then every fifteenth one after it: 1, 1 + 15 = 16 and 16 + 15 =
        // 31.
        EXPECT_EQ(cries, (std::vector<int>{1, 16, 31}));
        // Hit 45 would cry: the one that kills does not.
        for (int hit = 36; hit < 45; ++hit)
            HitDownTo(1.0f - 0.02f * static_cast<float>(hit));
        const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
        HitDownTo(0.0f);
        ASSERT_TRUE(body.GetDeath()->IsActive());
        // The killing hit starts one sound in all, and it is the death's, so no pain cry can be
        // hidden underneath it.
        EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, 1u);
        EXPECT_EQ(LastSound(), static_cast<uint32_t>(ovSoundList::Ruvazuva_Die));
        body.Uninitialise();
    }
}

TEST_F(ovActorRuvazuvaTest, AttackZeroFiresBothGunsOthersTheSalvoAndEveryNumberAimsBoth)
{
    ovActorRuvazuva& body = InPlay();
    const mlVector3D aim(8.0f, -3.0f, 1.0f);
    // The aim is set on target 0 alone; the attacks below pass it on to both guns when they start.
    body.GetTargetControl(0)->SetInterest(aim);
    EXPECT_EQ(body.GetTargetControl(1), body.GetTargetControl(0));

    // Attack 2 aims both guns and starts nothing.
    body.StartAttack(2);
    // Both guns must have taken over the point although no attack began. Only x and y are compared
    // here.
    for (bool right : {true, false})
    {
        const mlVector3D aimed = *body.GetGun(right)->GetAimControl()->GetInterestPositionAbsolute();
        EXPECT_NEAR(aimed.x, aim.x, 1e-5f);
        EXPECT_NEAR(aimed.y, aim.y, 1e-5f);
    }
    EXPECT_FALSE(body.GetBothGuns()->IsActive());
    EXPECT_FALSE(body.GetSalvo()->IsActive());

    // Attack 1 is the salvo; attack 2 reports it.
    ASSERT_TRUE(body.IsAttackReady(1));
    body.StartAttack(1);
    EXPECT_TRUE(body.GetSalvo()->IsActive());
    // Number 2 can report the salvo but cannot start or stop it, so code that ends the salvo has
    // to use number 1.
    EXPECT_TRUE(body.IsAttackActive(2));
    EXPECT_FALSE(body.IsAttackActive(0));
    // A running salvo makes a second start of the same attack unavailable.
    EXPECT_FALSE(body.IsAttackReady(1));
    body.StopAttack(2);
    EXPECT_TRUE(body.GetSalvo()->IsActive()) << "attack 2 stops nothing";
    StepWhile([&] { return body.IsAttackActive(1); }, 200);
    // The count runs on through the test: the salvo brings it from 0 to 2, and firing both guns
    // adds two more for the 4 checked further down.
    EXPECT_EQ(Fired(W::WeaponType_RuvazuvaLaser), 2);

    ASSERT_TRUE(body.IsAttackReady(0));
    body.StartAttack(0);
    EXPECT_TRUE(body.IsAttackActive(0));
    EXPECT_FALSE(body.IsAttackActive(1));
    StepWhile([&] { return body.IsAttackActive(0); }, 200);
    EXPECT_EQ(Fired(W::WeaponType_RuvazuvaLaser), 4);

    // A moving body does not attack.
    body.SetGlobalSpeedScale(1.0f);
    body.StartMove(mlVector3D(20.0f, 0.0f, 0.0f));
    // Asserted first, because the refusal that follows only means something if the body is really
    // moving.
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_FALSE(body.IsAttackReady(0));
}

TEST_F(ovActorRuvazuvaTest, NoAttackIsReadyWhileEitherGunLacksARequest)
{
    // A gun keeps a request it has cached; every other ask is refused while the weapons refuse.
    struct Case
    {
        const char* name;
        bool rightHolds;
        bool leftHolds;
        bool refuse;
        bool ready;
    } const cases[] = {{"both granted", false, false, false, true},
                       {"only the right holds one", true, false, true, false},
                       {"only the left holds one", false, true, true, false},
                       {"both hold one", true, true, true, true},
                       {"neither", false, false, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovActorRuvazuva& body = InPlay();
        // Requests are cached while the weapons still grant them. Once refusal is switched on
        // below, a gun without a cached request can no longer get one, which is how a single
        // missing gun is produced.
        if (c.rightHolds)
            body.GetGun(true)->CacheFireRequest();
        if (c.leftHolds)
            body.GetGun(false)->CacheFireRequest();
        ovTest::RecordingWeapon::s_refuse = c.refuse;
        // Both attacks need both guns, the salvo included, so the two answers must agree in every
        // case. With only the right gun holding a request, the left one's question is refused and
        // neither attack is ready.
        EXPECT_EQ(body.IsAttackReady(0), c.ready);
        EXPECT_EQ(body.IsAttackReady(1), c.ready);
        // The flag is static and would carry over into the next case and into other tests. The
        // checks above do not abort on failure, so this line is reached either way.
        ovTest::RecordingWeapon::s_refuse = false;
        body.Uninitialise();
    }
}

TEST_F(ovActorRuvazuvaTest, TheShieldsCallbackMarksTheBodyHurtAndABareCallbackDoesNothing)
{
    ovActorRuvazuva& body = InPlay();
    // One step lets any earlier hurt mark expire, so that the mark seen at the end can only come
    // from the callback.
    Step();
    ASSERT_FALSE(body.WasHurtLastFrame());
    // The general callback is given the same owner, which shows that having an owner is not
    // enough: the marking is done by the body's own callback.
    ovShieldOwnerCallBack<ovActorRuvazuva> bare;
    bare.SetOwner(&body);
    bare.CollisionCallBack();
    EXPECT_FALSE(body.WasHurtLastFrame());
    // Confirms that the shield holds the body's callback before calling through it, so the next
    // call takes the path a real shield hit would.
    ASSERT_EQ(body.GetShield()->GetTraits().m_ownerCallback, &body.GetShieldCallBack());
    body.GetShield()->GetTraits().m_ownerCallback->ShieldHit(nullptr);
    EXPECT_TRUE(body.WasHurtLastFrame());
}

TEST_F(ovActorRuvazuvaTest, ItsRecordsFollowTheCreaturesDataTheSpeedScaleAndTheRandomSequence)
{
    // From the sequence's state 0 the move draws 1 + 0.3 x 13867 / 65535.
    SetNextRandom(13867);
    ovActorRuvazuva& body = InPlay();
    EXPECT_FLOAT_EQ(body.GetMoveRecord()->m_speedFactor, 1.0634791f);

    // The shots come from the creature's data, not scaled by the difficulty.
    EXPECT_EQ(body.GetBothGunsRecord()->m_shotCount, 1);
    body.Uninitialise();
    ovInitialCreatureData data;
    data.SetInteger(ovInitialCreatureData::DataElementClipSize, 4);
    m_creature.SetCreatureData(&data);
    // The same body is initialised again rather than rebuilt, which shows that the shot counts are
    // read anew for each life and not fixed at construction.
    body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
    // The 4 arrives unchanged in both records.
    EXPECT_EQ(body.GetBothGunsRecord()->m_shotCount, 4);
    EXPECT_EQ(body.GetSalvoRecord()->m_shotCount, 4);
    m_creature.SetCreatureData(nullptr);

    // The hover clip loops at half the speed scale; the body is a quarter larger; the shield sits on
    // the pivot, sized to the body.
    bkAnimationController* hover = Clip("HOVER");
    EXPECT_TRUE(hover->IsPlaying());
    // Changing the scale during play reaches the clip that is already looping: 1.6 x 0.5 = 0.8.
    body.SetGlobalSpeedScale(1.6f);
    EXPECT_FLOAT_EQ(hover->GetPlaybackSpeed(), 0.8f);
    EXPECT_FLOAT_EQ(body.GetActor()->GetScale(), 1.25f);
    // The radius grows with the body: 1.15 x 1.25 = 1.4375.
    EXPECT_FLOAT_EQ(body.GetShield()->GetTraits().m_radius, 1.15f * 1.25f);
    EXPECT_EQ(body.GetShield()->GetParent(), body.GetActor()->FindNode("Fulcrum"));
    mlVector3D target;
    ASSERT_TRUE(body.GetTargetPosition(0, target));
    EXPECT_FLOAT_EQ(target.z, body.GetPosition().z + 1.75f);
    // A handle other than 0 means that the hover sound has been started.
    EXPECT_NE(body.GetHoverSound(), 0u);
}

TEST_F(ovActorRuvazuvaTest, TheActorFactoryMakesIt)
{
    // Makers must be registered before the factory is asked for a name. The prototype name then
    // shows that the right kind of body was built.
    ovRegisterActorKinds();
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorRuvazuva")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Ruvazuva"));
}

} // namespace ruvazuvaBodyTest
