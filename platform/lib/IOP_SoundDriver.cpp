/*
 * Serves the sound driver's commands and mixes its voices and streams into 16-bit stereo. Call
 * checks a command block and changes the driver's state; a frame batch goes on to FrameBatch,
 * which applies its records, hands out channels, mixes and then counts down pending library loads.
 * Mix decides how many samples are due, MixFrames sums the sources and the delay effect, and
 * Output writes the result to the capture buffer and the WAV file. Voices point straight at
 * samples owned by the libraries, so a library's tones may go only after those pointers are
 * cleared. The first fatal error latches: later commands and mixing calls return without doing
 * anything.
 */
#include "platform/lib/IOP_SoundDriver.h"

#include "platform/host/EE_Memory.h"
#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Path.h"
#include "platform/host/HOST_Settings.h"
#include "platform/host/HOST_Containers.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{

// Command numbers and record tags of the driver protocol.
enum : uint32_t
{
    c_cmdVersion = 1,
    c_cmdStartup = 16,
    c_cmdShutdown = 17,
    c_cmdFrameBatch = 21,
    c_cmdTraceAndRoot = 22,
    c_cmdStatusBlock = 23,
    c_cmdIopMemory = 24,
    c_cmdSpuMemory = 25,
    c_cmdSilence = 33,
    c_cmdMono = 34,
    c_cmdCreateVoice = 64,
    c_cmdDeleteVoice = 65,
    c_cmdVoiceTone = 67,
    c_cmdCreateLibrary = 80,
    c_cmdDeleteLibrary = 81,
    c_cmdLoadLibrary = 82,
    c_cmdEffectParameter = 128,
    c_cmdSelectEffect = 129,
    c_cmdCreateStream = 144,
    c_cmdDeleteStream = 145,
    c_cmdStreamControl = 146,
    c_cmdOpenStream = 147,
    c_cmdFragmentation = 256,
    c_cmdFileProxy = 513,

    c_tagEnd = 1,
    c_tagPlay = 16,
    c_tagStop = 17,
    c_tagParameters = 18,
    c_tagSetTone = 19,
    c_tagRewind = 20,
    c_tagSection = 21,
    c_tagReturnLevel = 32,
    c_tagStreamLoudness = 48,

    // Stands in a channel's status word when no voice holds that channel.
    c_free = 0xFFFFFFFF,
    c_maxFileBytes = 64u << 20,
};

// Reads the 32-bit word at a word index, by copy so that the block needs no alignment. It checks
// no length: callers make sure of the size first, through words or the record checks in
// FrameBatch.
uint32_t Word(const void* block, uint32_t index)
{
    uint32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(block) + 4 * index, 4);
    return value;
}

float Float(const void* block, uint32_t index)
{
    float value;
    std::memcpy(&value, static_cast<const uint8_t*>(block) + 4 * index, 4);
    return value;
}

// Drops a word that does not fit the reply, so commands can answer without testing the reply's
// size: a 4-byte reply takes index 0 and ignores index 1.
void SetWord(void* block, uint32_t replyBytes, uint32_t index, uint32_t value)
{
    if (block != nullptr && 4 * index + 4 <= replyBytes)
        std::memcpy(static_cast<uint8_t*>(block) + 4 * index, &value, 4);
}

