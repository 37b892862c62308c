#pragma once
// The movie container (PSS): an MPEG-2 program stream of 2,048-byte packs, read and written here.
//
//   pack header     00 00 01 BA, 10 bytes of clock and rate (MPEG-2: first byte 01xxxxxx, the low
//                   3 bits of the tenth byte count stuffing bytes that follow; MPEG-1: 8 bytes)
//   system header   00 00 01 BB, 16-bit length, skipped
//   packet          00 00 01 id, 16-bit length L, L bytes: an MPEG-2 header (10xxxxxx, flags with
//                   PTS (0x80) and DTS (0x40), header length, 5-byte stamps, stuffing), then payload
//     id E0-EF      video: stream kind 0, channel id & 15
//     id BD         private stream 1: the payload's first byte is the sub-stream; A0-AF is PCM
//                   sound (kind 2, channel byte & 15), three more bytes before the sound data
//     other ids     skipped by their length
//   end code        00 00 01 B9
//
// Bytes that start none of these are skipped one by one. The sound stream begins with a 40-byte
// header (pssSoundHeader) followed by 16-bit little-endian samples in alternating 512-byte blocks of
// the left and the right channel.

#include <cstddef>
#include <cstdint>
#include <vector>

// One payload handed to a stream callback: its kind, its start and length in the ring (the bytes
// may run past the ring's end and go on at its start), and its stamps (-1 when absent).
struct sceMpegCbDataStr
{
    int type;
    uint8_t* data;
    uint32_t len;
    int64_t pts;
    int64_t dts;
};

// A stream callback: true when the payload was taken whole, false when it does not fit yet (the
// demultiplexer stops before it and offers it again on the next call).
using pssStreamCallback = bool (*)(void* decoder, sceMpegCbDataStr* record, void* data);

enum : int
{
    pssStreamKind_Video = 0,
    pssStreamKind_Pcm = 2,
};

class pssDemuxer
{
public:
    static constexpr int c_maxStreams = 4;

    enum Result
    {
        Result_More,    // every whole packet taken; the rest needs more bytes
        Result_Blocked, // a callback could not take its payload yet
        Result_End,     // the end code was taken
    };

    // Registers the callback of a stream kind and channel with its decoder and data; false when the
    // table is full.
    bool AddStream(int kind, int channel, pssStreamCallback callback, void* decoder, void* data);
    void ClearStreams() { m_streamCount = 0; }

    // Demultiplexes the whole packets of bytes bytes at start, a piece of the ring [ringStart,
    // ringStart + ringSize) that may wrap; returns the bytes taken. Result tells why it stopped;
    // Needed the bytes the packet it stopped at needs in all (0 when unknown).
    int Demux(const uint8_t* start, int bytes, const uint8_t* ringStart, int ringSize);
    Result LastResult() const { return m_result; }
    int Needed() const { return m_needed; }

private:
    struct Stream
    {
        int kind;
        int channel;
        pssStreamCallback callback;
        void* decoder;
        void* data;
    };

    Stream m_streams[c_maxStreams] = {};
    int m_streamCount = 0;
    Result m_result = Result_More;
    int m_needed = 0;
};

// The 40-byte header of the sound stream:
//   0  "PCM " | 4 rate | 8 channels | 12 bytes of one channel's block | 16 bits per sample |
//   20 sound bytes that follow (0 = not given) | 24-39 zero; numbers 32-bit little-endian
struct pssSoundFormat
{
    uint32_t rate = 48000;
    uint32_t channels = 2;
    uint32_t blockBytes = 512;
    uint32_t bits = 16;
};
constexpr int c_pssSoundHeaderBytes = 40;
void pssWriteSoundHeader(uint8_t (&header)[c_pssSoundHeaderBytes], const pssSoundFormat& format, uint32_t bytes);
// Reads a header; false when it is not one.
bool pssReadSoundHeader(const uint8_t* header, pssSoundFormat& format);

// The sound stream of interleaved 16-bit stereo frames: the header, then alternating 512-byte blocks of
// left and right samples, the last pair filled up with silence.
std::vector<uint8_t> pssMakeSoundStream(const int16_t* interleaved, size_t frames, const pssSoundFormat& format = {});

// Writes films (the film tool and tests).
class pssMuxer
{
public:
    static constexpr int c_packBytes = 2048;

    // One pack holding one packet: id (E0 video, BD private stream 1 with subStream, other ids
    // plain), the payload and its stamps (negative: none).
    static void AppendPack(std::vector<uint8_t>& out, int id, int subStream, const uint8_t* payload,
                           uint32_t bytes, int64_t pts, int64_t dts);
    // The largest payload AppendPack fits into one 2,048-byte pack.
    static uint32_t PayloadRoom(int id, bool stamped);

    // A film of the video elementary stream and the sound stream (its header included; none when
    // soundBytes is 0) over seconds, packets of both interleaved by their share of the time, with
    // the system header first and the end code last.
    static std::vector<uint8_t> MakeFilm(const uint8_t* video, size_t videoBytes, const uint8_t* sound,
                                         size_t soundBytes, double seconds);
};
