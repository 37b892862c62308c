/*
 * Helpers that search, change, load and measure scene trees. The casts return null unless the
 * node's type matches exactly, and the tree-wide operations use them to pick out the nodes they
 * apply to. Boxes are built by starting from an inverted box and merging points or other boxes
 * into it, with each child's box mapped into its parent's space first. None of the functions keeps
 * state between calls.
 */
#include "game/particles/OV_SceneNodeUtil.h"

#include "game/particles/OV_MeshSupport.h"

#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_MeshEnvelope.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

// Used as the minimum, with its negative as the maximum, so that the first point merged replaces
// both.
constexpr float c_emptyBoxCorner = 3.4028235e37f;

// Mesh classes derive from the mesh surface; the attribute alone could be set on any node.
bool IsMeshClass(const spSceneNode& node)
{
    const spTypeInformation& type = node.GetTypeInformation();
    return type == spMeshSurface::GetStaticTypeInformation() ||
           type == spMeshEnvelope::GetStaticTypeInformation() ||
           type == spMeshVertexTween::GetStaticTypeInformation() ||
           type == spMeshVertexBlend::GetStaticTypeInformation() ||
           type == ovTolvinMeshDummy::GetStaticTypeInformation() ||
           type == ovTolvinMultipleMaterialMeshDummy::GetStaticTypeInformation();
}

spBoundingBox ZeroBox()
{
    return spBoundingBox(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
}

// The box of all eight corners through the transform: a rotated box is bounded whole.
spBoundingBox MapCorners(const spBoundingBox& box, const mlTransform& transform)
{
    spBoundingBox mapped(mlVector3D(c_emptyBoxCorner, c_emptyBoxCorner, c_emptyBoxCorner),
                         mlVector3D(-c_emptyBoxCorner, -c_emptyBoxCorner, -c_emptyBoxCorner));
    // Each bit of the counter picks the minimum or maximum on one axis: corner 5, binary 101, is
    // maximum x, minimum y, maximum z.
    for (int corner = 0; corner < 8; ++corner)
    {
        const mlVector3D p = transform.TransformPoint(
            mlVector3D((corner & 1) != 0 ? box.m_max.x : box.m_min.x, (corner & 2) != 0 ? box.m_max.y : box.m_min.y,
                       (corner & 4) != 0 ? box.m_max.z : box.m_min.z));
        mapped.m_min.Set(std::min(mapped.m_min.x, p.x), std::min(mapped.m_min.y, p.y),
                         std::min(mapped.m_min.z, p.z));
        mapped.m_max.Set(std::max(mapped.m_max.x, p.x), std::max(mapped.m_max.y, p.y),
                         std::max(mapped.m_max.z, p.z));
    }
    return mapped;
}

// Merging an inverted empty box leaves the other box unchanged, so empty parts need no special
// case.
void Merge(spBoundingBox& box, const spBoundingBox& other)
{
    box.m_min.Set(std::min(box.m_min.x, other.m_min.x), std::min(box.m_min.y, other.m_min.y),
                  std::min(box.m_min.z, other.m_min.z));
    box.m_max.Set(std::max(box.m_max.x, other.m_max.x), std::max(box.m_max.y, other.m_max.y),
                  std::max(box.m_max.z, other.m_max.z));
}

// Strict comparisons let a flat box, or that of a single point, count as filled.
bool IsEmptyOnAnyAxis(const spBoundingBox& box)
{
    return box.m_min.x > box.m_max.x || box.m_min.y > box.m_max.y || box.m_min.z > box.m_max.z;
}

// The next node is looked up from the current one after the visit, so the visitor must not delete
// the node or move it elsewhere in the tree.
template <typename Visit>
void ForEachNode(spSceneNode& tree, Visit visit)
{
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
        visit(*node);
}

// Elements without properties are skipped. Properties shared by several elements are visited once
// per element, so the visitor should be harmless to repeat.
template <typename Visit>
void ForEachSurfaceProperties(spMeshSurface& surface, Visit visit)
{
    for (int i = 0; i < surface.GetElementCount(); ++i)
        if (spSurfaceProperties* properties = surface.GetElement(i).GetSurfaceProperties())
            visit(*properties);
}

} // namespace

