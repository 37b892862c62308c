/*
 * Splits a movie's program stream into video and sound payloads for registered callbacks, and
 * builds such streams from raw video and sound. Demux walks a piece of a ring buffer, takes whole
 * packets only and returns how many bytes it took, so the caller keeps the rest and offers it
 * again with more behind it. On the writing side MakeFilm cuts both inputs to the size PayloadRoom
 * allows and hands them to AppendPack, whose packets use the same stamp and header layout that
 * Demux reads.
 */
#include "game/cutscene/movie/SP_PssDemuxer.h"

#include <algorithm>
#include <cstring>

namespace
{

// Bytes of the piece, read across the ring's wrap.
class RingBytes
{
public:
    // start must lie inside the ring, because its distance from ringStart becomes the base offset
    // of each later access.
    RingBytes(const uint8_t* start, int bytes, const uint8_t* ringStart, int ringSize)
        : m_offset(static_cast<int>(start - ringStart)), m_bytes(bytes), m_ring(ringStart), m_size(ringSize)
    {
    }

    int Size() const { return m_bytes; }
    // The index wraps by modulo: in a ring of 100 bytes with offset 98, index 3 reads ring byte 1.
    // Nothing checks i against the piece's length, so Demux compares with left before it reads.
    uint8_t operator[](int i) const { return m_ring[(m_offset + i) % m_size]; }
    uint8_t* Pointer(int i) const { return const_cast<uint8_t*>(m_ring + (m_offset + i) % m_size); }

private:
    int m_offset;
    int m_bytes;
    const uint8_t* m_ring;
    int m_size;
};

// Joins a 33-bit stamp from five bytes as 3 + 8 + 7 + 8 + 7 bits; the shifts and the mask drop the
// marker bits and the prefix.
int64_t Stamp(const RingBytes& b, int at)
{
    return static_cast<int64_t>((b[at] >> 1) & 7) << 30 | static_cast<int64_t>(b[at + 1]) << 22 |
           static_cast<int64_t>(b[at + 2] >> 1) << 15 | static_cast<int64_t>(b[at + 3]) << 7 | (b[at + 4] >> 1);
}

// The inverse of Stamp, with prefix in the top four bits and a marker bit of 1 ending bytes 0, 2
// and 4. A stamp of 90,000 with prefix 2 gives 21 00 05 BF 21, which Stamp reads back as 65,536 +
// 24,448 + 16.
void PutStamp(uint8_t* out, int prefix, int64_t stamp)
{
    out[0] = static_cast<uint8_t>(prefix << 4 | ((stamp >> 30) & 7) << 1 | 1);
    out[1] = static_cast<uint8_t>(stamp >> 22);
    out[2] = static_cast<uint8_t>(((stamp >> 15) & 0x7F) << 1 | 1);
    out[3] = static_cast<uint8_t>(stamp >> 7);
    out[4] = static_cast<uint8_t>((stamp & 0x7F) << 1 | 1);
}

// Writes byte by byte, so the result is little-endian on any host and out needs no alignment.
void Put32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

constexpr int c_packHeaderBytes = 14;
constexpr int c_systemHeaderBytes = 18;

// The 0x44 puts 01 in the top two bits, which is how Demux tells this 14-byte form from the MPEG-1
// one. The rate bytes 01 86 A3 are 25,000 shifted left by two with both marker bits set, and the
// low three bits of F8 say that no stuffing follows.
void AppendPackHeader(std::vector<uint8_t>& out, uint64_t scr)
{
    // MPEG-2 pack header: SCR (extension 0), mux rate 25,000 x 50 bytes/s, no stuffing.
    const uint8_t header[c_packHeaderBytes] = {
        0x00, 0x00, 0x01, 0xBA,
        static_cast<uint8_t>(0x44 | ((scr >> 30) & 7) << 3 | ((scr >> 28) & 3)),
        static_cast<uint8_t>(scr >> 20),
        static_cast<uint8_t>(((scr >> 15) & 0x1F) << 3 | 4 | ((scr >> 13) & 3)),
        static_cast<uint8_t>(scr >> 5),
        static_cast<uint8_t>((scr & 0x1F) << 3 | 4),
        0x01,
        0x01, 0x86, 0xA3,
        0xF8};
    out.insert(out.end(), header, header + c_packHeaderBytes);
}

} // namespace

