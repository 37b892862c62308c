/*
 * Runs a fixed set of sound slots, filled either by game code through the PlayVoice calls, which
 * start at once, or by level objects, which wait for Update to start them after their delay. Each
 * slot owns a sound node for the player's whole life and, for a streamed level sound, a stream as
 * well. Callers hold a unique id, not a slot, and Carrier finds the slot again for each later
 * change. Startup must come before use and Shutdown after it; Update then handles delays, repeats,
 * positions that follow the listener and timed mutes.
 */
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "game/sound/OV_SoundData.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/sound/OV_SoundZone.h"
#include "game/sound/OV_Stream.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"

#include "shell/SH_Random.h"

#include "support/KSW_Fatal.h"

ovLoopingSoundPlayer* ovLoopingSoundPlayer::s_instance = nullptr;
ovLoopingSoundPlayer::loopingSoundParams* ovLoopingSoundPlayer::s_loopingSoundList = nullptr;
// Counts from 1 because 0 is kept to mean no voice.
uint32_t ovLoopingSoundPlayer::s_uniqueID = 1;

namespace
{

// Sounds of these classes are heard at the listener: the play calls put them at the microphone and
// set their priority to 0, whatever the caller passed.
constexpr uint32_t c_listenerClasses = ovSoundList::c_classDialogue | ovSoundList::c_classUI;

// The class bits of a sound this player may start.
uint32_t LoopingClassOf(ovSoundList::soundIDlist id)
{
    uint32_t classBits = ovSoundList::GetClassBits(id);
    if ((classBits & ovSoundList::c_classLooping) == 0)
        KSW_FATAL("ovLoopingSoundPlayer can only play looping sounds!\n");
    return classBits;
}

uint32_t ClassOf(const ovSoundNode& node)
{
    return ovSoundList::GetClassBits(node.GetSoundID());
}

} // namespace

// Prepares only the two pointers of each slot. ClearSlot uses the node and deletes the stream, so
// both must be set before Startup calls ClearLevelData to fill in the other fields.
ovLoopingSoundPlayer::ovLoopingSoundPlayer()
{
    s_loopingSoundList = new loopingSoundParams[c_slotCount];
    for (int i = 0; i < c_slotCount; ++i)
    {
        s_loopingSoundList[i].node = new ovSoundNode;
        s_loopingSoundList[i].stream = nullptr;
    }
    s_uniqueID = 1;
}

// Shutdown has already cleared every slot, so the streams are normally null here and deleting them
// does nothing.
ovLoopingSoundPlayer::~ovLoopingSoundPlayer()
{
    for (int i = 0; i < c_slotCount; ++i)
    {
        delete s_loopingSoundList[i].stream;
        delete s_loopingSoundList[i].node;
    }
    delete[] s_loopingSoundList;
    s_loopingSoundList = nullptr;
}

void ovLoopingSoundPlayer::Startup()
{
    if (s_instance != nullptr)
        KSW_FATAL("ovLoopingSoundPlayer already instantiated!\n");
    s_instance = new ovLoopingSoundPlayer;
    s_instance->ClearLevelData();
}

void ovLoopingSoundPlayer::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated yet!\n");
    // The slots are stopped while the list still exists; the destructor frees it.
    for (int i = 0; i < c_slotCount; ++i)
        ClearSlot(s_loopingSoundList[i]);
    delete s_instance;
    s_instance = nullptr;
}

ovLoopingSoundPlayer& ovLoopingSoundPlayer::Started()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    return *s_instance;
}

// Returns a slot to its idle defaults and frees it for FindFreeSlot. The node is reset but kept,
// while a stream is destroyed. Later users build on these defaults: PlayVoice, for one, sets
// neither pan nor the intervals, and so gets a panned sound with intervals of zero.
void ovLoopingSoundPlayer::ClearSlot(loopingSoundParams& slot)
{
    ovSoundNode& node = *slot.node;
    node.SetEmitterVolume(0.0f, false);
    node.Stop();
    node.ResetAll();
    slot.zoneID = -1;
    slot.zoneDepth = -1.0f;
    slot.delay = 0.0f;
    slot.started = false;
    slot.inUse = false;
    slot.pan = true;
    slot.position = mlVector3D(0.0f, 0.0f, 0.0f);
    slot.minInterval = 0.0f;
    slot.maxInterval = 0.0f;
    slot.repeatTimer = 0.0f;
    slot.isStream = false;
    // The stream's destructor silences, stops and closes it.
    delete slot.stream;
    slot.stream = nullptr;
    slot.loudness = 1.0f;
}

