// The frame cycle of the console render device: two display-list buffers, closing and kicking a
// list at each frame start, the wait for it, the interrupt handlers, the frame pipeline and the
// DMA memory service with its deferred release.

#include "render/device/SP_ConsoleText.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderScheme.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/ps2/SP_PS2DebugOverlays.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Processor.h"
#include "support/KSW_Time.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/dma/DMA_Controller.h"
#include "platform/hw/dma/DMA_Walker.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/vif/VIF_Unit.h"
#include "platform/lib/DMA_Library.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/GS_Library.h"

#include <cstdio>
#include <cstring>

// Builds, sends and retires the display lists the console draws from, with two buffers so that one
// list is written while DMA reads the other. BeginFrame drives the cycle: it waits for the last
// list and, if switched on, a vertical blank, shows the drawn frame, frees deferred memory, then
// kicks the newest list and opens the other buffer. EndFrame adds the overlay and passes the frame
// on. Display settings travel through m_stage: 1 being built, 2 complete, 3 in DMA, 4 drawn, 5
// shown. The interrupt handlers report through globals the wait loops poll. InitialiseDMABuffers
// must run before the first BeginFrame.
std::atomic<uint32_t> g_displayRefreshCount{0};
// Holds 2 until the first vertical blank; after that spPS2Internal_VSyncCallback stores 0 or 1
// from the field bit.
std::atomic<int32_t> g_displayFieldType{2};
bool g_ps2VerticalBlankLost = false;
std::atomic<bool> g_VIF1Finished{true};
std::atomic<uint64_t> g_dmaEndTime{0};
uint64_t g_dmaStartTime = 0;
// Set when a list is closed and cleared once its frame has moved on to stage 4, so it can still be
// true after g_VIF1Finished has become true.
bool g_isDMAInProgress = false;
// Goes up in BeginFrame and picks the list buffer and the pending-memory list by its lowest bit.
// g_newFrameCount goes up in EndFrame instead, so it counts completed frames.
uint32_t FrameCount = 0;
uint32_t g_newFrameCount = 0;
uint8_t* drawList0 = nullptr;
uint8_t* drawList1 = nullptr;
spPS2_DMABufferConfiguration g_ps2DMABufferConfiguration;
spPS2_FrameInfoHistory g_ps2FrameInfoHistory;
float g_ps2DMATime = 0.0f;

bool g_ps2SaveScreenCaptureToFile = false;
bool g_ps2UseAlphaGlobals = false;
float g_ps2GlobalAlphaFadeStart = 10.0f;
float g_ps2GlobalAlphaFadeEnd = 1000.0f;
bool g_ps2UseFogGlobals = false;
float g_ps2GlobalFogNear = 8.0f;
float g_ps2GlobalFogFar = 1000.0f;
uint32_t g_ps2GlobalFogColor = 0xFFFF0000u;

namespace
{

constexpr uint32_t c_fillPattern = 0xBEEFF00Du;
// Room past each buffer for the end packet of a list whose writers ran to its very end.
constexpr uint32_t c_guardBytes = 64;
// Longest wait on the hardware before it counts as hung: two seconds of processor cycles.
constexpr uint64_t c_waitLimitCycles = 2 * ee::c_cpuCyclesPerSecond;
// DMA: VIF1 source chain, tags transferred, start.
constexpr uint32_t c_chcrChainStart = 0x145;
constexpr uint32_t c_ctrlCycleStealing = 2;
constexpr uint32_t c_statChannel1 = 2;
constexpr uint32_t c_vifStopStall = 8;
constexpr uint32_t c_endTagId = 7;

int s_captureCount = 0;

uint64_t HardwareTimer()
{
    return kswProcessor::GetClock();
}

// Cycles since start on the 32-bit counter.
uint64_t CyclesSince(uint32_t start)
{
    // The subtraction is cut to 32 bits, so a counter that wraps during the wait still gives the
    // right span: start 0xFFFFFFF0 and now 0x10 give 32. A span of 2^32 cycles or more would be
    // read too short, so wait limits must stay below that.
    return static_cast<uint32_t>(kswProcessor::GetClock() - start);
}

// Overwrites the next stage, so whatever was there must have moved on first. The settings are
// copied and stay behind in the old stage; its frame number alone is cleared. The highest call
// uses from = 4, so both arrays need six entries.
void MoveStage(spPS2FrameStage* stage, uint32_t* frame, int from)
{
    stage[from + 1] = stage[from];
    frame[from + 1] = frame[from];
    frame[from] = 0;
}

} // namespace

