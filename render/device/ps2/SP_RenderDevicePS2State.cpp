// The console render device's render states, options and values as GS registers, the state cache,
// compiled state blocks, the alpha environment and the texture stages.

#include "render/device/SP_GeometrySet.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2FogState.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader_Lighting.h"
#include "render/device/ps2/SP_Shader_Material.h"

#include "platform/lib/DMA_Library.h"

#include <algorithm>
#include <cstring>

// Turns device-independent render states, options and values into GS register writes, shader
// inputs and texture services. A render state first passes a per-stage cache, and only a changed
// value reaches the hardware path. Compiled state blocks capture some registers and the diffuse
// colour in a packet that is linked into the display list, and the utility functions edit that
// packet in place. Texture stages and materials share the same globals, and the current texture
// stage selects which GS context a setting applies to.
spPS2Internal_RenderStateRegisterTable g_ps2RenderStateRegisters;
// While this is false CreateStateBlock returns null, so it has to be set before blocks are wanted.
bool g_ps2StateBlocksEnabled = false;
bool g_enableTextureClamp = true;
// Alpha comes first, then red, green and blue. State blocks and the colour arrays of the block
// utility use the same order, while spColor takes alpha last.
float g_ps2MaterialDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
bool g_ps2MaterialDiffuseChanged = false;

