#include "game/cutscene/movie/SP_Mpeg.h"

#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include "platform/hw/dma/DMA_Controller.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_VerticalBlank.h"
#include "platform/lib/DMA_Library.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/IOP_Sif.h"
#include "platform/lib/IOP_SoundRemote.h"

#include <cstdlib>
#include <cstring>

extern "C" {
#include <mpeg2dec/mpeg2.h>
}

spmpeg* spmpeg::s_instance = nullptr;
spmpegScreenDimensions spmpeg::s_screenDimensions = {-1, -1, 0, 0};
spmpegVideoMode spmpeg::s_videoMode = -1;
bool spmpeg::runOnce = false;

namespace
{

constexpr uint32_t c_black = 0x80000000u;
constexpr int c_readUnit = ReadBuf::c_unitBytes;
constexpr int c_minimumPictures = 11;
constexpr int c_fieldBufferAlignment = 32;

uint64_t s_decoderAllocations = 0;

void* CountedMalloc(unsigned bytes, mpeg2_alloc_t)
{
    ++s_decoderAllocations;
    // libmpeg2 wants 64-byte alignment for its buffers and frees them through the hook below.
    void* block = nullptr;
    return posix_memalign(&block, 64, bytes) == 0 ? block : nullptr;
}

int CountedFree(void* block)
{
    std::free(block);
    return 1;
}

uint64_t GifTag(uint32_t loops, bool end, uint32_t registers)
{
    return loops | (end ? 1ull << 15 : 0) | static_cast<uint64_t>(registers) << 60;
}

// Sends quadwords of a GIF packet on DMA channel 2 in normal mode and waits for it.
void SendGif(const uint64_t* packet, uint32_t quadwords)
{
    ee::IoWrite32(dmaController::c_D2_MADR, ee::DmaAddress(packet));
    ee::IoWrite32(dmaController::c_D2_QWC, quadwords);
    ee::IoWrite32(dmaController::c_D2_CHCR, 0x101);
    sceGsSyncPath(0, 0);
}

int CeilDiv(int value, int unit)
{
    return (value + unit - 1) / unit;
}

void dispCreate(spmpeg& player, int w, int h, int mode)
{
    _Display& d = player.display;
    player.dispStarted = player.frameShown = player.field = player.pathBusy = 0;
    d.fbp[0] = 0;
    d.fbp[1] = CeilDiv(w, 64) * 64 * (CeilDiv(h, c_fieldBufferAlignment) * c_fieldBufferAlignment) / 2048;
    d.width = w;
    d.height = h;
    g_ps2GraphicsHardwareStateUnknown = true;
    sceGsResetGraph(0, SCE_GS_INTERLACE, mode, SCE_GS_FIELD);
    const spmpegScreenDimensions& dims = player.RequestedDimensions();
    sceGsSetDefDispEnv(&d.env, gs::PSMCT32, dims.width, h - dims.marginY, 0, mode == SCE_GS_NTSC ? 0 : 10);
    d.env.dispfb.DBX = static_cast<uint64_t>(dims.marginX);
    d.env.dispfb.DBY = static_cast<uint64_t>(dims.marginY);
    d.env.dispfb.FBW = static_cast<uint64_t>(CeilDiv(w, 64));
    sceGsPutDispEnv(&d.env);
    sceGsResetPath();
}

void dispShow(spmpeg& player, int buffer)
{
    player.display.env.dispfb.FBP = static_cast<uint64_t>(player.display.fbp[buffer]);
    sceGsPutDispEnv(&player.display.env);
}

void startDisplay(spmpeg& player)
{
    while (sceGsSyncV(0) == 1)
    {
    }
    player.dispStarted = 1;
    player.MarkDisplayStart(gsDisplayedFrames());
}

void endDisplay(spmpeg& player)
{
    player.dispStarted = 0;
}

void WriteFinish(uint64_t* packet)
{
    packet[0] = GifTag(1, true, 1);
    packet[1] = 0xE; // A+D
    packet[2] = 0;
    packet[3] = gs::FINISH;
    SendGif(packet, 2);
}

} // namespace

uint64_t spmpeg::DecoderAllocations()
{
    return s_decoderAllocations;
}

bool spmpeg::SetVideoMode(spmpegVideoMode mode)
{
    s_videoMode = mode;
    return true;
}

bool spmpeg::SetScreenDimensions(const spmpegScreenDimensions& dimensions)
{
    s_screenDimensions = dimensions;
    return true;
}

