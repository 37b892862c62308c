#include "render/extras/fog/SP_PS2SceneFog.h"

#include "render/extras/textures/SP_GSMemSlot.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderScheme.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2NativePalette.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2Transform.h"

#include "support/KSW_Fatal.h"

#include <cmath>

bool g_smoothFogTable = true;
bool g_enableDebugFog = false;

namespace
{

constexpr int c_noState = 31;
constexpr int c_blockBytes = 256;
constexpr int c_formatHighBits = 27; // PSMT8H: the index is the top byte of each 32-bit word

// A render state changed for a pass and set back afterwards; untouched when it already had the value.
class SavedRenderState
{
public:
    void Change(spRenderDeviceBase& device, spRenderState state, int value)
    {
        const int old = device.GetRenderState(state);
        if (old == value)
            return;
        m_state = state;
        m_old = old;
        device.SetRenderState(state, value);
    }
    void Restore(spRenderDeviceBase& device) const
    {
        if (m_state != c_noState)
            device.SetRenderState(static_cast<spRenderState>(m_state), m_old);
    }

private:
    int m_state = c_noState;
    int m_old = 0;
};

// The three states both passes change: nearest sampling, no pixel blend, texture blend 1.
struct PassStates
{
    SavedRenderState filter, pixelBlend, textureBlend;

    void Change(spRenderDeviceBase& device)
    {
        filter.Change(device, spRenderState_TextureFilterMode, 0);
        pixelBlend.Change(device, spRenderState_PixelBlendMode, 0);
        textureBlend.Change(device, spRenderState_TextureBlendMode, 1);
    }
    void Restore(spRenderDeviceBase& device) const
    {
        textureBlend.Restore(device);
        pixelBlend.Restore(device);
        filter.Restore(device);
    }
};

// The depth-test and depth-write options, set back after a pass.
struct SavedDepthOptions
{
    bool test, write;

    explicit SavedDepthOptions(spRenderDeviceBase& device)
        : test(device.GetRenderOption(spRenderOption_DepthTest)),
          write(device.GetRenderOption(spRenderOption_DepthWrite))
    {
    }
    void Restore(spRenderDeviceBase& device) const
    {
        device.SetRenderOption(spRenderOption_DepthTest, test);
        device.SetRenderOption(spRenderOption_DepthWrite, write);
    }
};

// Colour clamping on, no per-pixel alpha blend switch, 16-bit alpha 0 / 0x80, no alpha correction.
void SetCopyRegisters()
{
    SetGSRegister(gs::COLCLAMP, 1);
    SetGSRegister(gs::PABE, 0);
    SetGSRegister(gs::TEXA, static_cast<uint64_t>(0x80) << 32);
    SetGSRegister(gs::FBA_1, 0);
}

uint64_t WithPsm(uint64_t value, int shift, int psm)
{
    return (value & ~(static_cast<uint64_t>(0x3F) << shift)) | static_cast<uint64_t>(psm) << shift;
}

// Camera distance of table index i in the current projection.
float DistanceOfIndex(int i)
{
    const mlMatrix4x4& viewScreen = g_ps2TransformState[0];
    const float a = viewScreen[3].z;
    const float b = viewScreen[2].z;
    return a / (256.0f * static_cast<float>(i) - b);
}

uint32_t FogEntry(float fog, uint32_t colour)
{
    int a = static_cast<int>(256.0f * (1.0f - fog));
    a = a < 0 ? 0 : a > 255 ? 255 : a;
    return static_cast<uint32_t>(255 - a) << 24 | (colour & 0xFFFFFF);
}

float Clamp01(float f)
{
    return f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
}

// The scene's fog through the console fog, made on first use over the scheme's depth buffer.
class SceneFogDevice : public spSceneFogDevice
{
public:
    explicit SceneFogDevice(spRenderSurface* surface) : m_fog(surface) {}

