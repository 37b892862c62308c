#pragma once
// One sound streamed from the disc rather than played from a tone library: a level's streamed
// ambient sound or a briefing voice line. Wraps one music stream and adds language-dependent file
// names, an emitter and a listener volume, the master volumes and a stored position and pitch.
// With sound disabled every operation keeps its values and touches no stream.

#include "support/ML_Vector.h"

class ctMusicStream;

class ovStream
{
public:
    // With sound enabled, makes the music stream.
    ovStream();
    // Silences, stops, closes and deletes the music stream.
    ~ovStream();
    ovStream(const ovStream&) = delete;
    ovStream& operator=(const ovStream&) = delete;

    // Opens the language's sound folder + name and stops it there until Play. Fatal for an unknown
    // language.
    void Open(const char* name);
    void Play(bool loop);
    void Stop();
    // Loudness 0, stop, close; may be opened again.
    void Close();

    float GetEmitterVolume() const { return m_emitterVolume; }
    void SetEmitterVolume(float volume) { m_emitterVolume = volume; }
    float GetListenerVolume() const { return m_listenerVolume; }
    // Loudness = volume x master sfx volume; an unchanged loudness (within 0.0001) sends nothing.
    void SetListenerVolume(float volume);
    // Loudness = volume x master dialogue volume; the stored volumes are kept.
    void SetMissionBriefingVolume(float volume);
    void SetPitchBend(float pitch);
    float GetPitchBend() const { return m_pitchBend; }
    const mlVector3D& GetPosition() const { return m_position; }
    // Where the stream is heard from: its zone at the start.
    void SetPosition(const mlVector3D& position) { m_position = position; }
    ctMusicStream* GetMusicStream() const { return m_musicStream; }

private:
    float m_emitterVolume = 0.0f;
    float m_listenerVolume = 0.0f;
    float m_pitchBend = 1.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    ctMusicStream* m_musicStream = nullptr;
    bool m_listenerVolumeSet = false;
};
