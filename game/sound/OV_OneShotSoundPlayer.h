#pragma once
// Plays every sound that does not loop from a fixed pool of 48 sound nodes. Each started sound gets
// a unique id (1, 2, 3, ... from start-up; 0 is no sound) by which the caller may ask whether it
// still plays, move it, change its volume or pitch, or stop it. With every node busy, a new sound
// takes over the least important, oldest one, or is refused with 0. Sounds start through the zone
// manager, which sets their volume and reverb from the zones; dialogue and UI sounds play at the
// listening position with priority 0 and follow the listener.

#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundManager.h"
#include "game/sound/OV_SoundNode.h"

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovOneShotSoundPlayer : public ovSoundManager
{
public:
    static constexpr int c_nodeCount = 48;
    // The door and lift events of the sound-cue handler, in waiting order.
    static const char* const c_cueEvents[ovSoundCueEventHandler::c_eventCount];

    // Fatal when already started.
    static void Startup();
    // Stops every node. Fatal when not started.
    static void Shutdown();

    // Starts the sound at a world position; its unique id, or 0 when every node is busy with a more
    // important sound. Fatal for a looping sound.
    uint32_t PlayVoice(ovSoundList::soundIDlist id, const mlVector3D& position,
                       ovSoundList::soundPriority priority);
    // The same from a box-shaped source (transform and half extents).
    uint32_t PlayVoiceBox(ovSoundList::soundIDlist id, const mlTransform& box, const mlVector3D& radii,
                          ovSoundList::soundPriority priority);

    // The operations below act on the node that carries the id; an id no node carries (taken over
    // or never started) does nothing and the setters answer 0. The id 0 is fatal.
    bool IsVoicePlaying(uint32_t uniqueID) const;
    uint32_t SetVoicePitch(uint32_t uniqueID, float pitchBend);
    // Applied at once.
    uint32_t SetVoiceVolume(uint32_t uniqueID, float volume);
    uint32_t SetVoicePosition(uint32_t uniqueID, const mlVector3D& position);
    void StopVoice(uint32_t uniqueID);

    // Silences, or restores to their emitter volume, the sounds playing now.
    void MuteAllSounds(bool mute);

    // Counts the nodes' play states on, frees the nodes the device no longer plays, moves dialogue
    // and UI sounds to the listener and counts the cue handler's timer down.
    void Update(float dt) override;

    static ovSoundNode& Node(int index) { return s_oneShotNodeList[index]; }
    ovSoundCueEventHandler* GetSoundCueHandler() const { return m_soundCueHandler; }

    static ovOneShotSoundPlayer* s_instance;
    static ovSoundNode* s_oneShotNodeList;
    static uint32_t s_uniqueID;

private:
    ovOneShotSoundPlayer();
    ~ovOneShotSoundPlayer() override;

    // The node to use for a new sound of the priority, or -1; taken over tells a busy node.
    // One glass shatter more for the queen level's rain.
    static void CountShatter(ovSoundList::soundIDlist id);
    static int FindNode(ovSoundList::soundPriority priority, bool& takenOver);
    // The node that carries the id, or null; the id 0 is fatal with the operation's message.
    static ovSoundNode* Carrier(uint32_t uniqueID, const char* fatalMessage);
    // Empties the node for a new sound of the id.
    static void Prepare(ovSoundNode& node, ovSoundList::soundIDlist id, ovSoundList::soundPriority priority);

    ovSoundCueEventHandler* m_soundCueHandler = nullptr;
};
