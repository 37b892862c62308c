/*
 * Builds a geometry set from source arrays or from a stream; either way the result is a permanent
 * microcode client whose DMA packet the set points to. Loading checks the size, the DMA tag chain
 * and the client state before the set adopts the packet. A failed load marks the serialiser bad
 * and leaves the set without client or packet, which the creating function turns into null. The
 * source reader and the vertex-set maker are replaceable hooks whose setters return the previous
 * value, so a caller can restore it.
 */
#include "render/device/ps2/SP_PS2GeometrySet.h"

#include "render/device/SP_SerialiseVersion.h"
#include "render/device/ps2/SP_MicrocodeClient.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <vector>

// When set, a newly built set takes its vertex count from the last client's strip count instead of
// the source's face vertex count.
bool g_ps2GeometrySetUsePacketVertexCount = false;
spVertexSet* g_spindleInternal_currentOptimisationVertexSet = nullptr;

namespace
{

spPS2GeometrySourceReader s_sourceReader = nullptr;
spPS2VertexSetMaker s_vertexSetMaker;

constexpr uint32_t c_dmaIdCnt = 1;
constexpr uint32_t c_dmaIdRet = 6;

void FailRead(hrSerialiser& s, const char* why)
{
    kswTraceOutput("spPS2GeometrySet::Serialise() -- %s: the geometry set is not read\n", why);
    s.SetGood(false);
}

} // namespace

int32_t spPS2GetTextureStageCount(uint32_t attributes)
{
    // The field stores the count less one, so zero bits mean one stage and the result is never 0.
    return static_cast<int32_t>((attributes & spPS2VertexAttribute_StageCountMask) >> 18) + 1;
}

int32_t GetVertexFormatFromAttributeGroup(uint32_t attributes)
{
    if ((attributes & spPS2VertexAttribute_Sprite) != 0)
        return 13;
    const bool textured = (attributes & spPS2VertexAttribute_TextureCoords) != 0;
    // Formats come in groups of four: the base is 1 plain, 2 with normals, 3 with colours, and
    // texturing adds 4 for one stage or 8 for more. Normals with two stages give 2 + 8 = 10.
    // Normals are tested before colours, so a group with both gets the normal format.
    const int32_t extra = !textured ? 0 : spPS2GetTextureStageCount(attributes) > 1 ? 8 : 4;
    if ((attributes & spPS2VertexAttribute_Normal) != 0)
        return 2 + extra;
    if ((attributes & (spPS2VertexAttribute_Color | spPS2VertexAttribute_ColorGroup)) != 0)
        return 3 + extra;
    return 1 + extra;
}

spPS2GeometrySourceReader spPS2SetGeometrySourceReader(spPS2GeometrySourceReader reader)
{
    spPS2GeometrySourceReader previous = s_sourceReader;
    s_sourceReader = reader;
    return previous;
}

spPS2GeometrySourceReader spPS2GetGeometrySourceReader()
{
    return s_sourceReader;
}

spPS2VertexSetMaker spPS2SetVertexSetMaker(const spPS2VertexSetMaker& maker)
{
    const spPS2VertexSetMaker previous = s_vertexSetMaker;
    s_vertexSetMaker = maker;
    return previous;
}

const spPS2VertexSetMaker& spPS2GetVertexSetMaker()
{
    return s_vertexSetMaker;
}

