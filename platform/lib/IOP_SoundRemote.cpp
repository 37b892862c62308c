/*
 * Plays a looping IOP buffer and keeps the volumes and sound memory that remote commands set.
 * sceSdRemote packs its arguments into an array and Command acts on them at once, then records
 * command and result in the trace. A block transfer registers the object as the sound driver's
 * input and hooks the vertical blank, whose handler asks the driver for a field. The driver pulls
 * samples through MixInto, which moves m_position, the same offset that the status and stop
 * commands report.
 */
#include "platform/lib/IOP_SoundRemote.h"

#include "platform/lib/EE_Kernel.h"
#include "platform/lib/IOP_Sif.h"

#include <cstring>
#include <new>

iopSoundRemote* iopSoundRemote::s_instance = nullptr;

iopSoundRemote* iopSoundRemote::GetInstance()
{
    // The object lives in static storage because it holds 2 MB of sound memory, too much for a
    // stack. It is built on first use and its destructor never runs.
    alignas(iopSoundRemote) static unsigned char s_storage[sizeof(iopSoundRemote)];
    return s_instance != nullptr ? s_instance : (s_instance = ::new (s_storage) iopSoundRemote);
}

int sceSdRemoteInit()
{
    iopSoundRemote::GetInstance();
    return 0;
}

int sceSdRemote(int, int command, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4)
{
    const uint32_t arguments[5] = {a0, a1, a2, a3, a4};
    return iopSoundRemote::GetInstance()->Command(command, arguments);
}

void iopSoundRemote::Reset()
{
    // Has to come first: stopping a running transfer mixes up to the clock, which can still move
    // m_position and m_playedFrames.
    Stop();
    m_master[0][0] = m_master[0][1] = m_master[1][0] = m_master[1][1] = 0;
    m_input[0] = m_input[1] = 0;
    m_position = 0;
    m_playedFrames = 0;
    std::memset(m_soundMemory, 0, sizeof(m_soundMemory));
    m_traceCount = 0;
}

// Arguments by command:
//   rSdInit             (flag)                            the volumes to 0, the transfer stopped
//   rSdSetParam         (parameter code, value)           the volumes of SD_P_...
//   rSdVoiceTrans       (channel, mode, source, sound-memory address, bytes): IOP memory to sound memory
//   rSdBlockTrans       (channel, mode, buffer, bytes, start address) with SD_TRANS_MODE_WRITE_FROM_LOOP;
//                       (channel, SD_TRANS_MODE_STOP) returns the address reached
//   rSdBlockTransStatus (channel): the address being played in the low 24 bits
int iopSoundRemote::Command(int command, const uint32_t (&a)[5])
{
    int result = 0;
    switch (command)
    {
    case rSdInit:
        Stop();
        m_master[0][0] = m_master[0][1] = m_master[1][0] = m_master[1][1] = 0;
        m_input[0] = m_input[1] = 0;
        break;
    case rSdSetParam:
    {
        // Volumes keep 15 bits. Bit 0 of the code picks the core, so 0x0981 sets the left master
        // volume of core 1. Input volumes for core 1 are accepted but not stored.
        const uint16_t value = static_cast<uint16_t>(a[1] & 0x7FFF);
        const int core = static_cast<int>(a[0] & 1);
        switch (a[0] & ~1u)
        {
        case SD_P_MVOLL: m_master[core][0] = value; break;
        case SD_P_MVOLR: m_master[core][1] = value; break;
        case SD_P_AVOLL: if (core == 0) m_input[0] = value; break;
        case SD_P_AVOLR: if (core == 0) m_input[1] = value; break;
        default: result = -1; break;
        }
        break;
    }
    case rSdVoiceTrans:
    {
        const uint8_t* source = iopMemory(a[2], a[4]);
        // The size is compared with the room left, so address plus size cannot wrap. Address
        // 0x1FFF00 leaves 0x100 bytes, and a transfer of 0x200 gives -1.
        if (source == nullptr || a[3] > c_soundMemoryBytes || a[4] > c_soundMemoryBytes - a[3])
            result = -1;
        else
            std::memcpy(m_soundMemory + a[3], source, a[4]);
        break;
    }
    case rSdBlockTrans:
        if (a[1] == SD_TRANS_MODE_STOP)
            result = static_cast<int>(Stop());
        else if (a[1] == SD_TRANS_MODE_WRITE_FROM_LOOP && a[3] >= 2 * c_blockBytes && a[4] >= a[2] &&
                 a[4] - a[2] < a[3] && iopMemory(a[2], a[3]) != nullptr)
            Start(a[2], a[3], a[4] - a[2]);
        else
            result = -1;
        break;
    case rSdBlockTransStatus:
        result = static_cast<int>((m_buffer + m_position) & 0xFFFFFF);
        break;
    default:
        result = -1;
        break;
    }
    // Refused commands are recorded too. Once the trace is full, further commands still run but
    // leave no entry.
    if (m_traceCount < c_maxTrace)
        m_trace[m_traceCount++] = TraceEntry{command, {a[0], a[1], a[2], a[3], a[4]}, result};
    return result;
}

