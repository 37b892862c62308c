#pragma once
// The reflection-map material, the special material "GenericReflectionMap": each element of a mesh
// surface is drawn with a reflection texture through one of the reflection shaders, in one or two
// passes. Applying it rewrites the surface once (elements, textures, blends, shader blocks and the
// element behaviour); nothing of it runs per frame. Background surfaces whose textures are named
// "REFL..." get the background sets.

#include "game/materials/OV_MaterialParameters.h"

#include "render/device/SP_RenderDevice.h"

#include "support/KSW_String.h"

#include <cstdint>

class spMeshSurface;
class spTexture;

struct ovReflectionMapPass
{
    // How the pass computes its reflection coordinates, and so its shader block.
    enum Mapping : int32_t
    {
        Spherical = 0,
        WagonWheel = 1,
        Static = 2,
        SphericalAndQuadric = 3,
        WagonWheelAndQuadric = 4,
    };
    static constexpr int c_mappingCount = 5;

    // The names of 0 to 4; "" for other values.
    static const char* MappingToString(Mapping mapping);

    spTexture* m_texture = nullptr; // not owned; null keeps the element's
    Mapping m_mapping = Static;
    spPixelBlendMode m_pixelBlend = spPixelBlendMode_Opaque; // 14 keeps the element's
};

enum ovReflectionMapCoordinationOptimisation : int32_t
{
    ovReflectionMapCoordinationOptimisation_None = 0,
    ovReflectionMapCoordinationOptimisation_AssumeWorldSpace = 1,
};

// "None", "AssumeWorldSpace"; "" for other values.
const char* ovReflectionMapCoordinationOptimisationToString(ovReflectionMapCoordinationOptimisation value);

class ovReflectionMapParameters : public ovMaterialParameters
{
public:
    static constexpr int c_maxPasses = 2;
    // The pixel blend that keeps the element's own.
    static constexpr int c_keepPixelBlend = 14;

    // Two passes: no texture, static mapping, opaque; then "ExampleReflectionMap1" (fetched from the
    // texture archive now), spherical, add-alpha. No coordinate optimisation.
    explicit ovReflectionMapParameters(const ovMaterialRegisteredType* type = nullptr);

    // Base fields, then "PassCount" (kept to 0..2, 1 when absent), "Texture[n]", "Mapping[n]" and
    // "PixelBlend[n]" of both passes (no texture, "Static" and opaque when absent) and
    // "CoordinateOptimisation" ("None").
    void Gather(const dkObject& record) override;

    int GetPassCount() const { return m_passCount; }
    // Kept to 0..2.
    void SetPassCount(int count);
    ovReflectionMapPass& GetPass(int pass) { return m_passes[pass & 1]; }
    const ovReflectionMapPass& GetPass(int pass) const { return m_passes[pass & 1]; }
    ovReflectionMapCoordinationOptimisation GetCoordinateOptimisation() const { return m_coordinateOptimisation; }
    void SetCoordinateOptimisation(ovReflectionMapCoordinationOptimisation value)
    {
        m_coordinateOptimisation = value;
    }

    // A new set of the kind with the constructor's values.
    static ovMaterialParameters* CreationMethod(const ovMaterialRegisteredType& type);

private:
    int32_t m_passCount = 2;
    ovReflectionMapPass m_passes[c_maxPasses];
    ovReflectionMapCoordinationOptimisation m_coordinateOptimisation = ovReflectionMapCoordinationOptimisation_None;
};

// The constructor's set, without a kind.
ovReflectionMapParameters ovDefaultReflectionMapParameters();
// One pass, spherical (spherical and quadric while g_ovEnableQuadricREFL is set), keeping the
// element's texture and blend; world-space coordinates assumed.
ovReflectionMapParameters ovDefaultBackgroundReflectionMapParameters();
// The background set without the coordinate optimisation.
ovReflectionMapParameters ovDefaultAnimatedBackgroundReflectionMapParameters();

// Applies one set to one surface when constructed.
class ovGenericReflectionMapMaterial
{
public:
    // The vertex attributes the material needs: normal, colour, texture coordinates and 0x20000.
    static constexpr uint32_t c_requiredVertexAttributes = 0x2004C;

    // Lays out the passes on the surface. A surface that already carries a multipass behaviour is
    // left as it is.
    ovGenericReflectionMapMaterial(spMeshSurface& surface, const ovReflectionMapParameters& parameters);
    virtual ~ovGenericReflectionMapMaterial() = default;
    ovGenericReflectionMapMaterial(const ovGenericReflectionMapMaterial&) = delete;
    ovGenericReflectionMapMaterial& operator=(const ovGenericReflectionMapMaterial&) = delete;

    virtual void PreRender() {}

    const kswString& GetMaterialIdentifier() const { return m_identifier; }
    int GetPassCount() const { return m_passCount; }

    static uint32_t RequiredVertexAttributes() { return c_requiredVertexAttributes; }
    // The block a mapping draws with: the shader's default block, the standard block or a numbered
    // block of the shader utility; outside the table the given fallback.
    static uint32_t MappingShaderBlock(int mapping, uint32_t fallback);

    // The apply function of the "GenericReflectionMap" kind: the parameters (the default set when
    // null) on a mesh surface, every element whatever the selection; other nodes are left alone.
    static void AssignmentApplyToNode(spSceneNode& node, const ovMaterialParameters* parameters,
                                      const ovMeshElementSelection* selection);
    // The background and animated-background sets on a mesh surface; other nodes are left alone.
    static void ApplyToBackgroundNode(spSceneNode& node);
    static void ApplyToAnimatedBackgroundNode(spSceneNode& node);

private:
    void ApplyParameters(spMeshSurface& surface, const ovReflectionMapParameters& parameters);

    kswString m_identifier;
    int32_t m_passCount = 1; // laid out on the surface
    ovReflectionMapCoordinationOptimisation m_coordinateOptimisation = ovReflectionMapCoordinationOptimisation_None;
};