namespace
{

// Fills cache entries whose hardware value is not known, so that the next ordinary value differs
// from the entry and is sent.
constexpr uint32_t c_unknownState = 0xDEADBEEFu;
constexpr uint64_t c_alphaTestGreaterEqual = 0xB; // ATE, ATST 5 (greater or equal)
constexpr uint64_t c_alphaTestGreater = 0xD;      // ATE, ATST 6 (greater)
constexpr uint64_t c_alphaTestLessEqual = 0x7;    // ATE, ATST 3 (less or equal)
constexpr uint64_t c_alphaTestBits = 0xFFF;       // ATE, ATST, AREF
constexpr uint32_t c_textureOptionPalette = 0x200;

// The material shaders read the diffuse colour (alpha, red, green, blue) from their source.
void PublishMaterialDiffuse()
{
    const float* c = g_ps2MaterialDiffuse;
    g_materialDiffuse = spColor(c[1], c[2], c[3], c[0]);
    // The material shaders look at this mark, so writing the colour without it could leave them
    // with the old one.
    g_materialStateSource_materialDiffuse.MarkChanged();
    g_ps2MaterialDiffuseChanged = true;
}

// Stores a light-state scalar, marking the source changed only when it differs.
void SetLightScalar(float& field, float value)
{
    if (field == value)
        return;
    field = value;
    g_materialStateSource_lightState.MarkChanged();
}

int Stage()
{
    return g_ps2CurrentTextureStage;
}

int StateOfStage(spRenderState state, int stage)
{
    // States that are not kept per stage live in column 0 whatever stage is asked for.
    return g_currentRenderStateArray[state][g_isMultistageRenderStateArray[state] != 0 ? stage : 0];
}

// An alpha-test part with the reference clamped to a byte, so it never reaches the fields above AREF.
uint64_t AlphaTest(int reference, uint64_t test)
{
    // AREF starts at bit 4. Reference 1 with the greater-or-equal test gives 0x1B, 300 is held to
    // 255 and gives 0xFFB, and -5 gives 0x00B.
    return (static_cast<uint64_t>(std::clamp(reference, 0, 255)) << 4) | test;
}

struct PixelBlend
{
    uint64_t alpha;
    uint64_t test;
};

// Pairs the GS blend equation with the alpha test that goes with it. The equation is (A - B) * C +
// D, two bits per choice from bit 0 up, with the fixed factor at bit 32. 0x44 is therefore (source
// - destination) * source alpha + destination. The numbers passed to min are render state indices,
// read for the given stage.
PixelBlend PixelBlendOf(int mode, int stage)
{
    auto min = [stage](int state) { return StateOfStage(static_cast<spRenderState>(state), stage); };
    switch (mode)
    {
    case spPixelBlendMode_Alpha:
        return {0x44, AlphaTest(min(17), c_alphaTestGreaterEqual)};
    case spPixelBlendMode_Add:
        // C selects the fixed factor, and 0x80 means 1.0, so this is plain source plus destination
        // whatever the source alpha is.
        return {0x8000000068ull, AlphaTest(min(18), c_alphaTestGreaterEqual)};
    case spPixelBlendMode_AlphaThreshold:
        return {0x80000000A8ull, 0x40B};
    case spPixelBlendMode_MultiplyAlpha2X:
        // The minimum is counted up from 128, which is 1.0 in GS alpha, so a minimum of 1 gives
        // reference 129.
        return {0x89, AlphaTest(min(19) + 128, c_alphaTestGreaterEqual)};
    case spPixelBlendMode_AddSmoothAlpha2X:
        return {0x44, AlphaTest(min(20), c_alphaTestGreaterEqual)};
    case spPixelBlendMode_AddAlpha:
        return {0x8000000048ull, AlphaTest(min(22), c_alphaTestGreaterEqual)};
    case spPixelBlendMode_AlphaMultiplyDestination:
        return {0x09, AlphaTest(min(21), c_alphaTestGreaterEqual)};
    case spPixelBlendMode_Subtract:
        return {0x8000000062ull, AlphaTest(min(22), c_alphaTestGreaterEqual)};
    case spPixelBlendMode_AlphaInverse:
        // The equation is (destination - source) * alpha + source, so alpha 128 leaves the
        // destination as it is. A minimum of 1 gives reference 127, and the less-or-equal test
        // drops just those pixels that would change nothing.
        return {0x01, AlphaTest(128 - min(17), c_alphaTestLessEqual)};
    default:
        // Opaque: the source times a fixed 1.0. The test is enabled with reference 0 and
        // greater-or-equal, so it passes all pixels.
        return {0x80000000A8ull, 0x00B};
    }
}

spPS2StateBlock* Block(void* block)
{
    return static_cast<spPS2StateBlock*>(block);
}

const spPS2StateBlock* Block(const void* block)
{
    return static_cast<const spPS2StateBlock*>(block);
}

// Quadword indices of the block's registers: value at [2i], address at [2i + 1].
constexpr int c_blockAlpha = 4;
// These positions follow the order of the register list in GetStateBlock. Entry i has its value at
// 4 + 2 * i in 64-bit words, so TEST_1, entry 1, is at 6 and TEX0_1, entry 2, at 8. Reordering
// that list means changing these too.
constexpr int c_blockTest = 6;
constexpr int c_blockTex0 = 8;

} // namespace

// Resets the cache only; no register is written. States marked persistent keep their values
// through the fill.
void spRenderDevice_PlayStation2::InitialiseRenderStateArray()
{
    for (int state = 0; state < spRenderState_Count; ++state)
        if (g_currentRenderStatePersistentArray[state] == 0)
            for (int stage = 0; stage < 2; ++stage)
                g_currentRenderStateArray[state][stage] = static_cast<int32_t>(c_unknownState);
    for (int stage = 0; stage < 2; ++stage)
    {
        // These are the alpha minimums that PixelBlendOf reads. They are set after the fill, which
        // could otherwise leave the unknown pattern as an alpha reference.
        for (int state : {17, 18, 19, 20, 22})
            g_currentRenderStateArray[state][stage] = 1;
        g_currentRenderStateArray[21][stage] = 0;
    }
    g_currentRenderStateArray[17][1] = 0;
}

