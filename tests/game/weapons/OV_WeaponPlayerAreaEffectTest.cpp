// The player's grenade weapon on the disc's own prototype file: the grenade its request reserves, the
// throw (speed, tilt, spin from three draws), the request given back, the layered fire sound and the
// refusals.

#include "game/weapons/OV_WeaponPlayerAreaEffect.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_QuinGrenadeProjectile.h"
#include "game/weapons/OV_QuinGrenadeVisuals.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace weaponPlayerAreaEffectTest
{

namespace
{

// Reads the whole file in binary mode, so line ends arrive unchanged. A file that cannot be opened
// gives an empty string and no error here. ORV_SOURCE_DIR must be a string literal, as it is
// joined to the "/" beside it.
std::string SourceFile(const char* path)
{
    std::ifstream file(std::string(ORV_SOURCE_DIR "/") + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Holds one grenade weapon, borrowed at level 0 and kept for the whole test. Both pointers belong
// to the weapon system and are dead once TearDown has shut it down.
class ovWeaponPlayerAreaEffectTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"AreaEffect_Fire", {"throw"}},
                   {"AreaEffect_FullPower", {"full"}},
                   {"AreaEffect_Explode", {"boom"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The collision manager starts before the weapon manager builds its grenades, which carry
        // rigid bodies.
        plCollisionManager::Startup(64, 1024, 16, 8);
        // Must be in place before InitWeaponManager, which loads the prototypes.
        Write("host/weapons/QuinAreaEffect/QuinAreaEffect.txt",
              SourceFile("tools/weapons/quinareaeffect/QuinAreaEffect.txt"));
        ovWeaponSystem::RemoveManagerMaker("ovWeaponPlayerAreaEffectManager");
        ovWeaponSystem::Startup();
        // One weapon and ten grenades; the last test counts on ten to use up the pool.
        const ovWeaponSystem::ManagerStartupDetails details{1, 10};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_QuinAreaEffect, &details);
        m_manager = static_cast<ovWeaponPlayerAreaEffectManager*>(
            ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinAreaEffect));
        // A fatal failure in SetUp skips the test body but still runs TearDown.
        ASSERT_NE(m_manager, nullptr);
        m_weapon = static_cast<ovPlayerAreaEffectWeapon*>(m_manager->GetWeapon(nullptr, 0, nullptr));
        ASSERT_NE(m_weapon, nullptr);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: weapons first, then collision, then the sound
        // fixture.
        ovWeaponSystem::Shutdown();
        plCollisionManager::Shutdown();
        LayerFixture::TearDown();
    }

    // A request at the muzzle place.
    ovWeaponFireRequestBase* Request(const mlVector3D& at = mlVector3D(1.0f, 2.0f, 3.0f),
                                     const mlQuaternion& facing = mlQuaternionIdentity)
    {
        ovWeaponFireRequestBase* request = m_weapon->GetFireRequest();
        // Null is passed on so that callers can test for a refusal. The explicit transform places
        // the grenade without a weapon node.
        if (request != nullptr)
            request->SetLocalToWorldTransform(mlTransform(facing, at, 1.0f));
        return request;
    }
    // Reserved grenades are counted too, not just those thrown.
    int Flying() const { return m_manager->GetActiveProjectileCount(); }

    ovWeaponPlayerAreaEffectManager* m_manager = nullptr;
    ovPlayerAreaEffectWeapon* m_weapon = nullptr;
};

} // namespace

TEST_F(ovWeaponPlayerAreaEffectTest, TheRequestReservesTheGrenadeOfTheLevelAndAResetGivesItBack)
{
    // The level is set before the request is made, because the grenade is prepared for that level
    // as it is reserved.
    m_weapon->SetWeaponLevel(3);
    ovWeaponFireRequestBase* request = Request();
    ASSERT_NE(request, nullptr);
    ovProjectileBase* grenade = request->GetProjectile();
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->GetProjectileLevel(), 3);
    EXPECT_EQ(grenade->GetState(), ovProjectileState_Reserved);
    // The level's splash record came with it: radius 3.5 at level 3 on the disc.
    auto* splash = static_cast<ovQuinGrenadeProjectile*>(grenade)->GetAreaEffect()->GetLogic();
    EXPECT_EQ(splash->GetRadius(), 3.5f);
    // Its capsule's record, colours read as red, green, blue and alpha.
    const auto* capsule =
        static_cast<const ovQuinGrenadeVisualStaticData*>(grenade->GetVisual()->GetStaticData());
    EXPECT_EQ(capsule->m_traits.m_beamLength, 0.5f);
    EXPECT_EQ(capsule->m_traits.m_glowColour.g, 0.5f);
    EXPECT_EQ(capsule->m_traits.m_glowColour.a, 1.0f);
    EXPECT_EQ(capsule->m_traits.m_insideColour.b, 1.0f);
    m_weapon->ResetFireRequest();
    EXPECT_EQ(grenade->GetState(), ovProjectileState_Free);
    EXPECT_EQ(request->GetProjectile(), nullptr);
    // Asked twice without a throw: the first grenade goes back, one stays reserved.
    ASSERT_NE(Request(), nullptr);
    // The second call replaces the first reservation, so the count ends at 1, not 2.
    ASSERT_NE(Request(), nullptr);
    EXPECT_EQ(Flying(), 1);
}

