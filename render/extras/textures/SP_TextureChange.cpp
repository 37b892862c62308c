/*
 * Builds the packet that selects a texture for one GS context and edits single fields of that
 * context's registers afterwards. UseTexture fills reserved display list space with a DMA tag, a
 * GIF tag and register writes, then reports the new values to the register shadow. The other
 * setters read the shadow, change a field and write the register back, so they depend on those
 * reports.
 */
#include "render/extras/textures/SP_TextureChange.h"

#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2GSRegister.h"

#include "platform/lib/GS_Library.h"

#include <cstring>

namespace
{
// The register addresses come in pairs, one per context: TEX0 is 6 for context 0 and 7 for context
// 1.
constexpr int Tex0(int context)
{
    return 6 + context;
}
constexpr int Clamp(int context)
{
    return 8 + context;
}
constexpr int Tex1(int context)
{
    return 0x14 + context;
}
constexpr int Miptbp1(int context)
{
    return 0x34 + context;
}
constexpr int Miptbp2(int context)
{
    return 0x36 + context;
}
constexpr int c_texa = 0x3B;

constexpr uint64_t c_dmaCnt = 1;
constexpr uint64_t c_vifFlushA = 0x13;
constexpr uint64_t c_vifDirect = 0x50;
constexpr uint64_t c_gifAD = 0xE;

uint64_t* Write(uint64_t* write, uint64_t value, uint64_t address)
{
    write[0] = value;
    write[1] = address;
    return write + 2;
}
} // namespace

void spTextureChange::UseTexture(spTextureNative_Playstation2* texture, int context)
{
    m_texture[context] = texture;
    const spPS2ConverterData& data = texture->GetConverterData();

    bool texa = false;
    uint32_t ta0 = 0;
    // TEXA is shared by both contexts, so it is written only when the format needs the other
    // setting; formats outside these two cases leave it alone.
    if ((data.m_format == 2 || data.m_format == 10) && m_alphaExpansion == 1)
    {
        m_alphaExpansion = 0;
        texa = true;
        ta0 = 0;
    }
    else if (data.m_format == 1 && m_alphaExpansion == 0)
    {
        m_alphaExpansion = 1;
        texa = true;
        ta0 = 0x80;
    }
    // Counts the register writes: four in sceGsTexEnv, two mip pointers and perhaps TEXA. With the
    // DMA and GIF tag quadwords, six writes take 8 * 16 = 128 bytes, which is c_packetBytes.
    uint64_t n = texa ? 7 : 6;
    auto* write =
        reinterpret_cast<uint64_t*>(spPS2_ReserveDisplayList(c_packetBytes + (texa ? c_texaBytes : 0)));

    // FLUSHA lets earlier drawing finish with the old texture before DIRECT passes n + 1
    // quadwords, the GIF tag and its writes, to the GS.
    write = Write(write, c_dmaCnt << 28 | (n + 1), (c_vifDirect << 24 | (n + 1)) << 32 | c_vifFlushA << 24);
    write = Write(write, n | 1ull << 15 | 1ull << 60, c_gifAD);

    sceGsTexEnv environment{};
    if (context == 0)
        sceGsSetDefTexEnv(&environment, 0, 0, texture->MipMapGSMemWidth(0), data.m_format, data.m_log2Width,
                          data.m_log2Height, 0, 0, 0, 1, 0);
    else
        sceGsSetDefTexEnv2(&environment, 0, 0, texture->MipMapGSMemWidth(0), data.m_format, data.m_log2Width,
                           data.m_log2Height, 0, 0, 0, 1, 0);
    environment.tex0.TBP0 = static_cast<uint32_t>(texture->MipMapGSMemAddr(0)) & 0x3FFF;
    environment.tex0.TFX = static_cast<uint32_t>(m_textureBlend[context]) & 3;
    environment.tex0.TCC = 1;
    if (texture->HasOption(spTexture::Option_Indexed))
    {
        // Replaces the converter's format set above, as the indices may be read in another GS
        // format. CLD 1 makes the GS load the palette when TEX0 is written.
        environment.tex0.PSM = static_cast<uint32_t>(texture->GSRenderFormat()) & 0x3F;
        environment.tex0.CBP =
            static_cast<uint32_t>(texture->PaletteGSMemAddr(texture->GetActivePalette())) & 0x3FFF;
        environment.tex0.CPSM = 0;
        environment.tex0.CSM = 0;
        environment.tex0.CSA = 0;
        environment.tex0.CLD = 1;
    }
    // The library call filled in defaults, so clamping comes back from the shadow. Mask 0x1E0
    // keeps only the filter bits of TEX1, MMAG (bit 5) and MMIN (bits 6 to 8).
    spPS2ConvertRegister_IntegerToStruct(environment.clamp, GetGSRegister(Clamp(context)));
    spPS2ConvertRegister_IntegerToStruct(environment.tex1, GetGSRegister(Tex1(context)) & 0x1E0);
    std::memcpy(write, &environment, sizeof(environment));
    write += sizeof(environment) / sizeof(uint64_t);

    write = Write(write, 0, static_cast<uint64_t>(Miptbp1(context)));
    write = Write(write, 0, static_cast<uint64_t>(Miptbp2(context)));
    uint64_t tex0 = spPS2ConvertRegister_StructToInteger(environment.tex0);
    uint64_t tex1 = spPS2ConvertRegister_StructToInteger(environment.tex1);
    const uint64_t zero = 0;
    // These writes bypassed the shadow. Without the reports, a later SetCLUT would edit the
    // previous texture's TEX0. CLAMP needs none, since its value came from the shadow.
    ReportGSRegisterChange(Tex0(context), tex0);
    ReportGSRegisterChange(Tex1(context), tex1);
    ReportGSRegisterChange(Miptbp1(context), zero);
    ReportGSRegisterChange(Miptbp2(context), zero);

    if (texa)
    {
        sceGsTexa texaValue{};
        texaValue.TA0 = ta0;
        texaValue.AEM = 0;
        texaValue.TA1 = 0x80;
        uint64_t value = spPS2ConvertRegister_StructToInteger(texaValue);
        write = Write(write, value, c_texa);
        ReportGSRegisterChange(c_texa, value);
    }
    spPS2_SetCurrentVU1Task(write);
}

