/*
 * Captures everything written to a graphics synthesiser as a stream of one-letter records, and
 * plays such a stream back. The recorder is armed first and opens its file at a later vertical
 * blank, writing compressed local memory, the saved state and the display registers; after that
 * each hook call appends a record and each blank closes a frame. The reader checks the whole
 * stream once in Open and notes where frames begin. Start then loads the memory and state, and
 * PlayFrame replays a frame's records without further checks, so the three must run in that order
 * on data that stays in place.
 */
#include "platform/hw/gs/GS_Recording.h"

#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Report.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

using namespace gsRecordFormat;

namespace
{

// Little-endian fields of a recording, read from a checked position.
uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Read64(const uint8_t* p)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return Read32(p) | static_cast<uint64_t>(Read32(p + 4)) << 32;
}

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

float ReadFloat(const uint8_t* p)
{
    return __builtin_bit_cast(float, Read32(p));
}

// A 'Q' record's field and the three 'R' records after it.
constexpr ptrdiff_t c_vertexBytes = 4 + 3 * 10;
// PlayFrame recognises the four registers with one mask, so this has to hold: 0x0D & 0x76 is 0x04,
// for example.
static_assert((gs::XYZ2 & 0x76) == gs::XYZF2 && (gs::XYZF3 & 0x76) == gs::XYZF2 && (gs::XYZ3 & 0x76) == gs::XYZF2,
              "the XYZ registers differ in bits 0 and 3 alone");

// The fields of each record after its kind byte; 0 for a kind that has none of fixed size.
size_t FixedBytes(uint8_t kind)
{
    switch (kind)
    {
    case 'R':
        return 9;
    case 'Q':
    case 'O':
        return 4;
    case 'P':
        return 12;
    case 'F':
        return 0;
    default:
        // An 'I' record ends up here too, because its length is stored in the record. Open
        // therefore tests for 'I' before it takes this value to mean an unknown kind.
        return ~size_t{0};
    }
}

// Takes the fields in the exact order PutState writes them, with no tags between; a field added to
// one must be added to the other and to c_stateBytes. The caller has already checked that
// c_stateBytes bytes are present.
void ReadState(const uint8_t* p, gsSynthesizerState& s)
{
    for (int i = 0; i < 128; ++i, p += 8)
        s.registers[i] = Read64(p);
    s.packedQ = ReadFloat(p);
    p += 4;
    s.rgbaq = Read64(p);
    s.st = Read64(p + 8);
    s.uv = Read64(p + 16);
    p += 24;
    s.fog = p[0];
    s.primType = p[1];
    s.queued = p[2];
    p += 3;
    for (gsVertex& v : s.queue)
    {
        v.x = Read16(p);
        v.y = Read16(p + 2);
        v.z = Read32(p + 4);
        v.fog = p[8];
        v.r = p[9];
        v.g = p[10];
        v.b = p[11];
        v.a = p[12];
        v.q = ReadFloat(p + 13);
        v.s = ReadFloat(p + 17);
        v.t = ReadFloat(p + 21);
        v.u = Read16(p + 25);
        v.v = Read16(p + 27);
        // One queued vertex is 29 bytes: 2 + 2 + 4 for the position, 5 single bytes, three floats
        // and 2 + 2 for u and v.
        p += 29;
    }
    s.cbp0 = Read32(p);
    s.cbp1 = Read32(p + 4);
    p += 8;
    for (uint32_t& entry : s.clut)
    {
        entry = Read32(p);
        p += 4;
    }
}

} // namespace

// Writing.

gsRecorder::~gsRecorder()
{
    Close();
}

// Drops a recording that is armed but not begun, and finishes one that is running. Records since
// the last 'F' still reach the file, but belong to no frame when it is read.
void gsRecorder::Close()
{
    m_armed = false;
    if (m_file != nullptr)
        End();
}