spPS2GeometrySet::spPS2GeometrySet(const spPS2GeometrySource& source)
{
    // The global carries this set's attributes while the client is built and is put back at the
    // end, so one build does not affect the next.
    const uint32_t savedCompileAttributes = g_ps2CompileVertexAttributes;
    uint32_t attributes = source.m_attributes;
    // The extra bit goes only into the local copy and the global; m_attributes and the attribute
    // group keep the source's value.
    if ((source.m_infoFlags & 0x20) != 0)
        attributes |= spPS2VertexAttribute_UntransposedNormals;
    g_ps2CompileVertexAttributes = attributes;

    SetVertexAttributeGroup(source.m_attributes);
    SetVertexFormat(static_cast<spVertexFormat>(GetVertexFormatFromAttributeGroup(attributes)));
    m_attributes = source.m_attributes;

    // Intensities need both the attribute and the array. They then replace the colour array, which
    // is passed as null, while the client is still told that it has colours.
    const bool useIntensity =
        (attributes & spPS2VertexAttribute_Intensity) != 0 && source.m_intensities != nullptr;
    const bool hasColours = (attributes & spPS2VertexAttribute_Color) != 0 || useIntensity;
    const bool hasTextureCoords = (attributes & spPS2VertexAttribute_TextureCoords) != 0;
    const bool hasNormals = (attributes & spPS2VertexAttribute_Normal) != 0;
    if (source.m_textureCoords != nullptr && !hasTextureCoords)
        KSW_FATAL("Looks like it has texture coords!\n");

    g_lastMicrocodeClientPermanentMemorySize = 0;
    const spColor* colours = useIntensity ? nullptr : source.m_colours;
    const mlVector3D* normals = hasNormals ? source.m_normals : nullptr;
    const mlVector2D* textureCoords = hasTextureCoords ? source.m_textureCoords : nullptr;
    const float* intensities = useIntensity ? source.m_intensities : nullptr;
    const int32_t stages = spPS2GetTextureStageCount(attributes);
    if (source.m_faceKind == 1)
    {
        m_client = new spMicrocodeClientPermanent(
            4, hasTextureCoords, hasNormals, hasColours, useIntensity, source.m_indices, source.m_indexCount,
            stages, source.m_positions, colours, normals, textureCoords, intensities);
    }
    else if (source.m_faceKind == 0)
    {
        // One strip of three per face, then the closing 0 word.
        const int32_t faces = source.m_indexCount / 3;
        // Indices 5 6 7 8 9 10 become 3 5 6 7 3 8 9 10 0. One or two indices left over after the
        // last whole face are dropped by the division.
        std::vector<uint16_t> strips(static_cast<size_t>(faces) * 4 + 1, 0);
        for (int32_t f = 0; f < faces; ++f)
        {
            strips[static_cast<size_t>(f) * 4] = 3;
            for (int32_t k = 0; k < 3; ++k)
                strips[static_cast<size_t>(f) * 4 + 1 + static_cast<size_t>(k)] = source.m_indices[f * 3 + k];
        }
        // The strip words live only until the end of this branch, so the client must be done with
        // them when its constructor returns.
        m_client =
            new spMicrocodeClientPermanent(4, hasTextureCoords, hasNormals, hasColours, useIntensity,
                                           strips.data(), static_cast<int32_t>(strips.size()), stages,
                                           source.m_positions, colours, normals, textureCoords, intensities);
    }
    else
        KSW_FATAL("Unknown Primitive Type!\n");

    m_vertexCount =
        g_ps2GeometrySetUsePacketVertexCount ? g_lastMicrocodeClientStripVertCount : source.m_faceVertexCount;
    m_packetSize = m_client->GetPacketSize();
    // A borrowed pointer: the destructor deletes the client and does not free the packet
    // separately.
    m_dataPacket = const_cast<uint32_t*>(m_client->GetDataPacket());
    g_ps2CompileVertexAttributes = savedCompileAttributes;
}

spPS2GeometrySet::~spPS2GeometrySet()
{
    delete m_client;
}

void spPS2GeometrySet::GetDescription(spGeometryDescription& description) const
{
    description.m_vertexReferenceCount = static_cast<uint32_t>(m_vertexCount);
}

// Walks the packet from DMA tag to DMA tag and accepts it only if a ret tag's data ends exactly at
// the packet's end. An 80-byte packet passes with a cnt tag of 3 quadwords followed by an empty
// ret tag: the walk goes from word 0 to 16, then to 20.
bool spPS2IsGeometryPacketSound(const uint32_t* packet, int32_t bytes)
{
    if (packet == nullptr || bytes <= 0 || bytes % 16 != 0)
        return false;
    const int64_t words = bytes / 4;
    for (int64_t at = 0; at < words;)
    {
        const uint32_t tag = packet[at];
        const uint32_t id = tag >> 28 & 7;
        const uint32_t qwc = tag & 0xFFFF;
        // Only the ID and the quadword count may be set in the first word, and the address word
        // must be zero, so the chain cannot lead outside the packet.
        if ((tag & 0x8FFF0000u) != 0 || packet[at + 1] != 0)
            return false;
        // A tag takes one quadword itself, hence the + 1; the factor 4 turns quadwords into words.
        const int64_t next = at + (static_cast<int64_t>(qwc) + 1) * 4;
        if (next > words)
            return false;
        if (id == c_dmaIdRet)
            return next == words;
        if (id != c_dmaIdCnt)
            return false;
        at = next;
    }
    // Reached when cnt tags fill the packet and no ret tag ends the chain.
    return false;
}

