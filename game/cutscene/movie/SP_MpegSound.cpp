// The sound path: the demultiplexer's sound payloads into a ring, sent in kilobytes by SIF DMA to the
// looping buffer the sound processor plays.

#include "game/cutscene/movie/SP_Mpeg.h"

#include "support/KSW_Trace.h"

#include "platform/lib/EE_Kernel.h"
#include "platform/lib/IOP_Sif.h"
#include "platform/lib/IOP_SoundRemote.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr int c_unit = 1024;
constexpr uint32_t c_inputArea = 0x4000;
constexpr int c_zeroBytes = 2048;

void SetVolume(uint32_t parameter, uint32_t value)
{
    sceSdRemote(1, rSdSetParam, parameter, value);
}

// The core number is ORed into the parameter, so each value goes to the left and right master
// volume of both cores. Create opens them at 0x3FFF and delete closes them with 0.
void SetMasterVolumes(uint32_t value)
{
    for (uint32_t core = 0; core < 2; ++core)
    {
        SetVolume(SD_P_MVOLL | core, value);
        SetVolume(SD_P_MVOLR | core, value);
    }
}

int SendOne(uint32_t destination, const uint8_t* source, int bytes)
{
    // The DMA reads main memory, not the CPU's data cache, so bytes just written there must be
    // written back before the transfer starts.
    FlushCache(0);
    const sceSifDmaData transfer{source, destination, static_cast<uint32_t>(bytes), 0};
    const int id = sceSifSetDma(&transfer, 1);
    if (id == 0)
        return 0;
    // The status turns negative once the transfer is over. Waiting for that lets the caller reuse
    // the source bytes as soon as this returns.
    while (sceSifDmaStat(id) >= 0)
    {
    }
    return bytes;
}

} // namespace

bool audioDecCreate(AudioDec* audio, uint8_t* ring, int ringBytes, int iopBytes, uint8_t* zeroBlock)
{
    // The states are 0 while the sound header is collected, 1 while the IOP buffer is filled for
    // the first time, 2 while it plays and 3 when paused.
    audio->state = 0;
    audio->hdrCount = 0;
    audio->data = ring;
    audio->put = 0;
    audio->count = 0;
    audio->size = ringBytes;
    audio->totalPut = 0;
    audio->iopBuffSize = iopBytes;
    audio->iopLastPos = 0;
    audio->iopPausePos = 0;
    audio->totalSent = 0;
    audio->zero = zeroBlock;
    audio->silent = false;
    audio->reported = false;
    audio->iopBuff = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sceSifAllocIopHeap(static_cast<uint32_t>(iopBytes))));
    audio->iopZero = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sceSifAllocIopHeap(c_zeroBytes)));
    if (audio->iopBuff == 0 || audio->iopZero == 0)
    {
        // Without its buffers the film plays silent.
        if (audio->iopBuff != 0)
            sceSifFreeIopHeap(reinterpret_cast<void*>(static_cast<uintptr_t>(audio->iopBuff)));
        if (audio->iopZero != 0)
            sceSifFreeIopHeap(reinterpret_cast<void*>(static_cast<uintptr_t>(audio->iopZero)));
        // Zero addresses keep audioDecDelete from freeing the same blocks again, and the silent
        // flag makes start and send return early.
        audio->iopBuff = audio->iopZero = 0;
        audio->silent = true;
        return false;
    }
    std::memset(zeroBlock, 0, c_zeroBytes);
    SendOne(audio->iopZero, zeroBlock, c_zeroBytes);
    SetMasterVolumes(0x3FFF);
    return true;
}

void audioDecDelete(AudioDec* audio)
{
    if (audio->iopBuff != 0)
        sceSifFreeIopHeap(reinterpret_cast<void*>(static_cast<uintptr_t>(audio->iopBuff)));
    if (audio->iopZero != 0)
        sceSifFreeIopHeap(reinterpret_cast<void*>(static_cast<uintptr_t>(audio->iopZero)));
    audio->iopBuff = audio->iopZero = 0;
    SetMasterVolumes(0);
}

void audioDecStart(AudioDec* audio)
{
    if (audio->silent)
        return;
    SetVolume(SD_P_AVOLL, 0x7FFF);
    SetVolume(SD_P_AVOLR, 0x7FFF);
    // The loop covers whole kilobytes from the start of the IOP buffer, but playing begins at the
    // pause position. That is 0 after create or reset, so a first start plays from the beginning.
    sceSdRemote(1, rSdBlockTrans, 0, SD_TRANS_MODE_WRITE_FROM_LOOP, audio->iopBuff,
                static_cast<uint32_t>(audio->iopBuffSize / c_unit * c_unit),
                audio->iopBuff + static_cast<uint32_t>(audio->iopPausePos));
    audio->state = 2;
}

