/*
 * Exercises the looping sound player through its fixed pool of slots, each tying a sound node to
 * its settings and timers. Sounds enter a slot either from level objects, through LoadLevelData(),
 * or from PlayVoice(), which returns the id that later calls use to address the voice. Time moves
 * only when a test calls Update() through Step(), so delays, repeat timers and mutes can be
 * checked frame by frame. Level objects have to be added before LoadLevelData(), which reads them
 * into slots.
 */
#include "tests/game/sound/OV_SoundLayerFixture.h"

#include "game/sound/OV_Stream.h"

#include <gtest/gtest.h>

namespace
{

class ovLoopingSoundPlayerTest : public ovSoundTest::LayerFixture
{
protected:
    // Builds a point with the fields most tests need; a test adds further ones to the returned
    // object before loading. Each value must have the type the player expects, since a field of
    // another type is fatal on loading.
    dkObject& Point(const char* name, float delay)
    {
        dkObject& point = Add("SoundPoint");
        point.AddData("SoundName", kswString(name));
        point.AddData("Position", mlVector3D(3.0f, 0.0f, 0.0f));
        point.AddData("Delay", delay);
        Put<dkLongData>(point, "Priority", 5);
        return point;
    }

    static ovLoopingSoundPlayer::loopingSoundParams& Slot(int index)
    {
        return ovLoopingSoundPlayer::Slot(index);
    }

    // The whole dt goes into every update, so Step(0.0f, n) counts n frames without any time
    // passing.
    static void Step(float dt, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Looping().Update(dt);
    }
};

} // namespace

TEST_F(ovLoopingSoundPlayerTest, LevelPointsStartAfterTheirDelay)
{
    Point("FlameThrower", 2.0f);
    Point("HoverDroid_Hover", 10.0f);
    Looping().LoadLevelData(&m_level);
    EXPECT_TRUE(Slot(0).inUse);
    // Slots fill in the order of the level's objects, and ids count from 1. That leaves 0 free to
    // mean "no voice".
    EXPECT_EQ(Slot(0).node->GetUniqueID(), 1u);
    EXPECT_EQ(Slot(1).node->GetUniqueID(), 2u);
    // Elapsed 2.0 is not past the delay; 2.5 is.
    Step(0.5f, 4);
    EXPECT_FALSE(Slot(0).started);
    Step(0.5f);
    EXPECT_TRUE(Slot(0).started);
    EXPECT_EQ(Slot(0).node->GetState(), 1);
    EXPECT_EQ(Voice(*Slot(0).node).GetLoudness(), 0.8f);
    // The elapsed time stops at 10.0, which is not past a delay of 10.0.
    Step(0.5f, 40);
    // Forty more steps would bring the time to 22.5 without the stop. A point with a delay of 10.0
    // or more therefore never starts.
    EXPECT_EQ(Looping().GetElapsedTime(), 10.0f);
    EXPECT_FALSE(Slot(1).started);
    // Placed once each.
    EXPECT_EQ(Looping().GetUniqueIDFromSoundID(ovSoundList::FlameThrower), 1u);
    Looping().ClearLevelData();
    EXPECT_FALSE(Slot(0).inUse);
    // Back to zero, so that the delays of the next level loaded count from its own start.
    EXPECT_EQ(Looping().GetElapsedTime(), 0.0f);
}