// List buffers.

void InitialiseDMABuffers()
{
    spPS2_DMABufferConfiguration& config = g_ps2DMABufferConfiguration;
    const int size = kswMemoryManager::GetPartitionSize(kswMemoryManager::MemoryType_RenderDMA);
    // Gives each list half of the partition, counted in 4-byte words: a size of 1048576 gives
    // 131072 words, or 524288 bytes per list. The guard bytes are added on top and are not part of
    // m_words.
    config.m_words = (size / 64) * 64 / 8;
    const uint32_t bytes = static_cast<uint32_t>(config.m_words) * 4;
    uint8_t* lists[2];
    for (int i = 0; i < 2; ++i)
    {
        if (config.m_block[i] == nullptr)
            config.m_block[i] = new kswMemoryAlignedBlock;
        config.m_block[i]->SetAllocateHigh(true);
        lists[i] = static_cast<uint8_t*>(config.m_block[i]->Allocate(bytes + c_guardBytes, 64));
        auto* words = reinterpret_cast<uint32_t*>(lists[i]);
        for (uint32_t w = 0; w < (bytes + c_guardBytes) / 4; ++w)
            words[w] = c_fillPattern;
    }
    drawList0 = lists[0];
    drawList1 = lists[1];
    spPS2Internal_CloseDisplayList();
    // Start out idle, finished and not in progress, so that the first wait returns at once.
    g_VIF1Finished = true;
    g_isDMAInProgress = false;
}

void ReleaseDMABuffers()
{
    // The open list lies inside one of these blocks, so it is closed before they are deleted.
    spPS2Internal_CloseDisplayList();
    for (kswMemoryAlignedBlock*& block : g_ps2DMABufferConfiguration.m_block)
    {
        delete block;
        block = nullptr;
    }
    drawList0 = nullptr;
    drawList1 = nullptr;
}

// Ends the list that is open, if there is one, starts its DMA when kick is true, and opens the
// other buffer for the new frame. The caller must already have waited for the previous transfer
// and raised FrameCount, since the buffer opened here is the one that transfer was reading.
void BeginDisplayListDmaTransfer(bool kick)
{
    if (startVU1Task != nullptr)
    {
        uint8_t* write = spPS2_GetCurrentVU1Task();
        const int64_t size = currentVU1TaskEnd - startVU1Task;
        const int64_t used = write + c_ps2DisplayListEndPacketBytes - startVU1Task;
        // Writers that advanced the pointer themselves may have left it past the buffer: test before
        // the end packet goes in, so nothing lands beyond the guard.
        if (used > size + static_cast<int64_t>(c_guardBytes) || write < startVU1Task)
            KSW_FATAL("DMA list overflow: used %dK maximum %dK\n", static_cast<int>(used / 1024),
                      static_cast<int>(size / 1024));
        // The first word carries the tag id in its top four bits: 0x70000000 >> 28 is 7, the
        // c_endTagId that spPS2Internal_VIF1InterruptHandler looks for before it reports the list
        // finished.
        const uint32_t endPacket[4] = {0x70000000u, 0x00000000u, 0x93000000u, 0x00000000u};
        std::memcpy(write, endPacket, sizeof(endPacket));
        spPS2_SetCurrentVU1Task(write + c_ps2DisplayListEndPacketBytes);
        // Writes the data cache back to memory. DMA reads memory and not the cache, so without
        // this it could fetch stale list data; it must follow the last write to the list and
        // precede the start.
        FlushCache(0);
        // A list that ran into the guard still fits its end packet there, but it has exceeded its
        // buffer and is reported here. The earlier test catches lists that would have written
        // beyond the guard.
        if (used > size)
            KSW_FATAL("DMA list overflow: used %dK maximum %dK\n", static_cast<int>(used / 1024),
                      static_cast<int>(size / 1024));
        g_dmaStartTime = HardwareTimer();
        if (kick && spPerformanceManager::GetSwitch(spPerformanceSwitch_PushBufferExecute))
        {
            // Cleared before the channel starts. If it were cleared afterwards, the end interrupt
            // of a short list could come first and its result would be wiped out, leaving the next
            // wait to run into its limit.
            g_VIF1Finished = false;
            ee::IoWrite32(dmaController::c_D_CTRL,
                          ee::IoRead32(dmaController::c_D_CTRL) | c_ctrlCycleStealing);
            // Writing a 1 to a channel's status bit clears it, so a completion left over from the
            // previous transfer is not taken for this one.
            ee::IoWrite32(dmaController::c_D_STAT, c_statChannel1);
            // With a zero count the channel begins by fetching the tag at D1_TADR, not by
            // transferring leftover data. The CHCR write sets it going, so it comes last.
            ee::IoWrite32(dmaController::c_D1_QWC, 0);
            ee::IoWrite32(dmaController::c_D1_TADR, ee::DmaAddress(startVU1Task));
            ee::IoWrite32(dmaController::c_D1_CHCR, c_chcrChainStart);
        }
    }
    // An odd FrameCount builds in drawList0 and an even one in drawList1. At the start of frame 7,
    // frame 6's list in drawList1 has just been closed, and drawList0, last used by frame 5, is
    // free again.
    uint8_t* next = (FrameCount & 1) != 0 ? drawList0 : drawList1;
    spPS2Internal_OpenDisplayList(next, static_cast<uint32_t>(g_ps2DMABufferConfiguration.m_words) * 4);
    // Set even when nothing was kicked. g_VIF1Finished is then still true, so the next wait passes
    // straight through and the frame still advances through the stages.
    g_isDMAInProgress = true;
}

