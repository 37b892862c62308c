// The read ring, the video input ring with its time stamps, and the video payload callback.

#include "game/cutscene/movie/SP_Mpeg.h"

#include <algorithm>
#include <cstring>

// Keeps the film's bytes in rings described by a write position or start unit and a fill count, so
// the other end is computed and not stored. Writers ask for space with a begin call, copy, and
// commit with the end call. The video callback moves payloads from the read ring to the video ring
// and records their time stamps by ring position. viBufAddDMA then turns the committed bytes into
// whole units, which the decoder takes from the front and releases one at a time.
void readBufCreate(ReadBuf* buffer)
{
    buffer->put = 0;
    buffer->count = 0;
    buffer->size = ReadBuf::c_size;
}

void readBufDelete(ReadBuf*) {}

// The count returned is all the free space, including any part that lies beyond the wrap at the
// start of the ring.
int readBufBeginPut(ReadBuf* buffer, uint8_t** pointer)
{
    *pointer = buffer->data + buffer->put;
    return buffer->size - buffer->count;
}

int readBufEndPut(ReadBuf* buffer, int bytes)
{
    const int committed = std::clamp(bytes, 0, buffer->size - buffer->count);
    buffer->put = (buffer->put + committed) % buffer->size;
    buffer->count += committed;
    return committed;
}

// The pointer is left untouched when the ring is empty, so the returned count has to be checked
// first. The count may include bytes beyond the wrap.
int readBufBeginGet(ReadBuf* buffer, uint8_t** pointer)
{
    if (buffer->count != 0)
        *pointer = buffer->data + (buffer->put - buffer->count + buffer->size) % buffer->size;
    return buffer->count;
}

int readBufEndGet(ReadBuf* buffer, int bytes)
{
    const int released = std::clamp(bytes, 0, buffer->count);
    buffer->count -= released;
    return released;
}

namespace
{

// DMA tags: word 0 holds the quadword count and the id (bits 28-30), word 1 the address.
constexpr uint64_t c_tagEnd = 0, c_tagNext = 2, c_tagRef = 3;

// A tag takes two 64-bit words. A reference to 128 quadwords has 0x30000080 in word 0.
void SetTag(uint64_t* tag, uint64_t id, uint64_t quadwords, const void* address)
{
    tag[0] = quadwords | id << 28;
    tag[1] = reinterpret_cast<uintptr_t>(address);
}

// The C++ remainder keeps the sign of the value, so -1 with size 8 would stay -1; here it becomes
// 7, a valid index.
int Modulo(int value, int size)
{
    return ((value % size) + size) % size;
}

} // namespace

// The tag array needs room for units + 1 tags, because viBufReset writes one behind the last unit.
// The sizes and pointers must be set before that call, which uses them. The byte total is cleared
// here and survives a later reset.
void viBufCreate(ViBuf* ring, uint8_t* data, uint64_t* tags, int units, TimeStamp* stamps, int stampCount)
{
    ring->data = data;
    ring->tag = tags;
    ring->n = units;
    ring->buffSize = units * ViBuf::c_unitBytes;
    ring->ts = stamps;
    ring->nTs = stampCount;
    viBufReset(ring);
    ring->totalBytes = 0;
}

void viBufReset(ViBuf* ring)
{
    ring->dmaStart = 0;
    ring->dmaN = 0;
    ring->readBytes = 0;
    ring->isActive = 1;
    ring->countTs = 0;
    ring->wtTs = 0;
    for (int i = 0; i < ring->nTs; ++i)
        ring->ts[i] = TimeStamp{-1, -1, 0, 0};
    // The extra tag carries no data and leads the chain from the last unit back to the first.
    SetTag(ring->tag + 2 * ring->n, c_tagNext, 0, ring->tag);
}

