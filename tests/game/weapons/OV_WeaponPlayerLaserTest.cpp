// The player's bolt weapon on the disc's own prototype file: the bolts of a shot by level, the cap on
// active bolts, the layered fire sound through the one-shot sound player, the firing traits and the
// record.

#include "game/weapons/OV_WeaponPlayerLaser.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/weapons/OV_PlayerMuzzleFlares.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "files/HR_FileStream.h"
#include "physics/PL_CollisionManager.h"
#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNode.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{

// A file that cannot be opened gives an empty string, not a failure, because inserting an unopened
// buffer writes nothing. The problem then shows first where the manager reads its prototype.
std::string SourceFile(const char* path)
{
    // Binary mode keeps the line endings as they are on disc, so the manager parses the same
    // bytes.
    std::ifstream file(std::string(ORV_SOURCE_DIR "/") + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Puts one level 0 weapon with a pool of 30 bolts on a turned muzzle node, on top of the sound
// fixture. Every test starts from a fresh weapon system, so levels, voices and flying bolts do not
// carry over.
class ovWeaponPlayerLaserTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Pea_Fire", {"pea"}}, {"Pea_Fire_FullPower", {"full"}}});
    }
    // The order matters: sound and collision come up first, the prototype file is written next,
    // and only then is the manager started, since it reads that file as it starts. A fatal
    // assertion here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        LayerFixture::SetUp();
        plCollisionManager::Startup(64, 1024, 16, 8);
        Write("host/weapons/QuinBolt/QuinBolt.txt", SourceFile("tools/weapons/quinbolt/QuinBolt.txt"));
        // A class name takes only one maker, so one left by an earlier test would keep its place
        // and the wrong manager class would be made.
        ovWeaponSystem::RemoveManagerMaker("ovWeaponPlayerLaserManager");
        ovWeaponSystem::Startup();
        // One weapon and 30 projectiles.
        const ovWeaponSystem::ManagerStartupDetails details{1, 30};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_QuinBolt, &details);
        m_manager = static_cast<ovWeaponPlayerLaserManager*>(
            ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinBolt));
        ASSERT_NE(m_manager, nullptr);
        m_node.SetParent(&m_root);
        m_node.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
        // A quarter turn about z takes the forward x axis onto +y, so a straight bolt has a
        // heading of pi/2.
        m_node.SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f));
        m_weapon = static_cast<ovWeaponPlayerLaser*>(m_manager->GetWeapon(nullptr, 0, &m_node));
        ASSERT_NE(m_weapon, nullptr);
    }
    // Runs SetUp backwards: the weapons go while the collision manager and the sound still exist.
    // The scene nodes are members, so they outlive the weapon that points at them.
    void TearDown() override
    {
        ovWeaponSystem::Shutdown();
        plCollisionManager::Shutdown();
        LayerFixture::TearDown();
    }

    // False covers both refusals: no request granted, which is how the cap shows, and a request
    // that the weapon then fails to fire.
    bool Fire()
    {
        ovWeaponFireRequestBase* request = m_weapon->GetFireRequest();
        return request != nullptr && m_weapon->FireWeaponPrimary(request);
    }
    // The flying bolts in pool order.
    std::vector<ovProjectileBase*> Flying() const
    {
        // The pointers are copied out before anything is done with them, so callers can run
        // Cleanup on each bolt without changing the store's active list in the middle of a walk.
        std::vector<ovProjectileBase*> flying;
        for (ovProjectileBase* p = m_manager->GetProjectileStore()->GetFirstActiveProjectile(); p != nullptr;
             p = m_manager->GetProjectileStore()->GetNextActiveProjectile(p))
            flying.push_back(p);
        return flying;
    }
    // The heading of a bolt in the x-y plane, radians.
    static float Heading(const ovProjectileBase& p)
    {
        // Bolts fly along their own x axis. The headings tested lie near pi/2, far from the jump
        // of atan2 at plus or minus pi.
        const mlVector3D f = p.GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        return std::atan2(f.y, f.x);
    }

    // Both pointers are borrowed from the weapon system and are dead after its Shutdown.
    ovWeaponPlayerLaserManager* m_manager = nullptr;
    ovWeaponPlayerLaser* m_weapon = nullptr;
    spSceneNode m_root;
    spSceneNode m_node; // under the root: its place is its world place
};

} // namespace

