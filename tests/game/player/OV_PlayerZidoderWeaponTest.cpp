// The player's Zidoder lent by a test manager whose prototype file holds clip sizes 4, -1 and 0, fired
// at the power-up targets of the player in play.

#include "game/player/OV_PlayerZidoderWeapon.h"

#include "tests/game/support/OV_PlayerPadFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using ovTest::RecordingZidoderProjectile;

// For a unit quaternion the conjugate is the inverse, so multiplying a launch orientation by it
// takes the fire orientation out and leaves only the turn.
mlQuaternion ZidoderConjugate(const mlQuaternion& q)
{
    return mlQuaternion(q.w, -q.x, -q.y, -q.z);
}

class ovPlayerZidoderWeaponTest : public ovTest::PlayerPadFixture
{
protected:
    void SetUp() override
    {
        ovTest::PlayerPadFixture::SetUp();
        UseFolderAgain();
        const std::string name = ovWeaponSystem::GetWeaponName(ovWeaponSystem::WeaponType_QuinZidoder);
        // The prototype text has to be on disk before InitWeaponManager below, since the manager
        // made there takes its records from it. The list {4, -1, 0} gives one clip size per weapon
        // level.
        Write("host/weapons/" + name + "/" + name + ".txt",
              ovTest::ZidoderPrototypeText({4, -1, 0}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}}));
        // Makers are kept by name, so the maker already held under this name goes first and the
        // test manager takes its place. TearDown removes it again, so that later tests don't get
        // it.
        ovWeaponSystem::RemoveManagerMaker("ovWeaponPlayerZidoderManager");
        ovWeaponSystem::RegisterManagerMaker("ovWeaponPlayerZidoderManager", nullptr, &ovTest::TestZidoderManager::Make);
        m_weapons.Start({ovWeaponSystem::WeaponType_QuinBolt});
        // The 8 is the number of projectiles in the pool. The first test counts on it: its cases
        // use seven and leave one.
        m_details = {1, 8};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_QuinZidoder, &m_details);
        m_player->GetInventory().Initialise(m_player.get());
        // The cast is unchecked and holds only while the power-up weapon is the Zidoder. The
        // inventory is initialised after the manager is in place.
        m_zidoder = static_cast<ovPlayerZidoderWeapon*>(m_player->GetInventory().GetPowerUpWeapon());
        // The launch list is static and outlives each test, so it is emptied here and again in
        // TearDown, where its raw pointers would otherwise be left behind.
        RecordingZidoderProjectile::s_order.clear();
    }
    void TearDown() override
    {
        // SpawnCreature was given raw pointers, so each creature leaves play before its unique_ptr
        // frees it. AddTargets keeps the same order when it replaces a group.
        for (auto& creature : m_creatures)
            creature->TakeOutOfPlay();
        m_creatures.clear();
        ovTest::PlayerPadFixture::TearDown();
        ovWeaponSystem::RemoveManagerMaker("ovWeaponPlayerZidoderManager");
        RecordingZidoderProjectile::s_order.clear();
    }

    // Creatures in the narrow cone 10 ahead of the player, one target point each.
    void AddTargets(int count)
    {
        for (auto& creature : m_creatures)
            creature->TakeOutOfPlay();
        m_creatures.clear();
        const mlVector3D at = m_player->GetPosition();
        for (int i = 0; i < count; ++i)
        {
            m_creatures.push_back(std::make_unique<ovTest::RecordingCreature>(nullptr, ""));
            m_creatures.back()->MakeTarget(50.0f, i + 1);
            // The points are 0.1 apart sideways, from -0.25 for the first to 0.25 for the sixth.
            // At a distance of 10 that is at most about 1.4 degrees off the axis, so up to six fit
            // in the narrow cone.
            m_creatures.back()->SetTargetPoints({at + mlVector3D(10.0f, -0.25f + 0.1f * static_cast<float>(i), 1.4f)});
            ovCreatureSystem::SpawnCreature(m_creatures.back().get(), 0);
        }
        // No game frame runs here, so the target list is brought up to date by hand. The count
        // check shows that each creature made it into the list before anything is fired.
        m_player->UpdatePowerUpModePotentialTargets();
        ASSERT_EQ(m_player->GetPowerUpTargetListCount(), count);
    }
    // Fires with a fresh request; the degrees each projectile launched turned from the fire
    // orientation, in launch order.
    bool Fire(std::vector<float>& degrees)
    {
        RecordingZidoderProjectile::s_order.clear();
        ovWeaponFireRequestBase* request = m_zidoder->GetFireRequest();
        // Without a request nothing is fired, and degrees keeps what the caller had in it.
        if (request == nullptr)
            return false;
        mlVector3D position;
        mlQuaternion fire;
        // Taken before the request is handed to FireWeaponPrimary, so the angles are measured from
        // the orientation the shot starts with.
        request->GetPositionAndOrientation(position, fire);
        const bool fired = m_zidoder->FireWeaponPrimary(request);
        degrees.clear();
        for (RecordingZidoderProjectile* p : RecordingZidoderProjectile::s_order)
        {
            // launch = turn * fire, so launch * conjugate(fire) gives the turn. For a turn about z
            // by 30 degrees, z = sin 15 and w = cos 15; atan2 gives 15 degrees, doubled to 30. The
            // x and y parts are not looked at, so the figure is the full angle only for turns
            // about z.
            const mlQuaternion turn = p->m_launches.back() * ZidoderConjugate(fire);
            degrees.push_back(2.0f * std::atan2(turn.z, turn.w) / 0.017453292f);
        }
        return fired;
    }

    // Borrowed from the player's inventory, so it is not freed here.
    ovPlayerZidoderWeapon* m_zidoder = nullptr;
    ovWeaponSystem::ManagerStartupDetails m_details;
    // Owns the creatures in play; their order is the order in which they were spawned.
    std::vector<std::unique_ptr<ovTest::RecordingCreature>> m_creatures;
};

