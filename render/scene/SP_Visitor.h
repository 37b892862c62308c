#pragma once
// Visitors: operations applied to the nodes, mesh surfaces, mesh elements, surface-property sets or
// textures of a tree. The walking visitors hold the visitor of the next level down, so a chain such
// as ForEachNodeInTree > ForEachMeshSurface > ForEachElement > ForEachSurfaceProperties >
// ForEachTexture reaches every texture of a model. The game retextures and reconfigures loaded
// models through them. A walking visitor keeps a reference to the visitor it holds, which must
// outlive it.

#include <cstdint>

class spMeshElement;
class spMeshSurface;
class spSceneNode;
class spSurfaceProperties;
class spTexture;

class spVisitor
{
public:
    virtual ~spVisitor() = default;
};

class spVisitor_SceneNode : public spVisitor
{
public:
    virtual void Visit(spSceneNode* node) const = 0;
};

class spVisitor_MeshSurface : public spVisitor
{
public:
    virtual void Visit(spMeshSurface* surface) const = 0;
};

class spVisitor_MeshElement : public spVisitor
{
public:
    virtual void Visit(spMeshElement* element, spMeshSurface* surface) const = 0;
};

class spVisitor_SurfaceProperties : public spVisitor
{
public:
    virtual void Visit(spSurfaceProperties* properties, spMeshSurface* surface) const = 0;
};

class spVisitor_Texture : public spVisitor
{
public:
    virtual void Visit(spTexture* texture) const = 0;
};

// The node and every node below it, in pre-order.
class spVisitor_ForEachNodeInTree : public spVisitor_SceneNode
{
public:
    explicit spVisitor_ForEachNodeInTree(const spVisitor_SceneNode& visitor) : m_visitor(visitor) {}
    void Visit(spSceneNode* node) const override;

private:
    const spVisitor_SceneNode& m_visitor;
};

// The node when it is a mesh surface.
class spVisitor_ForEachMeshSurface : public spVisitor_SceneNode
{
public:
    explicit spVisitor_ForEachMeshSurface(const spVisitor_MeshSurface& visitor) : m_visitor(visitor) {}
    void Visit(spSceneNode* node) const override;

private:
    const spVisitor_MeshSurface& m_visitor;
};

// Each element of the surface in index order, with the surface.
class spVisitor_ForEachElement : public spVisitor_MeshSurface
{
public:
    explicit spVisitor_ForEachElement(const spVisitor_MeshElement& visitor) : m_visitor(visitor) {}
    void Visit(spMeshSurface* surface) const override;

private:
    const spVisitor_MeshElement& m_visitor;
};

// The element's surface properties when it has any.
class spVisitor_ForEachSurfaceProperties : public spVisitor_MeshElement
{
public:
    explicit spVisitor_ForEachSurfaceProperties(const spVisitor_SurfaceProperties& visitor)
        : m_visitor(visitor)
    {
    }
    void Visit(spMeshElement* element, spMeshSurface* surface) const override;

private:
    const spVisitor_SurfaceProperties& m_visitor;
};

// Each of the two texture slots that holds a texture, slot 0 first.
class spVisitor_ForEachTexture : public spVisitor_SurfaceProperties
{
public:
    explicit spVisitor_ForEachTexture(const spVisitor_Texture& visitor) : m_visitor(visitor) {}
    void Visit(spSurfaceProperties* properties, spMeshSurface* surface) const override;

private:
    const spVisitor_Texture& m_visitor;
};

// Sets the texture of one slot (as spSurfaceProperties::SetTexture does).
class spVisitor_ApplyTexture : public spVisitor_SurfaceProperties
{
public:
    spVisitor_ApplyTexture(spTexture* texture, int slot) : m_texture(texture), m_slot(slot) {}
    void Visit(spSurfaceProperties* properties, spMeshSurface* surface) const override;

private:
    spTexture* m_texture;
    int m_slot;
};

// Stores the low 4 bits of the blend value as the texture blend of the render-state group (bits 5
// to 8 of its word), leaving the other bits.
class spVisitor_ApplyTextureBlend : public spVisitor_SurfaceProperties
{
public:
    explicit spVisitor_ApplyTextureBlend(int blend) : m_blend(blend) {}
    void Visit(spSurfaceProperties* properties, spMeshSurface* surface) const override;

private:
    int m_blend;
};

class spVisitorAliases
{
public:
    // The visitor's Visit of the node; how far it walks is the visitor's choice.
    static void ForSceneNode(spSceneNode* node, const spVisitor_SceneNode& visitor) { visitor.Visit(node); }
};