// Even levels fire one centre bolt of prototype level / 2. Odd levels add two side bolts of
// prototype level / 2 + 3, turned 5 degrees (0.08726646 rad) to either side. Level 3, for example,
// gives centre 3 / 2 = 1 and sides 1 + 3 = 4.
TEST_F(ovWeaponPlayerLaserTest, AShotFiresTheBoltsOfItsLevel)
{
    constexpr float c_ahead = 1.5707963f;
    const struct
    {
        int32_t level;
        std::vector<int32_t> prototypes;
        std::vector<float> headings;
    } cases[] = {
        {0, {0}, {c_ahead}},
        {1, {0, 3, 3}, {c_ahead, c_ahead - 0.08726646f, c_ahead + 0.08726646f}},
        {2, {1}, {c_ahead}},
        {3, {1, 4, 4}, {c_ahead, c_ahead - 0.08726646f, c_ahead + 0.08726646f}},
        {4, {2}, {c_ahead}},
        {5, {2, 5, 5}, {c_ahead, c_ahead - 0.08726646f, c_ahead + 0.08726646f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Bolts of the previous level would count towards the cap and turn up in the list below.
        for (ovProjectileBase* p : Flying())
            p->Cleanup();
        m_weapon->SetWeaponLevel(c.level);
        ASSERT_TRUE(Fire());
        const std::vector<ovProjectileBase*> bolts = Flying();
        ASSERT_EQ(bolts.size(), c.prototypes.size());
        // Pool order is firing order here: the centre bolt, then the side at minus 5 degrees, then
        // the side at plus 5.
        for (size_t i = 0; i < bolts.size(); ++i)
        {
            EXPECT_EQ(bolts[i]->GetProjectileLevel(), c.prototypes[i]) << i;
            EXPECT_NEAR(Heading(*bolts[i]), c.headings[i], 1e-3f) << i;
            EXPECT_NEAR(bolts[i]->GetPosition().y, 2.0f, 1e-4f);
            EXPECT_EQ(bolts[i]->GetOwnerWeapon(), m_weapon);
        }
        EXPECT_TRUE(m_weapon->GetMuzzleEffect()->IsActive());
        EXPECT_EQ(m_manager->GetClipSize(c.level), static_cast<int32_t>(c.prototypes.size()));
    }
    // Clip size follows parity below zero too: odd gives 3, even gives 1. In C++ -1 % 2 is -1, so
    // a test written as level % 2 == 1 would wrongly give 1 for level -1.
    EXPECT_EQ(m_manager->GetClipSize(-1), 3);
    EXPECT_EQ(m_manager->GetClipSize(-2), 1);
}

TEST_F(ovWeaponPlayerLaserTest, TheCapRefusesEvenLevelsAtTenAndOddLevelsAboveTwentySix)
{
    // Level 0 fires single bolts, and the eleventh is refused while 20 of the 30 in the pool are
    // still free, so it is the cap that stops the loop and not the pool.
    int shots = 0;
    while (Fire())
        ++shots;
    EXPECT_EQ(shots, 10);
    EXPECT_EQ(m_manager->GetActiveProjectileCount(), 10);
    for (ovProjectileBase* p : Flying())
        p->Cleanup();
    m_weapon->SetWeaponLevel(1);
    shots = 0;
    // After eight shots 24 fly and 30 - 24 = 6 allows another. After nine, 30 - 27 = 3 is below 4
    // and the tenth is refused.
    while (Fire())
        ++shots;
    // 3 x 10 - A must be at least 4: the ninth shot leaves 27 flying.
    EXPECT_EQ(shots, 9);
    EXPECT_EQ(m_manager->GetActiveProjectileCount(), 27);
    // With no centre bolt free the shot does nothing.
    for (ovProjectileBase* p : Flying())
        p->Cleanup();
    // Marking every projectile as flying empties the pool without going through the cap.
    for (int i = 0; i < 30; ++i)
        m_manager->GetProjectileStore()->GetProjectileAtIndex(i)->SetState(ovProjectileState_InFlight);
    m_weapon->SetWeaponLevel(0);
    // Called directly because GetFireRequest would already refuse with 30 active, and the branch
    // for an empty pool would not be reached.
    EXPECT_FALSE(m_weapon->FireWeaponLevelOne());
}

// The shot itself stays at full volume at every level. From level 1 a second voice is layered over
// it, growing louder with each level and higher in pitch from level 3 on as well as at level 2.
TEST_F(ovWeaponPlayerLaserTest, TheLayerVoiceFollowsTheLevel)
{
    const struct
    {
        int32_t level;
        float volume; // 0: no layer voice
        float pitch;
    } cases[] = {{0, 0.0f, 1.0f}, {1, 0.5f, 1.0f}, {2, 0.7f, 1.1f}, {3, 0.8f, 1.15f}, {4, 0.9f, 1.2f}, {5, 1.0f, 1.25f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        for (ovProjectileBase* p : Flying())
            p->Cleanup();
        // The levels run upwards from 0 and no voice is stopped between them, so the shot of level
        // n lands in slot n. Reordering the cases would break that link.
        m_weapon->SetWeaponLevel(c.level);
        ASSERT_TRUE(Fire());
        // The shot takes the lowest free slot: the earlier shots still play.
        const int32_t slot = c.level;
        const ovSoundNode* shot = OneShotNode(m_weapon->GetShotVoice(slot));
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->GetEmitterVolume(), 1.0f);
        const uint32_t layer = m_weapon->GetLayerVoice(slot);
        // An exact comparison works because the value is the literal from the table. Handle 0
        // means no voice.
        if (c.volume == 0.0f)
        {
            EXPECT_EQ(layer, 0u);
            continue;
        }
        const ovSoundNode* node = OneShotNode(layer);
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->GetEmitterVolume(), c.volume);
        EXPECT_FLOAT_EQ(Voice(*node).GetPitchBend(), c.pitch);
        EXPECT_EQ(node->GetPriority(), 5);
    }
}

// The victim starts as slot 0 and is replaced by each later slot with a lower handle, so the last
// such slot is taken and not the oldest. Handles grow with each new voice, which is what makes
// them usable as ages.
TEST_F(ovWeaponPlayerLaserTest, ASeventhShotStealsTheLastSlotOlderThanSlotZero)
{
    m_weapon->SetWeaponLevel(2);
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(Fire());
        // Clearing the bolts after each shot keeps the cap out of the way, so only the voice slots
        // fill up.
        for (ovProjectileBase* p : Flying())
            p->Cleanup();
    }
    uint32_t shots[6], layers[6];
    for (int i = 0; i < 6; ++i)
    {
        shots[i] = m_weapon->GetShotVoice(i);
        layers[i] = m_weapon->GetLayerVoice(i);
        ASSERT_NE(shots[i], 0u);
    }
    // No slot is older than slot 0: slot 0 goes, its layer with it.
    ASSERT_TRUE(Fire());
    EXPECT_GT(m_weapon->GetShotVoice(0), shots[5]);
    EXPECT_FALSE(OneShot().IsVoicePlaying(shots[0]));
    EXPECT_FALSE(OneShot().IsVoicePlaying(layers[0]));
    EXPECT_NE(m_weapon->GetLayerVoice(0), layers[0]);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(m_weapon->GetShotVoice(i), shots[i]);
    // Now every other slot is older than slot 0: the last of them goes. At level 0 it keeps its
    // old layer handle.
    for (ovProjectileBase* p : Flying())
        p->Cleanup();
    // Level 0 plays no layer, so nothing overwrites the layer handle stored in slot 5.
    m_weapon->SetWeaponLevel(0);
    ASSERT_TRUE(Fire());
    EXPECT_NE(m_weapon->GetShotVoice(5), shots[5]);
    EXPECT_EQ(m_weapon->GetLayerVoice(5), layers[5]);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(m_weapon->GetShotVoice(i), shots[i]);
}

