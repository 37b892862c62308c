/*
 * Collects the textures of a scene tree into a texture group, and runs the scene optimiser over a
 * tree while a region compiles its state blocks. The overloads taking a managed node type look up
 * the group and region in the scene tree manager, then forward to those taking them directly. The
 * two steps lie on opposite sides of the group being resolved: by type, textures are added only
 * before it, and state blocks are compiled only after it.
 */
#include "game/materials/OV_TextureGroupUtil.h"

#include "game/materials/OV_RenderStateManager.h"
#include "game/particles/OV_PrototypeSet.h"

#include "render/extras/textures/SP_TextureGroup.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneOptimiser.h"

void ovVisitor_AddTexturesToGroup::Visit(spTexture* texture) const
{
    m_group.AddTexture(texture);
}

namespace
{

void AddTreeTextures(spSceneNode& tree, spTextureGroup& group)
{
    // Each visitor wraps the one before, so the walk runs in the reverse of this order: node, mesh
    // surface, element, surface properties, texture, and last the group.
    const ovVisitor_AddTexturesToGroup add(group);
    const spVisitor_ForEachTexture textures(add);
    const spVisitor_ForEachSurfaceProperties properties(textures);
    const spVisitor_ForEachElement elements(properties);
    const spVisitor_ForEachMeshSurface surfaces(elements);
    const spVisitor_ForEachNodeInTree nodes(surfaces);
    spVisitorAliases::ForSceneNode(&tree, nodes);
}

} // namespace

void ovTextureGroupUtil::AddTexturesToTextureGroup(spSceneNode& tree, spTextureGroup& group,
                                                   bool withPrototypes)
{
    AddTreeTextures(tree, group);
    if (!withPrototypes)
        return;
    ovPrototypeSet prototypes;
    prototypes.Gather(tree);
    // A prototype without a root adds nothing.
    for (int i = 0; i < prototypes.GetCount(); ++i)
        if (spSceneNode* root = prototypes.GetPrototype(i)->GetRoot())
            AddTreeTextures(*root, group);
}

void ovTextureGroupUtil::AddTexturesToTextureGroup(spSceneNode& tree, ovManagedNodeType type,
                                                   bool withPrototypes)
{
    const ovSceneTreeManager* manager = ovSceneTreeManager::GetInstance();
    // Once the group is resolved, a tree loaded later adds no textures to it through this
    // overload.
    if (manager == nullptr || manager->IsTextureGroupResolved(type))
        return;
    if (spTextureGroup* group = manager->GetTextureGroup(type))
        AddTexturesToTextureGroup(tree, *group, withPrototypes);
}

void ovTextureGroupUtil::CompileStateBlocks(spSceneNode& tree, spTextureGroup& group,
                                            spTextureGroupRegion& region, bool precise)
{
    // The order matters: the base state is in place before compiling begins, and the optimiser
    // pass must run between begin and end to be part of this region's compile.
    ovRenderStateManager::ApplyBaseState();
    region.BeginStateBlockCompile(&group);
    spSceneOptimiser::Optimise(&tree, precise ? c_preciseCompileOptions : c_compileOptions, nullptr);
    region.EndStateBlockCompile();
}

void ovTextureGroupUtil::CompileStateBlocks(spSceneNode& tree, ovManagedNodeType type, bool precise)
{
    const ovSceneTreeManager* manager = ovSceneTreeManager::GetInstance();
    if (manager == nullptr)
        return;
    spTextureGroupRegion* region = manager->GetTextureRegion(type);
    spTextureGroup* group = manager->GetTextureGroup(type);
    // The overload called below checks none of this, so whoever calls it directly must see to it.
    if (region == nullptr || group == nullptr || !manager->IsTextureGroupResolved(type))
        return;
    CompileStateBlocks(tree, *group, *region, precise);
}