bool pssDemuxer::AddStream(int kind, int channel, pssStreamCallback callback, void* decoder, void* data)
{
    if (m_streamCount >= c_maxStreams)
        return false;
    m_streams[m_streamCount++] = Stream{kind, channel, callback, decoder, data};
    return true;
}

// Each return before the end code leaves the unfinished packet untaken, so the next call must
// start at the byte after those returned.
int pssDemuxer::Demux(const uint8_t* start, int bytes, const uint8_t* ringStart, int ringSize)
{
    const RingBytes b(start, bytes, ringStart, ringSize);
    int at = 0;
    m_result = Result_More;
    m_needed = 0;
    while (true)
    {
        const int left = bytes - at;
        // A start code may be cut by the end of the data, so up to three bytes are left untaken
        // and not skipped.
        if (left < 4)
        {
            m_needed = 4;
            return at;
        }
        if (b[at] != 0 || b[at + 1] != 0 || b[at + 2] != 1)
        {
            ++at;
            continue;
        }
        const int id = b[at + 3];
        if (id == 0xB9)
        {
            m_result = Result_End;
            return at + 4;
        }
        if (id == 0xBA)
        {
            // The fifth byte tells the two header forms apart, so it has to be present before the
            // size can be worked out.
            if (left < 5)
            {
                m_needed = 5;
                return at;
            }
            // An unknown form counts as 4 bytes: only the start code is passed and the search goes
            // on behind it.
            int size = 0;
            if ((b[at + 4] & 0xC0) == 0x40)
            {
                if (left < c_packHeaderBytes)
                {
                    m_needed = c_packHeaderBytes;
                    return at;
                }
                size = c_packHeaderBytes + (b[at + 13] & 7);
            }
            else if ((b[at + 4] & 0xF0) == 0x20)
                size = 12;
            else
                size = 4;
            if (left < size)
            {
                m_needed = size;
                return at;
            }
            at += size;
            continue;
        }
        if (id < 0xBB)
        {
            // Codes below 0xBB other than the two handled above carry no length field, so the
            // search moves on by a single byte.
            ++at;
            continue;
        }
        if (left < 6)
        {
            m_needed = 6;
            return at;
        }
        // The length counts the bytes after itself: 07 EC is 2,028, so the packet takes 2,034
        // bytes and fills a 2,048-byte pack together with a 14-byte pack header.
        const int size = 6 + (b[at + 4] << 8 | b[at + 5]);
        if (left < size)
        {
            m_needed = size;
            return at;
        }
        int kind = -1;
        int channel = 0;
        int payload = 0;
        int64_t pts = -1, dts = -1;
        if ((id & 0xF0) == 0xE0 || id == 0xBD)
        {
            // The MPEG-2 packet header; a packet without one carries nothing for the player.
            if (size >= 9 && (b[at + 6] & 0xC0) == 0x80 && 9 + b[at + 8] <= size)
            {
                const int flags = b[at + 7];
                const int headerBytes = b[at + 8];
                if ((flags & 0x80) != 0 && headerBytes >= 5)
                    pts = Stamp(b, at + 9);
                // A DTS is read only beside a PTS, since it sits in the five bytes after it.
                if ((flags & 0xC0) == 0xC0 && headerBytes >= 10)
                    dts = Stamp(b, at + 14);
                // For private stream 1 the payload still begins with the sub-stream byte, so the
                // sound callback receives those four leading bytes too.
                payload = 9 + headerBytes;
                if (id != 0xBD)
                {
                    kind = pssStreamKind_Video;
                    channel = id & 15;
                }
                else if (payload < size && (b[at + payload] & 0xF0) == 0xA0)
                {
                    kind = pssStreamKind_Pcm;
                    channel = b[at + payload] & 15;
                }
            }
        }
        // The first entry that matches gets the payload and the loop ends there. A kind still at
        // -1, or a channel nobody registered, lets the packet be skipped.
        for (int i = 0; i < m_streamCount && kind >= 0; ++i)
        {
            const Stream& stream = m_streams[i];
            if (stream.kind != kind || stream.channel != channel)
                continue;
            sceMpegCbDataStr record{kind, b.Pointer(at + payload), static_cast<uint32_t>(size - payload), pts, dts};
            // On false, at stays in front of the packet and the same payload is offered again, so
            // a callback must not keep part of what it refuses.
            if (!stream.callback(stream.decoder, &record, stream.data))
            {
                m_result = Result_Blocked;
                m_needed = size;
                return at;
            }
            break;
        }
        at += size;
    }
}

