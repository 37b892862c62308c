/*
 * Gives the device's service table its functions for render surface textures and texture stages. A
 * surface texture is created with system memory allocation switched off, then tied to a GS address
 * by a slot, and is later deleted together with that slot. For a stage, the resolve entry picks a
 * usable texture, and the apply entry loads it through a texture region and hands it to the
 * texture change object. Most remaining entries just forward to that object.
 */
#include "render/extras/textures/SP_PS2SurfaceTextureServices.h"

#include "render/extras/textures/SP_TextureChange.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/extras/textures/SP_TextureRegion.h"

#include "render/device/ps2/SP_RenderDevicePS2.h"

namespace
{

constexpr uint32_t c_optionContext = 0x10;
constexpr uint32_t c_stayInRegion = spTexture::Option_System | spTexture::Option_RenderTarget;

// The downcast is unchecked, so each texture passed in must be a native one. Const is removed
// because loading and placing need a mutable texture.
spTextureNative_Playstation2* Native(const spTexture* texture)
{
    return const_cast<spTextureNative_Playstation2*>(
        static_cast<const spTextureNative_Playstation2*>(texture));
}

// Takes the last image block in the data, or null when there is none.
spTextureNative_Playstation2_ImageData* ImageOf(spTextureNative_Playstation2* texture)
{
    spPS2ConverterData& data = texture->GetConverterData();
    return data.m_imageDataCount > 0 ? data.m_imageData[data.m_imageDataCount - 1] : nullptr;
}

spTexture* CreateSurfaceTexture(int width, int height, int bitsPerPixel)
{
    // The switch is global, so it is off only around the constructor and on again before any other
    // texture can be created.
    g_spPS2_enableTextureSystemMemoryAllocation = false;
    auto* texture = new spTextureNative_Playstation2(width, height, bitsPerPixel);
    g_spPS2_enableTextureSystemMemoryAllocation = true;
    texture->SetOption(spTexture::Option_RenderTarget, true);
    return texture;
}

void PlaceSurfaceTexture(spTexture* texture, int gsBlock, int bufferWidth, int gsFormat)
{
    spTextureNative_Playstation2* native = Native(texture);
    spTextureNative_Playstation2_ImageData* image = ImageOf(native);
    if (image == nullptr)
        return;
    // Placing a texture again replaces its slot, so the previous one is freed first.
    delete image->m_slot;
    auto* slot = new spGSMemSlot{gsBlock, image};
    image->AddedToGSMem(slot);
    image->m_bufferWidth = bufferWidth;
    image->m_renderFormat = gsFormat;
    spPS2ConverterData& data = native->GetConverterData();
    // The converter data repeats the buffer width and format of the image block, and both must
    // change together.
    data.m_levelBufferWidth[0] = bufferWidth;
    data.m_format = gsFormat;
}

void DeleteSurfaceTexture(spTexture* texture)
{
    spTextureNative_Playstation2* native = Native(texture);
    spTextureNative_Playstation2_ImageData* image = ImageOf(native);
    // The slot pointer is saved before the image leaves GS memory and the texture is deleted,
    // because it is reached through the image. The slot itself is freed last.
    spGSMemSlot* slot = image != nullptr ? image->m_slot : nullptr;
    if (image != nullptr)
        image->RemovedFromGSMem();
    delete native;
    delete slot;
}

const spTexture* ResolveStageTexture(spRenderDevice_PlayStation2& device, const spTexture* texture)
{
    if (texture == nullptr || !texture->IsLoaded())
        return device.GetNullTexture();
    return texture;
}

bool ApplyStageTexture(spRenderDevice_PlayStation2& device, int stage, const spTexture* texture)
{
    spTextureNative_Playstation2* native = Native(texture);
    spTextureRegion* region = device.GetTextureRegion();
    // Recorded before the fallback replaces the null pointer, since the load decision depends on
    // which kind of region is in use.
    const bool defaultRegion = region == nullptr;
    if (defaultRegion)
        region = device.GetDefaultTextureRegion();
    // System and render target textures are not loaded into an explicitly set region. With no
    // region set they go through the default one, as other textures do.
    if (region != nullptr && !((texture->GetOptions() & c_stayInRegion) != 0 && !defaultRegion))
        region->LoadTexture(native);
    if (device.GetTextureChange() != nullptr)
        device.GetTextureChange()->UseTexture(native, stage);
    // Tells the caller whether option bit 0x10 is set on the texture.
    return (texture->GetOptions() & c_optionContext) != 0;
}

} // namespace

void spPS2InstallSurfaceTextureServices(spPS2DeviceServices& services)
{
    services.createSurfaceTexture = CreateSurfaceTexture;
    services.placeSurfaceTexture = PlaceSurfaceTexture;
    services.deleteSurfaceTexture = DeleteSurfaceTexture;
    services.resolveStageTexture = ResolveStageTexture;
    services.applyStageTexture = ApplyStageTexture;
    services.textureOptions = [](const spTexture* texture) { return texture->GetOptions(); };
    services.setTextureBlend = [](spTextureChange* change, int blend, int context)
    { change->SetTextureBlend(blend, context); };
    services.setBilinear = [](spTextureChange* change, bool on, int context)
    { change->SetBilinear(on, context); };
    services.setCLUT = [](spTextureChange* change, int palette, int context)
    { change->SetCLUT(palette, context); };
    services.contextChange = [](spTextureChange* change, int context) { change->ContextChange(context); };
    services.resetAlphaExpansion = [](spTextureChange* change) { change->ResetAlphaExpansion(); };
    // An existing null texture creator is kept along with its deleter. The two are replaced as a
    // pair, so creation and deletion stay matched.
    if (services.createNullTexture == nullptr)
    {
        services.createNullTexture = []
        {
            // White and opaque: modulating by it leaves colour and alpha as they are.
            auto* texture = new spTextureNative_Playstation2(0xFFFFFFFFu);
            if (uint32_t* texels = texture->GetConverterData().m_imageData[0]->m_data)
                for (int i = 0; i < 64; ++i)
                    texels[i] = 0x80FFFFFFu;
            return texture;
        };
        services.deleteNullTexture = [](spTextureNative_Playstation2* texture) { delete texture; };
    }
}
