/*
 * Matches material rules to the mesh surfaces of a loaded tree and puts the materials on them.
 * Kinds are registered first, since a record becomes a parameter set only through a registered
 * kind; data rules come last, because each gets its parameter set once, at construction. Suits
 * then picks nodes by model and mesh name or by texture, and a data rule's Assign hands node,
 * parameters and element filter to the kind's apply function. AssignVertexSetAttributes asks the
 * same Suits question to decide which vertex-set bits stay. Rules point to parameter sets and
 * those to kinds, so the three lists must live equally long.
 */
#include "game/materials/OV_MaterialAssignmentArchive.h"

#include "game/materials/OV_GenericEdgeGlowMaterial.h"
#include "game/materials/OV_ReflectionMapMaterial.h"
#include "game/materials/OV_ShaderMaterialParameters.h"
#include "game/materials/OV_SurfaceGlowMaterial.h"
#include "game/materials/UT_EnumFromString.h"
#include "game/particles/OV_PrototypeSet.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"
#include "support/KSW_Fatal.h"

#include <cmath>
#include <cstring>
#include <strings.h>

bool g_ovEnableQuadricREFL = false;

namespace
{

constexpr float c_colourTolerance = 0.0001f;
// Indexed by the enum value, so the order must follow ovMaterialAssignmentMaskType.
constexpr const char* c_maskTypeNames[] = {"NoMask", "Match"};
constexpr const char* c_assignmentType = "MaterialAssignment";

// An empty prefix compares zero characters and so fits any text.
bool BeginsWithNoCase(const char* text, const kswString& prefix)
{
    return strncasecmp(text, prefix.c_str(), prefix.size()) == 0;
}

// Empty matches anything; "Name*" a prefix; otherwise the whole name; no case.
bool NameMatches(const kswString& pattern, const char* name)
{
    // Must come first: the size() - 1 below would wrap around on an empty pattern.
    if (pattern.empty())
        return true;
    // The star counts only as the last character: "Rock*" compares four characters and takes
    // "rock_02", a lone "*" compares none and takes any name, and a star elsewhere is an ordinary
    // character.
    if (pattern[pattern.size() - 1] == '*')
        return strncasecmp(name, pattern.c_str(), pattern.size() - 1) == 0;
    return strcasecmp(name, pattern.c_str()) == 0;
}

// Looks at texture 0 only; null stands both for an element without surface properties and for one
// without that texture.
const spTexture* FirstTexture(const spMeshElement& element)
{
    const spSurfaceProperties* properties = element.GetSurfaceProperties();
    return properties != nullptr ? properties->GetTexture(0) : nullptr;
}

// The database lives only for this call, so whatever the archive gathers from it must be copied
// out of the records, not pointed to.
void LoadCreatureDatabase(ovMaterialAssignmentArchive& archive, const char* path)
{
    dkDatabase* database = new dkDatabase;
    if (!utLoadDatabase(database, path))
    {
        delete database;
        KSW_FATAL("ovInitialiseMaterialAssignmentArchive:: Failed to open file\n  %s\nas text or binary.\n", path);
        return;
    }
    archive.GatherFromAssignmentDatabase(*database);
    delete database;
}

} // namespace

const char* ovMaterialAssignmentMaskTypeToString(ovMaterialAssignmentMaskType type)
{
    // The enum has a fixed 32-bit base and can hold values outside the two names; -1 or 2 gives
    // null instead of reading past the table.
    return type >= 0 && type < 2 ? c_maskTypeNames[type] : nullptr;
}

// ovMaterialAssignment_GenericReflectionMap

uint32_t ovMaterialAssignment_GenericReflectionMap::RequiredVertexAttributes() const
{
    return ovGenericReflectionMapMaterial::RequiredVertexAttributes();
}

// One matching element is enough to suit the whole surface. The comparison minds case, unlike the
// name tests of the data rules: "REFL_sky" fits, "refl_sky" does not.
bool ovMaterialAssignment_GenericReflectionMap::Suits(spSceneNode& node, const kswString&) const
{
    const spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(node);
    if (surface == nullptr)
        return false;
    for (int i = 0; i < surface->GetElementCount(); ++i)
    {
        const spTexture* texture = FirstTexture(surface->GetElement(i));
        if (texture != nullptr && std::strncmp(texture->GetName().c_str(), "REFL", 4) == 0)
            return true;
    }
    return false;
}