// NaN and out-of-range values from the main side never reach the mixer.
float Clamp(float value, float low, float high)
{
    // Written as a negated test because comparisons with NaN are false: NaN enters this branch and
    // becomes low.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

// Cuts the text to fit and always ends it with NUL. The buffer must hold at least one byte, since
// bytes - 1 would wrap for zero. The length is passed in because tone names inside a batch have no
// NUL of their own.
void CopyText(char* out, size_t bytes, const char* text, size_t length)
{
    if (length >= bytes)
        length = bytes - 1;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

} // namespace

iopSoundDriver* iopSoundDriver::s_instance = nullptr;

// Builds the driver on the first call inside static raw storage. Because the storage is only
// bytes, no destructor is registered for program exit.
iopSoundDriver* iopSoundDriver::GetInstance()
{
    alignas(iopSoundDriver) static unsigned char s_storage[sizeof(iopSoundDriver)];
    return s_instance != nullptr ? s_instance : (s_instance = ::new (s_storage) iopSoundDriver);
}

void iopSoundDriver::Start()
{
    iopSifRpc::AddServer(c_serverNumber, GetInstance());
}

iopSoundDriver::iopSoundDriver()
{
    // The delay line holds interleaved left and right floats, hence the factor 2. It gets its full
    // length once here; Reset and the effect command only zero it.
    m_delay.assign(2 * c_maxDelaySamples, 0.0f);
    Reset();
}

iopSoundDriver::~iopSoundDriver()
{
    CloseWav();
}

void iopSoundDriver::Reset()
{
    CloseWav();
    m_version = c_version;
    m_loadDelay = 1;
    // 60000 / 1001 is about 59.94 batches a second, the rate Mix uses until SetFrameRate changes
    // it.
    m_rateNumerator = 60000;
    m_rateDenominator = 1001;
    m_batches = 0;
    m_followClock = false;
    m_clockFrames = 0;
    m_started = false;
    m_finalMedia = false;
    m_fatalAddress = 0;
    m_fatalBytes = 0;
    m_traceMask = 0;
    m_root[0] = '\0';
    m_mono = false;
    m_archiveOpen = false;
    m_archive[0] = '\0';
    m_archiveImage.clear();
    hostShrinkToFit(m_archiveImage);
    m_fatal = false;
    m_fatalMessage[0] = '\0';
    // Dropping the count is enough to retire the voices, as CreateVoice overwrites a slot before
    // using it. The channel table below must be emptied along with it, or its entries would name
    // slots that are no longer in use.
    m_voiceCount = 0;
    for (Library& library : m_libraries)
    {
        library.used = false;
        library.tones.clear();
        hostShrinkToFit(library.tones);
    }
    m_nextLibrary = 1;
    for (Stream& stream : m_streams)
    {
        stream.used = false;
        stream.tunes.clear();
        stream.sound = iopSound{};
    }
    m_nextStream = 1;
    std::fill(std::begin(m_channelVoice), std::end(m_channelVoice), -1);
    m_effect[0] = '\0';
    m_delaySeconds = 0.25f;
    m_feedback = 0.4f;
    m_returnLevel = 0.0f;
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    m_delayPos = 0;
    m_mixedFrames = 0;
    m_input = nullptr;
    m_capture = nullptr;
    m_captureFrames = 0;
    m_captured = 0;
    m_tracing = true;
    m_traceCount = 0;
    // Comes last so the status block shows the cleared state.
    WriteStatus();
}

// Ignores rates below 10 batches a second and keeps the old one. This also keeps the numerator,
// which Mix divides by, above zero. At 10 a second and 48 kHz a batch would already need 4,800
// samples.
void iopSoundDriver::SetFrameRate(uint32_t numerator, uint32_t denominator)
{
    if (denominator == 0 || numerator < 10ull * denominator)
        return;
    m_rateNumerator = numerator;
    m_rateDenominator = denominator;
}

// Clearing the count makes the next clocked mix start from cycle 0 rather than from the moment of
// this call.
void iopSoundDriver::FollowClock(bool on)
{
    m_followClock = on;
    m_clockFrames = 0;
}

// The buffer stays the caller's and must hold two samples for each frame until it is replaced or
// the driver is reset. Null turns capture off; a new buffer fills from its start.
void iopSoundDriver::SetCapture(int16_t* samples, uint32_t frames)
{
    m_capture = samples;
    m_captureFrames = samples != nullptr ? frames : 0;
    m_captured = 0;
}

// Returns a zeroed entry, or null when tracing is off or the table is full, so callers test the
// pointer before filling it in.
iopSoundDriver::TraceEntry* iopSoundDriver::AddTrace(uint32_t command, uint32_t tag, int32_t handle)
{
    if (!m_tracing || m_traceCount >= c_maxTrace)
        return nullptr;
    TraceEntry* entry = &m_trace[m_traceCount++];
    std::memset(entry, 0, sizeof(*entry));
    entry->command = command;
    entry->tag = tag;
    entry->handle = handle;
    return entry;
}

// Records the first failure and reports it to the main side. Later failures are ignored, so the
// message kept is the one that started the trouble.
void iopSoundDriver::Fatal(const char* format, ...)
{
    if (m_fatal)
        return;
    // Set before anything else here; Call, FrameBatch and the public mixing functions test this
    // flag to stop work.
    m_fatal = true;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(m_fatalMessage, sizeof(m_fatalMessage), format, arguments);
    va_end(arguments);
    if (TraceEntry* entry = AddTrace(0, 0, 0))
        CopyText(entry->text, sizeof(entry->text), m_fatalMessage, std::strlen(m_fatalMessage));

    // The message goes into the main side's buffer when it gave one inside main memory.
    uint32_t text = ee::Address(m_fatalMessage);
    uintptr_t start = m_fatalAddress;
    if (m_fatalAddress != 0 && m_fatalBytes > 0 && start >= ee::ArenaStart() &&
        start + m_fatalBytes <= ee::ArenaEnd())
    {
        char* buffer = ee::Pointer<char>(m_fatalAddress);
        CopyText(buffer, m_fatalBytes, m_fatalMessage, std::strlen(m_fatalMessage));
        text = m_fatalAddress;
    }
    // The second word is the address of the text: the main side's own buffer if the copy above was
    // made, else the driver's message.
    m_fatalPacket[0] = 0;
    m_fatalPacket[1] = text;
    iopSifRpc::SendCommand(0, m_fatalPacket);
}

bool iopSoundDriver::Need(uint32_t function, uint32_t have, uint32_t need)
{
    if (have >= need)
        return true;
    Fatal("Sound driver: command %u sent %u bytes, needs %u\n", function, have, need);
    return false;
}

// Runs one command. Word 0 of most blocks is a handle, and texts sit at fixed byte offsets after
// the words. A command that fails its checks raises a fatal error and leaves its case early, but
// still reaches the status update at the end.
void iopSoundDriver::Call(uint32_t function, const void* send, uint32_t sendBytes, void* reply,
                          uint32_t replyBytes)
{
    // A null block counts as empty, so the length checks below reject it before anything is read
    // through it.
    if (send == nullptr)
        sendBytes = 0;
    if (reply == nullptr)
        replyBytes = 0;
    // A driver that failed answers nothing more.
    if (m_fatal)
        return;
    TraceEntry* entry = AddTrace(function, 0, 0);
    if (entry != nullptr)
        entry->integers[0] = function == c_cmdFrameBatch ? static_cast<int32_t>(sendBytes) : 0;
    auto text = [&](uint32_t offset) -> const char*
    {
        // A text must end inside its block.
        const char* start = static_cast<const char*>(send) + offset;
        // The offset is tested first so that the remaining length cannot wrap. The search stays
        // inside the block, and a text without a NUL before the block's end is fatal.
        if (offset >= sendBytes || std::memchr(start, '\0', sendBytes - offset) == nullptr)
        {
            Fatal("Sound driver: command %u text overruns its block\n", function);
            return nullptr;
        }
        if (entry != nullptr)
            CopyText(entry->text, sizeof(entry->text), start, std::strlen(start));
        return start;
    };
    // Checks that the block has this many words and traces the first five at most, with word 0 as
    // the handle. It has already raised the fatal error when it returns false, so a case only has
    // to leave.
    auto words = [&](uint32_t count)
    {
        if (!Need(function, sendBytes, 4 * count))
            return false;
        for (uint32_t i = 0; entry != nullptr && i < count && i < 5; ++i)
            entry->integers[i] = static_cast<int32_t>(Word(send, i));
        if (entry != nullptr && count > 0)
            entry->handle = static_cast<int32_t>(Word(send, 0));
        return true;
    };

    switch (function)
    {
    case c_cmdVersion:
        SetWord(reply, replyBytes, 0, m_version);
        break;
    case c_cmdStartup:
        if (!words(3))
            break;
        m_finalMedia = Word(send, 0) != 0;
        m_fatalAddress = Word(send, 1);
        // Limited to the size of the driver's own message buffer, so Fatal tests and fills no more
        // than a message can need.
        m_fatalBytes = std::min<uint32_t>(Word(send, 2), sizeof(m_fatalMessage));
        m_started = true;
        OpenWav();
        break;
    case c_cmdShutdown:
        // The mix reaches the clock's time before the voices stop.
        if (m_followClock && m_started && !m_fatal)
            Mix();
        // Stopping frees the channels but leaves the voice slots and their handles in place.
        for (int i = 0; i < m_voiceCount; ++i)
            StopVoice(m_voices[i]);
        CloseWav();
        m_started = false;
        break;
    case c_cmdFrameBatch:
        FrameBatch(static_cast<const uint8_t*>(send), sendBytes);
        break;
    case c_cmdTraceAndRoot:
        if (!words(1))
            break;
        m_traceMask = Word(send, 0);
        if (const char* root = text(4))
            CopyText(m_root, sizeof(m_root), root, std::strlen(root));
        break;
    case c_cmdStatusBlock:
        // Hands over the status array itself, so updates made later by WriteStatus land in the
        // same memory without another command.
        iopSifRpc::MapMemory(c_statusAddress, m_status, sizeof(m_status));
        SetWord(reply, replyBytes, 0, c_statusAddress);
        SetWord(reply, replyBytes, 1, sizeof(m_status));
        break;
    case c_cmdIopMemory:
    case c_cmdSpuMemory:
    {
        // Sound memory: bytes of samples held, bytes free, largest free (no fragmentation here).
        uint64_t used = 0;
        for (const Library& library : m_libraries)
            if (library.used)
                used += library.bytes;
        // Capped at the nominal memory size, so the free amounts below cannot wrap when the
        // decoded samples take more than that.
        uint32_t held = static_cast<uint32_t>(std::min<uint64_t>(used, c_soundMemoryBytes));
        SetWord(reply, replyBytes, 0, held);
        SetWord(reply, replyBytes, 1, c_soundMemoryBytes - held);
        SetWord(reply, replyBytes, 2, c_soundMemoryBytes - held);
        break;
    }
    case c_cmdSilence:
        // Affects voices only; streams play on, and the voices can be started again by play
        // records.
        for (int i = 0; i < m_voiceCount; ++i)
            StopVoice(m_voices[i]);
        break;
    case c_cmdMono:
        if (words(1))
            m_mono = Word(send, 0) != 0;
        break;
    case c_cmdCreateVoice:
        if (words(1))
            CreateVoice(static_cast<int32_t>(Word(send, 0)));
        break;
    case c_cmdDeleteVoice:
        if (words(1))
            DeleteVoice(static_cast<int32_t>(Word(send, 0)));
        break;
    case c_cmdVoiceTone:
    {
        if (!words(4))
            break;
        const char* name = text(16);
        Voice* voice = name != nullptr ? Voices(static_cast<int32_t>(Word(send, 0))) : nullptr;
        // Stores just the name. StartVoice looks it up, so a voice that is already playing keeps
        // its present sound until it is started anew.
        if (voice != nullptr)
            CopyText(voice->tone, sizeof(voice->tone), name, std::strlen(name));
        break;
    }
    case c_cmdCreateLibrary:
    {
        // Stays -1 when no slot is free. The caller learns this from the reply; it is not a fatal
        // error.
        int32_t handle = -1;
        for (Library& library : m_libraries)
            if (!library.used)
            {
                library.used = true;
                // Handles count up and are not tied to the slot, so the handle of a deleted
                // library does not come to mean the next one created in its place.
                library.handle = m_nextLibrary++;
                library.name[0] = '\0';
                library.pendingBatches = 0;
                library.tones.clear();
                library.bytes = 0;
                handle = library.handle;
                break;
            }
        if (entry != nullptr)
            entry->handle = handle;
        SetWord(reply, replyBytes, 0, static_cast<uint32_t>(handle));
        break;
    }
    case c_cmdDeleteLibrary:
        if (words(1))
            if (Library* library = FindLibrary(static_cast<int32_t>(Word(send, 0))))
            {
                // Unloads first, while the slot still counts as used: the lookup in there skips
                // unused slots, and voices must let go of the samples before the slot is given
                // away.
                LoadLibraryFromMemory(library->handle, nullptr, 0);
                library->used = false;
            }
        break;
    case c_cmdLoadLibrary:
    {
        if (!words(4))
            break;
        const char* name = text(16);
        if (entry != nullptr)
        {
            entry->handle = static_cast<int32_t>(Word(send, 0));
            entry->integers[1] = static_cast<int32_t>(Word(send, 1));
        }
        Library* library = name != nullptr ? FindLibrary(static_cast<int32_t>(Word(send, 0))) : nullptr;
        if (library == nullptr)
            break;
        // Operation 1 unloads at once. Other values note the name and leave the reading to
        // FrameBatch, which loads it when the count of batches runs out; until then FindTone
        // passes over this library.
        if (Word(send, 1) == 1)
            LoadLibraryFromMemory(library->handle, nullptr, 0);
        else
        {
            CopyText(library->name, sizeof(library->name), name, std::strlen(name));
            library->pendingBatches = m_loadDelay;
        }
        break;
    }
    case c_cmdEffectParameter:
        if (!words(3))
            break;
        if (entry != nullptr)
            entry->values[0] = Float(send, 1);
        // Parameter 3 is the delay time in seconds and 4 the feedback. Feedback stops at 0.95 so
        // that each echo is weaker than the one before. Other parameter numbers are accepted
        // without effect.
        if (Word(send, 0) == 3)
            m_delaySeconds = Clamp(Float(send, 1), 0.001f, 1.0f);
        else if (Word(send, 0) == 4)
            m_feedback = Clamp(Float(send, 1), 0.0f, 0.95f);
        break;
    case c_cmdSelectEffect:
        if (!words(1))
            break;
        if (const char* name = text(4))
        {
            CopyText(m_effect, sizeof(m_effect), name, std::strlen(name));
            // Empties the delay line so that echoes from before the change are not heard through
            // the new effect.
            std::fill(m_delay.begin(), m_delay.end(), 0.0f);
        }
        break;
    case c_cmdCreateStream:
    {
        int32_t handle = -1;
        for (Stream& stream : m_streams)
            if (!stream.used)
            {
                stream.used = true;
                stream.handle = m_nextStream++;
                stream.name[0] = '\0';
                stream.tunes.clear();
                stream.sound = iopSound{};
                stream.loaded = false;
                stream.playing = false;
                stream.looping = false;
                stream.position = 0.0;
                stream.pitch = 1.0f;
                stream.loudness = 1.0f;
                handle = stream.handle;
                break;
            }
        if (entry != nullptr)
            entry->handle = handle;
        SetWord(reply, replyBytes, 0, static_cast<uint32_t>(handle));
        break;
    }
    case c_cmdDeleteStream:
        if (words(1))
            if (Stream* stream = FindStream(static_cast<int32_t>(Word(send, 0))))
            {
                stream->used = false;
                stream->sound = iopSound{};
                stream->tunes.clear();
            }
        break;
    case c_cmdStreamControl:
    {
        if (!words(6))
            break;
        Stream* stream = FindStream(static_cast<int32_t>(Word(send, 0)));
        if (stream == nullptr)
        {
            Fatal("Sound driver: unknown stream handle %d\n", static_cast<int32_t>(Word(send, 0)));
            break;
        }
        if (entry != nullptr)
        {
            entry->values[0] = Float(send, 4);
            entry->values[1] = Float(send, 5);
        }
        switch (Word(send, 1))
        {
        case 1:
            // Closing frees the samples but keeps the album's tune list, so a later tune switch
            // can still load from it.
            stream->playing = false;
            stream->loaded = false;
            stream->sound = iopSound{};
            break;
        case 2:
            // Play has an effect only with a decoded sound, and goes on from the stored position,
            // which the stop operation below leaves alone.
            stream->playing = stream->loaded;
            break;
        case 3:
            stream->playing = false;
            break;
        case 4:
            // Pitch 0 holds the position still, and 8 reads the sound at eight times its rate.
            // Clamping also keeps NaN out of the position sums.
            stream->pitch = Clamp(Float(send, 4), 0.0f, 8.0f);
            stream->loudness = Clamp(Float(send, 5), 0.0f, 1.0f);
            break;
        case 6:
            stream->looping = Word(send, 2) != 0;
            break;
        case 7:
            break;
        default:
            Fatal("Sound driver: unknown stream operation %u\n", Word(send, 1));
            break;
        }
        break;
    }
    case c_cmdOpenStream:
    {
        if (!words(2))
            break;
        const char* name = text(8);
        Stream* stream = name != nullptr ? FindStream(static_cast<int32_t>(Word(send, 0))) : nullptr;
        if (name == nullptr)
            break;
        if (stream == nullptr)
            Fatal("Sound driver: unknown stream handle %d\n", static_cast<int32_t>(Word(send, 0)));
        else if (Word(send, 1) == 5)
            SwitchTune(*stream, name);
        else
            OpenStream(*stream, name);
        break;
    }
    case c_cmdFragmentation:
        host::DebugWrite("Sound driver: sound memory is one free block\n");
        break;
    case c_cmdFileProxy:
    {
        if (!words(5))
            break;
        const char* name = text(20);
        // The second text, 128 bytes after the first, must be well formed but is not used further.
        if (name == nullptr || text(148) == nullptr)
            break;
        // Checking the second text replaced the traced text with it, so the first name is put
        // back.
        if (entry != nullptr)
            CopyText(entry->text, sizeof(entry->text), name, std::strlen(name));
        if (Word(send, 0) == 0)
        {
            m_archiveOpen = true;
            CopyText(m_archive, sizeof(m_archive), name, std::strlen(name));
            char path[host::c_hostPathBytes];
            // A missing archive is reported but not fatal, because LoadLibrary can still find its
            // libraries as plain files.
            if (!ResolveFile(name, path, sizeof(path)) ||
                !iopSoundData::ReadFile(path, m_archiveImage, c_maxFileBytes))
            {
                char line[200];
                std::snprintf(line, sizeof(line), "Sound driver: sample archive \"%.100s\" not found\n",
                              name);
                host::DebugWrite(line);
            }
        }
        else if (Word(send, 0) == 1)
        {
            m_archiveOpen = false;
            m_archive[0] = '\0';
            m_archiveImage.clear();
            hostShrinkToFit(m_archiveImage);
        }
        break;
    }
    default:
        Fatal("Sound driver: unknown command %u\n", function);
        break;
    }
    // Refreshed after each handled command, so the main side sees the effect, including channels
    // freed by a stop.
    WriteStatus();
}

// Lookup for commands that need an existing voice: a miss is fatal. The pointer holds until
// DeleteVoice moves slots around, so it should not be kept across commands.
iopSoundDriver::Voice* iopSoundDriver::Voices(int32_t handle)
{
    for (int i = 0; i < m_voiceCount; ++i)
        if (m_voices[i].handle == handle)
            return &m_voices[i];
    Fatal("Sound driver: unknown voice handle %d\n", handle);
    return nullptr;
}

// The quiet lookup, for callers to whom a missing voice is no error, such as the duplicate test in
// CreateVoice.
const iopSoundDriver::Voice* iopSoundDriver::FindVoice(int32_t handle) const
{
    for (int i = 0; i < m_voiceCount; ++i)
        if (m_voices[i].handle == handle)
            return &m_voices[i];
    return nullptr;
}

iopSoundDriver::Library* iopSoundDriver::FindLibrary(int32_t handle)
{
    for (Library& library : m_libraries)
        if (library.used && library.handle == handle)
            return &library;
    Fatal("Sound driver: unknown tone library handle %d\n", handle);
    return nullptr;
}

iopSoundDriver::Stream* iopSoundDriver::FindStream(int32_t handle)
{
    for (Stream& stream : m_streams)
        if (stream.used && stream.handle == handle)
            return &stream;
    return nullptr;
}

// The main side chooses voice handles itself, unlike library and stream handles, so a duplicate is
// refused here. Handles must stay unique because AssignChannels uses them to break ties.
void iopSoundDriver::CreateVoice(int32_t handle)
{
    if (FindVoice(handle) != nullptr)
    {
        Fatal("Sound driver: voice handle %d exists\n", handle);
        return;
    }
    if (m_voiceCount >= c_maxVoices)
    {
        Fatal("Sound driver: no room for voice %d\n", handle);
        return;
    }
    Voice& voice = m_voices[m_voiceCount++];
    // The slot may still hold a deleted voice's values, since DeleteVoice only lowers the count.
    voice = Voice{};
    voice.handle = handle;
    voice.channel = -1;
    voice.pitch = 1.0f;
    voice.dry = 1.0f;
}

// Fills the gap with the last voice, so live voices occupy slots 0 to m_voiceCount - 1. With five
// voices, deleting slot 1 moves slot 4 there, and that voice's channel entry changes from 4 to 1.
void iopSoundDriver::DeleteVoice(int32_t handle)
{
    Voice* voice = Voices(handle);
    if (voice == nullptr)
        return;
    // Must come before the move: it clears the channel entry that still names this slot.
    StopVoice(*voice);
    // Keep the channel table pointing at the right slots after the move.
    int index = static_cast<int>(voice - m_voices);
    int last = m_voiceCount - 1;
    if (index != last)
    {
        m_voices[index] = m_voices[last];
        if (m_voices[index].channel >= 0)
            m_channelVoice[m_voices[index].channel] = index;
    }
    --m_voiceCount;
}

// Clears both halves of the link between voice and channel, which have to agree. It may be called
// on a stopped voice. The sound pointer stays set, which is why unloading a library checks stopped
// voices too.
void iopSoundDriver::StopVoice(Voice& voice)
{
    voice.playing = false;
    if (voice.channel >= 0)
        m_channelVoice[voice.channel] = -1;
    voice.channel = -1;
}

// A play record does not restart a voice that is already playing; the rewind record does that. An
// unknown tone leaves the voice stopped without an error. The voice gets its channel later, in
// AssignChannels.
void iopSoundDriver::StartVoice(Voice& voice)
{
    if (voice.playing)
        return;
    voice.sound = FindTone(voice.tone);
    if (voice.sound == nullptr)
        return;
    voice.playing = true;
    voice.position = 0.0;
}

// Searches the libraries in slot order and returns the first match, ignoring case. The result
// points into the library's tone list and dies when that list is cleared. Libraries still waiting
// for their load are passed over.
const iopSound* iopSoundDriver::FindTone(const char* name) const
{
    if (name[0] == '\0')
        return nullptr;
    for (const Library& library : m_libraries)
        if (library.used && library.pendingBatches == 0)
            for (const iopTone& tone : library.tones)
                if (strcasecmp(tone.name, name) == 0)
                    return &tone.sound;
    return nullptr;
}

bool iopSoundDriver::IsRefusedName(const char* name)
{
    // Names from data stay inside the root folder: no absolute name, no device, no "..".
    bool refused = name[0] == '/' || name[0] == '\\' || std::strchr(name, ':') != nullptr;
    // Looks at the name part by part between slashes of either kind: "a/../b" is refused at its
    // second part, while "..." passes because it is three characters long.
    for (const char* part = name; !refused && *part != '\0';)
    {
        size_t length = std::strcspn(part, "/\\");
        refused = length == 2 && part[0] == '.' && part[1] == '.';
        part += length;
        if (*part != '\0')
            ++part;
    }
    if (refused)
    {
        char line[200];
        std::snprintf(line, sizeof(line),
                      "Sound driver: name \"%.100s\" refused: it leaves the root folder\n", name);
        host::DebugWrite(line);
    }
    return refused;
}

// Puts the root from the trace-and-root command in front of the name and resolves it below the
// disc folder or the host folder, as the startup command chose. Asking for disc files without a
// disc configured fails.
bool iopSoundDriver::ResolveFile(const char* name, char* out, size_t outBytes) const
{
    if (IsRefusedName(name))
        return false;
    const hostSettings& settings = hostSettings::Current();
    if (m_finalMedia && !settings.hasDisc)
        return false;
    const char* folder = m_finalMedia ? settings.discDir : settings.hostDir;
    char path[1024];
    // A name cut short would name another file.
    if (std::snprintf(path, sizeof(path), "%s/%s", m_root, name) >= static_cast<int>(sizeof(path)))
        return false;
    return host::ResolvePath(folder, path, true, false, out, outBytes) == hostPathStatus::Found;
}

// Replaces the tones of a library; null data just unloads it. An unknown handle returns false
// rather than being fatal. False also comes back when some tones were skipped, yet those that
// decoded stay loaded and usable.
bool iopSoundDriver::LoadLibraryFromMemory(int32_t handle, const uint8_t* data, uint32_t bytes)
{
    Library* library = nullptr;
    for (Library& candidate : m_libraries)
        if (candidate.used && candidate.handle == handle)
            library = &candidate;
    if (library == nullptr)
        return false;
    // Voices playing a tone of the library stop before its samples go.
    for (int i = 0; i < m_voiceCount; ++i)
        for (const iopTone& tone : library->tones)
            if (m_voices[i].sound == &tone.sound)
            {
                StopVoice(m_voices[i]);
                m_voices[i].sound = nullptr;
            }
    library->tones.clear();
    library->bytes = 0;
    library->pendingBatches = 0;
    if (data == nullptr)
        return true;
    uint32_t skipped = 0;
    bool ok = iopSoundData::ReadToneLibrary(data, bytes, library->tones, skipped);
    // Counts two bytes for each mono sample as decoded, not the size of the file; the memory
    // commands and the status block report this sum.
    for (const iopTone& tone : library->tones)
        library->bytes += static_cast<uint32_t>(2 * tone.sound.samples.size());
    return ok && skipped == 0;
}

void iopSoundDriver::LoadLibrary(Library& library)
{
    // Libraries are entries of the open sample archive, else files of the root folder.
    char path[host::c_hostPathBytes];
    iopVector<uint8_t> bytes;
    // An entry that is absent or damaged in the archive is then looked for as a file.
    bool found = m_archiveOpen && iopSoundData::ReadZipEntry(m_archiveImage.data(),
                                                             static_cast<uint32_t>(m_archiveImage.size()),
                                                             library.name, bytes, c_maxFileBytes);
    if (!found)
        found = ResolveFile(library.name, path, sizeof(path)) &&
                iopSoundData::ReadFile(path, bytes, c_maxFileBytes);
    int32_t handle = library.handle;
    if (!found || !LoadLibraryFromMemory(handle, bytes.data(), static_cast<uint32_t>(bytes.size())))
    {
        char line[320];
        std::snprintf(line, sizeof(line), "Sound driver: tone library \"%s\" not loaded\n", library.name);
        host::DebugWrite(line);
    }
    library.pendingBatches = 0;
}

// Drops the old sound, reads the file and decides between sound and album by trying to decode it.
// Opening does not start playback; that takes a play operation, or for an album a tune switch
// first.
void iopSoundDriver::OpenStream(Stream& stream, const char* name)
{
    CopyText(stream.name, sizeof(stream.name), name, std::strlen(name));
    stream.playing = false;
    stream.loaded = false;
    stream.position = 0.0;
    stream.sound = iopSound{};
    stream.tunes.clear();
    char path[host::c_hostPathBytes];
    iopVector<uint8_t> bytes;
    if (!ResolveFile(name, path, sizeof(path)) || !iopSoundData::ReadFile(path, bytes, c_maxFileBytes))
    {
        char line[160];
        std::snprintf(line, sizeof(line), "Sound driver: stream \"%s\" not found\n", stream.name);
        host::DebugWrite(line);
        return;
    }
    // A sound file is one tune; anything else is read as an album.
    const uint8_t* data = bytes.data();
    uint32_t size = static_cast<uint32_t>(bytes.size());
    if (iopSoundData::DecodeSound(data, size, stream.sound))
    {
        stream.loaded = true;
        stream.folder[0] = '\0';
        return;
    }
    // The result needs no test: a file that names no tune leaves an empty list and an unloaded
    // stream.
    iopSoundData::ReadAlbum(data, size, stream.tunes);
    const char* slash = std::strrchr(name, '/');
    const char* backslash = std::strrchr(name, '\\');
    if (backslash != nullptr && (slash == nullptr || backslash > slash))
        slash = backslash;
    // Keeps the separator, so "music/a.txt" gives the folder "music/" and a tune file can be
    // appended directly. A name without a separator gives an empty folder.
    size_t folder = slash != nullptr ? static_cast<size_t>(slash - name + 1) : 0;
    CopyText(stream.folder, sizeof(stream.folder), name, folder);
}

// Loads another tune of the open album from its start and keeps playing if the stream was playing
// before. When the name is not listed or the file does not decode, the stream is left stopped and
// empty.
void iopSoundDriver::SwitchTune(Stream& stream, const char* tune)
{
    bool playing = stream.playing;
    stream.playing = false;
    stream.loaded = false;
    stream.position = 0.0;
    stream.sound = iopSound{};
    for (const iopAlbumTune& entry : stream.tunes)
    {
        if (strcasecmp(entry.name, tune) != 0)
            continue;
        // Checked before the folder goes in front: behind a folder, a leading slash would no
        // longer be seen at the start of the name.
        if (IsRefusedName(entry.file))
            return;
        char name[384];
        std::snprintf(name, sizeof(name), "%s%s", stream.folder, entry.file);
        char path[host::c_hostPathBytes];
        iopVector<uint8_t> bytes;
        if (ResolveFile(name, path, sizeof(path)) && iopSoundData::ReadFile(path, bytes, c_maxFileBytes) &&
            iopSoundData::DecodeSound(bytes.data(), static_cast<uint32_t>(bytes.size()), stream.sound))
        {
            stream.loaded = true;
            stream.playing = playing;
        }
        return;
    }
}

// Goes through Call so that the batch gets the same fatal test, trace entry and status update as
// one sent by command.
void iopSoundDriver::ReceiveBatch(const uint8_t* batch, uint32_t bytes)
{
    Call(c_cmdFrameBatch, batch, bytes, nullptr, 0);
}

// Walks the tagged records up to the end tag. For each, a first switch sets the size of its
// fields, the bytes left are checked, and a second switch applies it. Records before a bad one
// have already taken effect when the error is raised.
void iopSoundDriver::FrameBatch(const uint8_t* batch, uint32_t bytes)
{
    // On the clock the time since the batch before plays as it stood, and this batch's records start
    // where the clock is now.
    if (m_followClock && !m_fatal)
        Mix();
    uint32_t pos = 0;
    bool ended = false;
    while (!ended && !m_fatal)
    {
        // The record checks keep pos at or below bytes, so this subtraction does not wrap. An
        // empty batch fails here.
        if (bytes - pos < 4)
        {
            Fatal("Sound driver: frame batch of %u bytes has no end tag\n", bytes);
            break;
        }
        uint32_t tagAt = pos;
        uint32_t tag = Word(batch + pos, 0);
        pos += 4;
        uint32_t fieldBytes = 0;
        switch (tag)
        {
        case c_tagEnd:
        case c_tagSection:
            break;
        case c_tagPlay:
        case c_tagStop:
        case c_tagRewind:
        case c_tagReturnLevel:
            fieldBytes = 4;
            break;
        case c_tagStreamLoudness:
        case c_tagSetTone:
            fieldBytes = 8;
            break;
        case c_tagParameters:
            fieldBytes = 28;
            break;
        default:
            Fatal("Sound driver: unknown frame-batch tag %u at byte %u\n", tag, tagAt);
            // Returns to the loop condition, which sees the fatal flag and ends the loop.
            continue;
        }
        // Set-tone records: the handle and at least the length byte; the text is checked below.
        uint32_t need = tag == c_tagSetTone ? 5 : fieldBytes;
        if (bytes - pos < need)
        {
            Fatal("Sound driver: frame-batch record %u at byte %u runs past the batch's %u bytes\n", tag,
                  tagAt, bytes);
            continue;
        }
        const uint8_t* fields = batch + pos;
        TraceEntry* entry = AddTrace(c_cmdFrameBatch, tag, 0);
        // The first field is a handle except in a return-level record, where it is the level
        // itself as a float.
        int32_t handle =
            fieldBytes >= 4 && tag != c_tagReturnLevel ? static_cast<int32_t>(Word(fields, 0)) : 0;
        if (entry != nullptr)
            entry->handle = handle;
        switch (tag)
        {
        case c_tagEnd:
            ended = true;
            break;
        case c_tagSection:
            break;
        case c_tagPlay:
            if (Voice* voice = Voices(handle))
                StartVoice(*voice);
            break;
        case c_tagStop:
            if (Voice* voice = Voices(handle))
                StopVoice(*voice);
            break;
        case c_tagRewind:
            if (Voice* voice = Voices(handle))
                voice->position = 0.0;
            break;
        case c_tagParameters:
        {
            Voice* voice = Voices(handle);
            if (voice == nullptr)
                break;
            // Limits what the mixer will use, while the trace below keeps the values as sent.
            voice->volume = Clamp(Float(fields, 1), 0.0f, 1.0f);
            voice->pitch = Clamp(Float(fields, 2), 0.0f, 8.0f);
            voice->pan = Clamp(Float(fields, 3), -1.0f, 1.0f);
            voice->priority = static_cast<int32_t>(Word(fields, 4));
            voice->wet = Clamp(Float(fields, 5), 0.0f, 1.0f);
            voice->dry = Clamp(Float(fields, 6), 0.0f, 1.0f);
            if (entry != nullptr)
            {
                // The fourth of these is the priority's bits read as a float; the number itself is
                // traced separately as an integer.
                for (int i = 0; i < 6; ++i)
                    entry->values[i] = Float(fields, 1 + i);
                entry->integers[0] = voice->priority;
            }
            break;
        }
        case c_tagSetTone:
        {
            uint32_t length = fields[4];
            // Handle, length byte and text are padded to a multiple of 4: a 6-character name takes
            // (4 + 1 + 6 + 3) & ~3 = 12 bytes. This replaces the provisional 8 so that pos moves
            // on by the true size.
            fieldBytes = (4 + 1 + length + 3) & ~3u;
            if (length > 250 || bytes - pos < fieldBytes)
            {
                Fatal("Sound driver: tone name of %u bytes at byte %u overruns the batch\n", length, tagAt);
                break;
            }
            const char* name = reinterpret_cast<const char*>(fields + 5);
            if (entry != nullptr)
                CopyText(entry->text, sizeof(entry->text), name, length);
            if (Voice* voice = Voices(handle))
                CopyText(voice->tone, sizeof(voice->tone), name, length);
            break;
        }
        case c_tagReturnLevel:
            m_returnLevel = Clamp(Float(fields, 0), 0.0f, 1.0f);
            if (entry != nullptr)
                entry->values[0] = Float(fields, 0);
            break;
        case c_tagStreamLoudness:
        {
            if (entry != nullptr)
                entry->values[0] = Float(fields, 1);
            Stream* stream = FindStream(handle);
            if (stream == nullptr)
                Fatal("Sound driver: unknown stream handle %d\n", handle);
            else
                stream->loudness = Clamp(Float(fields, 1), 0.0f, 1.0f);
            break;
        }
        default:
            break;
        }
        pos += fieldBytes;
    }
    if (m_fatal)
        return;
    // Done once after the last record, so channels go by importance and not by the order of play
    // records in the batch.
    AssignChannels();
    // Without the clock, a batch renders its own stretch of time with the state it has just set.
    if (!m_followClock)
        Mix();
    // Runs after the mix, so a library loaded here can first be played by the next batch. The
    // decrement happens only for a count above zero, which makes each request load once.
    for (Library& library : m_libraries)
        if (library.used && library.pendingBatches > 0 && --library.pendingBatches == 0)
            LoadLibrary(library);
    // Counted after mixing because Mix uses the number of batches already done.
    ++m_batches;
}

// Gives a channel to each playing voice that lacks one, if it can. Voices that hold a channel keep
// it unless a more important one arrives and all channels are taken.
void iopSoundDriver::AssignChannels()
{
    // Channels of voices that ended or stopped are free again.
    for (int c = 0; c < c_channels; ++c)
        if (m_channelVoice[c] >= 0 && !m_voices[m_channelVoice[c]].playing)
        {
            m_voices[m_channelVoice[c]].channel = -1;
            m_channelVoice[c] = -1;
        }
    // Playing voices without a channel, most important (smallest priority number) first.
    int waiting[c_maxVoices];
    int count = 0;
    for (int i = 0; i < m_voiceCount; ++i)
        if (m_voices[i].playing && m_voices[i].channel < 0)
            waiting[count++] = i;
    // A lower priority number comes first and the lower handle wins a tie. As handles are unique,
    // two voices never compare equal and the outcome does not depend on slot order.
    auto before = [this](int a, int b)
    {
        if (m_voices[a].priority != m_voices[b].priority)
            return m_voices[a].priority < m_voices[b].priority;
        return m_voices[a].handle < m_voices[b].handle;
    };
    std::sort(waiting, waiting + count, before);
    for (int w = 0; w < count; ++w)
    {
        int index = waiting[w];
        int channel = -1;
        int weakest = -1;
        // Takes the first free channel; when there is none, the full pass has found the holder
        // that comes last in the same order.
        for (int c = 0; c < c_channels && channel < 0; ++c)
        {
            if (m_channelVoice[c] < 0)
                channel = c;
            else if (weakest < 0 || before(m_channelVoice[weakest], m_channelVoice[c]))
                weakest = c;
        }
        // A full set of channels gives way only to a more important voice; the loser stops.
        if (channel < 0 && weakest >= 0 && before(index, m_channelVoice[weakest]))
        {
            // The stop clears the loser's channel entry, so it must run before the entry is given
            // to the new voice below.
            StopVoice(m_voices[m_channelVoice[weakest]]);
            channel = weakest;
        }
        if (channel < 0)
        {
            // A voice without a channel does not wait for one: it stops and needs another play
            // record.
            StopVoice(m_voices[index]);
            continue;
        }
        m_channelVoice[channel] = index;
        m_voices[index].channel = channel;
    }
}

// Recomputes the whole block from the present state, so no other code has to keep counters in
// step.
void iopSoundDriver::WriteStatus()
{
    uint32_t pending = 0;
    for (const Library& library : m_libraries)
        if (library.used && library.pendingBatches > 0)
            ++pending;
    int voicesPlaying = 0;
    for (int i = 0; i < m_voiceCount; ++i)
        voicesPlaying += m_voices[i].playing ? 1 : 0;
    // Statistics: voices, voices playing, libraries, batches, mixed frames (low word), streams
    // playing, archive open, mono, sound memory bytes.
    int libraries = 0;
    int streamsPlaying = 0;
    uint64_t memory = 0;
    for (const Library& library : m_libraries)
        if (library.used)
        {
            ++libraries;
            memory += library.bytes;
        }
    for (const Stream& stream : m_streams)
        streamsPlaying += stream.used && stream.playing ? 1 : 0;
    m_status[0] = static_cast<uint32_t>(m_voiceCount);
    m_status[1] = static_cast<uint32_t>(voicesPlaying);
    m_status[2] = static_cast<uint32_t>(libraries);
    // The batch and frame counters are cut to their low 32 bits and so wrap.
    m_status[3] = static_cast<uint32_t>(m_batches);
    m_status[4] = static_cast<uint32_t>(m_mixedFrames);
    m_status[5] = static_cast<uint32_t>(streamsPlaying);
    m_status[6] = m_archiveOpen ? 1 : 0;
    m_status[7] = m_mono ? 1 : 0;
    m_status[8] = static_cast<uint32_t>(std::min<uint64_t>(memory, 0xFFFFFFFF));
    // Libraries that still wait for their load; the channel count follows, then from word 11 on
    // the voice handle held by each channel.
    m_status[9] = pending;
    m_status[10] = c_channels;
    for (int c = 0; c < c_channels; ++c)
        m_status[11 + c] =
            m_channelVoice[c] >= 0 ? static_cast<uint32_t>(m_voices[m_channelVoice[c]].handle) : c_free;
}

// Resamples one voice by linear interpolation and adds it to the dry and wet buffers. The voice
// must have a sound. It ends itself when a sound without a loop runs out.
void iopSoundDriver::MixVoice(Voice& voice, uint32_t frames)
{
    const iopSound& sound = *voice.sound;
    const int16_t* samples = sound.samples.data();
    uint32_t count = static_cast<uint32_t>(sound.samples.size());
    // Source samples per output frame: a 22,050 Hz tone at pitch 1 moves 22050 / 48000 = 0.459375
    // each time.
    double step = static_cast<double>(voice.pitch) * sound.sampleRate / c_sampleRate;
    // Constant-power pan: -1 all left, +1 all right.
    float angle = (voice.pan + 1.0f) * 0.785398163f;
    // The angle runs from 0 to a quarter turn, so the squares of the two gains add up to a
    // constant; pan 0 gives 0.707 on both sides. The last factor scales 16-bit samples to the
    // range of -1 to 1.
    float left = std::cos(angle) * voice.volume * (1.0f / 32768.0f);
    float right = std::sin(angle) * voice.volume * (1.0f / 32768.0f);
    float dryLeft = left * voice.dry;
    float dryRight = right * voice.dry;
    float wetLeft = left * voice.wet;
    float wetRight = right * voice.wet;
    double position = voice.position;
    for (uint32_t i = 0; i < frames; ++i)
    {
        // Tested before the read, so the index below stays inside the samples, also when a high
        // pitch jumps far past the end.
        if (position >= count)
        {
            // The second test also ends an empty sound, whose loop start can never be below a
            // count of zero.
            if (!sound.loops || sound.loopStart >= count)
            {
                StopVoice(voice);
                break;
            }
            double span = count - sound.loopStart;
            // Keeps the overshoot so that the loop stays in time: with 1,000 samples and loop
            // start 200, position 1003.5 becomes 203.5. The remainder copes with steps longer than
            // the loop.
            position = sound.loopStart + std::fmod(position - count, span);
        }
        uint32_t index = static_cast<uint32_t>(position);
        float fraction = static_cast<float>(position - index);
        float a = samples[index];
        // The last sample blends into the loop start, which avoids a click at the seam, or into
        // silence if the sound does not loop.
        float b = index + 1 < count ? samples[index + 1] : (sound.loops ? samples[sound.loopStart] : 0.0f);
        float value = a + (b - a) * fraction;
        m_mixLeft[i] += value * dryLeft;
        m_mixRight[i] += value * dryRight;
        m_wetLeft[i] += value * wetLeft;
        m_wetRight[i] += value * wetRight;
        position += step;
    }
    voice.position = position;
}

// Works like MixVoice but without pan or wet send. Looping follows the stream's own flag and
// returns to the first sample; loop marks inside the sound are not used.
void iopSoundDriver::MixStream(Stream& stream, uint32_t frames)
{
    const iopSound& sound = stream.sound;
    uint32_t count = static_cast<uint32_t>(sound.samples.size());
    double step = static_cast<double>(stream.pitch) * sound.sampleRate / c_sampleRate;
    // 0.707 is the gain a centred voice gets on each side, so streams and voices of equal loudness
    // match.
    float gain = stream.loudness * 0.707106781f * (1.0f / 32768.0f);
    double position = stream.position;
    for (uint32_t i = 0; i < frames; ++i)
    {
        if (position >= count)
        {
            if (!stream.looping || count == 0)
            {
                stream.playing = false;
                // A later play operation then starts the tune from its beginning.
                position = 0.0;
                break;
            }
            position = std::fmod(position - count, static_cast<double>(count));
        }
        uint32_t index = static_cast<uint32_t>(position);
        float fraction = static_cast<float>(position - index);
        float a = sound.samples[index];
        float b = index + 1 < count ? sound.samples[index + 1] : 0.0f;
        float value = (a + (b - a) * fraction) * gain;
        m_mixLeft[i] += value;
        m_mixRight[i] += value;
        position += step;
    }
    stream.position = position;
}

void iopSoundDriver::Mix()
{
    if (!m_followClock)
    {
        uint64_t scaled = static_cast<uint64_t>(c_sampleRate) * m_rateDenominator;
        // The difference of two running totals loses no fractions. At 60000 / 1001 and 48 kHz a
        // batch is 800.8 frames, so five batches get 800, 801, 801, 801 and 801, together 4,004.
        uint32_t frames = static_cast<uint32_t>((m_batches + 1) * scaled / m_rateNumerator -
                                                m_batches * scaled / m_rateNumerator);
        MixFrames(std::min(frames, c_maxBatchSamples));
        return;
    }
    // Every sample from cycle 0 to the clock's time, in pieces the buffers hold.
    static_assert(ee::c_cpuCyclesPerSecond % c_sampleRate == 0);
    // The assertion above makes this divisor exact, so the sample count does not drift from the
    // clock.
    const uint64_t due = hostClock::Cycles() / (ee::c_cpuCyclesPerSecond / c_sampleRate);
    // Mixes nothing when the clock has not moved on by a whole sample since the last call, so
    // frequent calls do no harm.
    while (m_clockFrames < due)
    {
        const uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(due - m_clockFrames, c_maxBatchSamples));
        MixFrames(frames);
        m_clockFrames += frames;
    }
}

