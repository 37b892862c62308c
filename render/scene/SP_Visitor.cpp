/*
 * Adapters that nest into a walk over a scene: from a node through its tree to mesh surfaces,
 * their elements, the elements' surface properties and the textures. A ForEach stage passes what
 * it finds to m_visitor, and skips null results of casts and lookups. The two Apply visitors end a
 * chain by changing the properties they receive.
 */
#include "render/scene/SP_Visitor.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"

void spVisitor_ForEachNodeInTree::Visit(spSceneNode* node) const
{
    // Starts with node itself. The successor is looked up after the visit, so m_visitor must not
    // delete the node it is given.
    for (spSceneNode* at = node; at != nullptr; at = spSceneUtil::GetNextInTreeTraversal(node, at))
        m_visitor.Visit(at);
}

void spVisitor_ForEachMeshSurface::Visit(spSceneNode* node) const
{
    if (spMeshSurface* surface = spMeshSurfaceUtil::DynamicCastToMeshSurface(node))
        m_visitor.Visit(surface);
}

void spVisitor_ForEachElement::Visit(spMeshSurface* surface) const
{
    for (int i = 0; i < surface->GetElementCount(); ++i)
        m_visitor.Visit(&surface->GetElement(i), surface);
}

void spVisitor_ForEachSurfaceProperties::Visit(spMeshElement* element, spMeshSurface* surface) const
{
    if (spSurfaceProperties* properties = element->GetSurfaceProperties())
        m_visitor.Visit(properties, surface);
}

void spVisitor_ForEachTexture::Visit(spSurfaceProperties* properties, spMeshSurface*) const
{
    for (int slot = 0; slot < 2; ++slot)
        if (spTexture* texture = properties->GetTexture(slot))
            m_visitor.Visit(texture);
}

void spVisitor_ApplyTexture::Visit(spSurfaceProperties* properties, spMeshSurface*) const
{
    properties->SetTexture(m_slot, m_texture);
}

void spVisitor_ApplyTextureBlend::Visit(spSurfaceProperties* properties, spMeshSurface*) const
{
    // Keeps the low four bits: 0x12 is applied as 2.
    properties->GetRenderStateGroup().SetTextureBlend(m_blend & 0xF);
}