// The climb starts at the parent, so a node that itself bears the group's name does not count
// unless another one lies above it.
bool ovMaterialAssignment_GenericReflectionMap::IsUnderMasterActorGroup(const spSceneNode& node)
{
    for (const spSceneNode* ancestor = node.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        if (strcasecmp(ancestor->GetName(), "MasterActorGroup") == 0)
            return true;
    return false;
}

void ovMaterialAssignment_GenericReflectionMap::Assign(spSceneNode& node, const kswString&) const
{
    if (IsUnderMasterActorGroup(node))
        ovGenericReflectionMapMaterial::ApplyToAnimatedBackgroundNode(node);
    else
        ovGenericReflectionMapMaterial::ApplyToBackgroundNode(node);
}

// ovMeshElementSelection_MaterialAssignment

bool ovMeshElementSelection_MaterialAssignment::operator()(const spMeshElement& element, int index) const
{
    // The selection is a member of the rule it points back to, so the pointer holds as long as the
    // rule stays where it was built; this is why rules cannot be copied.
    return m_rule->SuitsElement(element, index);
}

// ovMaterialAssignment_DataSpecified

ovMaterialAssignment_DataSpecified::ovMaterialAssignment_DataSpecified(const dkObject& record,
                                                                       const ovMaterialParameters* parameters)
    : m_parameters(parameters), m_selection(*this)
{
    m_materialIdentifier = utGather(record, "MaterialIdentifier", kswEmptyString);
    m_meshName = utGather(record, "MeshName", kswEmptyString);
    m_modelName = utGather(record, "ModelName", kswEmptyString);
    m_elementStart = utGather(record, "ElementStart", -1);
    m_elementEnd = utGather(record, "ElementEnd", -1);
    m_diffuseColorMask = utGather(record, "DiffuseColorMask", spColorWhite);
    // The field is read twice, as a colour above and as text here. Text other than "NoMask" falls
    // back to Match, and so does a missing field: a record without it selects elements with white
    // diffuse, not all elements.
    m_diffuseColorMaskType = utEnumFromString(utGather(record, "DiffuseColorMask", kswEmptyString),
                                              ovMaterialAssignmentMaskTypeToString, ovMaterialAssignmentMaskType_Match);
    m_textureMask = utGather(record, "TextureMask", kswEmptyString);
    // A missing mask is also a Match, with an empty name, which SuitsElement takes as a demand for
    // untextured elements. A record that should ignore textures has to say "NoMask".
    m_textureMaskType = utEnumFromString(m_textureMask, ovMaterialAssignmentMaskTypeToString,
                                         ovMaterialAssignmentMaskType_Match);
}

uint32_t ovMaterialAssignment_DataSpecified::RequiredVertexAttributes() const
{
    const ovMaterialRegisteredType* type = m_parameters != nullptr ? m_parameters->FindRegisteredType() : nullptr;
    return type != nullptr ? type->m_requiredVertexAttributes : 0;
}

// Judges the node alone, not its elements: a surface whose elements are all turned down by
// SuitsElement still suits, and still counts in AssignVertexSetAttributes. The model name is a
// plain prefix test in which a star has no special meaning.
bool ovMaterialAssignment_DataSpecified::Suits(spSceneNode& node, const kswString& modelName) const
{
    if (m_parameters == nullptr)
        return false;
    if (!m_modelName.empty() && !BeginsWithNoCase(modelName.c_str(), m_modelName))
        return false;
    if (ovSceneNodeUtil::CastToMeshSurface(node) == nullptr)
        return false;
    return NameMatches(m_meshName, node.GetName());
}

// A parameter set without a kind, or a kind without an apply function, leaves the node untouched.
void ovMaterialAssignment_DataSpecified::Assign(spSceneNode& node, const kswString&) const
{
    const ovMaterialRegisteredType* type = m_parameters != nullptr ? m_parameters->FindRegisteredType() : nullptr;
    if (type != nullptr && type->m_applyFunction != nullptr)
        type->m_applyFunction(node, m_parameters, &m_selection);
}

bool ovMaterialAssignment_DataSpecified::SuitsElement(const spMeshElement& element, int index) const
{
    // Both ends are inclusive: 2 to 4 takes elements 2, 3 and 4. If either end is -1 the range is
    // not tested at all, so a start of 2 with no end admits every index.
    if (m_elementStart != -1 && m_elementEnd != -1 && (index < m_elementStart || index > m_elementEnd))
        return false;
    if (m_diffuseColorMaskType == ovMaterialAssignmentMaskType_Match)
    {
        const spSurfaceProperties* properties = element.GetSurfaceProperties();
        // An element without surface properties is judged by the diffuse colour of the default
        // material.
        const spColor& diffuse = properties != nullptr ? properties->GetMaterial().m_diffuse : spMaterialDefault.m_diffuse;
        // Alpha is not compared. With a mask red of 0.5, 0.50005 passes and 0.5002 fails; written
        // as a negated "all within", the test also turns down a NaN component.
        if (!(std::fabs(diffuse.r - m_diffuseColorMask.r) < c_colourTolerance &&
              std::fabs(diffuse.g - m_diffuseColorMask.g) < c_colourTolerance &&
              std::fabs(diffuse.b - m_diffuseColorMask.b) < c_colourTolerance))
            return false;
    }
    if (m_textureMaskType == ovMaterialAssignmentMaskType_Match)
    {
        const spTexture* texture = FirstTexture(element);
        // Has to be settled before NameMatches, for which an empty pattern means any name; here it
        // means no texture.
        if (m_textureMask.empty())
            return texture == nullptr;
        if (texture == nullptr)
            return false;
        return NameMatches(m_textureMask, texture->GetName().c_str());
    }
    return true;
}

// ovMaterialAssignmentArchive

ovMaterialAssignmentArchive::ovMaterialAssignmentArchive()
{
    m_assignments.reserve(16);
    m_registeredTypes.reserve(32);
    m_parameterSets.reserve(32);
    // Being first in the list, the built-in rule is applied to a node before the rules added
    // later.
    m_assignments.push_back(new ovMaterialAssignment_GenericReflectionMap);
}

// Goes from the users to the used: rules refer to parameter sets, and parameter sets to kinds.
ovMaterialAssignmentArchive::~ovMaterialAssignmentArchive()
{
    for (ovMaterialAssignment* assignment : m_assignments)
        delete assignment;
    for (ovMaterialParameters* parameters : m_parameterSets)
        delete parameters;
    for (ovMaterialRegisteredType* type : m_registeredTypes)
        delete type;
}

void ovMaterialAssignmentArchive::RegisterType(const ovMaterialRegisteredType& type)
{
    // The parameter sets keep the address of their kind, and callers pass temporaries, so the kind
    // is copied to the heap and the copy is what the creation method gets. The list holds
    // pointers, so its growth does not move the kinds.
    auto* registered = new ovMaterialRegisteredType(type);
    m_registeredTypes.push_back(registered);
    ovMaterialParameters* defaults = registered->m_creationMethod(*registered);
    // Lets a rule name the kind itself, such as "SurfaceGlow", and get default parameters without
    // any record for them.
    defaults->SetMaterialIdentifier(registered->m_name);
    m_parameterSets.push_back(defaults);
}

// With equal identifiers the earliest set wins. A kind's defaults are added at registration, ahead
// of the sets gathered afterwards.
const ovMaterialParameters* ovMaterialAssignmentArchive::FindParameters(const kswString& identifier) const
{
    for (const ovMaterialParameters* parameters : m_parameterSets)
        if (kswStringCompareNoCase(parameters->MaterialIdentifier(), identifier) == 0)
            return parameters;
    return nullptr;
}

// Runs through the database twice, so that a rule may stand before the parameter record it names.
// Sets gathered by a later call come too late for the rules made here, which keep the result of
// their lookup, even a null one.
void ovMaterialAssignmentArchive::GatherFromAssignmentDatabase(dkDatabase& database)
{
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
    {
        if (kswStringCompareNoCase(object->GetTypeName(), c_assignmentType) == 0)
            continue;
        // The record's type name picks the kind; the first registered kind of that name takes it,
        // and a record with no matching kind makes no set.
        for (const ovMaterialRegisteredType* type : m_registeredTypes)
            if (kswStringCompareNoCase(type->m_name, object->GetTypeName()) == 0)
            {
                ovMaterialParameters* parameters = type->m_creationMethod(*type);
                parameters->Gather(*object);
                m_parameterSets.push_back(parameters);
                break;
            }
    }
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
        if (kswStringCompareNoCase(object->GetTypeName(), c_assignmentType) == 0)
            m_assignments.push_back(new ovMaterialAssignment_DataSpecified(
                *object, FindParameters(utGather(*object, "MaterialIdentifier", kswEmptyString))));
}

void ovMaterialAssignmentArchive::InitialiseMaterialSynthesis(spSceneNode& root,
                                                              const kswString& modelName) const
{
    // Applying a material may hang nodes under the one it is applied to: they are walked too.
    for (spSceneNode* node = &root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&root, node))
        for (const ovMaterialAssignment* assignment : m_assignments)
            if (assignment->Suits(*node, modelName))
                assignment->Assign(*node, modelName);
}