bool spmpeg::GetScreenDimensions(spmpegScreenDimensions& dimensions)
{
    dimensions = s_screenDimensions;
    return true;
}

bool spmpeg::CreatePlayer(spmpeg*& player)
{
    if (s_screenDimensions.width < 0 && s_screenDimensions.height < 0)
    {
        if (s_videoMode == SCE_GS_NTSC)
            s_screenDimensions = c_spmpegDefaultDimensionsNTSC;
        else if (s_videoMode == SCE_GS_PAL)
            s_screenDimensions = c_spmpegDefaultDimensionsPAL;
        else
            KSW_FATAL("spmpeg::CreatePlayer() -- neither screen dimensions nor a video mode are set");
    }
    if (s_screenDimensions.width + s_screenDimensions.marginX > SPMPEG_MAXBUFFERWIDTH)
        KSW_FATAL("spmpeg::CreatePlayer() -- Requested horizontal screen dimensions are too large for static "
                  "buffer: use a smaller screen size or increase SPMPEG_MAXBUFFERWIDTH in vobuf");
    if (s_screenDimensions.height + s_screenDimensions.marginY > SPMPEG_MAXBUFFERHEIGHT)
        KSW_FATAL("spmpeg::CreatePlayer() -- Requested vertical screen dimensions are too large for static "
                  "buffer: use a smaller screen size or increase SPMPEG_MAXBUFFERHEIGHT in vobuf");
    if (s_screenDimensions.width < 16 || s_screenDimensions.height < 16 || s_screenDimensions.marginX < 0 ||
        s_screenDimensions.marginY < 0)
        KSW_FATAL("spmpeg::CreatePlayer() -- screen dimensions %dx%d (margins %d, %d) are too small",
                  s_screenDimensions.width, s_screenDimensions.height, s_screenDimensions.marginX,
                  s_screenDimensions.marginY);
    if (s_instance != nullptr)
        return false;
    s_instance = new spmpeg;
    player = s_instance;
    return true;
}

bool spmpeg::DeletePlayer(spmpeg*& player)
{
    if (s_instance == nullptr)
        return false;
    if (player != s_instance)
        KSW_FATAL("Poniter to fmvPlayer not pointing to instance of player\n");
    s_screenDimensions = {-1, -1, 0, 0};
    s_videoMode = -1;
    delete s_instance;
    s_instance = nullptr;
    return true;
}

bool spmpeg::fmvFile(const kswString& name)
{
    if (s_instance == nullptr)
        return false;
    s_instance->m_fileName = name;
    return true;
}

spmpeg::spmpeg() : m_dims(s_screenDimensions)
{
    m_width = m_dims.width + m_dims.marginX;
    m_height = m_dims.height + m_dims.marginY;
    auto take = [](kswMemoryAlignedBlock& block, uint32_t bytes) {
        void* memory = block.Allocate(bytes, 64);
        std::memset(memory, 0, bytes);
        return static_cast<uint8_t*>(memory);
    };
    const int workBytes = m_width * m_height * 9 / 2 + 5992;
    m_work = take(m_workBlock, static_cast<uint32_t>(workBytes));
    m_videoData = take(m_videoDataBlock, c_videoDataBytes);
    m_videoTags = reinterpret_cast<uint64_t*>(take(m_videoTagBlock, c_videoTagBytes));
    m_soundRing = take(m_soundRingBlock, c_soundRingBytes);
    m_packets = take(m_packetBlock, c_frames * c_packetBytes);
    m_frames = take(m_framesBlock, c_frames * VoBuf::c_frameBytes);
    m_frameTags = reinterpret_cast<VoTag*>(take(m_frameTagBlock, 340));
    take(m_decoderStackBlock, 16384);
    take(m_idleStackBlock, 2048);
    m_readBuf = reinterpret_cast<ReadBuf*>(take(m_readBufBlock, sizeof(ReadBuf)));
    m_zero = take(m_zeroBlock, 2048);
    m_setupPacket = reinterpret_cast<uint64_t*>(take(m_setupPacketBlock, 320));
    m_clearPacket = reinterpret_cast<uint64_t*>(take(m_clearPacketBlock, 320));

    // The decoder and its chunk buffer are made once, with the player.
    mpeg2_malloc_hooks(CountedMalloc, CountedFree);
    m_mpeg = mpeg2_init();
    if (m_mpeg == nullptr)
        KSW_FATAL("spmpeg::spmpeg() -- the video decoder cannot be made");
    videoDec.mpeg = m_mpeg;

    sceSifInitRpc(0);
    sceSifInitIopHeap();
    if (!runOnce)
    {
        kswLoadIrxModule_PlayStation2("libsd.irx", nullptr);
        kswLoadIrxModule_PlayStation2("sdrdrv.irx", nullptr);
        runOnce = true;
    }
}

