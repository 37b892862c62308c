// The enemy projectiles' start-up data: every prototype-file key text exactly, the linear Catmull-Rom
// ramp, the Riduri cartridge, and the Hover Droid traits block read whole, written back, and failing as
// a whole without its "GlowColor:" line with the values read before it kept.
#include "game/enemyweapons/OV_EnemyBoltsAndLasers.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/enemyweapons/OV_MechAutoBlasterProjectile.h"
#include "game/enemyweapons/OV_MechSuperCannonProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevCaronaProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectile.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayProjectile.h"
#include "game/enemyweapons/mutant/OV_MutantSpitEmber.h"
#include "game/enemyweapons/mutant/OV_MutantSpitProjectile.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectWeapon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltWeapon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityWeapon.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "tests/game/support/OV_WeaponRecordText.h"

#include "game/enemyweapons/OV_DreppBazookaProjectile.h"
#include "game/enemyweapons/OV_EnemyGunBolts.h"
#include "game/enemyweapons/OV_FlameBallProjectile.h"
#include "game/enemyweapons/OV_GroundRunnerLogic.h"
#include "game/enemyweapons/OV_KelortianBomb.h"
#include "game/enemyweapons/OV_KelortianBombVisuals.h"
#include "game/enemyweapons/OV_SharkGuyAreaEffect.h"
#include "game/enemyweapons/OV_ShnoovaFlameProjectile.h"
#include "game/enemyweapons/OV_SmokeyGrenadeProjectile.h"
#include "game/enemyweapons/OV_VivizoreLaunchCannon.h"
#include "game/enemyweapons/OV_ZevodivivuGrenade.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "physics/PL_CollisionManager.h"
#include "support/UT_CatmullRomSpline1D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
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
        // A reference, so the test reads the constants the records themselves use and makes no
        // copies of them.
        const kswString& key;
        const char* text;
    } c_keys[] = {
        {Traits::c_hoverDroidBeamVisualString, "HoverDroidLaserVisualBlock"},
        {Traits::c_hoverDroidBeamRadiusString, "BeamRadius:"},
        {Traits::c_hoverDroidGlowRadiusString, "GlowRadius:"},
        {Traits::c_hoverDroidBeamLength, "BeamLength:"},
        {Traits::c_hoverDroidInsideColor, "InsideColor:"},
        {Traits::c_hoverDroidGlowColor, "GlowColor:"},
        {ovKelortianBombLogicStaticData::c_blockString, "KelortianBombLogicBlock"},
        {ovKelortianBombLogicStaticData::c_damageRadiusString, "DamageRadius:"},
        {ovKelortianBombProjectileVisualTraits::c_blockString, "KelortianBombProjectileBlock"},
        {ovKelortianBombProjectileVisualTraits::c_bombRadiusString, "BombRadius:"},
        {ovKelortianBombVisualTraits::c_blockString, "KelortianBombBlock"},
        {ovKelortianBombVisualTraits::c_sphereOutsideRingRadiusString, "SphereOutsideRingRadius:"},
        {ovKelortianBombVisualTraits::c_blastWaveMinRadiusString, "BlastWaveMinRadius:"},
        {ovKelortianBombVisualTraits::c_blastWaveMaxRadiusString, "BlastWaveMaxRadius:"},
        {ovKelortianBombVisualTraits::c_blastWaveStartHeightString, "BlastWaveStartHeight:"},
        {ovKelortianBombVisualTraits::c_blastWaveFinishHeightString, "BlastWaveFinishHeight:"},
        {ovKelortianBombVisualTraits::c_blastWaveTimeString, "BlastWaveTime:"},
        {ovKelortianBombVisualTraits::c_lightningStrandCountString, "LightningStrandCount:"},
        {ovKelortianBombVisualTraits::c_lightningStrandRadiusString, "LightningStrandRadius:"},
        {ovProjectileLogicGroundRunnerStaticData::c_blockString, "GroundRunnerWeaponBlock"},
        {ovProjectileLogicGroundRunnerStaticData::c_speedString, "GroundRunnerWeaponSpeed:"},
        {ovProjectileLogicGroundRunnerStaticData::c_accelerationString, "GroundRunnerWeaponAcceleration:"},
        {ovProjectileLogicGroundRunnerStaticData::c_rangeString, "GroundRunnerWeaponRange:"},
    };
    // The comparison is by character and case, colon included. These texts are what the records
    // look for in the prototype files, so a changed letter would leave a file's line unfound.
    for (const auto& c : c_keys)
        EXPECT_STREQ(c.key.c_str(), c.text);
}

