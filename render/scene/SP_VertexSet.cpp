// Vertex-set block of a scene file:
//
//   "VertexSet" { "VertexCount" int | attributes unsigned (text: the word, then "(" a quoted name
//   per set flag of Position, Intensity, Normal, Color, TextureCoords ")") | "Version" int (1) |
//   "PositionArray" { x y z } | "IntensityArray" { i } | "NormalArray" { x y z } |
//   "ColorArray" { r g b a } | "TextureCoords" { u v per stage } }
//
// Each array block holds one element per vertex and is present when the set supports its flag.

#include "render/scene/SP_VertexSet.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_SerialiseVersion.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <cstring>

// Looked up at every load in spVertexSetSerialise, so a change affects sets read afterwards; sets
// already created keep their attributes.
bool g_spVertexSetUseDirectNormals = false;

// These five globals are copied by the spVertexTolerances constructor, so changing one affects
// tolerance objects built later and leaves existing ones as they are.
float g_defaultVertexTolerancesPosition = 0.001f;
float g_defaultVertexTolerancesNormal = 0.001f;
float g_defaultVertexTolerancesTextureCoordinate = 0.001f;
float g_defaultVertexTolerancesColor = 0.004f;
float g_defaultVertexTolerancesBoneWeight = 0.01f;

namespace
{

constexpr int c_vertexSetVersion = 1;
// Largest vertex count a scene file may give.
constexpr int c_maxVertexCount = 1 << 20;
// Vertices moved per raw read of a binary array.
constexpr int c_chunkVertices = 256;

// Float 0x3A830000, the tolerance of a unit normal's squared length.
constexpr float c_normalTolerance = 0.00099945068359375f;

// The text names of the flags, in file order.
struct FlagName
{
    uint32_t flag;
    const char* name;
};
// The order here is the order in which the names stand in a text file, so moving an entry changes
// the format. DirectNormals has no entry: a set that carries it shows it in the numeric word
// alone.
constexpr FlagName c_flagNames[] = {
    {spVertexSet::Position, "Position"},
    {spVertexSet::Intensity, "Intensity"},
    {spVertexSet::Normal, "Normal"},
    {spVertexSet::Color, "Color"},
    {spVertexSet::TextureCoords, "TextureCoords"},
};

// The two stage bits hold the count minus one: 0x40000 shifted right by 18 is 1, which means 2
// stages. With the bits clear the result is still 1, so a caller has to test TextureCoords before
// relying on it.
int StageCount(uint32_t attributes)
{
    return static_cast<int>((attributes & spVertexSet::TextureStageMask) >> spVertexSet::TextureStageShift) +
           1;
}

// Floats one vertex takes in the file, by the attributes word.
int FloatsPerVertex(uint32_t attributes)
{
    // Must agree with the arrays that spVertexSet::Serialise reads, because CountFits derives the
    // expected size from it. Position, Normal and TextureCoords with 2 stages give 3 + 3 + 4 = 10
    // floats.
    int floats = 0;
    if ((attributes & spVertexSet::Position) != 0)
        floats += 3;
    if ((attributes & spVertexSet::Intensity) != 0)
        floats += 1;
    // Normal and DirectNormals share the single NormalArray block, so having both still costs
    // three floats.
    if ((attributes & (spVertexSet::Normal | spVertexSet::DirectNormals)) != 0)
        floats += 3;
    if ((attributes & spVertexSet::Color) != 0)
        floats += 4;
    if ((attributes & spVertexSet::TextureCoords) != 0)
        floats += 2 * StageCount(attributes);
    return floats;
}

// Whether the stream can hold count vertices of the attributes: at most c_maxVertexCount, and no
// more than the bytes left allow (4 per binary float, at least 2 per text number, 1 per vertex of
// a set without arrays).
bool CountFits(hrSerialiser& s, int count, uint32_t attributes)
{
    // Runs before the device is asked for storage, so a damaged count cannot trigger a huge
    // allocation. The limit itself, 1048576, is accepted.
    if (count < 0 || count > c_maxVertexCount)
        return false;
    // A negative size is taken as a length the stream cannot tell; the count then passes on the
    // range test alone.
    int size = s.GetStream()->Size();
    if (size < 0)
        return true;
    // Bytes from the current position to the end. 100 vertices of 7 floats need 2800 of them in
    // binary and 1400 in text. Block names and later data are not counted, so this is a lower
    // bound and a truncated file can still pass; the stream state is tested again after the arrays
    // are read.
    int64_t left = static_cast<int64_t>(size) - s.Tell();
    int floats = FloatsPerVertex(attributes);
    // A set without arrays still costs a pass per vertex: at most one vertex per byte left.
    int64_t needed = floats > 0 ? static_cast<int64_t>(count) * floats * (s.Binary() ? 4 : 2) : count;
    return needed <= left;
}

// Marks the stream bad and traces the reason, but does not leave the caller: each call is followed
// by a return while *set is still null.
void FailRead(hrSerialiser& s, const char* why)
{
    kswTraceOutput("spVertexSetSerialise() -- %s: the vertex set is not read\n", why);
    s.SetGood(false);
}

// Binary bulk read of count elements of `floats` floats each into the strided destination.
template <typename Store>
void ReadRaw(hrSerialiser& s, int count, int floats, Store store)
{
    // Room for 8 floats per vertex, so `floats` must not exceed 8. The callers pass 3, 4 and 2 per
    // texture stage, the last only for up to 4 stages.
    float buffer[c_chunkVertices * 8];
    for (int first = 0; first < count; first += c_chunkVertices)
    {
        // The last chunk takes the remainder: 600 vertices are read as 256, 256 and 88. A count of
        // 0 reads nothing.
        int n = count - first < c_chunkVertices ? count - first : c_chunkVertices;
        // The stream state is not tested between chunks; spVertexSetSerialise checks it once the
        // whole set has been read and drops the set on failure.
        s.SerialiseData(buffer, n * floats * static_cast<int>(sizeof(float)));
        for (int i = 0; i < n; ++i)
            store(first + i, &buffer[i * floats]);
    }
}

// One array block: the lock, the elements and the unlock.
void Vector3Array(hrSerialiser& s, spVertexSet& set, const char* type, bool normals)
{
    // Serves both positions and normals, in both directions. The lock is taken after the block is
    // opened and released before it is closed, and the number of elements comes from the set, not
    // from the block.
    int count = set.GetVertexCount();
    bool reading = s.Input();
    s.BeginBlock(type);
    s.SetPrecision(10, 6);
    spVertexIterator<mlVector3D> it;
    spVertexSet::AccessMode mode = reading ? spVertexSet::Write : spVertexSet::Read;
    if (normals)
        set.LockNormal(mode, 0, count - 1, it);
    else
        set.LockPosition(mode, 0, count - 1, it);
    // Stands in for the vertex when the lock gives no array. The elements still have to pass
    // through the stream, or whatever follows the block would be read from the wrong place.
    mlVector3D scratch(0.0f, 0.0f, 0.0f);
    // Only binary reading goes through the chunked path; binary writing and both text directions
    // handle one number at a time below.
    if (reading && s.Binary())
    {
        ReadRaw(s, count, 3,
                [&](int i, const float* v)
                {
                    // Normals are brought to unit length while loading, since the file may hold
                    // them rounded. One that cannot be normalised becomes (0, 0, 0) instead of
                    // keeping a meaningless direction.
                    mlVector3D value(v[0], v[1], v[2]);
                    if (normals && !value.NormaliseSafe())
                        value.SetZero();
                    if (it.IsValid())
                        it[i] = value;
                });
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            mlVector3D& value = it.IsValid() ? it[i] : scratch;
            // Serialise works both ways on these copies: when writing they carry the vertex out
            // and the locked data is not touched; when reading they are overwritten and stored
            // back below.
            float xyz[3] = {value.x, value.y, value.z};
            s.Serialise(xyz[0]).Serialise(xyz[1]).Serialise(xyz[2]);
            s.TextNewLine();
            if (reading)
            {
                value = mlVector3D(xyz[0], xyz[1], xyz[2]);
                // An exact zero normal has no direction, so it is kept as it is and not passed to
                // Normalise.
                if (normals && !(value.x == 0.0f && value.y == 0.0f && value.z == 0.0f))
                    value.Normalise();
            }
        }
    }
    set.Unlock();
    s.EndBlock(hrSerialiser::c_defaultComment);
}

