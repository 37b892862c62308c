/*
 * Caches loaded scene trees as sources and hands each client either the source itself or a clone
 * of it. Load searches the cache, falls back to LoadSource, and leaves the choice between source
 * and clone to ConvertSourceModelToClientModel, which also records managed clients. The two
 * release methods tell a source from a clone by comparing root pointers through Release. Textures
 * of managed clients join their groups during Load, while ResolveManagedTextureGroups resolves the
 * groups and compiles state blocks, so it belongs after the loads.
 */
#include "game/materials/OV_ModelArchive.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/materials/OV_TextureGroupUtil.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "files/HR_Directory.h"
#include "files/HR_ZipArchive.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneOptimiser.h"

#include <algorithm>

ovModelArchive* ovModelArchive::s_instance = nullptr;

// ---- description

ovModelDescription::ovModelDescription(const kswString& name, const kswString& directory, int flags,
                                       ovManagedNodeType type)
    : m_name(name), m_directory(directory), m_flags(static_cast<uint32_t>(flags)), m_type(type)
{
}

bool ovModelDescription::operator==(const ovModelDescription& other) const
{
    // The XOR leaves the differing bits and the mask keeps only 0x10 and 0x20 of them. Flags 0x110
    // and 0x10 therefore compare equal, while 0x30 and 0x10 do not.
    return ((m_flags ^ other.m_flags) & c_comparedFlags) == 0 && SameModel(other) && m_type == other.m_type;
}

bool ovModelDescription::SameModel(const ovModelDescription& other) const
{
    return m_name == other.m_name && m_directory == other.m_directory;
}

// ---- archive

ovModelArchive::ovModelArchive()
{
    m_models.reserve(32);
    m_managedClients.reserve(32);
    m_managedTypes.reserve(8);
    s_instance = this;
}

ovModelArchive::~ovModelArchive()
{
    // A source that a client still holds is deleted here too, so such a pointer must not outlive
    // the archive.
    for (Model& model : m_models)
        delete model.m_root;
    m_models.clear();
    for (EdgeSetSource& source : m_edgeSets)
        delete source.m_edgeSet;
    m_edgeSets.clear();
    if (s_instance == this)
        s_instance = nullptr;
}

spSceneNode* ovModelArchive::Load(const ovModelDescription& description)
{
    // LoadSource may add Flag_Source to the description, and the conversion at the end has to see
    // it. The copy allows that without touching the caller's object.
    ovModelDescription copy = description;
    int index = -1;
    if (!copy.Has(ovModelDescription::Flag_AlwaysLoad))
    {
        // The first shareable match ends the search; private sources are passed over even when
        // their description is equal.
        for (size_t i = 0; i < m_models.size() && index < 0; ++i)
            if (m_models[i].m_shareable && m_models[i].m_description == copy)
                index = static_cast<int>(i);
    }
    if (index < 0)
    {
        if (copy.Has(ovModelDescription::Flag_CachedOnly))
            return nullptr;
        index = LoadSource(copy);
        if (index < 0)
            return nullptr;
    }
    return ConvertSourceModelToClientModel(m_models[static_cast<size_t>(index)], copy);
}

int ovModelArchive::LoadSource(ovModelDescription& description)
{
    // These defaults are global, so both are saved here and put back after the load, or the
    // options of one model would carry over to the next.
    const uint32_t sceneDefaults = spSceneManager::GetDefaultOptimisations();
    const uint32_t prototypeDefaults = spSceneNodePrototype::GetDefaultOptimisations();
    if (description.Has(ovModelDescription::Flag_Optimised))
        spSceneNodePrototype::SetDefaultOptimisations(c_optimisedOptions);

    hrDirectory::Push(description.m_directory);
    spSceneNode* root = nullptr;
    {
        // While the archive is open the scene file and its textures are found inside it.
        const hrZipArchive zip(description.m_name + ".zip", "");
        root = spSceneManager::LoadSceneNode(description.m_name, spSceneFileFormat_Binary);
    }
    // The block above has already closed the zip archive. Pop and the two restores come before the
    // null test, so a failed load also leaves the directory and defaults as they were.
    hrDirectory::Pop();
    spSceneManager::SetDefaultOptimisations(sceneDefaults);
    spSceneNodePrototype::SetDefaultOptimisations(prototypeDefaults);
    if (root == nullptr)
        return -1;
    ovSceneNodeUtil::DeleteExporterInfoNodes(*root);

    // The entry stores the description before Flag_Source can be added below, so the cached flags
    // stay those of the request. It starts as not handed out, which lets the first client take the
    // root.
    m_models.push_back(Model{description, root, 0, false, true});
    const int index = static_cast<int>(m_models.size()) - 1;
    if (description.Has(ovModelDescription::Flag_Private))
    {
        m_models.back().m_shareable = false;
        description.m_flags |= ovModelDescription::Flag_Source;
    }
    // The edges are taken before the optimiser passes below change the tree.
    if (description.Has(ovModelDescription::Flag_EdgeSet))
        CreateEdgeSet(*root, m_models.back().m_description, false);

    // Flag 0x10 alone gives 0x183; with 0x20 as well, 0x183 without 0x180 leaves 0x3. Without 0x10
    // the options are 0 and no optimiser pass runs.
    uint32_t options = description.Has(ovModelDescription::Flag_Optimised) ? c_optimisedOptions : 0;
    if (description.Has(ovModelDescription::Flag_NoOptimisationBits))
        options &= ~c_withoutOptions;
    if (description.Has(ovModelDescription::Flag_MaterialSynthesis))
    {
        // The creature archive sets the vertex-set attributes before the first pass and synthesises
        // its materials between the two.
        ovMaterialAssignmentArchive* materials = ovAnimationManager::GetMaterialAssignmentArchive();
        if (materials != nullptr)
            materials->AssignVertexSetAttributes(*root, description.m_name);
        if ((options & 0x2) != 0)
            spSceneOptimiser::Optimise(root, 3);
        if (materials != nullptr)
            materials->InitialiseMaterialSynthesis(*root, description.m_name);
        // The first pass has dealt with bit 0x2, so it is masked out here: 0x183 becomes 0x181,
        // and 0x3 becomes 0x1.
        if ((options & ~0x2u) != 0)
            spSceneOptimiser::Optimise(root, options & ~0x2u);
    }
    else if (options != 0)
    {
        spSceneOptimiser::Optimise(root, options);
    }
    return index;
}

