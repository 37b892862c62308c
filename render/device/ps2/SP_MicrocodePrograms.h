#pragma once
// The rendering library's own VU1 programs, run by the VU1 model from the images the microcode
// manager uploads.
//
// Every shader program is entered by the dispatcher with vi01 = vertex 0's slot 0 of the batch, vi10 =
// the vertex count, vi11 = its context address, vi14 = 1022 (template address, top of the save stack;
// returned unchanged) and vi15 = the return address. The context loader keeps the model-to-screen
// rows in vf24 to vf27 for the unclipped transform.

#include <cstdint>

class vuUnit;

namespace spVU1
{
constexpr int c_modelToScreenRegister = 24;
} // namespace spVU1

// Dispatcher: MSCAL (entry 0) reads the active shader count and stops; each MSCNT (entry 1) runs the
// jump table's programs over the batch at ITOP and stops again.
void spShaderAssembly_ShaderManager(vuUnit& vu, uint32_t entry);
// Transform and clip, the last program of every ordinary chain: unclipped, instanced or clipped.
void spShaderAssembly_TransformClip_PCT(vuUnit& vu, uint32_t entry);
// Loads data addresses 0-3 into the model-to-screen registers and ends.
void spShaderAssembly_TransformClip_PCT_LoadContext(vuUnit& vu, uint32_t entry);