// Values pass through the cache, so setting a state twice costs one comparison. Code that changes
// a register by another route leaves the cache unaware, and a later call with the cached value
// will then send nothing.
void spRenderDevice_PlayStation2::SetRenderState(spRenderState state, int value)
{
    if (state < 0 || state >= spRenderState_Count)
        return;
    // The cache column and the GS context are separate choices: a state that is not per stage uses
    // column 0, yet its register may still be picked by the current stage.
    const int stage = g_isMultistageRenderStateArray[state] != 0 ? Stage() : 0;
    int32_t& slot = g_currentRenderStateArray[state][stage];
    if (slot == value)
        return;
    slot = value;
    const spPS2DeviceServices& services = GetServices();
    const int current = Stage();
    // TEST holds the alpha test and the depth test in one register, so both parts are kept and
    // sent together. Sending one alone would switch the other off.
    auto sendTest = [this, current]
    { SetGSRegister(gs::TEST_1 + current, m_alphaTestBits[current] | m_depthTestBits[current]); };
    auto referenceChanged = [&](int mode)
    {
        // A minimum matters to the hardware only while its blend mode is in use. Otherwise the new
        // value just stays in the cache, where PixelBlendOf finds it at the next mode change.
        if (g_currentRenderStateArray[spRenderState_PixelBlendMode][current] != mode)
            return;
        // For MultiplyAlpha2X a value of 10 becomes reference 138, so the test bits are 0x8AD.
        m_alphaTestBits[current] =
            AlphaTest(value + (mode == spPixelBlendMode_MultiplyAlpha2X ? 128 : 0), c_alphaTestGreater);
        sendTest();
    };
    switch (state)
    {
    case spRenderState_ClipStatus:
        spPS2_SetClipStatusFromFlags(static_cast<uint32_t>(value));
        break;
    case spRenderState_FogColor:
        g_fogState.SetFogColor(static_cast<uint32_t>(value));
        break;
    case spRenderState_AmbientLight:
    {
        const uint32_t c = static_cast<uint32_t>(value);
        // The colour is packed as alpha, red, green, blue from the top byte down. 0xFF804000 gives
        // red 0.502, green 0.251, blue 0 and alpha 1.
        auto channel = [c](int shift) { return static_cast<float>((c >> shift) & 0xFFu) / 255.0f; };
        g_lightState.m_ambient = spColor(channel(16), channel(8), channel(0), channel(24));
        g_materialStateSource_lightState.MarkChanged();
        break;
    }
    case spRenderState_TextureBlendMode:
        // Mode 4 becomes texture function 3, mode 1 becomes 1 and the others 0, the same mapping
        // SetTextureBlend uses for state blocks.
        if (services.setTextureBlend != nullptr && m_textureChange != nullptr)
            services.setTextureBlend(m_textureChange, value == 4 ? 3 : value == 1 ? 1 : 0, current);
        break;
    case spRenderState_TextureClampMode:
    {
        // CLAMP has two bits per direction, U lowest, where 0 repeats and 1 clamps. Mode 1 gives
        // 4, clamping V only; mode 2 gives 1, clamping U only; mode 3 gives 5, clamping both. With
        // clamping disabled everything repeats. Both contexts get the same value.
        const int c = g_enableTextureClamp ? value : 0;
        const uint64_t clamp = c == 3 ? 5 : c == 2 ? 1 : c == 1 ? 4 : 0;
        SetGSRegister(gs::CLAMP_1, clamp);
        SetGSRegister(gs::CLAMP_2, clamp);
        break;
    }
    case spRenderState_TextureFilterMode:
        if (services.setBilinear != nullptr && m_textureChange != nullptr)
            services.setBilinear(m_textureChange, value > 0, current);
        break;
    case spRenderState_PixelBlendMode:
    {
        const PixelBlend blend = PixelBlendOf(value, current);
        SetGSRegister(gs::ALPHA_1 + current, blend.alpha);
        // The test bits are stored as well as sent, because a later depth test change combines
        // them again.
        m_alphaTestBits[current] = blend.test;
        sendTest();
        break;
    }
    case spRenderState_BackgroundColor:
        g_ps2ScreenBackgroundColor = static_cast<uint32_t>(value) | 0xFF000000u;
        break;
    case spRenderState_FrameBufferWriteMask:
    {
        uint32_t mask = static_cast<uint32_t>(value);
        spRenderSurface* target = GetRenderTarget();
        // On a 24-bit target the alpha byte is taken out of the writable bits.
        if (target != nullptr && target->GetBitsPerPixel() == 24)
            mask &= 0x00FFFFFFu;
        // Red and blue trade places because the GS keeps red in the lowest byte. Its mask also
        // works the other way round, a set bit blocking the write, hence the inversion below.
        // Writing only red, 0x00FF0000, becomes 0x000000FF and then 0xFFFFFF00 in the upper half
        // of FRAME. The lower half, with the buffer address and format, is kept.
        mask = (mask & 0xFF00FF00u) | ((mask >> 16) & 0xFFu) | ((mask & 0xFFu) << 16);
        const int address = gs::FRAME_1 + current;
        const uint64_t frame =
            (GetGSRegister(address) & 0xFFFFFFFFull) | (static_cast<uint64_t>(~mask) << 32);
        SetGSRegister(address, frame);
        break;
    }
    case spRenderState_TextureStage:
        g_ps2CurrentTextureStage = value & 1;
        // The texture context is switched only when the new stage's texture asked for it in
        // SetTexture and the context is not already there. This saves needless changes when stages
        // alternate.
        if (m_stageContextFlag[value & 1] != 0 && m_contextStage != (value & 1))
        {
            m_contextStage = value & 1;
            if (services.contextChange != nullptr && m_textureChange != nullptr)
                services.contextChange(m_textureChange, m_contextStage);
        }
        break;
    case spRenderState_PixelBlend_StraightAlphaMin:
        referenceChanged(spPixelBlendMode_Alpha);
        break;
    case spRenderState_PixelBlend_AddMin:
        referenceChanged(spPixelBlendMode_Add);
        break;
    case spRenderState_PixelBlend_MultiplyAlpha2XMin:
        referenceChanged(spPixelBlendMode_MultiplyAlpha2X);
        break;
    case spRenderState_PixelBlend_AddSmoothAlpha2XMin:
        referenceChanged(spPixelBlendMode_AddSmoothAlpha2X);
        break;
    case spRenderState_PixelBlend_AlphaMultiplyDestinationMin:
        referenceChanged(spPixelBlendMode_AlphaMultiplyDestination);
        break;
    case spRenderState_DitherMatrixType:
        // The value indexes a table of matrices, so values outside 0 to 5 send nothing.
        if (value >= 0 && value < 6)
            SetGSRegister(gs::DIMX, g_ps2RenderStateRegisters.ditherRegisterArray[value]);
        break;
    case spRenderState_StateBlockMode:
        g_stateBlockMode = value;
        // Blocks change the GS through their own packets, without going through SetGSRegister.
        // Leaving block mode therefore sends the device's own values again, so that ordinary state
        // setting starts from what the device believes is set.
        if (value == 0)
            for (int address : {gs::ALPHA_1, gs::TEST_1, gs::TEX0_1, gs::TEX0_2})
                SetGSRegister(address, GetGSRegister(address));
        break;
    default:
        break;
    }
}

