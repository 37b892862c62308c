/*
 * Finds the glow surfaces in a scene tree and drives their visibility and vertex colour scale from
 * a single illumination colour. The control keeps plain pointers to nodes and behaviours while the
 * surfaces own the behaviours, so the tree has to outlive any call to SetIllumination.
 */
#include "game/materials/OV_IlluminationGeometry.h"

#include "game/materials/OV_RegulatedRenderState.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <cstring>

// m_scale is declared before m_constants, so it already holds white when the constants are built
// from it.
ovMultiplyVertexColorMaterial::ovMultiplyVertexColorMaterial(spMeshSurface& surface)
    : m_surface(&surface), m_constants(m_scale, 16, 1)
{
    // The surface takes ownership, so the object has to be created with new and not deleted by its
    // creator.
    surface.SetRenderBehaviour(this, spSceneNodeBehaviourUsage_Owned);
}

void ovMultiplyVertexColorMaterial::SetVertexColorScale(const spColor& colour)
{
    m_scale[0] = colour.r;
    m_scale[1] = colour.g;
    m_scale[2] = colour.b;
    m_scale[3] = colour.a;
}

void ovIlluminationGeometryRenderBehaviour::PreRender()
{
    ovSetDepthWrite(false);
}

void ovIlluminationGeometryRenderBehaviour::PostRender()
{
    ovResetDepthWrite();
}

ovIlluminationGeometryControl::ovIlluminationGeometryControl(spSceneNode& tree)
{
    m_nodes.reserve(64);
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
    {
        spMeshSurface* surface = spMeshSurfaceUtil::DynamicCastToMeshSurface(node);
        // Skipping surfaces that already have a behaviour also means that a second control on the
        // same tree collects nothing.
        if (surface == nullptr || std::strcmp(node->GetName(), c_surfaceName) != 0 ||
            surface->GetRenderBehaviour() != nullptr)
            continue;
        auto* behaviour = new ovIlluminationGeometryRenderBehaviour(*surface);
        for (int i = 0; i < surface->GetElementCount(); ++i)
            if (spSurfaceProperties* properties = surface->GetElement(i).GetSurfaceProperties())
                properties->GetRenderStateGroup().SetPixelBlend(spPixelBlendMode_AddAlpha);
        m_nodes.push_back({node, behaviour});
    }
    SetIllumination(0, spColorBlack);
}

void ovIlluminationGeometryControl::SetIllumination(int, const spColor& colour)
{
    m_colour = colour;
    // The strongest channel decides and alpha plays no part: (0, 0, 0.5) is shown, (0.003, 0.003,
    // 0.003) is hidden.
    float brightest = colour.r > colour.g ? colour.r : colour.g;
    brightest = brightest > colour.b ? brightest : colour.b;
    const bool shown = !(brightest < 0.003921569f);
    for (const Node& node : m_nodes)
    {
        node.m_node->SetAttribute(spSceneNodeAttribute_Visible, shown);
        // Hidden surfaces keep their last scale, which is replaced as soon as they are shown
        // again.
        if (shown && node.m_behaviour != nullptr)
            node.m_behaviour->SetVertexColorScale(colour);
    }
}
