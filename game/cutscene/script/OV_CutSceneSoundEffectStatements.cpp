/*
 * Carries out two kinds of cut-scene statement: one plays a sound at a place or on an actor for a
 * set time, the other drives fades, crops, HUD visibility and camera shake. Both are filled from
 * source words or from the stored form, then advanced by Update until complete, and Reset makes
 * them ready to run again. Update's result is the part of the step that was not used: the sound
 * holds its time back until it ends, while the effect always hands back the whole step. The sound
 * players and the HUD are shared global objects; a missing HUD is tolerated, a missing player is
 * fatal once a sound has to be played.
 */
#include "game/cutscene/script/OV_CutSceneSoundEffectStatements.h"

#include "game/core/OV_FreeCameraScripts.h"
#include "game/core/OV_Game.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/script/OV_CutSceneToken.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/ui/OV_PlayerHUD.h"

#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNode.h"
#include "support/KSW_Fatal.h"
#include "support/SP_Color.h"

namespace
{

constexpr int c_cutSceneSoundPriority = 5;

// Null without a game or without a HUD, so each caller tests the result.
ovPlayerHUD* GameHUD()
{
    return ovGame::s_instance != nullptr ? ovGame::s_instance->GetHUD() : nullptr;
}

// Stops the program when the player is missing. The destructor therefore tests the instance itself
// before it calls StopPlaying, because a statement may outlive the player.
ovLoopingSoundPlayer& LoopingPlayer()
{
    if (ovLoopingSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    return *ovLoopingSoundPlayer::s_instance;
}

ovOneShotSoundPlayer& OneShotPlayer()
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *ovOneShotSoundPlayer::s_instance;
}

// The keywords by effect number.
constexpr const char* c_effectKeywords[ovStatementSpecialEffect::Effect_None] = {
    ovCutSceneToken::c_tokenFadeToBlack, ovCutSceneToken::c_tokenFadeFromBlack, ovCutSceneToken::c_tokenFadeToWhite,
    ovCutSceneToken::c_tokenFadeFromWhite, ovCutSceneToken::c_tokenCropIn, ovCutSceneToken::c_tokenCropOut,
    ovCutSceneToken::c_tokenCameraShake, ovCutSceneToken::c_tokenHudOn, ovCutSceneToken::c_tokenHudOff};

} // namespace

// ovStatementPlaySound

ovStatementPlaySound::~ovStatementPlaySound()
{
    // A script that goes mid-sound leaves no loop playing.
    if (!m_complete && ovLoopingSoundPlayer::s_instance != nullptr)
        StopPlaying();
    delete m_place;
}

// Checks the names once the fields are filled; words is null when they came from the stored form.
// A silent statement passes unchecked and gets no sound id, which is fine because Start returns
// before using one.
bool ovStatementPlaySound::Resolve(const ovCutSceneWords* words)
{
    if (m_silent)
        return true;
    m_soundId = ovSoundList::FindSoundID(m_soundName);
    if (m_soundId == ovSoundList::None)
        return Reject(words, "Unknown sound", m_soundName);
    // A place held as a string is an actor's name and must already be in the parent script, which
    // is why actors load before threads. A vector place needs no lookup.
    if (m_place != nullptr && m_place->GetType() == c_ovTypeString &&
        (m_parentScript == nullptr || !m_parentScript->IsActorName(m_place->GetString().c_str())))
        return Reject(words, "Unknown actor", m_place->GetString());
    return true;
}

bool ovStatementPlaySound::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 5))
        return false;
    m_soundName = *words[1];
    // The old place is freed first, so loading the same statement again does not leak it.
    delete m_place;
    m_place = new ovCutSceneParameter(*words[2]);
    ovCutSceneRoutines::SetBool(words[3]->c_str(), m_silent);
    ovCutSceneRoutines::SetFloat(words[4]->c_str(), m_duration);
    // Must follow the reading of the silent flag, which decides whether any name is checked.
    return Resolve(&words);
}

void ovStatementPlaySound::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_soundName, nullptr);
    // The place travels as a single word in its output form. When reading, this initial value is
    // overwritten and the parameter is rebuilt from the word below.
    kswString place = m_place != nullptr ? m_place->GetAsOutputString() : kswString();
    ovCutSceneRoutines::SerialiseWord(s, place, nullptr);
    ovCutSceneRoutines::SerialiseBool(s, m_silent, nullptr);
    ovCutSceneRoutines::SerialiseFloat(s, m_duration, nullptr);
    if (!s.Input() || !s.Good())
        return;
    delete m_place;
    m_place = new ovCutSceneParameter(place);
    Resolve(nullptr);
}