TEST_F(ovWeaponPlayerAreaEffectTest, AThrowLeavesTiltedUpAtTheRecordSpeedWithSpinFromThreeDraws)
{
    // Facing +y: the throw goes along +y, 10 degrees up.
    const mlQuaternion facing(mlVectorZ, 1.5707963f);
    // The angle is 90 degrees about z, which turns the +x axis to +y.
    ovWeaponFireRequestBase* request = Request(mlVector3D(1.0f, 2.0f, 3.0f), facing);
    ASSERT_NE(request, nullptr);
    auto* grenade = static_cast<ovQuinGrenadeProjectile*>(request->GetProjectile());
    // A generator of its own, started from the current random state before the throw, foretells
    // the three draws without using them up. Another draw between here and the throw would break
    // the match.
    shRandomGenerator draws(RandomState());
    // Three separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in any order.
    const float r1 = static_cast<float>(draws.Get()) * shRandom::s_reciprocalMax;
    const float r2 = static_cast<float>(draws.Get()) * shRandom::s_reciprocalMax;
    const float r3 = static_cast<float>(draws.Get()) * shRandom::s_reciprocalMax;
    ASSERT_TRUE(m_weapon->FireWeaponPrimary(request));
    EXPECT_EQ(request->GetProjectile(), nullptr);
    EXPECT_EQ(grenade->GetState(), ovProjectileState_InFlight);
    EXPECT_EQ(grenade->GetOwnerWeapon(), m_weapon);
    EXPECT_NEAR(grenade->GetPosition().z, 3.0f, 1e-6f);
    const auto* logic = static_cast<const ovRigidBodyProjectileLogic*>(grenade->GetLogic());
    const mlVector3D v = logic->GetVelocity();
    EXPECT_NEAR(v.x, 0.0f, 5e-3f);
    // 0.17453292 is 10 degrees in radians, so a speed of 10 splits into about 9.848 along y and
    // 1.736 along z. The near-zero x confirms that the tilt follows the facing.
    EXPECT_NEAR(v.y, 10.0f * std::cos(0.17453292f), 5e-3f);
    EXPECT_NEAR(v.z, 10.0f * std::sin(0.17453292f), 5e-3f);
    // The grenade spins at 30 radians a second about x turned by the drawn rotation.
    const mlVector3D expected =
        ovPlayerAreaEffectWeapon::Spin(r1, r2, r3).TransformVector(mlVector3D(30.0f, 0.0f, 0.0f));
    const mlVector3D& spin = logic->GetBody().GetAngularVelocity();
    EXPECT_NEAR(spin.x, expected.x, 1e-4f);
    EXPECT_NEAR(spin.y, expected.y, 1e-4f);
    EXPECT_NEAR(spin.z, expected.z, 1e-4f);
    // The spin's parts: 10 r1 degrees about Z alone when r2 and r3 sit mid-range.
    const mlQuaternion aboutZ = ovPlayerAreaEffectWeapon::Spin(1.0f, 0.5f, 0.5f);
    // A quaternion stores the sine of half the angle: 10 degrees about Z gives sin(5 degrees),
    // about 0.0872. Draws of 0.5 add no turn of their own.
    EXPECT_NEAR(aboutZ.z, std::sin(0.08726646f), 1e-5f);
    EXPECT_NEAR(aboutZ.x, 0.0f, 1e-6f);
}

