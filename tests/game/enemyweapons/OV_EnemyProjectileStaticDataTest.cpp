// The enemy projectiles' start-up data: every prototype-file key text exactly, the linear Catmull-Rom
// ramp, the Riduri cartridge, and the Hover Droid traits block read whole, written back, and failing as
// a whole without its "GlowColor:" line with the values read before it kept.
#include "game/enemyweapons/OV_EnemyBoltsAndLasers.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayProjectile.h"
#include "game/enemyweapons/mutant/OV_MutantSpitEmber.h"
#include "game/enemyweapons/mutant/OV_MutantSpitProjectile.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "tests/game/support/OV_WeaponRecordText.h"

#include "game/enemyweapons/OV_EnemyGunBolts.h"

#include "physics/PL_CollisionManager.h"
#include "support/UT_CatmullRomSpline1D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace enemyprojectilestaticdatatest
{

using ovEnemyProjectileStaticDataTest = ovTest::WeaponRecordFolder;
using Traits = ovHoverDroidLaserVisualTraits;

TEST_F(ovEnemyProjectileStaticDataTest, EveryKeyTextIsExact)
{
    // Later records add their rows here.
    const struct
    {
        const kswString& key;
        const char* text;
    } c_keys[] = {
        {Traits::c_hoverDroidBeamVisualString, "HoverDroidLaserVisualBlock"},
        {Traits::c_hoverDroidBeamRadiusString, "BeamRadius:"},
        {Traits::c_hoverDroidGlowRadiusString, "GlowRadius:"},
        {Traits::c_hoverDroidBeamLength, "BeamLength:"},
        {Traits::c_hoverDroidInsideColor, "InsideColor:"},
        {Traits::c_hoverDroidGlowColor, "GlowColor:"},
    };
    for (const auto& c : c_keys)
        EXPECT_STREQ(c.key.c_str(), c.text);
}

TEST_F(ovEnemyProjectileStaticDataTest, TheLinearRampClampsItsParameter)
{
    const struct
    {
        float t, value;
    } c_cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
    for (const auto& c : c_cases)
        EXPECT_NEAR(c_catmullRomLinear(c.t), c.value, 1e-6f) << c.t;
    EXPECT_EQ(c_riduriCartridge.m_firstColour, 0xFFFFFFFFu);
    EXPECT_EQ(c_riduriCartridge.m_secondColour, 0xFFC880FFu);
}

TEST_F(ovEnemyProjectileStaticDataTest, TheHoverDroidBlockReadsWholeOrFailsWholeKeepingWhatCameBefore)
{
    const std::string c_whole = "~HoverDroidLaserVisualBlock\n{\n\tBeamRadius:\t0.5\n\tGlowRadius:\t2\n"
                                "\tBeamLength:\t3\n\tInsideColor:\t1 0.5 0.25 1\n\tGlowColor:\t0 1 0 0.5\n}\n";
    ovHoverDroidLaserVisualStaticData record;
    ASSERT_TRUE(ReadRecord(record, c_whole));
    const Traits& t = record.m_traits;
    EXPECT_EQ(t.m_beamRadius, 0.5f);
    EXPECT_EQ(t.m_glowRadius, 2.0f);
    EXPECT_EQ(t.m_beamLength, 3.0f);
    EXPECT_EQ(t.m_insideColour.r, 1.0f);
    EXPECT_EQ(t.m_insideColour.g, 0.5f);
    EXPECT_EQ(t.m_insideColour.b, 0.25f);
    EXPECT_EQ(ovHoverDroidLaserVisual::Pack(t.m_glowColour), 0x7F00FF00u);
    // Written in the same layout and read back.
    ovHoverDroidLaserVisualStaticData again;
    ASSERT_TRUE(ReadRecord(again, WriteRecord(record)));
    EXPECT_EQ(again.m_traits.m_beamLength, 3.0f);
    EXPECT_EQ(again.m_traits.m_glowColour.a, 0.5f);
    // Without "GlowColor:" the block fails; what was read stays (the reader here applies no defaults).
    Write("host/record.txt", Laid("~HoverDroidLaserVisualBlock\n{\n\tBeamRadius:\t0.75\n\tGlowRadius:\t2\n"
                                  "\tBeamLength:\t4\n\tInsideColor:\t1 1 1 1\n}\n"));
    hrTextFileInputStream stream(kswString("record.txt"));
    hrSerialiser s(&stream);
    Traits partial;
    EXPECT_FALSE(partial.Serialise(s));
    EXPECT_EQ(partial.m_beamRadius, 0.75f);
    EXPECT_EQ(partial.m_beamLength, 4.0f);
}

// Every bolt gun's prototype file on the disc and the Mutant eye ray's: no firing traits, one projectile
// level whose logic, visual and damage records all read (the ray's visual has none).
TEST_F(ovEnemyProjectileStaticDataTest, EachBoltWeaponFileOnTheDiscReadsWithNoFailedRecord)
{
    namespace fs = std::filesystem;
    const fs::path weapons = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2" / "WEAPONS");
    const struct
    {
        const char* folder;
        std::function<ovProjectileBase*()> make;
    } c_files[] = {
        {"BLUERIDURILASER", [] { return new ovBlueRiduriProjectile; }},
        {"HOVERDROIDLASER", [] { return new ovHoverDroidLaserProjectile; }},
        {"PLANTGUYGUN", [] { return new ovPlantGuyGunProjectile; }},
        {"DOGPOOPGUN", [] { return new ovDogPoopGuyGunProjectile; }},
        {"CREAMCORNGUN", [] { return new ovCreamCornGuyGunProjectile; }},
        {"BRAINOIDGUN", [] { return new ovBrainoidProjectile; }},
        {"ENTHORANGUN", [] { return new ovEnthoranProjectile; }},
        {"ZUDUREDGUN", [] { return new ovZuduredProjectile; }},
        {"MUTANTEYERAY", [] { return new ovMutantEyeRayProjectile; }},
        {"MUTANTSPIT", [] { return new ovMutantSpitProjectile; }},
        {"MUTANTSPITEMBER", [] { return new ovMutantSpitEmberProjectile; }},
    };
    plCollisionManager::Startup(16, 64, 16, 8);
    for (const auto& c : c_files)
    {
        SCOPED_TRACE(c.folder);
        std::ifstream file(weapons / c.folder / (std::string(c.folder) + ".TXT"), std::ios::binary);
        ASSERT_TRUE(file.good());
        std::ostringstream bytes;
        bytes << file.rdbuf();
        Write("host/weapon.txt", bytes.str());
        hrTextFileInputStream stream(kswString("weapon.txt"));
        hrSerialiser s(&stream);
        int32_t attributes = -1;
        int32_t projectiles = -1;
        s.BeginBlock("WeaponAttributesBlock");
        ASSERT_TRUE(ovWeaponRecord::Value(s, "WeaponAttributeCount:", attributes));
        s.EndBlock(hrSerialiser::c_defaultComment);
        s.BeginBlock("ProjectileBlock");
        ASSERT_TRUE(ovWeaponRecord::Value(s, "ProjectileCount:", projectiles));
        EXPECT_EQ(attributes, 0);
        EXPECT_EQ(projectiles, 1);
        std::unique_ptr<ovProjectileBase> projectile(c.make());
        std::unique_ptr<ovWeaponProjectileStaticData> record(projectile->GetStaticDataStruct());
        EXPECT_TRUE(record->Serialise(s));
        s.EndBlock(hrSerialiser::c_defaultComment);
        EXPECT_TRUE(s.Good());
    }
    plCollisionManager::Shutdown();
}

} // namespace enemyprojectilestaticdatatest
