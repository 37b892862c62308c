#pragma once
// The device's primitive renderer: triangle strips and sprites made each frame are streamed vertex
// by vertex straight into the display list as VU1 batch packets, without a strip list or a copy.

#include <cstdint>

class spRenderDeviceBase;

// What game code streams its strips and sprites through (GetPrimitiveRenderer).
class spPrimitiveRenderer
{
public:
    virtual ~spPrimitiveRenderer() = default;
    virtual void PrimitiveStartSpriteSet() = 0;
    virtual void PrimitiveEndSpriteSet() = 0;
    virtual void PrimitiveAddSpriteVertex(const float* position, uint32_t colour, float size) = 0;
    virtual void PrimitiveAddSpriteVertex(float x, float y, float z, uint32_t colour, float size) = 0;
    virtual void PrimitiveStartTriStripSet() = 0;
    virtual void PrimitiveStartTriStrip() = 0;
    virtual void PrimitiveEndTriStripSet() = 0;
    virtual void PrimitiveAddTriStripVertex(const float* position, uint32_t colour, const float* st) = 0;
    virtual void PrimitiveAddTriStripVertex(float x, float y, float z, uint32_t colour, float s, float t) = 0;
    // The same with a native colour word (red in the low byte, 128 full); a renderer without native
    // colours takes the packed colour it stands for.
    virtual void PrimitiveAddSpriteVertexNative(float x, float y, float z, uint32_t nativeColour, float size)
    {
        PrimitiveAddSpriteVertex(x, y, z, PackedColour(nativeColour), size);
    }
    virtual void PrimitiveAddTriStripVertexNative(float x, float y, float z, uint32_t nativeColour, float s,
                                                  float t)
    {
        PrimitiveAddTriStripVertex(x, y, z, PackedColour(nativeColour), s, t);
    }

    // The packed colour of a native word: channels doubled (at most 255), red and blue exchanged.
    static uint32_t PackedColour(uint32_t nativeColour);
};

class spMicrocodePrimitive : public spPrimitiveRenderer
{
public:
    static constexpr int c_maxStripGroups = 10; // 40 vertices a packet
    static constexpr int c_maxSpriteGroups = 3; // 24 sprites a packet
    static constexpr int c_packetsPerDmaPacket = 128;

    explicit spMicrocodePrimitive(spRenderDeviceBase* device) : m_device(device) {}

    void PrimitiveEndSpriteSet() override { EndSet(); }
    void PrimitiveAddSpriteVertex(const float* position, uint32_t colour, float size) override
    {
        PrimitiveAddSpriteVertex(position[0], position[1], position[2], colour, size);
    }
    void PrimitiveAddSpriteVertex(float x, float y, float z, uint32_t colour, float size) override
    {
        PrimitiveAddSpriteVertexNative(x, y, z, ColourWord(colour), size);
    }
    void PrimitiveStartTriStrip() override;
    void PrimitiveEndTriStripSet() override { EndSet(); }
    void PrimitiveAddTriStripVertex(const float* position, uint32_t colour, const float* st) override
    {
        PrimitiveAddTriStripVertex(position[0], position[1], position[2], colour, st[0], st[1]);
    }
    void PrimitiveAddTriStripVertex(float x, float y, float z, uint32_t colour, float s, float t) override
    {
        PrimitiveAddTriStripVertexNative(x, y, z, ColourWord(colour), s, t);
    }
    void PrimitiveAddSpriteVertexNative(float x, float y, float z, uint32_t nativeColour,
                                        float size) override;
    void PrimitiveAddTriStripVertexNative(float x, float y, float z, uint32_t nativeColour, float s,
                                          float t) override;

    // The colour word the VIF unpacks: channels halved, red first in memory.
    static uint32_t ColourWord(uint32_t colour);

protected:
    // Clears the counters and writes the setup packet at the write pointer (not advancing it).
    void PrimitiveStart();
    // Closes the open packets and publishes them.
    void EndSet();
    // Selects the shader block, the row (4 strips, 6 sprites) and the clip state, then PrimitiveStart.
    void StartSet(uint32_t block, int primitiveRow);
    void SetPrimitiveRow(int primitiveRow) { m_primitiveType = primitiveRow; }

    spRenderDeviceBase* m_device;

private:
    void OpenVIFPacket();
    void CloseVIFPacket();
    void CloseDMAPacket();
    void OpenStripGroup();
    void OpenSpriteGroup();
    // The write pointer after checking that words more fit the list.
    void Reserve(uint32_t words);

    uint32_t* m_positionCursor = nullptr;
    uint32_t* m_colourCursor = nullptr;
    uint32_t* m_textureCursor = nullptr;
    uint32_t* m_sizeCursor = nullptr;
    int32_t m_vifPacketCount = 0;
    int32_t m_bufferIndex = 0;
    int32_t m_primitiveType = 4;
    int32_t m_totalVertices = 0;
    int32_t m_packetVertices = 0;
    int32_t m_spriteGroupsLeft = 0;
    int32_t m_unpackGroups = 0;
    uint32_t m_nextVUAddress = 0;
    uint32_t* m_dmaCursor = nullptr;
    uint32_t* m_headerWord = nullptr;
    uint32_t* m_packetStart = nullptr;
    uint32_t* m_dmaTag = nullptr;
    // The last two strip vertices (position, colour word, s and t), repeated when a strip crosses packets.
    uint32_t m_recent[2][6] = {};
};

class spDeviceMicrocodePrimitive final : public spMicrocodePrimitive
{
public:
    using spMicrocodePrimitive::spMicrocodePrimitive;
    void PrimitiveStartSpriteSet() override;
    void PrimitiveStartTriStripSet() override;
};
