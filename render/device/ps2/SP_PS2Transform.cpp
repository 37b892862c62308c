/*
 * Turns the camera and viewport state held in the globals here into matrices for VU1, and appends
 * the DMA packets that carry them to VU1 memory. SetupSonyCameraContext builds the view-screen,
 * view-clip and clip-screen matrices, so it has to run after a projection change and before the
 * loaders that combine them with g_modelToCamera. Each packet is reserved in the display list,
 * given its DMA tag and VIF codes, and the write pointer is moved past it. The clip flag decides
 * whether the transform-and-clip shader also sends the model-to-clip matrix.
 */
#include "render/device/ps2/SP_PS2Transform.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include <cstring>

namespace
{

constexpr mlMatrix4x4 c_identity({1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
                                 {0.0f, 0.0f, 0.0f, 1.0f});

// VIF codes of the context packets.
constexpr uint32_t c_dmaCnt = 0x10000000u;
constexpr uint32_t c_vifCycle44 = 0x01000404u;
constexpr uint32_t c_vifItop0 = 0x04000000u;
constexpr uint32_t c_vifUnpackV4_32 = 0x6C000000u;
constexpr uint32_t c_vifFlushE = 0x10000000u;

uint32_t Bits(float f)
{
    return __builtin_bit_cast(uint32_t, f);
}

// Stores the rows in order as raw words, which UNPACK V4-32 copies unchanged, one row to a VU1
// quadword.
void WriteMatrix(uint32_t* out, const mlMatrix4x4& m)
{
    for (int r = 0; r < 4; ++r)
    {
        out[r * 4 + 0] = Bits(m[r].x);
        out[r * 4 + 1] = Bits(m[r].y);
        out[r * 4 + 2] = Bits(m[r].z);
        out[r * 4 + 3] = Bits(m[r].w);
    }
}

} // namespace

mlMatrix4x4 g_ps2TransformState[4] = {c_identity, c_identity, c_identity, c_identity};
mlMatrix4x4 g_modelToCamera = c_identity;
mlMatrix4x4 g_worldToCamera = c_identity;
mlMatrix4x4 g_cameraToDevice = c_identity;
mlMatrix4x4 g_textureMatrix = c_identity;
spTransformClipShaderState g_clipStatus = 0;

// A source is given the address of its state, so a plain write to the state passes it by. Code
// that changes a value must also call MarkChanged, as spPS2_SetClipStatus does.
spShaderContextSource<mlMatrix4x4> g_transformStateSource_modelToCamera("mlMatrix4x4", &g_modelToCamera);
spShaderContextSource<mlMatrix4x4> g_transformStateSource_cameraToDevice("mlMatrix4x4", &g_cameraToDevice);
spShaderContextSource<spTransformClipShaderState>
    g_transformStateSource_clipStatus("spTransformClipShaderState", &g_clipStatus);
spShaderContextSource<mlMatrix4x4> g_transformStateSource_texture("mlMatrix4x4", &g_textureMatrix);

float g_ps2CurrentTanHalfFOV = 1.0f;
float g_ps2CurrentFieldOfView = 1.5707964f;
float g_ps2CurrentAspectRatio = 1.0f;
float g_ps2CurrentNearClip = 1.0f;
float g_ps2CurrentFarClip = 10000.0f;
float g_ps2ProjectionToDevice_ScaleX = 320.0f;
float g_ps2ProjectionToDevice_ScaleY = 224.0f;
float g_ps2ProjectionToDevice_OffsetX = 2048.0f;
float g_ps2ProjectionToDevice_OffsetY = 2048.0f;

void mulSceMatrix(mlMatrix4x4& result, const mlMatrix4x4& a, const mlMatrix4x4& b)
{
    mlMatrixMultiply(result, a, b);
}

// Needs nonzero tangents, a nonzero near clip and two different clip distances, since all of them
// end up in divisors.
void SetViewScreenClipMatrix(mlMatrix4x4& viewScreen, mlMatrix4x4& viewClip, mlMatrix4x4& clipScreen,
                             float tan, float tanTimesAspect, float ax, float ay, float cx, float cy,
                             float zmin, float zmax, float nearClip, float farClip)
{
    const float xn = nearClip * tan;
    const float yn = nearClip * tanTimesAspect;
    const float depth = farClip - nearClip;

    // P swaps z and w; S scales to the window and maps 1/z to depth.
    mlMatrix4x4 p = c_identity;
    p[2].z = 0.0f;
    p[2].w = 1.0f;
    p[3].z = 1.0f;
    p[3].w = 0.0f;
    mlMatrix4x4 s = c_identity;
    s[0].x = ax;
    s[1].y = ay;
    // After the divide by w, which is the view z, depth is this term over z plus s[3].z. With near
    // 1, far 3, zmin 0 and zmax 10 the terms are 15 and -5, so z 1 gives 10 and z 3 gives 0:
    // nearer points get larger depths.
    s[2].z = farClip * nearClip * (zmax - zmin) / depth;
    s[3].x = cx;
    s[3].y = cy;
    s[3].z = (zmin * farClip - zmax * nearClip) / depth;
    mulSceMatrix(viewScreen, s, p);

    viewClip = c_identity;
    viewClip[0].x = nearClip / xn;
    viewClip[1].y = nearClip / yn;
    // Near lands on -1 and far on +1 after the divide: with near 1 and far 3 the terms are 2 and
    // -3, so z 1 gives -1 / 1 and z 3 gives 3 / 3.
    viewClip[2].z = (farClip + nearClip) / depth;
    viewClip[3].z = -2.0f * farClip * nearClip / depth;
    viewClip[2].w = 1.0f;
    viewClip[3].w = 0.0f;

    clipScreen = c_identity;
    clipScreen[0].x = ax * xn / nearClip;
    clipScreen[1].y = ay * yn / nearClip;
    // The scale is negative so that clip z -1 (near) becomes zmax, the same depth viewScreen gives
    // it.
    clipScreen[2].z = (zmin - zmax) / 2.0f;
    clipScreen[3].z = (zmax + zmin) / 2.0f;
    clipScreen[3].x = cx;
    clipScreen[3].y = cy;
    clipScreen[3].w = 1.0f;
}

void SetupSonyCameraContext()
{
    const float tan = g_ps2CurrentTanHalfFOV;
    const float tanTimesAspect = g_ps2CurrentTanHalfFOV * g_ps2CurrentAspectRatio;
    // The tangents divided out here cancel in clipScreen, so clip x 1 lands ScaleX pixels from the
    // centre. The Y scale is negated because screen rows count downwards.
    SetViewScreenClipMatrix(
        g_ps2TransformState[0], g_ps2TransformState[1], g_ps2TransformState[2], tan, tanTimesAspect,
        g_ps2ProjectionToDevice_ScaleX / tan, -g_ps2ProjectionToDevice_ScaleY / tanTimesAspect,
        g_ps2ProjectionToDevice_OffsetX + g_ps2Internal_screenSpaceOffsetX,
        g_ps2ProjectionToDevice_OffsetY + g_ps2Internal_screenSpaceOffsetY, c_hardwareDepthMin,
        c_hardwareDepthMax, g_ps2CurrentNearClip, g_ps2CurrentFarClip);
    // The matrices are already stored here, so a call outside a frame still updates them and
    // leaves out only the upload.
    if (spPS2_GetCurrentVU1Task() == nullptr)
        return;
    // Batch template to 1023 (EOP, NREG 2: RGBAQ, XYZF2), then the clip-screen matrix to 17-20.
    constexpr uint32_t c_words = 28;
    // The tag counts the 6 quadwords after itself. Its last two words already hold the first
    // UNPACK code and the start of that data.
    auto* out = reinterpret_cast<uint32_t*>(spPS2_ReserveDisplayList(c_words * 4));
    const uint32_t head[12] = {c_dmaCnt | (c_words / 4 - 1),
                               0,
                               0x6C0103FFu,
                               0x00008000u,
                               0x20000000u,
                               0x00000041u,
                               0,
                               c_vifCycle44,
                               c_vifItop0,
                               0,
                               0,
                               c_vifUnpackV4_32 | 4u << 16 | (clipShaderContextAddress + 4)};
    std::memcpy(out, head, sizeof(head));
    WriteMatrix(out + 12, g_ps2TransformState[2]);
    spPS2_SetCurrentVU1Task(out + c_words);
}

void LoadMicrocodeContext()
{
    mlMatrix4x4 modelToScreen;
    mulSceMatrix(modelToScreen, g_ps2TransformState[0], g_modelToCamera);
    auto* out = reinterpret_cast<uint32_t*>(spPS2_ReserveDisplayList(7 * 16));
    const uint32_t head[8] = {
        c_dmaCnt | 6, 0, c_vifCycle44, c_vifItop0, 0, 0, 0, c_vifUnpackV4_32 | 4u << 16};
    std::memcpy(out, head, sizeof(head));
    WriteMatrix(out + 8, modelToScreen);
    out[24] = contextLoadMicrocodeCall();
    // FLUSHE holds the VIF until the VU1 program has ended, so later uploads cannot overwrite
    // addresses 0-3 while the loader still reads them.
    out[25] = c_vifFlushE;
    out[26] = 0;
    out[27] = 0;
    spPS2_SetCurrentVU1Task(out + 28);
}

void UpdateModelToClip()
{
    mulSceMatrix(g_ps2TransformState[3], g_ps2TransformState[1], g_modelToCamera);
}

void LoadClipContext()
{
    mlMatrix4x4 modelToClip;
    // Multiplies afresh instead of reading g_ps2TransformState[3], so it does not depend on an
    // earlier UpdateModelToClip.
    mulSceMatrix(modelToClip, g_ps2TransformState[1], g_modelToCamera);
    auto* out =
        reinterpret_cast<uint32_t*>(spPS2Internal_SetupContextTransferPacket(64, clipShaderContextAddress));
    WriteMatrix(out, modelToClip);
}

void spPS2_SetClipStatus(bool on)
{
    g_clipStatus = on ? 1 : 0;
    g_transformStateSource_clipStatus.MarkChanged();
}

void spPS2_SetClipStatusFromFlags(uint32_t flags)
{
    const bool on = (flags & 0x24u) != 0 || (flags & 0x0F000000u) != 0;
    if ((g_clipStatus != 0) != on)
        spPS2_SetClipStatus(on);
}

uint8_t* spPS2Internal_SetupContextTransferPacket(uint32_t bytes, uint32_t vuAddress)
{
    // cnt tag with cycle CL 4, WL 4 and ITOP 0; UNPACK V4-32 of n quadwords; the data.
    const uint32_t n = (bytes + 15) / 16;
    auto* out = reinterpret_cast<uint32_t*>(spPS2_ReserveDisplayList((n + 2) * 16));
    const uint32_t head[8] = {
        c_dmaCnt | (n + 1), 0, c_vifCycle44, c_vifItop0, 0, 0, 0, c_vifUnpackV4_32 | n << 16 | vuAddress};
    std::memcpy(out, head, sizeof(head));
    std::memset(out + 8, 0, n * 16);
    spPS2_SetCurrentVU1Task(out + 8 + n * 4);
    return reinterpret_cast<uint8_t*>(out + 8);
}

void spShader_TransformClip::LoadContext()
{
    if (g_clipStatus != 0)
        LoadClipContext();
    ClipEnabled* enabled = nullptr;
    spPS2Internal_SetupContextTransferPacketSafe(enabled,
                                                 static_cast<uint32_t>(clipShaderContextAddress + 8));
    // The packet is raw memory on which no constructor ran, so the fields are all written here.
    enabled->m_clip = g_clipStatus;
    enabled->m_instanced = 0;
    enabled->m_toggle = 0;
}
