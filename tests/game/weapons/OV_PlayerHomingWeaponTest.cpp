// The player's homing weapon from a test-made prototype file: the fan of a shot, how the missiles
// share out a lock, the player's potential targets or nothing, and the layered fire sound.

#include "game/weapons/OV_PlayerHomingWeapon.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/player/OV_PlayerCreature.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_QuinHomingProjectile.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "render/scene/SP_SceneNode.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using ovTest::ValueLine;

// Homing records of the clip sizes, then one missile record (speed 10, range 100, radius 0.3).
std::string HomingPrototypeText(const std::vector<int32_t>& clips)
{
    // The count has to match the number of records that follow, so it is taken from the list. A
    // clip's place in the list is the weapon level that uses it.
    std::string text = "~WeaponAttributesBlock\n{\n" + ValueLine(1, "WeaponAttributeCount:", std::to_string(clips.size()));
    for (int32_t clip : clips)
        text += "\t~HomingWeaponFiringTraitsBlock\n\t{\n" + ValueLine(2, "ClipSize:", std::to_string(clip)) +
                ValueLine(2, "ClipReloadTime:", "0") + "\t}\n";
    // A single missile prototype serves every level. Acceleration and delay are 0, so the missiles
    // keep speed 10 and nothing holds back their steering.
    return text + "}\n~ProjectileBlock\n{\n" + ValueLine(1, "ProjectileCount:", "1") +
           "\t~HomingWeaponBlock\n\t{\n" + ValueLine(2, "HomingWeaponSpeed:", "10") +
           ValueLine(2, "HomingWeaponAcceleration:", "0") + ValueLine(2, "HomingWeaponRange:", "100") +
           ValueLine(2, "HomingWeaponTurnSpeed:", "5") + ValueLine(2, "HomingWeaponDelay:", "0") +
           "\t}\n\t~QuinHomingBlock\n\t{\n" + ValueLine(2, "HomingRadius:", "0.3") +
           "\t}\n\t~ConstantDamageBlock\n\t{\n" + ValueLine(2, "ConstantDamage:", "5") + "\t}\n}\n";
}

class ovPlayerHomingWeaponTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Homing_Attack", {"attack"}}, {"Homing_FullPower", {"full"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        plCollisionManager::Startup(64, 1024, 16, 8);
        // Levels 0 to 2: four, three and -1 missiles a shot.
        Write("host/weapons/QuinHoming/QuinHoming.txt", HomingPrototypeText({4, 3, -1}));
        // The prototype text has to be on the host before the weapon manager is set up from it.
        ovWeaponSystem::Startup();
        // The 12 is the number of missiles in the pool; the pool test counts on it when it
        // occupies ten and expects two more to launch.
        const ovWeaponSystem::ManagerStartupDetails details{1, 12};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_QuinHoming, &details);
        // Asserted below because the rest of the fixture goes through this pointer to reach the
        // missile store.
        m_manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinHoming)->AsProjectileManager();
        ASSERT_NE(m_manager, nullptr);
        m_player = std::make_unique<ovPlayerCreature>(nullptr);
        m_node.SetParent(&m_root);
        m_node.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
        // Made at level 0, so a test that does not set a level fires the clip of four.
        m_weapon = static_cast<ovPlayerHomingWeapon*>(m_manager->GetWeapon(m_player.get(), 0, &m_node));
        ASSERT_NE(m_weapon, nullptr);
        // The targets stand at (20, 0, 0) and (20, 10, 0), each with one target point 1 above its
        // place, so 0 is the only index that names a real point.
        for (int i = 0; i < 2; ++i)
        {
            m_targets[i] = std::make_unique<ovTest::RecordingCreature>(nullptr, "");
            m_targets[i]->PlaceAt(mlVector3D(20.0f, 10.0f * static_cast<float>(i), 0.0f));
            m_targets[i]->SetTargetPoints({mlVector3D(20.0f, 10.0f * static_cast<float>(i), 1.0f)});
        }
    }
    void TearDown() override
    {
        // The player goes while the weapon system that made its weapon is still up. The weapon
        // itself is the manager's and is not released here.
        m_player.reset();
        ovWeaponSystem::Shutdown();
        plCollisionManager::Shutdown();
        LayerFixture::TearDown();
    }

    // Fires with the request's lock; the missiles launched, in pool order.
    std::vector<ovQuinHomingProjectile*> Fire(ovCreatureBase* lock = nullptr, int32_t lockIndex = 0)
    {
        // Returns every missile still out from an earlier shot to the pool, so that the active
        // ones found afterwards belong to this shot alone.
        for (int32_t i = 0; i < m_manager->GetProjectileStore()->GetProjectileCount(); ++i)
            if (m_manager->GetProjectileStore()->GetProjectileAtIndex(i)->GetState() != ovProjectileState_Free)
                m_manager->GetProjectileStore()->GetProjectileAtIndex(i)->Cleanup();
        std::vector<ovQuinHomingProjectile*> missiles;
        ovWeaponFireRequestBase* request = m_weapon->GetFireRequest();
        // With no request there is no shot: the list is empty and m_fired keeps the value of the
        // shot before.
        if (request == nullptr)
            return missiles;
        request->SetTarget(lock);
        request->SetTargetOffsetIndex(lockIndex);
        // Kept apart from the list, because a shot can succeed without launching anything.
        m_fired = m_weapon->FireWeaponPrimary(request);
        for (ovProjectileBase* p = m_manager->GetProjectileStore()->GetFirstActiveProjectile(); p != nullptr;
             p = m_manager->GetProjectileStore()->GetNextActiveProjectile(p))
            missiles.push_back(static_cast<ovQuinHomingProjectile*>(p));
        return missiles;
    }
    // The heading in the horizontal plane, in degrees: the forward axis is turned by the missile's
    // orientation and its angle divided by pi / 180. A missile facing +y gives 90.
    static float Yaw(const ovProjectileBase& p)
    {
        const mlVector3D f = p.GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        return std::atan2(f.y, f.x) / 0.017453292f;
    }

    ovProjectileWeaponManagerBase* m_manager = nullptr;
    ovPlayerHomingWeapon* m_weapon = nullptr;
    std::unique_ptr<ovPlayerCreature> m_player;
    std::unique_ptr<ovTest::RecordingCreature> m_targets[2];
    spSceneNode m_root;
    spSceneNode m_node;
    bool m_fired = false;
};

} // namespace