spmpeg::~spmpeg()
{
    mpeg2_close(m_mpeg);
}

namespace
{

void dispClear(spmpeg& player, uint64_t* packet, uint32_t colour)
{
    const _Display& d = player.display;
    const int bottom = 3 * d.height + 64 * CeilDiv(d.height, c_fieldBufferAlignment);
    // A sprite over both field buffers in context 1 (set up by dispCreate's packet).
    packet[0] = GifTag(4, true, 1);
    packet[1] = 0xE;
    packet[2] = 0x106;
    packet[3] = gs::PRIM;
    packet[4] = 0;
    packet[5] = gs::XYZ2;
    const uint64_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF, a = colour >> 24;
    packet[6] = r | g << 8 | b << 16 | a << 24 | 0x3F800000ull << 32;
    packet[7] = gs::RGBAQ;
    packet[8] = static_cast<uint64_t>(d.width * 16) | static_cast<uint64_t>(bottom * 16) << 16;
    packet[9] = gs::XYZ2;
    SendGif(packet, 5);
}

void dispSetUp(spmpeg& player, uint64_t* packet)
{
    const _Display& d = player.display;
    const uint64_t fbw = static_cast<uint64_t>(CeilDiv(d.width, 64));
    const uint64_t bottom = static_cast<uint64_t>(3 * d.height + 64 * CeilDiv(d.height, c_fieldBufferAlignment));
    packet[0] = GifTag(6, true, 1);
    packet[1] = 0xE;
    const uint64_t writes[6][2] = {
        {1, gs::PRMODECONT},
        {fbw << 16 | static_cast<uint64_t>(gs::PSMCT32) << 24, gs::FRAME_1},
        {0, gs::TEST_1},
        {static_cast<uint64_t>(d.width - 1) << 16 | bottom << 48, gs::SCISSOR_1},
        {0, gs::XYOFFSET_1},
        {5, gs::CLAMP_1},
    };
    for (int i = 0; i < 6; ++i)
    {
        packet[2 + 2 * i] = writes[i][0];
        packet[3 + 2 * i] = writes[i][1];
    }
    SendGif(packet, 7);
}

} // namespace

bool spmpeg::init()
{
    if (!m_file.Open(m_fileName, g_kswUseFinalMedia ? "rbs" : "rb"))
        return false;
    sceGsSyncV(0);
    dispCreate(*this, m_width, m_height / 2, s_videoMode == SCE_GS_NTSC ? SCE_GS_NTSC : SCE_GS_PAL);
    dispSetUp(*this, m_setupPacket);
    dispClear(*this, m_clearPacket, c_black);

    readBufCreate(m_readBuf);
    videoDecCreate(&videoDec, this, m_work, m_width * m_height * 9 / 2 + 5992, m_videoData, m_videoTags,
                   c_videoDataBytes / ViBuf::c_unitBytes, m_timeStamps, 512);
    sceSdRemoteInit();
    sceSdRemote(1, rSdInit, 0);
    if (!audioDecCreate(&audioDec, m_soundRing, c_soundRingBytes, c_iopBufferBytes, m_zero))
        kswTraceOutput("spmpeg::init() -- no I/O processor memory for the sound: \"%s\" plays silent\n",
                       m_fileName.c_str());
    m_demuxer.ClearStreams();
    m_demuxer.AddStream(pssStreamKind_Video, 0, videoCallback, &videoDec, m_readBuf);
    m_demuxer.AddStream(pssStreamKind_Pcm, 0, pcmCallback, &audioDec, m_readBuf);
    for (int i = 0; i < c_frames; ++i)
        m_frameTags[i].packet = m_packets + i * c_packetBytes;
    voBufCreate(&vobuf, m_frames, m_frameTags, c_frames);

    m_vblankId = AddIntcHandler(INTC_VBLANK_S, vblankHandler, 0);
    EnableIntc(INTC_VBLANK_S);
    ee::IoWrite64(gsPrivileged::c_CSR, gsPrivileged::c_csrFinish);
    const uint64_t imr = host::GsPrivilegedRegister(gsPrivileged::c_IMR);
    ee::IoWrite64(gsPrivileged::c_IMR, imr & ~(static_cast<uint64_t>(gsPrivileged::c_csrFinish) << 8));
    m_endImageId = AddIntcHandler(INTC_GS, handler_endimage, 0);
    EnableIntc(INTC_GS);
    return true;
}

