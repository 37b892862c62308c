/*
 * Hands out five streams in a fixed order. Load opens the stream at the running count and returns
 * that count as the index; Play and Stop turn the index back into a stream through Loaded. The
 * count decides which indices are valid, so ClearAll retires them all by setting it to 0.
 */
#include "game/sound/OV_MissionBriefingPlayer.h"

#include "game/sound/OV_Stream.h"

#include "support/KSW_Fatal.h"

ovMissionBriefingPlayer* ovMissionBriefingPlayer::s_instance = nullptr;

ovMissionBriefingPlayer::ovMissionBriefingPlayer()
{
    if (ovIsSoundEnabled())
        for (ovStream*& stream : m_streams)
            stream = new ovStream;
}

ovMissionBriefingPlayer::~ovMissionBriefingPlayer()
{
    for (ovStream*& stream : m_streams)
    {
        // The entries are null when the player was built with sound disabled.
        if (stream != nullptr)
            stream->Stop();
        delete stream; // closes it
        stream = nullptr;
    }
}

void ovMissionBriefingPlayer::Startup()
{
    if (s_instance != nullptr)
        KSW_FATAL("ovMissionBriefingPlayer: Already started up!\n");
    s_instance = new ovMissionBriefingPlayer;
}

void ovMissionBriefingPlayer::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovMissionBriefingPlayer: Already shutdown or not started up!\n");
    delete s_instance;
    s_instance = nullptr;
}

uint32_t ovMissionBriefingPlayer::Load(const char* name)
{
    if (ovIsSoundEnabled())
    {
        if (m_loadedCount >= c_streamCount)
            KSW_FATAL("ovMissionBriefingPlayer: not enough streams!  Tell Quillon to increase the number of "
                      "streams.\n");
        if (m_streams[m_loadedCount] != nullptr)
            m_streams[m_loadedCount]->Open(name);
    }
    // Counted with sound disabled too, so callers get the same indices either way. The limit of
    // five is not checked in that case.
    return static_cast<uint32_t>(m_loadedCount++);
}

ovStream* ovMissionBriefingPlayer::Loaded(uint32_t index) const
{
    // After two loads, indices 0 and 1 pass and 2 gives null, although a third stream exists.
    if (!ovIsSoundEnabled() || index >= static_cast<uint32_t>(m_loadedCount) || index >= c_streamCount)
        return nullptr;
    return m_streams[index];
}

void ovMissionBriefingPlayer::Play(uint32_t index)
{
    if (ovStream* stream = Loaded(index))
    {
        stream->SetMissionBriefingVolume(1.0f);
        stream->Play(false);
    }
}

void ovMissionBriefingPlayer::Stop(uint32_t index)
{
    if (ovStream* stream = Loaded(index))
        stream->Stop();
}

void ovMissionBriefingPlayer::ClearAll()
{
    if (ovIsSoundEnabled())
        for (ovStream* stream : m_streams)
            if (stream != nullptr)
            {
                stream->Stop();
                stream->Close();
            }
    // Reset outside the sound test, because Load counts with sound disabled as well.
    m_loadedCount = 0;
}