void pssWriteSoundHeader(uint8_t (&header)[c_pssSoundHeaderBytes], const pssSoundFormat& format, uint32_t bytes)
{
    std::memset(header, 0, sizeof(header));
    std::memcpy(header, "PCM ", 4);
    Put32(header + 4, format.rate);
    Put32(header + 8, format.channels);
    Put32(header + 12, format.blockBytes);
    Put32(header + 16, format.bits);
    Put32(header + 20, bytes);
}

bool pssReadSoundHeader(const uint8_t* header, pssSoundFormat& format)
{
    // On a mismatch format stays untouched. The caller must supply at least 20 readable bytes.
    if (std::memcmp(header, "PCM ", 4) != 0)
        return false;
    format.rate = Get32(header + 4);
    format.channels = Get32(header + 8);
    format.blockBytes = Get32(header + 12);
    format.bits = Get32(header + 16);
    return true;
}

std::vector<uint8_t> pssMakeSoundStream(const int16_t* interleaved, size_t frames, const pssSoundFormat& format)
{
    constexpr size_t c_blockFrames = 256;
    // Rounds up to whole left and right pairs: 257 frames make 2 units, or 2,048 bytes after the
    // header. The zero fill of out is the silence at the end.
    const size_t units = (frames + c_blockFrames - 1) / c_blockFrames;
    std::vector<uint8_t> out(c_pssSoundHeaderBytes + units * 2 * 512, 0);
    uint8_t header[c_pssSoundHeaderBytes];
    pssWriteSoundHeader(header, format, static_cast<uint32_t>(units * 2 * 512));
    std::memcpy(out.data(), header, sizeof(header));
    for (size_t i = 0; i < frames; ++i)
    {
        // Finds the frame's place in the left block; the right one lies 512 bytes on. Frame 300 is
        // number 44 of unit 1, so its left sample is at 40 + 1,024 + 88 = 1,152 and its right one
        // at 1,664.
        uint8_t* unit = out.data() + c_pssSoundHeaderBytes + i / c_blockFrames * 1024 + (i % c_blockFrames) * 2;
        for (int side = 0; side < 2; ++side)
        {
            const uint16_t sample = static_cast<uint16_t>(interleaved[2 * i + side]);
            unit[side * 512] = static_cast<uint8_t>(sample);
            unit[side * 512 + 1] = static_cast<uint8_t>(sample >> 8);
        }
    }
    return out;
}

// With a stamp this leaves 2,020 bytes for video and 2,016 for private stream 1. Only a PTS is
// counted; a DTS takes five bytes more.
uint32_t pssMuxer::PayloadRoom(int id, bool stamped)
{
    return c_packBytes - c_packHeaderBytes - 9 - (stamped ? 5 : 0) - (id == 0xBD ? 4 : 0);
}

