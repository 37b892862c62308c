#pragma once
// A named group of animation sources, loaded from scene files as a node of class
// "bkAnimationSourceSet" and registered with the animation manager from construction to
// destruction, so that the game finds it by name and registers all its sources with an actor.
//
// Node data:
//   "Version\t" int (1; nothing else is read) line end
//   "sourceCount\t" int line end
//   block "StreamArray" (no name): sourceCount source blocks, each of the kind its block type names

#include "render/scene/SP_SceneNode.h"

class bkAnimationSource;

class bkAnimationSourceSet : public spSceneNode
{
    SP_DECLARE_TYPE(bkAnimationSourceSet)

public:
    static constexpr int c_codeVersion = 1;
    // Stored counts above this are refused as damage.
    static constexpr int c_maxSourceCount = 4096;

    // Empty; registered with the manager.
    bkAnimationSourceSet();
    // Unregisters, then deletes the sources.
    ~bkAnimationSourceSet() override;

    // Appends the source; the set owns it from here on.
    void AddAnimationSource(bkAnimationSource* source);
    // Null for an empty slot or an index out of range.
    bkAnimationSource* GetAnimationSource(int index) const;
    int GetAnimationSourceCount() const { return m_sourceCount; }

    // Every source's TransformCoordinates; the node's own transform is not touched.
    void TransformCoordinates(const mlTransform& transform) override;
    void Optimise(spSceneOptimiserInfo& info) override;
    // Reading replaces the present sources. A version other than 1 is reported and leaves the set
    // empty; a kind without a factory is reported and leaves its slot empty.
    void SerialiseData(hrSerialiser& s) override;
    // The node data, then clones of the sources.
    void CloneData(spSceneNode* destination) const override;

private:
    void DeleteSources();

    int m_sourceCount = 0;
    bkAnimationSource** m_sources = nullptr;
};

class bkAnimationSourceSetMaker
{
public:
    static spSceneNode* CreateInstance();
};