void viBufBeginPut(ViBuf* ring, uint8_t** first, int* firstBytes, uint8_t** second, int* secondBytes)
{
    const int start = ((ring->dmaStart + ring->dmaN) * ViBuf::c_unitBytes + ring->readBytes) % ring->buffSize;
    // Two units are held back from the writer. With 8 units of 2048 bytes, 3 of them queued and
    // 100 loose bytes, 3 * 2048 - 100 = 6044 bytes are free.
    const int free = std::max(0, (ring->n - 2 - ring->dmaN) * ViBuf::c_unitBytes - ring->readBytes);
    *first = ring->data + start;
    if (start + free > ring->buffSize)
    {
        *firstBytes = ring->buffSize - start;
        *second = ring->data;
        *secondBytes = free - *firstBytes;
    }
    else
    {
        *firstBytes = free;
        *second = nullptr;
        *secondBytes = 0;
    }
}

void viBufEndPut(ViBuf* ring, int bytes)
{
    ring->readBytes += bytes;
    ring->totalBytes += bytes;
}

// Queues the whole units among the loose bytes; the remainder stays in readBytes for a later call.
// The write position does not move, since dmaN grows by what readBytes loses.
int viBufAddDMA(ViBuf* ring)
{
    if (ring->isActive == 0)
        return 0;
    const int k = ring->readBytes / ViBuf::c_unitBytes;
    ring->readBytes %= ViBuf::c_unitBytes;
    if (k > 0)
    {
        // The unit before the new ones goes on to them; the last new one ends the chain.
        if (ring->dmaN > 0)
        {
            const int before = Modulo(ring->dmaStart + ring->dmaN - 1, ring->n);
            SetTag(ring->tag + 2 * before, c_tagRef, ViBuf::c_unitBytes / 16,
                   ring->data + before * ViBuf::c_unitBytes);
        }
        for (int i = 0; i < k; ++i)
        {
            const int unit = (ring->dmaStart + ring->dmaN + i) % ring->n;
            SetTag(ring->tag + 2 * unit, i + 1 == k ? c_tagEnd : c_tagRef, ViBuf::c_unitBytes / 16,
                   ring->data + unit * ViBuf::c_unitBytes);
        }
        ring->dmaN += k;
    }
    return 1;
}

void viBufConsumeUnit(ViBuf* ring)
{
    if (ring->dmaN == 0)
        return;
    ring->dmaStart = (ring->dmaStart + 1) % ring->n;
    --ring->dmaN;
}

// Rounds the loose bytes up to a full unit so that the next viBufAddDMA also queues the tail. A
// count that is already whole, or 0, stays as it is.
void viBufFlush(ViBuf* ring)
{
    ring->readBytes = (ring->readBytes + ViBuf::c_unitBytes - 1) / ViBuf::c_unitBytes * ViBuf::c_unitBytes;
}

int viBufCount(const ViBuf* ring)
{
    return ring->dmaN * ViBuf::c_unitBytes + ring->readBytes;
}

// Takes the range of a new payload away from older stamps whose bytes it replaces, starting with
// the oldest. An entry at 1000 with 500 bytes, met by a payload at 900 with 300, loses 200 bytes
// and becomes 1200 with 300.
void viBufModifyPts(ViBuf* ring, const TimeStamp& stamp)
{
    int index = Modulo(ring->wtTs - ring->countTs, ring->nTs);
    // The total is fixed before the walk because countTs drops whenever an entry is used up.
    for (int walked = 0, total = ring->countTs; walked < total && stamp.len != 0; ++walked)
    {
        TimeStamp& entry = ring->ts[index];
        if (entry.len == 0)
            break;
        const int distance = Modulo(entry.pos - stamp.pos, ring->buffSize);
        if (stamp.len <= distance)
            break;
        const int d = std::min(entry.len, stamp.len - distance);
        entry.pos = (entry.pos + d) % ring->buffSize;
        entry.len -= d;
        if (entry.len == 0)
        {
            entry = TimeStamp{-1, -1, 0, 0};
            ring->countTs = std::max(0, ring->countTs - 1);
        }
        index = (index + 1) % ring->nTs;
    }
}

