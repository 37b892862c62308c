// The Kelortian's bomb drop: a free bomb loaded into the request, and the bomb leaving at the bomber's own
// velocity (its saucer move's, on its test model) plus one unit per second along the muzzle's X axis (the
// drop alone for any other owner).
#include "game/enemyweapons/OV_KelortianBomb.h"

#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/actors/commands/OV_MoveFlying.h"
#include "game/actors/kinds/OV_ActorKelortian.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_KelortianBombVisuals.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelortianbombtest
{

using W = ovWeaponSystem;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// One level; the bomb weapon has no traits, and the bombs keep their parts' defaults.
std::string BombText()
{
    return "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "1") +
           "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "0") + "}\n";
}

// There are two sources of bombs: Lend and Drop work with the pool of the weapon manager, while
// Bomb makes one owned by the fixture, outside that pool, with a splash radius of the test's
// choice.
class ovKelortianBombTest : public ovTest::GameFolder
{
protected:
    // Managers start before the objects that rely on them, and TearDown largely undoes this in
    // reverse. A new manager belongs in both, at matching places.
    void SetUp() override
    {
        GameFolder::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        // The bomb's drop sound: the players need the sounds' classes, not a sound list.
        ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
        ovSoundList::SetSoundIDNames();
        ovSoundZoneManager::Startup();
        ovOneShotSoundPlayer::Startup();
        m_model.reset(ovTest::NewKelortianModel());
        W::RemoveManagerMaker(W::GetManagerClassName(W::WeaponType_KelortianBomb));
        W::Startup();
        const std::string name = W::GetWeaponName(W::WeaponType_KelortianBomb);
        // The weapon's name serves as both folder and file name, and the file has to be written
        // before InitWeaponManager is called.
        Write("host/weapons/" + name + "/" + name + ".txt", BombText());
        // Three weapons but only two bombs, so a third weapon can be lent and still find nothing
        // to load. The test without a free bomb depends on this difference.
        m_details = {3, 2};
        W::InitWeaponManager(W::WeaponType_KelortianBomb, &m_details);
        m_muzzle.SetParent(&m_root);
        m_muzzle.SetPosition(mlVector3D(1.0f, 2.0f, 9.0f));
        // The muzzle's X axis points along +y.
        m_muzzle.SetOrientation(mlQuaternionFromVectorRotation(mlVectorX, mlVectorY));
    }
    void TearDown() override
    {
        // The record and the bomb are released here because the fixture's destructor runs after
        // TearDown, when the managers shut down below would already be gone.
        m_record.reset();
        m_bomb.reset();
        m_muzzle.SetParent(nullptr);
        W::Shutdown();
        // The test model has to go while the animation manager and the scene node factory are
        // still running.
        m_model.reset();
        ovOneShotSoundPlayer::Shutdown();
        ovSoundZoneManager::Shutdown();
        // This pairs with the sound table allocated in SetUp, and comes after the sound players
        // and zones have been shut down.
        ovSoundList::DestroyAllSoundProperties();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        GameFolder::TearDown();
    }

    // The weapon belongs to the manager, not to the caller. It goes back through ReleaseWeapon or
    // stays lent until the weapon system shuts down.
    ovKelortianBomb* Lend(ovCreatureBase* owner)
    {
        ovWeaponManagerBase* manager = W::GetWeaponManager(W::WeaponType_KelortianBomb);
        return static_cast<ovKelortianBomb*>(manager->GetWeapon(owner, 0, &m_muzzle));
    }
    // The velocity the dropped bomb leaves with.
    mlVector3D Drop(ovKelortianBomb& weapon)
    {
        // Asking for the request is what loads a bomb: it takes a free one and marks it reserved.
        // Firing then launches that bomb and empties the request.
        ovWeaponFireRequestBase* request = weapon.GetFireRequest();
        EXPECT_NE(request, nullptr);
        auto* bomb = static_cast<ovKelortianBombProjectile*>(request != nullptr ? request->GetProjectile() : nullptr);
        // An EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value. A missing bomb therefore ends here with a zero velocity instead of a null
        // dereference.
        if (bomb == nullptr)
            return mlVector3DZero;
        EXPECT_EQ(bomb->GetState(), ovProjectileState_Reserved);
        EXPECT_TRUE(weapon.FireWeaponPrimary(request));
        EXPECT_EQ(bomb->GetState(), ovProjectileState_InFlight);
        ExpectNear(bomb->GetPosition(), mlVector3D(1.0f, 2.0f, 9.0f));
        // After firing, the request no longer holds the bomb, so the next ask has to load another.
        EXPECT_EQ(request->GetProjectile(), nullptr);
        // The velocity is copied out before Cleanup ends the flight.
        const mlVector3D velocity = bomb->GetVelocity();
        // The flight is ended by hand, because the pool has two bombs and the velocity test drops
        // four in turn.
        bomb->Cleanup();
        return velocity;
    }