    void GenerateLinearFog(uint32_t* table, uint32_t colour, float start, float end) override
    {
        spxSceneFog_PS2::GenerateLinearFog(table, colour, start, end);
    }
    void GenerateExponentialFog(uint32_t* table, uint32_t colour, bool exponential, float visibility) override
    {
        spxSceneFog_PS2::GenerateExponentialFog(table, colour, visibility, exponential ? 1 : 0);
    }
    void SetFogTable(const uint32_t* table) override { m_fog.SetFogTable(table); }
    void Render() override { m_fog.Render(); }
    const spxSceneFog_PS2& Fog() const { return m_fog; }

private:
    spxSceneFog_PS2 m_fog;
};

spSceneFogDevice* MakeSceneFog()
{
    spRenderDeviceBase* device = spGetRenderDevice();
    spRenderScheme* scheme = device != nullptr ? device->GetRenderScheme() : nullptr;
    spDepthBuffer* depth = scheme != nullptr ? scheme->GetDepthBuffer() : nullptr;
    return depth != nullptr ? new SceneFogDevice(depth) : nullptr;
}

} // namespace

spxSceneFog_PS2::spxSceneFog_PS2(spRenderSurface* surface) : m_surface(surface)
{
    g_spPS2_enableTextureSystemMemoryAllocation = false;
    m_texture = new spTextureNative_Playstation2(c_viewSize, c_viewSize, 8);
    g_spPS2_enableTextureSystemMemoryAllocation = true;
    m_texture->SetOption(spTexture::Option_RenderTarget, true);

    spTextureNative_Playstation2_ImageDataList list;
    m_texture->ImageDataListAll(list);
    spPS2ConverterData& data = m_texture->GetConverterData();
    const int bufferWidth = (surface->GetWidth() + 63) / 64;
    data.m_levelBufferWidth[0] = bufferWidth;
    data.m_format = c_formatHighBits;
    // The palette block first, the image block second: the image lies over the surface's memory.
    spTextureNative_Playstation2_ImageData* image = list.m_imageData[1];
    m_slot = new spGSMemSlot{surface->GetMemoryRange().m_start / c_blockBytes, image};
    image->AddedToGSMem(m_slot);
    image->m_bufferWidth = bufferWidth;
    image->m_renderFormat = c_formatHighBits;

    // Palette entry i lets i / 255 of the scene through over a dark grey.
    uint32_t table[c_tableSize];
    for (int i = 0; i < c_tableSize; ++i)
    {
        const int alpha = 255 - static_cast<int>(256.0f * (1.0f - static_cast<float>(256 - i) / 256.0f));
        table[i] = static_cast<uint32_t>(alpha & 0xFF) << 24 | 0x101010u;
    }
    SetFogTable(table);
}

spxSceneFog_PS2::~spxSceneFog_PS2()
{
    spTextureNative_Playstation2_ImageDataList list;
    m_texture->ImageDataListAll(list);
    list.m_imageData[1]->RemovedFromGSMem();
    delete m_texture;
    delete m_slot;
}

const uint32_t* spxSceneFog_PS2::GetPalette() const
{
    return m_texture->PaletteImageData(0);
}

void spxSceneFog_PS2::SetFogTable(const uint32_t table[c_tableSize])
{
    spTextureNative_Playstation2_ImageDataList list;
    m_texture->ImageDataListAll(list);
    spTextureNative_Playstation2_ImageData* palette = list.m_imageData[0];
    for (int i = 0; i < c_tableSize; ++i)
        spPS2_SetNativePaletteEntry(palette->m_data, 8, i, table[i] ^ 0xFF000000u);
    palette->RemovedFromGSMem();
}

void spxSceneFog_PS2::GenerateLinearFog(uint32_t table[c_tableSize], uint32_t colour, float start, float end)
{
    for (int i = 0; i < c_tableSize; ++i)
        table[i] = FogEntry(Clamp01((DistanceOfIndex(i) - start) / (end - start)), colour);
}