TEST_F(ovEnemyProjectileStaticDataTest, TheLinearRampClampsItsParameter)
{
    // The two outer cases show the clamp: -0.5 gives 0 and 1.5 gives 1. The case of 0.3 shows that
    // the ramp is straight, since an eased curve such as 3t² - 2t³ would give 0.216 there.
    const struct
    {
        float t, value;
    } c_cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
    for (const auto& c : c_cases)
        EXPECT_NEAR(c_catmullRomLinear(c.t), c.value, 1e-6f) << c.t;
    // The cartridge's colours are packed 32-bit words, so they are compared whole and without a
    // margin.
    EXPECT_EQ(c_riduriCartridge.m_firstColour, 0xFFFFFFFFu);
    EXPECT_EQ(c_riduriCartridge.m_secondColour, 0xFFC880FFu);
}

TEST_F(ovEnemyProjectileStaticDataTest, TheHoverDroidBlockReadsWholeOrFailsWholeKeepingWhatCameBefore)
{
    // The three lengths differ from one another, so two lines read into each other's fields would
    // show. The numbers are exact in binary (0.5, 0.25, 2, 3), which is why plain equality can be
    // used on the floats below.
    const std::string c_whole =
        "~HoverDroidLaserVisualBlock\n{\n\tBeamRadius:\t0.5\n\tGlowRadius:\t2\n"
        "\tBeamLength:\t3\n\tInsideColor:\t1 0.5 0.25 1\n\tGlowColor:\t0 1 0 0.5\n}\n";
    ovHoverDroidLaserVisualStaticData record;
    // An assert and not an expect: after a failed read the field checks below would be about
    // values that never came from the text.
    ASSERT_TRUE(ReadRecord(record, c_whole));
    const Traits& t = record.m_traits;
    EXPECT_EQ(t.m_beamRadius, 0.5f);
    EXPECT_EQ(t.m_glowRadius, 2.0f);
    EXPECT_EQ(t.m_beamLength, 3.0f);
    EXPECT_EQ(t.m_insideColour.r, 1.0f);
    EXPECT_EQ(t.m_insideColour.g, 0.5f);
    EXPECT_EQ(t.m_insideColour.b, 0.25f);
    // Alpha takes the top byte and green the second lowest. 0.5 x 255 = 127.5 is cut to 127, which
    // is 0x7F, where rounding would give 0x80; a green of 1 gives 0xFF, and red and blue stay 0.
    EXPECT_EQ(ovHoverDroidLaserVisual::Pack(t.m_glowColour), 0x7F00FF00u);
    // Written in the same layout and read back.
    ovHoverDroidLaserVisualStaticData again;
    // The written text goes through the same reader, so the writer must keep the keys, their order
    // and the layout that the reader accepts. The glow colour is the last line of the block, so
    // its alpha coming back shows that the text was written to the end.
    ASSERT_TRUE(ReadRecord(again, WriteRecord(record)));
    EXPECT_EQ(again.m_traits.m_beamLength, 3.0f);
    EXPECT_EQ(again.m_traits.m_glowColour.a, 0.5f);
    // Without "GlowColor:" the block fails; what was read stays (the reader here applies no defaults).
    Write("host/record.txt", Laid("~HoverDroidLaserVisualBlock\n{\n\tBeamRadius:\t0.75\n\tGlowRadius:\t2\n"
                                  "\tBeamLength:\t4\n\tInsideColor:\t1 1 1 1\n}\n"));
    // The text written as host/record.txt is opened here as plain record.txt. The stream is
    // declared before the serialiser, which holds a pointer to it, so it also outlives it.
    hrTextFileInputStream stream(kswString("record.txt"));
    hrSerialiser s(&stream);
    // The traits are read directly, not through a whole record, so that the values left after the
    // failure can be looked at. 0.75 and 4 differ from the 0.5 and 3 of the complete block, so
    // they can only have come from this text.
    Traits partial;
    EXPECT_FALSE(partial.Serialise(s));
    EXPECT_EQ(partial.m_beamRadius, 0.75f);
    EXPECT_EQ(partial.m_beamLength, 4.0f);
}

