#pragma once
// Prototypes and instances: a level places the same object many times through instance nodes
// ("Instance") that name a prototype. The prototype's tree is read once from a prototype file (key +
// ".sbin", else key + ".stxt") lying in the folder of the scene file that places it, kept in the
// current prototype archive under its key, shared by reference count and culled under each
// instance's own matrix.

#include "render/scene/SP_SceneNode.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <map>
#include <vector>

class spSceneNodePrototype : public spSharedObject
{
public:
    // "proto_".
    static constexpr const char* c_prototypeNamePrefix = "proto_";

    // Owns the root; the name is "proto_" and the root's name.
    explicit spSceneNodePrototype(spSceneNode* root);
    // Removes the current archive's entry under the prototype's name, then deletes the tree.
    ~spSceneNodePrototype() override;

    spSceneNodePrototype(const spSceneNodePrototype&) = delete;
    spSceneNodePrototype& operator=(const spSceneNodePrototype&) = delete;

    spSceneNode* GetRoot() const { return m_root; }
    const kswString& GetName() const { return m_name; }
    void SetName(const kswString& name) { m_name = name; }

    // Options of the optimiser run on every prototype read (0x203 at start).
    static uint32_t GetDefaultOptimisations() { return s_defaultOptimiserOptions; }
    static void SetDefaultOptimisations(uint32_t options) { s_defaultOptimiserOptions = options; }

private:
    spSceneNode* m_root;
    kswString m_name;

    static uint32_t s_defaultOptimiserOptions;
};

// Drops one reference; deletes the prototype when none is left.
void spReleasePrototype(spSceneNodePrototype* prototype);

class spPrototypeArchive
{
public:
    // An empty archive; it becomes the current one.
    spPrototypeArchive();
    // Unloads every prototype; the current archive becomes null.
    virtual ~spPrototypeArchive();

    spPrototypeArchive(const spPrototypeArchive&) = delete;
    spPrototypeArchive& operator=(const spPrototypeArchive&) = delete;

    // Reads the prototype file of the key, optimises it and files it under the key (reference count
    // 0). Null when neither file opens, the file does not hold a registered node class, the read
    // fails, or the key is already being read (a prototype that includes itself).
    spSceneNodePrototype* LoadPrototype(const kswString& key);
    // Does nothing.
    void LoadPrototypes() {}
    // Deletes every prototype, referenced or not, and empties the map.
    void UnloadPrototypes();

    // The prototype under the key, or null.
    spSceneNodePrototype* Find(const kswString& key) const;
    void Remove(const kswString& key) { m_prototypes.erase(key); }
    int GetCount() const { return static_cast<int>(m_prototypes.size()); }
    const std::map<kswString, spSceneNodePrototype*>& GetPrototypes() const { return m_prototypes; }

    static spPrototypeArchive* GetCurrent() { return s_current; }

private:
    std::map<kswString, spSceneNodePrototype*> m_prototypes;

    static spPrototypeArchive* s_current;
    // Keys of the prototype files being read, outermost first.
    static std::vector<kswString> s_loading;
};

// Draws the prototype's tree at the instance: a drawn instance culls the prototype's root under
// the instance's matrix and reports "skip" for itself.
class spSceneNodeInstanceCullBehaviour : public spSceneNodeCullBehaviour
{
    SP_DECLARE_TYPE(spSceneNodeInstanceCullBehaviour)

public:
    explicit spSceneNodeInstanceCullBehaviour(spSceneNodePrototype* prototype) : m_prototype(prototype) {}
    // Draw: culls the prototype's root; answers Drop for Drop and Skip otherwise.
    CullResult PostCull(CullResult result) override;

private:
    spSceneNodePrototype* m_prototype;
};

class spSceneNodeInstance : public spSceneNode
{
    SP_DECLARE_TYPE(spSceneNodeInstance)

public:
    static constexpr int c_version = 1;

    // No prototype (the node factory's "Instance").
    spSceneNodeInstance() = default;
    // Holds a reference on the prototype and draws it; visible. The option word is not used.
    spSceneNodeInstance(spSceneNodePrototype* prototype, uint32_t options);
    // Drops the cull behaviour, then its reference (deleting the prototype at 0).
    ~spSceneNodeInstance() override;

    spSceneNodePrototype* GetPrototype() const { return m_prototype; }
    const kswString& GetPrototypeName() const { return m_prototypeName; }

    void TransformCoordinates(const mlTransform& transform) override;
    // With UpdateBoundingVolumeTree, sets both volumes from the prototype's tree; then the base pass
    // without UpdateBoundingVolumeTree and RebuildBoundingVolumeTree.
    void Optimise(spSceneOptimiserInfo& info) override;
    void Validate(spSceneValidationInfo& info) override;
    // Version, "Prototype\t" name; reading resolves the prototype in the scene file's folder.
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;
    const spSceneNodeInstance* AsSceneNodeInstance() const override { return this; }

    // The prototype's root when the node is an instance (or derived) with a prototype that has one,
    // else null.
    static spSceneNode* GetPrototypeRootOf(const spSceneNode* node);
    // The archive key of a prototype name placed by the scene file of that name.
    static kswString GetPrototypeKey(const kswString& sceneFileName, const kswString& prototypeName);

private:
    // Takes a reference on the prototype and installs an owned cull behaviour for it.
    void Attach(spSceneNodePrototype* prototype);

    spSceneNodePrototype* m_prototype = nullptr;
    kswString m_prototypeName;
};