// Mixes one batch's time without any records. Outside clock mode it counts as a batch, which keeps
// the running totals in Mix in step with the sound produced.
void iopSoundDriver::MixField()
{
    if (m_fatal)
        return;
    OpenWav();
    Mix();
    if (!m_followClock)
        ++m_batches;
}

// Brings the sound up to the clock's time between batches; it does nothing in batch mode, where
// time moves by batches alone.
void iopSoundDriver::MixToClock()
{
    if (!m_followClock || m_fatal)
        return;
    OpenWav();
    Mix();
}

// Renders one piece: voices, streams and the outside input are summed, then the delay is added and
// the result is sent out. The number of frames must fit the mix buffers, which is why both paths
// of Mix limit it to c_maxBatchSamples.
void iopSoundDriver::MixFrames(uint32_t frames)
{
    std::fill(m_mixLeft, m_mixLeft + frames, 0.0f);
    std::fill(m_mixRight, m_mixRight + frames, 0.0f);
    std::fill(m_wetLeft, m_wetLeft + frames, 0.0f);
    std::fill(m_wetRight, m_wetRight + frames, 0.0f);
    for (int c = 0; c < c_channels; ++c)
        if (m_channelVoice[c] >= 0)
        {
            Voice& voice = m_voices[m_channelVoice[c]];
            if (voice.playing && voice.sound != nullptr)
                MixVoice(voice, frames);
        }
    for (Stream& stream : m_streams)
        if (stream.used && stream.playing && stream.loaded)
            MixStream(stream, frames);
    // Gets the dry buffers only, so this input does not feed the delay.
    if (m_input != nullptr)
        m_input->MixInto(m_mixLeft, m_mixRight, frames);

    // The effect: one feedback delay fed by the wet sends, heard at the return level.
    uint32_t length = static_cast<uint32_t>(m_delaySeconds * c_sampleRate);
    // At least one frame, so that the position can wrap, and no more than the buffer set up in the
    // constructor; 0.25 seconds is 12,000 frames.
    length = std::clamp<uint32_t>(length, 1, c_maxDelaySamples);
    // A shortened delay can leave the position past its new end.
    if (m_delayPos >= length)
        m_delayPos = 0;
    for (uint32_t i = 0; i < frames; ++i)
    {
        float* tap = &m_delay[2 * m_delayPos];
        // The old value is read before the slot is overwritten, so it is heard exactly one delay
        // length after it was stored. With feedback 0.4 the echoes come back at 1, 0.4 and 0.16
        // times the send.
        float left = tap[0];
        float right = tap[1];
        m_mixLeft[i] += left * m_returnLevel;
        m_mixRight[i] += right * m_returnLevel;
        tap[0] = m_wetLeft[i] + left * m_feedback;
        tap[1] = m_wetRight[i] + right * m_feedback;
        if (++m_delayPos >= length)
            m_delayPos = 0;
    }
    Output(frames);
}

