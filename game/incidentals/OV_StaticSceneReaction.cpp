/*
 * Decides what a contact with the world means from the texture name of the surface. Attach turns
 * the names into attributes on the tree's elements and rebuilds the panel set; React reads those
 * attributes later and relies on Attach having marked the tree. The scene node owns the reaction,
 * registers it with the collision manager and drives the panel set's step.
 */
#include "game/incidentals/OV_StaticSceneReaction.h"

#include "game/core/OV_CollisionManager.h"
#include "game/incidentals/OV_GlassPanelSet.h"
#include "game/incidentals/OV_GlassShatter.h"

#include "physics/PL_CollisionModelPath.h"
#include "render/extras/gbsp/SP_GBSPCollisionWorld.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/extras/textures/SP_Texture.h"

#include <strings.h>

namespace
{

bool StartsWith(const kswString& name, const char* prefix, size_t length)
{
    return name.length() >= length && strncasecmp(name.c_str(), prefix, length) == 0;
}

} // namespace

ovGBSPCollisionReaction::~ovGBSPCollisionReaction()
{
    delete m_panelSet;
}

void ovGBSPCollisionReaction::Attach(plxCollisionSceneGBSP&, plxGBSPWorld& world)
{
    delete m_panelSet;
    m_panelSet = nullptr;
    spxGBSPCollisionWorld* bsp = spxGBSPCollisionWorld::Cast(world);
    if (bsp == nullptr)
        return;
    spxGBSPTree& tree = bsp->GetTree();
    for (int i = 0; i < tree.ElementCount(); ++i)
    {
        spxGBSPElement* element = tree.GetElement(i);
        if (element == nullptr)
            continue;
        // Marks left by an earlier attachment are cleared first, so an element with no texture or
        // another name ends up as neither kind of glass.
        element->SetAttribute(c_ovSurfaceAttributeGlass | c_ovSurfaceAttributeStrongGlass, false);
        const spTexture* texture = element->GetTexture(0);
        if (texture == nullptr)
            continue;
        // The two prefixes exclude each other: "StrongGlass_02" already fails here on its first
        // letter and goes on to the second test.
        if (StartsWith(texture->GetName(), "glass", 5))
            element->SetAttribute(c_ovSurfaceAttributeGlass, true);
        else if (StartsWith(texture->GetName(), "strongglass", 11))
            element->SetAttribute(c_ovSurfaceAttributeStrongGlass, true);
    }
    m_panelSet = new ovGlassPanelSet(tree);
}

bool ovGBSPCollisionReaction::React(const plCollisionModelPath& path, plxGBSPIntersection& intersection,
                                    plCollisionModel::plCollisionModelType kind, plxGBSPWorld& world)
{
    spxGBSPCollisionWorld* bsp = spxGBSPCollisionWorld::Cast(world);
    if (bsp == nullptr)
        return true;
    spxGBSPTree& tree = bsp->GetTree();
    mlVector3D velocity = mlVector3DZero;
    if (path.GetModelT0() != nullptr && path.GetModelT1() != nullptr)
        velocity = path.GetModelT1()->GetCenter() - path.GetModelT0()->GetCenter();
    // Only the direction of the movement counts, not its speed. A path of (2, 0, 0) becomes (1, 0,
    // 0), is lifted to (1, 0, 0.3), and after the second normalising and scaling is about (4.79,
    // 0, 1.44), of length 5.
    velocity.Normalise();
    velocity.z += c_impactLift;
    velocity.Normalise();
    velocity *= c_impactSpeed;

    const int index = intersection.m_leafIndex;
    spxGBSPLeaf* geometry = nullptr;
    // A negative index names a leaf, any other a node that holds its polygons itself. The cast
    // lets both share one pointer; the strong glass path only reads through it.
    if (index < 0)
        geometry = const_cast<spxGBSPLeaf*>(tree.GetConstLeaf(index));
    else if (spxGBSPNode* node = tree.GetNode(index); node != nullptr)
        geometry = &node->m_polygons;
    const spxGBSPElement* element = geometry != nullptr ? tree.GetElement(geometry->m_elementIndex) : nullptr;
    if (element == nullptr)
        return true;
    if ((element->GetAttributes() & c_ovSurfaceAttributeGlass) != 0)
    {
        // Breaking empties and refills the leaf, so the writable one is fetched in place of the
        // const one read so far.
        if (index < 0)
            geometry = tree.GetLeaf(index);
        // A panel set of another tree knows none of this tree's leaves.
        ovGlassPanelSet* panelSet = m_panelSet != nullptr && &m_panelSet->GetTree() == &tree ? m_panelSet : nullptr;
        ovShatteredPane::Occur(*geometry, tree, intersection.m_point, velocity, c_scatterSpeed, panelSet);
        return true;
    }
    if ((element->GetAttributes() & c_ovSurfaceAttributeStrongGlass) != 0)
    {
        if (kind == plCollisionModel::plCollisionModelType_Sphere)
            ovShatteredPane::OccurStrongGlass(*geometry, tree, intersection.m_point);
        return true;
    }
    return false;
}

ovStaticSceneReaction::ovStaticSceneReaction() : m_reaction(new ovGBSPCollisionReaction)
{
    if (ovCollisionManager::IsStarted())
        ovCollisionManager::AttachReaction(m_reaction);
    SetName("StaticSceneReaction");
}

// Only this node's own reaction is detached; one that has been attached in its place since then
// stays.
ovStaticSceneReaction::~ovStaticSceneReaction()
{
    // The databases must not call a reaction that is gone.
    if (ovCollisionManager::IsStarted() && ovCollisionManager::GetReaction() == m_reaction)
        ovCollisionManager::AttachReaction(nullptr);
    delete m_reaction;
}

void ovStaticSceneReaction::Update()
{
    // There is no panel set until Attach has met a BSP tree of the renderer.
    if (m_reaction != nullptr && m_reaction->GetPanelSet() != nullptr)
        m_reaction->GetPanelSet()->Update();
    spSceneNode::Update();
}