// A finished shot is noticed at the next shot and not when it ends. Until then its layer plays on.
TEST_F(ovWeaponPlayerLaserTest, FinishedVoicesFreeTheirSlotsAndLayers)
{
    m_weapon->SetWeaponLevel(3);
    ASSERT_TRUE(Fire());
    const uint32_t layer = m_weapon->GetLayerVoice(0);
    const uint32_t shot = m_weapon->GetShotVoice(0);
    OneShot().StopVoice(shot);
    ASSERT_TRUE(OneShot().IsVoicePlaying(layer));
    for (ovProjectileBase* p : Flying())
        p->Cleanup();
    ASSERT_TRUE(Fire());
    // Slot 0 was freed (its layer stopped) and taken again.
    EXPECT_FALSE(OneShot().IsVoicePlaying(layer));
    EXPECT_NE(m_weapon->GetShotVoice(0), shot);
    // An empty slot 1 shows that slot 0 was used again and not passed over.
    EXPECT_EQ(m_weapon->GetShotVoice(1), 0u);
}

TEST_F(ovWeaponPlayerLaserTest, TheReloadTimeNeverHoldsAShot)
{
    auto* traits = static_cast<ovQuinBoltFiringTraits*>(m_weapon->GetFiringTraits());
    auto* record = static_cast<ovQuinBoltFiringTraitsStaticData*>(traits->GetStaticData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_maxActiveProjectiles, 10);
    EXPECT_FLOAT_EQ(record->m_projectileReloadTime, 0.15f);
    // Loads the timer without firing a bolt, so the queries below run with 0.15 s still to go.
    traits->FireWeapon();
    EXPECT_FLOAT_EQ(traits->GetReloadTimer(), 0.15f);
    EXPECT_TRUE(traits->QueryAbleToFire());
    EXPECT_TRUE(Fire());
    EXPECT_TRUE(Fire());
    // The timer runs down while not below 0, then stays.
    traits->Update(0.1f);
    // 0.15 - 0.1 = 0.05 is not below 0, so this second step still counts and leaves -0.05. The
    // third finds the timer negative and leaves it alone.
    traits->Update(0.1f);
    EXPECT_FLOAT_EQ(traits->GetReloadTimer(), -0.05f);
    traits->Update(0.1f);
    EXPECT_FLOAT_EQ(traits->GetReloadTimer(), -0.05f);
    traits->InstantReload();
    EXPECT_EQ(traits->GetReloadTimer(), 0.0f);
}