void iopSoundDriver::Output(uint32_t frames)
{
    for (uint32_t i = 0; i < frames; ++i)
    {
        float left = m_mixLeft[i];
        float right = m_mixRight[i];
        // Halving the sum keeps two full-scale sides from exceeding full scale.
        if (m_mono)
            left = right = 0.5f * (left + right);
        // Clamped before the conversion, so loud sums flatten at 32767 or -32767 instead of
        // wrapping to the other sign.
        long l = std::lround(Clamp(left, -1.0f, 1.0f) * 32767.0f);
        long r = std::lround(Clamp(right, -1.0f, 1.0f) * 32767.0f);
        m_out[2 * i] = static_cast<int16_t>(l);
        m_out[2 * i + 1] = static_cast<int16_t>(r);
    }
    m_mixedFrames += frames;
    // Stops at the end of the caller's buffer: the last piece is cut to the space left, and later
    // frames are not captured.
    if (m_capture != nullptr && m_captured < m_captureFrames)
    {
        uint32_t take = std::min(frames, m_captureFrames - m_captured);
        std::memcpy(m_capture + 2 * m_captured, m_out, 4 * take);
        m_captured += take;
    }
    if (m_wav != nullptr)
    {
        std::fwrite(m_out, 4, frames, m_wav);
        m_wavFrames += frames;
        // The header always tells the length so far: the file plays even if the run is cut short.
        WriteWavHeader();
    }
}