    // A bomb of its own with a splash of the radius, dropped by the weapon from 5 up.
    ovKelortianBombProjectile& Bomb(ovWeaponBase* weapon, float radius = 2.0f)
    {
        // The assignment destroys the previous bomb while its record still exists. A reference
        // from an earlier call, and the splash reached through it, are invalid from here on.
        m_bomb = std::make_unique<ovKelortianBombProjectile>();
        m_record.reset(static_cast<ovAreaEffectProjectileStaticData*>(m_bomb->GetStaticDataStruct()));
        // The radius sits in the logic record nested inside the area effect record, and has to be
        // changed before the bomb is constructed from it.
        static_cast<ovKelortianBombLogicStaticData*>(m_record->m_areaEffect->m_logic)->m_damageRadius = radius;
        m_bomb->ConstructFromStaticData(m_record.get());
        // The weapon may be null; the tests that don't look at the owner pass nullptr.
        m_bomb->Setup(weapon, mlVector3D(0.0f, 0.0f, 5.0f), mlQuaternionIdentity);
        return *m_bomb;
    }
    // This follows m_bomb, so after a second call of Bomb it gives the new bomb's splash.
    ovKelortianBombAreaEffect& Splash() const
    {
        return *static_cast<ovKelortianBombAreaEffect*>(m_bomb->GetAreaEffect());
    }
    static void Touch(ovProjectileBase& bomb, void* other, const mlVector3D& at)
    {
        // The contact is handed straight to the bomb's handler. The creature travels as the user
        // data, which is how the bomb can tell its own bomber from anyone else.
        plxCollisionNode::ObjectCollisionData data{bomb.GetCollisionNode(), at, mlVectorZ, other, 4, nullptr};
        bomb.GetCollisionHandler()->HandleObjectCollision_Internal(&data);
    }
    // The sound of each one-shot id started since the mark.
    static std::vector<ovSoundList::soundIDlist> SoundsSince(uint32_t mark)
    {
        // Ids are walked upward from the mark, so the sounds come back in the order they started.
        // A node reused since then holds a later id, and its earlier sound is not reported.
        std::vector<ovSoundList::soundIDlist> played;
        for (uint32_t id = mark; id < ovOneShotSoundPlayer::s_uniqueID; ++id)
            for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
                if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == id)
                    played.push_back(ovOneShotSoundPlayer::Node(i).GetSoundID());
        return played;
    }

    std::unique_ptr<ovKelortianBombProjectile> m_bomb;
    std::unique_ptr<ovAreaEffectProjectileStaticData> m_record;
    // A member rather than a local, since the manager is given its address in SetUp.
    ovWeaponSystem::ManagerStartupDetails m_details{};
    spSceneNode m_root;
    spSceneNode m_muzzle;
    std::unique_ptr<ovTest::EnemyTestModel> m_model;
};

TEST_F(ovKelortianBombTest, ABombLeavesAtTheBombersVelocityPlusTheDrop)
{
    // The owner text is more than a label: the test searches it to decide which body the owner
    // gets, so rewording a case can change what it checks.
    struct Case
    {
        const char* owner;
        bool moving;
    };
    // The drop is one unit per second along the muzzle's X axis, which SetUp turned to +y.
    const mlVector3D drop(0.0f, 1.0f, 0.0f);
    // In the last two cases the Kelortian also moves but is not the owner's body, so any of its
    // velocity turning up in the bomb would fail the test.
    for (const Case& c : {Case{"a Kelortian at rest", false}, Case{"a moving Kelortian", true},
                          Case{"another body", true}, Case{"no body", true}})
    {
        SCOPED_TRACE(c.owner);
        ovActorKelortian kelortian;
        // A saucer on its way to a far point, a few steps into its run.
        if (c.moving)
        {
            kelortian.GetMove()->Start(mlVector3D(40.0f, -10.0f, 5.0f), 1.0f, 1.0f);
            for (int i = 0; i < 10; ++i)
                kelortian.GetMove()->Update(1.0f / 30.0f);
            // Guards the moving cases: with a saucer still at rest, the expected value would
            // shrink to the drop alone and the sum would go untested.
            ASSERT_GT(kelortian.GetVelocity().Magnitude(), 0.5f);
        }
        ovTest::PoolBody other;
        ovTest::RecordingCreature owner;
        const bool bomber = std::string(c.owner).find("Kelortian") != std::string::npos;
        if (bomber)
            owner.UseBody(&kelortian);
        else if (std::string(c.owner) == "another body")
            owner.UseBody(&other);
        ovKelortianBomb* weapon = Lend(&owner);
        ASSERT_NE(weapon, nullptr);
        ExpectNear(Drop(*weapon), bomber ? kelortian.GetVelocity() + drop : drop);
        // The manager has three weapons and the loop borrows four times. The owner is also a local
        // that ends with this pass.
        W::GetWeaponManager(W::WeaponType_KelortianBomb)->ReleaseWeapon(weapon);
    }
}

