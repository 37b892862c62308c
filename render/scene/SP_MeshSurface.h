#pragma once
// The scene node that draws geometry (class name "Mesh"): one vertex set shared by a list of mesh
// elements, each a face set with its surface properties. Compiled elements carry a device geometry
// set and state block and draw through them; the others draw through their surface properties.

#include "render/scene/SP_SceneNode.h"

#include "render/device/SP_GeometrySet.h"
#include "render/device/SP_Material.h"

#include <cstdint>
#include <vector>

class hrSerialiser;
class spFaceSet;
class spMeshElement;
class spMeshSurface;
class spRenderDeviceBase;
class spSurfaceProperties;
class spTexture;
class spVertexSet;
class spVertexTolerances;

enum : uint32_t
{
    // Node attribute of every mesh surface.
    spSceneNodeAttribute_Mesh = 0x100,
};

// Element attribute bits. Bits 0x1, 0x10 and 0x10000 up are stored in scene files; 0x2 to 0x8 and
// 0x20 to 0x8000 are run-time only.
enum spMeshElementAttribute : uint32_t
{
    spMeshElementAttribute_Default = 0x1,
    spMeshElementAttribute_KeepSurfaceProperties = 0x2,
    spMeshElementAttribute_KeepFaceSet = 0x4,
    spMeshElementAttribute_FixedGeometrySet = 0x8,
    spMeshElementAttribute_KeepPixelBlend = 0x10,
};

// Mesh attribute bits, stored and kept as element attributes are.
enum spMeshSurfaceAttribute : uint32_t
{
    spMeshSurfaceAttribute_KeepVertexSet = 0x1,
};

// Masks of attribute words in scene files and at run time.
inline constexpr uint32_t c_spMeshFileAttributes = 0xFFFF0011u;
inline constexpr uint32_t c_spMeshRunTimeAttributes = 0xFFEEu;

class spMeshElement
{
public:
    // The default material and no texture.
    spMeshElement();
    // No face set, geometry set or state block; attributes 1; default surface properties with the
    // texture in slot 0 and the material.
    spMeshElement(const spMaterial& material, spTexture* texture);
    // Deep copies of face set and surface properties, the geometry set shared, no state block.
    spMeshElement(const spMeshElement& other);
    // Takes everything the other holds, its state block included.
    spMeshElement(spMeshElement&& other) noexcept;
    // As the copy constructor, after dropping what this element holds; self-assignment does nothing.
    spMeshElement& operator=(const spMeshElement& other);
    spMeshElement& operator=(spMeshElement&& other) noexcept;
    // Deletes surface properties, face set and state block; releases the geometry set.
    ~spMeshElement();

    // Takes ownership; the old face set is not deleted.
    void SetFaceSet(spFaceSet* faceSet) { m_faceSet = faceSet; }
    spFaceSet* GetFaceSet() const { return m_faceSet; }
    spSurfaceProperties* GetSurfaceProperties() const { return m_surfaceProperties; }
    // Takes a reference on the new set, then releases the old one.
    void SetGeometrySet(spGeometrySet* set);
    spGeometrySet* GetGeometrySet() const { return m_geometrySet; }
    // Takes ownership of a device state block, deleting the old one.
    void SetStateBlock(void* block);
    void* GetStateBlock() const { return m_stateBlock; }
    void SetAttribute(uint32_t bits, bool on)
    {
        m_attributes = on ? m_attributes | bits : m_attributes & ~bits;
    }
    uint32_t GetAttributes() const { return m_attributes; }
    // The geometry set's description, or a reset one.
    spGeometryDescription GetDescription() const;

    // The element's data inside its "Element%d" block (version 4). A failed read leaves the stream bad.
    void Serialise(hrSerialiser& s);

    // Compiles the element by the option word: geometry set (0x2), state block (0x200), releasing
    // them (0x800, 0x1000).
    void Optimise(spVertexSet* vertexSet, spSceneOptimiserInfo& info, spMeshSurface& surface);
    void DeleteSurfaceProperties();

private:
    void Drop();

    spFaceSet* m_faceSet = nullptr;
    spSurfaceProperties* m_surfaceProperties = nullptr;
    spGeometrySet* m_geometrySet = nullptr;
    void* m_stateBlock = nullptr;
    uint32_t m_attributes = spMeshElementAttribute_Default;
};

// Per-element hooks of a mesh surface: the game skips elements or adjusts state through them.
class spMeshElementBehaviour
{
public:
    virtual ~spMeshElementBehaviour() = default;
    virtual bool Optimise(spMeshSurface* surface, spMeshElement* element, spSceneOptimiserInfo& info);
    // False stops drawing the rest of the surface.
    virtual bool Render(spMeshSurface* surface, spMeshElement* element, int index);
    // A copy for a cloned surface, or null.
    virtual spMeshElementBehaviour* Clone() const;

    // Used by every surface without a behaviour of its own (null at start; the game installs one).
    static spMeshElementBehaviour* s_defaultBehaviour;
};

class spMeshSurface : public spSceneNode
{
    SP_DECLARE_TYPE(spMeshSurface)

public:
    spMeshSurface();
    // One element of the face set with the default material and no texture.
    spMeshSurface(spVertexSet* vertexSet, spFaceSet* faceSet);
    // count elements: material i (or the default), texture i (or none), face set i.
    spMeshSurface(spVertexSet* vertexSet, spFaceSet** faceSets, const spMaterial* materials,
                  spTexture** textures, int count);
    ~spMeshSurface() override;