void audioDecPause(AudioDec* audio)
{
    audio->state = 3;
    if (audio->silent)
        return;
    SetVolume(SD_P_AVOLL, 0);
    SetVolume(SD_P_AVOLR, 0);
    const uint32_t reached = static_cast<uint32_t>(sceSdRemote(1, rSdBlockTrans, 0, SD_TRANS_MODE_STOP));
    // The stop call gives the address reached in its low 24 bits. The remainder folds the end of
    // the buffer back to its start: with a buffer of 0x6000 bytes at 0x100000, 0x106000 gives 0
    // and 0x101400 gives 0x1400.
    audio->iopPausePos = static_cast<int32_t>(((reached & 0xFFFFFF) - audio->iopBuff) % static_cast<uint32_t>(audio->iopBuffSize));
    sceSdRemote(1, rSdVoiceTrans, 0, 0, audio->iopZero, c_inputArea, c_zeroBytes);
}

// Pausing comes first because it leaves state 3 and a new pause position, both of which are
// overwritten here. The silent and reported flags are kept, so a rejected film stays silent after
// a reset and is not reported again.
void audioDecReset(AudioDec* audio)
{
    audioDecPause(audio);
    audio->state = 0;
    audio->hdrCount = 0;
    audio->put = 0;
    audio->count = 0;
    audio->totalPut = 0;
    audio->totalSent = 0;
    audio->iopLastPos = 0;
    audio->iopPausePos = 0;
}

// True once the first filling has covered the whole IOP buffer. A silent sound path sends nothing,
// so its total stays at 0 and this stays false.
bool audioDecIsPreset(const AudioDec* audio)
{
    return audio->totalSent >= audio->iopBuffSize;
}

// Offers the free space as two pieces without claiming it; audioDecEndPut then books what was
// written. In state 0 the first piece is the rest of the header store, so one payload can finish
// the header and run on into the empty ring. Later the pieces are the two sides of the wrap: size
// 8192, put 7168 and count 2048 give 1024 bytes at the end and 5120 at the start.
void audioDecBeginPut(AudioDec* audio, uint8_t** first, int* firstBytes, uint8_t** second, int* secondBytes)
{
    if (audio->state == 0)
    {
        *first = audio->hdr + audio->hdrCount;
        *firstBytes = c_pssSoundHeaderBytes - audio->hdrCount;
        *second = audio->data;
        *secondBytes = audio->size;
        return;
    }
    const int free = audio->size - audio->count;
    *first = audio->data + audio->put;
    *firstBytes = std::min(free, audio->size - audio->put);
    *second = audio->data;
    *secondBytes = free - *firstBytes;
}

void audioDecEndPut(AudioDec* audio, int bytes)
{
    if (audio->state == 0)
    {
        // The header takes its share first. While it is still incomplete it takes everything,
        // bytes becomes 0 and the ring counters below do not move.
        const int header = std::min(bytes, c_pssSoundHeaderBytes - audio->hdrCount);
        audio->hdrCount += header;
        bytes -= header;
        if (audio->hdrCount == c_pssSoundHeaderBytes)
        {
            // The state leaves 0 even for a format that is refused, because pcmCallback drops
            // payloads only when the path is silent and the header is done.
            audio->state = 1;
            pssSoundFormat format;
            const bool read = pssReadSoundHeader(audio->hdr, format);
            if (!read || format.rate != 48000 || format.channels != 2 || format.blockBytes != 512 || format.bits != 16)
            {
                if (!audio->silent && !audio->reported)
                    kswTraceOutput("spmpeg -- the film's sound is not 16-bit 48 kHz stereo in 512-byte blocks "
                                   "(rate %u, channels %u, block %u, bits %u): it plays silent\n",
                                   read ? format.rate : 0, read ? format.channels : 0,
                                   read ? format.blockBytes : 0, read ? format.bits : 0);
                audio->reported = true;
                audio->silent = true;
            }
        }
    }
    audio->put = (audio->put + bytes) % audio->size;
    audio->count += bytes;
    audio->totalPut += bytes;
}

// Joins up to two source pieces to up to two destination pieces and returns the bytes handed over.
// Sources of 3000 and 2000 bytes for areas of 2048 and 1024 are cut to 3000 and 72, then go out as
// 2048, 952 and 72.
int sendToIOP2area(uint32_t destination0, int destinationBytes0, uint32_t destination1, int destinationBytes1,
                   const uint8_t* source0, int sourceBytes0, const uint8_t* source1, int sourceBytes1)
{
    // A source larger than the destination is cut, from its second piece first.
    int excess = sourceBytes0 + sourceBytes1 - destinationBytes0 - destinationBytes1;
    if (excess > 0)
    {
        const int fromSecond = std::min(excess, sourceBytes1);
        sourceBytes1 -= fromSecond;
        sourceBytes0 -= excess - fromSecond;
    }
    const uint32_t destinations[2] = {destination0, destination1};
    const int destinationSizes[2] = {destinationBytes0, destinationBytes1};
    const uint8_t* sources[2] = {source0, source1};
    const int sourceSizes[2] = {sourceBytes0, sourceBytes1};
    int copied = 0, piece = 0, into = 0;
    for (int s = 0; s < 2; ++s)
    {
        const uint8_t* from = sources[s];
        int left = sourceSizes[s];
        while (left > 0 && piece < 2)
        {
            const int n = std::min(left, destinationSizes[piece] - into);
            if (n > 0)
            {
                SendOne(destinations[piece] + static_cast<uint32_t>(into), from, n);
                from += n;
                left -= n;
                into += n;
                copied += n;
            }
            // This also steps over a destination of size 0, where nothing was sent, so the loop
            // still moves on.
            if (into == destinationSizes[piece])
            {
                ++piece;
                into = 0;
            }
        }
    }
    return copied;
}

