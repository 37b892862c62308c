/*
 * Checks that the rain loop swells and the rain on the panes fades as glass breaks. Breaking_Glass
 * requests to the one-shot player raise the shatter count, and Loop() turns the count into emitter
 * volumes, which VolumeOf() reads from the looping player's slots. Both rain sounds must exist as
 * sound points loaded from the level before the first Loop().
 */
#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/sound/OV_QueenLevelSound.h"

#include <gtest/gtest.h>

namespace
{

class ovQueenLevelSoundTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        // Runs after LayerFixture::SetUp() has written its own list and before Start() reads it,
        // so these three sounds replace that list.
        WriteText({{"Rain", {"rain"}}, {"Rain_on_glass", {"panes"}}, {"Breaking_Glass", {"glass"}}});
    }

    void TearDown() override
    {
        if (ovQueenLevelSound::Instance() != nullptr)
            ovQueenLevelSound::Shutdown();
        LayerFixture::TearDown();
    }

    void Point(const char* name)
    {
        // The point only enters the level database; it becomes a looping sound when
        // LoadLevelData() reads the level.
        dkObject& point = Add("SoundPoint");
        point.AddData("SoundName", kswString(name));
        point.AddData("Position", mlVector3D(3.0f, 0.0f, 0.0f));
        point.AddData("Delay", 0.0f);
        Put<dkLongData>(point, "Priority", 5);
    }

    static float VolumeOf(ovSoundList::soundIDlist id)
    {
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            if (slot.inUse && slot.node->GetSoundID() == id)
                return slot.node->GetEmitterVolume();
        }
        // No expected volume is negative, so a sound that is not looping fails the comparison.
        return -1.0f;
    }

    static void Shatter(int times)
    {
        for (int i = 0; i < times; ++i)
            OneShot().PlayVoice(ovSoundList::Breaking_Glass, mlVector3D(1.0f, 0.0f, 0.0f), 5);
    }
};

} // namespace

TEST_F(ovQueenLevelSoundTest, TheRainGrowsWithTheShatters)
{
    Point("Rain");
    Point("Rain_on_glass");
    Looping().LoadLevelData(&m_level);
    ovQueenLevelSound::Startup();
    // The rows fit shatters / 20 for the rain, kept between 0.1 and 1, and 1 - shatters / 20 for
    // the panes, not below 0.6. At 8 that is 0.4 and 0.6; at 25 the rain would be 1.25 and stays
    // at 1.
    const struct
    {
        int shatters; // in total
        float rain;
        float panes;
    } cases[] = {{0, 0.1f, 1.0f}, {4, 0.2f, 0.8f}, {8, 0.4f, 0.6f}, {20, 1.0f, 0.6f}, {25, 1.0f, 0.6f}};
    int heard = 0;
    for (const auto& c : cases)
    {
        // The table holds totals, so only the difference is played: 4 more to get from 4 to 8.
        Shatter(c.shatters - heard);
        heard = c.shatters;
        Loop();
        EXPECT_EQ(ovQueenLevelSound::Instance()->GetShatterCount(), static_cast<float>(c.shatters));
        EXPECT_NEAR(VolumeOf(ovSoundList::Rain), c.rain, 1e-6f) << c.shatters;
        EXPECT_NEAR(VolumeOf(ovSoundList::Rain_on_glass), c.panes, 1e-6f) << c.shatters;
    }
    ovQueenLevelSound::Instance()->Restart();
    Loop();
    EXPECT_NEAR(VolumeOf(ovSoundList::Rain), 0.1f, 1e-6f);
    EXPECT_DEATH((hrTest::FatalToStderr(), ovQueenLevelSound::Startup()),
                 "ovQueenLevelSound already instantiated!");
    ovQueenLevelSound::Shutdown();
    EXPECT_FALSE(ovQueenLevelSound::IsActive());
    EXPECT_DEATH((hrTest::FatalToStderr(), ovQueenLevelSound::Shutdown()),
                 "ovQueenLevelSound not instantiated yet!");
}

TEST_F(ovQueenLevelSoundTest, AShatterCountsWhenItsStartIsRefused)
{
    // Every node busy with a more important sound: the glass does not start.
    for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
        OneShot().PlayVoice(ovSoundList::Breaking_Glass, mlVector3D(1.0f, 0.0f, 0.0f), 1);
    // Started after the pool is filled, so those sounds are not counted and the refused one alone
    // makes the count 1.
    ovQueenLevelSound::Startup();
    EXPECT_EQ(OneShot().PlayVoice(ovSoundList::Breaking_Glass, mlVector3D(1.0f, 0.0f, 0.0f), 5), 0u);
    EXPECT_EQ(ovQueenLevelSound::Instance()->GetShatterCount(), 1.0f);
}

TEST_F(ovQueenLevelSoundTest, AMissingRainPointIsFatal)
{
    // Rain_on_glass is left out. Startup() accepts this; the first update, which looks for both
    // sounds, is fatal.
    Point("Rain");
    Looping().LoadLevelData(&m_level);
    ovQueenLevelSound::Startup();
    EXPECT_DEATH((hrTest::FatalToStderr(), Loop()), "did not find the sound ID!");
}
