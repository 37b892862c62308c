/*
 * Exercises a weapon manager as owner of a pool of weapons, a pool of projectiles and the level
 * records read from prototype text. StartBolt loads the text and sizes both pools; GetWeapon lends
 * a weapon at a level, its fire request reserves a projectile, and UpdateWeapons moves launched
 * projectiles until they end and go free. Loading is tested by writing and reading back, by
 * cutting the text short, by bad counts and by a missing file. Damaged data either ends the
 * process or falls back to defaults, as kswSetDamageIsFatal was last set, so tests choose the mode
 * before loading. The last test covers a melee manager, which has damage records in place of
 * projectiles.
 */
#include "tests/game/support/OV_TestWeapons.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/KSW_Fatal.h"

#include <gtest/gtest.h>

namespace
{

using W = ovWeaponSystem;

class ovWeaponManagerBaseTest : public ovTest::WeaponFixture
{
protected:
    // Level 0 has a clip of 3, a 2.0 s reload and 0.5 s between shots, with a projectile of speed
    // 10, range 100, tag 1, radius 0.5 and damage 4. Level 1 has an unlimited clip and 0.25 s
    // between shots, with speed 20, range 50, tag 2, radius 1.5 and damage 8. No value of one
    // projectile recurs in the same place in the other, so a mix-up of levels shows.
    const std::string c_twoLevels =
        ovTest::PrototypeText({{3, 2.0f, 0.5f}, {-1, 0.0f, 0.25f}},
                              {{10.0f, 100.0f, 1, 0.5f, 4.0f}, {20.0f, 50.0f, 2, 1.5f, 8.0f}});