TEST_F(ovWeaponPlayerAreaEffectTest, TheLayerVoiceFollowsTheLevel)
{
    // From level 1 up, the volume is 0.5 plus 0.1 per level and the pitch 0.9 plus 0.1 per level:
    // level 3 gives 0.8 and 1.2. Level 0 has no layer, and its pitch entry is not read.
    const struct
    {
        int32_t level;
        float volume; // 0: no layer voice
        float pitch;
    } cases[] = {{0, 0.0f, 1.0f}, {1, 0.6f, 1.0f}, {2, 0.7f, 1.1f},
                 {3, 0.8f, 1.2f}, {4, 0.9f, 1.3f}, {5, 1.0f, 1.4f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Ends the shot of the previous level so that its slot can be taken again; a handle of 0
        // marks a slot that has had no shot.
        for (int i = 0; i < ovPlayerAreaEffectWeapon::c_voiceSlotCount; ++i)
            if (m_weapon->GetShotVoice(i) != 0)
                OneShot().StopVoice(m_weapon->GetShotVoice(i));
        m_weapon->SetWeaponLevel(c.level);
        ovWeaponFireRequestBase* request = Request();
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(m_weapon->FireWeaponPrimary(request));
        // Every earlier shot was stopped: slot 0 is free again.
        const ovSoundNode* shot = OneShotNode(m_weapon->GetShotVoice(0));
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->GetPriority(), 5);
        const uint32_t layer = m_weapon->GetLayerVoice(0);
        if (c.volume == 0.0f)
        {
            EXPECT_EQ(layer, 0u);
            continue;
        }
        const ovSoundNode* node = OneShotNode(layer);
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->GetEmitterVolume(), c.volume);
        EXPECT_FLOAT_EQ(Voice(*node).GetPitchBend(), c.pitch);
        // Stopped separately, because ending a shot does not end its layer, which would otherwise
        // sound on into the next level.
        OneShot().StopVoice(layer);
    }
}

TEST_F(ovWeaponPlayerAreaEffectTest, AFourthShotStealsASlotAndAFinishedShotKeepsItsLayer)
{
    m_weapon->SetWeaponLevel(2);
    // Three shots fill the three slots in order. Level 2 is used because level 0 would give no
    // layer to follow.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_weapon->FireWeaponPrimary(Request()));
    uint32_t shots[3], layers[3];
    for (int i = 0; i < 3; ++i)
    {
        // Handles are copied now because the slots are overwritten by the later shots.
        shots[i] = m_weapon->GetShotVoice(i);
        layers[i] = m_weapon->GetLayerVoice(i);
        ASSERT_NE(shots[i], 0u);
    }
    // No slot is older than slot 0: slot 0 is stolen, its shot and layer stopped.
    ASSERT_TRUE(m_weapon->FireWeaponPrimary(Request()));
    EXPECT_FALSE(OneShot().IsVoicePlaying(shots[0]));
    EXPECT_FALSE(OneShot().IsVoicePlaying(layers[0]));
    EXPECT_NE(m_weapon->GetShotVoice(0), shots[0]);
    // A finished shot frees its slot only: its layer plays on.
    OneShot().StopVoice(shots[1]);
    ASSERT_TRUE(m_weapon->FireWeaponPrimary(Request()));
    // The fifth shot takes slot 1, the one just freed. Unlike the theft of slot 0, this reuse
    // leaves the old layer playing.
    EXPECT_NE(m_weapon->GetShotVoice(1), shots[1]);
    EXPECT_TRUE(OneShot().IsVoicePlaying(layers[1]));
}

TEST_F(ovWeaponPlayerAreaEffectTest, NoFreeGrenadeNoRequestARequestWithoutOneThrowsNothing)
{
    ovWeaponFireRequestBase* request = Request();
    ASSERT_NE(request, nullptr);
    // The grenade is freed first and then detached, so the request stays active but has nothing to
    // throw.
    request->GetProjectile()->Release();
    request->SetProjectile(nullptr);
    // The shot counts as fired even without a grenade: the call returns true and consumes the
    // request, which is why the same request is refused next.
    EXPECT_TRUE(m_weapon->FireWeaponPrimary(request));
    EXPECT_EQ(Flying(), 0);
    // An inactive request: the shared step refuses.
    EXPECT_FALSE(m_weapon->FireWeaponPrimary(request));
    // Marks the ten grenades as in flight by state alone, with no throw, so that the pool has none
    // left to reserve.
    for (int i = 0; i < 10; ++i)
        m_manager->GetProjectileStore()->GetProjectileAtIndex(i)->SetState(ovProjectileState_InFlight);
    EXPECT_EQ(m_weapon->GetFireRequest(), nullptr);
}

} // namespace weaponPlayerAreaEffectTest