void IntensityArray(hrSerialiser& s, spVertexSet& set)
{
    // Has no chunked path: intensities go through Serialise singly in both directions, binary
    // included.
    int count = set.GetVertexCount();
    s.BeginBlock("IntensityArray");
    s.SetPrecision(10, 6);
    spVertexIterator<float> it;
    set.LockIntensity(s.Input() ? spVertexSet::Write : spVertexSet::Read, 0, count - 1, it);
    for (int i = 0; i < count; ++i)
    {
        // Reset for every vertex, so writing a set whose lock gives no array puts out zeros, and
        // reading discards the value.
        float scratch = 0.0f;
        s.Serialise(it.IsValid() ? it[i] : scratch);
        s.TextNewLine();
    }
    set.Unlock();
    s.EndBlock(hrSerialiser::c_defaultComment);
}

void ColorArray(hrSerialiser& s, spVertexSet& set)
{
    int count = set.GetVertexCount();
    bool reading = s.Input();
    s.BeginBlock("ColorArray");
    s.SetPrecision(10, 6);
    spVertexIterator<spColor> it;
    set.LockColor(reading ? spVertexSet::Write : spVertexSet::Read, 0, count - 1, it);
    // Takes the place of a missing colour array: reading drops the values into it, writing starts
    // from transparent black.
    spColor scratch(0.0f, 0.0f, 0.0f, 0.0f);
    if (reading && s.Binary())
    {
        ReadRaw(s, count, 4,
                [&](int i, const float* v)
                {
                    if (it.IsValid())
                        it[i] = spColor(v[0], v[1], v[2], v[3]);
                });
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            spColor& colour = it.IsValid() ? it[i] : scratch;
            // The file order is red, green, blue, alpha, the same as in the chunked path above;
            // the two must stay in step because both read the same block layout.
            float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
            s.Serialise(rgba[0]).Serialise(rgba[1]).Serialise(rgba[2]).Serialise(rgba[3]);
            s.TextNewLine();
            if (reading)
                colour = spColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    }
    set.Unlock();
    s.EndBlock(hrSerialiser::c_defaultComment);
}

