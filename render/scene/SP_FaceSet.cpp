// Face-set block of a scene file:
//
//   "MeshFaceSet" { "Version" int (1) | "indexCount" int | "primitiveType" int |
//   "IndexArray" { count 16-bit entries: binary one raw little-endian run, text numbers } }

#include "render/scene/SP_FaceSet.h"

#include "render/device/SP_SerialiseVersion.h"
#include "render/scene/SP_GenTriStrip.h"
#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <cstring>

namespace
{

constexpr int c_faceSetVersion = 1;
// Largest index count a scene file may give.
constexpr int c_maxIndexCount = 1 << 22;

// Checks the number read from a file before it is cast to PrimitiveType.
bool KnownType(int type)
{
    return type == spFaceSet::TriangleList || type == spFaceSet::TriangleStrip;
}

} // namespace

spFaceSet::spFaceSet(PrimitiveType type) : m_type(type) {}

// Copies the caller's indices, which must already be in the layout of the given type. A strip
// array holds each strip's length followed by its indices, so 4 0 1 2 3 3 4 5 6 is a strip of four
// and a strip of three.
spFaceSet::spFaceSet(PrimitiveType type, const uint16_t* indices, int count) : m_type(type)
{
    if (count > 0)
    {
        m_indices = new uint16_t[count];
        std::memcpy(m_indices, indices, sizeof(uint16_t) * static_cast<size_t>(count));
        m_indexCount = count;
    }
    CalculateFirstAndLastVertex();
}

spFaceSet::spFaceSet(const spFaceSet& other)
    : m_type(other.m_type), m_indexCount(other.m_indexCount), m_firstVertex(other.m_firstVertex),
      m_lastVertex(other.m_lastVertex), m_referencedVertexCount(other.m_referencedVertexCount)
{
    // Each set owns its own array, because both destructors delete one.
    if (other.m_indices != nullptr && m_indexCount > 0)
    {
        m_indices = new uint16_t[m_indexCount];
        std::memcpy(m_indices, other.m_indices, sizeof(uint16_t) * static_cast<size_t>(m_indexCount));
    }
    else
        m_indexCount = 0;
}

spFaceSet::~spFaceSet()
{
    delete[] m_indices;
}

// Reallocates to exactly the present count plus extra and leaves m_indexCount alone; the caller
// writes the new entries and advances it. The old array is freed, so pointers into it, such as
// those from GetFaceGroup, become invalid.
void spFaceSet::Grow(int extra)
{
    uint16_t* grown = new uint16_t[m_indexCount + extra];
    if (m_indexCount > 0)
        std::memcpy(grown, m_indices, sizeof(uint16_t) * static_cast<size_t>(m_indexCount));
    delete[] m_indices;
    m_indices = grown;
}

// Converts the incoming primitives to this set's own type. The indices must not point into this
// set's array, since Grow frees it before they are read.
void spFaceSet::Add(PrimitiveType type, const uint16_t* indices, int count, bool)
{
    if (m_type == TriangleStrip && type == TriangleStrip)
    {
        // Expects one bare strip without a length and writes count in front of it, so count must
        // fit in 16 bits.
        Grow(count + 1);
        m_indices[m_indexCount++] = static_cast<uint16_t>(count);
        for (int i = 0; i < count; ++i)
            m_indices[m_indexCount++] = indices[i];
    }
    else if (m_type == TriangleStrip && type == TriangleList)
    {
        // Each triangle becomes a strip of three: six indices take eight entries, 3 a b c 3 d e f.
        // Indices beyond a multiple of three are left out.
        int triangles = count / 3;
        Grow(count + triangles);
        for (int t = 0; t < triangles; ++t)
        {
            m_indices[m_indexCount++] = 3;
            for (int k = 0; k < 3; ++k)
                m_indices[m_indexCount++] = indices[3 * t + k];
        }
    }
    else if (m_type == TriangleList && type == TriangleList)
    {
        Grow(count);
        for (int i = 0; i < count; ++i)
            m_indices[m_indexCount++] = indices[i];
    }
    else if (m_type == TriangleList && type == TriangleStrip)
    {
        // Here the input must carry its strip lengths. A strip of n gives n - 2 triangles, and one
        // shorter than three gives none; this count has to match what the loop below writes.
        int triangles = 0;
        for (int p = 0; p < count; p += indices[p] + 1)
            triangles += indices[p] > 2 ? indices[p] - 2 : 0;
        Grow(3 * triangles);
        for (int p = 0; p < count; p += indices[p] + 1)
        {
            const uint16_t* strip = &indices[p + 1];
            for (int j = 0; j + 2 < indices[p]; ++j)
            {
                // Every second triangle of a strip has the opposite winding, so its first two
                // indices are swapped: a b c d becomes a b c and c b d.
                bool odd = (j & 1) != 0;
                m_indices[m_indexCount++] = strip[odd ? j + 1 : j];
                m_indices[m_indexCount++] = strip[odd ? j : j + 1];
                m_indices[m_indexCount++] = strip[j + 2];
            }
        }
    }
    else
        KSW_FATAL("spFaceSet::Add: Unknown Primitive\n");
    CalculateFirstAndLastVertex();
}