void ovMaterialAssignmentArchive::InitialiseMaterialSynthesis(ovPrototypeSet& set,
                                                              const kswString& modelName) const
{
    for (int i = 0; i < set.GetCount(); ++i)
        if (spSceneNode* root = set.GetPrototype(i)->GetRoot())
            InitialiseMaterialSynthesis(*root, modelName);
}

void ovMaterialAssignmentArchive::AssignVertexSetAttributes(spSceneNode& root,
                                                            const kswString& modelName) const
{
    for (spSceneNode* node = &root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&root, node))
    {
        spMeshSurface* surface = spMeshSurfaceUtil::DynamicCastToMeshSurface(node);
        if (surface == nullptr || surface->GetVertexSet() == nullptr)
            continue;
        // Starting from zero, a surface that no rule suits loses both managed bits.
        uint32_t required = 0;
        for (const ovMaterialAssignment* assignment : m_assignments)
            if (assignment->Suits(*node, modelName))
                required |= assignment->RequiredVertexAttributes();
        spVertexSet* set = surface->GetVertexSet();
        // The two calls split the managed bits between them. If the rules require 0x20000, this
        // one sets 0x20000 and the next clears 0x10000; required bits outside the managed two are
        // masked off and have no effect.
        set->SetAttribute(required & c_managedVertexAttributes, true);
        set->SetAttribute(~required & c_managedVertexAttributes, false);
    }
}

