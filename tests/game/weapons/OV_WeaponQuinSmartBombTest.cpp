// The smart bomb on the disc's own prototype file: the blast sphere growing at the firer, its wave,
// the refusals, the damage block's reading and the sphere's drawing state.

#include "game/weapons/OV_WeaponQuinSmartBomb.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/effects/OV_SphereEffect.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <fstream>
#include <sstream>

namespace
{

// A file that cannot be opened gives an empty text and no error here.
std::string SourceFile(const char* path)
{
    std::ifstream file(std::string(ORV_SOURCE_DIR "/") + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Holds a manager with two bombs, the first of them lent to a creature that records what happens
// to it. StartManager can be called again within a test to try another prototype text.
class ovWeaponQuinSmartBombTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Zoror_BigExplode", {"boom"}}}); }
    // The sparkle manager must be up before a bomb is fired, because the blast takes its wave from
    // there.
    void SetUp() override
    {
        LayerFixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        ASSERT_TRUE(ovSparkleManager::Startup());
        // With a single wave sparkle preloaded, the one at index 0 is the one that the blast uses.
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_BlastWaveSparkle, 1);
        // Clears a maker left by an earlier test, since a class name accepts only one.
        ovWeaponSystem::RemoveManagerMaker("ovQuinSmartBombManager");
        ovWeaponSystem::Startup();
        StartManager(SourceFile("tools/weapons/quinsmartbomb/QuinSmartBomb.txt"));
        // Three different coordinates, so a swapped axis would show.
        m_firer.PlaceAt(mlVector3D(5.0f, 6.0f, 7.0f));
    }
    void TearDown() override
    {
        ovWeaponSystem::Shutdown();
        ovSparkleManager::Shutdown();
        plCollisionManager::Shutdown();
        LayerFixture::TearDown();
    }

    // The manager (a pool of two) started again on the text.
    void StartManager(const std::string& text)
    {
        // The text is written first because the manager reads it while starting. Starting again
        // shuts the running manager down, so both pointers are fetched anew below.
        Write("host/weapons/QuinSmartBomb/QuinSmartBomb.txt", text);
        // Two weapons and no projectiles: the blast is a sphere, not something that flies.
        const ovWeaponSystem::ManagerStartupDetails details{2, 0};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_QuinSmartBomb, &details);
        m_manager = static_cast<ovQuinSmartBombManager*>(
            ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinSmartBomb));
        ASSERT_NE(m_manager, nullptr);
        m_bomb = static_cast<ovWeaponQuinSmartBomb*>(m_manager->GetWeapon(&m_firer, 0, nullptr));
        ASSERT_NE(m_bomb, nullptr);
    }
    bool Fire() { return m_bomb->FireWeaponPrimary(m_bomb->GetFireRequest()); }

    ovTest::RecordingCreature m_firer;
    ovQuinSmartBombManager* m_manager = nullptr;
    ovWeaponQuinSmartBomb* m_bomb = nullptr;
};

} // namespace

// The radius grows linearly, 50 x t / 1.5, and the blast ends only once its time is greater than
// 1.5 s.
TEST_F(ovWeaponQuinSmartBombTest, TheBlastGrowsAtTheFirerToFiftyAndEndsPastOneAndAHalfSeconds)
{
    ASSERT_TRUE(Fire());
    plxCollisionNode* sphere = m_bomb->GetBlastNode();
    EXPECT_FALSE(sphere->IsDisabled());
    EXPECT_EQ(sphere->GetPosition().z, 7.0f);
    // The collision sphere carries the damage object as its user data, which links the two.
    EXPECT_EQ(sphere->GetUserData(), m_bomb->GetDamage());
    EXPECT_EQ(static_cast<const ovConstantDamageStaticData*>(m_bomb->GetDamage()->GetStaticData())->m_damage,
              200.0f);
    EXPECT_EQ(m_bomb->GetDamage()->GetOwnerWeapon(), m_bomb);
    // The wave: 0.5 above the firer, out to 50 over half the blast.
    auto* wave = static_cast<ovBlastWaveSparkle*>(
        ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_BlastWaveSparkle, 0));
    ASSERT_TRUE(wave->IsActive());
    // Only the height is raised, 7 + 0.5. The wave is otherwise centred on the firer.
    EXPECT_EQ(wave->GetPosition().z, 7.5f);
    EXPECT_EQ(wave->GetPosition().x, 5.0f);
    EXPECT_EQ(wave->m_endRadius, 50.0f);
    // Half of 1.5 s, so the wave reaches 50 while the sphere is still at 25.
    EXPECT_EQ(wave->m_duration, 0.75f);
    EXPECT_EQ(wave->m_stateBlock, ovWeaponQuinSmartBomb::GetBlastWaveStateBlock());
    EXPECT_EQ(wave->m_outerColour, 0xFF2020FFu);
    // Radius 25 at 0.75 s, 50 at 1.5 s; the step past 1.5 s takes the sphere away.
    const float radii[] = {50.0f / 6.0f, 50.0f / 3.0f, 25.0f, 100.0f / 3.0f, 125.0f / 3.0f, 50.0f};
    for (const float radius : radii)
    {
        // Steps of 0.25 add up exactly in binary, so the sixth lands on 1.5 with no rounding. A
        // step of 0.1 could fall on either side of the end.
        m_manager->UpdateWeapons(0.25f);
        EXPECT_NEAR(sphere->GetScale(), radius, 1e-4f);
        EXPECT_TRUE(m_bomb->IsBlastActive());
    }
    // At 1.75 s the sphere is disabled and taken off its parent.
    m_manager->UpdateWeapons(0.25f);
    EXPECT_FALSE(m_bomb->IsBlastActive());
    EXPECT_TRUE(sphere->IsDisabled());
    EXPECT_EQ(sphere->GetParent(), nullptr);
    // The bomb stays lent, and fires again.
    EXPECT_TRUE(m_bomb->GetActive());
    EXPECT_TRUE(Fire());
}