// The device whose frame pipeline the waits advance.
namespace
{

spRenderDevice_PlayStation2* s_pipelineDevice = nullptr;

} // namespace

void spRenderDevice_PlayStation2::AdvanceFinishedList()
{
    // Both the wait and GetFramePipelineStatus come here, and whichever is first after the list
    // ends makes the move. Clearing the flag stops a second move, which would overwrite the frame
    // number in stage 4 with the 0 left in stage 3.
    if (g_isDMAInProgress && g_VIF1Finished)
    {
        MoveStage(m_stage, m_stageFrame, 3);
        g_isDMAInProgress = false;
    }
}

void spRenderDevice_PlayStation2::SetPipelineDevice(spRenderDevice_PlayStation2* device)
{
    s_pipelineDevice = device;
}

void WaitForDisplayListDmaToFinish()
{
    g_profiler.SwitchToTask(spPS2ProfileTask_WaitForDMA);
    const bool inProgress = g_isDMAInProgress;
    const uint32_t start = kswProcessor::GetClock();
    while (inProgress && !g_VIF1Finished)
    {
        // The interrupt handlers run at wait points on the host, so this call is what lets
        // g_VIF1Finished change; an empty loop would spin until the time limit.
        ee::IdleWait();
        if (CyclesSince(start) > c_waitLimitCycles)
            KSW_FATAL(
                "WaitForDisplayListDmaToFinish() -- the display list has not finished after two seconds "
                "(D1_CHCR %08X D1_TADR %08X VIF1_STAT %08X)",
                ee::IoRead32(dmaController::c_D1_CHCR), ee::IoRead32(dmaController::c_D1_TADR),
                ee::IoRead32(vifUnit::c_VIF1_STAT));
    }
    // With no device registered there are no stages to move, so the in-progress flag is simply
    // cleared.
    if (s_pipelineDevice != nullptr)
        s_pipelineDevice->AdvanceFinishedList();
    else if (g_isDMAInProgress && g_VIF1Finished)
        g_isDMAInProgress = false;
}

// Interrupt handlers. On the host they run on the main thread at its wait points, with interrupts
// still enabled, so there is nothing to re-enable on the way out.

int spPS2Internal_VSyncCallback(int)
{
    const uint32_t csr = ee::IoRead32(gsPrivileged::c_CSR);
    g_displayRefreshCount.fetch_add(1);
    g_displayFieldType = (csr & gsPrivileged::c_csrField) != 0 ? 1 : 0;
    return 0;
}

