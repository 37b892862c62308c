#pragma once
// Plays a sound of the list each time a named animation of a cut-scene script's actor passes one of
// its trigger times. Read from a script's "animSoundSync" line or stored form and stepped with the
// script.
//
// Source line: animSoundSync <proto name> <anim name> <sound name> (<t>,<t>,...) <volume>

#include "game/sound/OV_SoundList.h"
#include "support/KSW_String.h"

#include <vector>

class hrSerialiser;
class ovCutSceneScript;

class ovAnimSoundSynchroniser
{
public:
    // Fields read from a line; more words are not read.
    static constexpr int c_sourceFields = 6;
    static constexpr int c_priority = 5;

    explicit ovAnimSoundSynchroniser(ovCutSceneScript* script) : m_script(script) {}

    // Reads the definition on the line at position; false (logged as a compile error) for fewer than
    // six fields or a sound the list does not name, leaving the synchroniser empty.
    bool LoadSource(const kswString& source, size_t position);
    // Reads or writes the stored form: names, trigger list, volume. A read sound name the list does
    // not name is logged and leaves the sound None.
    void Serialise(hrSerialiser& s);
    // Plays the sound for each trigger time strictly inside (t, t + dt) of the watched controller's
    // time t, at its actor's position, with the volume.
    void Update(float dt);

    // "triggerPoints(0.500,1.250)".
    kswString OutputTriggerPoints() const;
    // Appends the times between the first "(" and the first ")" after it.
    void InitTriggerPoints(const kswString& text);

    const kswString& GetProtoName() const { return m_protoName; }
    const kswString& GetAnimName() const { return m_animName; }
    const kswString& GetSoundName() const { return m_soundName; }
    ovSoundList::soundIDlist GetSound() const { return m_sound; }
    const std::vector<float>& GetTriggerPoints() const { return m_triggerPoints; }
    float GetVolume() const { return m_volume; }

private:
    void Clear();
    // The sound of the name; None (logged as a compile error) when the list does not name it.
    bool LookUpSound();

    ovCutSceneScript* m_script;
    kswString m_protoName;
    kswString m_animName;
    kswString m_soundName;
    ovSoundList::soundIDlist m_sound = ovSoundList::None;
    std::vector<float> m_triggerPoints;
    float m_volume = 0.0f;
};