TEST_F(ovWeaponPlayerLaserTest, ABadStreamGivesTheDefaultCapAndReadsNothing)
{
    ovQuinBoltFiringTraitsStaticData record;
    // Both values differ from what the prototype file gives, so a reset and an untouched field can
    // be told apart.
    record.m_maxActiveProjectiles = 3;
    record.m_projectileReloadTime = 0.5f;
    hrTextFileInputStream missing(kswString("missing.txt"));
    hrSerialiser s(&missing);
    ASSERT_FALSE(s.Good());
    EXPECT_FALSE(record.Serialise(s));
    EXPECT_EQ(record.m_maxActiveProjectiles, 10);
    EXPECT_EQ(record.m_projectileReloadTime, 0.5f);
}

// Level 5 takes the longest path: three bolts and a layered sound for each shot.
TEST_F(ovWeaponPlayerLaserTest, FiringAllocatesNothing)
{
    m_weapon->SetWeaponLevel(5);
    // Fired before counting starts, so anything allocated on first use is left out.
    ASSERT_TRUE(Fire());
    for (ovProjectileBase* p : Flying())
        p->Cleanup();
    kswTest::AllocationCounter counter;
    // Eight shots leave 24 bolts, within the cap for odd levels. With the shot before them they
    // make nine for six voice slots, so stealing is covered too.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(Fire());
    ovWeaponSystem::Update(1.0f / 30.0f);
    EXPECT_EQ(counter.GetHeapCount(), 0);
}
