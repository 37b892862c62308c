/*
 * Plays sounds on a shared array of nodes and stamps each node with the id returned to the caller.
 * PlayVoice and PlayVoiceBox take the same path: check the class, pick a node with FindNode, empty
 * it with Prepare, place it, set its volume and pass it to the zone manager. Later calls search
 * the array for the id through Carrier, so an id stops working once another sound takes its node.
 * Update has to run regularly, since it moves the node states on and stops nodes whose sound has
 * ended.
 */
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_QueenLevelSound.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/sound/OV_SoundZone.h"

#include "support/KSW_Fatal.h"

ovOneShotSoundPlayer* ovOneShotSoundPlayer::s_instance = nullptr;
ovSoundNode* ovOneShotSoundPlayer::s_oneShotNodeList = nullptr;
// The next id to hand out. It starts at 1 because 0 is the answer for a refused sound.
uint32_t ovOneShotSoundPlayer::s_uniqueID = 1;

const char* const ovOneShotSoundPlayer::c_cueEvents[ovSoundCueEventHandler::c_eventCount] = {
    "Door_24",
    "Door_13",
    "Door_53",
    "Level1_Door_13_Unlock",
    "Lift_03",
    "Level2_Door_24_Unlock",
    "Level5_Door_53_Unlock",
    "Lift_04",
    "Trigger_Lift_03",
    "Trigger_Lift_04",
};

namespace
{

// Sounds of these classes ignore the caller's position and priority: they play at microphone 0
// with priority 0, the most important value, as lower numbers win.
constexpr uint32_t c_listenerClasses = ovSoundList::c_classDialogue | ovSoundList::c_classUI;

// The class bits of a sound this player may start.
uint32_t ClassOf(ovSoundList::soundIDlist id)
{
    uint32_t classBits = ovSoundList::GetClassBits(id);
    if ((classBits & ovSoundList::c_classLooping) != 0)
        KSW_FATAL("Cannot play looping sound with ovOneShotSoundPlayer!");
    return classBits;
}

} // namespace

ovOneShotSoundPlayer::ovOneShotSoundPlayer()
{
    s_oneShotNodeList = new ovSoundNode[c_nodeCount];
    s_uniqueID = 1;
    // Outside the game no handler is made and the pointer stays null, which Update tests for.
    if (ovTransientOptions::GetGameContext() == ovGameContext_InGame)
    {
        m_soundCueHandler = new ovSoundCueEventHandler;
        for (const char* event : c_cueEvents)
            ovEvent::WaitEvent(event, m_soundCueHandler);
    }
}

ovOneShotSoundPlayer::~ovOneShotSoundPlayer()
{
    delete[] s_oneShotNodeList;
    s_oneShotNodeList = nullptr;
    if (ovTransientOptions::GetGameContext() == ovGameContext_InGame && m_soundCueHandler != nullptr)
        ovEvent::UnwaitEvent(m_soundCueHandler);
    delete m_soundCueHandler;
    m_soundCueHandler = nullptr;
}

void ovOneShotSoundPlayer::Startup()
{
    if (s_instance != nullptr)
        KSW_FATAL("ovOneShotSoundPlayer already instantiated!\n");
    s_instance = new ovOneShotSoundPlayer;
}

void ovOneShotSoundPlayer::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    // The nodes must be stopped before the instance is deleted, because its destructor frees the
    // array.
    for (int i = 0; i < c_nodeCount; ++i)
    {
        s_oneShotNodeList[i].Stop();
        s_oneShotNodeList[i].SetState(ovSoundNode::c_stateStopped);
    }
    delete s_instance;
    s_instance = nullptr;
}