int spPS2Internal_VIF1InterruptHandler(int)
{
    (void)ee::IoRead32(vifUnit::c_VIF1_STAT);
    // An address that does not resolve leaves the tag at 0, which does not match the end tag, so
    // the interrupt is not taken as the end of the list.
    const uint32_t tadr = ee::IoRead32(dmaController::c_D1_TADR);
    uint32_t tag = 0;
    if (const uint8_t* p = dmaMemory::Resolve(tadr, 4))
        std::memcpy(&tag, p, 4);
    if ((tag >> 28) == c_endTagId && !g_VIF1Finished)
    {
        // The end time is stored before the flag, so code that sees the list finished also finds
        // its end time. The test on g_VIF1Finished keeps a repeated interrupt from moving that
        // time.
        g_dmaEndTime = HardwareTimer();
        g_VIF1Finished = true;
    }
    // VIF1 stalls when it raises an interrupt. The stall is cancelled whatever the tag was, or the
    // rest of the list would not be processed.
    ee::IoWrite32(vifUnit::c_VIF1_FBRST, c_vifStopStall);
    return 0;
}

// Pending DMA memory.

spPS2_PendingDMAMemory::~spPS2_PendingDMAMemory()
{
    FreeAll();
    delete[] m_blocks;
}

// Takes ownership of the block, which must be the pointer that new[] returned and not the aligned
// one handed to users, because FreeAll passes it to delete[]. The table starts at 64 entries and
// doubles when full.
void spPS2_PendingDMAMemory::Append(uint32_t* block)
{
    if (m_count == m_capacity)
    {
        const int capacity = m_capacity == 0 ? 64 : m_capacity * 2;
        auto** blocks = new uint32_t*[capacity];
        if (m_count > 0)
            std::memcpy(blocks, m_blocks, sizeof(uint32_t*) * static_cast<size_t>(m_count));
        delete[] m_blocks;
        m_blocks = blocks;
        m_capacity = capacity;
    }
    m_blocks[m_count++] = block;
}

void spPS2_PendingDMAMemory::FreeAll()
{
    for (int i = 0; i < m_count; ++i)
        delete[] m_blocks[i];
    // The table itself is kept, so later frames can refill it without allocating again.
    m_count = 0;
}

// DMA memory service.

uint32_t spPS2Internal_DMAMemPadBytes(uintptr_t address)
{
    // Moves an address to 16 bytes past a 128-byte boundary. For a remainder of 48 the pad is 80 +
    // 16 = 96, and 48 + 96 = 144 = 128 + 16. The pad is at least 16 bytes, which leaves room for
    // the word stored in front of the block.
    return static_cast<uint32_t>((128 - address % 128) % 128 + 16);
}

uint32_t* spRenderDevice_PlayStation2::AllocDMAMemWords(int words, spPS2_DMAMemAlignType align)
{
    if (words < 0)
        return nullptr;
    switch (align)
    {
    case spPS2_DMAMemAlign_Plain:
        return new uint32_t[static_cast<size_t>(words)];
    case spPS2_DMAMemAlign_Quadword:
    {
        // The 32 extra words cover the largest pad when new[] returns a 16-byte aligned address:
        // 112 + 16 = 128 bytes.
        uint32_t* raw = new uint32_t[static_cast<size_t>(words) + 32];
        const uint32_t pad = spPS2Internal_DMAMemPadBytes(reinterpret_cast<uintptr_t>(raw));
        uint32_t* result = raw + pad / 4;
        // Keeps the distance back to the raw block in words, 24 for a pad of 96 bytes. FreeDMAMem
        // subtracts it to recover the pointer for delete[], so users must not write in front of
        // their block.
        result[-1] = pad / 4;
        return result;
    }
    default:
        return nullptr;
    }
}

// The align type must be the one given to AllocDMAMemWords: it decides whether the word before the
// block is read as an offset. A null block is ignored.
void spRenderDevice_PlayStation2::FreeDMAMem(uint32_t* block, spPS2_DMAMemAlignType align)
{
    if (block == nullptr)
        return;
    uint32_t* raw = block;
    if (align == spPS2_DMAMemAlign_Quadword)
        raw = block - block[-1];
    // While the device runs, a list still being built or read may refer to the block, so it is
    // queued and BeginFrame deletes it later.
    if (IsRunning())
        m_currentPending->Append(raw);
    else
        delete[] raw;
}

