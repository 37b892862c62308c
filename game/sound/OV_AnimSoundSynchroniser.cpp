/*
 * Ties a sound to moments in an actor's animation. A definition comes from a script line through
 * LoadSource or from the stored form through Serialise; both keep the sound's name and look its id
 * up afresh. Update then compares each trigger time with the coming time step of the matching
 * controllers. It keeps no record of what has played, so a looping or restarted animation triggers
 * again.
 */
#include "game/sound/OV_AnimSoundSynchroniser.h"

#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "files/HR_Serialiser.h"

void ovAnimSoundSynchroniser::Clear()
{
    m_protoName.clear();
    m_animName.clear();
    m_soundName.clear();
    m_sound = ovSoundList::None;
    m_triggerPoints.clear();
    m_volume = 0.0f;
}

// Sets m_sound in either case, so a failed lookup also replaces an id left from an earlier
// definition.
bool ovAnimSoundSynchroniser::LookUpSound()
{
    m_sound = ovSoundList::FindSoundID(m_soundName);
    if (m_sound != ovSoundList::None)
        return true;
    ovCutSceneSystem::CompileError(
        kswFormatString("Anim-Sound Synchroniser: no sound \"%s\"", m_soundName.c_str()));
    return false;
}

bool ovAnimSoundSynchroniser::LoadSource(const kswString& source, size_t position)
{
    // Starting empty matters because InitTriggerPoints appends: a second load would otherwise keep
    // the old times.
    Clear();
    kswString line(source);
    ovCutSceneRoutines::GetLine(line, position);
    ovCutSceneRoutines::SimplifyWhiteSpace(line);
    ovCutSceneWords words;
    const int count = ovCutSceneRoutines::Split(words, line, c_sourceFields);
    bool read = count >= c_sourceFields;
    if (read)
    {
        // Word 0 is the keyword that introduced the line and is not checked here; the five values
        // follow it.
        m_protoName = *words[1];
        m_animName = *words[2];
        m_soundName = *words[3];
        read = LookUpSound();
        if (read)
        {
            InitTriggerPoints(*words[4]);
            ovCutSceneRoutines::SetFloat(words[5]->c_str(), m_volume);
        }
    }
    else
    {
        ovCutSceneSystem::CompileError("Error reading Anim-Sound Synchroniser on this line:");
        ovCutSceneSystem::CompileError(kswFormatString("\"%s\"", line.c_str()));
    }
    // Split fills the container with pointers that belong to this method, so they are released on
    // the failing path as well as on the good one.
    kswClearContainerOfPointers(words);
    if (!read)
        Clear();
    return read;
}

void ovAnimSoundSynchroniser::Serialise(hrSerialiser& s)
{
    const bool reading = s.Input();
    ovCutSceneRoutines::SerialiseWord(s, m_protoName, "Proto name");
    ovCutSceneRoutines::SerialiseWord(s, m_animName, "Anim name");
    ovCutSceneRoutines::SerialiseWord(s, m_soundName, "Sound name");
    // Writing formats the list first; reading starts with an empty string for StringData to fill.
    kswString points = reading ? kswString() : OutputTriggerPoints();
    s.StringData(points);
    if (!reading)
        s.TextNewLine();
    ovCutSceneRoutines::SerialiseFloat(s, m_volume, "Volume");
    // The list and the sound id are derived from what was read, so they are rebuilt only after a
    // good read; writing changes neither.
    if (!reading || !s.Good())
        return;
    m_triggerPoints.clear();
    InitTriggerPoints(points);
    LookUpSound();
}

// Three decimals are kept, so a stored time is rounded to the millisecond: 0.12345 comes back as
// 0.123. An empty list gives "triggerPoints()".
kswString ovAnimSoundSynchroniser::OutputTriggerPoints() const
{
    kswString text = "triggerPoints(";
    for (size_t i = 0; i < m_triggerPoints.size(); ++i)
        text += kswFormatString(i == 0 ? "%.3f" : ",%.3f", static_cast<double>(m_triggerPoints[i]));
    return text + ")";
}

void ovAnimSoundSynchroniser::InitTriggerPoints(const kswString& text)
{
    // Searching for the bracket lets one parser take both forms: "(0.5,1.25)" from a script and
    // "triggerPoints(0.500,1.250)" from storage both reduce to the bare numbers. Text without an
    // opening bracket is read from its start.
    const size_t open = text.find('(');
    kswString list = open == kswString::npos ? text : text.substr(open + 1);
    const size_t close = list.find(')');
    if (close != kswString::npos)
        list.erase(close);
    std::vector<float> points;
    ovCutSceneRoutines::Split(points, list, 0, ",");
    m_triggerPoints.insert(m_triggerPoints.end(), points.begin(), points.end());
}

void ovAnimSoundSynchroniser::Update(float dt)
{
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (m_script == nullptr || player == nullptr || m_sound == ovSoundList::None)
        return;
    // The search does not stop at the first match, so every actor of that name with the animation
    // playing makes its own sound.
    for (int i = 0; i < m_script->GetNumActors(); ++i)
    {
        bkAnimationActor* actor = m_script->GetActor(i)->GetActorSafe();
        if (actor == nullptr || actor->GetName() != m_protoName)
            continue;
        const bkAnimationController* controller = actor->GetController(m_animName);
        if (controller == nullptr || !controller->IsPlaying() || controller->IsPaused())
            continue;
        const float time = controller->GetTime();
        for (float point : m_triggerPoints)
        {
            // With the controller at 0.48 and a step of 0.033 the window ends at 0.513, so a
            // trigger at 0.5 plays now. Next time the controller stands past 0.5 and it stays
            // quiet.
            if (!(point > time && point < time + dt))
                continue;
            const uint32_t voice = player->PlayVoice(m_sound, actor->GetPosition(),
                                                     static_cast<ovSoundList::soundPriority>(c_priority));
            // A voice of 0 means that none was started, so there is no volume to set.
            if (voice != 0)
                player->SetVoiceVolume(voice, m_volume);
        }
    }
}
