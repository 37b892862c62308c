#pragma once
// The library's own shaders beyond transform and clip: their VU1 programs registered with the micro
// manager, one shader object per program, registered by standard name.

// Rows 3 onward of the library program table, in table order. Needs the micro manager and the shader
// registry started.
void spPS2Internal_RegisterLibraryShaders();
