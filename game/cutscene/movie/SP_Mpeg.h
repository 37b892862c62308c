#pragma once
// The full-motion-video player: one PSS film at a time, full screen on the interlaced display, with its
// sound through the I/O processor's looping sound-data input.
//
// On the host the player's threads are one deterministic loop: the main loop reads and demultiplexes,
// each of its rotations runs one step of the decoder (libmpeg2 into raw 8-bit macroblocks), and where
// nothing can move it waits for the next vertical blank. The vertical-blank handler converts one field of
// the oldest decoded frame on the CPU into the field buffer not shown (an image transfer), then writes
// the GS FINISH register; the end-of-image handler frees the frame after its second field.

#include "game/cutscene/movie/SP_PssDemuxer.h"

#include "files/HR_File.h"
#include "platform/lib/GS_Library.h"
#include "support/KSW_Memory.h"
#include "support/KSW_String.h"

#include <cstdint>

struct mpeg2dec_s;
class spmpeg;

struct spmpegScreenDimensions
{
    int32_t width;
    int32_t height;
    int32_t marginX;
    int32_t marginY;
};

using spmpegVideoMode = int32_t;

constexpr spmpegScreenDimensions c_spmpegDefaultDimensionsNTSC = {640, 480, 0, 0};
constexpr spmpegScreenDimensions c_spmpegDefaultDimensionsPAL = {640, 528, 0, 0};
constexpr int SPMPEG_MAXBUFFERWIDTH = 640;
constexpr int SPMPEG_MAXBUFFERHEIGHT = 576;

// The read ring: five units of 65,536 bytes.
struct ReadBuf
{
    static constexpr int c_unitBytes = 65536;
    static constexpr int c_size = 5 * c_unitBytes;
    uint8_t data[c_size];
    int32_t put;
    int32_t count;
    int32_t size;
};
static_assert(sizeof(ReadBuf) == 327692);

void readBufCreate(ReadBuf* buffer);
void readBufDelete(ReadBuf* buffer);
// Free bytes from put (0 when full); the pointer is set to data + put.
int readBufBeginPut(ReadBuf* buffer, uint8_t** pointer);
// Commits min(bytes, free); returns the count committed.
int readBufEndPut(ReadBuf* buffer, int bytes);
// Filled bytes; when not 0 the pointer is set to the oldest.
int readBufBeginGet(ReadBuf* buffer, uint8_t** pointer);
// Releases min(bytes, count); returns that count.
int readBufEndGet(ReadBuf* buffer, int bytes);

struct TimeStamp
{
    int64_t pts;
    int64_t dts;
    int32_t pos;
    int32_t len;
};

// The video input ring: n units of 2,048 bytes handed to the decoder in whole units.
struct ViBuf
{
    static constexpr int c_unitBytes = 2048;
    uint8_t* data;
    uint64_t* tag; // n + 1 tags of two 64-bit words
    int32_t n;
    int32_t dmaStart;
    int32_t dmaN;
    int32_t readBytes;
    int32_t buffSize;
    int32_t isActive;
    int64_t totalBytes;
    TimeStamp* ts;
    int32_t nTs;
    int32_t countTs;
    int32_t wtTs;
};

void viBufCreate(ViBuf* ring, uint8_t* data, uint64_t* tags, int units, TimeStamp* stamps, int stampCount);
void viBufReset(ViBuf* ring);
// The free space as one or two pieces; two units always stay free before the decoder's units.
void viBufBeginPut(ViBuf* ring, uint8_t** first, int* firstBytes, uint8_t** second, int* secondBytes);
void viBufEndPut(ViBuf* ring, int bytes);
// Hands whole new units to the decoder; 0 while stopped.
int viBufAddDMA(ViBuf* ring);
// Rounds the pending bytes up to a whole unit.
void viBufFlush(ViBuf* ring);
int viBufCount(const ViBuf* ring);
// The decoder consumed its first unit.
void viBufConsumeUnit(ViBuf* ring);
int viBufPutTs(ViBuf* ring, const TimeStamp& stamp);
// The stamps of the entry covering the ring offset position (pts and dts -1 when none); the entry is used up.
void viBufGetTs(ViBuf* ring, int32_t position, TimeStamp* stamp);
void viBufModifyPts(ViBuf* ring, const TimeStamp& stamp);
void viBufDelete(ViBuf* ring);

// The sound decoder: the 40-byte header, then a ring on the main processor sent in kilobytes to the
// looping buffer on the I/O processor.
struct AudioDec
{
    int32_t state; // 0 header, 1 preset, 2 playing, 3 paused
    uint8_t hdr[c_pssSoundHeaderBytes];
    int32_t hdrCount;
    uint8_t* data;
    int32_t put;
    int32_t count;
    int32_t size;
    int32_t totalPut;
    uint32_t iopBuff;
    int32_t iopBuffSize;
    int32_t iopLastPos;
    int32_t iopPausePos;
    int32_t totalSent;
    uint32_t iopZero;
    uint8_t* zero;  // the player's 2,048-byte staging block of zeros
    bool silent;    // no sound plays: the I/O processor buffers or the header's format are missing
    bool reported;  // the header's message was given
};