TEST_F(ovPlayerHomingWeaponTest, ALockedTargetTakesEveryMissileOfTheFan)
{
    const std::vector<ovQuinHomingProjectile*> missiles = Fire(m_targets[1].get(), 0);
    ASSERT_TRUE(m_fired);
    ASSERT_EQ(missiles.size(), 4u);
    // The fan starts at -17.5 and steps by 35 / 4 = 8.75 for the clip of four. It is not
    // symmetrical: the last missile is at 8.75, not 17.5.
    const float yaws[] = {-17.5f, -8.75f, 0.0f, 8.75f};
    for (size_t i = 0; i < missiles.size(); ++i)
    {
        EXPECT_NEAR(Yaw(*missiles[i]), yaws[i], 0.51f) << i;
        // Limits the climb or dip of the start direction to a sine of 0.081, about 4.6 degrees.
        EXPECT_NEAR(missiles[i]->GetStartOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)).z, 0.0f, 0.081f);
        // The lock goes to all four missiles, unlike the sharing without one. The second creature
        // is used, so a default to the first would show.
        EXPECT_EQ(missiles[i]->GetTarget(), m_targets[1].get()) << i;
        EXPECT_EQ(missiles[i]->GetTargetIndex(), 0) << i;
        // Every missile uses the first prototype.
        EXPECT_EQ(missiles[i]->GetProjectileLevel(), 0);
    }
}

TEST_F(ovPlayerHomingWeaponTest, WithoutALockTheMissilesShareOutThePotentialTargets)
{
    // Level 1 has the clip of three, one missile more than there are targets.
    m_weapon->SetWeaponLevel(1);
    m_player->AddPotentialTarget(m_targets[0].get());
    m_player->AddPotentialTarget(m_targets[1].get());
    // The request's offset index when the shot moves on to the next target.
    const std::vector<ovQuinHomingProjectile*> missiles = Fire(nullptr, 7);
    ASSERT_EQ(missiles.size(), 3u);
    const struct
    {
        // The first missile takes target 0 at index 0. The second moves on to target 1 and carries
        // the request's 7, a value chosen only to be recognised. The third stays on target 1 with
        // index 0 again.
        int target;
        int32_t index;
    } expected[] = {{0, 0}, {1, 7}, {1, 0}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(missiles[i]->GetTarget(), m_targets[expected[i].target].get()) << i;
        EXPECT_EQ(missiles[i]->GetTargetIndex(), expected[i].index) << i;
    }
}