TEST_F(ovLoopingSoundPlayerTest, RepeatedPointsReplayEveryFewSecondsUnlessMuted)
{
    dkObject& point = Point("Pea_Fire", 0.0f);
    point.AddData("minRandomInterval", 3.0f);
    point.AddData("maxRandomInterval", 5.0f);
    // Fixes the next draw at the low end of the range, 3.0. The value 65535 further down gives the
    // high end, 5.0.
    SetNextRandom(0);
    Looping().LoadLevelData(&m_level);
    EXPECT_EQ(Slot(0).repeatTimer, 3.0f);
    Step(0.1f);
    ovSoundNode& node = *Slot(0).node;
    EXPECT_EQ(node.GetState(), 1);
    // Three frames count the start on; the timer runs from the fourth.
    Step(1.0f, 3);
    EXPECT_EQ(node.GetState(), 4);
    EXPECT_EQ(Slot(0).repeatTimer, 3.0f);
    // Three frames of 1.0 use up the 3.0 on the timer, which replays the sound and draws the next
    // pause.
    Step(1.0f, 3);
    EXPECT_EQ(node.GetState(), 1);
    float timer = Slot(0).repeatTimer;
    EXPECT_GE(timer, 3.0f);
    EXPECT_LE(timer, 5.0f);
    // Muted: the replay is skipped, a new timer is drawn all the same.
    Step(1.0f, 3);
    Looping().MuteNonUISounds(true, -1);
    SetNextRandom(65535);
    // The pause was drawn freely between 3 and 5, so the number of frames varies: 3.4 takes four,
    // ending at -0.6. The test subtracts the same 1.0 as the player does, so the exact comparison
    // holds.
    while (timer > 0.0f)
    {
        EXPECT_EQ(Slot(0).repeatTimer, timer);
        Step(1.0f);
        timer -= 1.0f;
    }
    // The state has not gone back to 1, so nothing was replayed, while the timer of 5.0 below
    // shows that the new draw took place.
    EXPECT_EQ(node.GetState(), 4);
    EXPECT_EQ(Slot(0).repeatTimer, 5.0f);
    // A shortest pause of 0.05 s or less never repeats.
    Looping().ClearLevelData();
    dkObject& once = Point("Pea_Fire", 0.0f);
    once.AddData("minRandomInterval", 0.05f);
    once.AddData("maxRandomInterval", 0.05f);
    // With the first point gone, the new one is the only object left to load and takes slot 0.
    m_level.RemoveObject(&point, true);
    Looping().LoadLevelData(&m_level);
    Step(1.0f, 20);
    EXPECT_EQ(Slot(0).node->GetState(), 1);
}

TEST_F(ovLoopingSoundPlayerTest, ATimedMuteSparesInterfaceSoundsAndEnds)
{
    uint32_t hum = Looping().PlayVoice(ovSoundList::FlameThrower, mlVector3D(), false, 5);
    EXPECT_EQ(Voice(*Slot(0).node).GetLoudness(), 0.8f);
    Looping().MuteNonUISounds(true, 45);
    EXPECT_EQ(Voice(*Slot(0).node).GetLoudness(), 0.0f);
    EXPECT_TRUE(Zones().IsUpdatingStopped());
    // A volume set during the mute is accepted and remembered, but not heard until the mute ends.
    EXPECT_EQ(Looping().SetVoiceVolume(hum, 0.6f), hum);
    // The mute is counted in updates and not in seconds: 44 updates with a dt of zero bring 45
    // down to 1.
    Step(0.0f, 44);
    EXPECT_EQ(Looping().GetMuteFrames(), 1);
    EXPECT_EQ(Voice(*Slot(0).node).GetLoudness(), 0.0f);
    // The 45th update ends the mute, lets the zones update again and brings in the volume set
    // meanwhile, 0.6 instead of the earlier 0.8.
    Step(0.0f);
    EXPECT_EQ(Looping().GetMuteFrames(), 0);
    EXPECT_FALSE(Zones().IsUpdatingStopped());
    EXPECT_EQ(Voice(*Slot(0).node).GetLoudness(), 0.6f);
}