// Nothing is written yet; VerticalBlank opens the file once blank number from is reached. Both
// objects are kept by pointer and must outlive the recording.
void gsRecorder::Arm(const char* path, uint64_t from, uint32_t frames, gsSynthesizer& gs,
                     gsPrivileged& privileged)
{
    std::snprintf(m_path, sizeof(m_path), "%s", path);
    m_from = from;
    // Zero is raised to one, because the count is compared only after a frame has been added and
    // would not match zero.
    m_frames = std::max<uint32_t>(frames, 1);
    m_framesWritten = 0;
    m_gs = &gs;
    m_privileged = &privileged;
    m_armed = true;
    gs.SetRecorder(this);
    privileged.SetRecorder(this);
}

// Flushes only when there is more to store, so the buffer may be left exactly full on return. Code
// that writes into m_buffer directly has to allow for that.
void gsRecorder::Put(const void* data, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (bytes > 0)
    {
        if (m_used == c_bufferBytes)
            Flush();
        const size_t n = std::min(bytes, c_bufferBytes - m_used);
        std::memcpy(m_buffer + m_used, p, n);
        m_used += n;
        p += n;
        bytes -= n;
    }
}

void gsRecorder::Put32(uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    Put(bytes, 4);
}

void gsRecorder::Put64(uint64_t value)
{
    Put32(static_cast<uint32_t>(value));
    Put32(static_cast<uint32_t>(value >> 32));
}

void gsRecorder::Flush()
{
    if (m_used > 0 && std::fwrite(m_buffer, 1, m_used, m_file) != m_used)
        m_failed = true;
    // The buffer is emptied even after a failed write, so callers can carry on; m_failed keeps the
    // failure until VerticalBlank or End looks at it.
    m_used = 0;
}

void gsRecorder::Register(uint32_t address, uint64_t value)
{
    if (m_file == nullptr)
        return;
    PutByte('R');
    PutByte(static_cast<uint8_t>(address));
    Put64(value);
    // Marks that the current frame has content, without which VerticalBlank writes no 'F'.
    m_frameOpen = true;
}

void gsRecorder::PackedQ(float q)
{
    if (m_file == nullptr)
        return;
    PutByte('Q');
    Put32(__builtin_bit_cast(uint32_t, q));
    m_frameOpen = true;
}

void gsRecorder::Image(const uint8_t* data, size_t bytes)
{
    // Pieces are kept below the format's bound.
    while (m_file != nullptr && bytes > 0)
    {
        // Open rejects a longer piece, so a large transfer becomes several records in a row. An
        // empty one writes none.
        const size_t n = std::min<size_t>(bytes, c_imageMost);
        PutByte('I');
        Put32(static_cast<uint32_t>(n));
        Put(data, n);
        data += n;
        bytes -= n;
        m_frameOpen = true;
    }
}

// Only the count is stored, not the bytes read. Playback repeats a read of the same length and
// discards the result.
void gsRecorder::ImageRead(size_t bytes)
{
    while (m_file != nullptr && bytes > 0)
    {
        const size_t n = std::min<size_t>(bytes, c_imageMost);
        PutByte('O');
        Put32(static_cast<uint32_t>(n));
        bytes -= n;
        m_frameOpen = true;
    }
}

void gsRecorder::Privileged(uint32_t address, uint64_t value)
{
    if (m_file == nullptr)
        return;
    PutByte('P');
    // Keeps the low 13 bits of the address and places them on PMODE's base, the only form Open
    // accepts.
    Put32(gsPrivileged::c_PMODE | (address & 0x1FFF));
    Put64(value);
    m_frameOpen = true;
}

void gsRecorder::VerticalBlank(uint64_t number)
{
    if (m_file != nullptr)
    {
        // A blank with nothing recorded since the last one adds no frame and does not count
        // towards m_frames.
        if (!m_frameOpen)
            return;
        PutByte('F');
        m_frameOpen = false;
        // Each frame reaches the file as it ends: the program may end before the last.
        Flush();
        if (std::fflush(m_file) != 0)
            m_failed = true;
        if (++m_framesWritten == m_frames || m_failed)
            End();
        return;
    }
    // The state record has no place for a transfer under way, so the start waits for a blank with
    // none in either direction. That is why the number is compared with >= and not ==.
    if (m_armed && number >= m_from && !m_gs->HostToLocalActive() && !m_gs->LocalToHostActive())
        Begin();
}

