#pragma once
// The rules that give loaded models special materials, applied to a tree by model name: each rule
// says which mesh surfaces it suits, which vertex-set attributes those meshes must keep and what it
// puts on them. The archive holds the material kinds, their parameter sets and the rules: the built-in
// rule that gives every surface with a "REFL..." texture the background reflection map, then the
// rules read from the assignment database. An archive owns all of them.

#include "game/materials/OV_MaterialParameters.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class dkDatabase;
class dkObject;
class ovMaterialAssignment_DataSpecified;
class ovPrototypeSet;
class spMeshElement;
class spSceneNode;

// Set by incidental code around the material synthesis of its geometry; false at start. The
// background reflection map then takes the spherical mapping with quadric lighting.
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

// The built-in rule: mesh surfaces with an element whose first texture is named "REFL..." (upper
// case) get the background reflection map, the animated one under a "MasterActorGroup".
class ovMaterialAssignment_GenericReflectionMap : public ovMaterialAssignment
{
public:
    uint32_t RequiredVertexAttributes() const override;
    bool Suits(spSceneNode& node, const kswString& modelName) const override;
    void Assign(spSceneNode& node, const kswString& modelName) const override;
    // Whether an ancestor of the node is named "MasterActorGroup" (no case): the animated variant.
    static bool IsUnderMasterActorGroup(const spSceneNode& node);
};

// Whether a mask of a data-specified rule is tested.
enum ovMaterialAssignmentMaskType : int32_t
{
    ovMaterialAssignmentMaskType_NoMask = 0,
    ovMaterialAssignmentMaskType_Match = 1,
};

// "NoMask", "Match"; null for other values.
const char* ovMaterialAssignmentMaskTypeToString(ovMaterialAssignmentMaskType type);

// The elements a data-specified rule selects.
class ovMeshElementSelection_MaterialAssignment : public ovMeshElementSelection
{
public:
    explicit ovMeshElementSelection_MaterialAssignment(const ovMaterialAssignment_DataSpecified& rule)
        : m_rule(&rule)
    {
    }
    bool operator()(const spMeshElement& element, int index) const override;

private:
    const ovMaterialAssignment_DataSpecified* m_rule;
};

// A rule read from one "MaterialAssignment" record.
class ovMaterialAssignment_DataSpecified : public ovMaterialAssignment
{
public:
    // "MaterialIdentifier", "MeshName", "ModelName", "ElementStart" and "ElementEnd" (-1),
    // "DiffuseColorMask" (white) and "TextureMask" (empty), each mask tested unless it reads "NoMask";
    // the parameters are those found for the identifier (may be null: the rule then suits nothing).
    ovMaterialAssignment_DataSpecified(const dkObject& record, const ovMaterialParameters* parameters);
    ovMaterialAssignment_DataSpecified(const ovMaterialAssignment_DataSpecified&) = delete;
    ovMaterialAssignment_DataSpecified& operator=(const ovMaterialAssignment_DataSpecified&) = delete;

    uint32_t RequiredVertexAttributes() const override;
    // With parameters, for a model whose name begins with the rule's (any without one), a mesh surface
    // named as the rule's mesh name says (any without one; "Name*" a prefix; no case).
    bool Suits(spSceneNode& node, const kswString& modelName) const override;
    // The kind's apply function with the parameters and the element selection.
    void Assign(spSceneNode& node, const kswString& modelName) const override;
    // The element range (when both ends are given), the diffuse colour (red, green and blue within
    // 0.0001) and the texture mask ("name*" a prefix, no case; empty: untextured only).
    bool SuitsElement(const spMeshElement& element, int index) const;

    const kswString& GetMaterialIdentifier() const { return m_materialIdentifier; }
    const ovMaterialParameters* GetParameters() const { return m_parameters; }

private:
    kswString m_materialIdentifier;
    kswString m_meshName;
    kswString m_modelName;
    int32_t m_elementStart = -1;
    int32_t m_elementEnd = -1;
    spColor m_diffuseColorMask = spColorWhite;
    ovMaterialAssignmentMaskType m_diffuseColorMaskType = ovMaterialAssignmentMaskType_Match;
    kswString m_textureMask;
    ovMaterialAssignmentMaskType m_textureMaskType = ovMaterialAssignmentMaskType_Match;
    const ovMaterialParameters* m_parameters = nullptr; // not owned
    ovMeshElementSelection_MaterialAssignment m_selection;
};

class ovMaterialAssignmentArchive
{
public:
    // The two vertex-set attribute bits the archive manages.
    static constexpr uint32_t c_managedVertexAttributes = 0x10000 | 0x20000;

    // No kinds or parameter sets; the built-in reflection-map rule.
    ovMaterialAssignmentArchive();
    // Deletes every rule, parameter set and kind.
    ~ovMaterialAssignmentArchive();
    ovMaterialAssignmentArchive(const ovMaterialAssignmentArchive&) = delete;
    ovMaterialAssignmentArchive& operator=(const ovMaterialAssignmentArchive&) = delete;

    // Appends a rule, now owned.
    void AddAssignment(ovMaterialAssignment* assignment) { m_assignments.push_back(assignment); }
    int GetAssignmentCount() const { return static_cast<int>(m_assignments.size()); }
    const ovMaterialAssignment& GetAssignment(int index) const { return *m_assignments[static_cast<size_t>(index)]; }
    // Registers a kind and makes its default parameter set, named after the kind.
    void RegisterType(const ovMaterialRegisteredType& type);
    int GetRegisteredTypeCount() const { return static_cast<int>(m_registeredTypes.size()); }
    const ovMaterialRegisteredType& GetRegisteredType(int index) const
    {
        return *m_registeredTypes[static_cast<size_t>(index)];
    }
    int GetParameterSetCount() const { return static_cast<int>(m_parameterSets.size()); }
    const ovMaterialParameters& GetParameterSet(int index) const { return *m_parameterSets[static_cast<size_t>(index)]; }
    // The first parameter set of the identifier (no case), or null.
    const ovMaterialParameters* FindParameters(const kswString& identifier) const;

    // Parameter sets from the records of registered kinds' types, then a rule from each
    // "MaterialAssignment" record; records of other types are passed over.
    void GatherFromAssignmentDatabase(dkDatabase& database);

    // Every suiting rule assigns itself to every node of the tree, in pre-order, rules in order.
    void InitialiseMaterialSynthesis(spSceneNode& root, const kswString& modelName) const;
    // The same over the root node of each prototype of the set, in set order.
    void InitialiseMaterialSynthesis(ovPrototypeSet& set, const kswString& modelName) const;
    // Each mesh surface of the tree with a vertex set keeps those of the two managed bits that the
    // rules suiting it require and loses the others; its other bits stay.
    void AssignVertexSetAttributes(spSceneNode& root, const kswString& modelName) const;

private:
    std::vector<ovMaterialAssignment*> m_assignments;
    std::vector<ovMaterialRegisteredType*> m_registeredTypes;
    std::vector<ovMaterialParameters*> m_parameterSets;
};

// Registers the five kinds: "GenericReflectionMap", "GenericEdgeGlow", "SimpleMaterial",
// "DoubleShaderMaterial" and "SurfaceGlow".
void ovInitialiseMaterialAssignmentArchive(ovMaterialAssignmentArchive& archive);
// The five kinds, then the databases "Material/CreatureMaterialType" and
// "Material/CreatureMaterialAssignment" (binary, else text; fatal when neither opens), then every data
// dictionary is unloaded.
void ovInitialiseMaterialAssignmentArchiveForCreatures(ovMaterialAssignmentArchive& archive);
