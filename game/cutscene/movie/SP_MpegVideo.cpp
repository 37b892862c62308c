// Video: libmpeg2 decoding into raw 8-bit macroblocks, the output ring, the two field buffers and the
// CPU colour conversion of one field per vertical blank.

#include "game/cutscene/movie/SP_Mpeg.h"

#include "platform/hw/dma/DMA_Controller.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/lib/DMA_Library.h"
#include "platform/lib/EE_Kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

extern "C" {
#include <mpeg2dec/mpeg2.h>
}

// ---- output ring

void voBufCreate(VoBuf* ring, uint8_t* frames, VoTag* tags, int count)
{
    // The frames must hold count times c_frameBytes, and the tags one entry per frame. Both belong
    // to the caller.
    ring->data = frames;
    ring->tag = tags;
    ring->size = count;
    ring->write = 0;
    ring->count = 0;
    for (int i = 0; i < count; ++i)
        ring->tag[i].status = 0;
}

void voBufReset(VoBuf* ring)
{
    ring->write = 0;
    ring->count = 0;
}

bool voBufIsFull(const VoBuf* ring)
{
    return ring->count == ring->size;
}

// Gives the frame to fill next, or null when the ring is full. The frame is not visible to the
// reader until voBufIncCount, so an abandoned picture needs no undoing.
uint8_t* voBufGetData(VoBuf* ring)
{
    return voBufIsFull(ring) ? nullptr : ring->data + static_cast<size_t>(ring->write) * VoBuf::c_frameBytes;
}

void voBufIncCount(VoBuf* ring)
{
    // Interrupts are off so that a handler cannot see the new count with the old write index;
    // voBufGetTag computes the oldest frame from both.
    DI();
    ring->tag[ring->write].status = 2;
    ++ring->count;
    ring->write = (ring->write + 1) % ring->size;
    EI();
}

VoTag* voBufGetTag(VoBuf* ring)
{
    if (ring->count == 0)
        return nullptr;
    // The oldest frame lies count places behind the write index: with 3 frames, write 1 and count
    // 2 it is frame 2.
    return &ring->tag[(ring->write - ring->count + ring->size) % ring->size];
}

// Releases the oldest frame by the count alone; the write index stays. An empty ring is left
// alone.
void voBufDecCount(VoBuf* ring)
{
    if (ring->count > 0)
        --ring->count;
}

void voBufDelete(VoBuf*) {}

// ---- colour conversion

namespace
{

// BT.601 studio range to RGB in 16.16 fixed point: luma by value, chroma by eight times the weighted
// value (the pass weights are eighths). A chroma value's three terms lie together (red, green, blue, 0),
// added as one vector.
struct ConversionTables
{
    int32_t y[256];
    // The index runs to 8 * 255 = 2040, hence 2041 rows. The alignment is required by the aligned
    // vector loads in the conversion, and rows of 16 bytes keep it for every entry.
    alignas(16) int32_t cb[2041][4];
    alignas(16) int32_t cr[2041][4];

    ConversionTables()
    {
        // Black at 16 gives 0 and white at 235 gives about 255. Values outside that range go below
        // 0 or above 255 and are clamped after the chroma is added.
        for (int v = 0; v < 256; ++v)
            y[v] = static_cast<int32_t>(std::lround(1.164384 * (v - 16) * 65536.0));
        for (int v = 0; v <= 2040; ++v)
        {
            // Undoes the factor of eight and centres the value: index 1024 is chroma 128 and
            // contributes nothing.
            const double c = v / 8.0 - 128.0;
            auto fixed = [c](double k) { return static_cast<int32_t>(std::lround(k * c * 65536.0)); };
            cb[v][0] = fixed(-0.001055);
            cb[v][1] = fixed(-0.391260);
            cb[v][2] = fixed(2.017415);
            cb[v][3] = 0;
            cr[v][0] = fixed(1.595670);
            cr[v][1] = fixed(-0.813005);
            cr[v][2] = fixed(0.001127);
            cr[v][3] = 0;
        }
    }
};

const ConversionTables& Tables()
{
    static const ConversionTables s_tables;
    return s_tables;
}

#if !defined(__SSE2__)
uint32_t Channel(int32_t value)
{
    // Adding half of 65536 before the shift rounds to the nearest integer, so 1.5, held as 98304,
    // becomes 2.
    value = (value + 32768) >> 16;
    return static_cast<uint32_t>(std::clamp(value, 0, 255));
}
#endif

// Chroma weights in eighths (row above, row below) per variant and pass: frame-field and field share
// theirs.
constexpr int c_weights[3][2][2] = {{{1, 7}, {3, 5}}, {{1, 7}, {3, 5}}, {{2, 6}, {6, 2}}};

} // namespace

