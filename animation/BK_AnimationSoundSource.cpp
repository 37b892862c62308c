/*
 * Loads a sample file into memory, finds its samples and keeps a playback clock that tells two
 * hooks when sound should start and stop. SerialiseData reads the names and then calls loadSound,
 * which fills a reference-counted buffer; clones share that buffer, and the sample pointer points
 * into it. The controller made by GetController moves the time on in Update, deals with the ends
 * according to the playback type, and last of all brings the started flag into line with the
 * playing state.
 */
#include "animation/BK_AnimationSoundSource.h"

#include "files/HR_File.h"
#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"

#include <cstring>
#include <new>

namespace
{

const kswString c_soundName("bkxAnimationSoundSource");
// Its base constructor links it into the factory list, where CreateSourceOfKind finds it by
// c_soundName.
const bkxAnimationSoundSourceFactory bkxAnimationSoundSourceFactoryInstance;

constexpr double c_bytesPerSecond = 88200.0;

void SerialiseString(hrSerialiser& s, const char* label, kswString& value)
{
    s.TextFormatting(label);
    s.StringData(value);
    s.TextNewLine();
}

// Built byte by byte, so neither the machine's byte order nor the alignment of p matters: 10 27 00
// 00 in hexadecimal gives 10000.
uint32_t ReadLittle32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

// Source.

bkxAnimationSoundSource::bkxAnimationSoundSource(const bkxAnimationSoundSource& other)
    : bkAnimationSource(other), m_fileName(other.m_fileName), m_length(other.m_length),
      m_fileData(other.m_fileData), m_fileSize(other.m_fileSize), m_sampleData(other.m_sampleData),
      m_sampleCount(other.m_sampleCount)
{
    // The copied sample pointer leads into the shared buffer, so the copy must hold a reference
    // too. The count is a plain int: sources sharing a file must not be copied or destroyed on
    // several threads at once.
    if (m_fileData != nullptr)
        ++m_fileData->m_references;
}

bkxAnimationSoundSource::~bkxAnimationSoundSource()
{
    ReleaseFile();
}

// The sample pointer is reset even when other sources keep the buffer alive, because this source
// no longer has a claim on it. Calling it with nothing loaded is harmless.
void bkxAnimationSoundSource::ReleaseFile()
{
    if (m_fileData != nullptr && --m_fileData->m_references == 0)
    {
        delete[] m_fileData->m_bytes;
        delete m_fileData;
    }
    m_fileData = nullptr;
    m_fileSize = 0;
    m_sampleData = nullptr;
    m_sampleCount = 0;
}

const uint8_t* bkxAnimationSoundSource::GetFileData() const
{
    return m_fileData != nullptr ? m_fileData->m_bytes : nullptr;
}

const kswString& bkxAnimationSoundSource::GetSourceType() const
{
    return c_soundName;
}

int bkxAnimationSoundSource::GetMemorySize()
{
    return 40 + static_cast<int>(m_name.size()) + static_cast<int>(m_fileName.size()) + m_fileSize;
}

bkAnimationSource* bkxAnimationSoundSource::Clone() const
{
    return new bkxAnimationSoundSource(*this);
}

bkAnimationController* bkxAnimationSoundSource::GetController(bkAnimationActor* actor)
{
    return new bkxAnimationSoundController(this, actor);
}

// "Samplename" goes into m_name, so on reading it replaces the name taken from the block header.
// The result of loadSound is ignored: a sample file that cannot be opened does not stop the read,
// and the source simply has no samples.
void bkxAnimationSoundSource::SerialiseData(hrSerialiser& s)
{
    if (s.Input())
        ReleaseFile();
    SerialiseString(s, "Samplename\t", m_name);
    SerialiseString(s, "Filename\t", m_fileName);
    if (s.Input())
        loadSound();
}

bool bkxAnimationSoundSource::loadSound()
{
    ReleaseFile();
    hrFile file;
    if (!file.Open(m_fileName, "rb"))
        return false;
    const int size = file.Size() > 0 ? file.Size() : 0;
    // The nothrow form returns null on failure, which lets the check below report it. An empty
    // file still gets one byte.
    uint8_t* bytes = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (bytes == nullptr)
        kswFatalError("Couldn't allocate memory to load sample data\n");
    // A short read leaves the rest zero rather than undefined.
    const int read = file.Read(bytes, size, 1) == 1 ? size : 0;
    // The read asks for one block of the whole size, so a partial read counts as none and the
    // entire buffer is cleared. The search below then finds no "data", while the length still
    // follows from the file size.
    if (read < size)
        std::memset(bytes, 0, static_cast<size_t>(size));
    file.Close();
    m_fileData = new FileData{1, bytes};
    m_fileSize = size;
    m_length = static_cast<float>(size / c_bytesPerSecond);
    // The first match wins. With "data" at offset 36 of a 1044-byte file, the samples start at 44
    // and 1000 bytes are present; a stored size of 5000 is cut to 1000, giving 500 samples.
    for (int offset = 0; offset + 8 <= size; offset += 4)
    {
        if (std::memcmp(bytes + offset, "data", 4) != 0)
            continue;
        const int64_t present = size - (offset + 8);
        // Held in 64 bits so that a stored size of 2^31 or more stays positive in the comparison.
        int64_t chunk = ReadLittle32(bytes + offset + 4);
        if (chunk > present)
            chunk = present;
        m_sampleCount = chunk / 2;
        m_sampleData = bytes + offset + 8;
        break;
    }
    return true;
}

bkAnimationSource* bkxAnimationSoundSourceFactory::GetInstance() const
{
    return new bkxAnimationSoundSource;
}

const kswString& bkxAnimationSoundSourceFactory::GetSourceName() const
{
    return c_soundName;
}

// Controller.

bkxAnimationSoundController::bkxAnimationSoundController(bkxAnimationSoundSource* source,
                                                         bkAnimationActor* actor)
    : bkAnimationController(source, actor)
{
}

// Clearing the flag lets the end of the same Update start the sound again, which is how a forward
// loop replays it. The hook is called even if no sound was started, so overrides of stopPlaying
// must accept that.
void bkxAnimationSoundController::Stop()
{
    stopPlaying();
    m_soundStarted = false;
}

void bkxAnimationSoundController::Update(float dt)
{
    // The pause state is worked out afresh on each call from m_playing.
    m_paused = false;
    const float step = dt * m_playbackSpeed;
    const float length = GetLength();
    if (!m_playing)
        m_paused = true;
    if (!m_paused)
        m_time += step;
    if (!m_playReverse && m_time > length)
    {
        // For a 2-second sound, a time of 2.1 wraps to 0.1 in a loop, while once rewinds to 0 and
        // onceAndHold stays at 2.
        switch (m_playbackType)
        {
        case bkAnimationPlaybackType::once:
            m_time = 0.0f;
            m_playing = false;
            m_paused = true;
            break;
        case bkAnimationPlaybackType::onceAndHold:
            m_time = length;
            m_playing = false;
            m_paused = true;
            break;
        case bkAnimationPlaybackType::loop:
            m_time -= length;
            Stop();
            break;
        case bkAnimationPlaybackType::pingPong:
            // Comes to the length itself, dropping the overshoot. The sound is stopped because
            // reverse playback is silent.
            m_time -= m_time - length;
            if (m_time < 0.0f)
                m_time = 0.0f;
            m_playReverse = true;
            Stop();
            break;
        default:
            break;
        }
    }
    else if (m_playReverse && m_time < 0.0f)
    {
        // The mirror image of the forward ends: once rests at the length, onceAndHold at 0, and a
        // loop at -0.1 of 2 seconds goes to 1.9.
        switch (m_playbackType)
        {
        case bkAnimationPlaybackType::once:
            m_time = length;
            m_playing = false;
            m_paused = true;
            break;
        case bkAnimationPlaybackType::onceAndHold:
            m_time = 0.0f;
            m_playing = false;
            m_paused = true;
            break;
        case bkAnimationPlaybackType::loop:
            m_time += length;
            Stop();
            break;
        case bkAnimationPlaybackType::pingPong:
            m_time = -m_time;
            if (m_time > length)
                m_time = length;
            Stop();
            break;
        default:
            break;
        }
    }
    // Must follow the end handling, so that it sees a stop, reversal or wrap made in this same
    // call. Sound runs only while playing forwards and unpaused.
    if (m_soundStarted && (m_playReverse || m_paused || !m_playing))
        Stop();
    else if (!m_soundStarted && m_playing && !m_paused && !m_playReverse)
    {
        startPlaying();
        m_soundStarted = true;
    }
}
