#pragma once
// The console's compiled geometry: a vertex set and a face set packed once into VU1 batch packets by
// a permanent microcode client, drawn by a DMA call, and stored in scene files as the packet bytes
// and the client's state.

#include "render/device/SP_GeometrySet.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spMicrocodeClientPermanent;
class spRenderDeviceBase;
class spFaceSet;
class spVertexSet;
struct spGeometrySetInfo;

// Vertex attribute flags of the console's vertex and geometry sets.
enum spPS2VertexAttribute : uint32_t
{
    spPS2VertexAttribute_Position = 0x1,
    spPS2VertexAttribute_Normal = 0x4,
    spPS2VertexAttribute_Color = 0x8,
    spPS2VertexAttribute_ColorGroup = 0x10,
    spPS2VertexAttribute_TextureCoords = 0x40,
    spPS2VertexAttribute_Intensity = 0x4000,
    spPS2VertexAttribute_Sprite = 0x10000,
    spPS2VertexAttribute_UntransposedNormals = 0x20000,
    spPS2VertexAttribute_StageCountMask = 0xC0000, // stage count minus 1
};

// Stage count of the flags (1 to 4).
int32_t spPS2GetTextureStageCount(uint32_t attributes);
// The vertex format the shader groups know the attributes by.
int32_t GetVertexFormatFromAttributeGroup(uint32_t attributes);

// What a geometry set is compiled from: the vertex set's arrays and flags and the face set's kind and
// indices. Absent arrays are null.
struct spPS2GeometrySource
{
    uint32_t m_attributes = 0;
    const mlVector3D* m_positions = nullptr;
    const mlVector3D* m_normals = nullptr;
    const spColor* m_colours = nullptr;
    const mlVector2D* m_textureCoords = nullptr; // stage count per vertex
    const float* m_intensities = nullptr;

    int32_t m_faceKind = 1; // 0 separate triangles, 1 strips
    // Kind 1: the strip list (per strip its length, then its indices). Kind 0: three indices per face.
    const uint16_t* m_indices = nullptr;
    int32_t m_indexCount = 0;
    int32_t m_faceVertexCount = 0; // the face set's vertex count
    uint32_t m_infoFlags = 0;      // 0x20: normals sent untransposed
    // The texture clamp mode of the mesh element being optimised (0 without surface properties), or
    // -1 when no element is being optimised.
    int32_t m_textureClampMode = -1;
};

// Reads the arrays of the vertex set and the faces of the face set into the source (installed by
// the scene code, which knows both classes); false when it cannot.
using spPS2GeometrySourceReader = bool (*)(spVertexSet& vertices, spFaceSet& faces,
                                           const spGeometrySetInfo& info, spPS2GeometrySource& source);
spPS2GeometrySourceReader spPS2SetGeometrySourceReader(spPS2GeometrySourceReader reader);
spPS2GeometrySourceReader spPS2GetGeometrySourceReader();

// The console's vertex sets are the scene code's (spVertexSet_Playstation2): it installs the maker
// the device's CreateVertexSet calls and the release its DeleteVertexSet calls (drop one reference,
// delete at zero). Without a maker the device gives no vertex sets.
struct spPS2VertexSetMaker
{
    spVertexSet* (*create)(int count, unsigned attributes, spRenderDeviceBase& device) = nullptr;
    void (*release)(spVertexSet* set) = nullptr;
};
spPS2VertexSetMaker spPS2SetVertexSetMaker(const spPS2VertexSetMaker& maker);
const spPS2VertexSetMaker& spPS2GetVertexSetMaker();

// The vertex set whose geometry set the device is building, null otherwise.
extern spVertexSet* g_spindleInternal_currentOptimisationVertexSet;

// Uses the packet's vertex count (repeated seam vertices included) as the reported vertex count.
extern bool g_ps2GeometrySetUsePacketVertexCount;

class spPS2GeometrySet final : public spGeometrySet
{
public:
    static constexpr int32_t c_serialiseVersion = 554762303;
    // A stored packet larger than this is damage.
    static constexpr int32_t c_maxPacketBytes = 16 * 1024 * 1024;

    // Builds the permanent client; "Looks like it has texture coords!\n" and "Unknown Primitive Type!\n"
    // are fatal.
    explicit spPS2GeometrySet(const spPS2GeometrySource& source);
    // An empty set for Serialise to read into.
    spPS2GeometrySet() = default;
    ~spPS2GeometrySet() override;

    void GetDescription(spGeometryDescription& description) const override;
    // The "GeometrySet" block. A read that finds damage (packet size, packet walk, client state) makes
    // the stream bad and leaves the set without a packet.
    void Serialise(hrSerialiser& s) override;

    const uint32_t* GetDataPacket() const { return m_dataPacket; }
    int32_t GetPacketSize() const { return m_packetSize; }
    int32_t GetVertexCount() const { return m_vertexCount; }
    uint32_t GetAttributes() const { return m_attributes; }
    const spMicrocodeClientPermanent* GetClient() const { return m_client; }

private:
    bool Read(hrSerialiser& s);

    uint32_t* m_dataPacket = nullptr;
    spMicrocodeClientPermanent* m_client = nullptr;
    uint32_t m_attributes = 0;
    int32_t m_vertexCount = 0;
    int32_t m_packetSize = 0;
};

// True when the packet is a chain of DMA "cnt" chunks ended by one "ret" chunk that ends exactly at
// its last byte, every chunk inside it.
bool spPS2IsGeometryPacketSound(const uint32_t* packet, int32_t bytes);

// The reader spSetGeometrySetReader takes: the set of the next "GeometrySet" block with one reference,
// null when the block is damaged (the stream is then bad).
spGeometrySet* spPS2Internal_CreateGeometrySetFromSerialiser(hrSerialiser& s);