int spRenderDevice_PlayStation2::GetRenderState(spRenderState state)
{
    if (state < 0 || state >= spRenderState_Count)
        return 0;
    // A state that has not been set since InitialiseRenderStateArray can come back as the unknown
    // pattern, so the result is not always a usable setting.
    return StateOfStage(state, Stage());
}

void spRenderDevice_PlayStation2::SetRenderOption(spRenderOption option, bool on)
{
    if (option < 0 || option >= spRenderOption_Count)
        return;
    // Options are recorded but not compared with the old value, so setting the same option again
    // repeats its work.
    g_currentRenderOptionArray[option] = on ? 1 : 0;
    const int current = Stage();
    switch (option)
    {
    case spRenderOption_Fog:
        g_fogState.SetFogEnabled(on);
        break;
    case spRenderOption_DepthTest:
        // Depth bits come from a table prepared elsewhere, and are merged with the stage's alpha
        // test because both share TEST.
        m_depthTestBits[current] = g_ps2RenderStateRegisters.depthTestArray[on ? 1 : 0];
        SetGSRegister(gs::TEST_1 + current, m_alphaTestBits[current] | m_depthTestBits[current]);
        break;
    case spRenderOption_DepthWrite:
    {
        sceGsZbuf zbuf;
        GetGSRegisterIntoStruct(zbuf, gs::ZBUF_1 + current);
        // ZMSK set to 1 blocks depth writes. It is forced on when there is no depth buffer, so
        // asking for writes then has no effect. Only this field changes, as the register is read,
        // edited and written back.
        zbuf.ZMSK = !on || !g_ps2RenderStateRegisters.depthBufferEnabled ? 1 : 0;
        SetGSRegisterFromStruct(zbuf, gs::ZBUF_1 + current);
        break;
    }
    case spRenderOption_DistanceAlphaFade:
        g_ps2AlphaFadeEnabled = on;
        g_fogState.SetAlphaFadeEnabled(on);
        break;
    case spRenderOption_ScreenSpaceTransform:
        g_ps2Internal_screenSpaceTransformEnabled = on;
        // The offsets depend on the flag just set, so the flag has to be changed first.
        SetupScreenToDeviceCoordinateOffsets();
        break;
    case spRenderOption_VertexColor32:
        g_ps2Use32BitVertexColour = on;
        break;
    default:
        break;
    }
}

