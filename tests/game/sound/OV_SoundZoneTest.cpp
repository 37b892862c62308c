/*
 * Places sound-zone boxes in a test level and checks which zone the manager picks for the
 * listener, what reverb return level it heads for, and how much of a sound passes between zones.
 * Boxes and effects records go into the level first, Load hands them to the manager, Listen moves
 * the microphone and Update acts on the new position. Occlusion is read from the volume of the
 * nodes that the one-shot and looping players create. Some tests also change the game context and
 * the registered player, which outlive a test body, so they put them back at the end.
 */
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/player/OV_PlayerManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ovSoundZoneManagerTest : public ovSoundTest::LayerFixture
{
protected:
    // Separate from SetUp because the manager reads the level at this call: a test adds its boxes,
    // links and effects records first.
    void Load() { Zones().LoadZoneInformation(&m_level); }
};

} // namespace

TEST(ovSoundZoneTest, ThresholdFactorOfEachFace)
{
    ovSoundZone zone;
    // The second vector holds half extents: the faces on x lie at 8 and 12, and the volume is 4 *
    // 4 * 4 = 64. The rotation, with w first, is a quarter turn about z, so the sides are tested
    // through the zone's own axes, not the world's. The band is 1.0 deep.
    zone.Initialise(mlVector3D(10.0f, 0.0f, 0.0f), mlVector3D(2.0f, 2.0f, 2.0f),
                    mlQuaternion(0.70710678f, 0.0f, 0.0f, 0.70710678f), 1, 0.5f, 1.0f,
                    ovSoundZone::c_typeOccluding, 0.3f, 0.7f, 0.9f);
    EXPECT_TRUE(zone.Contains(mlVector3D(11.9f, 0.0f, 0.0f)));
    EXPECT_FALSE(zone.Contains(mlVector3D(12.1f, 0.0f, 0.0f)));
    EXPECT_EQ(zone.GetVolume(), 64.0f);
    // Without the reverb flag its levels are the dry ones.
    EXPECT_EQ(zone.GetWetLevel(), 0.0f);
    // The 0.3, 0.7 and 0.9 given to Initialise do not show through the getters, as the type is
    // occluding only.
    EXPECT_EQ(zone.GetReturnLevel(), -1.0f);
    const struct
    {
        // The factor falls from the face inwards: at x = 11.75 the depth is 12 - 11.75 = 0.25,
        // giving 1 - 0.25 / 1.0 = 0.75. The answer -1 means "not in a band", so callers must not
        // take it for a small factor.
        mlVector3D p;
        float factor;
    } cases[] = {
        {{11.75f, 0.0f, 0.0f}, 0.75f},                                 // 0.25 inside a side
        {{10.0f, -1.75f, 0.0f}, 0.75f}, {{10.0f, 0.0f, 1.75f}, 0.75f}, // the ceiling
        {{10.0f, 0.0f, -1.75f}, -1.0f},                                // the floor has no band
        {{10.0f, 0.0f, 0.0f}, -1.0f},                                  // deeper than the band
    };
    for (const auto& c : cases)
        EXPECT_NEAR(zone.HowFarInThreshold(c.p), c.factor, 1e-4f) << c.p.x << " " << c.p.y << " " << c.p.z;
    // A zone without a band.
    zone.Initialise(mlVector3D(), mlVector3D(1.0f, 1.0f, 1.0f), mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f), 1, 0.5f,
                    0.00005f, ovSoundZone::c_typeOccluding, 0.0f, 1.0f, 0.0f);
    // The point is 0.01 inside the side, far deeper than 0.00005.
    EXPECT_EQ(zone.HowFarInThreshold(mlVector3D(0.99f, 0.0f, 0.0f)), -1.0f);
}