void spFaceSet::TranslateIndexArray(int offset)
{
    // Lengths share the array with the indices and must stay as they are, or the walk would lose
    // its place. Adding 10 to 3 0 1 2 gives 3 10 11 12.
    if (m_type == TriangleStrip)
    {
        for (int p = 0; p < m_indexCount; p += m_indices[p] + 1)
            for (int i = 1; i <= m_indices[p] && p + i < m_indexCount; ++i)
                m_indices[p + i] = static_cast<uint16_t>(m_indices[p + i] + offset);
    }
    else
        for (int i = 0; i < m_indexCount; ++i)
            m_indices[i] = static_cast<uint16_t>(m_indices[i] + offset);
}

// The map is indexed by old vertex number and needs an entry for every index in use; new numbers
// must fit in 16 bits. With the map 5 6 7, the strip 3 0 1 2 becomes 3 5 6 7.
void spFaceSet::RemapIndexArray(const int32_t* map)
{
    if (m_type == TriangleStrip)
    {
        for (int p = 0; p < m_indexCount; p += m_indices[p] + 1)
            for (int i = 1; i <= m_indices[p] && p + i < m_indexCount; ++i)
                m_indices[p + i] = static_cast<uint16_t>(map[m_indices[p + i]]);
    }
    else
        for (int i = 0; i < m_indexCount; ++i)
            m_indices[i] = static_cast<uint16_t>(map[m_indices[i]]);
    // A map can reorder vertices freely, so the range is found again from the new indices.
    CalculateFirstAndLastVertex();
}

int spFaceSet::GetFaceGroupCount() const
{
    if (m_type == TriangleList)
        return m_indexCount / 3;
    if (m_type != TriangleStrip)
        KSW_FATAL("GetFaceGroupCount: Unknown Primitive\n");
    int strips = 0;
    for (int p = 0; p < m_indexCount; p += m_indices[p] + 1)
        ++strips;
    return strips;
}

// The group borrows this set's array instead of copying it. For a strip the start is the position
// of its length, not of its first vertex: in 4 0 1 2 3 3 4 5 6, group 1 starts at 5. Finding it
// walks all earlier strips, so the cost grows with index.
spFaceSet::FaceGroup spFaceSet::GetFaceGroup(int index) const
{
    FaceGroup group{m_indices, m_indexCount, 0, m_type};
    if (m_type == TriangleList)
        group.m_start = 3 * index;
    else if (m_type == TriangleStrip)
    {
        int p = 0;
        for (int i = 0; i < index && p < m_indexCount; ++i)
            p += m_indices[p] + 1;
        group.m_start = p;
    }
    return group;
}

// Every output pointer is written, so none may be null. For strips, triangles that repeat an index
// are left out of the triangle count: the strip 0 1 2 2 3 has three triangles, two of them
// degenerate, and reports 1 triangle, 5 indices and 1 group. Lists are not checked for
// degenerates.
void spFaceSet::GenerateStats(int* triangles, int* indices, int* groups, int* version,
                              int* trianglesPlusTwo) const
{
    int all = 0;
    int degenerate = 0;
    int referenced = 0;
    int groupCount = 0;
    if (m_type == TriangleList)
    {
        groupCount = m_indexCount / 3;
        all = groupCount;
        referenced = 3 * groupCount;
    }
    else if (m_type == TriangleStrip)
    {
        for (int p = 0; p < m_indexCount; p += m_indices[p] + 1)
        {
            int n = m_indices[p];
            ++groupCount;
            referenced += n;
            const uint16_t* strip = &m_indices[p + 1];
            for (int j = 0; j + 2 < n && p + j + 3 < m_indexCount; ++j)
            {
                ++all;
                if (strip[j] == strip[j + 1] || strip[j + 2] == strip[j] || strip[j + 2] == strip[j + 1])
                    ++degenerate;
            }
        }
    }
    *triangles = all - degenerate;
    *indices = referenced;
    *groups = groupCount;
    *version = GenTriStripVersion();
    *trianglesPlusTwo = all - degenerate + 2;
}