TEST_F(ovPlayerZidoderWeaponTest, TheFanSpreadsUpToTheClipSizeOverTheTargets)
{
    ASSERT_NE(m_zidoder, nullptr);
    ASSERT_EQ(m_zidoder->GetTraits()->GetClipSize(), 4);
    m_player->SetChargeTimeAtRelease(5.0f);
    // The number of shots is the smaller of the target count and the clip size of 4: six targets
    // give four shots, two give two. With no target a single projectile flies straight ahead.
    const struct
    {
        int targets;
        std::vector<float> degrees;
    } cases[] = {{6, {-30.0f, 30.0f, -60.0f, 60.0f}}, {2, {-60.0f, 60.0f}}, {0, {0.0f}}};
    // No projectile goes back to the pool between cases. They use 4 + 2 + 1 = 7 of the eight,
    // which is what leaves exactly one for the check after the loop, so a case added here changes
    // that result.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.targets);
        AddTargets(c.targets);
        std::vector<float> degrees;
        EXPECT_TRUE(Fire(degrees));
        ASSERT_EQ(degrees.size(), c.degrees.size());
        for (size_t i = 0; i < degrees.size(); ++i)
        {
            EXPECT_NEAR(degrees[i], c.degrees[i], 1e-2f) << i;
            const RecordingZidoderProjectile* p = RecordingZidoderProjectile::s_order[i];
            // Launch i is meant for entry i of the player's target list. With no targets the list
            // has no entry to ask for, so null is expected without a lookup.
            const ovCreatureBase* expected =
                c.targets > 0 ? m_player->GetPowerUpTargetInfoAtIndex(static_cast<int>(i))->m_creature : nullptr;
            EXPECT_EQ(p->GetTarget(), expected);
            EXPECT_EQ(p->GetTargetPointIndex(), 0);
            EXPECT_NEAR(p->GetScalar(), 0.9591663f, 1e-5f);
            // The manager made a trail for each of its eight projectiles.
            EXPECT_NE(p->GetTrail(), nullptr);
        }
    }
    // One projectile of the pool's eight is left: the fan stops after it, false.
    AddTargets(6);
    std::vector<float> degrees;
    EXPECT_FALSE(Fire(degrees));
    EXPECT_EQ(degrees.size(), 1u);
}

TEST_F(ovPlayerZidoderWeaponTest, ClipSizesOfNoneAndZero)
{
    // With three targets in the list, an empty result below comes from the clip size and not from
    // a lack of targets.
    AddTargets(3);
    // Clip -1: nothing flies, the shot counts.
    m_zidoder->SetWeaponLevel(1);
    std::vector<float> degrees;
    EXPECT_TRUE(Fire(degrees));
    EXPECT_TRUE(degrees.empty());
    // Clip 0: the traits never allow a shot, even after an update.
    m_zidoder->SetWeaponLevel(2);
    m_zidoder->UpdateWeapon(0.1f);
    EXPECT_EQ(m_zidoder->GetTraits()->GetShotsLeft(), 0);
    EXPECT_EQ(m_zidoder->GetFireRequest(), nullptr);
    // Without a record it fires as with no target.
    m_zidoder->GetTraits()->SetStaticData(nullptr);
    // The three targets are still in the list, so the single projectile with a null target shows
    // that the missing record, not an empty list, decides this shot.
    EXPECT_TRUE(Fire(degrees));
    ASSERT_EQ(degrees.size(), 1u);
    EXPECT_EQ(RecordingZidoderProjectile::s_order[0]->GetTarget(), nullptr);
    // Charging and drawing change nothing.
    m_zidoder->WeaponCharge(0.7f);
    m_zidoder->Render();
}

TEST_F(ovPlayerZidoderWeaponTest, TheRecordReadsAndWritesItsBlock)
{
    ovZidoderWeaponFiringTraitsStaticData record;
    // Filled with zeros, so the text written into it ends in a null as long as it is shorter than
    // the buffer.
    char buffer[256] = {};
    {
        record.m_clipSize = 7;
        // The stream and serialiser live only in this inner block, so both are finished before the
        // buffer is read as a string.
        hrTextMemoryOutputStream out(buffer, sizeof buffer);
        hrSerialiser s(&out);
        ASSERT_TRUE(record.Serialise(s));
    }
    EXPECT_NE(std::string(buffer).find("ZidoderWeaponFiringTraitsBlock"), std::string::npos);
    const std::string text(buffer);
    const size_t label = text.find("ClipSize:");
    ASSERT_NE(label, std::string::npos);
    // The search starts at the label, so a 7 earlier in the text can't satisfy it.
    EXPECT_NE(text.find("7", label), std::string::npos);
    record.SetDefault();
    EXPECT_EQ(record.GetClipSize(), -1);
}

} // namespace