void TextureCoordArray(hrSerialiser& s, spVertexSet& set)
{
    // Stages are nested inside vertices: with 2 stages the file holds u0 v0 u1 v1 for vertex 0,
    // then the same for vertex 1. The stage count comes from the set, so it must match the one the
    // data was written with.
    int count = set.GetVertexCount();
    int stages = set.GetTextureStageCount();
    bool reading = s.Input();
    s.BeginBlock("TextureCoords");
    s.SetPrecision(10, 6);
    spVertexIterator<mlVector2D> it;
    set.LockTextureCoords(reading ? spVertexSet::Write : spVertexSet::Read, 0, count - 1, it);
    mlVector2D scratch(0.0f, 0.0f);
    // Four stages fill the 8 floats per vertex that the ReadRaw buffer provides; a set reporting
    // more falls back to the loop that reads pair by pair.
    if (reading && s.Binary() && stages <= 4)
    {
        ReadRaw(s, count, 2 * stages,
                [&](int i, const float* v)
                {
                    if (it.IsValid())
                        for (int stage = 0; stage < stages; ++stage)
                            (&it[i])[stage] = mlVector2D(v[2 * stage], v[2 * stage + 1]);
                });
    }
    else
    {
        for (int i = 0; i < count; ++i)
            for (int stage = 0; stage < stages; ++stage)
            {
                // it[i] moves by the stride to the vertex, and the stage index then steps over
                // pairs that lie next to each other. Indexing the iterator with the stage would
                // land in another vertex.
                mlVector2D& uv = it.IsValid() ? (&it[i])[stage] : scratch;
                s.Serialise(uv.x).Serialise(uv.y);
                s.TextNewLine();
            }
    }
    set.Unlock();
    s.EndBlock(hrSerialiser::c_defaultComment);
}

} // namespace