void gsRecorder::Begin()
{
    // Cleared before the open, so a path that cannot be written is reported once and not tried
    // again at every blank.
    m_armed = false;
    m_file = std::fopen(m_path, "wb");
    if (m_file == nullptr)
    {
        gsReport("GS: cannot write the recording \"%s\"", m_path);
        return;
    }
    m_failed = false;
    m_used = 0;
    Put(c_magic, sizeof(c_magic));
    Put32(c_version);
    if (!PutMemory())
    {
        gsReport("GS: cannot compress local memory for the recording");
        End();
        return;
    }
    PutState();
    // The display circuits as they are; CSR and SIGLBLID are the model's own.
    for (uint32_t address = gsPrivileged::c_PMODE; address <= gsPrivileged::c_BGCOLOR; address += 0x10)
        Privileged(address, m_privileged->Register(address));
    Privileged(gsPrivileged::c_IMR, m_privileged->Register(gsPrivileged::c_IMR));
    // The display writes above set this flag; clearing it keeps them from making a frame of their
    // own. They stay in the stream as the first records of frame 0.
    m_frameOpen = false;
}

void gsRecorder::End()
{
    Flush();
    // Data still held by the C library may fail to be written only at fclose, so its result counts
    // as well.
    if (std::fclose(m_file) != 0 || m_failed)
        gsReport("GS: the recording \"%s\" could not be written whole", m_path);
    // A null file is what turns the recording hooks back into no-ops.
    m_file = nullptr;
}

// Writes 'M', a four-byte size and the deflated memory. The size is known only afterwards, so zero
// is written first and patched at the end.
bool gsRecorder::PutMemory()
{
    const uint8_t* memory = m_gs->Memory().Bytes(); // waits for the drawing threads
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        return false;
    PutByte('M');
    // ftell does not count bytes still in m_buffer, so they must go out before the position is
    // taken.
    Flush();
    const long sizeAt = std::ftell(m_file);
    Put32(0);
    z.next_in = const_cast<Bytef*>(memory);
    z.avail_in = gsLocalMemory::c_bytes;
    uint64_t written = 0;
    int status = Z_OK;
    while (status == Z_OK)
    {
        // With no room for output deflate would return Z_BUF_ERROR and end the loop early. Z_OK
        // means that the output filled up and more is to come.
        if (m_used == c_bufferBytes)
            Flush();
        // Deflates straight into the free part of the buffer, behind the size's four bytes on the
        // first pass.
        z.next_out = m_buffer + m_used;
        z.avail_out = static_cast<uInt>(c_bufferBytes - m_used);
        status = deflate(&z, Z_FINISH);
        const size_t produced = c_bufferBytes - m_used - z.avail_out;
        m_used += produced;
        written += produced;
    }
    deflateEnd(&z);
    if (status != Z_STREAM_END || written > UINT32_MAX)
        return false;
    Flush();
    const long endAt = std::ftell(m_file);
    unsigned char size[4];
    const auto n = static_cast<uint32_t>(written);
    for (int i = 0; i < 4; ++i)
        size[i] = static_cast<unsigned char>(n >> (8 * i));
    // Writes the size past the buffer, which is empty here, then returns to the end so that later
    // records follow the image. An image of 300 bytes gets 2C 01 00 00.
    return sizeAt >= 0 && endAt >= 0 && std::fseek(m_file, sizeAt, SEEK_SET) == 0 &&
           std::fwrite(size, 1, 4, m_file) == 4 && std::fseek(m_file, endAt, SEEK_SET) == 0;
}