bool audioDecCreate(AudioDec* audio, uint8_t* ring, int ringBytes, int iopBytes, uint8_t* zeroBlock);
void audioDecDelete(AudioDec* audio);
void audioDecReset(AudioDec* audio);
void audioDecPause(AudioDec* audio);
void audioDecStart(AudioDec* audio);
bool audioDecIsPreset(const AudioDec* audio);
void audioDecBeginPut(AudioDec* audio, uint8_t** first, int* firstBytes, uint8_t** second, int* secondBytes);
void audioDecEndPut(AudioDec* audio, int bytes);
int audioDecSendToIOP(AudioDec* audio);
// Copies the source pieces into the destination pieces (IOP addresses); returns the bytes copied.
int sendToIOP2area(uint32_t destination0, int destinationBytes0, uint32_t destination1, int destinationBytes1,
                   const uint8_t* source0, int sourceBytes0, const uint8_t* source1, int sourceBytes1);
bool pcmCallback(void* decoder, sceMpegCbDataStr* record, void* readBuf);

// Output frames: raw 8-bit macroblocks of 384 bytes (16 x 16 luma, 8 x 8 blue and red chroma).
struct VoTag
{
    int32_t status; // 0 free, 2 decoded, 1 first field converted
    uint8_t* packet;
};

struct VoBuf
{
    static constexpr int c_frameBytes = 552960;
    static constexpr int c_macroblockBytes = 384;
    uint8_t* data;
    VoTag* tag;
    int32_t write;
    int32_t count;
    int32_t size;
};

void voBufCreate(VoBuf* ring, uint8_t* frames, VoTag* tags, int count);
void voBufReset(VoBuf* ring);
bool voBufIsFull(const VoBuf* ring);
uint8_t* voBufGetData(VoBuf* ring);
void voBufIncCount(VoBuf* ring);
VoTag* voBufGetTag(VoBuf* ring);
void voBufDecCount(VoBuf* ring);
void voBufDelete(VoBuf* ring);

struct _Display
{
    sceGsDispEnv env;
    int32_t fbp[2];
    int32_t width;
    int32_t height; // one field
};

// The video decoder: libmpeg2 over the input ring, pictures into the output ring.
struct VideoDec
{
    // What the player reads of the decoder: the picture's size, the pictures decoded, the flags word
    // (bits 3-4 picture structure, 7 progressive frame, 8 progressive sequence).
    int32_t width;
    int32_t height;
    int32_t frameCount;
    uint64_t flags;
    ViBuf vibuf;
    int32_t state; // 0 running, 1 aborted, 2 flushed, 3 ended

    // The decoder thread as steps: 0 reset, 1 decoding, 2 draining, 3 done.
    int32_t step;
    mpeg2dec_s* mpeg;
    uint8_t* work;
    int32_t workBytes;
    uint8_t* frameBuffers[3][3];
    bool frameUsed[3];
    bool fed;       // a unit is in libmpeg2's hands
    bool atEnd;     // the sequence end code was decoded
    bool broken;    // the stream cannot be decoded here (too large)
    int64_t pts;    // stamps of the picture being decoded
    int64_t dts;
    spmpeg* player;
};

// The conversion variant from the flags word: 1 field, 2 progressive, 0 frame-field.
int32_t videoDecCscMode(uint64_t flags);
uint64_t videoDecPictureFlags(int structure, bool progressiveFrame, bool progressiveSequence);

// The picture of one field of a frame: rows pass, pass + 2, ... of the w x h picture in raw macroblocks,
// colour converted with the variant's chroma weights into w x ceil(h / 2) 32-bit pixels (red low).
void cscConvertField(const uint8_t* frame, int width, int height, int mode, int pass, uint32_t* out);

class spmpeg
{
public:
    static bool SetVideoMode(spmpegVideoMode mode);
    static bool SetScreenDimensions(const spmpegScreenDimensions& dimensions);
    static bool GetScreenDimensions(spmpegScreenDimensions& dimensions);
    static spmpegVideoMode GetVideoMode() { return s_videoMode; }

    // Creates the one player (false when one exists); too large dimensions are fatal.
    static bool CreatePlayer(spmpeg*& player);
    // Deletes it (false when none); another pointer than the player's is fatal.
    static bool DeletePlayer(spmpeg*& player);

    // Stores the file name in the player; false without one.
    static bool fmvFile(const kswString& name);
    // Plays the stored file to its end or until the callback sets skip; false when it cannot be opened.
    bool play(void (*callback)(bool& skip));