// Multiplies into units of step, adds half a unit away from zero and cuts off the fraction.
// Snap(0.013, 0.005) goes 2.6, 3.1, 3 and returns 0.015; -0.013 gives -0.015. The step must not be
// 0.
float Snap(float value, float step)
{
    float q = value * (1.0f / step);
    q = q < 0.0f ? q - 0.5f : q + 0.5f;
    // Beyond the integer range the value is already a whole number of steps as far as floats go.
    if (!(std::fabs(q) < 2147483648.0f))
        return std::trunc(q) * step;
    // The conversion to int is defined only within its range, which is why the test above is
    // written negated: it also diverts a NaN, for which every comparison is false, and the NaN is
    // returned as NaN.
    return static_cast<float>(static_cast<int>(q)) * step;
}

// spVertexSet

spVertexSet::spVertexSet(int count, uint32_t attributes, spRenderDeviceBase*)
    : m_attributes(attributes), m_vertexCount(count)
{
}

int spVertexSet::GetColorCount() const
{
    return (m_attributes & Color) != 0 ? 1 : 0;
}

void spVertexSet::LockColorGroup(AccessMode, int, int, spVertexIterator<spColor>&) {}

spRenderDeviceBase* spVertexSet::GetRenderDevice()
{
    return spRenderDeviceBase::GetInstance();
}

void spVertexSet::Release()
{
    spReleaseDeviceResource(this, &spRenderDeviceBase::DeleteVertexSet);
}

// Changes the vertices in place. An empty set returns before locking, as there is no last index to
// lock. Either array may be absent, and each is tested per vertex.
void spVertexSet::Transform(const mlTransform& transform)
{
    int count = GetVertexCount();
    if (count <= 0)
        return;
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<mlVector3D> normals;
    LockPosition(ReadWrite, 0, count - 1, positions);
    LockNormal(ReadWrite, 0, count - 1, normals);
    for (int i = 0; i < count; ++i)
    {
        if (positions.IsValid())
            positions[i] = transform.TransformPoint(positions[i]);
        if (normals.IsValid())
        {
            mlVector3D n = transform.TransformVector(normals[i]);
            // A scaling transform changes a normal's length, so it is restored here; a normal that
            // comes out as exactly zero is stored unchanged.
            if (!(n.x == 0.0f && n.y == 0.0f && n.z == 0.0f))
                n.Normalise();
            normals[i] = n;
        }
    }
    Unlock();
}

// Overwrites every vertex without reading the old contents, hence the Write locks. All five arrays
// are locked together and the one Unlock at the end releases them.
void spVertexSet::InitialiseDefaultAttributes()
{
    int count = GetVertexCount();
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<mlVector3D> normals;
    spVertexIterator<spColor> colours;
    spVertexIterator<float> intensities;
    spVertexIterator<mlVector2D> coords;
    LockPosition(Write, 0, count - 1, positions);
    LockNormal(Write, 0, count - 1, normals);
    LockColor(Write, 0, count - 1, colours);
    LockIntensity(Write, 0, count - 1, intensities);
    LockTextureCoords(Write, 0, count - 1, coords);
    int stages = GetTextureStageCount();
    for (int i = 0; i < count; ++i)
    {
        if (positions.IsValid())
        {
            positions[i] = mlVector3D(0.0f, 0.0f, 0.0f);
            // The fourth component is set by hand because the three-argument constructor names
            // only x, y and z, while CopyVertex copies four floats of a position.
            positions[i].w = 0.0f;
        }
        if (normals.IsValid())
        {
            normals[i] = mlVector3D(0.0f, 0.0f, 1.0f);
            normals[i].w = 0.0f;
        }
        if (colours.IsValid())
            colours[i] = spColorWhite;
        if (intensities.IsValid())
            intensities[i] = 1.0f;
        if (coords.IsValid())
            for (int stage = 0; stage < stages; ++stage)
                (&coords[i])[stage] = mlVector2D(0.0f, 0.0f);
    }
    Unlock();
}