// Converts one field of a macroblock frame: pass 0 takes the even lines, pass 1 the odd ones.
// Output lines are packed at width pixels each, so out needs width times the field's line count in
// words. The row stride of the source is derived from width, which must therefore be the width the
// picture was stored with.
void cscConvertField(const uint8_t* frame, int width, int height, int mode, int pass, uint32_t* out)
{
    const ConversionTables& t = Tables();
    const int mbw = width / 16;
    const int chromaHeight = height / 2;
    mode = std::clamp(mode, 0, 2);
    const size_t mbRowBytes = static_cast<size_t>(mbw) * VoBuf::c_macroblockBytes;
    // A chroma row's blue plane in macroblock column 0; red is 64 bytes on, each column 384.
    auto chromaRow = [&](int row)
    { return frame + static_cast<size_t>(row / 8) * mbRowBytes + 256 + (row % 8) * 8; };
    // With an odd height the even field has the extra line: height 5 gives 3 lines for pass 0 and
    // 2 for pass 1.
    const int fieldLines = (height - pass + 1) / 2;
    for (int y = 0; y < fieldLines; ++y)
    {
        const int r = 2 * y + pass;
        // The two chroma rows round the line and their weights.
        int upper, lower, wUpper, wLower;
        if (mode == 2)
        {
            upper = pass == 0 ? std::max(y - 1, 0) : y;
            lower = pass == 0 ? y : std::min(y + 1, chromaHeight - 1);
            wUpper = c_weights[2][pass][0];
            wLower = c_weights[2][pass][1];
        }
        else
        {
            // Interlaced chroma: the field's own rows are those of its parity.
            const int fieldRows = std::max(1, (chromaHeight - pass + 1) / 2);
            const int k = y / 2;
            const int a = (y % 2 == 0) ? std::max(k - 1, 0) : k;
            const int b = (y % 2 == 0) ? k : std::min(k + 1, fieldRows - 1);
            upper = std::min(2 * a + pass, chromaHeight - 1);
            lower = std::min(2 * b + pass, chromaHeight - 1);
            wUpper = c_weights[mode][pass][y % 2 == 0 ? 0 : 1];
            wLower = 8 - wUpper;
        }
        const uint8_t* lumaRow = frame + static_cast<size_t>(r / 16) * mbRowBytes + (r % 16) * 16;
        const uint8_t* upperRow = chromaRow(upper);
        const uint8_t* lowerRow = chromaRow(lower);
        uint32_t* line = out + static_cast<size_t>(y) * width;
        // A chroma sample for each two pixels, from the macroblock column of x.
        for (int x = 0; x < width; x += 2)
        {
            const size_t column = static_cast<size_t>(x / 16) * VoBuf::c_macroblockBytes;
            const int c = (x % 16) / 2;
            const uint8_t* luma = lumaRow + column + x % 16;
            // The weights add up to 8, so the sum stays within 0 to 2040 and is used as the table
            // index without a division.
            const int cb = wUpper * upperRow[column + c] + wLower * lowerRow[column + c];
            const int cr = wUpper * upperRow[column + 64 + c] + wLower * lowerRow[column + 64 + c];
#if defined(__SSE2__)
            // Each channel rounded from 16.16 and clamped to 0-255 by the packs' saturation (the sums lie
            // well within 16 bits once shifted).
            const __m128i chroma = _mm_add_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(t.cb[cb])),
                                                 _mm_load_si128(reinterpret_cast<const __m128i*>(t.cr[cr])));
            auto pixel = [&](int i)
            {
                const __m128i sum =
                    _mm_add_epi32(_mm_add_epi32(_mm_set1_epi32(t.y[luma[i]]), chroma), _mm_set1_epi32(32768));
                // The first pack narrows the sums to signed 16 bits and the second to unsigned
                // bytes, where negative values become 0 and those above 255 become 255.
                const __m128i halves = _mm_packs_epi32(_mm_srai_epi32(sum, 16), _mm_setzero_si128());
                const auto rgb = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
                // The fourth lane carries the luma alone: alpha takes its place.
                return (rgb & 0xFFFFFFu) | 0x80000000u;
            };
            line[x] = pixel(0);
            if (x + 1 < width)
                line[x + 1] = pixel(1);
#else
            for (int i = 0; i < 2 && x + i < width; ++i)
            {
                // Red goes into the lowest byte, then green and blue, with alpha 0x80 on top, the
                // GS value for full opacity.
                const int32_t l = t.y[luma[i]];
                line[x + i] = Channel(l + t.cb[cb][0] + t.cr[cr][0]) |
                              Channel(l + t.cb[cb][1] + t.cr[cr][1]) << 8 |
                              Channel(l + t.cb[cb][2] + t.cr[cr][2]) << 16 | 0x80000000u;
            }
#endif
        }
    }
}

