#pragma once
// The surface glow, the special material "SurfaceGlow": a child node of a mesh surface holding a
// fixed cloud of glowing sprites, one per cell of a regular grid laid over each triangle that the
// triangle covers well enough, sampled once when the material is applied. Drawn through the deferred
// render control, pushed towards the camera and coloured from a three-colour ramp.

#include "game/materials/OV_MaterialParameters.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneNode.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class dkObject;
class ovGenericInterfaceReduced_RenderStateBlock;
class spMeshSurface;
class spVertexIteratorGroup;

// Glow sprites made so far: every glow adds its sample count when built.
extern uint32_t g_ovGlowSpriteCount;

class ovSurfaceGlowMaterialParameters : public ovMaterialParameters
{
public:
    // White colours, radii 1, no texture, opaque, glow speed 1, 0.05 between particles, thickness 0
    // in 1 particle, no push.
    explicit ovSurfaceGlowMaterialParameters(const ovMaterialRegisteredType* type = nullptr);

    // The identifier, then "BaseRadius", "ExteriorRadius", "Texture", "PixelBlend" (a mode's name;
    // add-alpha when missing or unknown), "Color0", "Color1", "Color2", "GlowSpeed",
    // "DistanceBetweenParticles", "Thickness", "ThicknessInParticles", "PushForward".
    void Gather(const dkObject& record) override;

    static ovMaterialParameters* CreationMethod(const ovMaterialRegisteredType& type);

    spColor m_color[3] = {spColorWhite, spColorWhite, spColorWhite};
    float m_baseRadius = 1.0f;
    float m_exteriorRadius = 1.0f;
    kswString m_textureName;
    spPixelBlendMode m_pixelBlendMode = spPixelBlendMode_Opaque;
    float m_glowSpeed = 1.0f;
    float m_distanceBetweenParticles = 0.05f;
    float m_thickness = 0.0f;
    int32_t m_thicknessInParticles = 1;
    float m_pushForward = 0.0f;
};

class ovSurfaceGlowMaterial : public spSceneNode
{
    SP_DECLARE_TYPE(ovSurfaceGlowMaterial)

public:
    struct SurfaceSample
    {
        mlVector3D m_position; // model space of the surface
        mlVector3D m_normal;   // the sampled triangle's plane normal
        float m_weight;        // covered fraction of the cell, summed over the triangles sharing it
    };

    // Samples below this weight are dropped.
    static constexpr float c_minimumWeight = 0.156f;
    // Random points drawn per grid cell and triangle.
    static constexpr int c_pointsPerCell = 256;
    // Grid cells sampled per triangle at most: a spacing tiny beside its triangle is refused.
    static constexpr int64_t c_maxCellsPerTriangle = 65536;

    // The factory's node: no samples, white ramp, surface scale 1, then the default parameters.
    ovSurfaceGlowMaterial();
    // Samples the selected elements' triangles (all without a selection) and applies the
    // parameters; drawn by the deferred render control, bounded by the surface's sphere grown by the
    // larger radius.
    ovSurfaceGlowMaterial(const spMeshSurface& surface, const ovSurfaceGlowMaterialParameters& parameters,
                          const ovMeshElementSelection* selection);
    ~ovSurfaceGlowMaterial() override;

    // One sprite per sample, coloured from the ramp at the glow's time.
    void Render() override;
    // Identifier, ramp, radii, a clone of the state block, speeds, distances and samples.
    void CloneData(spSceneNode* destination) const override;

    // Identifier, a new state block, the ramp and the radii and distances divided by the surface
    // scale; the samples stay.
    void ApplyParameters(const ovSurfaceGlowMaterialParameters& parameters);
    // Adds the weight to the sample at the same position with the same normal (each component within
    // 0.0001), else appends a sample.
    void AddSurfaceSample(const mlVector3D& position, const mlVector3D& normal, float weight);
    // Samples the triangle of the three vertices on the grid of the spacing, jittering by at most the
    // radius (and half the spacing). Degenerate triangles and a spacing that is not positive and
    // finite add nothing.
    void BuildUniformParticleData(const spVertexIteratorGroup& vertices, int i0, int i1, int i2, float spacing,
                                  float radius);

    // The ramp colour at t (0 to 1), clamped to 0..1.
    spColor RampColor(float t) const;
    // The ramp's phase now: a triangle wave of time × speed between 0 and 1.
    float Phase() const;

    const std::vector<SurfaceSample>& GetSamples() const { return m_samples; }
    const kswString& GetMaterialIdentifier() const { return m_materialIdentifier; }
    const spColor* GetRamp() const { return m_ramp; }
    float GetBaseRadius() const { return m_baseRadius; }
    float GetExteriorRadius() const { return m_exteriorRadius; }
    float GetPushForward() const { return m_pushForward; }
    float GetSurfaceScale() const { return m_surfaceScale; }
    float GetGlowSpeed() const { return m_glowSpeed; }
    float GetGlowTime() const { return m_glowTime; }
    void SetGlowTime(float time) { m_glowTime = time; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock.get(); }

    // The apply function of the "SurfaceGlow" kind: a mesh surface gets a glow as its first child
    // (default parameters when none are given); any other node nothing.
    static void ApplyToNode(spSceneNode& node, const ovMaterialParameters* parameters,
                            const ovMeshElementSelection* selection);
    // The vertex attributes the glow needs of the meshes: none.
    static uint32_t RequiredVertexAttributes() { return 0; }

private:
    void Sample(const spMeshSurface& surface, const ovMeshElementSelection* selection, float spacing, float radius);
    // The earliest sample within the tolerance of the position with the normal, or -1; indexes the
    // samples first when the index does not cover them all.
    int FindSample(const mlVector3D& position, const mlVector3D& normal);
    void IndexSample(int index);
    void DropIndex();

    std::vector<SurfaceSample> m_samples;
    // The samples by cell of position, for merging while sampling: the head of each cell's chain and
    // each sample's next in its chain (-1 ends it). Cleared when the samples change otherwise.
    std::unordered_map<uint64_t, int32_t> m_cellHeads;
    std::vector<int32_t> m_nextInCell;
    kswString m_materialIdentifier;
    spColor m_ramp[3] = {spColorWhite, spColorWhite, spColorWhite}; // a, b, c of a t² + b t + c
    float m_baseRadius = 1.0f;     // divided by the surface scale
    float m_exteriorRadius = 1.0f; // divided by the surface scale
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_stateBlock;
    float m_glowSpeed = 1.0f;
    float m_thickness = 0.0f; // divided by the surface scale; kept, not used
    int32_t m_thicknessInParticles = 1;
    float m_pushForward = 0.0f; // divided by the surface scale
    float m_surfaceScale = 1.0f;
    float m_glowTime = 0.0f; // nothing advances it
};