// The arrays carry no directory, so this order is the file format and reading must follow it
// exactly. Which blocks to expect is decided by IsAttributeSupported on the set itself; the set
// therefore has to be created with the file's attributes before this call.
void spVertexSet::Serialise(hrSerialiser& s)
{
    spSerialiseVersion(s, c_vertexSetVersion, spVersionCompatibility_AtMost);
    s.TextNewLine();
    // A rejected version leaves the arrays unread, and the bad stream state tells
    // spVertexSetSerialise to release the set.
    if (!s.Good())
        return;
    if (IsAttributeSupported(Position))
        Vector3Array(s, *this, "PositionArray", false);
    if (IsAttributeSupported(Intensity))
        IntensityArray(s, *this);
    if (IsAttributeSupported(Normal) || IsAttributeSupported(DirectNormals))
        Vector3Array(s, *this, "NormalArray", true);
    if (IsAttributeSupported(Color))
        ColorArray(s, *this);
    if (IsAttributeSupported(TextureCoords))
        TextureCoordArray(s, *this);
}

// Ends any lock still open on the set first, so iterators obtained before the call must not be
// used after it.
void spVertexSet::Validate()
{
    Unlock();
    int count = GetVertexCount();
    // The address is narrowed to 32 bits to match the %08x in the format; on a 64-bit platform
    // only its lower half appears.
    spValidationContext setContext("vertex set 0x%08x, vertex count=%d, attributes=%08x",
                                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), count,
                                   m_attributes);
    spVertexIteratorGroup group(*this, ReadWrite);
    for (int i = 0; i < count; ++i)
    {
        spValidationContext vertexContext("vertex %d", i);
        if (group.m_position.IsValid())
            spValidationUtility::ValidateVector(group.m_position[i], "position");
        if (group.m_color.IsValid())
            spValidationUtility::ValidateColor(group.m_color[i], "color");
        if (group.m_normal.IsValid())
        {
            const mlVector3D& n = group.m_normal[i];
            spValidationUtility::ValidateVector(n, "normal");
            // Compares the squared length, which saves a root. A length of 1.0004 gives 1.0008 and
            // passes; 1.0006 gives 1.0012 and is reported. A zero normal is reported as well.
            float m = n.x * n.x + n.y * n.y + n.z * n.z;
            if (std::fabs(m - 1.0f) > c_normalTolerance)
                spValidationManager::ThrowError(
                    "invalid vertex normal (non-normalised)\n(%10.6f,%10.6f,%10.6f) magnitude "
                    "squared=%10.6f\n",
                    static_cast<double>(n.x), static_cast<double>(n.y), static_cast<double>(n.z),
                    static_cast<double>(m));
        }
    }
    Unlock();
}

