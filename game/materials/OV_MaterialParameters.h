#pragma once
// The common ground of the special materials put on loaded models: the registered kind of a material,
// the base of every material parameter set, and the predicate that restricts a material to some
// elements of a mesh surface.

#include "support/KSW_String.h"

#include <cstdint>

class dkObject;
class spMeshElement;
class spSceneNode;
class ovMaterialParameters;
class ovMeshElementSelection;

// One kind of special material.
struct ovMaterialRegisteredType
{
    using CreationMethod = ovMaterialParameters* (*)(const ovMaterialRegisteredType& type);
    // Parameters may be null (the kind's defaults); selection may be null (every element).
    using ApplyFunction = void (*)(spSceneNode& node, const ovMaterialParameters* parameters,
                                   const ovMeshElementSelection* selection);

    kswString m_name; // also the type name of the kind's parameter records
    CreationMethod m_creationMethod;
    ApplyFunction m_applyFunction;
    uint32_t m_requiredVertexAttributes; // vertex-set attribute bits the meshes must keep
};

class ovMaterialParameters
{
public:
    explicit ovMaterialParameters(const ovMaterialRegisteredType& type) : m_registeredType(&type) {}
    // A set made outside the material archive may have no kind (null).
    explicit ovMaterialParameters(const ovMaterialRegisteredType* type) : m_registeredType(type) {}
    virtual ~ovMaterialParameters() = default;

    // Reads "MaterialIdentifier" (empty when the record has none). Derived kinds read their own fields
    // after calling this.
    virtual void Gather(const dkObject& record);

    const kswString& MaterialIdentifier() const { return m_identifier; }
    void SetMaterialIdentifier(const kswString& identifier) { m_identifier = identifier; }
    // Only for a set made with a kind.
    const ovMaterialRegisteredType& GetRegisteredType() const { return *m_registeredType; }
    // The kind, or null.
    const ovMaterialRegisteredType* FindRegisteredType() const { return m_registeredType; }

private:
    const ovMaterialRegisteredType* m_registeredType;
    kswString m_identifier;
};

// Which elements of a mesh surface a material goes on.
class ovMeshElementSelection
{
public:
    virtual ~ovMeshElementSelection() = default;
    virtual bool operator()(const spMeshElement& element, int index) const = 0;
};