void ovLoopingSoundPlayer::ClearLevelData()
{
    for (int i = 0; i < c_slotCount; ++i)
        ClearSlot(s_loopingSoundList[i]);
    // Level delays are measured against this clock, so it restarts with the level's data.
    m_elapsedTime = 0.0f;
}

// Running out of slots is fatal in FindFreeSlot, so a caller that can do without its sound can ask
// here first.
bool ovLoopingSoundPlayer::HasFreeSlot()
{
    for (int i = 0; i < c_slotCount; ++i)
        if (!s_loopingSoundList[i].inUse)
            return true;
    return false;
}

// Does not claim the slot. Until the caller sets inUse, another call returns the same one.
ovLoopingSoundPlayer::loopingSoundParams& ovLoopingSoundPlayer::FindFreeSlot()
{
    for (int i = 0; i < c_slotCount; ++i)
        if (!s_loopingSoundList[i].inUse)
            return s_loopingSoundList[i];
    KSW_FATAL("ovLoopingSoundPlayer::FindFreeSlot() - out of looping sound nodes!\n");
}

// An id of 0 is a caller's mistake and fatal, but an id that no slot carries gives null. Callers
// may therefore go on using the id of a voice that has been stopped: StopVoice does nothing and
// the setters return 0.
ovLoopingSoundPlayer::loopingSoundParams* ovLoopingSoundPlayer::Carrier(uint32_t uniqueID,
                                                                        const char* fatalMessage)
{
    // The message is passed as an argument, so a percent sign in it would not be read as a format.
    if (uniqueID == 0)
        KSW_FATAL("%s", fatalMessage);
    for (int i = 0; i < c_slotCount; ++i)
    {
        loopingSoundParams& slot = s_loopingSoundList[i];
        if (slot.inUse && slot.node->GetUniqueID() == uniqueID)
            return &slot;
    }
    return nullptr;
}

uint32_t ovLoopingSoundPlayer::PlayVoice(ovSoundList::soundIDlist id, const mlVector3D& position, bool,
                                         ovSoundList::soundPriority priority)
{
    uint32_t classBits = LoopingClassOf(id);
    mlVector3D at = position;
    if ((classBits & c_listenerClasses) != 0)
    {
        at = ovSoundSystem3::GetMicrophonePosition(0);
        priority = 0;
    }
    loopingSoundParams& slot = FindFreeSlot();
    slot.inUse = true;
    ovSoundZoneManager::Get().ZonePosition(at, slot.zoneID, slot.zoneDepth);
    ovSoundNode& node = *slot.node;
    node.SetSoundID(id);
    node.SetPosition(at);
    node.SetPriority(priority);
    node.SetUniqueID(s_uniqueID);
    node.SetEmitterVolume(ovSoundList::GetVolume(id), false);
    ovSoundZoneManager::Start(node, (classBits & c_listenerClasses) != 0);
    // Keeps Update from starting the voice a second time, as it would any slot in use that is not
    // yet started.
    slot.started = true;
    // Returns the id given to the node and then moves the counter on: the first voice gets 1, the
    // next 2.
    return s_uniqueID++;
}