// Does nothing when a file is already open or none is wanted, so the mixing functions can call it
// each time. Opening truncates the file, so a startup after a shutdown begins the recording again.
void iopSoundDriver::OpenWav()
{
    const hostSettings& settings = hostSettings::Current();
    if (m_wav != nullptr || settings.audioWav[0] == '\0')
        return;
    m_wav = std::fopen(settings.audioWav, "wb");
    if (m_wav == nullptr)
    {
        char line[160];
        std::snprintf(line, sizeof(line), "Sound driver: cannot write \"%.100s\"\n", settings.audioWav);
        host::DebugWrite(line);
        return;
    }
    m_wavFrames = 0;
    // Writing the header now takes up the first 44 bytes, so the samples land behind it.
    WriteWavHeader();
}

// May be called with no file open, as Reset and the destructor do without testing. The final
// header goes out while the file is still open.
void iopSoundDriver::CloseWav()
{
    if (m_wav == nullptr)
        return;
    WriteWavHeader();
    std::fclose(m_wav);
    m_wav = nullptr;
}

// Rewrites the header at the front of the open file for the frames written so far. It needs m_wav
// to be set.
void iopSoundDriver::WriteWavHeader()
{
    // RIFF header of 16-bit stereo PCM at 48 kHz, written once the length is known.
    uint32_t dataBytes = m_wavFrames * 4;
    uint8_t header[44];
    auto put32 = [&](int at, uint32_t v) { std::memcpy(header + at, &v, 4); };
    auto put16 = [&](int at, uint16_t v) { std::memcpy(header + at, &v, 2); };
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data: one second of sound gives 192,000 data bytes and a size of 192,036.
    put32(4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 2);
    put32(24, c_sampleRate);
    put32(28, c_sampleRate * 4);
    put16(32, 4);
    put16(34, 16);
    std::memcpy(header + 36, "data", 4);
    put32(40, dataBytes);
    std::fseek(m_wav, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), m_wav);
    // Goes back to the end so that the next samples are appended and do not overwrite the start of
    // the recording.
    std::fseek(m_wav, 0, SEEK_END);
}
