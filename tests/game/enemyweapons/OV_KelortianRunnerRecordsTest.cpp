// The records of the Kelortian bomb and the ground runner: each takes its defaults before reading, reads
// its block whole, writes it back in the same layout, and answers false with its defaults when the block
// breaks off.
#include "game/enemyweapons/OV_GroundRunnerLogic.h"
#include "game/enemyweapons/OV_KelortianBomb.h"
#include "game/enemyweapons/OV_KelortianBombVisuals.h"

#include "tests/game/support/OV_WeaponRecordText.h"


#include <gtest/gtest.h>

#include <string>

namespace kelortianrunnerrecordstest
{

using ovKelortianRunnerRecordsTest = ovTest::WeaponRecordFolder;

TEST_F(ovKelortianRunnerRecordsTest, TheBombsRecordsReadWholeOrFailWithTheirDefaults)
{
    ovKelortianBombLogicStaticData logic;
    ASSERT_TRUE(ReadRecord(logic, "~KelortianBombLogicBlock\n{\n\tDamageRadius:\t2\n}\n"));
    EXPECT_EQ(logic.m_damageRadius, 2.0f);
    ovKelortianBombLogicStaticData again;
    ASSERT_TRUE(ReadRecord(again, WriteRecord(logic)));
    EXPECT_EQ(again.m_damageRadius, 2.0f);
    // A block without its line: false, the default.
    EXPECT_FALSE(ReadRecord(again, "~KelortianBombLogicBlock\n{\n}\n"));
    EXPECT_EQ(again.m_damageRadius, 0.025f);

    ovKelortianBombProjectileVisualTraits bomb;
    ASSERT_TRUE(ReadRecord(bomb, "~KelortianBombProjectileBlock\n{\n\tBombRadius:\t0.5\n}\n"));
    EXPECT_EQ(bomb.m_bombRadius, 0.5f);
    EXPECT_FALSE(ReadRecord(bomb, "~KelortianBombBlock\n{\n\tBombRadius:\t0.5\n}\n"));
    EXPECT_EQ(bomb.m_bombRadius, 0.25f);

    const std::string blast = "~KelortianBombBlock\n{\n\tSphereOutsideRingRadius:\t0.5\n\tBlastWaveMinRadius:\t1\n"
                              "\tBlastWaveMaxRadius:\t4\n\tBlastWaveStartHeight:\t0.5\n\tBlastWaveFinishHeight:\t0.1\n"
                              "\tBlastWaveTime:\t2\n\tLightningStrandCount:\t7\n\tLightningStrandRadius:\t0.5\n}\n";
    ovKelortianBombVisualStaticData wave;
    ASSERT_TRUE(ReadRecord(wave, blast));
    const ovKelortianBombVisualTraits& t = wave.m_traits;
    EXPECT_EQ(t.m_blastWaveMaxRadius, 4.0f);
    EXPECT_EQ(t.m_blastWaveTime, 2.0f);
    EXPECT_EQ(t.m_lightningStrandCount, 7);
    EXPECT_EQ(t.m_lightningStrandRadius, 0.5f);
    ovKelortianBombVisualStaticData copy;
    ASSERT_TRUE(ReadRecord(copy, WriteRecord(wave)));
    EXPECT_EQ(copy.m_traits.m_blastWaveFinishHeight, 0.1f);
    // Broken off after "BlastWaveTime:": nothing of what was read is kept.
    const std::string broken = blast.substr(0, blast.find("\tLightningStrandCount:")) + "}\n";
    EXPECT_FALSE(ReadRecord(copy, broken));
    EXPECT_EQ(copy.m_traits.m_blastWaveTime, 10.5f);
    EXPECT_EQ(copy.m_traits.m_blastWaveMaxRadius, 8.0f);
}

TEST_F(ovKelortianRunnerRecordsTest, TheRunnersRecordReadsWholeOrFailsWithItsDefaults)
{
    ovProjectileLogicGroundRunnerStaticData runner;
    const std::string whole = "~GroundRunnerWeaponBlock\n{\n\tGroundRunnerWeaponSpeed:\t4\n"
                              "\tGroundRunnerWeaponAcceleration:\t2\n\tGroundRunnerWeaponRange:\t60\n}\n";
    ASSERT_TRUE(ReadRecord(runner, whole));
    EXPECT_EQ(runner.m_speed, 4.0f);
    EXPECT_EQ(runner.m_acceleration, 2.0f);
    EXPECT_EQ(runner.m_range, 60.0f);
    ovProjectileLogicGroundRunnerStaticData again;
    ASSERT_TRUE(ReadRecord(again, WriteRecord(runner)));
    EXPECT_EQ(again.m_range, 60.0f);
    // Without its range: false, and the defaults (1, 0, 100), not the creation values.
    EXPECT_FALSE(ReadRecord(again, whole.substr(0, whole.find("\tGroundRunnerWeaponRange:")) + "}\n"));
    EXPECT_EQ(again.m_speed, 1.0f);
    EXPECT_EQ(again.m_acceleration, 0.0f);
    EXPECT_EQ(again.m_range, 100.0f);
}

} // namespace kelortianrunnerrecordstest