// Frame pipeline and display target.

spFramePipelineStatus spRenderDevice_PlayStation2::GetFramePipelineStatus()
{
    // Done first so that a list which has ended since the last wait is already reported in stage
    // 4.
    AdvanceFinishedList();
    spFramePipelineStatus status;
    status.m_unavailable = 0;
    for (int i = 0; i < spFramePipelineStatus::c_stageCount; ++i)
        status.m_frameNumber[i] = m_stageFrame[i];
    status.m_displayRefreshCount = g_displayRefreshCount;
    status.m_displayFieldType = static_cast<uint32_t>(g_displayFieldType.load());
    return status;
}

void spRenderDevice_PlayStation2::SetDisplayTarget(spFrameBuffer* target)
{
    spRenderDeviceBase::SetDisplayTarget(target);
    // Stage 1 belongs to the frame being built, so frames further along keep the display settings
    // they were completed with.
    spPS2FrameStage& stage = m_stage[1];
    const spPS2DeviceServices& services = GetServices();
    if (target != nullptr && services.getDisplayEnvironment != nullptr)
    {
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        services.getDisplayEnvironment(target, stage.m_displayEnvironment, offsetX, offsetY);
        stage.m_hasDisplayEnvironment = 1;
        const uint64_t display1 = stage.m_displayEnvironment.display1;
        // The offsets are in unmagnified pixels while DX and DY count magnified units, so each
        // offset is multiplied by the factor, which is stored less one. With magh 3 and offsetX 2,
        // DX grows by 8. The factors from display1 serve both registers.
        const int magh = static_cast<int>((display1 >> 23) & 15);
        const int magv = static_cast<int>((display1 >> 27) & 3);
        for (uint64_t* display : {&stage.m_displayEnvironment.display1, &stage.m_displayEnvironment.display2})
        {
            int64_t dx = static_cast<int64_t>(*display & 0xFFF);
            int64_t dy = static_cast<int64_t>((*display >> 12) & 0x7FF);
            // The mask keeps the result within its field, 12 bits for DX and 11 for DY, so an
            // overflow wraps and does not spill into the neighbouring bits. Magnification and
            // size, above bit 22, are left as they were.
            dx = (dx + static_cast<int64_t>(offsetX * static_cast<float>(magh + 1))) & 0xFFF;
            dy = (dy + static_cast<int64_t>(offsetY * static_cast<float>(magv + 1))) & 0x7FF;
            *display =
                (*display & ~0x7FFFFFull) | static_cast<uint64_t>(dx) | (static_cast<uint64_t>(dy) << 12);
        }
        stage.m_displayTarget = target;
    }
    else
    {
        stage.m_hasDisplayEnvironment = 0;
    }
    stage.m_displayMode = GetDisplayMode();
}

void spRenderDevice_PlayStation2::SetRenderScheme(spRenderScheme* scheme)
{
    m_currentRenderScheme = scheme != nullptr ? scheme : m_defaultRenderScheme;
    // Frames already on their way lose their display environment, so BeginFrame passes null to the
    // hardware for them.
    for (int i = 2; i <= 4; ++i)
        m_stage[i].m_hasDisplayEnvironment = 0;
    if (m_currentRenderScheme != nullptr)
        SetDisplayMode(m_currentRenderScheme->GetDisplayMode());
}

// The frame bracket.

