#pragma once
// Every model the game shows outside the level geometry comes from the model archive. A model is
// named by a description: a name (of its zip archive, name + ".zip", and of the scene file in it), a
// directory, option flags and the managed node type it will be attached under. The archive loads a
// model's scene file once, keeps that source and hands out copies: the source itself the first
// time, a clone while the source is in someone's hands. It also keeps edge sets of models for the
// edge effects, and remembers the managed node types its models use so that their texture groups are
// placed and their state blocks compiled in one go after loading.

#include "game/materials/OV_EdgeEffects.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class spSceneNode;

class ovModelDescription
{
public:
    enum Flag : uint32_t
    {
        Flag_AlwaysLoad = 0x1,          // never reuse a cached source
        Flag_CachedOnly = 0x2,          // no cached source: nothing, and the disc is not touched
        Flag_Source = 0x4,              // hand out the source itself, never a clone
        Flag_Private = 0x8,             // the source is not shared; the load hands it out itself
        Flag_Optimised = 0x10,          // prototypes load with options 0x183; optimised with 0x183 after
        Flag_NoOptimisationBits = 0x20, // without bits 0x180 of the optimisation after loading
        Flag_EdgeSet = 0x40,            // the first mesh surface's edge set is built and kept
        Flag_MaterialSynthesis = 0x80,  // the material assignment archive dresses the model
        Flag_Managed = 0x100,           // textures go to the managed node type's texture group
    };
    // The flags two descriptions must agree in to be equal.
    static constexpr uint32_t c_comparedFlags = Flag_Optimised | Flag_NoOptimisationBits;

    // Empty name and directory, flags 0, no type.
    ovModelDescription() = default;
    ovModelDescription(const kswString& name, const kswString& directory, int flags, ovManagedNodeType type);

    // Equal names and directories (case counts), flags 16 and 32 and types.
    bool operator==(const ovModelDescription& other) const;
    // Equal names and directories: the key of an edge set.
    bool SameModel(const ovModelDescription& other) const;
    bool Has(uint32_t flag) const { return (m_flags & flag) != 0; }

    kswString m_name;
    kswString m_directory;
    uint32_t m_flags = 0;
    ovManagedNodeType m_type = ovManagedNodeType_None;
};

class ovModelArchive
{
public:
    // The optimisation of a model loaded with flag 16, and the bits flag 32 takes away.
    static constexpr uint32_t c_optimisedOptions = 0x183;
    static constexpr uint32_t c_withoutOptions = 0x180;

    // Empty; becomes the instance.
    ovModelArchive();
    // Deletes every source tree and edge set and clears the instance. Clones still handed out stay
    // with their holders.
    ~ovModelArchive();

    ovModelArchive(const ovModelArchive&) = delete;
    ovModelArchive& operator=(const ovModelArchive&) = delete;

    static ovModelArchive* GetInstance() { return s_instance; }

    // A client copy of the model, now the caller's until it is given back; null when the zip archive
    // or its scene file is missing, or with flag 2 when no source is cached.
    spSceneNode* Load(const ovModelDescription& description);
    // Gives a client back: a clone is deleted; a source is detached and stays cached.
    void ReleaseModel(spSceneNode& client);
    // As ReleaseModel, except that a source is deleted and leaves the cache.
    void ReleaseAndRemoveFromCache(spSceneNode& client);

    // The edge set kept for the model of the description's name and directory (flags and type are
    // not compared), or null.
    const std::vector<ovGeometryEdge>* GetEdgeSet(const ovModelDescription& description) const;
    // Builds and keeps the edge set of the tree's first mesh surface under the description; null,
    // nothing kept, when the tree has no mesh surface.
    const std::vector<ovGeometryEdge>* CreateEdgeSet(spSceneNode& tree, const ovModelDescription& description,
                                                     bool useVertexNormals);

    // Places the texture groups of the managed node types used so far (those not yet placed) and
    // compiles every managed client's state blocks against them; called once after a batch of loads.
    void ResolveManagedTextureGroups();
    void TraceBreakdown() const {}

    // Sources in the cache, counting each load of flag 1 or 8.
    int GetSourceCount() const { return static_cast<int>(m_models.size()); }
    // Clones handed out of the cached source whose root this is (-1 when it is none).
    int GetCloneCount(const spSceneNode& sourceRoot) const;
    int GetManagedClientCount() const { return static_cast<int>(m_managedClients.size()); }
    int GetManagedTypeCount() const { return static_cast<int>(m_managedTypes.size()); }

private:
    struct Model
    {
        ovModelDescription m_description;
        spSceneNode* m_root;
        int32_t m_cloneCount;
        bool m_handedOut;
        bool m_shareable;
    };
    struct EdgeSetSource
    {
        std::vector<ovGeometryEdge>* m_edgeSet;
        ovModelDescription m_description;
    };
    struct ManagedClient
    {
        spSceneNode* m_client;
        ovManagedNodeType m_type;
    };

    // Reads the model from its zip archive into a new cached source; its index, or -1. With flag 8
    // the description gains flag 4.
    int LoadSource(ovModelDescription& description);
    spSceneNode* ConvertSourceModelToClientModel(Model& model, const ovModelDescription& description);
    // Drops the client's managed record; true, with the index, when it is a source root.
    bool Release(spSceneNode& client, size_t& model);

    std::vector<Model> m_models;
    std::vector<ManagedClient> m_managedClients;
    std::vector<ovManagedNodeType> m_managedTypes;
    std::vector<EdgeSetSource> m_edgeSets;

    static ovModelArchive* s_instance;
};