TEST_F(ovSoundZoneManagerTest, TheSmallestZoneHoldingTheListenerIsCurrent)
{
    // Zones are indexed in the order the boxes are added, so these are 0, 1 and 2, with volumes 8,
    // 8000 and 1000. The smallest and the largest have reverb; the middle one only occludes.
    Box(mlVector3D(), mlVector3D(1.0f, 1.0f, 1.0f), ovSoundZone::c_typeReverb, 1.0f, 0.0f, 0.4f);
    Box(mlVector3D(), mlVector3D(10.0f, 10.0f, 10.0f), ovSoundZone::c_typeReverb, 1.0f, 0.0f, 0.8f);
    Box(mlVector3D(), mlVector3D(5.0f, 5.0f, 5.0f), ovSoundZone::c_typeOccluding);
    Load();
    // Loading picks no zone; that waits for the first Update.
    EXPECT_EQ(Zones().GetCurrentZone(), -1);
    Listen(mlVector3D(0.5f, 0.0f, 0.0f));
    Zones().Update(0.0f);
    EXPECT_EQ(Zones().GetCurrentZone(), 0);
    EXPECT_EQ(Zones().GetTargetReturnLevel(), 0.4f);
    // Out of the small one: the zone without reverb leaves the target alone.
    Listen(mlVector3D(3.0f, 0.0f, 0.0f));
    Zones().Update(0.0f);
    // Boxes 1 and 2 both hold x = 3, and 1000 is less than 8000. The target of 0.8 belongs to box
    // 1, so the current zone and the source of the return level can be different boxes.
    EXPECT_EQ(Zones().GetCurrentZone(), 2);
    EXPECT_EQ(Zones().GetTargetReturnLevel(), 0.8f);
    // Both start at values the call must overwrite: -2 is neither an id nor the "no zone" answer,
    // and the flag starts true because false is expected.
    int id = -2;
    bool inThreshold = true;
    id = Zones().GetZoneIDFromPosition(mlVector3D(0.0f, 0.0f, 0.5f), inThreshold);
    // This is the id of the level object, not the zone's index, which is 0 for the same box.
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(inThreshold);
}

TEST_F(ovSoundZoneManagerTest, LeavingEveryZoneRampsTheReturnLevelDown)
{
    ovSoundSystem3::CreateDigitalEffects("hall");
    dkObject& effects = Add("EffectsParams");
    effects.AddData("EffectType", kswString("hall"));
    effects.AddData("ReturnLevel", 0.3f);
    Box(mlVector3D(), mlVector3D(1.0f, 1.0f, 1.0f), ovSoundZone::c_typeReverb, 1.0f, 0.0f, 0.5f);
    Load();
    EXPECT_EQ(Zones().GetDefaultReturnLevel(), 0.3f);
    // The ramp moves 0.01 per call even with a time step of zero, so 60 calls cover 0.6, enough to
    // reach 0.5 even from silence. The exact comparison holds only if the ramp ends on the target
    // itself.
    for (int i = 0; i < 60; ++i)
        Zones().Update(0.0f);
    EXPECT_EQ(Zones().GetCurrentReturnLevel(), 0.5f);
    Listen(mlVector3D(50.0f, 0.0f, 0.0f));
    Zones().Update(0.0f);
    EXPECT_EQ(Zones().GetCurrentZone(), -1);
    // Outside every zone the target is 0, not the record's default of 0.3.
    EXPECT_EQ(Zones().GetTargetReturnLevel(), 0.0f);
    EXPECT_NEAR(Zones().GetCurrentReturnLevel(), 0.49f, 1e-6f);
    Zones().Update(0.0f);
    EXPECT_NEAR(Zones().GetCurrentReturnLevel(), 0.48f, 1e-6f);
}

TEST_F(ovSoundZoneManagerTest, WithoutAnEffectsRecordReverbZonesRampToSilence)
{
    Box(mlVector3D(), mlVector3D(1.0f, 1.0f, 1.0f), ovSoundZone::c_typeReverb, 1.0f, 0.0f, 0.0f);
    dkObject& effects = Add("EffectsParams"); // no "EffectType": off
    effects.AddData("Delay", 0.2f);
    Load();
    EXPECT_FALSE(ovSoundSystem3::IsDigitalEffectsCreated());
    EXPECT_EQ(Zones().GetDefaultReturnLevel(), 0.0f);
    Zones().Update(0.0f);
    EXPECT_EQ(Zones().GetTargetReturnLevel(), 0.0f);
    EXPECT_EQ(Zones().GetCurrentReturnLevel(), 0.0f);
    // A mistyped field is the data library's type error.
    effects.AddData("EffectType", 3.0f);
    // The death test runs its statement in a child process, so the second Load ends that child and
    // not the test run. The added field is a float where a string is read.
    EXPECT_DEATH((hrTest::FatalToStderr(), Load()), "Data labeled \"EffectType\" is not of type kswString");
}