// A weapon's prototype file on the disc, WEAPONS/<FOLDER>/<FOLDER>.TXT: its count of firing-traits
// levels, each level's traits, and its projectile levels (one unless given) whose records all read.
struct DiscWeaponFile
{
    // Used twice in the path: MUTANTSPIT stands for WEAPONS/MUTANTSPIT/MUTANTSPIT.TXT.
    const char* folder;
    // The count the file itself must state. With 0 the file still has its attributes block, but no
    // traits follow the count.
    int32_t attributes;
    // A function and not a ready projectile: the tables are built before ExpectDiscFilesRead
    // starts the collision manager, and the projectile is to be made after that. The caller owns
    // what it returns.
    std::function<ovProjectileBase*()> make;
    // Kept as the last member so that rows with one level can leave it out; the Mech's guns give
    // 2.
    int32_t projectiles = 1;
};

using WriteFile = std::function<void(const std::string& name, const std::string& bytes)>;

// Reads each listed file from front to back with the game's own records. The serialiser moves
// through the text as it reads, so the calls must keep the file's order: the attributes block with
// its count and traits, then the projectile block with its count and records. A new kind of weapon
// file needs a row in one of the tests below, not a new reader, as long as it has these two
// blocks.
void ExpectDiscFilesRead(const WriteFile& write, std::initializer_list<DiscWeaponFile> files)
{
    namespace fs = std::filesystem;
    // ORV_SOURCE_DIR comes from the build, and the path is made absolute. The test therefore
    // depends on the real data files in the source tree, and an edit to one of them can make it
    // fail.
    const fs::path weapons = fs::absolute(fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2" / "WEAPONS");
    // Started once for the whole list, before the first projectile is made. Each projectile is
    // released at the end of its own pass through the loop, so none made here is left when the
    // manager is shut down after it.
    plCollisionManager::Startup(16, 64, 16, 8);
    for (const DiscWeaponFile& c : files)
    {
        SCOPED_TRACE(c.folder);
        // Opened as binary so that the copy has the file's bytes unchanged, line endings included:
        // the reader should meet what is on the disc.
        std::ifstream file(weapons / c.folder / (std::string(c.folder) + ".TXT"), std::ios::binary);
        // Stops at a missing file, which would otherwise go on as an empty text and fail later
        // with less telling messages.
        ASSERT_TRUE(file.good());
        std::ostringstream bytes;
        bytes << file.rdbuf();
        // The same name is written again for each row. The stream and the serialiser of the
        // previous row have ended with its pass through the loop, so the old text is no longer
        // open.
        write("host/weapon.txt", bytes.str());
        hrTextFileInputStream stream(kswString("weapon.txt"));
        hrSerialiser s(&stream);
        // Both counts begin at -1, which no row expects, so a count that was never filled in
        // cannot pass for a true 0.
        int32_t attributes = -1;
        int32_t projectiles = -1;
        s.BeginBlock("WeaponAttributesBlock");
        ASSERT_TRUE(ovWeaponRecord::Value(s, "WeaponAttributeCount:", attributes));
        EXPECT_EQ(attributes, c.attributes);
        // The loop runs to the count found in the file, not to the one in the row. If the two
        // differ, the mismatch has been reported above and the reading still gets past the traits
        // to the projectile block.
        for (int32_t i = 0; i < attributes; ++i)
        {
            // A new object for each level, so a level cannot pass on values left by the one
            // before.
            ovProjectileWeaponFiringTraitsStaticData traits;
            EXPECT_TRUE(traits.Serialise(s));
        }
        s.EndBlock(hrSerialiser::c_defaultComment);
        s.BeginBlock("ProjectileBlock");
        ASSERT_TRUE(ovWeaponRecord::Value(s, "ProjectileCount:", projectiles));
        EXPECT_EQ(projectiles, c.projectiles);
        // One projectile serves all levels. It chooses the kind of record that belongs to its
        // weapon, so the loop below needs no knowledge of the types.
        std::unique_ptr<ovProjectileBase> projectile(c.make());
        for (int32_t level = 0; level < c.projectiles; ++level)
        {
            // Each call hands over a record that the loop owns and deletes. It is used without a
            // null test, so a projectile listed in these tables must return a record even when its
            // file has nothing for it to read.
            std::unique_ptr<ovWeaponProjectileStaticData> record(projectile->GetStaticDataStruct());
            EXPECT_TRUE(record->Serialise(s)) << level;
        }
        s.EndBlock(hrSerialiser::c_defaultComment);
        // The block calls above are not checked one by one, so the state of the serialiser is
        // looked at once both blocks have been closed.
        EXPECT_TRUE(s.Good());
    }
    plCollisionManager::Shutdown();
}

// Every bolt gun's prototype file, the Mutant eye ray's and spit's, the Kelortian bomb's, the Shnoova flame's, the
// smokey grenade's and the SharkGuy fin's: no firing traits; logic, visual and damage
// records (the ray's visual has none).
TEST_F(ovEnemyProjectileStaticDataTest, EachBoltWeaponFileOnTheDiscReadsWithNoFailedRecord)
{
    // The helper is a free function and cannot call the fixture's Write by itself, so it is given
    // this small wrapper. Holding this is sound because the helper is done with the wrapper before
    // the test returns. The rows' own functions capture nothing, and the projectile each one makes
    // is taken over by the helper.
    ExpectDiscFilesRead([this](const std::string& name, const std::string& bytes) { Write(name, bytes); },
                        {
                            {"BLUERIDURILASER", 0, [] { return new ovBlueRiduriProjectile; }},
                            {"HOVERDROIDLASER", 0, [] { return new ovHoverDroidLaserProjectile; }},
                            {"PLANTGUYGUN", 0, [] { return new ovPlantGuyGunProjectile; }},
                            {"DOGPOOPGUN", 0, [] { return new ovDogPoopGuyGunProjectile; }},
                            {"CREAMCORNGUN", 0, [] { return new ovCreamCornGuyGunProjectile; }},
                            {"BRAINOIDGUN", 0, [] { return new ovBrainoidProjectile; }},
                            {"ENTHORANGUN", 0, [] { return new ovEnthoranProjectile; }},
                            {"ZUDUREDGUN", 0, [] { return new ovZuduredProjectile; }},
                            {"MUTANTEYERAY", 0, [] { return new ovMutantEyeRayProjectile; }},
                            {"MUTANTSPIT", 0, [] { return new ovMutantSpitProjectile; }},
                            {"MUTANTSPITEMBER", 0, [] { return new ovMutantSpitEmberProjectile; }},
                            {"KELORTIANBOMB", 0, [] { return new ovKelortianBombProjectile; }},
                            {"SCHNOOVABLASTER", 0, [] { return new ovShnoovaFlameProjectile; }},
                            {"SMOKEYGRENADE", 0, [] { return new ovSmokeyGrenadeProjectile; }},
                            {"SHARKGUYAREAEFFECT", 0, [] { return new ovSharkGuyAreaEffectProjectile; }},
                        });
}

// The lobbed and beam weapons' files: the launcher's one level of firing traits (its rocket has no
// records).
TEST_F(ovEnemyProjectileStaticDataTest, EachLobbedWeaponFileOnTheDiscReadsWithNoFailedRecord)
{
    // The launch cannon is the one row here with a count of 1, so the traits loop runs once for it
    // and not at all for the other three. Its projectile level is still 1 by default, so a record
    // is asked for and must report success.
    ExpectDiscFilesRead([this](const std::string& name, const std::string& bytes) { Write(name, bytes); },
                        {
                            {"ZEVODIVIVUGRENADE", 0, [] { return new ovGrenadeProjectile; }},
                            {"VIVIZORELAUNCHCANNON", 1, [] { return new ovVivizoreLaunchCannonProjectile; }},
                            {"DREPPBAZOOKA", 0, [] { return new ovDreppBazookaProjectile; }},
                            {"BLACKROTTERMITEFLAME", 0, [] { return new ovFlameBallProjectile; }},
                        });
}

// The Zazadi boss's weapons' files: one level of firing traits and the projectiles' constant damage.
TEST_F(ovEnemyProjectileStaticDataTest, EachZazadiWeaponFileOnTheDiscReadsWithNoFailedRecord)
{
    // A failure in one file is traced by its folder name, and the remaining rows go on as long as
    // the file opened and its counts could be read.
    ExpectDiscFilesRead([this](const std::string& name, const std::string& bytes) { Write(name, bytes); },
                        {
                            {"ZAZADIBOLT", 1, [] { return new ovZazadiBoltProjectile; }},
                            {"ZAZADIELECTRICITY", 1, [] { return new ovZazadiElectricityProjectile; }},
                            {"ZAZADIAREAEFFECT", 1, [] { return new ovZazadiAreaEffectProjectile; }},
                        });
}

// The Dezev's green (tazer), carona (gun) and fire-ball (lead gun) weapons' files: one level of firing traits and the
// projectiles' constant damage.
TEST_F(ovEnemyProjectileStaticDataTest, EachDezevProjectileWeaponFileOnTheDiscReadsWithNoFailedRecord)
{
    // The three rows have the same shape, one traits level and one projectile level, but each
    // projectile brings its own record, so a file and the class that reads it must be kept
    // together.
    ExpectDiscFilesRead([this](const std::string& name, const std::string& bytes) { Write(name, bytes); },
                        {
                            {"DEZEVGREENPROJECTILE", 1, [] { return new ovDezevGreenProjectile; }},
                            {"DEZEVCARONAPROJECTILE", 1, [] { return new ovDezevCaronaProjectile; }},
                            {"DEZEVFIREYPROJECTILE", 1, [] { return new ovDezevFireyProjectile; }},
                        });
}

// The Mech's arm guns' files: two levels of firing traits and of projectile records (the second arms of
// its last stage), the shells' own block before their constant damage.
TEST_F(ovEnemyProjectileStaticDataTest, EachMechGunFileOnTheDiscReadsWithNoFailedRecord)
{
    // The trailing 2 replaces the default of one projectile level. For these files both loops run
    // twice: two sets of traits are read, then the same projectile is asked for two records, one
    // after the other. With the default left in place the count check would fail and the second
    // level would stay unread.
    ExpectDiscFilesRead([this](const std::string& name, const std::string& bytes) { Write(name, bytes); },
                        {
                            {"MECHAUTOBLASTER", 2, [] { return new ovMechAutoBlasterProjectile; }, 2},
                            {"MECHSUPERCANNON", 2, [] { return new ovMechSuperCannonProjectile; }, 2},
                        });
}

} // namespace enemyprojectilestaticdatatest