void spRenderDevice_PlayStation2::BeginFrame()
{
    spRenderDeviceBase::BeginFrame();
    const spPS2DeviceServices& services = GetServices();
    if (services.resetTextureRegionStatistics != nullptr)
        services.resetTextureRegionStatistics();

    // Must come before the buffer and the pending memory are reused below, since DMA may be
    // reading both until then. It also brings the finished frame to stage 4, which is shown
    // further down.
    WaitForDisplayListDmaToFinish();

    g_ps2DMATime = static_cast<float>(static_cast<uint32_t>(g_dmaEndTime - g_dmaStartTime)) /
                   static_cast<float>(ee::c_cpuCyclesPerSecond);

    g_profiler.SwitchToTask(spPS2ProfileTask_WaitForVerticalBlank);
    if (spPerformanceManager::GetSwitch(spPerformanceSwitch_WaitForVerticalBlank))
    {
        // A wait that ran long (a slow host) counts as failed only when no blank came in it either. Once
        // failed, later frames (the fatal-error screen) do not wait for the blank again.
        const uint32_t refresh = g_displayRefreshCount;
        const uint32_t start = kswProcessor::GetClock();
        // The count is sampled after the DMA wait, so a blank that passed during that wait does
        // not satisfy this one; the loop needs a fresh blank.
        while (!g_ps2VerticalBlankLost && g_displayRefreshCount == refresh)
        {
            ee::IdleWait();
            if (g_displayRefreshCount == refresh && CyclesSince(start) > c_waitLimitCycles)
            {
                g_ps2VerticalBlankLost = true;
                KSW_FATAL("spRenderDevice_PlayStation2::BeginFrame() -- no vertical blank for two seconds");
            }
        }
    }

    int width = 0;
    int height = 0;
    int signal = 0;
    int nonInterlaced = 0;
    DecodeDisplayMode(m_stage[4].m_displayMode, width, height, signal, nonInterlaced);
    spPS2Internal_ResetGraphicsIfNeeded(signal);

    // Shows the frame in stage 4 right after the blank when that wait is on. The stage moves to 5
    // afterwards, so the order of these two steps matters.
    spPS2Internal_SetHardwareDisplayEnvironment(
        m_stage[4].m_hasDisplayEnvironment != 0 ? &m_stage[4].m_displayEnvironment : nullptr);

    ++FrameCount;
    MoveStage(m_stage, m_stageFrame, 4);

    if (g_ps2SaveScreenCaptureToFile)
    {
        // The number rises even when there is no frame buffer to save, so file numbers can have
        // gaps. The request is cleared below and gives one capture.
        ++s_captureCount;
        char name[32];
        std::snprintf(name, sizeof(name), "SpindleCapture%02d.tga", s_captureCount);
        spFrameBuffer* frameBuffer =
            m_currentRenderScheme != nullptr ? m_currentRenderScheme->GetFrameBuffer(0) : nullptr;
        if (frameBuffer != nullptr && services.saveFrameBuffer != nullptr)
            services.saveFrameBuffer(frameBuffer, name);
        else if (frameBuffer != nullptr)
            frameBuffer->SaveToFile(name);
        g_ps2SaveScreenCaptureToFile = false;
    }

    spPS2_FrameInfoHistory& history = g_ps2FrameInfoHistory;
    const uint32_t now = g_displayRefreshCount;
    // The records form a ring filled downwards, newest at m_index. If record 3 holds count 100 and
    // the count is now 102, record 3 gets a length of 2 and record 2 becomes the new entry with
    // 102 and 0. Index 0 wraps to the last record.
    const uint32_t refreshes = now - history.m_record[history.m_index][0];
    const int previous = history.m_index;
    history.m_index = history.m_index == 0 ? spPS2_FrameInfoHistory::c_records - 1 : history.m_index - 1;
    history.m_record[history.m_index][0] = now;
    history.m_record[history.m_index][1] = 0;
    history.m_record[previous][1] = refreshes;

    // Memory freed in frame 5 goes to list 1. Frame 5's display list is kicked at the start of
    // frame 6 and waited for at the start of frame 7, where list 1 comes round again and can be
    // emptied.
    m_currentPending = &m_pending[(FrameCount & 1) != 0 ? 1 : 0];
    m_currentPending->FreeAll();

    // Overwrites stage 1 with stage 0, so a display target set between EndFrame and this point is
    // lost; it has to be set after this move.
    MoveStage(m_stage, m_stageFrame, 0);

    spPerformanceManager::SetCounter(6, static_cast<float>(FrameCount));
    spPerformanceManager::SetCounter(7, static_cast<float>(refreshes) * g_ps2RefreshPeriod);
    UpdatePerformanceCounters(g_ps2DMATime);
    g_profiler.StartSamplingPeriod();

    // g_newFrameCount is 0 and 1 in the first two frames, so nothing is kicked there. The third
    // BeginFrame kicks the list built during the second frame.
    BeginDisplayListDmaTransfer(g_newFrameCount >= 2);
    MoveStage(m_stage, m_stageFrame, 2);

    g_profiler.SwitchToTask(spPS2ProfileTask_RenderCPU);
    InitialiseRenderStateArray();
    SetAlphaEnv();

    SetRenderState(spRenderState_StateBlockMode, 0);
    SetRenderState(spRenderState_FrameBufferWriteMask, static_cast<int>(0xFFFFFFFFu));
    SetRenderState(spRenderState_TextureBlendMode, 0);
    SetRenderState(spRenderState_TextureFilterMode, 1);
    SetRenderState(spRenderState_PixelBlendMode, 0);

    if (m_currentRenderScheme != nullptr)
        m_currentRenderScheme->BeginFrame();

    // The cast makes the comparison unsigned, so a negative startup count would become a huge
    // number and hold the clear back.
    if (g_newFrameCount >= static_cast<uint32_t>(g_ps2StartupSequenceFrameCount))
        ClearViewport(spClearFlag_Colour | spClearFlag_Depth, g_ps2ScreenBackgroundColor, 1.0f, 0);

    // Applied after the scheme's BeginFrame, so these values replace any that it set for the same
    // items.
    if (g_ps2UseAlphaGlobals)
    {
        SetRenderValue(spRenderValue_AlphaFadeStart, g_ps2GlobalAlphaFadeStart);
        SetRenderValue(spRenderValue_AlphaFadeEnd, g_ps2GlobalAlphaFadeEnd);
        SetRenderOption(spRenderOption_DistanceAlphaFade, g_ps2AlphaFadeEnabled);
    }
    if (g_ps2UseFogGlobals)
    {
        SetRenderValue(spRenderValue_FogStart, g_ps2GlobalFogNear);
        SetRenderValue(spRenderValue_FogEnd, g_ps2GlobalFogFar);
        SetRenderState(spRenderState_FogColor, static_cast<int>(g_ps2GlobalFogColor));
    }

    spPS2Internal_SetDefaultRegisters_PRMODE_PRMODECONT();

    // The VU1 dispatcher's debug mode: -1 runs no shader; bit 1 drops the clipped triangles, bit 0
    // the unclipped ones.
    int32_t debugMode = -1;
    if (spPerformanceManager::GetSwitch(spPerformanceSwitch_VertexPipelineExecute))
    {
        debugMode = 0;
        if (!spPerformanceManager::GetSwitch(spPerformanceSwitch_TriangleClippedRender))
            debugMode |= 2;
        if (!spPerformanceManager::GetSwitch(spPerformanceSwitch_TriangleUnclippedRender))
            debugMode |= 1;
    }
    // With clipped triangles switched off and unclipped ones on, the mode is 2; with both off it
    // is 3. Switching off vertex execution gives -1 whatever the other two say.
    spShaderManager::SetVertexShaderDebugMode(debugMode);
}