void pssMuxer::AppendPack(std::vector<uint8_t>& out, int id, int subStream, const uint8_t* payload,
                          uint32_t bytes, int64_t pts, int64_t dts)
{
    AppendPackHeader(out, 0);
    const bool hasPts = pts >= 0;
    // A DTS without a PTS is dropped, as the packet's flags are read with both bits together.
    const bool hasDts = hasPts && dts >= 0;
    const int headerBytes = (hasPts ? 5 : 0) + (hasDts ? 5 : 0);
    // Must fit in 16 bits. A full stamped video packet has 3 + 5 + 2,020 = 2,028.
    const uint32_t length = 3 + headerBytes + (id == 0xBD ? 4 : 0) + bytes;
    out.insert(out.end(), {0x00, 0x00, 0x01, static_cast<uint8_t>(id), static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length), 0x81,
                           static_cast<uint8_t>((hasPts ? 0x80 : 0) | (hasDts ? 0x40 : 0)),
                           static_cast<uint8_t>(headerBytes)});
    uint8_t stamps[10];
    if (hasPts)
    {
        PutStamp(stamps, hasDts ? 3 : 2, pts);
        out.insert(out.end(), stamps, stamps + 5);
    }
    if (hasDts)
    {
        PutStamp(stamps, 1, dts);
        out.insert(out.end(), stamps, stamps + 5);
    }
    if (id == 0xBD)
        out.insert(out.end(), {static_cast<uint8_t>(subStream), 0, 0, 0});
    out.insert(out.end(), payload, payload + bytes);
}

std::vector<uint8_t> pssMuxer::MakeFilm(const uint8_t* video, size_t videoBytes, const uint8_t* sound,
                                        size_t soundBytes, double seconds)
{
    std::vector<uint8_t> out;
    out.reserve(c_packBytes);
    AppendPackHeader(out, 0);
    // System header: rate bound, one audio and one video bound, both streams' buffer bounds.
    const uint8_t system[c_systemHeaderBytes] = {0x00, 0x00, 0x01, 0xBB, 0x00, 0x0C, 0x80, 0xC3, 0x51,
                                                 0x04, 0xE1, 0xFF, 0xE0, 0xE0, 0x80, 0xBD, 0xE0, 0x08};
    out.insert(out.end(), system, system + c_systemHeaderBytes);
    // Padding to the pack's end.
    const uint32_t padding = c_packBytes - static_cast<uint32_t>(out.size()) - 6;
    // Demux skips this packet by its length. With 32 bytes already written, padding is 2,048 - 32
    // - 6 = 2,010.
    out.insert(out.end(), {0x00, 0x00, 0x01, 0xBE, static_cast<uint8_t>(padding >> 8), static_cast<uint8_t>(padding)});
    out.insert(out.end(), padding, 0xFF);

    size_t videoAt = 0, soundAt = 0;
    const double ticks = seconds * 90000.0;
    while (videoAt < videoBytes || soundAt < soundBytes)
    {
        // The stream further behind in its share of the film goes next.
        const double videoShare = videoBytes == 0 ? 2.0 : static_cast<double>(videoAt) / videoBytes;
        // An empty stream gets 2.0 to avoid dividing by zero; real shares do not exceed 1.
        const double soundShare = soundBytes == 0 ? 2.0 : static_cast<double>(soundAt) / soundBytes;
        // A tie goes to video, so a film with both streams opens with a video packet. Once one
        // stream runs out, the other takes the remaining packs.
        const bool videoNext = videoAt < videoBytes && (soundAt >= soundBytes || videoShare <= soundShare);
        if (videoNext)
        {
            // The stamp follows the byte position and not frame bounds: halfway through the video
            // of a 10-second film it is 450,000 ticks of 90 kHz.
            const int64_t pts = static_cast<int64_t>(videoShare * ticks);
            const size_t take = std::min<size_t>(PayloadRoom(0xE0, true), videoBytes - videoAt);
            AppendPack(out, 0xE0, 0, video + videoAt, static_cast<uint32_t>(take), pts, -1);
            videoAt += take;
        }
        else
        {
            const int64_t pts = static_cast<int64_t>(soundShare * ticks);
            const size_t take = std::min<size_t>(PayloadRoom(0xBD, true), soundBytes - soundAt);
            AppendPack(out, 0xBD, 0xA0, sound + soundAt, static_cast<uint32_t>(take), pts, -1);
            soundAt += take;
        }
    }
    out.insert(out.end(), {0x00, 0x00, 0x01, 0xB9});
    return out;
}