// Maps picture flags to the first index of c_weights. Any structure other than 3 gives the field
// mode 1; a frame picture gives 2 if either progressive bit is set and 0 otherwise. Flags 0x98
// give 2 and 0x18 gives 0.
int32_t videoDecCscMode(uint64_t flags)
{
    const uint64_t structure = (flags >> 3) & 3;
    if (structure != 3)
        return 1;
    return (flags & (1u << 7 | 1u << 8)) != 0 ? 2 : 0;
}

// Packs the bits that videoDecCscMode reads back: the structure in bits 3 and 4, the progressive
// frame in bit 7, the progressive sequence in bit 8. The two must change together.
uint64_t videoDecPictureFlags(int structure, bool progressiveFrame, bool progressiveSequence)
{
    return static_cast<uint64_t>(structure & 3) << 3 | (progressiveFrame ? 1u << 7 : 0u) |
           (progressiveSequence ? 1u << 8 : 0u);
}

// ---- decoder

void videoDecCreate(VideoDec* video, spmpeg* player, uint8_t* work, int workBytes, uint8_t* data, uint64_t* tags,
                    int units, TimeStamp* stamps, int stampCount)
{
    // The decoder handle has to exist before this call. It is saved across the assignment, which
    // clears every other field.
    mpeg2dec_s* mpeg = video->mpeg;
    *video = VideoDec{};
    video->mpeg = mpeg;
    video->player = player;
    video->work = work;
    video->workBytes = workBytes;
    video->pts = video->dts = -1;
    mpeg2_reset(mpeg, 1);
    viBufCreate(&video->vibuf, data, tags, units, stamps, stampCount);
}

namespace
{

void SetFreeBuffer(VideoDec* video)
{
    // Hands the first unused frame to libmpeg2 and passes the address of its flag as the buffer's
    // id. videoDecStep clears the flag through that id when the library gives the buffer up. With
    // no frame unused nothing is handed over.
    for (int i = 0; i < 3; ++i)
        if (!video->frameUsed[i])
        {
            video->frameUsed[i] = true;
            mpeg2_set_buf(video->mpeg, video->frameBuffers[i], &video->frameUsed[i]);
            return;
        }
}

// The decoded picture into the output frame as raw macroblocks of the requested size at most.
void StorePicture(VideoDec* video, const mpeg2_info_t* info, uint8_t* frame)
{
    const mpeg2_sequence_t* sequence = info->sequence;
    const int mbw = video->width / 16;
    const int mbh = video->height / 16;
    // Source rows are as long as the coded sequence, while the output is packed at the possibly
    // smaller size in video, so the two strides must be kept apart.
    const int stride = static_cast<int>(sequence->width);
    const int chromaStride = static_cast<int>(sequence->chroma_width);
    uint8_t* const* planes = info->display_fbuf->buf;
    for (int my = 0; my < mbh; ++my)
        for (int mx = 0; mx < mbw; ++mx)
        {
            uint8_t* mb = frame + (static_cast<size_t>(my) * mbw + mx) * VoBuf::c_macroblockBytes;
            for (int row = 0; row < 16; ++row)
                std::memcpy(mb + row * 16, planes[0] + (my * 16 + row) * stride + mx * 16, 16);
            // Each macroblock has 256 luma bytes, then 64 blue and 64 red chroma bytes, the layout
            // cscConvertField reads.
            for (int plane = 1; plane < 3; ++plane)
                for (int row = 0; row < 8; ++row)
                    std::memcpy(mb + 256 + (plane - 1) * 64 + row * 8,
                                planes[plane] + (my * 8 + row) * chromaStride + mx * 8, 8);
        }
}

} // namespace

