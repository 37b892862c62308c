#pragma once
// The game's VU1 material shaders by name. The shader initialisation registers their programs and
// shader objects with the device and records each here with the three shader blocks meshes use:
// plain, enveloped and vertex-tweened. Material code asks for blocks by name; the dynamic lighting
// puts named shaders on whole trees.

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class ovPrototypeSet;
class spMeshSurface;
class spSceneNode;
class spShader;

// Shader-block words with a meaning of their own: the multipass marker (the element draws with the
// block of its pass) and the standard block (the shader group's block for the vertex format).
constexpr uint32_t c_ovShaderBlockMultipass = 0x80000000u;
constexpr uint32_t c_ovShaderBlockStandard = 0x80000001u;

struct ovShaderDefinition
{
    spShader* m_shader; // not owned
    kswString m_name;
    uint32_t m_defaultBlock;
    uint32_t m_envelopeBlock;
    uint32_t m_vertexTweenBlock;
};

// Numbered blocks of the reflection mappings.
enum ovShaderBlock : int32_t
{
    ovShaderBlock_SphericalAndQuadric = 0,
    ovShaderBlock_WagonWheelAndQuadric = 1,
};

class ovShaderUtil
{
public:
    static constexpr int c_numberedBlocks = 2;

    // Adds the library's "DefaultLighting" and "DiffuseLightingQuadric" when the device has them;
    // becomes the instance.
    ovShaderUtil();
    ~ovShaderUtil();
    ovShaderUtil(const ovShaderUtil&) = delete;
    ovShaderUtil& operator=(const ovShaderUtil&) = delete;

    static ovShaderUtil* s_instance;

    // Builds the shader's three blocks through the device's shader slots and appends the definition.
    void AddShader(spShader* shader, const kswString& name);
    int GetDefinitionCount() const { return static_cast<int>(m_definitions.size()); }

    // The first definition of exactly that name; the fallback (no shader, every block the standard
    // one) for an unknown name or without an instance.
    static const ovShaderDefinition& GetDefinition(const kswString& name);
    // The definition's plain block: c_ovShaderBlockStandard for an unknown name.
    static uint32_t GetDefaultShaderBlock(const kswString& name);
    // The numbered block; the standard block without an instance or for a number outside the table.
    static uint32_t GetShaderBlock(ovShaderBlock block);
    static void SetShaderBlock(ovShaderBlock block, uint32_t value);

    // The definition's blocks on the surface's geometry sets: with onlyUnassigned only those still
    // on the standard block, and with a filter other than 0xFFFFFFFF only those whose vertex
    // attributes (the two material bits aside) equal it. Envelopes and vertex tweens take their own
    // blocks whatever the filters.
    static void ApplyToMesh(const ovShaderDefinition& definition, spMeshSurface& surface, bool onlyUnassigned,
                            uint32_t vertexAttributes);
    // ApplyToMesh of the named definition on every mesh surface of the tree, in pre-order.
    static void ApplyToTree(spSceneNode& tree, const kswString& shaderName, bool onlyUnassigned,
                            uint32_t vertexAttributes);
    // The same on the root of every prototype of the set.
    static void ApplyToTree(ovPrototypeSet& prototypes, const kswString& shaderName, bool onlyUnassigned,
                            uint32_t vertexAttributes);

private:
    std::vector<ovShaderDefinition> m_definitions;
    uint32_t m_blocks[c_numberedBlocks];
};

// Registers the game's material shaders: their programs once (a later run reuses them), then the
// shader objects with the microcode registry, the default shader group and the shader utility, and
// builds numbered block 0. Does nothing without the console device's micro manager or a utility.
void ovShaderInitialise();