TEST_F(ovSoundZoneManagerTest, AnOccludedSoundIsHeardFromOutsideAtTheMultiplier)
{
    // The walls on x are at 16 and 24, the multiplier is 0.3 and the band is 1.0 deep. The
    // listener has not been moved into the box.
    Box(mlVector3D(20.0f, 0.0f, 0.0f), mlVector3D(4.0f, 4.0f, 4.0f), ovSoundZone::c_typeOccluding, 0.3f,
        1.0f);
    Load();
    Zones().Update(0.0f);
    // Deep inside: factor -1, the multiplier.
    uint32_t deep = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(20.0f, 0.0f, 0.0f), 5);
    // 0.5 is this sound's own volume, so 0.15 is left; the centre is 4 from the nearest wall, well
    // past the band.
    EXPECT_NEAR(OneShotNode(deep)->GetListenerVolume(), 0.3f * 0.5f, 1e-6f);
    // In the band, 0.25 inside a wall (t = 0.75): 1 - 0.25^2 of it.
    uint32_t edge = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(23.75f, 0.0f, 0.0f), 5);
    // The 0.3 does not enter here: 0.9375 * 0.5 = 0.46875.
    EXPECT_NEAR(OneShotNode(edge)->GetListenerVolume(), 0.9375f * 0.5f, 1e-6f);
    // A looping sound inside is re-balanced the same way every frame.
    Looping().PlayVoice(ovSoundList::FlameThrower, mlVector3D(20.0f, 0.0f, 0.0f), false, 5);
    ovSoundNode& hum = *ovLoopingSoundPlayer::Slot(0).node;
    EXPECT_NEAR(hum.GetListenerVolume(), 0.3f * 0.8f, 1e-6f);
    // The new volume replaces the sound's own 0.8, and the following Update applies the occlusion
    // to it again: 1.0 * 0.3.
    Looping().SetVoiceVolume(ovLoopingSoundPlayer::Slot(0).node->GetUniqueID(), 1.0f);
    Zones().Update(0.0f);
    EXPECT_NEAR(hum.GetListenerVolume(), 0.3f, 1e-6f);
    // Once the listener is inside too, the sound is heard whole.
    Listen(mlVector3D(20.0f, 1.0f, 0.0f));
    Zones().Update(0.0f);
    EXPECT_EQ(hum.GetListenerVolume(), 1.0f);
    uint32_t near = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(20.0f, 0.0f, 1.0f), 5);
    EXPECT_EQ(OneShotNode(near)->GetListenerVolume(), 0.5f);
}

TEST_F(ovSoundZoneManagerTest, LinkedBoxesAreOneZone)
{
    dkObject& first =
        Box(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f), ovSoundZone::c_typeOccluding, 0.2f);
    dkObject& second =
        Box(mlVector3D(5.0f, 0.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f), ovSoundZone::c_typeOccluding, 0.2f);
    // The link has to be in place before Load, which gives the second zone the id of the first.
    Put<dkLinkData>(second, "LinkedZone", &first);
    Load();
    EXPECT_EQ(Zones().GetZone(1).GetID(), first.GetId());
    Zones().Update(0.0f);
    uint32_t id = OneShot().PlayVoice(ovSoundList::Pea_Fire, mlVector3D(5.0f, 0.0f, 0.0f), 5);
    // The listener is in the first box and the sound in the second. Their shared id makes them one
    // room, so the full 0.5 is heard instead of 0.2 * 0.5 = 0.1.
    EXPECT_EQ(OneShotNode(id)->GetListenerVolume(), 0.5f);
}