    void Render() override;
    // Draws the surface without geometry sets: every vertex lit on the processor with the current
    // scene's directional light and handed to the device's RenderPrimitive in batches of at most
    // 1998. The device's transforms must already be the surface's. A surface without a vertex set
    // draws nothing; an element without surface properties or face set is left out. A primitive type
    // other than list or strip is fatal.
    void RenderImmediateSlow();
    // Real triangles, groups, referenced indices, elements, real triangles + 2 over the elements,
    // and the strip generator's version of the last face set.
    void GenerateStats(int* a, int* b, int* c, int* d, int* e, int* f) override;
    // Bakes the transform into the vertices (a set shared with two or more other holders is
    // cloned first), then the node's transform.
    void TransformCoordinates(const mlTransform& transform) override;
    void Validate(spSceneValidationInfo& info) override;
    // The mesh data, then the node's record. A damaged mesh leaves the surface empty and the stream bad.
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;
    // Merges, refits, welds and compiles by the option word, around the base pass.
    void Optimise(spSceneOptimiserInfo& info) override;

    // Moves element j's triangles into element i (i < j) and removes element j.
    void MergeElements(int i, int j);
    // Refits the node volume to the vertex positions.
    void UpdateBoundingVolume();
    // Moves the texture coordinates by even integers towards the origin, where no clamping forbids it.
    void OptimiseTextureCoords();
    // map[i]: the first earlier vertex at the same place with equal extended data, else i.
    void BuildVertexPositionMap(int* map);
    // Welds equal vertices; a given map receives the old-to-new index table.
    void ReduceVertexSet(int* map);
    // A new vertex set of the count with every old vertex i at map[i]; the face sets follow.
    void RemapGeometry(const int* map, int newVertexCount);

    // Derived meshes with more per-vertex data override these two.
    virtual void RemapExtendedVertexData(const int* map, int newVertexCount);
    virtual bool IsExtendedVertexDataEqual(int a, int b, const spVertexTolerances& tolerances);

    // Appends an element (material, texture, then the face set) and returns its index.
    int CreateElement(spFaceSet* faceSet, const spMaterial& material, spTexture* texture);
    // Destroys the element; later ones move down.
    void DeleteElement(int index);
    spMeshElement& GetElement(int index) { return m_elements[static_cast<size_t>(index)]; }
    const spMeshElement& GetElement(int index) const { return m_elements[static_cast<size_t>(index)]; }
    int GetElementCount() const { return m_elementCount; }

    // Takes a reference on the new set, then releases the old one.
    void SetVertexSet(spVertexSet* vertexSet);
    spVertexSet* GetVertexSet() const { return m_vertexSet; }
    void SetMeshAttribute(uint32_t bits, bool on)
    {
        m_meshAttributes = on ? m_meshAttributes | bits : m_meshAttributes & ~bits;
    }
    uint32_t GetMeshAttributes() const { return m_meshAttributes; }
    // The surface owns the behaviour; a previous one is not deleted.
    void AttachElementBehaviour(spMeshElementBehaviour* behaviour) { m_elementBehaviour = behaviour; }
    // The behaviour, now the caller's.
    spMeshElementBehaviour* DetachElementBehaviour();
    spMeshElementBehaviour* GetElementBehaviour() const { return m_elementBehaviour; }

protected:
    // Reads or writes element count, extended info, vertex set and element array.
    void SerialiseMeshData(hrSerialiser& s);

private:
    void Initialise(spVertexSet* vertexSet, int count);
    // Whether every face set indexes vertices of the vertex set.
    bool IndicesFit() const;
    // Drops the vertex set and every element.
    void Clear();

    spVertexSet* m_vertexSet = nullptr;
    std::vector<spMeshElement> m_elements;
    int32_t m_elementCount = 0;
    spMeshElementBehaviour* m_elementBehaviour = nullptr;
    uint32_t m_meshAttributes = 0;
};

class spMeshSurfaceUtil
{
public:
    // The node as a mesh surface when it carries the mesh attribute, else null (also for null).
    static spMeshSurface* DynamicCastToMeshSurface(spSceneNode* node);
    // Appends the source's vertices behind the destination's and copies of its elements with their
    // indices moved along.
    static void AppendMeshSurface(spMeshSurface& destination, const spMeshSurface& source);
};

// Sets the element's state block, or its texture, render-state group and material.
void spInternal_ApplyMeshElementRenderState(spRenderDeviceBase& device, const spMeshElement& element);

// When false (the default), the triangle-list path of RenderImmediateSlow replaces each vertex
// colour by a running count.
extern bool g_disableEvilStrobingHack;

// Whether both elements have surface properties and they are equal.
bool MeshElementsCanBeMerged(const spMeshElement& a, const spMeshElement& b);

// The attribute mask of every geometry set info the elements fill (0).
extern uint32_t g_attributeMask;

// The element being optimised and its index.
extern spMeshElement* g_spindleInternal_currentOptimisationMeshElement;
extern int g_spindleInternal_currentOptimisationMeshElementIndex;
