#pragma once
// Translucent surfaces (Alpha, Add, AddAlpha) draw without depth write. Small behaviours hung on
// scene nodes and mesh surfaces switch the regulated depth write off and back around drawing: on
// whole effect trees, per element on meshes that mix opaque and translucent elements, and while a
// level section loads, when the translucent background elements compile their state blocks.

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeBehaviour.h"

#include <cstdint>
#include <memory>

class ovPrototypeSet;
class spSceneNode;

// The depth write the re-enabling behaviour restores after a mixed surface (true).
extern bool g_ovBaseDepthWriteOption;

// True for the translucent modes Alpha, Add and AddAlpha.
bool ovClearDepthWriteForBlendMode(spPixelBlendMode mode);

// Depth write off before the node draws, back to the regulated preference after.
class ovDepthWriteClearBehaviour : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(ovDepthWriteClearBehaviour)

public:
    spSceneNodeBehaviour* Clone() const override { return new ovDepthWriteClearBehaviour; }
    void PreRender() override;
    void PostRender() override;

    // Every mesh surface and effect group of the tree gets its own instance as render behaviour.
    static void ApplyToSceneTree(spSceneNode& tree);
};

// As ovDepthWriteClearBehaviour: only the depth write is switched; colour blending is left alone.
class ovPreciseColorBlendAndDepthWriteClearBehaviour : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(ovPreciseColorBlendAndDepthWriteClearBehaviour)

public:
    spSceneNodeBehaviour* Clone() const override
    {
        return new ovPreciseColorBlendAndDepthWriteClearBehaviour;
    }
    void PreRender() override;
    void PostRender() override;

    // Every mesh surface and effect group of the tree gets its own instance as render behaviour.
    static void ApplyToSceneTree(spSceneNode& tree);
    // The same for the effect groups of the tree only.
    static void ApplyToEffectGroups(spSceneNode& tree);
};

// Sets depth write to g_ovBaseDepthWriteOption after the node has drawn.
class ovReenableDepthWriteBehaviour : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(ovReenableDepthWriteBehaviour)

public:
    spSceneNodeBehaviour* Clone() const override { return new ovReenableDepthWriteBehaviour; }
    void PostRender() override;
};

// Per element of one surface: depth write on for opaque elements, off for translucent ones (or for
// all of them when asked).
class ovSelectiveTranslucentElementBehaviour : public spMeshElementBehaviour
{
public:
    // One flag per element of the surface: off for every element when allElements is set, else off
    // for translucent ones; elements without surface properties keep depth write.
    ovSelectiveTranslucentElementBehaviour(const spMeshSurface& surface, bool allElements);
    ovSelectiveTranslucentElementBehaviour(const ovSelectiveTranslucentElementBehaviour& other);
    ovSelectiveTranslucentElementBehaviour& operator=(const ovSelectiveTranslucentElementBehaviour&) = delete;

    // Sets depth write to the element's flag (on past the flags); the element is drawn.
    bool Render(spMeshSurface* surface, spMeshElement* element, int index) override;
    spMeshElementBehaviour* Clone() const override;

    int GetElementCount() const { return m_elementCount; }
    // Whether the element draws with depth write; true past the flags.
    bool GetDepthWrite(int index) const;

    // Every mesh surface of the tree without an element behaviour that has a translucent element
    // (any, for the starting node when allElements is set) gets this behaviour and a re-enabling
    // render behaviour. allElements applies to the starting node only.
    static void AttachToTree(spSceneNode& tree, bool allElements);
    // The above on the tree of every prototype of the set.
    static void AttachToTree(ovPrototypeSet& prototypes, bool allElements);

private:
    int m_elementCount;
    std::unique_ptr<bool[]> m_depthWrite;
};

// The default element behaviour while a level section loads: translucent elements compile their
// state blocks with depth write off.
class ovBackgroundOptimisationElementBehaviour : public spMeshElementBehaviour
{
public:
    bool Optimise(spMeshSurface* surface, spMeshElement* element, spSceneOptimiserInfo& info) override;
};

// Installs the background behaviour as the default element behaviour for its lifetime.
class ovBackgroundOptimisationEnvironment
{
public:
    ovBackgroundOptimisationEnvironment();
    // Restores the earlier default unless another one was installed since; resets depth write.
    ~ovBackgroundOptimisationEnvironment();

    ovBackgroundOptimisationEnvironment(const ovBackgroundOptimisationEnvironment&) = delete;
    ovBackgroundOptimisationEnvironment& operator=(const ovBackgroundOptimisationEnvironment&) = delete;

private:
    ovBackgroundOptimisationElementBehaviour m_behaviour;
    spMeshElementBehaviour* m_previous;
};
