#pragma once
// A fixture for the VU1 side of the console device: a fresh graphics model whose primitives are
// recorded (and rasterised), an open display list in main memory that Send closes, walks through
// DMA, VIF1, VU1 and the GIF, and opens again, and the microcode manager shut down after each test.

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_Shader.h"

#include "platform/host/EE_Memory.h"
#include "platform/host/HOST_Image.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/hw/gs/GS_Report.h"

#include "tests/platform/hw/gs/GS_TestHelpers.h"
#include "tools/GS_TestScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace spTest
{

// Records every primitive and hands it on to the rasteriser.
class RecordingRasterHook final : public gsDrawHook
{
public:
    void Draw(gsSynthesizer& gs, const gsPrimitive& primitive) override
    {
        m_primitives.push_back(primitive);
        gsHardware::GetInstance()->Rasterizer().Draw(gs, primitive);
    }
    std::vector<gsPrimitive> m_primitives;
};

// The frame the VU1 pictures are drawn into: 320 x 224 32-bit at page 0, 24-bit depth, and a 16 x 16
// texture.
constexpr uint32_t c_width = 320;
constexpr uint32_t c_height = 224;
constexpr uint32_t c_depthBlock = 35 * 32;
constexpr uint32_t c_textureBlock = 70 * 32;

// Greater depth is nearer, alpha blends over the frame, and the texture (16 x 16 texels) is modulated
// by the vertex colours; the picture is centred on the projection's centre.
inline void SetVU1DrawingEnvironment(const std::vector<uint32_t>& texture)
{
    gsScene::Packet p;
    sceGsFrame frame = {};
    frame.FBW = c_width / 64;
    frame.PSM = gs::PSMCT32;
    sceGsZbuf zbuf = {};
    zbuf.ZBP = c_depthBlock / 32;
    zbuf.PSM = gs::PSMZ24 & 15;
    sceGsXyoffset offset = {};
    offset.OFX = (2048 - c_width / 2) * 16;
    offset.OFY = (2048 - c_height / 2) * 16;
    sceGsScissor scissor = {};
    scissor.SCAX1 = c_width - 1;
    scissor.SCAY1 = c_height - 1;
    p.Upload(c_textureBlock, 1, gs::PSMCT32, 16, 16, texture);
    p.Registers({{gs::FRAME_1, gsRegisterValue(frame)},
                 {gs::ZBUF_1, gsRegisterValue(zbuf)},
                 {gs::XYOFFSET_1, gsRegisterValue(offset)},
                 {gs::SCISSOR_1, gsRegisterValue(scissor)},
                 {gs::PRMODECONT, 1},
                 {gs::COLCLAMP, 1},
                 {gs::TEST_1, gsScene::Test(0, 0, 0, 2, false)},
                 {gs::ALPHA_1, gsScene::Alpha(0, 1, 0, 1)},
                 {gs::TEX0_1, gsScene::Tex0(c_textureBlock, 1, gs::PSMCT32, 4, 4, 0)},
                 {gs::TEX1_1, 0},
                 {gs::CLAMP_1, 0}});
    gsHardware::GetInstance()->Gif().Process(gifUnit::c_path3, p.Words().data(), p.Words().size() / 4);
}

// With ORV_WRITE_GOLDEN set (a folder), writes the 320 x 224 picture there as <name>.png for a person
// to see; pixel(x, y) gives each pixel (red in the low byte).
template <typename PixelOf>
void WritePictureForReview(const char* name, PixelOf pixel)
{
    const char* folder = std::getenv("ORV_WRITE_GOLDEN");
    if (folder == nullptr)
        return;
    std::vector<uint32_t> picture(c_width * c_height);
    for (uint32_t y = 0; y < c_height; ++y)
        for (uint32_t x = 0; x < c_width; ++x)
            picture[y * c_width + x] = pixel(x, y) | 0xFF000000u;
    const std::string path = std::string(folder) + "/" + name + ".png";
    EXPECT_TRUE(host::WritePng(path.c_str(), c_width, c_height, picture.data())) << path;
}

class VU1Fixture : public ::testing::Test
{
protected:
    static constexpr uint32_t c_listBytes = 1024 * 1024;

    void SetUp() override
    {
        host::ResetIoDevices();
        host::ResetInterrupts();
        gsHardware::Reset();
        gsClearReports();
        gsSetReportsQuiet(true);
        Hw().Synthesizer().SetDrawHook(&m_hook);
        m_list = static_cast<uint8_t*>(ee::Malloc(c_listBytes));
        std::memset(m_list, 0, c_listBytes);
        spPS2Internal_OpenDisplayList(m_list, c_listBytes);
    }

    void TearDown() override
    {
        if (vu1MicroManager != nullptr)
            ShutdownMicrocodeManager();
        spShaderManager::Reset();
        spPS2Internal_CloseDisplayList();
        ee::Free(m_list);
        Hw().Synthesizer().SetDrawHook(nullptr);
        host::ResetInterrupts();
        gsSetReportsQuiet(false);
    }

    static gsHardware& Hw() { return *gsHardware::GetInstance(); }
    static vuUnit& Vu() { return Hw().Vu1(); }

    // Words written to the list since it was opened.
    const uint32_t* ListWords() const { return reinterpret_cast<const uint32_t*>(m_list); }
    size_t ListWordCount() const { return static_cast<size_t>(spPS2_GetCurrentVU1Task() - m_list) / 4; }

    // Ends the list, runs it through the hardware model and opens it again, empty.
    void Send()
    {
        const uint32_t end[4] = {0x70000000u, 0, 0, 0};
        spPS2_AppendDisplayList(end, sizeof(end));
        ee::IoWrite32(dmaController::c_D_STAT, 2);
        ee::IoWrite32(dmaController::c_D1_QWC, 0);
        ee::IoWrite32(dmaController::c_D1_TADR, ee::DmaAddress(m_list));
        ee::IoWrite32(dmaController::c_D1_CHCR, 0x145);
        spPS2Internal_OpenDisplayList(m_list, c_listBytes);
    }

    float VuFloat(uint32_t quadword, int field) const { return Vu().Float(quadword, field); }

    // A pixel of the 32-bit frame buffer, without its alpha.
    uint32_t Pixel(uint32_t x, uint32_t y) const
    {
        return Hw().Memory().ReadPixel(gs::PSMCT32, x, y, 0, c_width / 64) & 0xFFFFFF;
    }

    // With ORV_WRITE_GOLDEN set (a folder), writes the picture there as <name>.png for a person to see.
    void WritePicture(const char* name) const
    {
        WritePictureForReview(name, [this](uint32_t x, uint32_t y) { return Pixel(x, y); });
    }

    // Start of each VIF packet of the microcode primitive (its ITOP word) in the words written since
    // `from`.
    std::vector<size_t> PacketStarts(size_t from) const
    {
        std::vector<size_t> starts;
        for (size_t i = from; i + 1 < ListWordCount(); ++i)
            if ((ListWords()[i] & 0xFFFFF000u) == 0x04000000u &&
                (ListWords()[i + 1] & 0xFFFF0000u) == 0x60010000u)
                starts.push_back(i);
        return starts;
    }

    RecordingRasterHook m_hook;
    uint8_t* m_list = nullptr;
};

} // namespace spTest
