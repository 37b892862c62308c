#pragma once
// Illumination geometry: the mesh surfaces named "IlluminationGeometry00" under a model glow in the
// colour of their lighting domain's illumination behaviour, and are hidden while it is dark. Each
// collected surface draws additively without depth write, its vertex colours scaled by one colour.

#include "render/device/ps2/SP_Shader.h"
#include "render/scene/SP_SceneNodeBehaviour.h"

#include "support/SP_Color.h"

#include <vector>

class spMeshSurface;
class spSceneNode;

// A surface's render behaviour carrying the colour its vertex colours are scaled by (red, green,
// blue, alpha), white at start.
class ovMultiplyVertexColorMaterial : public spMeshSurfaceRenderBehaviour
{
    SP_DECLARE_TYPE(ovMultiplyVertexColorMaterial)

public:
    // Installs itself as the surface's owned render behaviour.
    explicit ovMultiplyVertexColorMaterial(spMeshSurface& surface);
    ovMultiplyVertexColorMaterial(const ovMultiplyVertexColorMaterial&) = delete;
    ovMultiplyVertexColorMaterial& operator=(const ovMultiplyVertexColorMaterial&) = delete;

    void SetVertexColorScale(const spColor& colour);
    const float* GetVertexColorScale() const { return m_scale; }
    const spShaderConstants& GetShaderConstants() const { return m_constants; }
    spMeshSurface& GetSurface() const { return *m_surface; }

private:
    spMeshSurface* m_surface;
    float m_scale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    spShaderConstants m_constants;
};

// The same with depth write off while the surface draws.
class ovIlluminationGeometryRenderBehaviour : public ovMultiplyVertexColorMaterial
{
    SP_DECLARE_TYPE(ovIlluminationGeometryRenderBehaviour)

public:
    explicit ovIlluminationGeometryRenderBehaviour(spMeshSurface& surface) : ovMultiplyVertexColorMaterial(surface)
    {
    }
    void PreRender() override;
    void PostRender() override;
};

class ovIlluminationGeometryControl
{
public:
    static constexpr const char* c_surfaceName = "IlluminationGeometry00";

    struct Node
    {
        spSceneNode* m_node;
        ovMultiplyVertexColorMaterial* m_behaviour;
    };

    // Collects the tree's surfaces of that name that have no render behaviour yet, gives each an
    // illumination behaviour and additive blending, and hides them.
    explicit ovIlluminationGeometryControl(spSceneNode& tree);
    ~ovIlluminationGeometryControl() = default;
    ovIlluminationGeometryControl(const ovIlluminationGeometryControl&) = delete;
    ovIlluminationGeometryControl& operator=(const ovIlluminationGeometryControl&) = delete;

    // Below 1/255 in every one of red, green and blue the surfaces are hidden; otherwise shown with
    // their vertex colours scaled by the colour. The index does not change the result.
    void SetIllumination(int index, const spColor& colour);
    const spColor& GetIllumination() const { return m_colour; }
    const std::vector<Node>& GetNodes() const { return m_nodes; }

private:
    std::vector<Node> m_nodes;
    spColor m_colour = spColorBlack;
};
