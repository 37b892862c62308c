#pragma once
// Putting a named VU1 shader on the mesh surfaces of a tree. Only the calling side lives here so far:
// the shader utility that assigns the shaders is added with the shader materials, and until then
// nothing is assigned.

#include "support/KSW_String.h"

#include <cstdint>

class ovPrototypeSet;
class spSceneNode;

class ovShaderUtil
{
public:
    // The shader of the name on every mesh surface of the tree whose vertex attributes match (0xFFFFFFFF:
    // any); with onlyUnassigned, surfaces that already have a shader keep it.
    static void ApplyToTree(spSceneNode& tree, const kswString& shaderName, bool onlyUnassigned,
                            uint32_t vertexAttributes);
    // The same on the root of every prototype of the set.
    static void ApplyToTree(ovPrototypeSet& prototypes, const kswString& shaderName, bool onlyUnassigned,
                            uint32_t vertexAttributes);
};

// Registers the game's own material shaders with the device and the shader utility; none exist yet.
void ovShaderInitialise();
