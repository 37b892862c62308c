// Anim-sound synchronisers of a script on the test level: sounds at the trigger times a watched
// animation passes, the source line's fields and the stored form's trigger list.

#include "game/sound/OV_AnimSoundSynchroniser.h"

#include "tests/game/cutscene/OV_CutSceneLevelFixture.h"

#include "animation/BK_AnimationController.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The tests set the clip's time by hand and pass the update length themselves, so every span a
// synchroniser looks at is exact and nothing depends on real playback.
class ovAnimSoundSynchroniserTest : public ovTest::CutSceneLevel
{
protected:
    void SetUp() override
    {
        CutSceneLevel::SetUp();
        // The source lines below find the actor by this name. A line naming "Other" stays silent
        // for want of a match.
        m_hero->SetName("HeroProto");
    }
    // The one-shot voices started by each update of the watched clip at its times.
    std::vector<int> Plays(ovAnimSoundSynchroniser& synchroniser, std::initializer_list<float> times,
                           float dt)
    {
        std::vector<int> plays;
        // Needed because a stopped clip triggers nothing, as the quiet cases below show.
        m_walk->SetPlaying(true);
        for (float time : times)
        {
            m_walk->SetTime(time);
            // Taking the difference around each update keeps voices still sounding from earlier
            // updates out of the count.
            const int before = Playing();
            synchroniser.Update(dt);
            plays.push_back(Playing() - before);
        }
        return plays;
    }
};

} // namespace

TEST_F(ovAnimSoundSynchroniserTest, ASoundPlaysInTheUpdateWhoseSpanHoldsATriggerTime)
{
    ovAnimSoundSynchroniser sync(m_script.get());
    // The fields are actor, clip, sound, trigger times in brackets and volume. Anything after the
    // volume, here "extra" and the line end, is ignored.
    ASSERT_TRUE(sync.LoadSource("animSoundSync HeroProto walk Pea_Fire (0.7,1.2) 0.25 extra\n", 0));
    EXPECT_EQ(sync.GetTriggerPoints(), (std::vector<float>{0.7f, 1.2f}));
    EXPECT_FLOAT_EQ(sync.GetVolume(), 0.25f);
    // The span runs forward from the clip's current time by dt. At 0.0 it covers 0.0 to 0.5 and
    // holds neither time, at 0.5 it reaches 1.0 and holds 0.7, and at 1.0 it reaches 1.5 and holds
    // 1.2.
    EXPECT_EQ(Plays(sync, {0.0f, 0.5f, 1.0f}, 0.5f), (std::vector<int>{0, 1, 1}));

    // A time on an update's start or end is inside neither span.
    ovAnimSoundSynchroniser exact(m_script.get());
    ASSERT_TRUE(exact.LoadSource("animSoundSync HeroProto walk Pea_Fire (1.0) 1", 0));
    // The trigger at 1.0 is the end of the first span, 0.5 to 1.0, and the start of the second,
    // 1.0 to 1.5. Both ends are exclusive, so it sounds in neither.
    EXPECT_EQ(Plays(exact, {0.5f, 1.0f}, 0.5f), (std::vector<int>{0, 0}));

    // The played voices take the synchroniser's volume.
    int quarter = 0;
    for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
        if (ovOneShotSoundPlayer::Node(i).GetState() != 0)
            quarter += ovOneShotSoundPlayer::Node(i).GetEmitterVolume() == 0.25f ? 1 : 0;
    // These are the two plays of the first synchroniser. The second one has volume 1 and started
    // nothing.
    EXPECT_EQ(quarter, 2);

    // Another clip, a paused or stopped clip, or another actor name: nothing.
    struct Case
    {
        const char* line;
        bool paused, playing;
    };
    const Case cases[] = {
        {"animSoundSync HeroProto idle Pea_Fire (0.7) 1", false, true},
        {"animSoundSync HeroProto walk Pea_Fire (0.7) 1", true, true},
        {"animSoundSync HeroProto walk Pea_Fire (0.7) 1", false, false},
        {"animSoundSync Other walk Pea_Fire (0.7) 1", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        ovAnimSoundSynchroniser quiet(m_script.get());
        ASSERT_TRUE(quiet.LoadSource(c.line, 0));
        // With dt 0.5 the span is 0.5 to 1.0, which holds 0.7. The trigger time would therefore
        // fire in every case, and the silence comes from the one condition that the case changes.
        m_walk->SetTime(0.5f);
        m_walk->SetPlaying(c.playing);
        m_walk->SetPaused(c.paused);
        const int before = Playing();
        quiet.Update(0.5f);
        EXPECT_EQ(Playing(), before);
        m_walk->SetPaused(false);
    }
}

TEST_F(ovAnimSoundSynchroniserTest, ShortLinesAndUnknownSoundsAreCompileErrors)
{
    // The first line lacks its volume, the second names a sound that is not in the list.
    const char* const lines[] = {"animSoundSync HeroProto walk Pea_Fire (0.7)",
                                 "animSoundSync HeroProto walk NoSuch (1) 1"};
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        ClearLog();
        ovAnimSoundSynchroniser sync(m_script.get());
        EXPECT_FALSE(sync.LoadSource(line, 0));
        EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound);
        // A failed load keeps nothing, not even the fields that were readable before the error.
        EXPECT_TRUE(sync.GetProtoName().empty());
        EXPECT_TRUE(sync.GetTriggerPoints().empty());
        EXPECT_EQ(sync.GetSound(), ovSoundList::None);
    }
    // The log is cleared on each pass, so it holds the message of the last line only. The short
    // line is loaded again below to read its own message.
    EXPECT_EQ(Log(), "Anim-Sound Synchroniser: no sound \"NoSuch\"\n");
    ClearLog();
    ovAnimSoundSynchroniser sync(m_script.get());
    sync.LoadSource("animSoundSync HeroProto walk Pea_Fire (0.7)", 0);
    EXPECT_EQ(Log(), "Error reading Anim-Sound Synchroniser on this line:\n"
                     "\"animSoundSync HeroProto walk Pea_Fire (0.7)\"\n");
}