bool spRenderDevice_PlayStation2::GetRenderOption(spRenderOption option)
{
    return option >= 0 && option < spRenderOption_Count && g_currentRenderOptionArray[option] != 0;
}

void spRenderDevice_PlayStation2::SetRenderValue(spRenderValue value, float number)
{
    if (value < 0 || value >= spRenderValue_Count)
        return;
    g_currentRenderValueArray[value] = number;
    switch (value)
    {
    case spRenderValue_FogStart:
        g_fogState.SetFogStart(number);
        break;
    case spRenderValue_FogEnd:
        g_fogState.SetFogEnd(number);
        break;
    case spRenderValue_FogNearOpacity:
        g_fogState.SetFogNearOpacity(number);
        break;
    case spRenderValue_FogFarOpacity:
        g_fogState.SetFogFarOpacity(number);
        break;
    case spRenderValue_AlphaFadeStart:
        g_fogState.SetAlphaFadeStart(number);
        break;
    case spRenderValue_AlphaFadeEnd:
        g_fogState.SetAlphaFadeEnd(number);
        break;
    case spRenderValue_LightingBias:
        // The lighting values go through SetLightScalar so that repeating one does not mark the
        // light state as changed.
        SetLightScalar(g_lightState.m_constant, number);
        break;
    case spRenderValue_LightingScale:
        SetLightScalar(g_lightState.m_directionalScale, number);
        break;
    case spRenderValue_ScreenScaleX:
        g_ps2Internal_screenSpaceScaleX = number;
        break;
    case spRenderValue_ScreenScaleY:
        g_ps2Internal_screenSpaceScaleY = number;
        break;
    case spRenderValue_ScreenOffsetX:
        g_ps2Internal_screenSpaceOffsetX = number;
        break;
    case spRenderValue_ScreenOffsetY:
        g_ps2Internal_screenSpaceOffsetY = number;
        break;
    default:
        break;
    }
}

float spRenderDevice_PlayStation2::GetRenderValue(spRenderValue value)
{
    return value >= 0 && value < spRenderValue_Count ? g_currentRenderValueArray[value] : 0.0f;
}

// State blocks.

void* spRenderDevice_PlayStation2::CreateStateBlock()
{
    // The caller has to handle null here, because the methods that read, set or edit a block use
    // it without a check. DeleteStateBlock does accept null.
    if (!g_ps2StateBlocksEnabled)
        return nullptr;
    return new spPS2StateBlock;
}

