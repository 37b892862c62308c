// The player's spread weapon on the disc's own prototype file: the fan of a shot, the cap on waves in
// flight, the layered fire sound through the one-shot sound player, the traits and the record.

#include "game/weapons/OV_WeaponPlayerSpread.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "render/scene/SP_SceneNode.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{

// Gives an empty string when the file cannot be opened. Binary mode leaves the line endings alone.
std::string SpreadSourceFile(const char* path)
{
    std::ifstream file(std::string(ORV_SOURCE_DIR "/") + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Holds one level 2 weapon with a pool of 90 projectiles, its muzzle turned a quarter about z. The
// tests edit the manager's own records, which is harmless to the others because each test reads
// the prototype file again.
class ovWeaponPlayerSpreadTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Cone_Fire", {"cone"}}, {"Spread_Weapon_FullPower", {"full"}}});
    }
    // The prototype must be on disc before InitWeaponManager, which reads it while starting the
    // manager. The collision manager has to be up before the weapons.
    void SetUp() override
    {
        LayerFixture::SetUp();
        plCollisionManager::Startup(64, 1024, 16, 8);
        Write("host/weapons/QuinSpread/QuinSpread.txt", SpreadSourceFile("tools/weapons/quinspread/QuinSpread.txt"));
        ovWeaponSystem::Startup();
        // One weapon and 90 projectiles, far more than the 15 that the wave cap lets fly at level
        // 2.
        const ovWeaponSystem::ManagerStartupDetails details{1, 90};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_QuinSpread, &details);
        m_manager = static_cast<ovWeaponPlayerSpreadManager*>(
            ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinSpread));
        ASSERT_NE(m_manager, nullptr);
        m_node.SetParent(&m_root);
        m_node.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
        m_node.SetOrientation(m_muzzle);
        // Level 2 of the disc's file: five projectiles over 40 degrees, four waves.
        m_weapon = static_cast<ovWeaponPlayerSpread*>(m_manager->GetWeapon(nullptr, 2, &m_node));
        ASSERT_NE(m_weapon, nullptr);
    }
    // Takes things down in the reverse order of SetUp. The weapon's muzzle node is a member and
    // still exists at this point.
    void TearDown() override
    {
        ovWeaponSystem::Shutdown();
        plCollisionManager::Shutdown();
        LayerFixture::TearDown();
    }

    // A null request is the cap's refusal. A false from FireWeaponPrimary means the shot was
    // granted but could not be completed.
    bool Fire()
    {
        ovWeaponFireRequestBase* request = m_weapon->GetFireRequest();
        return request != nullptr && m_weapon->FireWeaponPrimary(request);
    }
    std::vector<ovProjectileBase*> Flying() const
    {
        std::vector<ovProjectileBase*> flying;
        for (ovProjectileBase* p = m_manager->GetProjectileStore()->GetFirstActiveProjectile(); p != nullptr;
             p = m_manager->GetProjectileStore()->GetNextActiveProjectile(p))
            flying.push_back(p);
        return flying;
    }
    // Returns every flying projectile to the pool, so the wave cap starts again from zero. Flying
    // has already copied the pointers, so the cleanup does not disturb the walk.
    void Land()
    {
        for (ovProjectileBase* p : Flying())
            p->Cleanup();
    }
    // The projectile's direction in the muzzle's frame.
    mlVector3D Local(const ovProjectileBase& p) const
    {
        // The conjugate of a unit quaternion is its inverse. Multiplied on the left it takes the
        // muzzle's turn off again, so straight ahead becomes +x and a yaw of 0.
        const mlQuaternion back(m_muzzle.w, -m_muzzle.x, -m_muzzle.y, -m_muzzle.z);
        return (back * p.GetOrientation()).TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    }
    static float Degrees(const mlVector3D& d) { return std::atan2(d.y, d.x) / 0.017453292f; }
    // Gives the live record by reference, not a copy: a change made through it reaches the
    // manager's own data for that level.
    ovSpreadWeaponFiringTraitsStaticData& Record(int32_t level)
    {
        return *static_cast<ovSpreadWeaponFiringTraitsStaticData*>(m_manager->GetFiringTrait(level));
    }

    const mlQuaternion m_muzzle{mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f};
    ovWeaponPlayerSpreadManager* m_manager = nullptr;
    ovWeaponPlayerSpread* m_weapon = nullptr;
    spSceneNode m_root;
    spSceneNode m_node;
};

} // namespace