    // Fires one shot of the weapon; the projectile launched, or null.
    static ovProjectileBase* Fire(ovWeaponBase* weapon)
    {
        ovWeaponFireRequestBase* request = weapon->GetFireRequest();
        if (request == nullptr)
            return nullptr;
        // Kept before the shot, since firing consumes the request that holds it.
        ovProjectileBase* projectile = request->GetProjectile();
        return weapon->FireWeaponPrimary(request) ? projectile : nullptr;
    }
};

TEST_F(ovWeaponManagerBaseTest, APoolOfTwoLendsTwoThenNothingUntilARelease)
{
    ovTest::TestProjectileManager* manager = StartBolt(c_twoLevels, 2, 4);
    ovWeaponBase* first = manager->GetWeapon(nullptr, 1, nullptr);
    ovWeaponBase* second = manager->GetWeapon(nullptr, 0, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // An exhausted pool answers null; it does not take back a weapon already lent.
    EXPECT_EQ(manager->GetWeapon(nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(first->GetWeaponLevel(), 1);
    EXPECT_TRUE(first->GetActive());

    manager->ReleaseWeapon(first);
    EXPECT_FALSE(first->GetActive());
    // A weapon at rest has level -1, so a released one cannot pass for level 0.
    EXPECT_EQ(first->GetWeaponLevel(), -1);
    // The released weapon is the one free entry in the pool, so it must be the one lent again.
    EXPECT_EQ(manager->GetWeapon(nullptr, 0, nullptr), first);
}

TEST_F(ovWeaponManagerBaseTest, AReleaseFreesItsReservedProjectileButNotOneInFlightNorAnothersReservation)
{
    ovTest::TestProjectileManager* manager = StartBolt(c_twoLevels, 2, 4);
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 1, nullptr);
    ovWeaponBase* other = manager->GetWeapon(nullptr, 1, nullptr);
    ovProjectileBase* flying = Fire(weapon);
    ASSERT_NE(flying, nullptr);
    // No update runs after the shot, so this request is granted before the level's 0.25 s between
    // shots has passed.
    ovWeaponFireRequestBase* request = weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    ovProjectileBase* reserved = request->GetProjectile();
    ovProjectileBase* othersReserved = other->GetFireRequest()->GetProjectile();
    EXPECT_EQ(reserved->GetState(), ovProjectileState_Reserved);
    // One projectile in flight and two reserved: reservations count as active.
    EXPECT_EQ(manager->GetActiveProjectileCount(), 3);

    manager->ReleaseWeapon(weapon);
    EXPECT_EQ(reserved->GetState(), ovProjectileState_Free);
    EXPECT_EQ(flying->GetState(), ovProjectileState_InFlight);
    // The shot outlives the loan and still names the weapon that fired it, even though that weapon
    // is back in the pool.
    EXPECT_EQ(flying->GetOwnerWeapon(), weapon);
    EXPECT_EQ(othersReserved->GetState(), ovProjectileState_Reserved);
    EXPECT_EQ(request->GetProjectile(), nullptr);
    EXPECT_FALSE(request->GetActive());
}

TEST_F(ovWeaponManagerBaseTest, AProjectileEndingMidWalkIsCleanedUpAndTheWalkGoesOn)
{
    ovTest::TestProjectileManager* manager = StartBolt(c_twoLevels, 3, 3);
    ovTest::TestProjectile* launched[3];
    for (ovTest::TestProjectile*& p : launched)
    {
        p = static_cast<ovTest::TestProjectile*>(Fire(manager->GetWeapon(nullptr, 1, nullptr)));
        ASSERT_NE(p, nullptr);
    }
    // The logic ends after this many updates: launched[1] in the first step and launched[0] in the
    // second. launched[2] is given no such limit and flies on.
    launched[0]->Logic()->m_stepsLeft = 2;
    launched[1]->Logic()->m_stepsLeft = 1;

    manager->UpdateWeapons(0.1f);
    EXPECT_EQ(launched[1]->GetState(), ovProjectileState_Free);
    EXPECT_EQ(launched[1]->GetOwnerWeapon(), nullptr);
    // Its one update shows that the ending of launched[1] in the same walk neither skipped this
    // projectile nor visited it twice.
    EXPECT_EQ(launched[2]->Logic()->m_updates, 1);
    // The second step also brings launched[2] to x = 4.0, from 20 units per second times 0.1 s
    // times 2.
    manager->UpdateWeapons(0.1f);
    EXPECT_EQ(launched[0]->GetState(), ovProjectileState_Free);
    // Still 1: a freed projectile gets no further updates.
    EXPECT_EQ(launched[1]->Logic()->m_updates, 1);
    EXPECT_EQ(launched[2]->Logic()->m_updates, 2);
    EXPECT_EQ(manager->GetActiveProjectileCount(), 1);
    // Level 1 flies at 20 units per second.
    EXPECT_FLOAT_EQ(launched[2]->GetPosition().x, 4.0f);
}

TEST_F(ovWeaponManagerBaseTest, Key29OffDrawsNoProjectileAndNoWeapon)
{
    utExecutionProfiler profiler;
    ovTest::g_weaponOptions.m_muzzle = 1.0f;
    ovTest::TestProjectileManager* manager = StartBolt(c_twoLevels, 1, 2);
    auto* p = static_cast<ovTest::TestProjectile*>(Fire(manager->GetWeapon(nullptr, 1, nullptr)));
    ASSERT_NE(p, nullptr);
    // Rendering depends on the visible flag, and this test runs no step that culls, so the flag is
    // set from Cull by hand.
    p->SetVisible(p->Cull());

    // The projectile stays visible while the key is off, so zero renders can be due only to the
    // key.
    profiler.SetKeyState(utExecution_WeaponRender, utExecutionProfiler::KeyState_Off);
    manager->Render();
    EXPECT_EQ(p->Visual()->m_renders, 0);
    profiler.SetKeyState(utExecution_WeaponRender, utExecutionProfiler::KeyState_On);
    manager->Render();
    EXPECT_EQ(p->Visual()->m_renders, 1);
    // An invisible projectile is not drawn.
    p->SetVisible(false);
    manager->Render();
    EXPECT_EQ(p->Visual()->m_renders, 1);
}

TEST_F(ovWeaponManagerBaseTest, CountsThreeAndTwoGiveThreeAndLevelsOutsideTheRecordsTakeNone)
{
    ovTest::TestProjectileManager* manager =
        StartBolt(ovTest::PrototypeText({{3, 0.0f, 0.0f}, {4, 0.0f, 0.0f}, {5, 0.0f, 0.0f}},
                                        {{1.0f, 10.0f, 7, 0.5f, 1.0f}, {2.0f, 10.0f, 8, 0.5f, 1.0f}}),
                  1, 2);
    EXPECT_EQ(manager->GetFiringTraitCount(), 3);
    EXPECT_EQ(manager->GetProjectileRecordCount(), 2);
    struct Case
    {
        int32_t level;
        bool record;
        int32_t clip;
    };
    // Levels 0 and 2 are the ends of the three trait records. Level 3 is the first past them, and
    // -1, -2 and 64 lie further out; these four give a null record and a clip size of 1.
    for (const Case& c : {Case{0, true, 3}, Case{2, true, 5}, Case{3, false, 1}, Case{-1, false, 1},
                          Case{-2, false, 1}, Case{64, false, 1}})
    {
        EXPECT_EQ(manager->GetFiringTrait(c.level) != nullptr, c.record) << c.level;
        EXPECT_EQ(manager->GetClipSize(c.level), c.clip) << c.level;
    }
    // A level beyond the projectile records keeps what the projectile was built with before.
    ovProjectileBase* p = manager->FindProjectile(1);
    EXPECT_EQ(p->GetProjectileLevel(), 1);
    // The first call did not reserve the projectile, so the second finds the same one. Level 2 has
    // firing traits but no projectile record, since those stop at level 1, and the projectile
    // therefore stays at level 1 with tag 8.
    EXPECT_EQ(p, manager->FindProjectile(2));
    EXPECT_EQ(p->GetProjectileLevel(), 1);
    EXPECT_EQ(static_cast<ovTest::TestLogicRecord*>(p->GetLogic()->GetStaticData())->m_tag, 8);
}

TEST_F(ovWeaponManagerBaseTest, WrittenPrototypesReadBackToEqualRecords)
{
    ovTest::TestProjectileManager* manager = StartBolt(c_twoLevels, 1, 1);
    // The output stream writes into this memory directly, so the string must keep its size and
    // place until writing is over.
    std::string buffer(16384, '\0');
    hrTextMemoryOutputStream out(buffer.data(), static_cast<int>(buffer.size()));
    {
        hrSerialiser s(&out);
        manager->WritePrototypes(s);
        ASSERT_TRUE(s.Good());
    }
    // Cut to the bytes written; otherwise the zero filling would become part of the prototype text
    // loaded next.
    buffer.resize(static_cast<size_t>(out.Tell()));
    ovTest::TestProjectileManager* again = StartBolt(buffer, 1, 1);
    // The second start yields the same manager object, so the records are fetched afresh after it
    // and none is kept from before.
    ASSERT_EQ(again, manager);
    ASSERT_EQ(again->GetFiringTraitCount(), 2);
    ASSERT_EQ(again->GetProjectileRecordCount(), 2);
    auto* traits = static_cast<ovProjectileWeaponFiringTraitsStaticData*>(again->GetFiringTrait(0));
    // Exact comparison works for the floats here because 2.0, 0.5, 20, 50, 1.5 and 8 have exact
    // binary forms.
    EXPECT_EQ(traits->m_clipSize, 3);
    EXPECT_EQ(traits->m_clipReloadTime, 2.0f);
    EXPECT_EQ(traits->m_projectileReloadTime, 0.5f);
    EXPECT_EQ(again->GetClipSize(1), -1);
    const ovWeaponProjectileStaticData* level = again->GetProjectileRecord(1);
    auto* logic = static_cast<ovTest::TestLogicRecord*>(level->m_logic);
    auto* visual = static_cast<ovTest::TestVisualRecord*>(level->m_visual);
    EXPECT_EQ(logic->m_speed, 20.0f);
    EXPECT_EQ(logic->m_range, 50.0f);
    EXPECT_EQ(logic->m_tag, 2);
    EXPECT_EQ(visual->m_radius, 1.5f);
    EXPECT_TRUE(visual->m_glow);
    EXPECT_EQ(visual->m_texture, "bolt");
    EXPECT_EQ(visual->m_constructed, 1);
    EXPECT_EQ(static_cast<ovTest::TestDamageRecord*>(level->m_damage)->m_damage, 8.0f);
}

TEST_F(ovWeaponManagerBaseTest, AFileEndingInsideTheProjectileBlockGivesTheRestTheirDefaults)
{
    // With damage not fatal the load goes on past the cut, which lets the defaults be seen.
    kswSetDamageIsFatal(false);
    std::string text = c_twoLevels;
    // Cut inside the second projectile's visual record.
    text.resize(text.find("Radius:", text.find("Radius:") + 1));
    ovTest::TestProjectileManager* manager = StartBolt(text, 1, 1);
    // The count was read ahead of the cut, so both records exist although the second is
    // incomplete.
    ASSERT_EQ(manager->GetProjectileRecordCount(), 2);
    const ovWeaponProjectileStaticData* first = manager->GetProjectileRecord(0);
    const ovWeaponProjectileStaticData* second = manager->GetProjectileRecord(1);
    EXPECT_EQ(static_cast<ovTest::TestLogicRecord*>(first->m_logic)->m_tag, 1);
    // The second logic record lies before the cut and keeps its tag 2. The visual record that was
    // cut and the damage record after it take their defaults: texture "default", radius 0.25 and
    // damage 15.
    EXPECT_EQ(static_cast<ovTest::TestLogicRecord*>(second->m_logic)->m_tag, 2);
    EXPECT_EQ(static_cast<ovTest::TestVisualRecord*>(second->m_visual)->m_texture, "default");
    EXPECT_EQ(static_cast<ovTest::TestVisualRecord*>(second->m_visual)->m_radius, 0.25f);
    EXPECT_EQ(static_cast<ovTest::TestDamageRecord*>(second->m_damage)->m_damage, 15.0f);

    // A firing-trait record failing after its first value takes its defaults, not half a read.
    std::string traits = c_twoLevels;
    // Ends the text just after the first ClipSize line, newline included, so the value 3 is there
    // to be read but the rest of the record is not.
    traits.resize(traits.find('\n', traits.find("ClipSize:")) + 1);
    manager = StartBolt(traits, 1, 1);
    auto* record = static_cast<ovProjectileWeaponFiringTraitsStaticData*>(manager->GetFiringTrait(0));
    ASSERT_NE(record, nullptr);
    // The default -1, not the 3 that was read: the record falls back as a whole.
    EXPECT_EQ(record->m_clipSize, -1);
    EXPECT_EQ(record->m_projectileReloadTime, 0.0f);
}

TEST_F(ovWeaponManagerBaseTest, WeaponsWithoutTraitsKeepTheCountAndReadNoRecords)
{
    ovTest::g_weaponOptions.m_traits = false;
    // The count of 4 is followed directly by the closing brace. Reading even one record here would
    // run into the projectile block.
    std::string text = "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "4") +
                       "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "0") + "}\n";
    ovTest::TestProjectileManager* manager = StartBolt(text, 1, 1);
    EXPECT_EQ(manager->GetFiringTraitCount(), 4);
    // The count can be 4 with no record behind it, so a level below the count is no promise of a
    // non-null trait.
    EXPECT_EQ(manager->GetFiringTrait(0), nullptr);
    EXPECT_EQ(manager->GetClipSize(0), 1);
    EXPECT_EQ(manager->GetProjectileRecordCount(), 0);
    // Without traits the weapon is always ready.
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
    EXPECT_NE(weapon->GetFireRequest(), nullptr);
}

TEST_F(ovWeaponManagerBaseTest, ACountOutsideZeroTo64IsDamage)
{
    struct Case
    {
        const char* key;
        const char* value;
    };
    // The two values lie just outside the range, one at each end and in a different count.
    for (const Case& c : {Case{"WeaponAttributeCount:", "-1"}, Case{"ProjectileCount:", "65"}})
    {
        std::string text = c_twoLevels;
        // The key is found after its indentation, which is why the new line is built with indent
        // 0. The last character of ValueLine, its newline, is dropped because the text from end
        // onward already starts with one.
        size_t at = text.find(c.key);
        size_t end = text.find('\n', at);
        text.replace(
            at, end - at,
            ovTest::ValueLine(0, c.key, c.value).substr(0, ovTest::ValueLine(0, c.key, c.value).size() - 1));
        kswSetDamageIsFatal(false);
        ovTest::TestProjectileManager* manager = StartBolt(text, 1, 1);
        // A refused count is not cut down to the limit: 65 gives no projectile records, not 64.
        if (std::string(c.key) == "ProjectileCount:")
            EXPECT_EQ(manager->GetProjectileRecordCount(), 0);
        else
            EXPECT_EQ(manager->GetFiringTrait(0), nullptr);
        kswSetDamageIsFatal(true);
        // The first load must be shut down so that the start inside the death test begins from a
        // stopped system.
        W::Shutdown();
        // The statement runs in a child process whose stderr is matched, so fatal text has to be
        // sent there first. For the first case the match reads "WeaponAttributeCount: -1 in", then
        // the path, then the range.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                StartBolt(text, 1, 1);
            },
            std::string(c.key) + " " + c.value + " in .*QuinBolt.txt is outside 0 to 64");
    }
}

