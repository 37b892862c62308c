#pragma once
// The index list of one mesh element: 16-bit vertex indices into the mesh's vertex set, either as
// independent triangles (threes) or as triangle strips packed back to back, each a length entry n
// followed by its n indices. Strip triangle j uses entries (j, j+1, j+2) for even j and (j+1, j, j+2)
// for odd j; equal indices make degenerate triangles that join pieces.

#include <cstdint>

class hrSerialiser;

class spFaceSet
{
public:
    enum PrimitiveType : int32_t
    {
        TriangleList = 0,
        TriangleStrip = 1,
    };

    // One triangle of a list or one strip of a strip set; start is the position of its first entry
    // (a strip's length entry).
    struct FaceGroup
    {
        const uint16_t* m_indices;
        int32_t m_indexCount;
        int32_t m_start;
        PrimitiveType m_type;
    };

    static constexpr int32_t c_noVertex = 0x7FFFFFFF;

    // An empty set of the type.
    explicit spFaceSet(PrimitiveType type);
    // A copy of count entries.
    spFaceSet(PrimitiveType type, const uint16_t* indices, int count);
    spFaceSet(const spFaceSet& other);
    ~spFaceSet();

    spFaceSet& operator=(const spFaceSet&) = delete;

    // Appends entries of the type (a list of whole triangles, or one strip without its length entry
    // when this set is of strips, or a packed strip sequence when this set is a list). The flag is
    // not used. An unknown type is fatal ("spFaceSet::Add: Unknown Primitive\n").
    void Add(PrimitiveType type, const uint16_t* indices, int count, bool flag = false);
    // Adds the offset to every vertex index (strip lengths excluded); the counters stay as they were.
    void TranslateIndexArray(int offset);
    // Replaces every vertex index i by the low 16 bits of map[i], then recomputes the counters.
    void RemapIndexArray(const int32_t* map);
    // Triangles of a list or strips of a strip set; fatal for an unknown type
    // ("GetFaceGroupCount: Unknown Primitive\n").
    int GetFaceGroupCount() const;
    FaceGroup GetFaceGroup(int index) const;
    // Real triangles, referenced indices, groups, the strip generator's version, real triangles + 2.
    void GenerateStats(int* triangles, int* indices, int* groups, int* version, int* trianglesPlusTwo) const;
    // Not offered: fatal ("spFaceSet::Optimise() -- not available in retail builds").
    void Optimise(bool keepWinding, bool allowDegenerates, int32_t* vertexMap);
    // The "MeshFaceSet" block. Reading fails (a bad stream, an empty set) for a negative or
    // oversized count, an unknown primitive type or strips that do not fill the array exactly.
    void Serialise(hrSerialiser& s);
    // First and last vertex and the referenced vertex count, from the array.
    void CalculateFirstAndLastVertex();

    PrimitiveType GetPrimitiveType() const { return m_type; }
    const uint16_t* GetIndexArray() const { return m_indices; }
    int GetIndexCount() const { return m_indexCount; }
    int GetFirstVertex() const { return m_firstVertex; }
    int GetLastVertex() const { return m_lastVertex; }
    int GetReferencedVertexCount() const { return m_referencedVertexCount; }

private:
    void Grow(int extra);
    // Whether the array is laid out as the type says (strips fill it exactly).
    bool IsWellFormed() const;

    PrimitiveType m_type;
    uint16_t* m_indices = nullptr;
    int32_t m_indexCount = 0;
    int32_t m_firstVertex = c_noVertex;
    int32_t m_lastVertex = 0;
    int32_t m_referencedVertexCount = 0;
};