uint32_t ovLoopingSoundPlayer::PlayVoiceBox(ovSoundList::soundIDlist id, const mlTransform& box,
                                            const mlVector3D& radii, ovSoundList::soundPriority priority)
{
    uint32_t classBits = LoopingClassOf(id);
    // A copy, so that a dialogue or UI sound can be moved to the microphone while the box keeps
    // its orientation.
    mlTransform at(box);
    if ((classBits & c_listenerClasses) != 0)
    {
        at.SetTranslation(ovSoundSystem3::GetMicrophonePosition(0));
        priority = 0;
    }
    loopingSoundParams& slot = FindFreeSlot();
    slot.inUse = true;
    ovSoundZoneManager::Get().ZonePosition(at.GetTranslation(), slot.zoneID, slot.zoneDepth);
    ovSoundNode& node = *slot.node;
    node.SetSoundID(id);
    node.SetBoxPosition(at, radii);
    node.SetPriority(priority);
    node.SetUniqueID(s_uniqueID);
    node.SetEmitterVolume(ovSoundList::GetVolume(id), false);
    ovSoundZoneManager::Start(node, (classBits & ovSoundList::c_classUI) != 0);
    slot.started = true;
    return s_uniqueID++;
}

void ovLoopingSoundPlayer::StopVoice(uint32_t uniqueID)
{
    if (loopingSoundParams* slot = Carrier(uniqueID, "ovLoopingSoundPlayer::StopVoice() Invalid uniqueID!\n"))
        ClearSlot(*slot);
}

uint32_t ovLoopingSoundPlayer::SetVoicePosition(uint32_t uniqueID, const mlVector3D& position)
{
    loopingSoundParams* slot =
        Carrier(uniqueID, "ovLoopingSoundPlayer::SetVoicePosition() Invalid uniqueID!\n");
    if (slot == nullptr)
        return 0;
    mlVector3D at = position;
    // Dialogue and UI voices stay at the microphone; for them the call only refreshes the place,
    // ignoring the position passed.
    if ((ClassOf(*slot->node) & c_listenerClasses) != 0)
        at = ovSoundSystem3::GetMicrophonePosition(0);
    slot->node->SetPosition(at);
    // The zone belongs to the position, so it is looked up again whenever the voice moves.
    ovSoundZoneManager::Get().ZonePosition(at, slot->zoneID, slot->zoneDepth);
    return uniqueID;
}

uint32_t ovLoopingSoundPlayer::SetVoicePositionBox(uint32_t uniqueID, const mlTransform& box,
                                                   const mlVector3D& radii)
{
    loopingSoundParams* slot =
        Carrier(uniqueID, "ovLoopingSoundPlayer::SetVoicePositionBox() Invalid uniqueID!\n");
    if (slot == nullptr)
        return 0;
    slot->node->SetBoxPosition(box, radii);
    ovSoundZoneManager::Get().ZonePosition(box.GetTranslation(), slot->zoneID, slot->zoneDepth);
    return uniqueID;
}

uint32_t ovLoopingSoundPlayer::SetVoiceVolume(uint32_t uniqueID, float volume)
{
    loopingSoundParams* slot =
        Carrier(uniqueID, "ovLoopingSoundPlayer::SetVoiceVolume() Invalid uniqueID!\n");
    if (slot == nullptr)
        return 0;
    slot->node->SetEmitterVolume(volume, false);
    return uniqueID;
}

uint32_t ovLoopingSoundPlayer::SetVoicePitch(uint32_t uniqueID, float pitchBend)
{
    loopingSoundParams* slot = Carrier(uniqueID, "ovLoopingSoundPlayer::SetVoicePitch() Invalid uniqueID!\n");
    if (slot == nullptr)
        return 0;
    slot->node->SetPitchBend(pitchBend);
    return uniqueID;
}

// Meant for a sound that plays exactly once: both a second slot with the same id and no slot at
// all are fatal. The whole list is searched even after a match, to find such a second one.
uint32_t ovLoopingSoundPlayer::GetUniqueIDFromSoundID(ovSoundList::soundIDlist id) const
{
    uint32_t found = 0;
    for (int i = 0; i < c_slotCount; ++i)
    {
        const loopingSoundParams& slot = s_loopingSoundList[i];
        if (!slot.inUse || slot.node->GetSoundID() != id)
            continue;
        if (found != 0)
            KSW_FATAL("ovLoopingSoundPlayer: should not have another one of this sound!\n");
        found = slot.node->GetUniqueID();
    }
    if (found == 0)
        KSW_FATAL("ovLoopingSoundPlayer: did not find the sound ID!\n");
    return found;
}