void spTextureChange::SetTextureBlend(int blend, int context)
{
    if (blend == m_textureBlend[context])
        return;
    // Remembered as well as written, because UseTexture builds TEX0 anew and takes the blend from
    // here.
    m_textureBlend[context] = blend;
    sceGsTex0 tex0;
    GetGSRegisterIntoStruct(tex0, Tex0(context));
    tex0.TFX = static_cast<uint32_t>(blend) & 3;
    SetGSRegisterFromStruct(tex0, Tex0(context));
}

void spTextureChange::SetBilinear(bool on, int context)
{
    sceGsTex1 tex1;
    GetGSRegisterIntoStruct(tex1, Tex1(context));
    tex1.MMAG = on ? 1 : 0;
    tex1.MMIN = on ? 2 : 0;
    SetGSRegisterFromStruct(tex1, Tex1(context));
    m_bilinear[context] = on ? 1 : 0;
}

void spTextureChange::SetCLUT(int palette, int context)
{
    sceGsTex0 tex0;
    GetGSRegisterIntoStruct(tex0, Tex0(context));
    // With no texture in the context the palette pointer becomes 0.
    int address = m_texture[context] != nullptr ? m_texture[context]->PaletteGSMemAddr(palette) : 0;
    tex0.CBP = static_cast<uint32_t>(address) & 0x3FFF;
    SetGSRegisterFromStruct(tex0, Tex0(context));
}

void spTextureChange::ContextChange(int context)
{
    SetGSRegister(Tex0(context), GetGSRegister(Tex0(context)));
}