void spFaceSet::Optimise(bool, bool, int32_t*)
{
    KSW_FATAL("spFaceSet::Optimise() -- not available in retail builds");
}

// Strip lengths are skipped, so 3 5 2 9 gives first 2, last 9 and three references; a vertex used
// twice counts twice. An empty set keeps c_noVertex as first and 0 as last.
void spFaceSet::CalculateFirstAndLastVertex()
{
    m_firstVertex = c_noVertex;
    m_lastVertex = 0;
    m_referencedVertexCount = 0;
    auto fold = [this](int index)
    {
        if (index < m_firstVertex)
            m_firstVertex = index;
        if (index > m_lastVertex)
            m_lastVertex = index;
    };
    if (m_type == TriangleList)
    {
        for (int i = 0; i < m_indexCount; ++i)
            fold(m_indices[i]);
        m_referencedVertexCount = m_indexCount;
    }
    else if (m_type == TriangleStrip)
    {
        for (int p = 0; p < m_indexCount; p += m_indices[p] + 1)
        {
            int n = m_indices[p];
            m_referencedVertexCount += n;
            for (int i = 1; i <= n && p + i < m_indexCount; ++i)
                fold(m_indices[p + i]);
        }
    }
}

bool spFaceSet::IsWellFormed() const
{
    if (m_type == TriangleList)
        return true;
    if (m_type != TriangleStrip)
        return false;
    // The steps must land exactly on the end: 3 0 1 2 reaches 4 of 4 and passes, while 4 0 1 2
    // reaches 5 and fails.
    int p = 0;
    while (p < m_indexCount)
        p += m_indices[p] + 1;
    return p == m_indexCount;
}

void spFaceSet::Serialise(hrSerialiser& s)
{
    bool reading = s.Input();
    // Dropping the old indices first means that every early return below leaves an empty set.
    if (reading)
    {
        delete[] m_indices;
        m_indices = nullptr;
        m_indexCount = 0;
    }
    s.BeginBlock("MeshFaceSet");
    spSerialiseVersion(s, c_faceSetVersion, spVersionCompatibility_AtMost);
    int count = m_indexCount;
    spSerialise(s, count, "indexCount");
    int type = m_type;
    spSerialise(s, type, "primitiveType");
    if (reading)
    {
        if (!s.Good())
        {
            CalculateFirstAndLastVertex();
            return;
        }
        int size = s.GetStream()->Size();
        // A negative size sets no limit. Otherwise the count is held against the bytes left, two
        // per index, before anything is allocated; the 64-bit product cannot overflow.
        int64_t left = size >= 0 ? static_cast<int64_t>(size) - s.Tell() : INT64_MAX;
        if (count < 0 || count > c_maxIndexCount || static_cast<int64_t>(count) * 2 > left ||
            !KnownType(type))
        {
            kswTraceOutput("spFaceSet::Serialise() -- index count %d or primitive type %d out of range\n",
                           count, type);
            s.SetGood(false);
            CalculateFirstAndLastVertex();
            return;
        }
        // The type and count from the file are stored only after passing the checks, so a refused
        // header leaves the old type in place.
        m_type = static_cast<PrimitiveType>(type);
        if (count > 0)
            m_indices = new uint16_t[count];
        m_indexCount = count;
    }
    s.BeginBlock("IndexArray");
    if (s.Binary())
    {
        // Reading takes the whole array in one call, 600 bytes for 300 indices.
        if (reading)
            s.SerialiseData(m_indices, m_indexCount * static_cast<int>(sizeof(uint16_t)));
        else
            for (int i = 0; i < m_indexCount; ++i)
                s.Serialise(m_indices[i]);
    }
    else
        for (int i = 0; i < m_indexCount; ++i)
            s.Serialise(m_indices[i]);
    s.EndBlock("IndexArray");
    s.EndBlock("MeshFaceSet");
    if (reading)
    {
        // Strip lengths can be checked only once the array is loaded. A failed read or a bad
        // layout empties the set and marks the stream bad, so the caller can tell; the trace
        // appears only when the layout was the cause.
        if (!s.Good() || !IsWellFormed())
        {
            if (s.Good())
                kswTraceOutput("spFaceSet::Serialise() -- strip lengths do not fill the index array\n");
            s.SetGood(false);
            delete[] m_indices;
            m_indices = nullptr;
            m_indexCount = 0;
        }
        CalculateFirstAndLastVertex();
    }
}
