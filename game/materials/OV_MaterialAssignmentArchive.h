#pragma once
// The rules that give loaded models special materials, applied to a tree by model name: each rule
// says which mesh surfaces it suits, which vertex-set attributes those meshes must keep and what it
// puts on them. An archive owns its rules. No material kind exists yet, so the archives the game makes
// hold no rules: synthesis changes nothing and every mesh surface loses the two managed attributes.

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class ovPrototypeSet;
class spSceneNode;

// Set by incidental code around the material synthesis of its geometry; false at start. No material
// kind reads it yet.
extern bool g_ovEnableQuadricREFL;

// One rule; the base suits nothing.
class ovMaterialAssignment
{
public:
    virtual ~ovMaterialAssignment() = default;
    virtual uint32_t RequiredVertexAttributes() const { return 0; }
    virtual bool Suits(spSceneNode&, const kswString&) const { return false; }
    virtual void Assign(spSceneNode&, const kswString&) const {}
};

class ovMaterialAssignmentArchive
{
public:
    // The two vertex-set attribute bits the archive manages.
    static constexpr uint32_t c_managedVertexAttributes = 0x10000 | 0x20000;

    ovMaterialAssignmentArchive();
    // Deletes every rule.
    ~ovMaterialAssignmentArchive();
    ovMaterialAssignmentArchive(const ovMaterialAssignmentArchive&) = delete;
    ovMaterialAssignmentArchive& operator=(const ovMaterialAssignmentArchive&) = delete;

    // Appends a rule, now owned.
    void AddAssignment(ovMaterialAssignment* assignment) { m_assignments.push_back(assignment); }
    int GetAssignmentCount() const { return static_cast<int>(m_assignments.size()); }

    // Every suiting rule assigns itself to every node of the tree, in pre-order, rules in order.
    void InitialiseMaterialSynthesis(spSceneNode& root, const kswString& modelName) const;
    // The same over the root node of each prototype of the set, in set order.
    void InitialiseMaterialSynthesis(ovPrototypeSet& set, const kswString& modelName) const;
    // Each mesh surface of the tree with a vertex set keeps those of the two managed bits that the
    // rules suiting it require and loses the others; its other bits stay.
    void AssignVertexSetAttributes(spSceneNode& root, const kswString& modelName) const;

private:
    std::vector<ovMaterialAssignment*> m_assignments;
};

// Fills the archive of the animated creatures. With no material kind to read the creature material
// databases into, it adds nothing and reads nothing.
void ovInitialiseMaterialAssignmentArchiveForCreatures(ovMaterialAssignmentArchive& archive);
