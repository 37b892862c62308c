/*
 * These tests check what a 3D voice computes from the microphones, how voices are ranked, and what
 * reaches the driver. EndFrame computes volume, pan and pitch and sorts the voices; the next
 * BeginFrame sends the results as batch records and reads the driver's status, so an effect on the
 * driver shows one frame later. The client's idea of playing and the driver's are kept apart.
 * Tests therefore often clear the trace and run one more frame before they look at records.
 */
#include "tests/platform/lib/IOP_SoundFixture.h"
#include "tests/sound/CT3_TestDevice.h"

#include "sound/CT3_Microphone3D.h"
#include "sound/CT3_ToneLibrary.h"
#include "sound/CT3_Voice3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

class ctVoice3D_PlayStation2Test : public ctTest::Device
{
protected:
    // A microphone whose pan runs along +x (the cross product of y and z).
    ctMicrophone3D_PlayStation2* Microphone(const mlVector3D& position)
    {
        // The device keeps the microphone in its list and the fixture deletes it at the end, so
        // tests may ignore the returned pointer.
        auto* microphone = static_cast<ctMicrophone3D_PlayStation2*>(m_device->CreateMicrophone3D(60));
        microphone->SetPosition(position);
        microphone->SetOrientation({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        return microphone;
    }

    ctVoice3D_PlayStation2* Voice(const mlVector3D& position)
    {
        auto* voice = static_cast<ctVoice3D_PlayStation2*>(m_device->CreateVoice3D(60));
        voice->SetPosition(position);
        return voice;
    }

    // The record 18 of the voice in the last batch; fails the test when there is none.
    static iopSoundDriver::TraceEntry Parameters(const ctVoice3D_PlayStation2* voice)
    {
        // The first match in the trace is returned, so clear the trace and run a single frame
        // before calling this, or a record of an older batch is found.
        for (const iopSoundDriver::TraceEntry& entry :
             Entries(ctIopCommand_FrameBatch, ctBatchTag_VoiceParameters))
            if (entry.handle == voice->GetHandle())
                return entry;
        // The failure does not stop the test, as this method must return a value; the caller goes
        // on with an empty entry.
        ADD_FAILURE() << "no record 18 for voice " << voice->GetHandle();
        return {};
    }

    // Tags and handles of the frame-batch records, in order.
    static std::vector<std::pair<uint32_t, int32_t>> RecordsWithHandles()
    {
        // Entries with tag 0 are the batch command itself and are skipped.
        std::vector<std::pair<uint32_t, int32_t>> out;
        for (int i = 0; i < Sound().TraceCount(); ++i)
            if (Sound().Trace(i).command == ctIopCommand_FrameBatch && Sound().Trace(i).tag != 0)
                out.emplace_back(Sound().Trace(i).tag, Sound().Trace(i).handle);
        return out;
    }
};

} // namespace

TEST_F(ctVoice3D_PlayStation2Test, GainAndPanFromTheMicrophone)
{
    Microphone({0.0f, 0.0f, 0.0f});
    ctVoice3D_PlayStation2* voice = Voice({0.0f, 0.0f, 0.0f});
    voice->SetLoudness(0.5f);
    voice->Play();
    struct Case
    {
        mlVector3D position;
        float gain;
        float pan;
    };
    // The gain is the minimum distance 4 divided by the distance, at most 1, and the pan is the
    // share of the direction that lies along the right vector. At (6, 0, 6) the distance is
    // sqrt(72), about 8.49, so the gain is about 0.47 and the pan 6 / 8.49, about 0.71. Straight
    // behind, nothing lies along that vector and the pan is 0.
    const Case cases[] = {
        {{10.0f, 0.0f, 0.0f}, 0.4f, 1.0f},  // along the right vector
        {{2.0f, 0.0f, 0.0f}, 1.0f, 1.0f},   // inside the minimum distance
        {{0.0f, 0.0f, -10.0f}, 0.4f, 0.0f}, // straight behind
        {{-8.0f, 0.0f, 0.0f}, 0.5f, -1.0f}, // to the left
        {{0.0f, 0.0f, 0.0f}, 1.0f, 0.0f},   // on the microphone: distance raised to 0.0001
        {{6.0f, 0.0f, 6.0f}, 4.0f / std::sqrt(72.0f), std::sqrt(0.5f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.z);
        voice->SetPosition(c.position);
        Frame();
        // The voice's own loudness of 0.5 scales the gain: at distance 10 the volume is 0.5 * 0.4
        // = 0.2.
        EXPECT_NEAR(voice->GetComputedVolume(), 0.5f * c.gain, 1e-6f);
        EXPECT_NEAR(voice->GetComputedPan(), c.pan, 1e-6f);
        EXPECT_FLOAT_EQ(voice->GetComputedPitch(), 1.0f);
    }

    // The computed values travel in the voice's record 18 of the next batch.
    Sound().ClearTrace();
    // This frame's batch carries what the previous EndFrame computed. Nothing has moved since, so
    // the recomputed values still equal those in the record.
    Frame();
    iopSoundDriver::TraceEntry record = Parameters(voice);
    EXPECT_FLOAT_EQ(record.values[0], voice->GetComputedVolume());
    EXPECT_FLOAT_EQ(record.values[2], voice->GetComputedPan());
    EXPECT_EQ(record.values[4], 0.0f);
    EXPECT_EQ(record.values[5], 1.0f);
    // The priority word is the group times 10000, plus 100, plus the place in the sorted list:
    // group 5, place 0.
    EXPECT_EQ(record.integers[0], 100 + 10000 * 5);

    // Too far to be heard: silent, pitch and pan as they were.
    float pan = voice->GetComputedPan();
    // The new bend would double the pitch, so a computed pitch still at 1 shows that the
    // calculation was skipped for the silent voice.
    voice->SetPitchBend(2.0f);
    voice->SetPosition({5000.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(voice->GetComputedVolume(), 0.0f);
    EXPECT_EQ(voice->GetComputedPan(), pan);
    EXPECT_EQ(voice->GetComputedPitch(), 1.0f);
}

TEST_F(ctVoice3D_PlayStation2Test, NearestMicrophoneWinsAndTheFirstWinsATie)
{
    Microphone({0.0f, 0.0f, 0.0f});
    ctMicrophone3D_PlayStation2* second = Microphone({20.0f, 0.0f, 0.0f});
    // The coefficient doubles this microphone's minimum distance from 4 to 8, so the volume tells
    // which microphone was used.
    second->SetMinDistanceCoefficient(2.0f);
    ctVoice3D_PlayStation2* voice = Voice({10.0f, 0.0f, 0.0f});
    voice->Play();
    Frame();
    // Both microphones are 10 away. The first hears the voice on its right at 4 / 10; the second
    // would have given pan -1 and 8 / 10.
    EXPECT_FLOAT_EQ(voice->GetComputedPan(), 1.0f);
    EXPECT_FLOAT_EQ(voice->GetComputedVolume(), 0.4f);
    voice->SetPosition({11.0f, 0.0f, 0.0f});
    Frame();
    // At 11 the distances are 11 and 9, so the second microphone takes over: the voice is on its
    // left, at 8 / 9.
    EXPECT_FLOAT_EQ(voice->GetComputedPan(), -1.0f);
    EXPECT_FLOAT_EQ(voice->GetComputedVolume(), 8.0f / 9.0f);

    // No microphone at all: silent.
    m_device->DeleteMicrophone3D(second);
    // With the second one gone, index 0 is the first microphone.
    m_device->DeleteMicrophone3D(m_device->GetMicrophone(0));
    EXPECT_EQ(m_device->GetMicrophoneCount(), 0);
    Frame();
    EXPECT_EQ(voice->GetComputedVolume(), 0.0f);
    m_device->DeleteMicrophone3D(nullptr);
}

TEST_F(ctVoice3D_PlayStation2Test, BoxVoicesAreHeardFromTheirNearestPoint)
{
    Microphone({0.0f, 0.0f, 0.0f});
    ctVoice3D_PlayStation2* voice = Voice({0.0f, 0.0f, 0.0f});
    voice->Play();
    // A box 2 long in x, 6 in y, turned a quarter about z: it reaches from x = 7 to 13.
    mlTransform box(mlQuaternion(0.70710678f, 0.0f, 0.0f, 0.70710678f), {10.0f, 0.0f, 0.0f}, 1.0f);
    // The sizes are half extents. The quarter turn lays the y half extent of 3 along world x, so
    // the near face is at 10 - 3 = 7 and the gain is 4 / 7.
    voice->SetBoxPosition(box, {1.0f, 3.0f, 1.0f});
    EXPECT_TRUE(voice->IsBox());
    Frame();
    EXPECT_NEAR(voice->GetComputedVolume(), 4.0f / 7.0f, 1e-5f);
    mlVector3D nearest;
    // The listening point is brought to the closest point of the box, here the middle of the near
    // face.
    voice->GetPerceivedPosition({0.0f, 0.0f, 0.0f}, nearest);
    EXPECT_NEAR(nearest.x, 7.0f, 1e-4f);
    EXPECT_NEAR(nearest.y, 0.0f, 1e-4f);

    // A box around the microphone: distance 0, raised to 0.0001, full gain.
    voice->SetBoxPosition(mlTransform(), {1.0f, 1.0f, 1.0f});
    Frame();
    EXPECT_FLOAT_EQ(voice->GetComputedVolume(), 1.0f);

    // A point again.
    voice->SetPosition({8.0f, 0.0f, 0.0f});
    // SetPosition drops the box, so the distance is measured to the point again: 4 / 8.
    EXPECT_FALSE(voice->IsBox());
    Frame();
    EXPECT_FLOAT_EQ(voice->GetComputedVolume(), 0.5f);
}

TEST_F(ctVoice3D_PlayStation2Test, DopplerBendsThePitch)
{
    Microphone({0.0f, 0.0f, 0.0f});
    ctVoice3D_PlayStation2* voice = Voice({10.0f, 0.0f, 0.0f});
    voice->SetPitchBend(2.0f);
    voice->Play();
    struct Case
    {
        float velocityX; // towards the microphone when negative
        bool doppler;
        float factor;
    };
    // The microphone stands still, so the voice's velocity alone sets the factor. Receding at 500
    // is held to 340, which gives 343 / 683. With Doppler switched off the factor is 1 whatever
    // the velocity.
    const Case cases[] = {
        {-34.3f, true, 343.0f / 308.7f}, {-1000.0f, true, 4.0f}, // 343 / 3, over the limit
        {500.0f, true, 343.0f / 683.0f}, {0.0f, true, 1.0f},     {-34.3f, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.velocityX);
        voice->SetVelocity({c.velocityX, 0.0f, 0.0f});
        voice->SetDopplerState(c.doppler);
        Frame();
        // The factor multiplies the voice's pitch bend of 2, so the limit of 4 applies to the
        // factor and not to the result, which reaches 8.
        EXPECT_NEAR(voice->GetComputedPitch(), 2.0f * c.factor, 1e-5f);
    }
}

TEST_F(ctVoice3D_PlayStation2Test, PlayingVoicesSortByGroupThenLoudnessThenAge)
{
    // The voices are all 2 away, inside the minimum distance, so the gain is 1 and only their own
    // loudness separates them.
    Microphone({0.0f, 0.0f, 0.0f});
    ctVoice3D_PlayStation2* idle = Voice({2.0f, 0.0f, 0.0f});
    ctVoice3D_PlayStation2* older = Voice({2.0f, 0.0f, 0.0f});
    ctVoice3D_PlayStation2* younger = Voice({2.0f, 0.0f, 0.0f});
    ctVoice3D_PlayStation2* important = Voice({2.0f, 0.0f, 0.0f});
    older->SetLoudness(0.9f);
    younger->SetLoudness(0.9f);
    important->SetLoudness(0.1f);
    // A lower group number ranks first, so group 2 beats the default 5 although this voice is by
    // far the quietest.
    important->SetPriorityGroup(2);
    for (ctVoice3D_PlayStation2* voice : {older, younger, important})
        voice->Play();
    Frame();
    ASSERT_EQ(m_device->GetVoiceCount(), 4);
    EXPECT_EQ(m_device->GetVoice(0), important);
    EXPECT_EQ(m_device->GetVoice(1), older);
    EXPECT_EQ(m_device->GetVoice(2), younger);
    // The idle voice was created first and is at full gain, yet voices that do not play sort
    // behind those that do.
    EXPECT_EQ(m_device->GetVoice(3), idle);
    // 100 plus place 3; the group is not part of this number.
    EXPECT_EQ(idle->GetLoudnessPriority(), 103);

    Sound().ClearTrace();
    Frame();
    // Group and place combine as 2 * 10000 + 100 + 0, then 5 * 10000 + 100 + 1 and + 2. A lower
    // number is more important.
    EXPECT_EQ(Parameters(important).integers[0], 20100);
    EXPECT_EQ(Parameters(older).integers[0], 50101);
    EXPECT_EQ(Parameters(younger).integers[0], 50102);
    // Three records for four voices: the idle one sends none.
    EXPECT_EQ(Entries(ctIopCommand_FrameBatch, ctBatchTag_VoiceParameters).size(), 3u);

    // Louder wins inside a group.
    younger->SetLoudness(1.0f);
    Frame();
    EXPECT_EQ(m_device->GetVoice(1), younger);
    // With 1.0 against 0.9 loudness now decides, and age no longer counts.
    EXPECT_FALSE(ctVoice3D_PlayStation2::IsHigherPriority(older, younger));
    EXPECT_TRUE(ctVoice3D_PlayStation2::IsHigherPriority(important, younger));
}

TEST_F(ctVoice3D_PlayStation2Test, PlayingStateRecordsGoOutWithTheNextFrame)
{
    ctVoice3D_PlayStation2* a = Voice({0.0f, 0.0f, 0.0f});
    ctVoice3D_PlayStation2* b = Voice({0.0f, 0.0f, 0.0f});
    // The groups fix the sorted order, a before b, so the record lists below can be compared
    // exactly.
    a->SetPriorityGroup(1);
    b->SetPriorityGroup(2);
    int32_t ha = a->GetHandle();
    int32_t hb = b->GetHandle();
    EXPECT_EQ(hb, ha + 1);
    a->Play();
    b->Rewind();
    b->Play();
    // Asked outside a frame: carried out all the same with the next BeginFrame.
    EXPECT_FALSE(m_device->IsInFrame());
    EXPECT_TRUE(a->IsClientPlaying());
    Frame();
    using R = std::vector<std::pair<uint32_t, int32_t>>;
    // State changes come first, voice by voice: 16 is play and 20 rewind, which goes out before
    // the play of the same voice. Then 21 opens the parameter section, with one 18 for each
    // playing voice, and 1 ends the batch.
    EXPECT_EQ(RecordsWithHandles(), (R{{16, ha}, {20, hb}, {16, hb}, {21, 0}, {18, ha}, {18, hb}, {1, 0}}));

    // Nothing changed: only the parameter records.
    Sound().ClearTrace();
    Frame();
    EXPECT_EQ(RecordsWithHandles(), (R{{21, 0}, {18, ha}, {18, hb}, {1, 0}}));

    // A play and a stop in one frame send only the stop; a stopped voice has no record 18.
    Sound().ClearTrace();
    // The voice is already playing here. The requests collapse to the final state, so only the
    // stop, 17, is sent.
    a->Play();
    a->Stop();
    EXPECT_FALSE(a->IsClientPlaying());
    Frame();
    EXPECT_EQ(RecordsWithHandles(), (R{{17, ha}, {21, 0}, {18, hb}, {1, 0}}));
}

TEST_F(ctVoice3D_PlayStation2Test, TonesGoByCommandUntilTheFastSwitchThenByBatch)
{
    ctVoice3D_PlayStation2* voice = Voice({0.0f, 0.0f, 0.0f});
    voice->SetTone("hit");
    ASSERT_EQ(Entries(ctIopCommand_SetVoiceTone).size(), 1u);
    iopSoundDriver::TraceEntry command = Entries(ctIopCommand_SetVoiceTone)[0];
    EXPECT_EQ(command.handle, voice->GetHandle());
    // The length word counts the terminator: three characters and a zero byte.
    EXPECT_EQ(command.integers[1], 4);
    EXPECT_STREQ(command.text, "hit");
    EXPECT_EQ(voice->GetToneName(), "hit");
    // The command acts at once; no frame is needed for the driver to know the tone.
    EXPECT_STREQ(Sound().FindVoice(voice->GetHandle())->tone, "hit");

    // The switch is global; the fixture's reset turns it off again after the test.
    ctSystem::SetFastTones(true);
    Sound().ClearTrace();
    voice->SetTone("hit");
    Frame();
    // A 3-character name takes 4 bytes after the handle, one of 4 characters 8.
    EXPECT_EQ(m_device->GetLastBatchBytes(), 12u + 8u);
    EXPECT_EQ(Records(), (std::vector<uint32_t>{ctBatchTag_SetTone, ctBatchTag_Section, ctBatchTag_End}));
    EXPECT_STREQ(Entries(ctIopCommand_FrameBatch, ctBatchTag_SetTone)[0].text, "hit");
    voice->SetTone("boom");
    Frame();
    // Tag and handle take 4 bytes each. "boom" with its terminator is 5 bytes, padded to 8, which
    // makes 16; the section and end records add 4 each. "hit" fits in 4 bytes with its terminator
    // and so makes 12.
    EXPECT_EQ(m_device->GetLastBatchBytes(), 16u + 8u);
    EXPECT_STREQ(Sound().FindVoice(voice->GetHandle())->tone, "boom");
    // Once the switch is on, no tone command goes out beside the batch record.
    EXPECT_TRUE(Entries(ctIopCommand_SetVoiceTone).empty());
}

TEST_F(ctVoice3D_PlayStation2Test, LoudnessIsClampedAndAttributesFollowTheMask)
{
    ctVoice3D_PlayStation2* voice = Voice({0.0f, 0.0f, 0.0f});
    // Loudness is held to 0 to 1, and a NaN ends up as 0 instead of passing through to the volume.
    const float cases[][2] = {{0.25f, 0.25f}, {5.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases)
    {
        voice->SetLoudness(c[0]);
        EXPECT_EQ(voice->GetLoudness(), c[1]) << c[0];
    }
    EXPECT_TRUE(voice->IsAttributeSupported(4));
    EXPECT_FALSE(voice->IsAttributeSupported(1));
    EXPECT_FALSE(voice->IsAttributeSupported(0x80000000u));
    float minimum = 0.0f;
    // Both variables start with values that differ from the expected ones, so the checks show that
    // the call wrote them.
    float maximum = 1.0f;
    voice->GetMinMaxDistance(minimum, maximum);
    EXPECT_EQ(minimum, 4.0f);
    EXPECT_EQ(maximum, 0.0f);
}

TEST_F(ctVoice3D_PlayStation2Test, VoicesLiveOnTheDriverFromCreationToDeletion)
{
    ctVoice3D_PlayStation2* voice = Voice({0.0f, 0.0f, 0.0f});
    int32_t handle = voice->GetHandle();
    ASSERT_EQ(Entries(ctIopCommand_CreateVoice).size(), 1u);
    EXPECT_EQ(Entries(ctIopCommand_CreateVoice)[0].handle, handle);
    // Creation and deletion are commands that act at once, so the driver knows or forgets the
    // voice without a frame in between.
    EXPECT_NE(Sound().FindVoice(handle), nullptr);
    m_device->DeleteVoice3D(voice);
    EXPECT_EQ(Entries(ctIopCommand_DeleteVoice)[0].handle, handle);
    EXPECT_EQ(Sound().FindVoice(handle), nullptr);
    EXPECT_EQ(m_device->GetVoiceCount(), 0);
    m_device->DeleteVoice3D(nullptr);
    // Handles are never reused in a run.
    voice = Voice({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(voice->GetHandle(), handle + 1);
}

TEST_F(ctVoice3D_PlayStation2Test, OneShotToneLeavesTheChannelListWhenItEnds)
{
    // 1,000 samples at 24 kHz: 2,000 mixed frames, the end inside the driver's third batch of about 801.
    ctToneLibrary_PlayStation2* library =
        static_cast<ctToneLibrary_PlayStation2*>(m_device->CreateToneLibrary(0));
    std::string image =
        iopTest::ToneLibrary({{"blip", iopTest::Wav(iopTest::Sine(500.0, 24000, 1000, 8000.0), 24000)}});
    // The image goes straight into the driver, so there is no file, no load request and no pending
    // load to wait for.
    ASSERT_TRUE(Sound().LoadLibraryFromMemory(library->GetHandle(),
                                              reinterpret_cast<const uint8_t*>(image.data()),
                                              static_cast<uint32_t>(image.size())));
    Microphone({0.0f, 0.0f, 0.0f});
    ctVoice3D_PlayStation2* voice = Voice({2.0f, 0.0f, 0.0f});
    voice->SetTone("blip");
    voice->Play();
    std::vector<bool> playing;
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame();
        // At about 801 mixed frames a batch, 1,602 are done after two batches and 2,403 after
        // three, so the 2,000 of the tone end in the third. Frame 0 reads the status before any
        // batch has played it, frames 1 and 2 see it playing, and frame 3 sees it ended.
        playing.push_back(voice->IsDevicePlaying());
        // Frame 1 is the first whose status lists the voice on a channel.
        if (frame == 1)
        {
            // The debug snapshot names the tone on its channel.
            m_device->RefreshDebugManager();
            ctDebugManager* manager = ctDebugManager::s_instance;
            EXPECT_EQ(manager->GetChannel(0).text, "blip");
            ASSERT_EQ(manager->GetVoiceCount(), 1);
            EXPECT_TRUE(manager->GetVoice(0).devicePlaying);
            EXPECT_EQ(manager->GetVoice(0).toneName, "blip");
            // At distance 2 the gain is 1 and the loudness was left alone, so the volume is 1.
            EXPECT_FLOAT_EQ(manager->GetVoice(0).volume, 1.0f);
            EXPECT_EQ(manager->GetProfile().voices, 1);
            // The snapshot stays behind in a static pointer and is not the device's to free here,
            // so the test deletes it.
            delete manager;
        }
    }
    // The status read at a frame start shows the batches before it.
    EXPECT_EQ(playing, (std::vector<bool>{false, true, true, false, false}));
    // The channel the tone used is free again once the tone has ended.
    EXPECT_EQ(m_device->GetChannel(0), ctChannelFree);
    // The client still plays it: the game's players stop it when the driver no longer lists it.
    EXPECT_TRUE(voice->IsClientPlaying());
    m_device->DeleteToneLibrary(library);
}

TEST_F(ctVoice3D_PlayStation2Test, VoicesWithoutAFreeChannelAreNotPlaying)
{
    ctToneLibrary_PlayStation2* library =
        static_cast<ctToneLibrary_PlayStation2*>(m_device->CreateToneLibrary(0));
    std::string image =
        iopTest::ToneLibrary({{"hum", iopTest::Wav(iopTest::Sine(100.0, 48000, 4800, 1000.0), 48000), 1}});
    ASSERT_TRUE(Sound().LoadLibraryFromMemory(library->GetHandle(),
                                              reinterpret_cast<const uint8_t*>(image.data()),
                                              static_cast<uint32_t>(image.size())));
    Microphone({0.0f, 0.0f, 0.0f});
    std::vector<ctVoice3D_PlayStation2*> voices;
    // One voice more than the 48 channels. The first 48 tie on loudness and rank by age, places 0
    // to 47, and the last takes place 48.
    for (int i = 0; i < 49; ++i)
    {
        voices.push_back(Voice({2.0f, 0.0f, 0.0f}));
        voices.back()->SetTone("hum");
        // The last voice is the quietest, so the least important.
        voices.back()->SetLoudness(i < 48 ? 0.5f : 0.25f);
    }
    // Computed first, so that the driver sees the priorities with the play records.
    m_device->EndFrame();
    for (ctVoice3D_PlayStation2* voice : voices)
        voice->Play();
    // The first frame carries the play records and the second reads the status that shows their
    // effect. The tone's 4,800 samples span about six batches, so none has ended by then.
    Frame();
    Frame();
    for (int c = 0; c < ctAudioDevice_PlayStation2::c_channels; ++c)
        EXPECT_NE(m_device->GetChannel(c), ctChannelFree) << c;
    for (int i = 0; i < 48; ++i)
        EXPECT_TRUE(voices[i]->IsDevicePlaying()) << i;
    // The voice without a channel is the quietest one; the driver keeps the more important voices.
    EXPECT_FALSE(voices[48]->IsDevicePlaying());
    EXPECT_EQ(m_device->GetPlayingCount(), 48);
    m_device->DeleteToneLibrary(library);
}