// Covers each reason for a refusal, then which damage record a blast uses when there are several.
TEST_F(ovWeaponQuinSmartBombTest, ItRefusesDuringABlastWithoutAFirerOrWithoutADamageRecord)
{
    // A pool of two lends two bombs, whatever the first is doing.
    ovWeaponBase* second = m_manager->GetWeapon(&m_firer, 0, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, m_bomb);
    ASSERT_TRUE(Fire());
    // Refused because the first blast has not been stepped and so is still running.
    EXPECT_FALSE(Fire());
    ovWeaponFireRequestBase* request = second->GetFireRequest();
    // The request comes with the bomb's firer already in it, so it has to be cleared by hand to
    // reach this refusal.
    request->SetFirer(nullptr);
    EXPECT_FALSE(second->FireWeaponPrimary(request));
    EXPECT_FALSE(static_cast<ovWeaponQuinSmartBomb*>(second)->IsBlastActive());
    // "DamageCount:" 0: nothing to deal, no blast.
    StartManager("~DamageBlock\n{\n\tDamageCount:     \t0\n}\n");
    // The restart came while the first bomb's blast was running. The checks below also show that
    // nothing of it is left.
    EXPECT_EQ(m_manager->GetDamageCount(), 0);
    EXPECT_EQ(m_manager->GetStaticDamageData(0), nullptr);
    EXPECT_FALSE(Fire());
    EXPECT_FALSE(m_bomb->IsBlastActive());
    // A count the stream cannot give reads no records either.
    StartManager("~DamageBlock\n{\n\tDamageCount:     \tmany\n}\n");
    // A word where a number belongs leaves the count at 0, the same as an empty block.
    EXPECT_EQ(m_manager->GetDamageCount(), 0);
    // Two records: the first is the blast's.
    StartManager("~DamageBlock\n{\n\tDamageCount:     \t2\n\t~ConstantDamageBlock\n\t{\n\t\tConstantDamage:  "
                 "\t9\n\t}\n"
                 "\t~ConstantDamageBlock\n\t{\n\t\tConstantDamage:  \t8\n\t}\n}\n");
    // The values 9 and 8 differ, so the blast's damage shows which record it took.
    ASSERT_EQ(m_manager->GetDamageCount(), 2);
    EXPECT_EQ(m_manager->GetStaticDamageData(1)->m_damage, 8.0f);
    ASSERT_TRUE(Fire());
    EXPECT_EQ(static_cast<const ovConstantDamageStaticData*>(m_bomb->GetDamage()->GetStaticData())->m_damage,
              9.0f);
}

// The sphere's look depends on the share of the blast that has passed: 0.75 / 1.5 = 0.5.
TEST_F(ovWeaponQuinSmartBombTest, TheSphereIsDrawnFourTimesFadingAsItGrows)
{
    ASSERT_TRUE(Fire());
    m_manager->UpdateWeapons(0.75f);
    m_bomb->Render();
    // The last of the four draws leaves the visual's state: half way, half faded.
    EXPECT_EQ(m_bomb->GetVisual()->GetScale(), 25.0f);
    EXPECT_EQ(m_bomb->GetVisual()->GetTime(), 0.5f);
    // The alpha is the top byte: 255 x (1 - 0.5) = 127.5, cut to 127, which is 0x7F. The colour
    // below it stays white.
    EXPECT_EQ(m_bomb->GetVisual()->GetSphereEffect()->GetColour(), 0x7FFFFFFFu);
    EXPECT_EQ(m_bomb->GetVisual()->GetSphereEffect()->GetPhase(), 0.5f);
    const struct
    {
        mlVector3D axis;
        float angle;
    } draws[] = {
        {mlVectorZ, 0.0f}, {mlVectorZ, 1.2740903f}, {mlVectorX, 0.7330383f}, {mlVectorZ, 4.1887903f}};
    // The turns are 0, 73 and 240 degrees about z and 42 about x, so the four draws do not lie on
    // top of each other.
    for (int32_t i = 0; i < ovWeaponQuinSmartBomb::c_sphereDraws; ++i)
    {
        const mlQuaternion q = ovWeaponQuinSmartBomb::SphereOrientation(i);
        const mlQuaternion expected(draws[i].axis, draws[i].angle);
        // Components are compared directly, so the sign matters too: q and -q are the same turn
        // but would not match here.
        EXPECT_NEAR(q.w, expected.w, 1e-6f) << i;
        EXPECT_NEAR(q.x, expected.x, 1e-6f) << i;
        EXPECT_NEAR(q.z, expected.z, 1e-6f) << i;
    }
}