// Writes the words in the order in which LoadSource takes them: name, place, silent flag,
// duration.
void ovStatementPlaySound::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenPlaySound);
    SourceWord(s, m_soundName);
    SourceWord(s, m_place != nullptr ? m_place->GetAsOutputString() : kswString());
    SourceWord(s, m_silent ? "true" : "false");
    SourceFloat(s, m_duration);
    s.TextNewLine();
}

// The followed node comes first, so a sound tied to an actor moves with it. A named actor that
// gave no node leaves the sound at the origin.
mlVector3D ovStatementPlaySound::Position() const
{
    if (m_followedNode != nullptr)
        return m_followedNode->GetPosition();
    if (m_place != nullptr && m_place->GetType() == c_ovTypeVector3D)
        return m_place->GetVector3D();
    return mlVector3DZero;
}

void ovStatementPlaySound::Start()
{
    // Set before the silent test, so a silent statement still takes up its full duration.
    m_remaining = m_duration;
    m_started = true;
    if (m_silent)
        return;
    m_followedNode = nullptr;
    if (m_place != nullptr && m_place->GetType() == c_ovTypeString && m_parentScript != nullptr)
        if (ovCutSceneNamedActor* actor = m_parentScript->GetNamedActor(m_place->GetString().c_str()))
            m_followedNode = actor->GetSceneNode();
    const mlVector3D position = Position();
    // The sound's class chooses the player, and m_voice is a number of that player only. Later
    // calls must go by m_looping to reach the right one.
    m_looping = (ovSoundList::GetClassBits(m_soundId) & ovSoundList::c_classLooping) != 0;
    if (m_looping)
        m_voice = LoopingPlayer().PlayVoice(m_soundId, position, m_followedNode == nullptr, c_cutSceneSoundPriority);
    else
        m_voice = OneShotPlayer().PlayVoice(m_soundId, position, c_cutSceneSoundPriority);
}

// Returns 0 while the sound holds the thread and the surplus when it ends. With a duration of 1
// and steps of 0.75, the remainder goes to 0.25, then -0.5, so the second call returns 0.5.
float ovStatementPlaySound::Update(float dt)
{
    if (m_complete || ovCutSceneSystem::CutSceneDebugPaused())
        return dt;
    if (!m_started)
        Start();
    else if (!m_silent)
    {
        if (m_looping)
            LoopingPlayer().SetVoicePosition(m_voice, Position());
        else
            OneShotPlayer().SetVoicePosition(m_voice, Position());
    }
    m_remaining -= dt;
    // A remainder of exactly 0 still waits: with a duration of 1 and steps of 0.5 the third call
    // ends it and returns 0.5. With a duration of 0 the first positive step starts and ends it,
    // returning the whole step.
    if (!(m_remaining < 0.0f))
        return 0.0f;
    m_complete = true;
    StopPlaying();
    return -m_remaining;
}

// Stops loops only; a one-shot voice is left to play out even when the statement's time is over.
// Clearing m_voice makes a second call harmless.
void ovStatementPlaySound::StopPlaying()
{
    if (!m_started || !m_looping || m_voice == 0 || m_silent)
        return;
    LoopingPlayer().StopVoice(m_voice);
    m_voice = 0;
}

// A statement cut off midway must silence its loop before the voice number is cleared, or nothing
// could stop it afterwards.
void ovStatementPlaySound::Reset()
{
    if (!m_complete)
        StopPlaying();
    m_complete = false;
    m_started = false;
    m_followedNode = nullptr;
    m_voice = 0;
    m_remaining = 0.0f;
}

// ovStatementSpecialEffect

int32_t ovStatementSpecialEffect::StringToEnum(const kswString& word)
{
    static constexpr Effect c_order[] = {Effect_CropIn,        Effect_CropOut, Effect_FadeToBlack,
                                         Effect_FadeToWhite,   Effect_FadeFromWhite, Effect_HudOff,
                                         Effect_HudOn,         Effect_CameraShake, Effect_FadeFromBlack};
    for (Effect effect : c_order)
        if (word == c_effectKeywords[effect])
            return effect;
    // An unknown word is not an error: the statement loads, does nothing visible for its duration
    // and is saved as "none".
    return Effect_None;
}

// Effect_None is also the size of the keyword table, so the test keeps the index inside it and
// gives null for none and for numbers out of range.
const char* ovStatementSpecialEffect::EnumToString(int32_t effect)
{
    return effect >= 0 && effect < Effect_None ? c_effectKeywords[effect] : nullptr;
}

