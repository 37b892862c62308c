#pragma once
// The sound driver of the I/O processor, on the host: the server the sound library binds. It keeps
// voices, tone libraries (loads finish after a set number of frame batches), music streams, one
// delay effect, the sample archive's state and the mono switch; decodes every frame batch; hands
// out the 48 hardware channels by priority and lists them in its status block; and mixes 48 kHz
// stereo, 16-bit, into a WAV file (ORV_AUDIO_WAV) and an optional capture buffer: 48,000 / frame-rate
// samples per batch, or in the program the clock's time since the batch before (FollowClock). Every
// command and record goes into a trace that tests read.
// A malformed command or batch is the driver's fatal error: the message goes to the main side's
// fatal-text buffer, system command 0 announces it and the driver answers nothing more.

#include "platform/lib/IOP_SifRpc.h"
#include "platform/lib/IOP_SoundData.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// A source the driver mixes beside its voices and streams (the sound-data input of core 0): adds
// frames of stereo samples (-1 to 1) to the two buffers.
class iopSoundInput
{
public:
    virtual void MixInto(float* left, float* right, uint32_t frames) = 0;

protected:
    ~iopSoundInput() = default;
};

class iopSoundDriver : public iopRpcServer
{
public:
    static constexpr uint32_t c_serverNumber = 0x514E95;
    static constexpr uint32_t c_version = 0x31110053;
    static constexpr uint32_t c_sampleRate = 48000;
    static constexpr int c_channels = 48;
    static constexpr int c_maxVoices = 2048;
    static constexpr int c_maxLibraries = 64;
    static constexpr int c_maxStreams = 8;
    static constexpr int c_maxTrace = 16384;
    static constexpr uint32_t c_statusAddress = 0x000C0000; // the driver's own memory
    static constexpr uint32_t c_statusWords = 11 + c_channels;
    static constexpr uint32_t c_maxBatchSamples = 4800; // the slowest frame rate is 10 Hz
    static constexpr uint32_t c_maxDelaySamples = c_sampleRate;
    static constexpr uint32_t c_soundMemoryBytes = 2u << 20;

    // What one trace entry holds: a command (tag 0; for command 21 integers[0] is the batch's byte
    // size; for command 82 handle is the library and integers[1] the operation, 1 unloading), one
    // record of a frame batch (command 21 and the record's tag), or the driver's fatal error
    // (command 0, the message as text).
    struct TraceEntry
    {
        uint32_t command;
        uint32_t tag;
        int32_t handle;
        int32_t integers[5];
        float values[6];
        char text[64];
    };

    struct Voice
    {
        int32_t handle;
        char tone[64];
        const iopSound* sound;
        bool playing;
        int channel; // -1 without one
        double position;
        float volume;
        float pitch;
        float pan;
        int32_t priority;
        float wet;
        float dry;
    };

    // The driver, made on first use in static storage and never destroyed; it starts when its module
    // loads (iopSoundDriver::Start).
    static iopSoundDriver* GetInstance();
    // Registers the server (idempotent).
    static void Start();

    void Call(uint32_t function, const void* send, uint32_t sendBytes, void* reply,
              uint32_t replyBytes) override;

    // Decodes one frame batch as command 21 does (tests and fuzzers).
    void ReceiveBatch(const uint8_t* batch, uint32_t bytes);

    // Test controls.
    void SetVersion(uint32_t version) { m_version = version; }
    // Frame batches a tone-library load stays pending (at least 1).
    void SetLoadDelay(int batches) { m_loadDelay = batches < 1 ? 1 : batches; }
    // The rate of frame batches (fields per second as a ratio), at least 10 Hz.
    void SetFrameRate(uint32_t numerator, uint32_t denominator);
    // On: each batch first mixes the samples from the batch before to the host clock's time (from cycle 0,
    // so sample n of the mix is heard at n / 48,000 s of the program), then takes its records; shutdown
    // mixes up to its time too. Off (after Reset): 1/frame-rate of samples a batch, after its records.
    void FollowClock(bool on);
    // The mix of every following batch is also appended here (interleaved left, right) until full.
    void SetCapture(int16_t* samples, uint32_t frames);
    uint32_t CapturedFrames() const { return m_captured; }
    void SetTracing(bool on) { m_tracing = on; }
    // The input mixed into every batch from now on (null: none). Not owned.
    void SetInput(iopSoundInput* input) { m_input = input; }
    // One field of sound heard while no frame batches come (the input alone playing): the mix up to the
    // clock's time when following it, else one batch's frames. Opens the WAV file when it is not open.
    void MixField();
    // When following the clock: the mix up to its time (before an input starts or stops). Else nothing.
    void MixToClock();

