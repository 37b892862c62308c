/*
 * Checks ovSoundNode, which ties a sound id, volumes, position and a play state to one driver
 * voice. Setters store their value in the node and pass it on to the voice if there is one; Play
 * takes distance and pitch bend from the sound list, so the list has to be loaded first. The
 * master volumes are static and shared by all nodes. With sound off a node has no voice and works
 * from its fields alone.
 */
#include "tests/game/sound/OV_SoundFixture.h"

#include "sound/CT3_Voice3D.h"

#include <gtest/gtest.h>

namespace
{

class ovSoundNodeTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // Pea_Fire has a distance and volume of its own; Quin_Die keeps the defaults and stands
        // for dialogue.
        WriteText({{"Pea_Fire", {"pea"}, 7.5f, 0.5f, 1.0f, 1.0f}, {"Quin_Die", {"ugh"}}});
        Start();
    }

    static ctVoice3D_PlayStation2& Voice(const ovSoundNode& node)
    {
        // Only for nodes made while sound is on, since the others have a null voice.
        return *static_cast<ctVoice3D_PlayStation2*>(node.GetVoice());
    }
};

} // namespace

TEST_F(ovSoundNodeTest, NewNodeHasADryVoice)
{
    ovSoundNode node;
    ASSERT_NE(node.GetVoice(), nullptr);
    EXPECT_EQ(Voice(node).GetMinDistance(), 2.0f);
    EXPECT_EQ(Voice(node).GetWetLevel(), 0.0f);
    EXPECT_EQ(Voice(node).GetDryLevel(), 1.0f);
    EXPECT_EQ(node.GetState(), 0);
    EXPECT_FALSE(node.IsSoundPlaying());
    // Values away from the defaults, so that ResetAll has something to put back.
    node.SetEffectsMixLevel(0.5f, 0.5f);
    node.SetSoundID(ovSoundList::Pea_Fire);
    node.SetUniqueID(9);
    node.SetPriority(3);
    EXPECT_EQ(Voice(node).GetPriorityGroup(), 3);
    node.ResetAll();
    EXPECT_EQ(node.GetSoundID(), ovSoundList::None);
    EXPECT_EQ(node.GetUniqueID(), 0u);
    EXPECT_EQ(node.GetPriority(), 0);
    EXPECT_EQ(Voice(node).GetWetLevel(), 0.0f);
    EXPECT_EQ(Voice(node).GetDryLevel(), 1.0f);
}

TEST_F(ovSoundNodeTest, LoudnessIsTheVolumeTimesTheStemsMasterVolume)
{
    ovSoundNode dialogue;
    dialogue.SetSoundID(ovSoundList::Quin_Die);
    ovSoundNode effect;
    effect.SetSoundID(ovSoundList::Pea_Fire);
    // Before the options are applied both master volumes are 0: silence.
    dialogue.SetEmitterVolume(1.0f, true);
    effect.SetEmitterVolume(1.0f, true);
    EXPECT_EQ(Voice(dialogue).GetLoudness(), 0.0f);
    EXPECT_EQ(Voice(effect).GetLoudness(), 0.0f);

    ovSoundNode::SetMasterDialogueVolume(0.8f);
    ovSoundNode::SetMasterSfxVolume(0.5f);
    dialogue.SetListenerVolume(2.0f);
    // 2.0 * 0.8 = 1.6 is limited to 1.0 for the voice, while the node keeps the 2.0 it was given.
    EXPECT_EQ(Voice(dialogue).GetLoudness(), 1.0f);
    EXPECT_EQ(dialogue.GetListenerVolume(), 2.0f);
    effect.SetListenerVolume(0.5f);
    // 0.5 * 0.5 = 0.25, taken from the effects master and not the dialogue one.
    EXPECT_EQ(Voice(effect).GetLoudness(), 0.25f);
    // Not applied: neither the listener volume nor the voice changes.
    effect.SetEmitterVolume(0.9f, false);
    EXPECT_EQ(effect.GetEmitterVolume(), 0.9f);
    EXPECT_EQ(effect.GetListenerVolume(), 0.5f);
    EXPECT_EQ(Voice(effect).GetLoudness(), 0.25f);

    ovSoundNode neither;
    // None belongs to neither stem, so there is no master volume to multiply with.
    neither.SetSoundID(ovSoundList::None);
    EXPECT_DEATH((hrTest::FatalToStderr(), neither.SetListenerVolume(1.0f)),
                 "SetListenerVolume\\(\\) stem for soundID is not Dialogue or Sfx!");
}

TEST_F(ovSoundNodeTest, PlayingAtOnceAfterPlay)
{
    ovSoundNode node;
    node.SetSoundID(ovSoundList::Pea_Fire);
    node.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    node.Play();
    EXPECT_EQ(node.GetState(), 1);
    EXPECT_TRUE(node.IsSoundPlaying());
    EXPECT_TRUE(Voice(node).IsClientPlaying());
    // Play replaces the default distance of 2 with the one in the list.
    EXPECT_EQ(Voice(node).GetMinDistance(), 7.5f);
    EXPECT_EQ(Voice(node).GetPitchBend(), 1.0f);
    // States 2 and 3 still count; from 4 on the driver decides.
    node.SetState(3);
    EXPECT_TRUE(node.IsSoundPlaying());
    node.SetState(4);
    EXPECT_FALSE(node.IsSoundPlaying());
    node.Stop();
    EXPECT_EQ(node.GetState(), 0);
    EXPECT_FALSE(Voice(node).IsClientPlaying());

    // An id the list does not name starts no voice.
    ovSoundNode unnamed;
    unnamed.SetSoundID(ovSoundList::Pea_Explode);
    unnamed.Play();
    // State 1 is enough to count as playing, even though no voice was started.
    EXPECT_TRUE(unnamed.IsSoundPlaying());
    EXPECT_FALSE(Voice(unnamed).IsClientPlaying());
    // Nor does any sound while the configuration mutes them.
    m_config->m_playSounds = false;
    ovSoundNode muted;
    muted.SetSoundID(ovSoundList::Pea_Fire);
    muted.Play();
    EXPECT_FALSE(Voice(muted).IsClientPlaying());
}

TEST_F(ovSoundNodeTest, SwitchedOffNodesKeepTheirFields)
{
    SetEnabled(false);
    ovSoundNode node;
    EXPECT_EQ(node.GetVoice(), nullptr);
    node.SetSoundID(ovSoundList::None);
    // The same call on None is fatal while sound is on; without a voice no stem is looked up.
    node.SetListenerVolume(0.3f);
    EXPECT_EQ(node.GetListenerVolume(), 0.3f);
    node.SetPosition(mlVector3D(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(node.GetPosition().y, 5.0f);
    node.Play();
    EXPECT_TRUE(node.IsSoundPlaying());
    node.SetState(4);
    // From state 4 on the driver would be asked, and without a voice the answer is no.
    EXPECT_FALSE(node.IsSoundPlaying());
    SetEnabled(true);
}