void spxSceneFog_PS2::GenerateExponentialFog(uint32_t table[c_tableSize], uint32_t colour, float visibility,
                                             int first)
{
    const float density = spSceneFog::ConvertVisibilityToDensity(visibility);
    for (int i = 0; i < first && i < c_tableSize; ++i)
        table[i] = 0;
    for (int i = first < 0 ? 0 : first; i < c_tableSize; ++i)
    {
        if (g_enableDebugFog)
        {
            table[i] = ((i & 1) == 0 ? 0xFF000000u : 0u) | 0x00FF0000u | static_cast<uint32_t>(255 - i) |
                       (colour & 0xFFFFFF);
            continue;
        }
        float f = Clamp01(1.0f - std::exp(-DistanceOfIndex(i) * density));
        if (g_smoothFogTable)
            f = f * Clamp01(static_cast<float>(255 - i) / 10.0f);
        table[i] = FogEntry(f, colour);
    }
}

void spxSceneFog_PS2::Render()
{
    spRenderDeviceBase& device = *spGetRenderDevice();
    spRenderSurface* target = device.GetRenderTarget();
    spDepthBuffer* depth = target != nullptr ? target->GetDepthBuffer() : nullptr;
    if (depth == nullptr)
        KSW_FATAL("spxSceneFog_PS2::Render() requires a render surface with a z buffer\n");
    // The pass reads 32-bit depth words as pairs of 16-bit pixels and tests depth after their top bytes
    // were rewritten, which only a 24-bit depth buffer ignores; it reads and writes through the fog's
    // views, which must cover the depth buffer.
    if (depth->GetBitsPerPixel() != 24)
        KSW_FATAL("spxSceneFog_PS2::Render() requires a 24-bit z buffer, not %d bits\n",
                  depth->GetBitsPerPixel());
    const spDeviceRect depthRect = depth->GetDeviceRect();
    if (depthRect.x1 > static_cast<float>(m_surface->GetWidth()) ||
        depthRect.y1 > static_cast<float>(m_surface->GetHeight()) ||
        depthRect.x1 > static_cast<float>(c_viewSize) || 2.0f * depthRect.y1 > static_cast<float>(c_viewSize))
        KSW_FATAL("spxSceneFog_PS2::Render() z buffer of %g x %g does not fit the fog's %d x %d surface\n",
                  static_cast<double>(depthRect.x1), static_cast<double>(depthRect.y1), m_surface->GetWidth(),
                  m_surface->GetHeight());

    const SavedDepthOptions depthOptions(device);
    MoveGreenToAlpha(depth, m_surface);

    const spDeviceRect rect = target->GetDeviceRect();
    device.SetTexture(0, m_texture);
    device.SetRenderOption(spRenderOption_DepthTest, true);
    device.SetRenderOption(spRenderOption_DepthWrite, false);
    PassStates states;
    states.Change(device);
    device.SetRenderState(spRenderState_FrameBufferWriteMask, static_cast<int>(0xFFFFFFFFu));

    SetCopyRegisters();
    const uint64_t savedAlpha = GetGSRegister(gs::ALPHA_1);
    const uint64_t savedTex1 = GetGSRegister(gs::TEX1_1);
    // (Cd - Cs) x As + Cs: the palette alpha keeps that much of the scene, the rest is fog colour.
    SetGSRegister(gs::ALPHA_1, 1);
    SetGSRegister(gs::TEX1_1, 0);
    SetGSRegister(gs::TEXFLUSH, 0);

    float sx = 1.0f;
    float sy = 1.0f;
    target->GetPixelTextureScale(sx, sy);
    const spScreenVertex corner0{rect.x0, rect.y0, 0xFFFFFFFFu, rect.x0 * sx, rect.y0 * sy};
    const spScreenVertex corner1{rect.x1, rect.y1, 0xFFFFFFFFu, rect.x1 * sx, rect.y1 * sy};
    // At depth 0xFFFF with the test greater-or-equal only the depths the table covers are fogged.
    const uint32_t savedDepth = g_depthConstant;
    g_depthConstant = 0xFFFF;
    device.RenderRect(corner0, corner1);
    g_depthConstant = savedDepth;

    SetGSRegister(gs::ALPHA_1, savedAlpha);
    SetGSRegister(gs::TEX1_1, savedTex1);
    states.Restore(device);
    depthOptions.Restore(device);
}