TEST_F(ovSoundZoneManagerTest, TheFirstFiftyBoxesAreKept)
{
    // Box i is centred at x = 10 * i and reaches 1 to each side, so no two touch. The last, at
    // 500, is one more than the manager keeps.
    for (int i = 0; i < 51; ++i)
        Box(mlVector3D(10.0f * static_cast<float>(i), 0.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f), 2);
    Load();
    EXPECT_TRUE(Zones().GetZone(49).IsUsed());
    EXPECT_EQ(Zones().GetZone(49).GetID(), 50);
    EXPECT_EQ(Zones().FindZone(mlVector3D(500.0f, 0.0f, 0.0f)), -1);
    EXPECT_EQ(Zones().FindZone(mlVector3D(490.0f, 0.0f, 0.0f)), 49);
    // Zone searches leave out zones too large to compare.
    ovSoundZone huge;
    huge.Initialise(mlVector3D(), mlVector3D(2e12f, 2e12f, 2e12f), mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f), 1,
                    1.0f, 0.0f, 2, 0.0f, 1.0f, 0.0f);
    // The sides are 4e12 long, so the volume is about 6.4e37, which still fits in a float.
    EXPECT_GE(huge.GetVolume(), ovSoundZone::c_largestVolume);
}

TEST_F(ovSoundZoneManagerTest, TheListenerIsTheFirstPlayersTargetPointWhileThePlayerIsUsed)
{
    const mlVector3D microphone(7.0f, 0.0f, 0.0f);
    const mlVector3D target(0.0f, 3.0f, 1.4f);
    Listen(microphone);
    const struct
    {
        const char* name;
        bool use;
        bool player;
        bool targetPoint; // the player offers one
        bool inGame;
        bool anyContext;
        // True only when the player is in use, registered and offers a point, and either the game
        // is running or any context is accepted. Each false row breaks one of these conditions.
        bool atTarget;
    } cases[] = {
        {"the player's point", true, true, true, true, true, true},
        {"the player's point in the update", true, true, true, true, false, true},
        {"out of the game, in a start", true, true, true, false, true, true},
        {"out of the game, in the update", true, true, true, false, false, false},
        {"switched off", false, true, true, true, true, false},
        {"no player", true, false, true, true, true, false},
        {"a player without a target point", true, true, false, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovTransientOptions::SetGameContext(c.inGame ? ovGameContext_InGame : ovGameContext_None);
        ovTest::RecordingCreature player;
        player.SetTargetPoints({});
        // The second point is a decoy: only the first may be returned.
        if (c.targetPoint)
            player.SetTargetPoints({target, mlVector3D(9.0f, 9.0f, 9.0f)});
        if (c.player)
            ovPlayerManager::GetInstance()->RegisterPlayer(player);
        Zones().UsePlayerPositionAsMicrophone(c.use);
        const mlVector3D at = Zones().ListenerPosition(c.anyContext);
        const mlVector3D& expected = c.atTarget ? target : microphone;
        EXPECT_EQ(at.x, expected.x);
        EXPECT_EQ(at.y, expected.y);
        EXPECT_EQ(at.z, expected.z);
        // Done inside the loop, while the player still exists, so the next case starts with none
        // registered.
        ovPlayerManager::Shutdown();
    }
    ovTransientOptions::SetGameContext(ovGameContext_None);
}

TEST_F(ovSoundZoneManagerTest, InGameTheZoneIsFoundAtThePlayerNotAtTheMicrophone)
{
    Box(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f), ovSoundZone::c_typeReverb, 1.0f, 0.0f, 0.4f);
    Box(mlVector3D(20.0f, 0.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f), ovSoundZone::c_typeReverb, 1.0f, 0.0f, 0.7f);
    Load();
    // The microphone is in box 1 and the player in box 0, so the index tells which position was
    // used.
    Listen(mlVector3D(20.0f, 0.0f, 0.0f));
    ovTest::RecordingCreature player;
    player.SetTargetPoints({mlVector3D(0.0f, 0.0f, 0.5f)});
    ovPlayerManager::GetInstance()->RegisterPlayer(player);
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    Zones().Update(0.0f);
    EXPECT_EQ(Zones().GetCurrentZone(), 0);
    EXPECT_EQ(Zones().GetTargetReturnLevel(), 0.4f);
    // A cut-scene listens from the camera.
    Zones().UsePlayerPositionAsMicrophone(false);
    Zones().Update(0.0f);
    EXPECT_EQ(Zones().GetCurrentZone(), 1);
    EXPECT_EQ(Zones().GetTargetReturnLevel(), 0.7f);
    ovPlayerManager::Shutdown();
    ovTransientOptions::SetGameContext(ovGameContext_None);
}
