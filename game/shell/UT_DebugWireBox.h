#pragma once
// A green wire box marking an axis-aligned volume in the world: a plain node and, under it, a line
// set of the box's twelve edges.

#include "support/ML_Vector.h"

class spSceneNode;
class spxLineSet;

class utDebugWireBox
{
public:
    // Attaches the box under parent; without one, where the game's scene tree hook puts debugging
    // nodes (nowhere while none is installed).
    utDebugWireBox(const mlVector3D& min, const mlVector3D& max, spSceneNode* parent);
    // Deletes the line set and the node.
    ~utDebugWireBox();
    utDebugWireBox(const utDebugWireBox&) = delete;
    utDebugWireBox& operator=(const utDebugWireBox&) = delete;

    // Writes the twelve edges of the box with corners min and max.
    void CreateBox(const mlVector3D& min, const mlVector3D& max);

    spSceneNode* GetNode() const { return m_node; }
    spxLineSet* GetLineSet() const { return m_lines; }

    // Where a box without a parent goes: the game's scene tree installs its attach of managed node
    // type 16, "Debugging".
    using AttachHook = void (*)(spSceneNode& node);
    static void SetAttachHook(AttachHook hook) { s_attach = hook; }

private:
    spSceneNode* m_node;
    spxLineSet* m_lines;

    static AttachHook s_attach;
};
