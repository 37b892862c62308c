#pragma once
// The render device's link for native textures: DMA memory for their image data, word of a texture
// going away, and statistics objects for their image blocks.

#include "render/device/ps2/SP_PS2_DMAMemAllocator.h"

class spTextureNative_Playstation2;
class spTextureNative_Playstation2_Stats;

class spTextureNative_Playstation2_Notify : public spPS2_DMAMemAllocator
{
public:
    // The device forgets the texture wherever it is current.
    virtual void TextureDeleted(spTextureNative_Playstation2* texture) = 0;
    // A statistics object for one image block, or null.
    virtual spTextureNative_Playstation2_Stats* CreateTextureStats() = 0;
};

// The running device's link, set by its constructor and cleared by its destructor; the native
// texture class reaches it as spTextureNative_Playstation2::ms_notify.
extern spTextureNative_Playstation2_Notify* g_spPS2TextureNotify;
