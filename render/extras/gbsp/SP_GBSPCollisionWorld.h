#pragma once
// The BSP tree seen by the collision library: the seam through which the library's BSP database asks
// the render side's tree, so that collision does not depend on the renderer.

#include "physics/PL_CollisionSceneGBSP.h"

class spxGBSPTree;

class spxGBSPCollisionWorld : public plxGBSPWorld
{
public:
    // Over the tree (not owned; it outlives this object).
    explicit spxGBSPCollisionWorld(spxGBSPTree& tree) : m_tree(tree) {}

    // The world as this class, or null when it is another kind of world.
    static spxGBSPCollisionWorld* Cast(plxGBSPWorld& world)
    {
        return world.GetClassTag() == &s_classTag ? static_cast<spxGBSPCollisionWorld*>(&world) : nullptr;
    }
    const void* GetClassTag() const override { return &s_classTag; }

    // The tree's FindIntersection, its answer copied field by field.
    plxGBSPIntersection FindIntersection(const mlVector3D& start, const mlVector3D& end,
                                         float radius) const override;

    // For the game's reaction, which looks up the leaf it was told of and breaks glass in it.
    spxGBSPTree& GetTree() const { return m_tree; }

private:
    static const char s_classTag;

    spxGBSPTree& m_tree;
};