void iopSoundRemote::Start(uint32_t buffer, uint32_t bytes, uint32_t start)
{
    Stop();
    // Only whole stereo units play: 5000 bytes become 4096. Command has refused anything under
    // 1024 bytes, so m_bytes is never 0 in the modulo below.
    m_buffer = buffer;
    m_bytes = bytes / (2 * c_blockBytes) * (2 * c_blockBytes);
    // A start inside a unit plays from that frame of the unit's left block.
    m_position = start % m_bytes;
    // Offset 700 lies 188 bytes into a right block and becomes 188, the same frame in the left
    // block. Clearing bit 0 then keeps it on a sample.
    if (m_position % (2 * c_blockBytes) >= c_blockBytes)
        m_position -= c_blockBytes;
    m_position &= ~1u;
    m_playing = true;
    iopSoundDriver::GetInstance()->MixToClock();
    iopSoundDriver::GetInstance()->SetInput(this);
    m_handler = AddIntcHandler(INTC_VBLANK_S, VerticalBlank, 0);
    EnableIntc(INTC_VBLANK_S);
}

uint32_t iopSoundRemote::Stop()
{
    if (m_handler >= 0)
        RemoveIntcHandler(INTC_VBLANK_S, m_handler);
    m_handler = -1;
    if (m_playing)
    {
        // Mixed while this object is still the input and m_playing is still true, so frames due
        // before the stop are not lost. The address is therefore computed afterwards. On a stopped
        // transfer this is skipped and the last address is returned again.
        iopSoundDriver::GetInstance()->MixToClock();
        iopSoundDriver::GetInstance()->SetInput(nullptr);
        m_playing = false;
    }
    return (m_buffer + m_position) & 0xFFFFFF;
}

int iopSoundRemote::VerticalBlank(int)
{
    iopSoundDriver::GetInstance()->MixField();
    return 0;
}

void iopSoundRemote::MixInto(float* left, float* right, uint32_t frames)
{
    const uint8_t* buffer = iopMemory(m_buffer, m_bytes);
    if (!m_playing || buffer == nullptr)
        return;
    // Full scale is 32767 for the input volume and 16383 for the master volume. With both at full,
    // a sample of 16384 adds 0.5.
    const float scaleLeft = m_input[0] / 32767.0f * (m_master[0][0] / 16383.0f) / 32768.0f;
    const float scaleRight = m_input[1] / 32767.0f * (m_master[0][1] / 16383.0f) / 32768.0f;
    for (uint32_t i = 0; i < frames; ++i)
    {
        int16_t l, r;
        std::memcpy(&l, buffer + m_position, 2);
        std::memcpy(&r, buffer + m_position + c_blockBytes, 2);
        left[i] += l * scaleLeft;
        right[i] += r * scaleRight;
        m_position += 2;
        // m_position stays inside left blocks, with the right sample 512 bytes further on. After
        // the frame at 510 it reaches 512 and skips to 1024, or to 0 at the end of the buffer.
        if (m_position % (2 * c_blockBytes) == c_blockBytes)
            m_position += c_blockBytes;
        if (m_position >= m_bytes)
            m_position = 0;
    }
    m_playedFrames += frames;
}
