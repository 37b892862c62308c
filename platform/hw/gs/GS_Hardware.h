#pragma once
// The console's graphics hardware as one set: DMA controller, VIF1, VU1, GIF, the graphics
// synthesiser with its local memory and privileged registers, and the vertical-blank source. The
// I/O bus reaches it through the register ranges that Install maps:
//   0x10003000-0x10003FFF  GIF, VIF0 and VIF1 registers
//   0x10008000-0x1000EFFF  DMA controller
//   0x12000000-0x12001FFF  GS privileged registers
// The synthesiser draws through the rasteriser unless a test gives it another hook. With four drawing
// threads or more (ORV_GS_THREADS) the GIF's packets run on a feeding thread of their own (GIF_Feed.h),
// which is one of the rasteriser's threads: the rasteriser has one thread fewer. The accessors below
// wait for that thread first, so that what they give sees every packet sent so far.
// Everything lives in static storage: the set exists before the heap and allocates nothing.

#include "platform/hw/dma/DMA_Controller.h"
#include "platform/hw/gif/GIF_Feed.h"
#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Raster.h"
#include "platform/hw/gs/GS_Recording.h"
#include "platform/hw/gs/GS_Synthesizer.h"
#include "platform/hw/gs/GS_VerticalBlank.h"
#include "platform/hw/vif/VIF_Unit.h"
#include "platform/hw/vu/VU_Unit.h"

class gsHardware
{
public:
    // The GIF, VIF0 and VIF1 range and the privileged range that Install maps.
    static constexpr uint32_t c_interfaceFirst = gifUnit::c_GIF_CTRL;
    static constexpr uint32_t c_interfaceLast = 0x10003FFF;
    static constexpr uint32_t c_privilegedFirst = gsPrivileged::c_PMODE;
    static constexpr uint32_t c_privilegedLast = 0x12001FFF;
    // Drawing threads from which the GIF has a feeding thread of its own.
    static constexpr uint32_t c_feedThreads = 4;

    // The console's set, created on first use.
    static gsHardware* GetInstance();

    // Maps the register ranges on the I/O bus and adds the vertical blank to the clock; once.
    static void Install();

    // Power-on state of every unit; local memory cleared, the vertical blank restarted from now.
    static void Reset();

    gsLocalMemory& Memory()
    {
        m_feed.Drain();
        return m_memory;
    }
    // The privileged registers wait for the feed's thread themselves, where it changes them.
    gsPrivileged& Privileged() { return m_privileged; }
    gsSynthesizer& Synthesizer()
    {
        m_feed.Drain();
        return m_synthesizer;
    }
    gsRasterizer& Rasterizer()
    {
        m_feed.Drain();
        return m_rasterizer;
    }
    gifUnit& Gif() { return m_gif; }
    vuUnit& Vu1() { return m_vu1; }
    vifUnit& Vif1() { return m_vif1; }
    dmaController& Dma() { return m_dma; }
    gsVerticalBlank& VerticalBlank() { return m_verticalBlank; }
    gsRecorder& Recorder()
    {
        m_feed.Drain();
        return m_recorder;
    }

private:
    class VifSink final : public dmaSink
    {
    public:
        VifSink(vifUnit& vif, gifUnit& gif) : m_vif(vif), m_gif(gif) {}
        size_t Transfer(const uint32_t* words, size_t count, uint32_t alignment) override
        {
            return m_vif.Process(words, count, alignment);
        }
        bool Stalled() const override { return m_vif.Stalled(); }
        void Stopped() override { m_gif.Flush(); }

    private:
        vifUnit& m_vif;
        gifUnit& m_gif;
    };

    class GifSink final : public dmaSink
    {
    public:
        explicit GifSink(gifUnit& gif) : m_gif(gif) {}
        size_t Transfer(const uint32_t* words, size_t count, uint32_t) override
        {
            m_gif.Process(gifUnit::c_path3, words, count / 4);
            return count;
        }
        bool Stalled() const override { return false; }
        void Stopped() override { m_gif.Flush(); }

    private:
        gifUnit& m_gif;
    };

    // GIF, VIF0 and VIF1 registers.
    class InterfaceRegisters final : public eeIoDevice
    {
    public:
        explicit InterfaceRegisters(gsHardware& hardware) : m_hardware(hardware) {}
        uint64_t Read(uint32_t address, int bytes) override;
        void Write(uint32_t address, uint64_t value, int bytes) override;
        void Reset();

    private:
        gsHardware& m_hardware;
        uint32_t m_vif0[64] = {};
    };

    gsHardware();

    gsLocalMemory m_memory;
    gsPrivileged m_privileged;
    gsSynthesizer m_synthesizer;
    gsRasterizer m_rasterizer;
    gifUnit m_gif;
    gifFeed m_feed;
    vuUnit m_vu1;
    vifUnit m_vif1;
    VifSink m_vifSink;
    GifSink m_gifSink;
    dmaController m_dma;
    gsVerticalBlank m_verticalBlank;
    InterfaceRegisters m_interfaceRegisters;
    gsRecorder m_recorder; // ORV_GS_RECORD

    static gsHardware* s_instance; // in static storage, never destroyed
};