void gsRecorder::PutState()
{
    gsSynthesizerState s;
    m_gs->SaveState(s);
    PutByte('S');
    for (uint64_t r : s.registers)
        Put64(r);
    Put32(__builtin_bit_cast(uint32_t, s.packedQ));
    Put64(s.rgbaq);
    Put64(s.st);
    Put64(s.uv);
    PutByte(s.fog);
    PutByte(s.primType);
    PutByte(s.queued);
    for (const gsVertex& v : s.queue)
    {
        // Two 16-bit values in one word: x 0x1234 and y 0x5678 give the bytes 34 12 78 56, which
        // ReadState takes back as two Read16 values.
        Put32(static_cast<uint32_t>(v.x) | static_cast<uint32_t>(v.y) << 16);
        Put32(v.z);
        const uint8_t bytes[5] = {v.fog, v.r, v.g, v.b, v.a};
        Put(bytes, 5);
        Put32(__builtin_bit_cast(uint32_t, v.q));
        Put32(__builtin_bit_cast(uint32_t, v.s));
        Put32(__builtin_bit_cast(uint32_t, v.t));
        Put32(static_cast<uint32_t>(v.u) | static_cast<uint32_t>(v.v) << 16);
    }
    Put32(s.cbp0);
    Put32(s.cbp1);
    for (uint32_t entry : s.clut)
        Put32(entry);
}

// Reading.

bool gsRecording::Fail(const char* error)
{
    m_error = error;
    // With no frames left, PlayFrame refuses every index after a failed Open.
    m_frames = 0;
    return false;
}

bool gsRecording::Open(const uint8_t* data, size_t size)
{
    // The data is not copied; Start and PlayFrame read from this pointer later.
    m_data = data;
    m_size = size;
    m_frames = 0;
    m_error = "";
    if (size < sizeof(c_magic) + 4 || std::memcmp(data, c_magic, sizeof(c_magic)) != 0)
        return Fail("not a GS recording");
    if (Read32(data + sizeof(c_magic)) != c_version)
        return Fail("unknown version");
    size_t at = sizeof(c_magic) + 4;
    // The memory image, then the state.
    if (size - at < 5 || data[at] != 'M')
        return Fail("no memory image");
    m_memoryBytes = Read32(data + at + 1);
    m_memoryAt = at + 5;
    // Sizes are compared with what remains, never by adding to the position, so a huge stored size
    // cannot wrap round. It relies on the position never passing size.
    if (m_memoryBytes > size - m_memoryAt)
        return Fail("memory image cut short");
    at = m_memoryAt + m_memoryBytes;
    if (size - at < 1 + c_stateBytes || data[at] != 'S')
        return Fail("no synthesiser state");
    ReadState(data + at + 1, m_state);
    if (m_state.queued > 2)
        return Fail("more vertices waiting than a primitive leaves");
    at += 1 + c_stateBytes;
    // Frame i spans m_frameStart[i] to m_frameStart[i + 1]. If the state ends at 5000 and one 'R'
    // and an 'F' follow, the 'R' takes 10 bytes, the 'F' one, and m_frameStart[1] is 5011.
    m_frameStart[0] = at;
    while (at < size)
    {
        const uint8_t kind = data[at++];
        size_t fields = FixedBytes(kind);
        if (kind == 'I')
        {
            if (size - at < 4)
                return Fail("record cut short");
            const uint32_t n = Read32(data + at);
            if (n > c_imageMost)
                return Fail("image data too large");
            fields = 4 + static_cast<size_t>(n);
        }
        else if (fields == ~size_t{0})
            return Fail("unknown record");
        if (size - at < fields)
            return Fail("record cut short");
        // No data follows this count in the stream, so the record's length does not limit it; the
        // bound keeps playback's read loop short.
        if (kind == 'O' && Read32(data + at) > c_imageMost)
            return Fail("image read-back too large");
        if (kind == 'P' && (Read32(data + at) & ~0x1FFFu) != gsPrivileged::c_PMODE)
            return Fail("privileged write outside its registers");
        at += fields;
        if (kind == 'F')
        {
            if (m_frames == c_maxFrames)
                return Fail("too many frames");
            m_frameStart[++m_frames] = at;
        }
    }
    return true;
}