bool ovStatementSpecialEffect::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 3))
        return false;
    m_effect = StringToEnum(*words[1]);
    ovCutSceneRoutines::SetFloat(words[2]->c_str(), m_duration);
    if (m_effect != Effect_CameraShake)
        return true;
    // Only a camera shake needs the five further words: period at 3, vector at 4 to 6, randomness
    // at 7. Other effects need just the first three.
    if (!HasWords(words, 8))
        return false;
    ovCutSceneRoutines::SetFloat(words[3]->c_str(), m_shakePeriod);
    ovCutSceneRoutines::SetVector(words[4]->c_str(), words[5]->c_str(), words[6]->c_str(), m_shakeVector);
    ovCutSceneRoutines::SetFloat(words[7]->c_str(), m_shakeRandomness);
    return true;
}

void ovStatementSpecialEffect::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseInt(s, m_effect, nullptr);
    ovCutSceneRoutines::SerialiseFloat(s, m_duration, nullptr);
    // The effect has been read by now, so this test decides in both directions whether the shake
    // values follow in the data.
    if (m_effect != Effect_CameraShake)
        return;
    ovCutSceneRoutines::SerialiseFloat(s, m_shakePeriod, nullptr);
    ovCutSceneRoutines::SerialiseFloat(s, m_shakeVector.x, nullptr);
    ovCutSceneRoutines::SerialiseFloat(s, m_shakeVector.y, nullptr);
    ovCutSceneRoutines::SerialiseFloat(s, m_shakeVector.z, nullptr);
    ovCutSceneRoutines::SerialiseFloat(s, m_shakeRandomness, nullptr);
}

void ovStatementSpecialEffect::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenSpecialEffect);
    const char* keyword = EnumToString(m_effect);
    SourceWord(s, keyword != nullptr ? keyword : "none");
    SourceFloat(s, m_duration);
    if (m_effect == Effect_CameraShake)
        for (float value : {m_shakePeriod, m_shakeVector.x, m_shakeVector.y, m_shakeVector.z, m_shakeRandomness})
            SourceFloat(s, value);
    s.TextNewLine();
}

// Sets the HUD for progress f, from 0 at the start to 1 at the end. The "from" and "out" effects
// run backwards: a quarter of the way through, a fade from black has strength 0.75. HUD on and off
// ignore f and take effect at the first update.
void ovStatementSpecialEffect::Apply(float f) const
{
    ovPlayerHUD* hud = GameHUD();
    if (hud == nullptr)
        return;
    switch (m_effect)
    {
    case Effect_FadeToBlack:
    case Effect_FadeFromBlack:
        hud->SetFadeColor(spColorBlack);
        hud->SetFade(m_effect == Effect_FadeToBlack ? f : 1.0f - f);
        break;
    case Effect_FadeToWhite:
    case Effect_FadeFromWhite:
        hud->SetFadeColor(spColorWhite);
        hud->SetFade(m_effect == Effect_FadeToWhite ? f : 1.0f - f);
        break;
    case Effect_CropIn:
        hud->SetCrop(f);
        break;
    case Effect_CropOut:
        hud->SetCrop(1.0f - f);
        break;
    case Effect_HudOn:
    case Effect_HudOff:
        if (ovHUDRenderer* renderer = hud->GetRenderer())
            renderer->SetVisible(m_effect == Effect_HudOn);
        break;
    default:
        break;
    }
}

float ovStatementSpecialEffect::Update(float dt)
{
    if (m_complete)
        return dt;
    m_elapsed += dt;
    float f = 1.0f;
    // This branch needs a duration above the elapsed time, so it never divides by zero. A duration
    // of 0 goes straight to the end with f at 1.
    if (m_elapsed < m_duration)
        f = m_elapsed / m_duration;
    else
    {
        if (ovPlayerHUD* hud = GameHUD())
            hud->SetFadeColor(spColorBlack);
        m_complete = true;
    }
    if (m_effect == Effect_CameraShake)
    {
        // Started once, because the camera script receives the whole duration and is not driven
        // from here again. Without a camera script the statement just runs out its time.
        if (!m_shakeStarted && m_cameraScript != nullptr)
            m_cameraScript->StartShakeMode(m_duration, m_shakePeriod, m_shakeVector, m_shakeRandomness);
        m_shakeStarted = true;
    }
    else
        Apply(f);
    // The whole step is handed back even while the effect runs, so an effect never delays what
    // follows it.
    return dt;
}

void ovStatementSpecialEffect::Reset()
{
    m_complete = false;
    m_shakeStarted = false;
    m_elapsed = 0.0f;
    // Crop and fade are shared, and both are set whatever this statement's effect is, so a reset
    // also replaces what another statement has set. HUD visibility stays as it was.
    if (ovPlayerHUD* hud = GameHUD())
    {
        hud->SetCrop(-1.0f);
        hud->SetFade(-1.0f);
    }
}
