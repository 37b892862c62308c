#pragma once
// The collision database over the level's BSP world, the tree that also draws the world geometry. It
// answers segment, swept-cylinder and first-collision queries by asking the tree for the first plane
// the (thickened) segment meets. The tree lives in the renderer, above this library: it is reached
// through plxGBSPWorld, which the render side implements, so the collision library never links it.
// A reaction object of the game may inspect each first collision and cancel it (breakable geometry).

#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "support/ML_Vector.h"

class plxCollisionSceneGBSP;

// The tree's answer to a segment query. The database reads the hit flag, the point and the plane
// normal (not oriented with respect to the segment); the rest travels to the game's reaction.
struct plxGBSPIntersection
{
    mlVector3D m_triangle[3]; // the strip triangle that holds the point
    mlVector3D m_point;
    mlVector3D m_normal;
    int m_leafIndex; // the tree index of the leaf hit (negative); 0 when it names none
    bool m_isHit;
};

// The BSP world as the collision library sees it.
class plxGBSPWorld
{
public:
    virtual ~plxGBSPWorld();
    // The first contact of the segment, thickened by radius, with the world; a miss has m_isHit false.
    virtual plxGBSPIntersection FindIntersection(const mlVector3D& start, const mlVector3D& end,
                                                 float radius) const = 0;
    // The implementation's class tag (the address of a static of its own), so that a reaction can
    // reach what stands behind the world without RTTI; null here.
    virtual const void* GetClassTag() const { return nullptr; }
};

// The game's veto over BSP first collisions.
class plxCollisionSceneGBSPIntersectionReaction
{
public:
    virtual ~plxCollisionSceneGBSPIntersectionReaction();
    // Told of each database the reaction is given. Does nothing by default.
    virtual void Attach(plxCollisionSceneGBSP& database, plxGBSPWorld& tree);
    // True keeps the collision of the path's model with the tree, false cancels it.
    virtual bool React(const plCollisionModelPath& path, plxGBSPIntersection& intersection,
                       plCollisionModel::plCollisionModelType kind, plxGBSPWorld& tree) = 0;
};

class plxCollisionSceneGBSP : public plCollisionSceneDatabase
{
public:
    // Over the tree (not owned, outlives the database) with the material; no reaction.
    plxCollisionSceneGBSP(plxGBSPWorld& tree, plCollisionMaterial* material);
    ~plxCollisionSceneGBSP() override;

    bool HasRayTest() const override { return true; }
    bool HasCylinderTest() const override { return true; }
    bool HasCollisionTest() const override { return true; }

    // TestCylinder with radius 0.
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end) override;
    // The tree's contact for the thickened segment, taken when it is earlier than the result's. The
    // reaction is not asked.
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end,
                      float radius) override;
    // Spheres: the centre's sweep with the radius. Boxes and polytopes: only when the centre's sweep
    // hits, the corner sweep whose hit lies nearest its start. The contact, when earlier than the
    // result's, goes to the reaction; a cancelled one leaves the result as it was before this database.
    void GetFirstCollision(plSceneIntersectionResult& result, const plCollisionModelPath& path,
                           plCollisionSceneCache* cache) override;

    // Stores the reaction (not owned; null removes it) and tells a new one of this database.
    void SetReaction(plxCollisionSceneGBSPIntersectionReaction* reaction);

    plxGBSPWorld& GetTree() const { return m_tree; }
    plxCollisionSceneGBSPIntersectionReaction* GetReaction() const { return m_reaction; }

private:
    // Writes the contact of the answer for the segment p0 → p1 of that radius when it is earlier
    // than the result's; true when written.
    bool SetContact(plSceneIntersectionResult& result, const plxGBSPIntersection& answer,
                    const mlVector3D& p0, const mlVector3D& p1, float radius) const;

    plxGBSPWorld& m_tree;
    plxCollisionSceneGBSPIntersectionReaction* m_reaction;
};
