#pragma once
// The console render device's entries for the textures of render surfaces and for its texture
// stages, installed from here (the device sits below the texture classes).

struct spPS2DeviceServices;

// Fills the surface-texture, texture-stage and texture-change entries; a null-texture entry that is
// still empty gets an 8 x 8 opaque white texture.
void spPS2InstallSurfaceTextureServices(spPS2DeviceServices& services);
