/*
 * Turns a count of glass shatters into volumes for two looping sounds. The first Update after
 * Startup or Restart looks up their ids, so both must hold a slot in the looping player by then;
 * later updates reuse the ids.
 */
#include "game/sound/OV_QueenLevelSound.h"

#include "game/sound/OV_LoopingSoundPlayer.h"

#include "support/KSW_Fatal.h"

#include <algorithm>

ovQueenLevelSound* ovQueenLevelSound::s_queenLevelSoundInstance = nullptr;
bool ovQueenLevelSound::s_isActive = false;

void ovQueenLevelSound::Startup()
{
    if (s_queenLevelSoundInstance != nullptr)
        KSW_FATAL("ovQueenLevelSound already instantiated!\n");
    s_queenLevelSoundInstance = new ovQueenLevelSound;
    s_isActive = true;
}

void ovQueenLevelSound::Shutdown()
{
    if (s_queenLevelSoundInstance == nullptr)
        KSW_FATAL("ovQueenLevelSound not instantiated yet!\n");
    delete s_queenLevelSoundInstance;
    s_queenLevelSoundInstance = nullptr;
    s_isActive = false;
}

ovQueenLevelSound& ovQueenLevelSound::Active()
{
    if (s_queenLevelSoundInstance == nullptr)
        KSW_FATAL("ovQueenLevelSound not instantiated!\n");
    return *s_queenLevelSoundInstance;
}

void ovQueenLevelSound::Restart()
{
    m_shatterCount = 0.0f;
    m_rainID = 0;
    m_rainOnGlassID = 0;
    m_lookUp = true;
}

void ovQueenLevelSound::Update(float)
{
    ovLoopingSoundPlayer* looping = ovLoopingSoundPlayer::s_instance;
    if (m_lookUp)
    {
        if (looping == nullptr)
            KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
        m_rainID = looping->GetUniqueIDFromSoundID(ovSoundList::Rain);
        m_rainOnGlassID = looping->GetUniqueIDFromSoundID(ovSoundList::Rain_on_glass);
        m_lookUp = false;
    }
    // The test is strict, so a count of 20 still sets the final volumes, 1.0 and 0.6; from 21 on
    // they are left alone.
    if (m_shatterCount > c_fullShatterCount || looping == nullptr)
        return;
    // At count 0 the rain is at 0.1 and the rain on glass at 1.0. The rain starts to rise above
    // its floor after 2 shatters, and the rain on glass reaches its floor of 0.6 at 8, as 1 - 8/20
    // = 0.6.
    float fraction = m_shatterCount / c_fullShatterCount;
    if (m_rainID != 0)
        looping->SetVoiceVolume(m_rainID, std::clamp(fraction, 0.1f, 1.0f));
    if (m_rainOnGlassID != 0)
        looping->SetVoiceVolume(m_rainOnGlassID, std::clamp(1.0f - fraction, 0.6f, 1.0f));
}