spxEffectGroup* ovSceneNodeUtil::CastToEffectGroup(spSceneNode& node)
{
    return node.GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation()
               ? static_cast<spxEffectGroup*>(&node)
               : nullptr;
}

spMeshSurface* ovSceneNodeUtil::CastToMeshSurface(spSceneNode& node)
{
    return node.HasAttribute(spSceneNodeAttribute_Mesh) && IsMeshClass(node)
               ? static_cast<spMeshSurface*>(&node)
               : nullptr;
}

spMeshEnvelope* ovSceneNodeUtil::CastToMeshEnvelope(spSceneNode& node)
{
    return node.HasAttribute(spSceneNodeAttribute_Mesh) &&
                   node.GetTypeInformation() == spMeshEnvelope::GetStaticTypeInformation()
               ? static_cast<spMeshEnvelope*>(&node)
               : nullptr;
}

spMeshVertexTween* ovSceneNodeUtil::CastToMeshVertexTween(spSceneNode& node)
{
    return node.HasAttribute(spSceneNodeAttribute_Mesh) &&
                   node.GetTypeInformation() == spMeshVertexTween::GetStaticTypeInformation()
               ? static_cast<spMeshVertexTween*>(&node)
               : nullptr;
}

spSceneNode* ovSceneNodeUtil::FindTranslucentTree(spSceneNode& node)
{
    for (spSceneNode* n = &node; n != nullptr; n = spSceneUtil::GetNextInTreeTraversal(&node, n))
    {
        // Looks from the last underscore, so earlier ones in the name don't matter:
        // "door_glass_translucent" matches. The first match in traversal order is returned, the
        // starting node included.
        const char* suffix = std::strrchr(n->GetName(), '_');
        if (suffix != nullptr && std::strcmp(suffix, "_translucent") == 0)
            return n;
    }
    return nullptr;
}

spSceneNode* ovSceneNodeUtil::FindInstanceTree(spSceneNode& node)
{
    for (spSceneNode* n = &node; n != nullptr; n = spSceneUtil::GetNextInTreeTraversal(&node, n))
    {
        // Looks from the first underscore, unlike the translucent search: "level_instancetree"
        // matches, but "level_a_instancetree" does not, as its suffix starts at "_a".
        const char* suffix = std::strchr(n->GetName(), '_');
        if (suffix != nullptr && std::strcmp(suffix, "_instancetree") == 0)
            return n;
    }
    return nullptr;
}

spSceneNode* ovSceneNodeUtil::FindImmediateChild(const char* name, const spSceneNode& node)
{
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (std::strcmp(child->GetName(), name) == 0)
            return child;
    return nullptr;
}