TEST_F(ovWeaponManagerBaseTest, AMissingPrototypeFileIsFatalWithTheManagersText)
{
    // The fixture's usual start is bypassed and no prototype is written, so opening the file is
    // what fails.
    W::Startup();
    m_details = {1, 1};
    // The pattern is a regular expression, hence the escaped parentheses. The bolt type reports
    // under the name ovWeaponPlayerLaserManager.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            W::InitWeaponManager(W::WeaponType_QuinBolt, &m_details);
        },
        "ovWeaponPlayerLaserManager::Startup\\(\\) -- Cannot open weapon prototypes file");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            W::InitWeaponManager(W::WeaponType_MulkoranClub, &m_details);
        },
        "ovMeleeWeaponManagerBase::Startup\\(\\) -- Cannot open weapon prototypes file");
}

TEST_F(ovWeaponManagerBaseTest, AMeleeManagerGivesEachWeaponItsLevelsDamageRecord)
{
    // A melee file has one block: the level count, then a damage block for each level in order,
    // here 3 for level 0 and 9 for level 1.
    WritePrototype(W::WeaponType_MulkoranClub,
                   "~WeaponBlock\n{\n" + ovTest::ValueLine(1, "WeaponLevelCount:", "2") +
                       "\t~TestDamageBlock\n\t{\n" + ovTest::ValueLine(2, "Damage:", "3") + "\t}\n" +
                       "\t~TestDamageBlock\n\t{\n" + ovTest::ValueLine(2, "Damage:", "9") + "\t}\n}\n");
    W::Startup();
    // One weapon and no projectiles, since a melee manager launches none.
    m_details = {1, 0};
    W::InitWeaponManager(W::WeaponType_MulkoranClub, &m_details);
    auto* manager = static_cast<ovMeleeWeaponManagerBase*>(W::GetWeaponManager(W::WeaponType_MulkoranClub));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetMeleeLevelCount(), 2);
    auto* weapon = static_cast<ovMeleeWeaponBase*>(manager->GetWeapon(nullptr, 1, nullptr));
    ASSERT_NE(weapon, nullptr);
    // Level 1 must pick the second record; 3 would mean that the level given to GetWeapon was
    // ignored.
    EXPECT_EQ(weapon->GetDamage()->GetDamage({mlVector3DZero, nullptr}), 9.0f);
    EXPECT_EQ(manager->GetFiringTrait(0), nullptr);
}

} // namespace