TEST_F(ovAnimSoundSynchroniserTest, TheTriggerListIsWrittenWithThreeDecimalsAndReadBack)
{
    ovAnimSoundSynchroniser sync(m_script.get());
    sync.InitTriggerPoints("(0.5,1.25)");
    EXPECT_EQ(sync.OutputTriggerPoints(), "triggerPoints(0.500,1.250)");
    ovAnimSoundSynchroniser parsed(m_script.get());
    // Only the text between the brackets is parsed. That is why the written form, with its
    // "triggerPoints" prefix, can be read back by the same method.
    parsed.InitTriggerPoints("anything(0.5,1.25)after");
    EXPECT_EQ(parsed.GetTriggerPoints(), (std::vector<float>{0.5f, 1.25f}));

    // A script stores its synchronisers and reads them back, in either form.
    ovCutSceneScript script;
    // HeroProto has no actor line in this script, and the synchroniser is kept all the same.
    script.LoadSource("actor Cam Camera\nanimSoundSync HeroProto walk Pea_Fire (0.5,1.25) 0.5\n");
    ASSERT_EQ(script.GetNumSynchronisers(), 1);
    for (const bool binary : {false, true})
    {
        SCOPED_TRACE(binary);
        const std::string stored = Store(script, binary);
        if (!binary)
        {
            // In the text form the list is one quoted string with three decimals. The times 0.5
            // and 1.25 survive that rounding exactly, which allows the exact comparison after
            // reading; a time such as 0.0625 would not.
            EXPECT_NE(stored.find("\"triggerPoints(0.500,1.250)\""), std::string::npos) << stored;
        }
        Write(binary ? "host/sync.bin" : "host/sync.cst", stored);
        ovCutSceneScript read;
        // The flag here is the opposite of the one given to Store(): true selects the text form.
        read.Serialise(binary ? "sync.bin" : "sync.cst", !binary);
        ASSERT_EQ(read.GetNumSynchronisers(), 1);
        const ovAnimSoundSynchroniser& back = *read.GetSynchroniser(0);
        EXPECT_EQ(back.GetProtoName(), "HeroProto");
        EXPECT_EQ(back.GetAnimName(), "walk");
        EXPECT_EQ(back.GetSound(), script.GetSynchroniser(0)->GetSound());
        EXPECT_EQ(back.GetTriggerPoints(), (std::vector<float>{0.5f, 1.25f}));
        EXPECT_FLOAT_EQ(back.GetVolume(), 0.5f);
    }
}