void spRenderDevice_PlayStation2::DeleteStateBlock(void* block)
{
    delete Block(block);
}

// Compiles the current state into a packet that SetStateBlock can link into the list. It is a
// snapshot: later changes to the device do not reach the block.
void spRenderDevice_PlayStation2::GetStateBlock(void* block)
{
    spPS2StateBlock& b = *Block(block);
    std::memcpy(b.m_diffuse, g_ps2MaterialDiffuse, sizeof(b.m_diffuse));
    b.m_material = 1;
    // SetStateBlock enters the packet with a call tag, so it ends in a return tag. The six
    // quadwords are the GIF tag and the five register writes, and the same count appears in the
    // DIRECT code. Adding a register means raising both counts, the loop count below and the
    // array.
    const uint32_t head[4] = {0x60000006u, 0, 0x13000000u, 0x50000006u}; // ret, 6 quadwords
    std::memcpy(&b.m_packet[0], head, sizeof(head));
    b.m_packet[2] = 5 | (1ull << 15) | (1ull << 60); // NLOOP 5, EOP, PACKED, NREG 1
    b.m_packet[3] = 0xE;
    const int registers[5] = {gs::ALPHA_1, gs::TEST_1, gs::TEX0_1, gs::TEX0_2, gs::CLAMP_1};
    for (int i = 0; i < 5; ++i)
    {
        // Each register takes one quadword in A+D form, the value in the lower half and the
        // register address in the upper.
        b.m_packet[4 + 2 * i] = GetGSRegister(registers[i]);
        b.m_packet[5 + 2 * i] = static_cast<uint64_t>(registers[i]);
    }
}

void spRenderDevice_PlayStation2::SetStateBlock(void* block)
{
    spPS2StateBlock& b = *Block(block);
    // The diffuse colour is a shader input, not a GS register, so the packet cannot carry it and
    // it is published here. A cleared m_material skips that, and an equal colour avoids marking
    // the material as changed.
    if (b.m_material != 0 && std::memcmp(b.m_diffuse, g_ps2MaterialDiffuse, sizeof(b.m_diffuse)) != 0)
    {
        std::memcpy(g_ps2MaterialDiffuse, b.m_diffuse, sizeof(b.m_diffuse));
        PublishMaterialDiffuse();
    }
    // The block is linked by address. It must stay alive until the DMA has read it, and edits made
    // before then also affect draws already queued with it.
    const uint32_t call[4] = {0x50000000u, ee::DmaAddress(&b), 0, 0};
    spPS2_AppendDisplayList(call, sizeof(call));
}

void spRenderDevice_PlayStation2::ApplyGeometrySetToStateBlock(void* block, spGeometrySet* set)
{
    const uint32_t flags = set->GetVertexAttributeGroup();
    // The block's colour counts when bit 2 is set, or when bits 3 and 4 are both clear. Flags of 0
    // and 0x0C give 1, while 0x08 gives 0.
    Block(block)->m_material = (flags & 4) != 0 || (flags & 0x18) == 0 ? 1 : 0;
}

bool spRenderDevice_PlayStation2::OptimiseStateBlock(void* previous, void* block)
{
    // Assumes the previous block is set directly before this one. With equal colours this block
    // need not publish its own, so using it after a different block would keep that block's
    // colour.
    if (std::memcmp(Block(previous)->m_diffuse, Block(block)->m_diffuse, sizeof(float) * 4) == 0)
        Block(block)->m_material = 0;
    return true;
}