void spmpeg::convertField(VoTag* tag, int pass)
{
    // The conversion runs on the CPU at the blank: the packets' block holds the converted field.
    const int w = videoDec.width, h = videoDec.height;
    const int index = static_cast<int>(tag - vobuf.tag);
    const uint8_t* frame = vobuf.data + static_cast<size_t>(index) * VoBuf::c_frameBytes;
    if (w > 0 && h > 1)
    {
        // The field into the buffer not shown: buffer 1 starts whole 32-line rows below buffer 0.
        auto* pixels = reinterpret_cast<uint32_t*>(m_packets);
        cscConvertField(frame, w, h, cscMode, pass, pixels);
        const int y = pass == 0 ? 0 : CeilDiv(display.height, c_fieldBufferAlignment) * c_fieldBufferAlignment;
        sceGsLoadImage load;
        sceGsSetDefLoadImage(&load, 0, CeilDiv(display.width, 64), gs::PSMCT32, 0, y, w, h / 2);
        sceGsExecLoadImage(&load, reinterpret_cast<const u_long128*>(pixels));
    }
    WriteFinish(m_clearPacket);
}

int spmpeg::vblankHandler(int)
{
    spmpeg* player = s_instance;
    if (player == nullptr)
        return 0;
    ++player->m_record.fields;
    player->field = static_cast<int32_t>((host::GsPrivilegedRegister(gsPrivileged::c_CSR) >> 13) & 1);
    if (player->dispStarted == 0)
        return 0;
    player->pathBusy = sceGsSyncPath(1, 0);
    if (player->pathBusy != 0)
        return 0;
    VoTag* tag = voBufGetTag(&player->vobuf);
    if (tag == nullptr)
        return 0;
    if (player->field == 1 && tag->status == 2)
    {
        dispShow(*player, 1);
        tag->status = 1;
        player->convertField(tag, 0);
    }
    else if (player->field == 0 && tag->status == 1)
    {
        dispShow(*player, 0);
        tag->status = 0;
        player->frameShown = 1;
        player->convertField(tag, 1);
    }
    return 0;
}

int spmpeg::handler_endimage(int)
{
    spmpeg* player = s_instance;
    ee::IoWrite64(gsPrivileged::c_CSR, gsPrivileged::c_csrFinish);
    if (player != nullptr && player->frameShown != 0)
    {
        voBufDecCount(&player->vobuf);
        ++player->m_record.shown;
        player->frameShown = 0;
    }
    return 0;
}

bool spmpeg::play(void (*callback)(bool& skip))
{
    m_result = true;
    skip = false;
    m_callback = callback;
    m_record = Record{};
    if (!init())
    {
        kswTraceOutput("spmpeg::play() -- \"%s\" cannot be opened\n", m_fileName.c_str());
        return false;
    }
    const uint64_t allocations = kswMemoryAllocator::GetRequestCount() + s_decoderAllocations;
    readMpeg();
    m_record.allocations = kswMemoryAllocator::GetRequestCount() + s_decoderAllocations - allocations;

    dispClear(*this, m_clearPacket, c_black);
    readBufDelete(m_readBuf);
    voBufDelete(&vobuf);
    DisableIntc(INTC_GS);
    RemoveIntcHandler(INTC_GS, m_endImageId);
    RemoveIntcHandler(INTC_VBLANK_S, m_vblankId);
    m_endImageId = m_vblankId = -1;
    videoDecDelete(&videoDec);
    audioDecDelete(&audioDec);
    m_file.Close();
    m_record.decoded = videoDec.frameCount;
    m_record.skipped = skip;
    kswTraceOutput("spmpeg::play() -- \"%s\": %d pictures decoded, %d shown from displayed frame %llu, %d sound "
                   "bytes sent, %d fields%s%s\n",
                   m_fileName.c_str(), m_record.decoded, m_record.shown,
                   static_cast<unsigned long long>(m_record.firstFrame), m_record.sentSound, m_record.fields,
                   m_record.skipped ? ", skipped" : "", m_record.broken ? ", cut short" : "");
    return m_result;
}