// Projectile i leaves at -angle / 2 + i * angle / n. With 40 degrees and five projectiles the step
// is 8, so the fan runs from -20 to 12 and ends one step short of +20. A single projectile leaves
// at -20, not straight ahead.
TEST_F(ovWeaponPlayerSpreadTest, AFanRunsFromMinusHalfTheAngleInStepsOfTheAngleOverN)
{
    const struct
    {
        int32_t clip;
        std::vector<float> yaws;
    } cases[] = {{5, {-20.0f, -12.0f, -4.0f, 4.0f, 12.0f}}, {1, {-20.0f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.clip);
        Land();
        Record(2).m_clipSize = c.clip;
        // Setting the level after editing the record makes the weapon take up level 2 with the new
        // clip.
        m_weapon->SetWeaponLevel(2);
        ASSERT_TRUE(Fire());
        const std::vector<ovProjectileBase*> fan = Flying();
        ASSERT_EQ(fan.size(), c.yaws.size());
        for (size_t i = 0; i < fan.size(); ++i)
        {
            const mlVector3D d = Local(*fan[i]);
            // The tolerance is far below the 8 degree step, so a projectile cannot pass for its
            // neighbour.
            EXPECT_NEAR(Degrees(d), c.yaws[i], 0.51f) << i;
            // The scatter is 0 for the first and at most 0.05 mid-fan.
            EXPECT_LE(std::fabs(d.z), 0.051f) << i;
            EXPECT_EQ(fan[i]->GetProjectileLevel(), 2);
            EXPECT_NEAR(fan[i]->GetPosition().y, 2.0f, 1e-4f);
        }
        EXPECT_NEAR(Local(*fan[0]).z, 0.0f, 1e-5f);
    }
}

// A request is granted while clip < clip x waves - active. The comparison is strict: with 15
// flying, 5 < 20 - 15 fails although exactly one fan would still fit.
TEST_F(ovWeaponPlayerSpreadTest, ShotsStopAtFifteenFlyingOrWhenThePoolRunsOutMidFan)
{
    int shots = 0;
    while (Fire())
        ++shots;
    // 5 < 5 x 4 - A: three fans, the fourth refused.
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(m_manager->GetActiveProjectileCount(), 15);
    // Two free projectiles: the fan stops after them, false; the step already ran.
    Land();
    // Marks 88 of the 90 as flying by hand, since the cap would never let normal shots get that
    // far.
    for (int32_t i = 0; i < 88; ++i)
        m_manager->GetProjectileStore()->GetProjectileAtIndex(i)->SetState(ovProjectileState_InFlight);
    // Switched off first, so finding it active afterwards shows that this shot started it.
    m_weapon->GetMuzzleEffect()->Deinitialise();
    // The qualified call takes the base class's request and skips the spread weapon's own cap,
    // which would refuse with 88 flying.
    ovWeaponFireRequestBase* request = m_weapon->ovWeaponBase::GetFireRequest();
    EXPECT_FALSE(m_weapon->FireWeaponPrimary(request));
    // Both free projectiles were launched before the fan gave up, and they stay in flight although
    // the shot returned false.
    EXPECT_EQ(m_manager->GetActiveProjectileCount(), 90);
    EXPECT_TRUE(m_weapon->GetMuzzleEffect()->IsActive());
    // A clip below 1 fires nothing and still counts as a shot.
    Land();
    Record(2).m_clipSize = -1;
    m_weapon->SetWeaponLevel(2);
    m_weapon->GetMuzzleEffect()->Deinitialise();
    // The base request is needed again, because the weapon's own grants none with this clip.
    request = m_weapon->ovWeaponBase::GetFireRequest();
    EXPECT_TRUE(m_weapon->FireWeaponSecondary(request));
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(m_weapon->GetMuzzleEffect()->IsActive());
    // ... but with -1 per shot no request is granted: -1 < -4 - A never holds.
    EXPECT_EQ(m_weapon->GetFireRequest(), nullptr);
}

// The shot loses 0.075 of its volume per level, so level 3 plays at 1 - 3 x 0.075 = 0.775, while
// the layer rises to full volume at level 5.
TEST_F(ovWeaponPlayerSpreadTest, TheShotSoftensAndTheLayerGrowsWithTheLevel)
{
    const struct
    {
        int32_t level;
        float shot;
        float layer; // 0: no layer voice
        float pitch;
    } cases[] = {{0, 1.0f, 0.0f, 1.0f},   {1, 0.925f, 0.5f, 1.0f}, {2, 0.85f, 0.7f, 1.15f},
                 {3, 0.775f, 0.8f, 1.2f}, {4, 0.7f, 0.9f, 1.25f},  {5, 0.625f, 1.0f, 1.3f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        Land();
        // Stopping every held shot makes each case start in slot 0. Handle 0 marks a slot with no
        // shot and is skipped.
        for (int32_t slot = 0; slot < ovPlayerWeaponVoices::c_slotCount; ++slot)
            if (m_weapon->GetVoices().GetShotVoice(slot) != 0)
                OneShot().StopVoice(m_weapon->GetVoices().GetShotVoice(slot));
        m_weapon->SetWeaponLevel(c.level);
        ASSERT_TRUE(Fire());
        // Every slot's shot was stopped: slot 0 is free again.
        const ovSoundNode* shot = OneShotNode(m_weapon->GetVoices().GetShotVoice(0));
        ASSERT_NE(shot, nullptr);
        EXPECT_FLOAT_EQ(shot->GetEmitterVolume(), c.shot);
        EXPECT_EQ(shot->GetPriority(), 5);
        const uint32_t layer = m_weapon->GetVoices().GetLayerVoice(0);
        // Level 0 has no layer to look up, so its case ends here.
        if (c.layer == 0.0f)
            continue;
        const ovSoundNode* node = OneShotNode(layer);
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->GetEmitterVolume(), c.layer);
        EXPECT_FLOAT_EQ(Voice(*node).GetPitchBend(), c.pitch);
    }
}

// There are three slots here. A slot is free once its shot has ended, whether or not its layer
// still plays, but stealing a slot stops both.
TEST_F(ovWeaponPlayerSpreadTest, AFinishedShotFreesOnlyItsSlotAndAFullSetIsStolen)
{
    m_weapon->SetWeaponLevel(3);
    ASSERT_TRUE(Fire());
    const uint32_t shot = m_weapon->GetVoices().GetShotVoice(0);
    const uint32_t layer = m_weapon->GetVoices().GetLayerVoice(0);
    OneShot().StopVoice(shot);
    Land();
    ASSERT_TRUE(Fire());
    // Slot 0 taken again; its old layer plays on.
    EXPECT_NE(m_weapon->GetVoices().GetShotVoice(0), shot);
    EXPECT_TRUE(OneShot().IsVoicePlaying(layer));
    EXPECT_EQ(m_weapon->GetVoices().GetShotVoice(1), 0u);
    // Two more shots fill slots 1 and 2. Slot 0 then holds the oldest shot.
    for (int i = 0; i < 2; ++i)
    {
        Land();
        ASSERT_TRUE(Fire());
    }
    uint32_t shots[3], layers[3];
    for (int i = 0; i < 3; ++i)
    {
        shots[i] = m_weapon->GetVoices().GetShotVoice(i);
        layers[i] = m_weapon->GetVoices().GetLayerVoice(i);
    }
    // No slot older than slot 0: slot 0 is stolen, its shot and layer stopped.
    Land();
    ASSERT_TRUE(Fire());
    EXPECT_FALSE(OneShot().IsVoicePlaying(shots[0]));
    EXPECT_FALSE(OneShot().IsVoicePlaying(layers[0]));
    EXPECT_NE(m_weapon->GetVoices().GetShotVoice(0), shots[0]);
    EXPECT_EQ(m_weapon->GetVoices().GetShotVoice(1), shots[1]);
    EXPECT_EQ(m_weapon->GetVoices().GetShotVoice(2), shots[2]);
}

// The angle is kept in radians in memory and in degrees in the text, so both directions have to
// convert: 40 degrees reads as about 0.698 and is written as 40 again.
TEST_F(ovWeaponPlayerSpreadTest, TheRecordReadsDegreesAndWritesThemBack)
{
    ovSpreadWeaponFiringTraitsStaticData& record = Record(2);
    EXPECT_EQ(record.m_clipSize, 5);
    EXPECT_NEAR(record.m_firingAngle, 40.0f * 0.017453292f, 1e-6f);
    EXPECT_EQ(record.m_maxWaves, 4);
    // Zeroed, so the text written into it ends in a nul when it is read as a string below.
    char buffer[512] = {};
    {
        // The inner block destroys the serialiser and the stream before the buffer is read.
        hrTextMemoryOutputStream out(buffer, sizeof buffer);
        hrSerialiser s(&out);
        ASSERT_TRUE(record.Serialise(s));
    }
    const std::string text(buffer);
    const size_t angle = text.find("FiringAngle:");
    ASSERT_NE(angle, std::string::npos) << text;
    // 12 is the length of "FiringAngle:". strtof skips the white space that follows it.
    EXPECT_NEAR(std::strtof(text.c_str() + angle + 12, nullptr), 40.0f, 1e-3f) << text;
    // Writing must not leave the converted value behind: the record is still in radians.
    EXPECT_NEAR(record.m_firingAngle, 40.0f * 0.017453292f, 1e-6f);
    // A stream that is not good gives the defaults.
    hrTextFileInputStream missing(kswString("missing.txt"));
    hrSerialiser bad(&missing);
    // Unlike a failed write, a failed read changes the record: the clip and the angle read from
    // the file are replaced.
    EXPECT_FALSE(record.Serialise(bad));
    EXPECT_EQ(record.m_clipSize, -1);
    EXPECT_EQ(record.m_firingAngle, 0.0f);
    EXPECT_EQ(record.m_maxWaves, 4);
}

// Without a record the timer rests at -1 and Update leaves it there. Setting the record brings it
// to 0, and from then on it stops at 0 instead of going negative.
TEST_F(ovWeaponPlayerSpreadTest, TheTraitsTimerStartsAtZeroAndNeverGoesBelow)
{
    ovSpreadWeaponFiringTraits traits;
    EXPECT_EQ(traits.GetClipSize(), -1);
    EXPECT_EQ(traits.GetTimer(), -1.0f);
    traits.Update(0.5f);
    EXPECT_EQ(traits.GetTimer(), -1.0f);
    traits.SetStaticData(&Record(4));
    // The clip now comes from the record, which for level 4 of the prototype file is 7.
    EXPECT_EQ(traits.GetClipSize(), 7);
    EXPECT_EQ(traits.GetTimer(), 0.0f);
    traits.Update(0.5f);
    EXPECT_EQ(traits.GetTimer(), 0.0f);
    EXPECT_TRUE(traits.QueryAbleToFire());
}
