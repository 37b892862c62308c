#pragma once
// Puts a loaded tree's textures into the texture group of its managed node type and compiles the
// tree's render-state blocks against the place that group took in video memory. Called after a tree
// is loaded and before it is drawn.

#include "game/materials/OV_SceneTreeManager.h"

#include "render/scene/SP_Visitor.h"

class spSceneNode;
class spTexture;
class spTextureGroup;
class spTextureGroupRegion;

// Adds each texture it visits to its group (not owned).
class ovVisitor_AddTexturesToGroup : public spVisitor_Texture
{
public:
    explicit ovVisitor_AddTexturesToGroup(spTextureGroup& group) : m_group(group) {}
    void Visit(spTexture* texture) const override;

private:
    spTextureGroup& m_group;
};

class ovTextureGroupUtil
{
public:
    ovTextureGroupUtil() = delete;

    // Every texture of the tree's mesh surfaces; with prototypes also those of the prototypes its
    // instance nodes use.
    static void AddTexturesToTextureGroup(spSceneNode& tree, spTextureGroup& group, bool withPrototypes);
    // The same with the type's group; nothing when the type has none or it is already resolved.
    static void AddTexturesToTextureGroup(spSceneNode& tree, ovManagedNodeType type, bool withPrototypes);

    // Compiles the tree's state blocks against the base render state, with the group's textures where
    // the region placed them (precise: options 0x20201, else 0x201).
    static void CompileStateBlocks(spSceneNode& tree, spTextureGroup& group, spTextureGroupRegion& region,
                                   bool precise);
    // The same with the type's group and region; nothing unless both exist and the group is resolved.
    static void CompileStateBlocks(spSceneNode& tree, ovManagedNodeType type, bool precise);

    // The optimiser options of the compile.
    static constexpr uint32_t c_compileOptions = 0x201;
    static constexpr uint32_t c_preciseCompileOptions = 0x20201;
};