bool spmpeg::readMpeg()
{
    const int fileSize = m_file.Size();
    int toRead = fileSize;
    int toDemux = fileSize;
    int offset = 0; // file offset of the next byte to demultiplex
    bool started = false;
    while (!skip && toDemux >= 5 && videoDecGetState(&videoDec) != 3)
    {
        m_callback(skip);
        if (skip && videoDec.frameCount >= c_minimumPictures)
        {
            endDisplay(*this);
            audioDecPause(&audioDec);
            videoDecAbort(&videoDec);
            dispClear(*this, m_clearPacket, c_black);
        }
        int moved = 0;
        uint8_t* put = nullptr;
        if (toRead > 0 && readBufBeginPut(m_readBuf, &put) >= c_readUnit)
        {
            const int n = m_file.Read(put, 1, c_readUnit);
            if (m_file.LastError() != hrFileError_None || n <= 0)
            {
                // Read failure: stopped as if skipped (the tray wait of the console has no host form).
                kswTraceOutput("spmpeg::readMpeg() -- \"%s\" cannot be read at offset %d (error %d)\n",
                               m_fileName.c_str(), fileSize - toRead, m_file.LastError());
                endDisplay(*this);
                audioDecPause(&audioDec);
                videoDecAbort(&videoDec);
                dispClear(*this, m_clearPacket, c_black);
                skip = true;
                break;
            }
            toRead -= readBufEndPut(m_readBuf, n);
            moved = 1;
        }
        moved |= videoDecStep(&videoDec);
        uint8_t* get = nullptr;
        const int filled = readBufBeginGet(m_readBuf, &get);
        if (filled > 0)
        {
            const int taken = m_demuxer.Demux(get, filled, m_readBuf->data, m_readBuf->size);
            readBufEndGet(m_readBuf, taken);
            toDemux -= taken;
            offset += taken;
            moved |= taken > 0 ? 1 : 0;
            if (m_demuxer.LastResult() == pssDemuxer::Result_End)
                toDemux = 0;
            else if (taken == 0 && toRead == 0 && m_demuxer.LastResult() == pssDemuxer::Result_More &&
                     m_demuxer.Needed() > filled)
            {
                kswTraceOutput("spmpeg::readMpeg() -- \"%s\": the packet at offset %d runs past the file's end\n",
                               m_fileName.c_str(), offset);
                m_record.broken = true;
                toDemux = 0;
            }
        }
        const int sent = audioDecSendToIOP(&audioDec);
        m_record.sentSound += sent;
        moved |= sent > 0 ? 1 : 0;
        const bool stalled = moved == 0 && m_demuxer.LastResult() == pssDemuxer::Result_Blocked;
        if (!started && ((voBufIsFull(&vobuf) && (audioDecIsPreset(&audioDec) || audioDec.silent)) || stalled))
        {
            startDisplay(*this);
            audioDecStart(&audioDec);
            started = true;
        }
        else if (moved == 0)
            sceGsSyncV(0);
    }

    // Drain: the input's end goes to the decoder; what is decoded is shown before the film ends.
    while (!videoDecFlush(&videoDec))
        if (videoDecStep(&videoDec) == 0)
            sceGsSyncV(0);
    // With the input over, the display starts at the usual condition, or once the decoder can give no
    // more frames (its stream decoded, or all five frames waiting for sound that will not fill the buffer).
    while (!videoDecIsFlushed(&videoDec) && videoDecGetState(&videoDec) != 3 && !skip)
    {
        m_callback(skip);
        m_record.sentSound += audioDecSendToIOP(&audioDec);
        const int moved = videoDecStep(&videoDec);
        if (!started && videoDecGetState(&videoDec) != 1 &&
            ((voBufIsFull(&vobuf) && (audioDecIsPreset(&audioDec) || audioDec.silent)) || videoDec.step >= 2 ||
             moved == 0))
        {
            startDisplay(*this);
            audioDecStart(&audioDec);
            started = true;
        }
        else if (moved == 0)
            sceGsSyncV(0);
    }
    // The last picture's fields are shown for a field each before the screen is cleared: its second has
    // no next picture to bring it up.
    if (!skip && m_record.shown > 0 && dispStarted != 0)
    {
        sceGsSyncV(0);
        dispShow(*this, 1);
        sceGsSyncV(0);
    }
    endDisplay(*this);
    audioDecReset(&audioDec);
    return true;
}