TEST_F(ovLoopingSoundPlayerTest, StoppingClearsTheSlotForTheNextSound)
{
    dkObject& stream = Add("SoundPoint");
    Put<dkBoolData>(stream, "UseStream", true);
    stream.AddData("SoundName", kswString("rain.vag"));
    stream.AddData("Position", mlVector3D(7.0f, 8.0f, 9.0f));
    // Panning and loudness are set away from the cleared values, true and 1.0, so anything left
    // behind in the slot would show in the checks on the next sound.
    Put<dkBoolData>(stream, "doPan", false);
    stream.AddData("Loudness", 0.5f);
    Looping().LoadLevelData(&m_level);
    ASSERT_TRUE(Slot(0).isStream);
    ASSERT_NE(Slot(0).stream, nullptr);
    // The stream is heard from the point.
    EXPECT_EQ(Slot(0).stream->GetPosition().y, 8.0f);
    Looping().StopVoice(Slot(0).node->GetUniqueID());
    EXPECT_FALSE(Slot(0).inUse);
    EXPECT_EQ(Slot(0).stream, nullptr);
    // The next sound in the slot starts from a cleared slot.
    uint32_t id = Looping().PlayVoice(ovSoundList::FlameThrower, mlVector3D(), false, 5);
    EXPECT_FALSE(Slot(0).isStream);
    EXPECT_TRUE(Slot(0).pan);
    EXPECT_EQ(Slot(0).loudness, 1.0f);
    Looping().StopVoice(id);
    EXPECT_FALSE(Voice(*Slot(0).node).IsClientPlaying());
    // An id no slot carries is ignored.
    Looping().StopVoice(id);
    // An unknown id gives 0 here and does no harm. SetVoicePosition() is stricter and treats an
    // invalid id as fatal.
    EXPECT_EQ(Looping().SetVoicePitch(id, 1.5f), 0u);
}

TEST_F(ovLoopingSoundPlayerTest, MissingFieldsTakeTheClearedSlotsValues)
{
    dkObject& bare = Add("SoundBox");
    bare.AddData("SoundName", kswString("FlameThrower"));
    Add("SoundPoint"); // no name: skipped, the slot stays free
    Looping().LoadLevelData(&m_level);
    EXPECT_TRUE(Slot(0).inUse);
    EXPECT_TRUE(Slot(0).pan);
    EXPECT_EQ(Slot(0).delay, 0.0f);
    EXPECT_EQ(Slot(0).zoneID, -1);
    EXPECT_EQ(Slot(0).node->GetPriority(), 0);
    EXPECT_FALSE(Slot(1).inUse);
    EXPECT_FALSE(Slot(1).isStream);

    // A field of another type is the data library's type error.
    Looping().ClearLevelData();
    m_level.GetObject(1)->AddData("Position", 2.0f);
    // The extra brackets make the two calls one macro argument. FatalToStderr() comes first
    // because a death test matches its message against the error stream. The statement runs in a
    // child process, so the test itself goes on.
    EXPECT_DEATH((hrTest::FatalToStderr(), Looping().LoadLevelData(&m_level)),
                 "Data labeled \"Position\" is not of type mlVector3D");
}

TEST_F(ovLoopingSoundPlayerTest, MisuseIsFatal)
{
    // Filling every slot with one sound prepares the first three checks: no slot is free, this
    // sound is found more than once, and FlameThrower is not found at all.
    for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        Looping().PlayVoice(ovSoundList::HoverDroid_Hover, mlVector3D(), false, 5);
    EXPECT_DEATH(
        (hrTest::FatalToStderr(), Looping().PlayVoice(ovSoundList::FlameThrower, mlVector3D(), false, 5)),
        "ovLoopingSoundPlayer::FindFreeSlot\\(\\) - out of looping sound nodes!");
    EXPECT_DEATH((hrTest::FatalToStderr(), Looping().GetUniqueIDFromSoundID(ovSoundList::HoverDroid_Hover)),
                 "ovLoopingSoundPlayer: should not have another one of this sound!");
    EXPECT_DEATH((hrTest::FatalToStderr(), Looping().GetUniqueIDFromSoundID(ovSoundList::FlameThrower)),
                 "ovLoopingSoundPlayer: did not find the sound ID!");
    // The pool is still full, yet the message is about the kind of sound, so PlayVoice() checks
    // that before it looks for a slot. A level point may still use Pea_Fire, as the repeat test
    // does.
    EXPECT_DEATH(
        (hrTest::FatalToStderr(), Looping().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(), false, 5)),
        "ovLoopingSoundPlayer can only play looping sounds!");
    EXPECT_DEATH((hrTest::FatalToStderr(), Looping().SetVoicePosition(0, mlVector3D())),
                 "ovLoopingSoundPlayer::SetVoicePosition\\(\\) Invalid uniqueID!");
}
