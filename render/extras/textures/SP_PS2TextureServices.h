#pragma once
// The console render device's video memory and texture regions: the entries of its services that
// concern them, installed from here (the device sits below the texture classes).

struct spPS2DeviceServices;
class spRenderDevice_PlayStation2;
class spTextureGroupRegion;
class spTextureNative_Playstation2;
class spVideoMemoryObject;

// Fills the video-memory, texture-region, statistics, null-texture, system-texture and texture-group
// region entries.
void spPS2InstallTextureServices(spPS2DeviceServices& services);

// The entries themselves.
void spPS2Internal_InitialiseVideoMemory(spRenderDevice_PlayStation2& device);
void spPS2Internal_ShutdownVideoMemory(spRenderDevice_PlayStation2& device);
void spPS2Internal_HandleVideoMemoryLayoutChange(spRenderDevice_PlayStation2& device,
                                                 spVideoMemoryObject* object);
void spPS2Internal_FlushTextureRegion(spRenderDevice_PlayStation2& device);
void spPS2Internal_ResetTextureRegionStatistics();

// The system textures: a fixed texture-group region at the top of the system partition holding the
// device's null texture (option 2048 while it sits there). The device makes them at the end of
// start-up and deletes them at shutdown; a null texture that sits in them is deleted with them.
spVideoMemoryObject* spPS2Internal_CreateSystemTextures(spRenderDevice_PlayStation2& device);
void spPS2Internal_DeleteSystemTextures(spRenderDevice_PlayStation2& device, spVideoMemoryObject* region);
void spPS2Internal_DeleteNullTexture(spTextureNative_Playstation2* texture);
spTextureGroupRegion* spPS2GetSystemTextureRegion();
