#pragma once
// Plays the sounds that last: engine hums, shields, drones, and the level's ambient sound points,
// which may stream from disc or repeat a short sound at random intervals. It owns 100 slots, each
// with its own sound node and room for one stream. A slot stays taken until the caller stops it by
// the unique id the start returned; running out of slots is fatal. The level's points come from its
// sound database and start by themselves after their delay.

#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundManager.h"

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>

class dkDatabase;
class ovSoundNode;
class ovStream;

class ovLoopingSoundPlayer : public ovSoundManager
{
public:
    static constexpr int c_slotCount = 100;
    // The elapsed time stops counting here.
    static constexpr float c_elapsedLimit = 10.0f;
    // Points with a shorter shortest pause do not repeat.
    static constexpr float c_shortestRepeat = 0.05f;

    struct loopingSoundParams
    {
        ovSoundNode* node;
        int32_t zoneID;
        float zoneDepth;
        float delay;
        bool started;
        bool inUse;
        bool pan; // placed at its position; else ahead of the listener at its distance
        mlVector3D position;
        float minInterval;
        float maxInterval;
        float repeatTimer;
        bool isStream;
        ovStream* stream;
        float loudness;
    };

    // Fatal when already started.
    static void Startup();
    // Stops every sound and frees the streams. Fatal when not started.
    static void Shutdown();
    // The started player; fatal ("ovLoopingSoundPlayer not instantiated!!") before Startup.
    static ovLoopingSoundPlayer& Started();

    // Starts a looping sound at a world position; its unique id. Fatal for a sound that does not
    // loop and when all 100 slots are taken. stream has no effect.
    uint32_t PlayVoice(ovSoundList::soundIDlist id, const mlVector3D& position, bool stream,
                       ovSoundList::soundPriority priority);
    uint32_t PlayVoiceBox(ovSoundList::soundIDlist id, const mlTransform& box, const mlVector3D& radii,
                          ovSoundList::soundPriority priority);

    // The operations below act on the in-use slot that carries the id; an id no slot carries does
    // nothing and the setters answer 0. The id 0 is fatal.
    // Stops the sound (and closes its stream) and clears the slot.
    void StopVoice(uint32_t uniqueID);
    uint32_t SetVoicePosition(uint32_t uniqueID, const mlVector3D& position);
    uint32_t SetVoicePositionBox(uint32_t uniqueID, const mlTransform& box, const mlVector3D& radii);
    // Stored; heard at the zone manager's next balance or when a mute ends.
    uint32_t SetVoiceVolume(uint32_t uniqueID, float volume);
    uint32_t SetVoicePitch(uint32_t uniqueID, float pitchBend);

    // Whether a slot is free for PlayVoice.
    static bool HasFreeSlot();

    // The unique id of the one slot that plays the sound; fatal for none or two.
    uint32_t GetUniqueIDFromSoundID(ovSoundList::soundIDlist id) const;

    // Silences every sound but UI sounds (for frames updates, or until restored with -1), or
    // restores them to their emitter volume; zone balancing stops while muted.
    void MuteNonUISounds(bool mute, int frames);

    // The level's "SoundPoint" and "SoundBox" objects.
    void LoadLevelData(dkDatabase* database);
    // Clears every slot and the elapsed time.
    void ClearLevelData();

    // Starts level points after their delay, repeats repeated points, places unpanned and dialogue
    // sounds and counts a timed mute down.
    void Update(float dt) override;

    static loopingSoundParams& Slot(int index) { return s_loopingSoundList[index]; }
    float GetElapsedTime() const { return m_elapsedTime; }
    int32_t GetMuteFrames() const { return m_muteFrames; }

    static ovLoopingSoundPlayer* s_instance;
    static loopingSoundParams* s_loopingSoundList;
    static uint32_t s_uniqueID;

private:
    ovLoopingSoundPlayer();
    ~ovLoopingSoundPlayer() override;

    // The cleared slot: sound stopped and reset, stream closed and deleted.
    static void ClearSlot(loopingSoundParams& slot);
    // The first free slot, marked in use; fatal when none.
    static loopingSoundParams& FindFreeSlot();
    static loopingSoundParams* Carrier(uint32_t uniqueID, const char* fatalMessage);
    // Reads one level point into a free slot.
    void LoadPoint(const class dkObject& object, bool box);
    // Starts a slot's sound or stream through the zone manager.
    static void Start(loopingSoundParams& slot);
    static float DrawRepeatTimer(const loopingSoundParams& slot);

    float m_elapsedTime = 0.0f;
    int32_t m_muteFrames = 0;
};