// Only the listener volume is silenced. The emitter volume keeps the wanted level, and unmuting
// copies it back, so a SetVoiceVolume made during the mute takes effect afterwards. Streams are
// muted without a look at their class.
void ovLoopingSoundPlayer::MuteNonUISounds(bool mute, int frames)
{
    for (int i = 0; i < c_slotCount; ++i)
    {
        loopingSoundParams& slot = s_loopingSoundList[i];
        if (!slot.inUse)
            continue;
        if (slot.isStream)
        {
            if (slot.stream != nullptr)
                slot.stream->SetListenerVolume(mute ? 0.0f : slot.stream->GetEmitterVolume());
        }
        else if ((ClassOf(*slot.node) & ovSoundList::c_classUI) == 0)
            slot.node->SetListenerVolume(mute ? 0.0f : slot.node->GetEmitterVolume());
    }
    ovSoundZoneManager::Get().StopUpdating(mute);
    // Update counts this down: with 3 frames the third Update lifts the mute. It counts only above
    // zero, so a negative number mutes until another call ends it.
    m_muteFrames = mute ? frames : 0;
}

// Spreads the draw evenly between the intervals: with 2 and 6 seconds a draw of 0 gives 2, 32767
// about 4 and 65535 gives 6. A number is drawn even when both are equal, so every named level
// point advances the shared generator once.
float ovLoopingSoundPlayer::DrawRepeatTimer(const loopingSoundParams& slot)
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    // The generator's next state itself.
    float r = static_cast<float>(random->GetIntegerBelow(shRandom::s_maxPlusOne));
    return slot.minInterval + (slot.maxInterval - slot.minInterval) * r / 65535.0f;
}

// Sets a slot up without starting it. Unlike the play calls it does not insist on the looping
// class, and it is such non-looping sounds that Update repeats at intervals. Boxes are never
// streamed.
void ovLoopingSoundPlayer::LoadPoint(const dkObject& object, bool box)
{
    static const kswString s_empty;
    const mlVector3D zero(0.0f, 0.0f, 0.0f);
    loopingSoundParams& slot = FindFreeSlot();
    slot.isStream = !box && ovSoundDataBool(object, "UseStream", false);
    const kswString& name = utGather(object, "SoundName", s_empty);
    if (name.empty())
    {
        // The slot was not claimed yet, so undoing this flag is enough to leave it free for the
        // next object.
        slot.isStream = false;
        return;
    }
    ovSoundNode& node = *slot.node;
    if (slot.isStream)
    {
        slot.stream = new ovStream;
        slot.stream->Open(name.c_str());
    }
    else
        node.SetSoundID(ovSoundList::GetSoundIDFromString(name));
    if (box)
    {
        mlQuaternion orientation = ovSoundDataQuaternion(object, "Orientation", mlQuaternionIdentity);
        slot.position = ovSoundDataVector(object, "Position", zero);
        mlVector3D radii = ovSoundDataVector(object, "BoxRadii", zero);
        node.SetBoxPosition(mlTransform(orientation, slot.position, 1.0f), radii);
    }
    else
    {
        slot.loudness = utGather(object, "Loudness", 1.0f);
        slot.position = ovSoundDataVector(object, "Position", zero);
        // A streamed point also places its node, though the stream makes the sound: the node
        // carries the unique id and the position from which the zone is found below.
        node.SetPosition(slot.position);
        if (slot.stream != nullptr)
            slot.stream->SetPosition(slot.position);
    }
    node.SetPriority(ovSoundDataInteger(object, "Priority", 0));
    node.SetUniqueID(s_uniqueID++);
    slot.delay = utGather(object, "Delay", 0.0f);
    slot.started = false;
    ovSoundZoneManager::Get().ZonePosition(node.GetPosition(), slot.zoneID, slot.zoneDepth);
    slot.inUse = true;
    slot.minInterval = utGather(object, "minRandomInterval", 0.0f);
    slot.maxInterval = utGather(object, "maxRandomInterval", 0.0f);
    slot.pan = ovSoundDataBool(object, "doPan", true);
    // Has to follow both intervals, which it reads.
    slot.repeatTimer = DrawRepeatTimer(slot);
}