// Moves whole kilobytes from the ring to the IOP buffer and returns the bytes moved, or 0 when the
// state, the space or the data does not allow a send.
int audioDecSendToIOP(AudioDec* audio)
{
    if (audio->state == 0 || audio->state == 3 || audio->silent)
        return 0;
    uint32_t destinations[2] = {};
    int destinationSizes[2] = {};
    if (audio->state == 1)
    {
        destinations[0] = audio->iopBuff + static_cast<uint32_t>(audio->totalSent % audio->iopBuffSize);
        // The first filling runs once from start to end without asking for the playing position.
        // When the total reaches the buffer size no space is left until audioDecStart changes the
        // state.
        destinationSizes[0] = std::max(0, audio->iopBuffSize - audio->totalSent);
    }
    else
    {
        const uint32_t playing = static_cast<uint32_t>(sceSdRemote(1, rSdBlockTransStatus, 0)) & 0xFFFFFF;
        const int size = audio->iopBuffSize;
        // The writer at the playing position has filled the whole buffer (just after the preset, or a
        // start where it stopped): nothing is free until the position moves.
        const bool full = static_cast<int64_t>(playing) - audio->iopBuff == audio->iopLastPos;
        // The space is the distance from the writer forward to the playing position, less one
        // kilobyte, modulo the size. With size 24576, playing at offset 5000 and the writer at
        // 2048 it is 1928, which the next step rounds down to 1024.
        int space = full ? 0 : static_cast<int>((static_cast<int64_t>(playing) - audio->iopBuff + size - audio->iopLastPos - c_unit +
                                      2 * static_cast<int64_t>(size)) % size);
        space = space / c_unit * c_unit;
        destinations[0] = audio->iopBuff + static_cast<uint32_t>(audio->iopLastPos);
        // Space that passes the end of the buffer goes on at its start: size 24576, writer at
        // 23552 and space 4096 give 1024 and 3072 bytes.
        destinationSizes[0] = std::min(space, size - audio->iopLastPos);
        destinations[1] = audio->iopBuff;
        destinationSizes[1] = space - destinationSizes[0];
    }
    const int filled = audio->count / c_unit * c_unit;
    // The oldest byte lies count bytes behind put. With size 8192, put 1024 and count 3072 it is
    // at 6144, so 2048 bytes come from the end and 1024 from the start.
    const int oldest = (audio->put - audio->count + audio->size) % audio->size;
    const int head = std::min(filled, audio->size - oldest);
    if (destinationSizes[0] + destinationSizes[1] < c_unit || filled < c_unit)
        return 0;
    const int n = sendToIOP2area(destinations[0], destinationSizes[0], destinations[1], destinationSizes[1],
                                 audio->data + oldest, head, audio->data, filled - head);
    // Lowering the count frees the ring space. After an exact first filling iopLastPos is back at
    // 0, where playing starts, which is the case the full test above recognizes.
    audio->count -= n;
    audio->totalSent += n;
    audio->iopLastPos = (audio->iopLastPos + n) % audio->iopBuffSize;
    return n;
}

// Returns true when the payload is done with and false when it must be offered again; nothing has
// been changed in the latter case.
bool pcmCallback(void* decoder, sceMpegCbDataStr* record, void* readBuf)
{
    auto* audio = static_cast<AudioDec*>(decoder);
    auto* ring = static_cast<ReadBuf*>(readBuf);
    // The sound data starts 4 bytes into the payload (sub-stream byte and three more).
    if (record->len <= 4)
        return true;
    const uint8_t* ringEnd = ring->data + ring->size;
    // The payload lies in the read ring, so skipping 4 bytes can pass the ring's end and has to
    // wrap.
    const uint8_t* data = record->data + 4 >= ringEnd ? record->data + 4 - ring->size : record->data + 4;
    const int len = static_cast<int>(record->len) - 4;
    if (audio->silent && audio->state != 0)
        return true;
    uint8_t* pieces[2];
    int sizes[2];
    audioDecBeginPut(audio, &pieces[0], &sizes[0], &pieces[1], &sizes[1]);
    // A payload that does not fit waits for the ring to drain.
    if (len > sizes[0] + sizes[1])
        return false;
    spmpegCopyPieces(pieces, sizes, data, len, ring->data, ring->size);
    audioDecEndPut(audio, len);
    // This payload completed a header that was refused. Sound bytes behind the header are already
    // in the ring and are thrown away, since nothing will send them.
    if (audio->silent && audio->state != 0)
    {
        audio->put = 0;
        audio->count = 0;
    }
    return true;
}