int viBufPutTs(ViBuf* ring, const TimeStamp& stamp)
{
    if (ring->countTs == ring->nTs)
        return 0;
    // A payload without stamps still covers old ring positions, so the trimming comes before the
    // test that leaves it unrecorded.
    viBufModifyPts(ring, stamp);
    if (stamp.pts < 0 && stamp.dts < 0)
        return 1;
    ring->ts[ring->wtTs] = stamp;
    ++ring->countTs;
    ring->wtTs = (ring->wtTs + 1) % ring->nTs;
    return 1;
}

void viBufGetTs(ViBuf* ring, int32_t position, TimeStamp* stamp)
{
    stamp->pts = -1;
    stamp->dts = -1;
    int index = Modulo(ring->wtTs - ring->countTs, ring->nTs);
    for (int i = 0; i < ring->countTs; ++i, index = (index + 1) % ring->nTs)
    {
        TimeStamp& entry = ring->ts[index];
        // The modulo makes ranges across the ring's end work: in a ring of 8192 bytes, position
        // 100 is 292 bytes into an entry that starts at 8000. An entry of length 0 cannot match.
        if (Modulo(position - entry.pos, ring->buffSize) < entry.len)
        {
            stamp->pts = entry.pts;
            stamp->dts = entry.dts;
            // The stamps are handed out once; a second picture starting in the same payload gets
            // -1.
            entry.pts = -1;
            entry.dts = -1;
            ring->countTs = std::max(0, ring->countTs - 1);
            return;
        }
    }
}

void viBufDelete(ViBuf* ring)
{
    ring->dmaN = 0;
    ring->readBytes = 0;
}

// Source and destination may each wrap, at different places. With 300 of 1000 bytes before the
// ring's end and pieces of 500 and 800, the copies are 300, 200 and 500. The caller must have
// checked that the pieces hold len bytes, because what does not fit is left out.
void spmpegCopyPieces(uint8_t* const (&pieces)[2], const int (&sizes)[2], const uint8_t* data, int len,
                      const uint8_t* ringStart, int ringSize)
{
    const int head = std::min<int>(len, static_cast<int>(ringStart + ringSize - data));
    const uint8_t* sources[2] = {data, ringStart};
    const int sourceSizes[2] = {head, len - head};
    int piece = 0, into = 0;
    for (int s = 0; s < 2; ++s)
    {
        const uint8_t* from = sources[s];
        int left = sourceSizes[s];
        while (left > 0 && piece < 2)
        {
            const int n = std::min(left, sizes[piece] - into);
            std::memcpy(pieces[piece] + into, from, static_cast<size_t>(n));
            from += n;
            left -= n;
            into += n;
            if (into == sizes[piece])
            {
                ++piece;
                into = 0;
            }
        }
    }
}

bool videoCallback(void* decoder, sceMpegCbDataStr* record, void* readBuf)
{
    auto* video = static_cast<VideoDec*>(decoder);
    auto* ring = static_cast<ReadBuf*>(readBuf);
    const int len = static_cast<int>(record->len);
    if (len == 0)
        return true;
    uint8_t* pieces[2];
    int sizes[2];
    viBufBeginPut(&video->vibuf, &pieces[0], &sizes[0], &pieces[1], &sizes[1]);
    // A payload that does not fit waits for the decoder to make room.
    if (len > sizes[0] + sizes[1])
        return false;
    spmpegCopyPieces(pieces, sizes, record->data, len, ring->data, ring->size);
    // The stamp's position is where the payload's first byte went, taken from the piece pointer
    // obtained before the commit.
    viBufPutTs(&video->vibuf, TimeStamp{record->pts, record->dts,
                                        static_cast<int32_t>(pieces[0] - video->vibuf.data), len});
    viBufEndPut(&video->vibuf, len);
    return true;
}