// A larger priority number means less important. The first stopped node wins at once; otherwise
// the scan keeps the largest number and, among equals, the smallest id, which is the oldest
// because ids count up. With priorities 5, 9, 9 and ids 12, 30, 21 the node with id 21 is chosen:
// a new sound of priority 9 takes it over, one of priority 10 gets -1.
int ovOneShotSoundPlayer::FindNode(ovSoundList::soundPriority priority, bool& takenOver)
{
    int candidate = 0;
    ovSoundList::soundPriority bestPriority = 0;
    // Needed when all nodes have priority 0: none is then above the starting bestPriority, so the
    // search for the oldest begins with the id of node 0.
    uint32_t referenceID = s_oneShotNodeList[0].GetUniqueID();
    for (int i = 0; i < c_nodeCount; ++i)
    {
        const ovSoundNode& node = s_oneShotNodeList[i];
        if (node.GetState() == ovSoundNode::c_stateStopped)
        {
            takenOver = false;
            return i;
        }
        if (node.GetPriority() > bestPriority)
        {
            candidate = i;
            bestPriority = node.GetPriority();
            referenceID = node.GetUniqueID();
        }
        else if (node.GetPriority() == bestPriority && node.GetUniqueID() < referenceID)
        {
            candidate = i;
            referenceID = node.GetUniqueID();
        }
    }
    // Only a sound at least as important takes over the least important, oldest one.
    if (bestPriority < priority)
        return -1;
    takenOver = true;
    return candidate;
}

// The new id, priority and sound are written after ResetAll so that the reset cannot undo them.
// From then on the previous sound's id no longer leads to this node. The id counter is only read
// here; the caller advances it once the sound has been started.
void ovOneShotSoundPlayer::Prepare(ovSoundNode& node, ovSoundList::soundIDlist id,
                                   ovSoundList::soundPriority priority)
{
    node.SetEmitterVolume(0.0f, false);
    node.Stop();
    node.ResetAll();
    node.SetUniqueID(s_uniqueID);
    node.SetPriority(priority);
    node.SetSoundID(id);
}

void ovOneShotSoundPlayer::CountShatter(ovSoundList::soundIDlist id)
{
    // Counted on the queen level whether or not the sound then finds a node.
    if (id == ovSoundList::Breaking_Glass && ovQueenLevelSound::IsActive())
        ovQueenLevelSound::Active().IncrementGlassShatter();
}

uint32_t ovOneShotSoundPlayer::PlayVoice(ovSoundList::soundIDlist id, const mlVector3D& position,
                                         ovSoundList::soundPriority priority)
{
    uint32_t classBits = ClassOf(id);
    mlVector3D at = position;
    if ((classBits & c_listenerClasses) != 0)
    {
        at = ovSoundSystem3::GetMicrophonePosition(0);
        // Priority 0 is never refused, since FindNode's bestPriority starts at 0 and only grows.
        priority = 0;
    }
    CountShatter(id);
    bool takenOver = false;
    int index = FindNode(priority, takenOver);
    // A refused sound uses up no id and leaves the nodes as they were.
    if (index < 0)
        return 0;
    ovSoundNode& node = s_oneShotNodeList[index];
    Prepare(node, id, priority);
    node.SetPosition(at);
    node.SetEmitterVolume(ovSoundList::GetVolume(id), false);
    // A taken-over node starts only UI sounds directly.
    uint32_t direct = takenOver ? ovSoundList::c_classUI : c_listenerClasses;
    ovSoundZoneManager::Start(node, (classBits & direct) != 0);
    // Returns the value Prepare stamped on the node and only then advances the counter, so the two
    // agree.
    return s_uniqueID++;
}

uint32_t ovOneShotSoundPlayer::PlayVoiceBox(ovSoundList::soundIDlist id, const mlTransform& box,
                                            const mlVector3D& radii, ovSoundList::soundPriority priority)
{
    uint32_t classBits = ClassOf(id);
    mlTransform at(box);
    if ((classBits & c_listenerClasses) != 0)
    {
        at.SetTranslation(ovSoundSystem3::GetMicrophonePosition(0));
        priority = 0;
    }
    CountShatter(id);
    bool takenOver = false;
    int index = FindNode(priority, takenOver);
    if (index < 0)
        return 0;
    ovSoundNode& node = s_oneShotNodeList[index];
    Prepare(node, id, priority);
    node.SetBoxPosition(at, radii);
    node.SetEmitterVolume(ovSoundList::GetVolume(id), false);
    // Only UI sounds start directly here, even on a free node, whereas PlayVoice also starts
    // dialogue directly on a free one.
    ovSoundZoneManager::Start(node, (classBits & ovSoundList::c_classUI) != 0);
    return s_uniqueID++;
}