TEST_F(ovKelortianBombTest, WithoutAFreeBombNothingIsLoadedOrFired)
{
    ovTest::RecordingCreature owner;
    ovKelortianBomb* weapon = Lend(&owner);
    ovKelortianBomb* second = Lend(&owner);
    ovWeaponFireRequestBase* first = weapon->GetFireRequest();
    ASSERT_NE(first, nullptr);
    // The second weapon takes the last free bomb, so the pool is now empty although neither bomb
    // has been fired.
    ASSERT_NE(second->GetFireRequest(), nullptr);
    // Both bombs are loaded: a third ask finds none.
    ovKelortianBomb* third = Lend(&owner);
    EXPECT_EQ(third->GetFireRequest(), nullptr);
    // GetFireRequest answers null here, so the empty request object is fetched directly to show
    // that firing it is refused.
    EXPECT_FALSE(third->FireWeaponPrimary(third->GetFireRequestObject()));
    // Asking again gives the held bomb back before loading one.
    EXPECT_NE(weapon->GetFireRequest(), nullptr);
    // The repeated ask gave back one bomb and took one, so both are still held. Had it loaded
    // before giving back, it would have found none free.
    EXPECT_EQ(third->GetFireRequest(), nullptr);
}

using State = ovAreaEffectProjectileBase::AreaEffectState;