// Reading runs in a fixed order: header, plausibility check, creation through the device, arrays,
// then quantising. Writing shares the header and array steps but leaves the set's values alone. On
// success the caller holds the set and gives it back with Release.
void spVertexSetSerialise(spVertexSet** set, hrSerialiser& s)
{
    bool reading = s.Input();
    if (reading)
    {
        *set = nullptr;
        // Only looks ahead, so a different block stays in the stream for the caller, and a null
        // set with a good stream means the block was not there.
        if (s.PeekBlockType() != "VertexSet")
            return;
    }
    else if (*set == nullptr)
        return;

    int count = reading ? 0 : (*set)->GetVertexCount();
    unsigned attributes = reading ? 0u : (*set)->GetAttributes();
    s.BeginBlock("VertexSet");
    spSerialise(s, count, "VertexCount");
    if (s.Binary())
        s.Serialise(attributes);
    else
    {
        s.TextLabel("attributes");
        s.Serialise(attributes);
        s.TextNewLine();
        s.TextFormatting("(");
        for (const FlagName& flag : c_flagNames)
            if ((attributes & flag.flag) != 0)
            {
                // When reading, the word just read decides how many names are expected; they are
                // consumed into this temporary and not compared with the table, so the number
                // alone determines the attributes.
                kswString name = flag.name;
                s.StringData(name);
            }
        s.TextFormatting(")");
        s.TextNewLine();
    }
    // Comes after the word has gone through the stream, so when writing it changes a local copy
    // and not the file. When reading it must precede CreateVertexSet, which receives the extended
    // word.
    if (g_spVertexSetUseDirectNormals && (attributes & spVertexSet::Normal) != 0)
        attributes |= spVertexSet::DirectNormals;

    if (reading)
    {
        // Until the stream is known to be good, count and attributes may not hold values from the
        // file.
        if (!s.Good())
            return;
        if (!CountFits(s, count, attributes))
        {
            FailRead(s, "vertex count out of range");
            return;
        }
        spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
        *set = device != nullptr ? device->CreateVertexSet(count, attributes) : nullptr;
        if (*set == nullptr)
        {
            FailRead(s, "the render device gives no vertex set");
            return;
        }
    }
    (*set)->Serialise(s);
    if (reading)
    {
        // A partly filled set is not handed out: it is released and the pointer cleared, so a
        // caller can rely on null after a failed read.
        if (!s.Good())
        {
            (*set)->Release();
            *set = nullptr;
            return;
        }
        // Loaded values are put on the same grid whether they came from text or binary.
        spVertexSetUtility::QuantiseVertexSet(**set);
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
}

// spVertexIteratorGroup

spVertexIteratorGroup::spVertexIteratorGroup(spVertexSet& set, spVertexSet::AccessMode mode) : m_set(&set)
{
    // The constructor takes the locks, but the class has no destructor to drop them. Whoever
    // builds a group must call Unlock on the set when finished, after which the iterators are no
    // longer valid.
    int last = set.GetVertexCount() - 1;
    set.LockPosition(mode, 0, last, m_position);
    set.LockColor(mode, 0, last, m_color);
    set.LockNormal(mode, 0, last, m_normal);
    set.LockTextureCoords(mode, 0, last, m_textureCoords);
}

void spVertexIteratorGroup::CopyVertex(int destination, int source, const spVertexIteratorGroup& from)
{
    // Copies x, y, z and the fourth component. There is no substitute value here as there is for
    // the other attributes, so the source group must have positions whenever this one does.
    if (m_position.IsValid())
        std::memcpy(&m_position[destination], &from.m_position[source], sizeof(float) * 4);
    if (m_normal.IsValid())
        m_normal[destination] =
            from.m_normal.IsValid() ? from.m_normal[source] : mlVector3D(0.0f, 0.0f, 0.0f);
    if (m_textureCoords.IsValid())
        m_textureCoords[destination] =
            from.m_textureCoords.IsValid() ? from.m_textureCoords[source] : mlVector2D(0.0f, 0.0f);
    if (m_color.IsValid())
        m_color[destination] = from.m_color.IsValid() ? from.m_color[source] : spColorWhite;
}

// spVertexAttributeArrayGroup

spVertexAttributeArrayGroup::spVertexAttributeArrayGroup(spVertexSet& set)
    : m_count(set.GetVertexCount() > 0 ? set.GetVertexCount() : 0)
{
    // All four arrays are allocated whatever the attributes, so the pointers can be indexed up to
    // m_count. Elements of an attribute the set lacks stay as their default constructor left them.
    m_positions = new mlVector3D[m_count];
    m_colors = new spColor[m_count];
    m_normals = new mlVector3D[m_count];
    m_textureCoords = new mlVector2D[m_count];
    spVertexIteratorGroup group(set, spVertexSet::Read);
    uint32_t attributes = set.GetAttributes();
    for (int i = 0; i < m_count; ++i)
    {
        // Data is copied only if the flag is set and the lock gave an array: SetAttribute can
        // clear a flag while the storage remains.
        if ((attributes & spVertexSet::Position) != 0 && group.m_position.IsValid())
            m_positions[i] = group.m_position[i];
        if ((attributes & spVertexSet::Normal) != 0 && group.m_normal.IsValid())
            m_normals[i] = group.m_normal[i];
        if ((attributes & spVertexSet::Color) != 0 && group.m_color.IsValid())
            m_colors[i] = group.m_color[i];
        // Takes the first stage's pair; further stages are not copied.
        if ((attributes & spVertexSet::TextureCoords) != 0 && group.m_textureCoords.IsValid())
            m_textureCoords[i] = group.m_textureCoords[i];
    }
    // The copies no longer depend on the set, so the lock ends here and the set may change or be
    // released while this object lives.
    set.Unlock();
}

spVertexAttributeArrayGroup::~spVertexAttributeArrayGroup()
{
    delete[] m_positions;
    delete[] m_colors;
    delete[] m_normals;
    delete[] m_textureCoords;
}

// spVertexTolerances

spVertexTolerances::spVertexTolerances()
    : m_position(g_defaultVertexTolerancesPosition), m_normal(g_defaultVertexTolerancesNormal),
      m_textureCoordinate(g_defaultVertexTolerancesTextureCoordinate),
      m_color(g_defaultVertexTolerancesColor), m_boneWeight(g_defaultVertexTolerancesBoneWeight)
{
}

void spVertexTolerances::SetAllToMaximum()
{
    // 1e18 squared is 1e36, which still fits a float, so these tolerances stay finite when
    // squared.
    m_position = m_normal = m_textureCoordinate = m_color = 1e18f;
    m_boneWeight = 3.4028235e37f;
}

// spVertexSetUtility

spVertexSet* spVertexSetUtility::MergeVertexSets(spVertexSet& a, spVertexSet& b)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return nullptr;
    int countA = a.GetVertexCount();
    int countB = b.GetVertexCount();
    spVertexSet* merged = device->CreateVertexSet(countA + countB, a.GetAttributes() | b.GetAttributes());
    if (merged == nullptr)
        return nullptr;
    // The three groups stay locked during the whole copy and each set is unlocked separately
    // afterwards.
    spVertexIteratorGroup fromA(a, spVertexSet::ReadWrite);
    spVertexIteratorGroup fromB(b, spVertexSet::ReadWrite);
    spVertexIteratorGroup to(*merged, spVertexSet::ReadWrite);
    for (int i = 0; i < countA; ++i)
        to.CopyVertex(i, i, fromA);
    for (int i = 0; i < countB; ++i)
        to.CopyVertex(countA + i, i, fromB);
    a.Unlock();
    b.Unlock();
    merged->Unlock();
    return merged;
}