// Counts the node itself and all its descendants, not just its children: a leaf gives 1, and a
// node with two leaves gives 3.
int ovSceneNodeUtil::CountChildNodes(const spSceneNode& node)
{
    int count = 1;
    for (const spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        count += CountChildNodes(*child);
    return count;
}

void ovSceneNodeUtil::InsertAtNodeInTree(spSceneNode& newNode, spSceneNode& node)
{
    // Read before the node is moved, because SetParent replaces its parent. The new node then
    // joins the old parent with c_first, so it doesn't keep the place the node had among its
    // siblings.
    spSceneNode* parent = node.GetParent();
    node.SetParent(&newNode, spSceneNode::c_first);
    newNode.SetParent(parent, spSceneNode::c_first);
}

void ovSceneNodeUtil::InsertAtTopOfTree(spSceneNode& newNode, spSceneNode& root)
{
    // Takes the first child until none is left, and adding each with c_last keeps their order. The
    // new node is attached only afterwards, or this loop would find it among the children. It must
    // not already be a child of the root.
    while (spSceneNode* child = root.GetFirstChild())
        child->SetParent(&newNode, spSceneNode::c_last);
    newNode.SetParent(&root, spSceneNode::c_first);
}

void ovSceneNodeUtil::SetAttributeTree(spSceneNode& node, uint32_t attribute, bool on)
{
    ForEachNode(node, [&](spSceneNode& n) { n.SetAttribute(attribute, on); });
}

void ovSceneNodeUtil::SetPixelBlendTree(spSceneNode& node, int mode)
{
    ForEachNode(node,
                [&](spSceneNode& n)
                {
                    if (spMeshSurface* surface = CastToMeshSurface(n))
                        ForEachSurfaceProperties(
                            *surface, [&](spSurfaceProperties& properties)
                            { properties.GetRenderStateGroup().SetPixelBlend(mode & 0x1F); });
                    else if (spxEffectGroup* group = CastToEffectGroup(n))
                        for (int i = 0; i < group->GetEffectCount(); ++i)
                            group->GetEffect(i)->SetPixelBlend(mode);
                });
}

// Affects mesh surfaces only, and passes on the low four bits of the mode, so 17 acts as 1. Effect
// groups are left as they are.
void ovSceneNodeUtil::SetTextureBlendTree(spSceneNode& node, int mode)
{
    ForEachNode(node,
                [&](spSceneNode& n)
                {
                    if (spMeshSurface* surface = CastToMeshSurface(n))
                        ForEachSurfaceProperties(
                            *surface, [&](spSurfaceProperties& properties)
                            { properties.GetRenderStateGroup().SetTextureBlend(mode & 0xF); });
                });
}

// The effects stay in their groups; only their entries in the effect manager's update list go.
void ovSceneNodeUtil::RemoveEffectsFromUpdateList(spSceneNode& node)
{
    ForEachNode(node,
                [](spSceneNode& n)
                {
                    if (spxEffectGroup* group = CastToEffectGroup(n))
                        for (int i = 0; i < group->GetEffectCount(); ++i)
                            spxEffectManager::RemoveFromUpdateList(group->GetEffect(i));
                });
}

void ovSceneNodeUtil::DeleteExporterInfoNodes(spSceneNode& node)
{
    spSceneNode* child = node.GetFirstChild();
    while (child != nullptr)
    {
        // Fetched first, since the child may be deleted before the loop moves on.
        spSceneNode* next = child->GetNextSibling();
        const char* name = child->GetName();
        // The name alone isn't enough: an unnamed node of another type is kept and searched in
        // turn. The node passed in by the caller is never deleted itself.
        const bool exporterName = name[0] == '\0' || std::strcmp(name, "ExporterInfo") == 0;
        if (exporterName && child->GetTypeInformation() == spInformationNode::GetStaticTypeInformation())
            delete child;
        else
            DeleteExporterInfoNodes(*child);
        child = next;
    }
}

void ovSceneNodeUtil::RemoveBoundingVolumeTrees(spSceneNode& node)
{
    ForEachNode(node, [](spSceneNode& n) { n.DeleteBoundingVolumeTree(); });
}

// Returns a new node that the caller takes over, or null for a class the factory can't create.
spSceneNode* ovSceneNodeUtil::CreateSceneNodeFromSerialiser(hrSerialiser& s)
{
    // Only peeks at the block, so that the node's own Serialise, or SkipBlock, still finds it
    // whole.
    const kswString type = s.PeekBlockType();
    if (type.empty())
        KSW_FATAL("ovSerialise() -- illegal scene node class (empty string)\n");
    spSceneNode* node = spSceneNodeFactory::CreateInstance(type);
    if (node == nullptr)
    {
        // Steps over the unknown block so that reading can go on with the one after it.
        s.SkipBlock();
        return nullptr;
    }
    node->Serialise(s);
    return node;
}

spBoundingBox ovSceneNodeUtil::EmptyBox()
{
    return spBoundingBox(mlVector3D(c_emptyBoxCorner, c_emptyBoxCorner, c_emptyBoxCorner),
                         mlVector3D(-c_emptyBoxCorner, -c_emptyBoxCorner, -c_emptyBoxCorner));
}

spBoundingBox ovSceneNodeUtil::FindPrecalculatedLocalBoundingBoxTree(spSceneNode& node)
{
    spSceneNode* child = FindImmediateChild("BoundingVolumeInformation", node);
    // The type is checked before the static_cast, as any node could carry this name. A zero box is
    // returned when there is no such node, which callers can't tell from a stored box of zeros.
    if (child == nullptr || child->GetTypeInformation() != spInformationNode::GetStaticTypeInformation())
        return ZeroBox();
    spInformationNode& information = static_cast<spInformationNode&>(*child);
    // Text that isn't a number reads as 0.
    auto read = [&](const char* key)
    { return static_cast<float>(std::strtod(information.GetString(key).c_str(), nullptr)); };
    return spBoundingBox(mlVector3D(read("LocalBoundingBoxTree_MinX"), read("LocalBoundingBoxTree_MinY"),
                                    read("LocalBoundingBoxTree_MinZ")),
                         mlVector3D(read("LocalBoundingBoxTree_MaxX"), read("LocalBoundingBoxTree_MaxY"),
                                    read("LocalBoundingBoxTree_MaxZ")));
}

// Covers the node's own vertices in its own space. Without a mesh or vertices the result is the
// inverted empty box, which suits merging but must be tested before it is used as a real box.
spBoundingBox ovSceneNodeUtil::CalculateLocalBoundingBox(spSceneNode& node)
{
    spBoundingBox box = EmptyBox();
    spMeshSurface* surface = CastToMeshSurface(node);
    spVertexSet* set = surface != nullptr ? surface->GetVertexSet() : nullptr;
    if (set == nullptr || set->GetVertexCount() <= 0)
        return box;
    const int count = set->GetVertexCount();
    spVertexIterator<mlVector3D> positions;
    // The range is inclusive, hence count - 1 and the early return for an empty set.
    set->LockPosition(spVertexSet::Read, 0, count - 1, positions);
    if (positions.IsValid())
        for (int i = 0; i < count; ++i)
        {
            const mlVector3D& p = positions[i];
            Merge(box, spBoundingBox(p, p));
        }
    // Reached even when the iterator isn't valid, so the lock is released on both paths.
    set->Unlock();
    return box;
}

// The result is in the node's own space; its own transform is left to the caller. Following
// prototypes applies to this node and to prototype roots reached through it, but not to children,
// which are measured with follow off.
spBoundingBox ovSceneNodeUtil::CalculateLocalBoundingBoxTree(spSceneNode& node, bool follow)
{
    spBoundingBox box = CalculateLocalBoundingBox(node);
    if (follow)
        if (spSceneNode* root = spSceneNodeInstance::GetPrototypeRootOf(&node))
            box = MapCorners(CalculateLocalBoundingBoxTree(*root, true),
                             root->GetLocalToParentTransformOrIdentity());
    // A child box from 0 to 1 on x, under a translation of 5, adds 5 to 6 to the parent's box.
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        Merge(box, MapCorners(CalculateLocalBoundingBoxTree(*child, false),
                              child->GetLocalToParentTransformOrIdentity()));
    // Turns a box that received no points into zeros, so callers never see the inverted corners.
    return IsEmptyOnAnyAxis(box) ? ZeroBox() : box;
}

const char* ovTextureClampModeToString(int mode)
{
    static const char* const c_names[] = {"None", "U", "V", "UV"};
    // Null for a mode outside 0 to 3, so callers must check before printing. Mode 3 gives "UV".
    return mode >= 0 && mode < 4 ? c_names[mode] : nullptr;
}

// Goes through CastToMeshSurface, so it finds the other listed mesh classes as well as
// spMeshSurface itself. The unnamed pointer isn't read.
template <>
spMeshSurface* ovFindFirstNodeOfType<spMeshSurface>(spSceneNode& tree, spMeshSurface*)
{
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
        if (spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(*node))
            return surface;
    return nullptr;
}

// Appends in traversal order without clearing the vector, so results of several trees can be
// collected in one.
template <>
void ovFindNodesOfType<spMeshSurface>(spSceneNode& tree, std::vector<spMeshSurface*>& nodes)
{
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
        if (spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(*node))
            nodes.push_back(surface);
}
