#pragma once
// The console render device's video memory and texture regions: the entries of its services that
// concern them, installed from here (the device sits below the texture classes).

struct spPS2DeviceServices;
class spRenderDevice_PlayStation2;
class spVideoMemoryObject;

// Fills the video-memory, texture-region and statistics entries.
void spPS2InstallTextureServices(spPS2DeviceServices& services);

// The entries themselves.
void spPS2Internal_InitialiseVideoMemory(spRenderDevice_PlayStation2& device);
void spPS2Internal_ShutdownVideoMemory(spRenderDevice_PlayStation2& device);
void spPS2Internal_HandleVideoMemoryLayoutChange(spRenderDevice_PlayStation2& device,
                                                 spVideoMemoryObject* object);
void spPS2Internal_FlushTextureRegion(spRenderDevice_PlayStation2& device);
void spPS2Internal_ResetTextureRegionStatistics();
