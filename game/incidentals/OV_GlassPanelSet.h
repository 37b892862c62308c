#pragma once
// The glass panes of one BSP tree: its glass leaves grouped into flat, connected panels of up to 16
// leaves, and the becoming-starred state in which a hit pane grows a crack pattern before it turns
// into static cracked glass. A glass leaf is intact (its own element), becoming starred (the element
// of the render behaviour) or starred (the "shattered_glass" element with planar coordinates).

#include "support/ML_Vector.h"
#include "support/UT_PreallocatedArray.h"

#include <cstdint>
#include <vector>

class ovGBSPRenderBehaviour_BecomingStarred;
class spxGBSPLeaf;
class spxGBSPTree;

// Surface attribute bits of glass elements.
inline constexpr uint32_t c_ovSurfaceAttributeGlass = 0x10000;
inline constexpr uint32_t c_ovSurfaceAttributeStrongGlass = 0x20000;

class ovGlassPanelSet
{
public:
    static constexpr int c_maxPanelLeaves = 16;
    static constexpr int c_reservedPanels = 32;
    static constexpr int c_maxSurroundingLeaves = 32;

    // A flat, connected piece of glass of one element.
    struct Panel
    {
        int32_t m_leaves[c_maxPanelLeaves]; // tree indices in the order they joined
        int32_t m_leafCount;
        mlVector4D m_plane; // unit normal and distance
        int32_t m_element;
    };

    // Adds the starred and becoming-starred elements and the render behaviour to the tree, then
    // groups its glass leaves into panels.
    explicit ovGlassPanelSet(spxGBSPTree& tree);
    // The tree owns the elements and the behaviour.
    ~ovGlassPanelSet() = default;

    ovGlassPanelSet(const ovGlassPanelSet&) = delete;
    ovGlassPanelSet& operator=(const ovGlassPanelSet&) = delete;

    // One step of the becoming-starred state: the star grows, the progress runs up to 1 and the
    // jitter is drawn; a pane fully covered in the last frame becomes starred.
    void Update();
    // Makes the panel holding the index start becoming starred round the point; nothing when no panel
    // holds it.
    void StarGlassPanel(int leafIndex, const mlVector3D& point);
    // Puts one leaf into the becoming-starred element (unless it is starred or starring already).
    void StarIndividualLeaf(spxGBSPLeaf& leaf);
    // True when no leaf of the tree is becoming starred.
    bool GoodToStarGlass() const;
    // Appends the leaves of the chains of the index's panel nearest the point (at most the array's
    // room, at most 32); nothing when no panel holds it.
    void FindSurroundingLeaves(int leafIndex, const mlVector3D& point, utPreallocatedArray<spxGBSPLeaf*>& leaves);

    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    const Panel& GetPanel(int i) const { return m_panels[static_cast<size_t>(i)]; }
    spxGBSPTree& GetTree() const { return m_tree; }
    int GetStarredElement() const { return m_starredElement; }
    int GetBecomingStarredElement() const { return m_becomingStarredElement; }
    ovGBSPRenderBehaviour_BecomingStarred* GetBehaviour() const { return m_becomingStarredBehaviour; }

    // The face normal of a strip: from its first two vertices and the first later vertex giving a
    // usable cross product; zero under 3 vertices.
    static mlVector3D FaceNormalForLeaf(const spxGBSPLeaf& leaf);
    // Whether two leaves have vertices less than 0.05 apart in every axis.
    static bool LeavesSharesPoints(const spxGBSPLeaf& a, const spxGBSPLeaf& b);

private:
    // The geometry of a tree index: a leaf for a negative one, a node's own leaf for a positive one.
    spxGBSPLeaf* Geometry(int index) const;
    void AddObject(int index, int depth);
    void AddLeaf(spxGBSPLeaf& leaf, int index);
    void MergePanels();
    bool PanelSharesPoints(const Panel& panel, const spxGBSPLeaf& leaf) const;
    static bool PlanesMatch(const mlVector4D& a, const mlVector4D& b);
    // Walks the index and all it reaches as AddObject does; the visit answers true to stop.
    template <typename Visit>
    bool Walk(int index, Visit& visit, int depth) const;
    bool GlassCurrentlyBecomingStarred(int index) const;
    void FinishBecomingStarred(int index);
    static void PlanarRemap(spxGBSPLeaf& leaf, float uScale, float vScale, const mlVector3D& normal);
    const Panel* FindPanel(int index) const;

    std::vector<Panel> m_panels;
    spxGBSPTree& m_tree;
    int32_t m_starredElement;
    int32_t m_becomingStarredElement;
    ovGBSPRenderBehaviour_BecomingStarred* m_becomingStarredBehaviour;
};