// Has to run before any database is gathered, since records are matched against the kinds
// registered here.
void ovInitialiseMaterialAssignmentArchive(ovMaterialAssignmentArchive& archive)
{
    archive.RegisterType({"GenericReflectionMap", &ovReflectionMapParameters::CreationMethod,
                          &ovGenericReflectionMapMaterial::AssignmentApplyToNode,
                          ovGenericReflectionMapMaterial::RequiredVertexAttributes()});
    archive.RegisterType({"GenericEdgeGlow", &ovEdgeGlowMaterialParameters::CreationMethod,
                          &ovGenericEdgeGlow::ApplyToNode, ovGenericEdgeGlow::RequiredVertexAttributes()});
    archive.RegisterType({"SimpleMaterial", &ovSimpleShaderMaterialParameters::CreationMethod,
                          &ovSimpleShaderMaterialParameters::ApplyToNode, 0x20000});
    // Shares its apply function with "SimpleMaterial"; the two kinds differ in the parameter set
    // they create.
    archive.RegisterType({"DoubleShaderMaterial", &ovDoubleShaderMaterialParameters::CreationMethod,
                          &ovSimpleShaderMaterialParameters::ApplyToNode, 0x20000});
    archive.RegisterType({"SurfaceGlow", &ovSurfaceGlowMaterialParameters::CreationMethod,
                          &ovSurfaceGlowMaterial::ApplyToNode, ovSurfaceGlowMaterial::RequiredVertexAttributes()});
}

void ovInitialiseMaterialAssignmentArchiveForCreatures(ovMaterialAssignmentArchive& archive)
{
    ovInitialiseMaterialAssignmentArchive(archive);
    // The parameter sets must be loaded before the assignments: a rule whose identifier is not
    // found when it is built keeps null parameters and suits nothing.
    LoadCreatureDatabase(archive, "Material/CreatureMaterialType");
    LoadCreatureDatabase(archive, "Material/CreatureMaterialAssignment");
    // Comes after both loads, when the archive has gathered what it needs from the records.
    dkDictionaryManager::RemoveAllDictionaries();
}