// Objects of other types are passed over. Each named point or box takes a slot, so a level with
// more of them than there are free slots ends in FindFreeSlot's fatal error. Slots already in use
// are not cleared first.
void ovLoopingSoundPlayer::LoadLevelData(dkDatabase* database)
{
    for (dkObject* object = database->GetFirstObject(); object != nullptr; object = database->GetNextObject())
    {
        const kswString& type = object->GetTypeName();
        if (type == "SoundPoint")
            LoadPoint(*object, false);
        else if (type == "SoundBox")
            LoadPoint(*object, true);
    }
}

// Used for level sounds, both for the first start and for each repeat. A stream takes its volume
// from the object's loudness, a node from the sound list.
void ovLoopingSoundPlayer::Start(loopingSoundParams& slot)
{
    if (slot.isStream)
    {
        if (slot.stream == nullptr)
            return;
        slot.stream->SetEmitterVolume(slot.loudness);
        ovSoundZoneManager::Get().CalculateEffectAndPlay(*slot.stream);
        return;
    }
    ovSoundNode& node = *slot.node;
    node.SetEmitterVolume(ovSoundList::GetVolume(node.GetSoundID()), false);
    ovSoundZoneManager::Get().CalculateEffectAndPlay(node, slot.pan, slot.position);
}

void ovLoopingSoundPlayer::Update(float dt)
{
    // The clock stops growing once it reaches the limit, so a delay has to lie below
    // c_elapsedLimit to be sure of running out.
    if (m_elapsedTime < c_elapsedLimit)
        m_elapsedTime += dt;
    mlVector3D listener = ovSoundSystem3::GetMicrophonePosition(0);
    for (int i = 0; i < c_slotCount; ++i)
    {
        loopingSoundParams& slot = s_loopingSoundList[i];
        if (!slot.inUse)
            continue;
        ovSoundNode& node = *slot.node;
        if (!slot.started)
        {
            // Strictly less, so a delay of 0 starts on the first Update that has moved the clock.
            if (slot.delay < m_elapsedTime)
            {
                Start(slot);
                slot.started = true;
            }
        }
        else if (slot.minInterval > c_shortestRepeat && !slot.isStream)
        {
            int32_t state = node.GetState();
            // Moves the state on by one each Update until it is confirmed. The repeat timer does
            // not run during these steps, so the interval is counted from the confirmed state.
            if (state >= ovSoundNode::c_stateStarted && state < ovSoundNode::c_stateConfirmed)
                node.SetState(state + 1);
            else if (state >= ovSoundNode::c_stateConfirmed &&
                     (ClassOf(node) & ovSoundList::c_classLooping) == 0)
            {
                slot.repeatTimer -= dt;
                if (slot.repeatTimer <= 0.0f)
                {
                    node.SetEmitterVolume(ovSoundList::GetVolume(node.GetSoundID()), false);
                    // A repeat that falls due during a timed mute is skipped, not postponed: a new
                    // interval is drawn all the same.
                    if (m_muteFrames == 0)
                        Start(slot);
                    slot.repeatTimer = DrawRepeatTimer(slot);
                }
            }
        }
        // Worked out afresh from slot.position, which keeps the place given in the level, so the
        // offset follows the listener without adding up from one Update to the next.
        if (!slot.isStream && !slot.pan)
            node.SetPosition(ovSoundSystem3::GetNoPanSoundOffsetPosition(slot.position, 0));
        // Comes after the pan step, so for dialogue the listener's position is the one that stays.
        if ((ClassOf(node) & ovSoundList::c_classDialogue) != 0)
            node.SetPosition(listener);
    }
    // Counted after the loop, so repeats falling due in the last muted Update are still held back.
    if (m_muteFrames > 0 && --m_muteFrames == 0)
        MuteNonUISounds(false, -1);
}
