#pragma once
// The statements that play sound and drive the screen: a sound at an actor or a place for a time
// ("playSound"), and fades, letterbox crops, the head-up display and camera shakes
// ("specialEffect").

#include "game/cutscene/script/OV_CutSceneStatementBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/ML_Vector.h"

class ovCutSceneParameter;
class spSceneNode;

// "playSound" sound place silent seconds: the place is String(actor), followed while the sound
// plays, or Vector3D(x,y,z); a silent statement only waits. A sound the list lacks, or an actor the
// script lacks, drops the statement at load.
class ovStatementPlaySound : public ovCutSceneStatementBase
{
public:
    ovStatementPlaySound() : ovCutSceneStatementBase(StatementType_PlaySound) {}
    // Stops a looping voice still playing.
    ~ovStatementPlaySound() override;

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    // Also stops a looping voice still playing.
    void Reset() override;
    float GetTotalTime() override { return m_duration; }
    void SetTotalTime(float time) override { m_duration = time; }
    // Stops a started looping voice (a skipped cut-scene leaves no loop playing).
    void StopPlaying();

    uint32_t GetVoice() const { return m_voice; }
    bool IsSilent() const { return m_silent; }
    bool IsLooping() const { return m_looping; }

private:
    // The sound id and the place's actor; false (logged) when either is missing.
    bool Resolve(const ovCutSceneWords* words);
    void Start();
    // Where the voice is now: the followed node's translation, else the place's vector.
    mlVector3D Position() const;

    kswString m_soundName;
    ovCutSceneParameter* m_place = nullptr;
    spSceneNode* m_followedNode = nullptr;
    uint32_t m_voice = 0;
    bool m_started = false;
    ovSoundList::soundIDlist m_soundId = ovSoundList::None;
    bool m_silent = false;
    float m_duration = 0.0f;
    float m_remaining = 0.0f;
    bool m_looping = false;
};

// "specialEffect" effect seconds, for "cameraShake" then factor x y z factor.
class ovStatementSpecialEffect : public ovCutSceneStatementBase
{
public:
    enum Effect : int32_t
    {
        Effect_FadeToBlack = 0,
        Effect_FadeFromBlack = 1,
        Effect_FadeToWhite = 2,
        Effect_FadeFromWhite = 3,
        Effect_CropIn = 4,
        Effect_CropOut = 5,
        Effect_CameraShake = 6,
        Effect_HudOn = 7,
        Effect_HudOff = 8,
        Effect_None = 9,
    };

    ovStatementSpecialEffect() : ovCutSceneStatementBase(StatementType_SpecialEffect) {}

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    // Also takes the crop and fade off the head-up display.
    void Reset() override;
    float GetTotalTime() override { return m_duration; }
    void SetTotalTime(float time) override { m_duration = time; }

    // The effect of a keyword (whole words, exact); any other word is Effect_None.
    static int32_t StringToEnum(const kswString& word);
    // The keyword of an effect; null for Effect_None and any other number.
    static const char* EnumToString(int32_t effect);

private:
    void Apply(float f) const;

    mlVector3D m_shakeVector = mlVector3DZero;
    float m_shakePeriod = 0.15f;
    float m_shakeRandomness = 0.0f;
    float m_duration = 0.0f;
    int32_t m_effect = Effect_None;
    bool m_shakeStarted = false;
    float m_elapsed = 0.0f;
};