// Compares ids only and does not look at the node's state, so finding a node does not prove that
// its sound still plays; IsVoicePlaying asks the node for that.
ovSoundNode* ovOneShotSoundPlayer::Carrier(uint32_t uniqueID, const char* fatalMessage)
{
    if (uniqueID == 0)
        KSW_FATAL("%s", fatalMessage);
    for (int i = 0; i < c_nodeCount; ++i)
        if (s_oneShotNodeList[i].GetUniqueID() == uniqueID)
            return &s_oneShotNodeList[i];
    return nullptr;
}

bool ovOneShotSoundPlayer::IsVoicePlaying(uint32_t uniqueID) const
{
    const ovSoundNode* node =
        Carrier(uniqueID, "ovOneShotSoundPlayer::IsVoicePlaying() Invalid unique ID!\n");
    return node != nullptr && node->IsSoundPlaying();
}

uint32_t ovOneShotSoundPlayer::SetVoicePitch(uint32_t uniqueID, float pitchBend)
{
    ovSoundNode* node = Carrier(uniqueID, "ovOneShotSoundPlayer::SetVoicePitch() Invalid unique ID!\n");
    if (node == nullptr)
        return 0;
    node->SetPitchBend(pitchBend);
    return uniqueID;
}

uint32_t ovOneShotSoundPlayer::SetVoiceVolume(uint32_t uniqueID, float volume)
{
    ovSoundNode* node = Carrier(uniqueID, "ovOneShotSoundPlayer::SetVoiceVolume() Invalid unique ID!\n");
    if (node == nullptr)
        return 0;
    // Passes true to have the volume applied at once; the start path passes false and leaves the
    // audible volume to the zone manager.
    node->SetEmitterVolume(volume, true);
    return uniqueID;
}

uint32_t ovOneShotSoundPlayer::SetVoicePosition(uint32_t uniqueID, const mlVector3D& position)
{
    ovSoundNode* node = Carrier(uniqueID, "ovOneShotSoundPlayer::SetVoicePosition() Invalid unique ID!\n");
    if (node == nullptr)
        return 0;
    node->SetPosition(position);
    return uniqueID;
}

void ovOneShotSoundPlayer::StopVoice(uint32_t uniqueID)
{
    ovSoundNode* node = Carrier(uniqueID, "ovOneShotSoundPlayer::StopVoice() Invalid unique ID!\n");
    if (node == nullptr)
        return;
    node->Stop();
    node->SetState(ovSoundNode::c_stateStopped);
}

void ovOneShotSoundPlayer::MuteAllSounds(bool mute)
{
    for (int i = 0; i < c_nodeCount; ++i)
    {
        ovSoundNode& node = s_oneShotNodeList[i];
        // Muting changes the listener volume only, so the emitter volume still holds the level to
        // return to. Sounds started after this call are not touched by it.
        if (node.GetState() != ovSoundNode::c_stateStopped)
            node.SetListenerVolume(mute ? 0.0f : node.GetEmitterVolume());
    }
}

void ovOneShotSoundPlayer::Update(float dt)
{
    mlVector3D listener = ovSoundSystem3::GetMicrophonePosition(0);
    for (int i = 0; i < c_nodeCount; ++i)
    {
        ovSoundNode& node = s_oneShotNodeList[i];
        int32_t state = node.GetState();
        if (state == ovSoundNode::c_stateStopped)
            continue;
        // A new sound's state rises by one per update, and the node is asked whether it still
        // plays only from c_stateConfirmed on. Without this wait, a sound that the device has not
        // begun yet would be stopped as finished.
        if (state < ovSoundNode::c_stateConfirmed)
            node.SetState(state + 1);
        else if (!node.IsSoundPlaying())
        {
            node.Stop();
            continue;
        }
        // Done on each update, because the listener may have moved since the sound started.
        if ((ovSoundList::GetClassBits(node.GetSoundID()) & c_listenerClasses) != 0)
            node.SetPosition(listener);
    }
    if (m_soundCueHandler != nullptr)
        m_soundCueHandler->CountDown(dt);
}
