#pragma once
// Microcode clients: turn indexed strips (or other primitives) with their vertex attributes into the
// DMA packets that feed VU1, one batch per strip piece, each unpacked into one of the three batch
// buffers in rotation and run through the active shader chain. The permanent client packs once into
// DMA memory and is drawn by a DMA "call"; the temporary client gathers immediate-mode vertices and
// writes its packets into the frame's display list.

#include "render/device/ps2/SP_PS2_DMAMemAllocator.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

struct spPrimitiveVertex;

// One row of the primitive table.
struct spMicrocodePrimitiveType
{
    int32_t m_gsPrimitive;
    int32_t m_granularity;
    int32_t m_overlap;   // vertices repeated at the start of the next batch of a split strip
    int32_t m_connected; // strips carry a length word
};

// Build-time state the clients read while geometry is compiled.
extern bool g_ps2CompilingMeshEnvelope;
extern bool g_ps2CompilingVertexTween;
// Instanced geometry: batches small enough for the two output areas of the instanced transform.
extern bool g_ps2CompilingInstancedGeometry;
// Attributes of the vertex set being optimised or the geometry set being built.
extern uint32_t g_ps2CompileVertexAttributes;
constexpr uint32_t c_ps2VertexAttributeSprite = 0x10000;
constexpr uint32_t c_ps2VertexAttributeUntransposedNormals = 0x20000;

// Texture coordinates are moved by whole repeats towards 0 on these axes.
extern bool g_normaliseTextureU;
extern bool g_normaliseTextureV;

// Statistics of the last AddStripVerts, and the size of the last permanent packet.
extern int32_t g_lastMicrocodeClientStripVertCount;
extern int32_t g_lastMicrocodeClientStripCount;
extern int32_t g_lastMicrocodeClientPermanentMemorySize;

class spMicrocodeClient
{
public:
    static constexpr int c_maxBatchesPerPacket = 127;
    static const spMicrocodePrimitiveType m_primitiveTypeList[7];
    // The device's DMA memory service (installed by the console render device).
    static spPS2_DMAMemAllocator* ms_DMAMemAllocator;

    // Stores the flags and chooses the batch size from the build-time state.
    spMicrocodeClient(int primitiveRow, bool hasTextureCoords, bool hasNormals, bool hasColours,
                      bool useIntensity);
    virtual ~spMicrocodeClient() = default;
    spMicrocodeClient(const spMicrocodeClient&) = delete;
    spMicrocodeClient& operator=(const spMicrocodeClient&) = delete;

    virtual bool RenderCallDataPacket() const { return false; }
    virtual const uint32_t* GetDataPacket() const { return nullptr; }
    virtual void PostRender() {}

    // Words that bound what AddStripVerts writes for the strip list plus extra vertices.
    int32_t GetDataPacketSizeEstimateWords(int32_t extraVertices, int32_t stripListLength,
                                           const uint16_t* stripList) const;

    // Writes the batch packets of the strip list (per strip: its length, then its indices) and returns the
    // words written. Primitive vertices, when given, replace positions, colours and texture coordinates.
    // Intensities stand in for missing colours.
    int32_t AddStripVerts(uint32_t* output, const uint16_t* stripList, int32_t stripListLength,
                          int32_t textureStageCount, const spPrimitiveVertex* primitiveVertices,
                          const mlVector3D* positions, const spColor* colours, const mlVector3D* normals,
                          const mlVector2D* textureCoords, const float* intensities,
                          bool optimiseTextureCoords);

    // Appends the start of the dispatcher to the display list, then PostRender.
    void RenderPrimitive();

    int32_t GetMaxVerticesPerBatch() const { return m_maxVerticesPerBatch; }
    int32_t GetPacketSize() const { return m_packetSize; }
    bool HasColours() const { return m_hasColours; }

protected:
    const spMicrocodePrimitiveType* m_primitiveType;
    bool m_hasTextureCoords;
    bool m_hasNormals;
    bool m_hasColours;
    bool m_useIntensity;
    int32_t m_maxVerticesPerBatch;
    int32_t m_packetSize = 0;
};

class spMicrocodeClientPermanent : public spMicrocodeClient
{
public:
    // Packs the strips once into a block of the DMA memory service; a packet larger than its estimate
    // is fatal.
    spMicrocodeClientPermanent(int primitiveRow, bool hasTextureCoords, bool hasNormals, bool hasColours,
                               bool useIntensity, const uint16_t* stripList, int32_t stripListLength,
                               int32_t textureStageCount, const mlVector3D* positions, const spColor* colours,
                               const mlVector3D* normals, const mlVector2D* textureCoords,
                               const float* intensities);
    // A client with no members of its own, filled by SetState (a stored geometry set being read).
    spMicrocodeClientPermanent();
    ~spMicrocodeClientPermanent() override;

    // The client's stored state as eight fields: primitive row (not the row's address), the four flag
    // bytes, max vertices per batch, three unused words, packet size, packet reference (0).
    void GetState(int32_t (&fields)[8]) const;
    // Takes the state and the packet (a block of the DMA memory service, owned from here on). False,
    // taking nothing, when the row, the flags or the sizes are out of range.
    bool SetState(const int32_t (&fields)[8], uint32_t* packet);

    bool RenderCallDataPacket() const override { return true; }
    const uint32_t* GetDataPacket() const override { return m_dataPacket; }

private:
    uint32_t* m_dataPacket = nullptr;
};

class spMicrocodeClientTemp : public spMicrocodeClient
{
public:
    static constexpr int c_maxVertices = 4096;

    spMicrocodeClientTemp(int primitiveRow, bool hasTextureCoords, bool flatShading);

    // Opens a primitive: a strip-length word for connected rows.
    void StartPrimitive();
    // Appends one vertex; a 4,097th vertex or index is fatal.
    void AddVertex(const spPrimitiveVertex& vertex);
    // Stores the primitive's vertex count in its length word.
    void EndPrimitive();
    // Writes the packets at the display-list write pointer and advances it.
    void PostRender() override;

    // The device's fast path: one run of consecutive primitive vertices.
    void SetFastPath(const spPrimitiveVertex* vertices, int32_t count);

private:
    const spPrimitiveVertex* m_fastPathVertices = nullptr;
    int32_t m_vertexCount = 0;
    int32_t m_primitiveVertexCount = 0;
    int32_t m_stripListLength = 0;
    int32_t m_stripLengthPosition = -1;
    bool m_flatShading;
    bool m_firstVertex = true;
};

// The temporary client's arrays.
extern mlVector3D staticVertex[spMicrocodeClientTemp::c_maxVertices];
extern spColor staticColor[spMicrocodeClientTemp::c_maxVertices];
extern mlVector2D staticTexCoords[spMicrocodeClientTemp::c_maxVertices];
extern uint16_t staticIndex[spMicrocodeClientTemp::c_maxVertices];
extern uint16_t g_fastPathStripIndexArray[spMicrocodeClientTemp::c_maxVertices + 2];