    // What the last film did (traces and tests).
    struct Record
    {
        int decoded;       // pictures decoded
        int shown;         // frames shown in both fields
        int sentSound;     // sound bytes sent to the I/O processor
        int fields;        // vertical blanks while the film played
        bool displayStarted;
        uint64_t firstFrame; // the displayed frame (counted from the program's start) the display started at
        int decodedAtStart;  // pictures decoded and sound bytes sent when the display started
        int sentAtStart;
        bool skipped;
        bool broken;       // ended at a packet past the data
        uint64_t allocations; // heap and decoder allocations between the film's set-up and its end
    };
    const Record& GetRecord() const { return m_record; }
    void MarkDisplayStart(uint64_t frame)
    {
        m_record.displayStarted = true;
        m_record.firstFrame = frame;
        m_record.decodedAtStart = videoDec.frameCount;
        m_record.sentAtStart = audioDec.totalSent;
    }
    static spmpeg* GetInstance() { return s_instance; }

    // The player's state, for the decoder and the handlers.
    bool skip = false;
    int32_t cscMode = 0;
    _Display display = {};
    VoBuf vobuf = {};
    AudioDec audioDec = {};
    VideoDec videoDec = {};
    int32_t dispStarted = 0;
    int32_t frameShown = 0;
    int32_t field = 0;
    int32_t pathBusy = 0;

    // Layout of memory blocks (bytes) for a W x H picture.
    static constexpr int c_videoDataBytes = 524288;
    static constexpr int c_videoTagBytes = 4112;
    static constexpr int c_soundRingBytes = 49152;
    static constexpr int c_packetBytes = 410624;
    static constexpr int c_iopBufferBytes = 24576;
    static constexpr int c_frames = 5;

    // Allocations made by libmpeg2 since start (none may happen while a film plays).
    static uint64_t DecoderAllocations();

    // The picture size the player was made for (W = width + marginX, H = height + marginY).
    const spmpegScreenDimensions& RequestedDimensions() const { return m_dims; }

private:
    spmpeg();
    ~spmpeg();
    spmpeg(const spmpeg&) = delete;
    spmpeg& operator=(const spmpeg&) = delete;

    bool init();
    bool readMpeg();
    void teardown();
    void trace(const char* how) const;

    static int vblankHandler(int cause);
    static int handler_endimage(int cause);
    void convertField(VoTag* tag, int pass);

    void (*m_callback)(bool& skip) = nullptr;
    bool m_result = false;
    kswString m_fileName;
    hrFile m_file;
    TimeStamp m_timeStamps[512] = {};
    pssDemuxer m_demuxer;
    Record m_record = {};
    spmpegScreenDimensions m_dims = {};
    int m_width = 0;  // W
    int m_height = 0; // H
    mpeg2dec_s* m_mpeg = nullptr;
    int m_vblankId = -1;
    int m_endImageId = -1;

    kswMemoryAlignedBlock m_workBlock, m_videoDataBlock, m_videoTagBlock, m_soundRingBlock, m_packetBlock,
        m_framesBlock, m_frameTagBlock, m_decoderStackBlock, m_idleStackBlock, m_readBufBlock, m_zeroBlock,
        m_setupPacketBlock, m_clearPacketBlock;
    uint8_t* m_work = nullptr;
    uint8_t* m_videoData = nullptr;
    uint64_t* m_videoTags = nullptr;
    uint8_t* m_soundRing = nullptr;
    uint8_t* m_packets = nullptr;
    uint8_t* m_frames = nullptr;
    VoTag* m_frameTags = nullptr;
    ReadBuf* m_readBuf = nullptr;
    uint8_t* m_zero = nullptr;
    uint64_t* m_setupPacket = nullptr;
    uint64_t* m_clearPacket = nullptr;

    static spmpeg* s_instance;
    static spmpegScreenDimensions s_screenDimensions;
    static spmpegVideoMode s_videoMode;
    static bool runOnce;

    friend bool videoCallback(void* decoder, sceMpegCbDataStr* record, void* readBuf);
// Copies len payload bytes at data (wrapping at the read ring's end) into the two pieces in order;
// the pieces hold them all.
void spmpegCopyPieces(uint8_t* const (&pieces)[2], const int (&sizes)[2], const uint8_t* data, int len,
                      const uint8_t* ringStart, int ringSize);
    friend int videoDecStep(VideoDec* video);
};

bool videoCallback(void* decoder, sceMpegCbDataStr* record, void* readBuf);
// Copies len payload bytes at data (wrapping at the read ring's end) into the two pieces in order;
// the pieces hold them all.
void spmpegCopyPieces(uint8_t* const (&pieces)[2], const int (&sizes)[2], const uint8_t* data, int len,
                      const uint8_t* ringStart, int ringSize);

void videoDecCreate(VideoDec* video, spmpeg* player, uint8_t* work, int workBytes, uint8_t* data, uint64_t* tags,
                    int units, TimeStamp* stamps, int stampCount);
// One step of the decoder thread; returns 1 when it moved (a picture decoded, input taken, a state
// reached), 0 when it waits.
int videoDecStep(VideoDec* video);
bool videoDecFlush(VideoDec* video);
bool videoDecIsFlushed(const VideoDec* video);
int32_t videoDecGetState(const VideoDec* video);
void videoDecAbort(VideoDec* video);
void videoDecDelete(VideoDec* video);