TEST_F(ovPlayerHomingWeaponTest, WithNoTargetsTheMissilesFlyStraight)
{
    const std::vector<ovQuinHomingProjectile*> missiles = Fire();
    ASSERT_EQ(missiles.size(), 4u);
    for (ovQuinHomingProjectile* missile : missiles)
    {
        // No lock was given and the player has no potential targets, so there is nothing to aim
        // at.
        EXPECT_EQ(missile->GetTarget(), nullptr);
        const mlVector3D start = missile->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        // Half a second at speed 10 is 5 units, far inside the range of 100, so the missile must
        // stay alive. With a turn speed of 5, any steering would show in the direction.
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(missile->Update(0.1f));
        const mlVector3D now = missile->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(now.x, start.x, 1e-4f);
        EXPECT_NEAR(now.y, start.y, 1e-4f);
        EXPECT_NEAR(now.z, start.z, 1e-4f);
    }
    // A clip below 1 launches nothing, but the shot goes off.
    m_weapon->SetWeaponLevel(2);
    // Level 2 has the clip of -1. The empty list and the true result belong together: no missile
    // was asked for, so none was missing.
    EXPECT_TRUE(Fire().empty());
    EXPECT_TRUE(m_fired);
    // The pool running out mid-shot stops it, false.
    m_weapon->SetWeaponLevel(0);
    // Marks ten of the twelve missiles as flying, which leaves two for a clip of four. Fire is not
    // used below because it would first return these ten to the pool.
    for (int32_t i = 0; i < 10; ++i)
        m_manager->GetProjectileStore()->GetProjectileAtIndex(i)->SetState(ovProjectileState_InFlight);
    ovWeaponFireRequestBase* request = m_weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    // Two missiles launch and the third finds none free. They are not taken back, so all 12 count
    // as active afterwards.
    EXPECT_FALSE(m_weapon->FireWeaponPrimary(request));
    EXPECT_EQ(m_manager->GetActiveProjectileCount(), 12);
}

TEST_F(ovPlayerHomingWeaponTest, TheLevelOneLayerIsLouderInAStolenSlot)
{
    const struct
    {
        int32_t level;
        // Only level 1 has a different volume in a stolen slot, 0.6 against 0.5. The pitch rises
        // by 0.2 a level: 1.0 at level 1, 1.4 at 3 and 1.8 at 5.
        float free, stolen, pitch;
    } cases[] = {{1, 0.5f, 0.6f, 1.0f}, {3, 0.8f, 0.8f, 1.4f}, {5, 1.0f, 1.0f, 1.8f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        m_weapon->SetWeaponLevel(c.level);
        // Silences the shots of the previous row so that its voices do not still hold the slots. A
        // voice of 0 means the slot has none to stop.
        for (int32_t slot = 0; slot < ovPlayerWeaponVoices::c_slotCount; ++slot)
            if (m_weapon->GetVoices().GetShotVoice(slot) != 0)
                OneShot().StopVoice(m_weapon->GetVoices().GetShotVoice(slot));
        // One shot more than there are slots: the fourth has to take slot 0 from the first.
        for (int i = 0; i < 4; ++i)
            m_weapon->PlayFireSound(mlVector3DZero);
        // Slots 0 to 2 free, then slot 0 stolen.
        for (int32_t slot : {1, 0})
        {
            // Slot 1 still holds the layer of the second shot, started in a free slot. Slot 0 now
            // holds that of the fourth, so the two volumes can be compared after one round of
            // shots.
            const ovSoundNode* layer = OneShotNode(m_weapon->GetVoices().GetLayerVoice(slot));
            ASSERT_NE(layer, nullptr) << slot;
            EXPECT_FLOAT_EQ(layer->GetEmitterVolume(), slot == 0 ? c.stolen : c.free) << slot;
            // The pitch depends on the level only and is the same in a free and a stolen slot.
            EXPECT_FLOAT_EQ(Voice(*layer).GetPitchBend(), c.pitch);
        }
    }
}
