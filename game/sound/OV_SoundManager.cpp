/*
 * Keeps a list of the live sound managers and steps it, and answers door and lift events with
 * spoken lines. Managers enter and leave the list through constructor and destructor, so a step
 * reaches just those alive. An event goes from CallBack through LineOf to Play, which records the
 * voice id, line and timer that the next CallBack tests.
 */
#include "game/sound/OV_SoundManager.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "support/KSW_Fatal.h"

#include <cstring>

// The list is built on first use, so a manager constructed during static start-up finds it ready,
// and it outlives such a manager.
std::list<const void*>& ovSoundManager::List()
{
    static std::list<const void*> s_soundManList;
    return s_soundManList;
}

ovSoundManager::ovSoundManager()
{
    List().push_back(this);
}

ovSoundManager::~ovSoundManager()
{
    List().remove(this);
}

void ovSoundManager::Update(float) {}

void ovSoundManager::UpdateAllManagers(float dt)
{
    // The stored pointer came from an ovSoundManager*, so casting back to that type is exact. An
    // Update must not destroy its own manager, as the loop still needs that list node.
    for (const void* manager : List())
        static_cast<ovSoundManager*>(const_cast<void*>(manager))->Update(dt);
}

const ovSoundCueEventHandler::Cue ovSoundCueEventHandler::c_cues[c_eventCount] = {
    {"Door_24", ovSoundList::Quin_Door_08, ovSoundList::Wyck_Door_07},
    {"Door_13", ovSoundList::Quin_Door_09, ovSoundList::Wyck_Door_08},
    {"Door_53", ovSoundList::Quin_Door_10, ovSoundList::Wyck_Door_08},
    {"Level1_Door_13_Unlock", ovSoundList::Quin_Door_11, ovSoundList::Wyck_Door_10},
    {"Lift_03", ovSoundList::Quin_Door_13, ovSoundList::Wyck_Door_09},
    {"Level2_Door_24_Unlock", ovSoundList::Quin_Door_16, ovSoundList::Wyck_Door_14},
    {"Level5_Door_53_Unlock", ovSoundList::Quin_Door_17, ovSoundList::Wyck_Door_16},
    {"Lift_04", ovSoundList::Quin_Door_18, ovSoundList::Wyck_Door_11},
    {"Trigger_Lift_03", ovSoundList::Quin_Door_19, ovSoundList::Wyck_Door_18},
    {"Trigger_Lift_04", ovSoundList::Quin_Door_19, ovSoundList::Wyck_Door_18},
};

ovSoundList::soundIDlist ovSoundCueEventHandler::LineOf(const char* eventName, int character)
{
    for (const Cue& cue : c_cues)
        if (std::strcmp(eventName, cue.event) == 0)
            return character == 1 ? cue.secondAgentLine : cue.otherLine;
    return ovSoundList::None;
}

void ovSoundCueEventHandler::CallBack(const char* eventName, void*)
{
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    // A line still playing drops the event: lines never stack.
    if (m_cueUniqueID != 0 && player->IsVoicePlaying(m_cueUniqueID))
        return;
    m_cueUniqueID = 0;
    ovSoundList::soundIDlist line = LineOf(eventName, ovMetaGameTransientData::GetCharacter(0));
    if (line == ovSoundList::None)
        return;
    // Only the latest line is held back: soon after Trigger_Lift_03, Trigger_Lift_04 gives the
    // same line and stays silent, while a different line plays at once and restarts the timer.
    if (line != m_cueSound || m_repeatTimer <= 0.0f)
        Play(line);
}

void ovSoundCueEventHandler::Play(ovSoundList::soundIDlist line)
{
    m_cueUniqueID = ovOneShotSoundPlayer::s_instance->PlayVoice(line, mlVector3D(0.0f, 0.0f, 0.0f), 5);
    m_cueSound = line;
    m_repeatTimer = c_repeatTime;
}

void ovSoundCueEventHandler::CountDown(float dt)
{
    m_repeatTimer -= dt;
    if (m_repeatTimer <= 0.0f)
        m_repeatTimer = -1.0f;
}