// Advances the decoder by at most one picture. Step 0 empties both rings, step 1 decodes, step 2
// waits until the output has been shown and step 3 is the end. The result is 1 when something
// moved and 0 when the caller has to wait for input, for a free frame or for the display.
int videoDecStep(VideoDec* video)
{
    spmpeg* player = video->player;
    switch (video->step)
    {
    case 0:
        viBufReset(&video->vibuf);
        voBufReset(&player->vobuf);
        video->step = 1;
        return 1;
    case 1:
        break;
    case 2:
        if (player->vobuf.count == 0 || player->skip)
        {
            video->state = 3;
            video->step = 3;
            return 1;
        }
        return 0;
    default:
        return 0;
    }

    // The end of the stream, an abort and an unusable sequence leave by the same way: the decoder
    // is reset, and frames already in the output ring can still be shown.
    if (video->atEnd || video->state == 1 || video->broken)
    {
        mpeg2_reset(video->mpeg, 1);
        video->step = 2;
        return 1;
    }
    // A free output frame is secured before parsing, because a parse call may deliver a picture
    // that must be stored at once.
    uint8_t* frame = voBufGetData(&player->vobuf);
    if (frame == nullptr)
        return 0;
    viBufAddDMA(&video->vibuf);
    int moved = 0;
    while (true)
    {
        const mpeg2_state_t state = mpeg2_parse(video->mpeg);
        const mpeg2_info_t* info = mpeg2_info(video->mpeg);
        switch (state)
        {
        case STATE_BUFFER:
        {
            // A request for more data means that the unit given last has been read to its end.
            // Releasing it any earlier would let the writer overwrite bytes still being parsed.
            if (video->fed)
            {
                viBufConsumeUnit(&video->vibuf);
                video->fed = false;
                moved = 1;
            }
            if (video->vibuf.dmaN == 0)
            {
                // Dry: after the flush nothing more comes, whatever the stream held.
                if (video->state == 2 && viBufCount(&video->vibuf) == 0)
                {
                    video->atEnd = true;
                    return 1;
                }
                return moved;
            }
            uint8_t* unit = video->vibuf.data + video->vibuf.dmaStart * ViBuf::c_unitBytes;
            mpeg2_buffer(video->mpeg, unit, unit + ViBuf::c_unitBytes);
            video->fed = true;
            break;
        }
        case STATE_SEQUENCE:
        {
            const mpeg2_sequence_t* sequence = info->sequence;
            const int64_t bytes = static_cast<int64_t>(sequence->width) * sequence->height;
            const int64_t chroma = static_cast<int64_t>(sequence->chroma_width) * sequence->chroma_height;
            // The work area must hold three 4:2:0 frames. At 640 by 448 one takes 286720 + 2 *
            // 71680 = 430080 bytes, so 1290240 are needed. The test comes before any plane pointer
            // is set.
            if (3 * (bytes + 2 * chroma) > video->workBytes || sequence->width == 0 || sequence->height == 0)
            {
                video->broken = true;
                return 1;
            }
            for (int i = 0; i < 3; ++i)
            {
                uint8_t* base = video->work + i * (bytes + 2 * chroma);
                video->frameBuffers[i][0] = base;
                video->frameBuffers[i][1] = base + bytes;
                video->frameBuffers[i][2] = base + bytes + chroma;
                video->frameUsed[i] = false;
            }
            mpeg2_custom_fbuf(video->mpeg, 1);
            // With custom buffers libmpeg2 wants two frames at the sequence header, and a further
            // one for each picture, which STATE_PICTURE supplies.
            SetFreeBuffer(video);
            SetFreeBuffer(video);
            const spmpegScreenDimensions& dims = player->RequestedDimensions();
            // The size is cut down to whole macroblocks and limited to the coded picture, so
            // StorePicture does not read beyond the planes. A requested width of 650 becomes 640.
            video->width = std::min<int>(static_cast<int>(sequence->width), (dims.width + dims.marginX) / 16 * 16);
            video->height = std::min<int>(static_cast<int>(sequence->height), (dims.height + dims.marginY) / 16 * 16);
            video->flags = videoDecPictureFlags(3, false, (sequence->flags & SEQ_FLAG_PROGRESSIVE_SEQUENCE) != 0);
            break;
        }
        case STATE_PICTURE:
        {
            SetFreeBuffer(video);
            // The stamps of the packet the picture starts in.
            const int position = video->vibuf.dmaStart * ViBuf::c_unitBytes + ViBuf::c_unitBytes -
                                 mpeg2_getpos(video->mpeg);
            TimeStamp stamp;
            // The position is the end of the current unit less the bytes not yet parsed. In the
            // last unit it can equal the ring size, which the remainder turns into 0.
            viBufGetTs(&video->vibuf, position % video->vibuf.buffSize, &stamp);
            video->pts = stamp.pts;
            video->dts = stamp.dts;
            break;
        }
        case STATE_SLICE:
        case STATE_END:
        case STATE_INVALID_END:
        {
            // The discarded buffer may be the one displayed below. Its pixels stay intact because
            // no buffer is handed out again before StorePicture has copied them.
            if (info->discard_fbuf != nullptr)
                *static_cast<bool*>(info->discard_fbuf->id) = false;
            if (state != STATE_SLICE)
                video->atEnd = true;
            // Pictures arrive in display order, so a slice end may have nothing to show yet. The
            // last picture can come together with the end state and is stored before the next step
            // shuts down.
            if (info->display_fbuf != nullptr && info->display_picture != nullptr && info->sequence != nullptr &&
                video->width > 0 && video->height > 0)
            {
                const mpeg2_picture_t* picture = info->display_picture;
                // A second display picture means the frame was coded as two fields; structure 1
                // then selects the field chroma mode.
                const int structure = info->display_picture_2nd != nullptr ? 1 : 3;
                video->flags = videoDecPictureFlags(structure, (picture->flags & PIC_FLAG_PROGRESSIVE_FRAME) != 0,
                                                    (info->sequence->flags & SEQ_FLAG_PROGRESSIVE_SEQUENCE) != 0);
                player->cscMode = videoDecCscMode(video->flags);
                // The copy must be finished before voBufIncCount makes the frame visible to the
                // reader.
                StorePicture(video, info, frame);
                ++video->frameCount;
                voBufIncCount(&player->vobuf);
                return 1;
            }
            if (video->atEnd)
                return 1;
            break;
        }
        default:
            break;
        }
    }
}