    // State for tests.
    int TraceCount() const { return m_traceCount; }
    const TraceEntry& Trace(int index) const { return m_trace[index]; }
    void ClearTrace() { m_traceCount = 0; }
    bool IsFatal() const { return m_fatal; }
    const char* FatalMessage() const { return m_fatalMessage; }
    bool IsMono() const { return m_mono; }
    bool IsArchiveOpen() const { return m_archiveOpen; }
    const char* ArchiveName() const { return m_archive; }
    const char* RootFolder() const { return m_root; }
    uint32_t TraceMask() const { return m_traceMask; }
    const Voice* FindVoice(int32_t handle) const;
    int VoiceCount() const { return m_voiceCount; }
    const uint32_t* Status() const { return m_status; }
    uint64_t MixedFrames() const { return m_mixedFrames; }
    // Loads the tone library file now, bypassing the archive and the pending delay (tests, benchmarks).
    bool LoadLibraryFromMemory(int32_t handle, const uint8_t* data, uint32_t bytes);

    // Stops the WAV file and forgets everything, back to a freshly loaded driver.
    void Reset();

private:
    struct Library
    {
        int32_t handle;
        bool used;
        char name[64];
        int pendingBatches; // 0 = not pending
        iopVector<iopTone> tones;
        uint32_t bytes;
    };

    struct Stream
    {
        int32_t handle;
        bool used;
        char name[64];
        iopVector<iopAlbumTune> tunes;
        char folder[256];
        iopSound sound;
        bool loaded;
        bool playing;
        bool looping;
        double position;
        float pitch;
        float loudness;
    };

    iopSoundDriver();
    ~iopSoundDriver() override;

    void Fatal(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Need(uint32_t function, uint32_t have, uint32_t need);
    TraceEntry* AddTrace(uint32_t command, uint32_t tag, int32_t handle);

    Voice* Voices(int32_t handle);
    Library* FindLibrary(int32_t handle);
    Stream* FindStream(int32_t handle);
    const iopSound* FindTone(const char* name) const;
    void StopVoice(Voice& voice);
    void StartVoice(Voice& voice);

    void CreateVoice(int32_t handle);
    void DeleteVoice(int32_t handle);
    void LoadLibrary(Library& library);
    // True, with a message, for a name that would leave the root folder (absolute, a device, "..").
    static bool IsRefusedName(const char* name);
    bool ResolveFile(const char* name, char* out, size_t outBytes) const;
    void OpenStream(Stream& stream, const char* name);
    void SwitchTune(Stream& stream, const char* tune);

    void FrameBatch(const uint8_t* batch, uint32_t bytes);
    void AssignChannels();
    void WriteStatus();
    void Mix();
    void MixFrames(uint32_t frames);
    void MixVoice(Voice& voice, uint32_t frames);
    void MixStream(Stream& stream, uint32_t frames);
    void Output(uint32_t frames);
    void OpenWav();
    void CloseWav();
    void WriteWavHeader();

    uint32_t m_version = c_version;
    int m_loadDelay = 1;
    uint64_t m_rateNumerator = 60000;
    uint64_t m_rateDenominator = 1001;
    uint64_t m_batches = 0;
    bool m_followClock = false;
    uint64_t m_clockFrames = 0; // frames mixed on the clock since cycle 0

    bool m_started = false;
    bool m_finalMedia = false;
    uint32_t m_fatalAddress = 0;
    uint32_t m_fatalBytes = 0;
    uint32_t m_traceMask = 0;
    char m_root[192] = {};
    bool m_mono = false;
    bool m_archiveOpen = false;
    char m_archive[128] = {};

    bool m_fatal = false;
    char m_fatalMessage[512] = {};
    uint32_t m_fatalPacket[4] = {};

    Voice m_voices[c_maxVoices];
    int m_voiceCount = 0;
    Library m_libraries[c_maxLibraries];
    int32_t m_nextLibrary = 1;
    Stream m_streams[c_maxStreams];
    int32_t m_nextStream = 1;
    int m_channelVoice[c_channels];

    // The effect: one feedback delay.
    char m_effect[64] = {};
    float m_delaySeconds = 0.25f;
    float m_feedback = 0.4f;
    float m_returnLevel = 0.0f;
    iopVector<float> m_delay; // stereo pairs
    iopVector<uint8_t> m_archiveImage;
    uint32_t m_delayPos = 0;

    uint32_t m_status[c_statusWords] = {};

    float m_mixLeft[c_maxBatchSamples];
    float m_mixRight[c_maxBatchSamples];
    float m_wetLeft[c_maxBatchSamples];
    float m_wetRight[c_maxBatchSamples];
    int16_t m_out[2 * c_maxBatchSamples];
    uint64_t m_mixedFrames = 0;

    iopSoundInput* m_input = nullptr;
    int16_t* m_capture = nullptr;
    uint32_t m_captureFrames = 0;
    uint32_t m_captured = 0;
    std::FILE* m_wav = nullptr;
    uint32_t m_wavFrames = 0;

    bool m_tracing = true;
    TraceEntry m_trace[c_maxTrace];
    int m_traceCount = 0;

    static iopSoundDriver* s_instance; // in static storage, never destroyed
};