void spRenderDevice_PlayStation2::EndFrame()
{
    // The scheme finishes before the device information is drawn, so the overlay goes on top of
    // its picture.
    if (m_currentRenderScheme != nullptr)
        m_currentRenderScheme->EndFrame();

    g_profiler.SwitchToTask(spPS2ProfileTask_EndFrame);
    g_currentViewport.depthLayer = 0;

    spFrameBuffer* target = m_stage[1].m_displayTarget;
    const spPS2DeviceServices& services = GetServices();
    if (target != nullptr)
    {
        if (services.frameBufferBeginFrame != nullptr)
            services.frameBufferBeginFrame(target);
        g_consoleText = static_cast<spxConsoleText*>(m_consoleText);
        RenderDeviceInformation(*this);
        if (services.frameBufferEndFrame != nullptr)
            services.frameBufferEndFrame(target);
    }

    MoveStage(m_stage, m_stageFrame, 1);
    // Stored after stage 1 has moved on and before the count rises. If the count is 5, the next
    // BeginFrame carries 5 into stage 1, and it reaches stage 3 one BeginFrame later.
    m_stageFrame[0] = g_newFrameCount;

    spRenderDeviceBase::EndFrame();
    g_profiler.SwitchToTask(spPS2ProfileTask_GameCPU);
    ++g_newFrameCount;
}
