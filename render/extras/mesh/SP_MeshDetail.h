#pragma once
// Detail levels: the meshes of lower-detail copies of a tree are appended, element by element, to
// the matching meshes of the main tree, and an element behaviour on each mesh lets through only the
// elements of the controller's current level.

#include "render/scene/SP_MeshSurface.h"

class spSceneNode;

// The current level of one tree: 0 the main level, i the elements of detail tree i.
class spxMeshDetailController
{
public:
    explicit spxMeshDetailController(int levelCount) : m_levelCount(levelCount) {}

    // Shows at the next draw; a level below 0 or at or above the count draws nothing.
    void SetDetailLevel(int level) { m_detailLevel = level; }
    int GetDetailLevel() const { return m_detailLevel; }
    int GetLevelCount() const { return m_levelCount; }

private:
    int m_detailLevel = 0;
    int m_levelCount;
};

class spxMeshDetailElementBehaviour : public spMeshElementBehaviour
{
public:
    // rangeCount ranges, each empty until set.
    spxMeshDetailElementBehaviour(const spxMeshDetailController* controller, int rangeCount);
    ~spxMeshDetailElementBehaviour() override;

    spxMeshDetailElementBehaviour(const spxMeshDetailElementBehaviour&) = delete;
    spxMeshDetailElementBehaviour& operator=(const spxMeshDetailElementBehaviour&) = delete;

    // The first and last element index of a level.
    void SetLevelRange(int level, int first, int last);
    int GetLevelRangeCount() const { return m_levelRangeCount; }

    // Whether the element index lies in the current level's range.
    bool Render(spMeshSurface* surface, spMeshElement* element, int index) override;
    // The same controller and a copy of the ranges.
    spMeshElementBehaviour* Clone() const override;

private:
    struct Range
    {
        int m_first;
        int m_last;
    };

    const spxMeshDetailController* m_controller;
    Range* m_levelRanges;
    int m_levelRangeCount;
};

class spxMeshDetailManager
{
public:
    // A controller of level 0 and count + 1 levels with the detail trees attached to the main tree;
    // owned by the caller.
    static spxMeshDetailController* CreateTreeDetailController(spSceneNode* root,
                                                               spSceneNode* const* detailRoots, int count);
    // Walks the main tree and the detail trees in step: every mesh of the main tree gets the elements
    // of the detail meshes at the same place and a behaviour choosing by level. Where a detail tree
    // has no mesh (or no node) at a place, its level there is empty.
    static void AttachTreeDetail(spSceneNode* node, spSceneNode* const* detailNodes, int count,
                                 const spxMeshDetailController* controller);
    // Appends the detail mesh's elements to the mesh and returns their range as first and last.
    static void AddDetailToMesh(spMeshSurface* mesh, spMeshSurface* detailMesh, int& first, int& last);
};