// Appends the end code and pads the last unit so that the decoder receives the tail. Returns false
// with nothing written when fewer than 4 bytes are free, so the call can be repeated later.
bool videoDecFlush(VideoDec* video)
{
    static const uint8_t c_endCode[4] = {0x00, 0x00, 0x01, 0xB7};
    uint8_t* pieces[2];
    int sizes[2];
    viBufBeginPut(&video->vibuf, &pieces[0], &sizes[0], &pieces[1], &sizes[1]);
    if (sizes[0] + sizes[1] < 4)
        return false;
    // The code may straddle the ring's end: with 1 byte left there, 1 goes to the first piece and
    // 3 to the second.
    const int head = std::min(4, sizes[0]);
    std::memcpy(pieces[0], c_endCode, static_cast<size_t>(head));
    if (head < 4)
        std::memcpy(pieces[1], c_endCode + head, static_cast<size_t>(4 - head));
    viBufEndPut(&video->vibuf, 4);
    viBufFlush(&video->vibuf);
    // Changing the state only from 0 keeps an abort or a finished state in force. State 2 lets
    // videoDecStep treat an empty ring as the end and not as a wait.
    if (video->state == 0)
        video->state = 2;
    return true;
}

bool videoDecIsFlushed(const VideoDec* video)
{
    // Every picture out of the decoder's hands and shown.
    return viBufCount(&video->vibuf) == 0 && video->step >= 2 && video->player->vobuf.count == 0;
}

int32_t videoDecGetState(const VideoDec* video)
{
    return video->state;
}

// Takes effect at the next videoDecStep, which sees state 1 while decoding and goes on to the
// waiting step.
void videoDecAbort(VideoDec* video)
{
    video->state = 1;
}

// Empties the input ring and resets the decoder; the libmpeg2 handle itself is not closed here.
void videoDecDelete(VideoDec* video)
{
    viBufDelete(&video->vibuf);
    mpeg2_reset(video->mpeg, 1);
}