void MoveGreenToAlpha(spDepthBuffer* depthBuffer, spRenderSurface* surface)
{
    spRenderDeviceBase& device = *spGetRenderDevice();
    const spDeviceRect rect = depthBuffer->GetDeviceRect();
    spRenderSurface* previousTarget = device.GetRenderTarget();
    const bool wasRendering = surface->IsRendering();
    if (!wasRendering)
    {
        surface->BeginFrame();
        device.SetRenderTarget(surface);
    }
    // The 32-bit surface seen as 16-bit pixels has twice as many rows.
    const auto x0 = static_cast<uint64_t>(static_cast<int>(rect.x0));
    const auto x1 = static_cast<uint64_t>(static_cast<int>(rect.x1) - 1);
    const auto y0 = static_cast<uint64_t>(static_cast<int>(rect.y0));
    const auto y1 = static_cast<uint64_t>(static_cast<int>(2.0f * rect.y1) - 1);
    SetGSRegister(gs::SCISSOR_1, (x0 & 0x7FF) | (x1 & 0x7FF) << 16 | (y0 & 0x7FF) << 32 | (y1 & 0x7FF) << 48);

    device.SetRenderOption(spRenderOption_DepthTest, false);
    device.SetRenderOption(spRenderOption_DepthWrite, false);
    PassStates states;
    states.Change(device);
    const uint64_t savedAlpha = GetGSRegister(gs::ALPHA_1);
    const uint64_t savedTest = GetGSRegister(gs::TEST_1);

    float sx = 1.0f;
    float sy = 1.0f;
    depthBuffer->GetPixelTextureScale(sx, sy);
    for (float x = rect.x0; x < rect.x1; x += 16.0f)
    {
        // The low half of each 32-bit word (the left 8 of 16 pixels) over its high half.
        device.SetTexture(0, depthBuffer->GetTexture());
        SetCopyRegisters();
        SetGSRegister(gs::TEX0_1, WithPsm(GetGSRegister(gs::TEX0_1), 20, gs::PSMZ16));
        // Only the upper byte of each 16-bit pixel is written.
        SetGSRegister(gs::FRAME_1, (WithPsm(GetGSRegister(gs::FRAME_1), 24, gs::PSMCT16) & 0xFFFFFFFFull) |
                                       static_cast<uint64_t>(0x3FFF) << 32);
        SetGSRegister(gs::TEST_1, 0x30000);
        SetGSRegister(gs::ALPHA_1, 0x80000000A8ull);
        SetGSRegister(gs::TEXFLUSH, 0);
        const spScreenVertex destination0{x + 8.0f, rect.y0, 0xFFFFFFFFu, x * sx, rect.y0 * sy};
        const spScreenVertex destination1{x + 16.0f, 2.0f * rect.y1, 0xFFFFFFFFu, (x + 8.0f) * sx,
                                          2.0f * rect.y1 * sy};
        const uint32_t savedDepth = g_depthConstant;
        g_depthConstant = 0;
        device.RenderRect(destination0, destination1);
        g_depthConstant = savedDepth;
    }
    SetGSRegister(gs::TEX0_1, WithPsm(GetGSRegister(gs::TEX0_1), 20, gs::PSMCT32));
    SetGSRegister(gs::FRAME_1, WithPsm(GetGSRegister(gs::FRAME_1), 24, gs::PSMCT32));
    SetGSRegister(gs::ALPHA_1, savedAlpha);
    SetGSRegister(gs::TEST_1, savedTest);

    if (!wasRendering)
        surface->EndFrame();
    device.SetRenderTarget(previousTarget);
    states.Restore(device);
}

const spxSceneFog_PS2* spPS2_GetSceneFog(const spSceneFogDevice* deviceFog)
{
    // Only the maker below makes scene fog devices of this kind while it is installed.
    if (deviceFog == nullptr || spSceneFogDevice::GetMaker() != MakeSceneFog)
        return nullptr;
    return &static_cast<const SceneFogDevice*>(deviceFog)->Fog();
}

void spPS2InstallSceneFog()
{
    spSceneFogDevice::SetMaker(MakeSceneFog);
}
