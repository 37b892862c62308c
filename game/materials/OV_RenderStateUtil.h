#pragma once
// The names of the device render states and of the pixel blend modes, as data files and debug
// output spell them.

#include "render/device/SP_RenderDevice.h"

// The name of a render state; "" outside 0 to 30.
const char* ovRenderStateToString(spRenderState state);

// The name of a pixel blend mode ("Opaque", "Alpha", "AddAlpha", ...); "" outside 0 to 13, which
// ends a search by name (utEnumFromString).
const char* ovPixelBlendModeToString(spPixelBlendMode mode);