TEST_F(ovKelortianBombTest, ItPassesItsOwnBomberAndBurstsOnAnyoneElseWhereItTouches)
{
    ovTest::RecordingCreature bomber;
    ovTest::RecordingCreature player;
    ovKelortianBomb* weapon = Lend(&bomber);
    ovKelortianBombProjectile& bomb = Bomb(weapon);
    // The flying bomb is a harmless player's weapon; only the splash carries damage.
    EXPECT_EQ(bomb.GetCollisionNode()->GetTypeName(), ovCollisionEntity::c_strPlayerWeapon);
    // Without user data the flying bomb hands no damage to whatever it meets. After the burst, the
    // splash sphere carries the damage object instead.
    EXPECT_EQ(bomb.GetCollisionNode()->GetUserData(), nullptr);
    // The same contact as the next one except for the creature and the place, so the bomb flies on
    // because of who was touched.
    Touch(bomb, &bomber, mlVector3D(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(bomb.GetAreaEffectState(), State::AreaEffectState_InFlight);
    Touch(bomb, &player, mlVector3D(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(bomb.GetAreaEffectState(), State::AreaEffectState_GoneOff);
    // The bomb has moved from its start 5 up to the contact point, and the splash sphere is placed
    // there too.
    ExpectNear(bomb.GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
    plxCollisionNode* sphere = Splash().GetSplashNode();
    EXPECT_EQ(sphere->GetTypeName(), ovCollisionEntity::c_strAlienWeapon);
    EXPECT_FALSE(sphere->IsDisabled());
    ExpectNear(sphere->GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
    // Radius 2: the unit sphere scaled by 2.
    EXPECT_EQ(sphere->GetScale(), 2.0f);
    EXPECT_EQ(sphere->GetUserData(), Splash().GetDamage());
    // The damage names the weapon that dropped the bomb.
    EXPECT_EQ(Splash().GetDamage()->GetOwnerWeapon(), weapon);
    // The flying node is switched off by the burst, leaving only the splash sphere to collide.
    EXPECT_TRUE(bomb.GetCollisionNode()->IsDisabled());
    // The world bursts it as well.
    ovKelortianBombProjectile& again = Bomb(weapon);
    plxCollisionNode::WorldCollisionData ground{again.GetCollisionNode(), mlVector3D(4.0f, 0.0f, 0.0f), mlVectorZ, 0,
                                                nullptr};
    // Ground contacts arrive through a separate handler, without a creature, and lead to the same
    // burst at the contact point.
    again.GetCollisionHandler()->HandleWorldCollision_Internal(&ground);
    EXPECT_EQ(again.GetAreaEffectState(), State::AreaEffectState_GoneOff);
    ExpectNear(Splash().GetPosition(), mlVector3D(4.0f, 0.0f, 0.0f));
}

TEST_F(ovKelortianBombTest, TheSplashLastsTwoStepsWhateverTheirLength)
{
    // From two thousandths of a second to ten seconds in total: the splash's life is counted in
    // updates, not in time.
    for (const float dt : {0.001f, 1.0f / 30.0f, 5.0f})
    {
        SCOPED_TRACE(dt);
        ovKelortianBombProjectile& bomb = Bomb(nullptr);
        bomb.TriggerAreaEffect(mlVector3D(0.0f, 0.0f, 1.0f));
        // The first update keeps the sphere enabled and answers true. The second disables it,
        // takes it out of the scene and answers false.
        EXPECT_TRUE(bomb.Update(dt));
        EXPECT_FALSE(Splash().GetSplashNode()->IsDisabled());
        EXPECT_FALSE(bomb.Update(dt));
        EXPECT_TRUE(Splash().GetSplashNode()->IsDisabled());
        EXPECT_EQ(Splash().GetSplashNode()->GetParent(), nullptr);
        bomb.Cleanup();
        EXPECT_EQ(bomb.GetAreaEffectState(), State::AreaEffectState_Idle);
    }
}

TEST_F(ovKelortianBombTest, TheDropSoundPlaysOnceASetupAndTheBurstSoundOnceABurst)
{
    using S = ovSoundList;
    // The mark has to be taken before the bomb is set up, because the setup itself starts the drop
    // sound.
    uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    ovKelortianBombProjectile& bomb = Bomb(nullptr);
    EXPECT_EQ(SoundsSince(mark), std::vector<S::soundIDlist>({S::Kelortian_Bomb_Drop}));
    mark = ovOneShotSoundPlayer::s_uniqueID;
    // Flying on must not start the drop sound again.
    for (int i = 0; i < 5; ++i)
        bomb.Update(1.0f / 30.0f);
    EXPECT_TRUE(SoundsSince(mark).empty());
    // The two updates after this cover the splash's whole life, so a sound started on each step
    // would appear more than once.
    bomb.TriggerAreaEffect(mlVector3D(0.0f, 0.0f, 1.0f));
    bomb.Update(1.0f / 30.0f);
    bomb.Update(1.0f / 30.0f);
    EXPECT_EQ(SoundsSince(mark), std::vector<S::soundIDlist>({S::Kelortian_Bomb_Explode}));
}

TEST_F(ovKelortianBombTest, ABombNeverSetUpCollidesWithNothing)
{
    // Constructed only, with neither record nor Setup, so the checks below see the state the
    // constructors leave.
    ovKelortianBombProjectile bomb;
    EXPECT_TRUE(bomb.GetCollisionNode()->IsDisabled());
    auto& splash = *static_cast<ovKelortianBombAreaEffect*>(bomb.GetAreaEffect());
    EXPECT_EQ(splash.GetProjectile(), &bomb);
    EXPECT_TRUE(splash.GetSplashNode()->IsDisabled());
    EXPECT_EQ(splash.GetSplashNode()->GetParent(), nullptr);
    EXPECT_EQ(splash.GetSplashNode()->GetUserData(), splash.GetDamage());
    // Without a record the logic keeps its default radius.
    EXPECT_EQ(splash.GetLogic()->GetRadius(), 0.025f);
}

TEST_F(ovKelortianBombTest, WithoutTheOneShotPlayerADropOrABurstStopsWithItsMessage)
{
    // The statement runs in a child process, so clearing s_instance there leaves this process's
    // player intact for the second half and for TearDown. The message is matched against the
    // child's error output, hence FatalToStderr.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            Bomb(nullptr);
        },
        "ovOneShotSoundPlayer not instantiated!\n");
    // This bomb is set up while the player still exists, so that in the child only the burst can
    // be what stops.
    ovKelortianBombProjectile& bomb = Bomb(nullptr);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            bomb.TriggerAreaEffect(mlVector3DZero);
        },
        "ovOneShotSoundPlayer not instantiated!\n");
}

} // namespace kelortianbombtest