void spRenderStateBlockUtility::SetPixelBlend(void* block, int mode)
{
    spPS2StateBlock& b = *Block(block);
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    uint64_t alpha = 0;
    uint64_t test = 0;
    switch (mode)
    {
    case spPixelBlendMode_Opaque:
        alpha = 0xA8;
        test = 0xB;
        break;
    case spPixelBlendMode_AddAlpha:
        alpha = 0x48;
        // The minimum is read from the device now and fixed in the block, so a later change of
        // that state does not reach it.
        test = AlphaTest(device->GetRenderState(spRenderState_PixelBlend_OtherMin), c_alphaTestGreaterEqual);
        break;
    case spPixelBlendMode_Alpha:
        alpha = 0x44;
        test = AlphaTest(device->GetRenderState(spRenderState_PixelBlend_StraightAlphaMin),
                         c_alphaTestGreaterEqual);
        break;
    default:
        // Modes other than these three leave the block as it was.
        return;
    }
    // Only the lower half of ALPHA is replaced, so the fixed factor in the upper half stays as
    // captured. In TEST only the low 12 bits change, which keeps the depth test.
    b.m_packet[c_blockAlpha] = (b.m_packet[c_blockAlpha] & ~0xFFFFFFFFull) | alpha;
    b.m_packet[c_blockTest] = (b.m_packet[c_blockTest] & ~c_alphaTestBits) | test;
}

int spRenderStateBlockUtility::GetPixelBlend(const void* block)
{
    // Compares just the lower half, the part SetPixelBlend writes. An equation other than these
    // two is reported as opaque.
    switch (static_cast<uint32_t>(Block(block)->m_packet[c_blockAlpha]))
    {
    case 0x48:
        return spPixelBlendMode_AddAlpha;
    case 0x44:
        return spPixelBlendMode_Alpha;
    default:
        return spPixelBlendMode_Opaque;
    }
}

void spRenderStateBlockUtility::SetTextureBlend(void* block, int mode)
{
    uint64_t& tex0 = Block(block)->m_packet[c_blockTex0];
    // The texture function sits in bits 35 and 36 of TEX0, and the remaining bits still describe
    // the texture.
    const uint64_t tfx = mode == 4 ? 3 : mode == 1 ? 1 : 0;
    tex0 = (tex0 & ~(3ull << 35)) | (tfx << 35);
}

int spRenderStateBlockUtility::GetTextureBlend(const void* block)
{
    const uint64_t tfx = (Block(block)->m_packet[c_blockTex0] >> 35) & 3;
    // The inverse of the mapping above, except that function 0 comes back as mode 2. Modes 1 and 4
    // survive a round trip, and the others all read as 2.
    return tfx == 1 ? 1 : tfx == 3 ? 4 : 2;
}

void spRenderStateBlockUtility::SetOpacity(void* block, float opacity)
{
    Block(block)->m_diffuse[0] = opacity;
    // Setting the flag matters as much as the colour: if OptimiseStateBlock had cleared it,
    // SetStateBlock would ignore the new value.
    Block(block)->m_material = 1;
}

void spRenderStateBlockUtility::SetDiffuseNoOpacity(void* block, const float colour[4])
{
    // The array still has four entries with alpha first, but colour[0] is not read and the block's
    // opacity stays.
    std::memcpy(&Block(block)->m_diffuse[1], &colour[1], sizeof(float) * 3);
    Block(block)->m_material = 1;
}

void spRenderStateBlockUtility::SetDiffuseAndOpacity(void* block, const float colour[4])
{
    std::memcpy(Block(block)->m_diffuse, colour, sizeof(float) * 4);
    Block(block)->m_material = 1;
}

void spRenderStateBlockUtility::GetDiffuseAndOpacity(const void* block, float colour[4])
{
    std::memcpy(colour, Block(block)->m_diffuse, sizeof(float) * 4);
}

// The alpha environment.

