/*
 * Counts a delay down and then plays one sound through the one-shot player, once per Start, from
 * where the owner is at that moment.
 */
#include "game/sound/OV_PlaySoundDelayed.h"

#include "game/sound/OV_OneShotSoundPlayer.h"

#include "support/KSW_Fatal.h"

ovPlaySoundDelayed::ovPlaySoundDelayed(const ovPlaySoundDelayedStaticData* data) : m_data(data)
{
    if (data == nullptr)
        KSW_FATAL("ovPlaySoundDelayed: must have valid static data!\n");
    m_remaining = data->m_delay;
}

ovPlaySoundDelayed::~ovPlaySoundDelayed()
{
    // The command owns the record, so a record must not be shared between commands.
    delete m_data;
}

void ovPlaySoundDelayed::Start()
{
    m_started = true;
    m_remaining = m_data->m_delay;
}

void ovPlaySoundDelayed::Update(float elapsed)
{
    if (!m_started)
        return;
    m_remaining -= elapsed;
    // A delay of 0 or less, such as the default -1, fires at the first update after Start.
    if (m_remaining > 0.0f)
        return;
    m_started = false;
    // Sound 0 means no sound.
    if (m_data->m_soundID == ovSoundList::None)
        return;
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    player->PlayVoice(m_data->m_soundID, m_data->m_owner->GetPosition(), 5);
}