// Needs a successful Open. Returns true only if the image inflates to exactly the size of local
// memory.
bool gsRecording::Start(gsLocalMemory& memory, gsSynthesizer& gs) const
{
    gs.RestoreState(m_state);
    uint8_t* bytes = memory.Bytes();
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(m_data + m_memoryAt);
    z.avail_in = static_cast<uInt>(m_memoryBytes);
    z.next_out = bytes;
    z.avail_out = gsLocalMemory::c_bytes;
    // One call is enough, as the whole input and an output of the full expected size are both at
    // hand.
    const int status = inflate(&z, Z_FINISH);
    const bool whole = status == Z_STREAM_END && z.total_out == gsLocalMemory::c_bytes;
    inflateEnd(&z);
    // A broken image may have filled part of the memory, so that is wiped and not left half
    // loaded.
    if (!whole)
        memory.Clear();
    return whole;
}

// Records are changes to what is already there, so frames give the recorded result only when
// played in order after Start. Without a privileged object, the 'P' records are stepped over.
void gsRecording::PlayFrame(int frame, gsSynthesizer& gs, gsPrivileged* privileged) const
{
    if (frame < 0 || frame >= m_frames)
        return;
    const uint8_t* p = m_data + m_frameStart[frame];
    const uint8_t* const end = m_data + m_frameStart[frame + 1];
    // Open checked every record: each lies whole within the frame.
    while (p < end)
    {
        const uint8_t kind = *p++;
        switch (kind)
        {
        case 'R':
        {
            // The vertex registers, most of a frame's writes, without WriteRegister's dispatch.
            const uint64_t value = Read64(p + 1);
            switch (p[0] & 0x7F)
            {
            case gs::RGBAQ:
                gs.WriteRgbaq(value);
                break;
            case gs::ST:
                gs.WriteSt(value);
                break;
            case gs::UV:
                gs.WriteUv(value);
                break;
            case gs::XYZF2:
            case gs::XYZ2:
            case gs::XYZF3:
            case gs::XYZ3:
                // One case for the four, so that whether a vertex draws (a clipped batch's do not, as it
                // happens) takes no branch here.
                gs.WriteXyz(p[0] & 0x7F, value, (p[0] & 1) == 0, (p[0] & 8) == 0);
                break;
            default:
                gs.WriteRegister(p[0], value);
                break;
            }
            p += 9;
            break;
        }
        case 'Q':
            // Most often a PACKED vertex: Q, then ST, RGBAQ and an XYZ register, written at once.
            if (end - p >= c_vertexBytes && p[4] == 'R' && (p[5] & 0x7F) == gs::ST && p[14] == 'R' &&
                (p[15] & 0x7F) == gs::RGBAQ && p[24] == 'R' && (p[25] & 0x76) == gs::XYZF2)
            {
                // Offsets count from the Q value: ST's value is at 6, RGBAQ's at 16, the XYZ
                // address at 25 and its value at 26, 34 bytes in all. The length test comes first
                // because Open vouches for single records, not for three more after this one.
                gs.WriteVertex(ReadFloat(p), Read64(p + 6), Read64(p + 16), p[25] & 0x7F, Read64(p + 26));
                p += c_vertexBytes;
                break;
            }
            gs.SetPackedQ(ReadFloat(p));
            p += 4;
            break;
        case 'I':
        {
            const uint32_t n = Read32(p);
            gs.WriteImage(p + 4, n);
            p += 4 + n;
            break;
        }
        case 'O':
        {
            uint8_t scratch[4096];
            for (uint32_t left = Read32(p); left > 0;)
            {
                // A count of 10000 is read as 4096, 4096 and 1808 bytes.
                const uint32_t n = std::min<uint32_t>(left, sizeof(scratch));
                gs.ReadImage(scratch, n);
                left -= n;
            }
            p += 4;
            break;
        }
        case 'P':
            if (privileged != nullptr)
                privileged->Write(Read32(p), Read64(p + 4), 8);
            p += 12;
            break;
        default: // 'F'
            break;
        }
    }
}