// Works in place on the arrays of spVertexIteratorGroup; intensities are not among them and keep
// their values. A position of 1.2345 becomes 1.235.
void spVertexSetUtility::QuantiseVertexSet(spVertexSet& set)
{
    constexpr float c_positionStep = 0.005f;
    constexpr float c_fineStep = 0.000001f;
    spVertexIteratorGroup group(set, spVertexSet::ReadWrite);
    int count = set.GetVertexCount();
    int stages = set.GetTextureStageCount();
    for (int i = 0; i < count; ++i)
    {
        if (group.m_position.IsValid())
        {
            mlVector3D& p = group.m_position[i];
            p.x = Snap(p.x, c_positionStep);
            p.y = Snap(p.y, c_positionStep);
            p.z = Snap(p.z, c_positionStep);
        }
        if (group.m_normal.IsValid())
        {
            mlVector3D& n = group.m_normal[i];
            n.x = Snap(n.x, c_positionStep);
            n.y = Snap(n.y, c_positionStep);
            n.z = Snap(n.z, c_positionStep);
        }
        // Covers all stages, unlike the group's own indexing, which reaches the first pair of a
        // vertex.
        if (group.m_textureCoords.IsValid())
            for (int stage = 0; stage < stages; ++stage)
            {
                mlVector2D& uv = (&group.m_textureCoords[i])[stage];
                uv.x = Snap(uv.x, c_fineStep);
                uv.y = Snap(uv.y, c_fineStep);
            }
        if (group.m_color.IsValid())
        {
            spColor& c = group.m_color[i];
            c.a = Snap(c.a, c_fineStep);
            c.r = Snap(c.r, c_fineStep);
            c.g = Snap(c.g, c_fineStep);
            c.b = Snap(c.b, c_fineStep);
        }
    }
    set.Unlock();
}