void spPS2GeometrySet::Serialise(hrSerialiser& s)
{
    s.BeginBlock("GeometrySet");
    spSerialiseVersion(s, c_serialiseVersion, spVersionCompatibility_Exact);
    if (s.Input())
    {
        if (!Read(s))
        {
            // Read can fail after creating the client, so it is removed here; the packet was
            // already freed by Read.
            delete m_client;
            m_client = nullptr;
            m_dataPacket = nullptr;
            m_packetSize = 0;
            if (s.Good())
                s.SetGood(false);
            return;
        }
    }
    else
    {
        uint32_t block = GetShaderBlock();
        uint32_t group = GetVertexAttributeGroup();
        int32_t format = GetVertexFormat();
        // Without a client eight zeros are written, so the layout stays the same for Read, which
        // takes these values in the same order.
        int32_t fields[8] = {};
        if (m_client != nullptr)
            m_client->GetState(fields);
        s.Serialise(block)
            .Serialise(group)
            .Serialise(format)
            .Serialise(m_vertexCount)
            .Serialise(m_attributes);
        s.Serialise(m_packetSize);
        if (m_packetSize > 0)
            s.SerialiseData(m_dataPacket, m_packetSize);
        for (int32_t& field : fields)
            s.Serialise(field);
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
}

bool spPS2GeometrySet::Read(hrSerialiser& s)
{
    uint32_t block = 0, group = 0;
    int32_t format = 0, packetSize = 0;
    s.Serialise(block).Serialise(group).Serialise(format).Serialise(m_vertexCount).Serialise(m_attributes);
    s.Serialise(packetSize);
    if (!s.Good())
        return false;
    // Sizes are checked before anything is allocated, so a damaged stream cannot ask for an
    // arbitrary amount of DMA memory.
    if (packetSize < 0 || packetSize % 16 != 0 || packetSize > c_maxPacketBytes)
    {
        FailRead(s, "bad packet size");
        return false;
    }
    const int streamSize = s.GetStream()->Size();
    // A negative stream size skips this check; a short read is then caught by the Good test below.
    if (streamSize >= 0 && static_cast<int64_t>(packetSize) > static_cast<int64_t>(streamSize) - s.Tell())
    {
        FailRead(s, "packet larger than the data left");
        return false;
    }
    if (m_vertexCount < 0)
    {
        FailRead(s, "negative vertex count");
        return false;
    }
    SetShaderBlock(block);
    SetVertexAttributeGroup(group);
    SetVertexFormat(static_cast<spVertexFormat>(format));

    spPS2_DMAMemAllocator* memory = spMicrocodeClient::ms_DMAMemAllocator;
    if (memory == nullptr)
    {
        FailRead(s, "no DMA memory service");
        return false;
    }
    uint32_t* packet =
        packetSize > 0 ? memory->AllocDMAMemWords(packetSize / 4, spPS2_DMAMemAlign_Plain) : nullptr;
    if (packetSize > 0)
        s.SerialiseData(packet, packetSize);
    int32_t fields[8] = {};
    for (int32_t& field : fields)
        s.Serialise(field);
    // The packet size is stored twice, and the copy in field 6 must agree. The tag walk runs only
    // if the reads succeeded, and an empty packet needs none.
    const bool sound = s.Good() && fields[6] == packetSize &&
                       (packetSize == 0 || spPS2IsGeometryPacketSound(packet, packetSize));
    m_client = new spMicrocodeClientPermanent;
    // SetState is tried only on a sound packet. On failure the packet is freed here and the client
    // later by Serialise, so a client that refuses the state must not keep the packet. On success
    // the packet stays with the client.
    if (!sound || !m_client->SetState(fields, packet))
    {
        if (packet != nullptr)
            memory->FreeDMAMem(packet, spPS2_DMAMemAlign_Plain);
        FailRead(s, "damaged packet or client state");
        return false;
    }
    m_dataPacket = packet;
    m_packetSize = packetSize;
    return true;
}

spGeometrySet* spPS2Internal_CreateGeometrySetFromSerialiser(hrSerialiser& s)
{
    auto* set = new spPS2GeometrySet;
    set->Serialise(s);
    if (!s.Good())
    {
        delete set;
        return nullptr;
    }
    // The caller receives the set with this one reference already counted.
    set->AddReference();
    return set;
}
