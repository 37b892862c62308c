#pragma once
// Glass in the world's BSP. The reaction is what the BSP collision database calls for every contact
// with the world: it marks the glass elements when it is attached to a tree and breaks glass that is
// hit; with it attached, only contacts with glass and strong glass stand. The scene node, hung under
// the Effects partition by the effects manager, owns the reaction, hands it to the collision manager
// and steps the panel set once per simulation step.

#include "physics/PL_CollisionSceneGBSP.h"
#include "render/scene/SP_SceneNode.h"

class ovGlassPanelSet;
class spxGBSPTree;

class ovGBSPCollisionReaction : public plxCollisionSceneGBSPIntersectionReaction
{
public:
    static constexpr float c_impactSpeed = 5.0f;
    static constexpr float c_impactLift = 0.3f;
    static constexpr float c_scatterSpeed = 1.3f;

    ovGBSPCollisionReaction() = default;
    // Deletes the panel set.
    ~ovGBSPCollisionReaction() override;

    ovGBSPCollisionReaction(const ovGBSPCollisionReaction&) = delete;
    ovGBSPCollisionReaction& operator=(const ovGBSPCollisionReaction&) = delete;

    // Marks the tree's elements whose first texture's name begins with "glass" (glass) or
    // "strongglass" (strong glass), in any case, and builds the tree's panel set in place of the last.
    // A world that is not a BSP tree of the renderer leaves no panel set.
    void Attach(plxCollisionSceneGBSP& database, plxGBSPWorld& world) override;
    // Glass breaks and strong glass cracks (for a sphere model only); both stand. Any other surface
    // is no collision (false). A contact naming no leaf or element stands untouched.
    bool React(const plCollisionModelPath& path, plxGBSPIntersection& intersection,
               plCollisionModel::plCollisionModelType kind, plxGBSPWorld& world) override;

    ovGlassPanelSet* GetPanelSet() const { return m_panelSet; }

private:
    ovGlassPanelSet* m_panelSet = nullptr;
};

class ovStaticSceneReaction : public spSceneNode
{
public:
    // Named "StaticSceneReaction"; the reaction goes to the collision manager when it is started.
    ovStaticSceneReaction();
    // Takes the reaction back from the collision manager and deletes it.
    ~ovStaticSceneReaction() override;

    // The panel set's step, then the children's.
    void Update() override;

    ovGBSPCollisionReaction* GetReaction() const { return m_reaction; }

private:
    ovGBSPCollisionReaction* m_reaction;
};