spSceneNode* ovModelArchive::ConvertSourceModelToClientModel(Model& model,
                                                             const ovModelDescription& description)
{
    spSceneNode* client = nullptr;
    // The first Load gets the root and a second one gets a clone. Once the root has come back
    // through ReleaseModel, the next Load gets it again.
    if (description.Has(ovModelDescription::Flag_Source) || !model.m_handedOut)
    {
        model.m_handedOut = true;
        client = model.m_root;
    }
    else
    {
        client = model.m_root->CloneTree();
        if (client == nullptr)
            return nullptr;
        ++model.m_cloneCount;
    }
    if (!description.Has(ovModelDescription::Flag_Managed) || description.m_type == ovManagedNodeType_None)
        return client;

    // Flag_Source can return a root that already has a record. The test keeps one record per
    // client and avoids adding its textures again.
    const bool known =
        std::any_of(m_managedClients.begin(), m_managedClients.end(),
                    [client](const ManagedClient& managed) { return managed.m_client == client; });
    if (!known)
    {
        m_managedClients.push_back(ManagedClient{client, description.m_type});
        ovTextureGroupUtil::AddTexturesToTextureGroup(*client, description.m_type, false);
    }
    if (std::find(m_managedTypes.begin(), m_managedTypes.end(), description.m_type) == m_managedTypes.end())
        m_managedTypes.push_back(description.m_type);
    return client;
}

bool ovModelArchive::Release(spSceneNode& client, size_t& model)
{
    // The record has to go before the node can be deleted, because ResolveManagedTextureGroups
    // dereferences every recorded client.
    auto managed =
        std::find_if(m_managedClients.begin(), m_managedClients.end(),
                     [&client](const ManagedClient& record) { return record.m_client == &client; });
    if (managed != m_managedClients.end())
        m_managedClients.erase(managed);
    // The reference parameter is the loop counter itself. It ends at m_models.size() when nothing
    // matches, so it is an index only when the result is true.
    for (model = 0; model < m_models.size(); ++model)
        if (m_models[model].m_root == &client)
            return true;
    return false;
}

void ovModelArchive::ReleaseModel(spSceneNode& client)
{
    size_t model = 0;
    if (!Release(client, model))
    {
        delete &client;
        return;
    }
    // Clearing the mark makes the root available to the next Load, and detaching it takes it out
    // of the client's scene.
    m_models[model].m_handedOut = false;
    client.SetParent(nullptr);
}

void ovModelArchive::ReleaseAndRemoveFromCache(spSceneNode& client)
{
    size_t model = 0;
    // The entry leaves the cache before the tree is deleted, so no later Load can find a dead
    // root. An edge set built for the model stays in m_edgeSets.
    if (Release(client, model))
        m_models.erase(m_models.begin() + static_cast<std::ptrdiff_t>(model));
    delete &client;
}

void ovModelArchive::ResolveManagedTextureGroups()
{
    ovSceneTreeManager* manager = ovSceneTreeManager::GetInstance();
    if (manager == nullptr)
        return;
    // All groups are resolved before any state block is compiled against them.
    for (ovManagedNodeType type : m_managedTypes)
        if (!manager->IsTextureGroupResolved(type))
            manager->ResolveTextureGroup(type);
    for (const ManagedClient& managed : m_managedClients)
        ovTextureGroupUtil::CompileStateBlocks(*managed.m_client, managed.m_type, true);
}

const std::vector<ovGeometryEdge>* ovModelArchive::GetEdgeSet(const ovModelDescription& description) const
{
    for (const EdgeSetSource& source : m_edgeSets)
        if (source.m_description.SameModel(description))
            return source.m_edgeSet;
    return nullptr;
}

const std::vector<ovGeometryEdge>*
ovModelArchive::CreateEdgeSet(spSceneNode& tree, const ovModelDescription& description, bool useVertexNormals)
{
    spMeshSurface* surface = ovFindFirstNodeOfType<spMeshSurface>(tree);
    if (surface == nullptr)
        return nullptr;
    auto* effect = new ovEdgeEffect<ovGeometryEdge>(*surface, useVertexNormals, nullptr);
    // The set is detached so that it survives the temporary effect; from here the archive owns it
    // and deletes it in its destructor.
    std::vector<ovGeometryEdge>* edges = effect->DetachEdgeSet();
    delete effect;
    m_edgeSets.push_back(EdgeSetSource{edges, description});
    return edges;
}

int ovModelArchive::GetCloneCount(const spSceneNode& sourceRoot) const
{
    for (const Model& model : m_models)
        if (model.m_root == &sourceRoot)
            return model.m_cloneCount;
    return -1;
}