void spRenderDevice_PlayStation2::SetAlphaEnv()
{
    // Sixteen 64-bit words make the DMA tag and seven quadwords: the GIF tag and six register
    // writes. Both contexts get source-alpha blending and FBA set to 1, which sets the top alpha
    // bit of written pixels.
    const uint64_t packet[16] = {
        0x0000000010000007ull,
        0x5000000713000000ull, // cnt 7; FLUSHA, DIRECT 7
        6 | (1ull << 15) | (1ull << 60),
        0xE, // NLOOP 6, EOP, PACKED, A+D
        0x44,
        gs::ALPHA_1,
        1,
        gs::FBA_1,
        0x44,
        gs::ALPHA_2,
        1,
        gs::FBA_2,
        0,
        gs::PABE,
        0x80ull << 32,
        gs::TEXA, // TA0 0, AEM 0, TA1 0x80
    };
    spPS2_AppendDisplayList(packet, sizeof(packet));
    const spPS2DeviceServices& services = GetServices();
    if (services.resetAlphaExpansion != nullptr && m_textureChange != nullptr)
        services.resetAlphaExpansion(m_textureChange);
}

// Texture stages.

void spRenderDevice_PlayStation2::SetTexture(int stage, const spTexture* texture)
{
    // Keeps the stage to 0 or 1, so stage 2 addresses stage 0.
    stage &= 1;
    const spPS2DeviceServices& services = GetServices();
    // The resolver may replace the texture, null included. The comparison and the stored pointer
    // use the resolved one, so setting null twice is also recognised as unchanged.
    const spTexture* used =
        services.resolveStageTexture != nullptr ? services.resolveStageTexture(*this, texture) : texture;
    if (m_stageTexture[stage] == used)
        return;
    m_stageTexture[stage] = used;
    spRenderDeviceBase::SetTexture(stage, used);
    if (used == nullptr || services.applyStageTexture == nullptr)
        return;
    // The service reports whether this texture needs the stage's context. The answer is kept for
    // the TextureStage state, which uses it to decide whether to switch.
    m_stageContextFlag[stage] = services.applyStageTexture(*this, stage, used) ? 1 : 0;
    if (m_stageContextFlag[stage] != 0)
        m_contextStage = stage;
}

const spTexture* spRenderDevice_PlayStation2::GetTexture(int stage)
{
    const spPS2DeviceServices& services = GetServices();
    const spTexture* texture = m_stageTexture[stage & 1];
    // Resolving null gives the texture that stands for none. Returning null for it means callers
    // get back what they set, not the replacement.
    const spTexture* none =
        services.resolveStageTexture != nullptr ? services.resolveStageTexture(*this, nullptr) : nullptr;
    return texture == none ? nullptr : texture;
}

void spRenderDevice_PlayStation2::SetMaterial(const spMaterial& material)
{
    const spColor& diffuse = material.m_diffuse;
    // Reorders spColor into the alpha-first layout. Unlike SetStateBlock, this publishes the
    // colour even when it has not changed.
    const float colour[4] = {diffuse.a, diffuse.r, diffuse.g, diffuse.b};
    std::memcpy(g_ps2MaterialDiffuse, colour, sizeof(colour));
    PublishMaterialDiffuse();
}

namespace
{

void SelectCLUT(const spTexture* texture, spTextureChange* change, int palette)
{
    const spPS2DeviceServices& services = spRenderDevice_PlayStation2::GetServices();
    // Does nothing unless a real texture is set, both services are installed and there is a
    // texture change to write into.
    if (texture == nullptr || services.textureOptions == nullptr || services.setCLUT == nullptr ||
        change == nullptr)
        return;
    // Only textures with the palette option have tables to choose from. The three callers pass 0,
    // 1 and 2 for red, green and blue in alpha, and the change applies to the current stage.
    if ((services.textureOptions(texture) & c_textureOptionPalette) != 0)
        services.setCLUT(change, palette, g_ps2CurrentTextureStage);
}

} // namespace

void spRenderDevice_PlayStation2::SetCLUTRedInAlpha()
{
    SelectCLUT(GetTexture(Stage()), m_textureChange, 0);
}

void spRenderDevice_PlayStation2::SetCLUTGreenInAlpha()
{
    SelectCLUT(GetTexture(Stage()), m_textureChange, 1);
}

void spRenderDevice_PlayStation2::SetCLUTBlueInAlpha()
{
    SelectCLUT(GetTexture(Stage()), m_textureChange, 2);
}
