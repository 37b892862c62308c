/*
 * Loads, checks and saves a tree of surface point sets, and walks the points of that tree in world
 * space. A set owns its child sets and its elements, an element holds position arrays, and one
 * two-way serialiser path both reads and writes them. After a read the tree is checked, because
 * the iterator hints stored in it become array indices. Iterator() then sizes an iterator to the
 * sets that have points and files each under its hint. The caller links scene nodes, calls Begin,
 * builds or sets the transforms, and steps with Next. The iterator keeps plain pointers to the
 * sets, so the tree must outlive it.
 */
#include "game/particles/OV_SurfaceParticleSet.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"

#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

namespace
{

// Room reserved ahead of a read count; a larger array grows as its points arrive, so that a count
// beyond the data allocates no more than the data read.
constexpr int32_t c_reserveLimit = 4096;

// This also serves as the fallback message when a read fails without having recorded a reason of
// its own. The damage texts are string literals, so m_damage can be copied from child to parent
// and outlive the child.
const char* const c_damageCount = "a count is negative or beyond the data";

// The float precision of a set's text, set on entry to each block and restored on exit.
class PrecisionScope
{
public:
    // The old precision is fetched before the new one is set. Scopes nest, one for a set and one
    // for each position block inside it, and unwind in reverse order, so the caller's precision is
    // back at the end.
    explicit PrecisionScope(hrSerialiser& s) : m_s(s)
    {
        m_s.GetPrecision(m_first, m_second);
        m_s.SetPrecision(10, 6);
    }
    // Restoring in the destructor covers the early returns on damaged input as well as the normal
    // way out.
    ~PrecisionScope() { m_s.SetPrecision(m_first, m_second); }

private:
    // The serialiser is held by reference and must outlive the scope.
    hrSerialiser& m_s;
    int m_first = 0;
    int m_second = 0;
};

// The brackets around a vector or colour in text. Reading takes them as words, so that the indent
// before them and the spacing inside need not match byte for byte.
void Open(hrSerialiser& s)
{
    // Binary data has no brackets, so nothing may be consumed or written here.
    if (s.Binary())
        return;
    if (s.Input())
    {
        // One more than the longest token, for the terminating zero.
        char word[hrSerialiser::c_maxToken + 1];
        s.TextWord(word);
        // A wrong word marks the serialiser as failed instead of returning an error. The reading
        // loops test Good() before the next item, so they stop there.
        if (std::strcmp(word, "(") != 0)
            s.SetGood(false);
        return;
    }
    s.TextFormatting("( ");
}

void Close(hrSerialiser& s)
{
    if (s.Binary())
        return;
    if (s.Input())
    {
        char word[hrSerialiser::c_maxToken + 1];
        s.TextWord(word);
        if (std::strcmp(word, ")") != 0)
            s.SetGood(false);
        return;
    }
    s.TextFormatting(")\n");
}

// Puts a blank between values when writing text. The one after the last value matters too: it
// keeps the closing bracket a separate word, which is how Close reads it back. Reading needs no
// counterpart, as the values are split at white space.
void Space(hrSerialiser& s)
{
    if (!s.Binary() && !s.Input())
        s.TextFormatting(" ");
}

// "( x y z )" and a line break in text; twelve bytes in binary.
void Vector(hrSerialiser& s, mlVector3D& v)
{
    Open(s);
    s.Serialise(v.x);
    Space(s);
    s.Serialise(v.y);
    Space(s);
    s.Serialise(v.z);
    Space(s);
    Close(s);
}

// Red, green, blue and alpha bytes, "( r g b a )" and a line break in text; packed alpha first.
void Colour(hrSerialiser& s, uint32_t& packed)
{
    // Unpacks to the stored order. For 0x80FF4020 the bytes are FF, 40, 20 and 80: red, green,
    // blue, then alpha.
    unsigned char bytes[4] = {static_cast<unsigned char>(packed >> 16), static_cast<unsigned char>(packed >> 8),
                              static_cast<unsigned char>(packed), static_cast<unsigned char>(packed >> 24)};
    Open(s);
    for (unsigned char& byte : bytes)
    {
        s.Serialise(byte);
        Space(s);
    }
    Close(s);
    // Packs the bytes again in both directions. When writing this gives the value back unchanged;
    // when reading it builds the new one. The widening to uint32_t comes before the shift, since a
    // byte promoted to int and shifted by 24 could reach the sign bit.
    packed = static_cast<uint32_t>(bytes[3]) << 24 | static_cast<uint32_t>(bytes[0]) << 16 |
             static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
}

// Points and directions through a transform's matrix (scale, rotation, translation): the same
// result as the transform's own operations, without a quaternion per point.
mlVector3D MatrixPoint(const mlTransform& transform, const mlVector3D& p)
{
    // The matrix is a cached form of the transform and may be out of date, for example just after
    // SetLocalToWorld, so it is refreshed before it is read.
    transform.UpdateMatrixIfNecessary();
    const mlMatrix3x4& m = transform.m_matrix;
    // The point is a row vector: its x, y and z weight the first three rows, and the fourth row
    // adds the translation. With a scale of 2, no rotation and a translation of (10, 0, 0), the
    // point (1, 2, 3) becomes (12, 4, 6).
    return mlVector3D(p.x * m.m_row[0].x + p.y * m.m_row[1].x + p.z * m.m_row[2].x + m.m_row[3].x,
                      p.x * m.m_row[0].y + p.y * m.m_row[1].y + p.z * m.m_row[2].y + m.m_row[3].y,
                      p.x * m.m_row[0].z + p.y * m.m_row[1].z + p.z * m.m_row[2].z + m.m_row[3].z);
}

mlVector3D MatrixDirection(const mlTransform& transform, const mlVector3D& v)
{
    transform.UpdateMatrixIfNecessary();
    const mlMatrix3x4& m = transform.m_matrix;
    // The translation row is left out, because a direction does not change when its surface is
    // moved.
    mlVector3D r(v.x * m.m_row[0].x + v.y * m.m_row[1].x + v.z * m.m_row[2].x,
                 v.x * m.m_row[0].y + v.y * m.m_row[1].y + v.z * m.m_row[2].y,
                 v.x * m.m_row[0].z + v.y * m.m_row[1].z + v.z * m.m_row[2].z);
    // The matrix contains the scale, so a unit normal comes out with another length and has to be
    // brought back to one.
    r.NormaliseSafe();
    return r;
}

void Count(hrSerialiser& s, int32_t& value, const char* label)
{
    // Goes through a plain int because that is the type handed to the serialiser. Writing leaves
    // the value as it was; reading stores the new one through the copy back.
    int v = value;
    spSerialise(s, v, label);
    value = v;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Position data and elements

void ovSurfacePositionData::CreateArray(int32_t count, bool withNormals)
{
    // An empty or negative count empties the arrays but is kept in m_count as given. Code that
    // uses the count therefore has to allow for a negative one, as GetParticleCount does by
    // clamping it to zero.
    if (count <= 0)
    {
        m_positions = {};
        m_colours = {};
        m_normals = {};
        m_count = count;
        return;
    }
    // Positions, colours and, if present, normals run in parallel: index i is the same point in
    // each of them. The resize keeps what earlier entries held, so the caller fills in the values.
    m_positions.resize(static_cast<size_t>(count));
    m_colours.resize(static_cast<size_t>(count));
    if (withNormals)
        m_normals.resize(static_cast<size_t>(count));
    else
        m_normals = {};
    m_count = count;
}

// Reads or writes one array of points, depending on the serialiser's direction. It returns false
// just for damaged input, and then the arrays are empty and m_count is zero.
bool ovSurfacePositionData::Serialise(hrSerialiser& s)
{
    const bool reading = s.Input();
    PrecisionScope precision(s);
    s.BeginBlock("PositionData");
    int32_t count = m_count;
    bool hasNormals = HasNormals();
    Count(s, count, "Array Count\t");
    spSerialise(s, hasNormals, "Has Normals\t");
    bool whole = true;
    if (reading)
    {
        // A failed read leaves count without meaning, so the state of the stream is tested along
        // with the sign before the number is used.
        if (count < 0 || !s.Good())
        {
            CreateArray(0, false);
            s.SetGood(false);
            return false;
        }
        // The points arrive one by one: a count beyond the data stops at the data's end.
        CreateArray(0, false);
        // The count comes from the data and is not yet proven. A count of 1000000 in front of ten
        // points reserves 4096 entries, and the loop ends once the stream runs out.
        m_positions.reserve(static_cast<size_t>(std::min(count, c_reserveLimit)));
        m_colours.reserve(static_cast<size_t>(std::min(count, c_reserveLimit)));
        if (hasNormals)
            m_normals.reserve(static_cast<size_t>(std::min(count, c_reserveLimit)));
        // Good() is tested before each point, so a failure inside a point ends the loop after that
        // point. The partly read entry goes away with the rest below.
        for (int32_t i = 0; i < count && s.Good(); ++i)
        {
            mlVector3D position(0.0f, 0.0f, 0.0f);
            uint32_t colour = 0;
            Vector(s, position);
            Colour(s, colour);
            m_positions.push_back(position);
            m_colours.push_back(colour);
            if (hasNormals)
            {
                mlVector3D normal(0.0f, 0.0f, 0.0f);
                Vector(s, normal);
                m_normals.push_back(normal);
            }
        }
        whole = s.Good();
        if (!whole)
        {
            // The block is left open: the reading stops here.
            CreateArray(0, false);
            return false;
        }
        // Set last, once the arrays hold exactly this many points, so that m_count does not
        // promise entries that are not there.
        m_count = count;
    }
    else
    {
        for (int32_t i = 0; i < m_count; ++i)
        {
            Vector(s, m_positions[static_cast<size_t>(i)]);
            Colour(s, m_colours[static_cast<size_t>(i)]);
            if (hasNormals)
                Vector(s, m_normals[static_cast<size_t>(i)]);
        }
    }
    s.EndBlock();
    return whole;
}

int32_t ovSurfaceParticleElement::GetParticleCount() const
{
    // Counts are clamped one by one, so that a negative array count cannot cancel the points of
    // another array.
    int32_t total = 0;
    for (int32_t i = 0; i < m_count; ++i)
        total += std::max(m_data[static_cast<size_t>(i)].m_count, 0);
    return total;
}

// ---------------------------------------------------------------------------------------------------------------
// Sets

ovSurfaceParticleSet::~ovSurfaceParticleSet()
{
    Clear();
}

// Takes the set out of its parent's list and empties it, deleting the subtree below. The
// destructor uses it, and so does a failed read, so a set that fails to read also leaves its
// parent.
void ovSurfaceParticleSet::Clear()
{
    // This must come first: otherwise the parent's list would still point at a set that is about
    // to be destroyed.
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    m_parent = nullptr;
    while (m_firstChild != nullptr)
    {
        ovSurfaceParticleSet* child = m_firstChild;
        // The child is unlinked before it is deleted. With its parent pointer null, its own Clear
        // does not call back into this list while it is being walked. Deleting it clears its
        // children in the same way, so the recursion is as deep as the tree.
        m_firstChild = child->m_nextSibling;
        child->m_parent = nullptr;
        child->m_nextSibling = nullptr;
        delete child;
    }
    m_elements = {};
    m_elementCount = 0;
    m_order = {};
    m_orderCount = 0;
    m_iteratorHint = -1;
    m_sceneNodeName = kswString();
    m_damage = nullptr;
}

// Links the child at the front or the end of the list and takes over its ownership, so it must
// come from new and must not be in another list, whose chain would be cut. The child's m_parent is
// not set here; the caller does that, as SerialiseChildren shows.
void ovSurfaceParticleSet::AddChild(ovSurfaceParticleSet* child, bool atFront)
{
    if (m_firstChild == nullptr)
    {
        m_firstChild = child;
        child->m_nextSibling = nullptr;
        return;
    }
    if (atFront)
    {
        child->m_nextSibling = m_firstChild;
        m_firstChild = child;
        return;
    }
    ovSurfaceParticleSet* last = m_firstChild;
    while (last->m_nextSibling != nullptr)
        last = last->m_nextSibling;
    last->m_nextSibling = child;
    child->m_nextSibling = nullptr;
}

void ovSurfaceParticleSet::RemoveChild(ovSurfaceParticleSet* child)
{
    // Walks the links rather than the sets, so that removing the first child needs no special
    // case: the link to change is then m_firstChild itself. A set that is not in the list changes
    // nothing.
    ovSurfaceParticleSet** link = &m_firstChild;
    while (*link != nullptr && *link != child)
        link = &(*link)->m_nextSibling;
    if (*link == nullptr)
        return;
    *link = child->m_nextSibling;
    child->m_nextSibling = nullptr;
}

void ovSurfaceParticleSet::CreateElements(int32_t count)
{
    // Emptied before the resize so that no old element survives; the resize alone would keep the
    // leading ones with their points.
    m_elements = {};
    m_elementCount = std::max(count, 0);
    m_elements.resize(static_cast<size_t>(m_elementCount));
}

void ovSurfaceParticleSet::SetIteratorOrder(const std::vector<int32_t>& order)
{
    m_order = order;
    m_orderCount = static_cast<int32_t>(order.size());
}

int32_t ovSurfaceParticleSet::GetParticleCount() const
{
    int32_t total = 0;
    for (int32_t i = 0; i < m_elementCount; ++i)
        total += m_elements[static_cast<size_t>(i)].GetParticleCount();
    return total;
}

bool ovSurfaceParticleSet::LoadFromFile(const kswString& fileName, bool binary)
{
    // Declared before the serialiser, which holds a pointer to it, so it is destroyed after it.
    std::unique_ptr<hrStream> stream;
    if (binary)
        stream = std::make_unique<hrBinaryFileInputStream>(fileName);
    else
        stream = std::make_unique<hrTextFileInputStream>(fileName);
    // A file that cannot be opened returns false without the damage report, and the set keeps what
    // it held. Damage found later, in Read, empties it.
    if (!stream->Good())
        return false;
    hrSerialiser s(stream.get());
    if (!s.Good())
        return false;
    return Read(s, fileName.c_str());
}

// Reads the tree under this set, then checks it as a whole. Use it on an empty set: elements are
// replaced, but children in the data are added behind existing ones, and an iterator order count
// of zero leaves an existing order in place.
bool ovSurfaceParticleSet::Read(hrSerialiser& s, const char* source)
{
    const bool whole = SerialiseData(s);
    // The tree is checked just when all of it was read, since a partial tree would fail for the
    // wrong reason. Otherwise the reason recorded on the way up is used. The pointer is taken
    // before Clear resets m_damage.
    const char* damage = whole ? CheckTree() : (m_damage != nullptr ? m_damage : c_damageCount);
    if (damage == nullptr)
        return true;
    if (kswDamageIsFatal())
        KSW_FATAL("ovSurfaceParticleSet::LoadFromFile() -- %s in %s", damage, source);
    Clear();
    return false;
}

// Handles one set in a fixed field order: scene node name, hint, elements, iterator order, then
// children. The same calls serve reading and writing, so a field added or moved here changes both
// at once, along with the data format.
bool ovSurfaceParticleSet::SerialiseData(hrSerialiser& s)
{
    const bool reading = s.Input();
    PrecisionScope precision(s);
    m_damage = nullptr;
    s.BeginBlock("SurfaceParticleSet");
    s.TextLabel("SceneNode\t");
    s.StringData(m_sceneNodeName);
    s.TextNewLine();
    Count(s, m_iteratorHint, "Iterator Hint\t");
    int32_t elementCount = m_elementCount;
    Count(s, elementCount, "Element Count\t");
    if (reading)
    {
        if (elementCount < 0 || !s.Good())
        {
            m_damage = c_damageCount;
            return false;
        }
        // The member count starts again at zero and grows with the elements read, so it matches
        // the vector even if the read breaks off halfway.
        m_elements = {};
        m_elements.reserve(static_cast<size_t>(std::min(elementCount, c_reserveLimit)));
        m_elementCount = 0;
    }
    for (int32_t e = 0; e < elementCount; ++e)
    {
        if (reading)
        {
            if (!s.Good())
            {
                m_damage = c_damageCount;
                return false;
            }
            // The element is added before its block is read, because the code below fills it in
            // place through a reference. That reference is taken anew on each pass, as growing the
            // vector may move the elements.
            m_elements.emplace_back();
            m_elementCount = e + 1;
        }
        ovSurfaceParticleElement& element = m_elements[static_cast<size_t>(e)];
        s.BeginBlock("SurfaceParticleElement");
        int32_t arrayCount = element.m_count;
        Count(s, arrayCount, "Array Count\t");
        if (reading)
        {
            if (arrayCount < 0 || !s.Good())
            {
                m_damage = c_damageCount;
                return false;
            }
            element.m_data.reserve(static_cast<size_t>(std::min(arrayCount, c_reserveLimit)));
        }
        for (int32_t p = 0; p < arrayCount; ++p)
        {
            if (reading)
            {
                if (!s.Good())
                {
                    m_damage = c_damageCount;
                    return false;
                }
                element.m_data.emplace_back();
                // Kept in step with the vector for the same reason as the element count: after a
                // failure the count covers just the arrays that exist.
                element.m_count = p + 1;
            }
            if (!element.m_data[static_cast<size_t>(p)].Serialise(s))
            {
                m_damage = c_damageCount;
                return false;
            }
        }
        s.EndBlock();
    }

    int32_t orderCount = m_orderCount;
    Count(s, orderCount, "Iterator Order Count\t");
    if (reading)
    {
        if (orderCount < 0 || !s.Good())
        {
            m_damage = c_damageCount;
            return false;
        }
        // An order is optional. With a count of zero the members are not touched and no line
        // follows the count in text.
        if (orderCount != 0)
        {
            m_order = {};
            m_order.reserve(static_cast<size_t>(std::min(orderCount, c_reserveLimit)));
            for (int32_t i = 0; i < orderCount && s.Good(); ++i)
            {
                int value = 0;
                s.Serialise(value);
                m_order.push_back(value);
            }
            if (!s.Good())
            {
                m_order = {};
                m_damage = c_damageCount;
                return false;
            }
            // Set once the entire order has been read. Whether the entries name existing sets is
            // checked later by CheckTree, as the children are not known yet.
            m_orderCount = orderCount;
        }
    }
    else
    {
        for (int32_t i = 0; i < m_orderCount; ++i)
        {
            int value = m_order[static_cast<size_t>(i)];
            s.Serialise(value);
            Space(s);
        }
    }
    if (orderCount != 0)
        s.TextNewLine();

    const bool whole = SerialiseChildren(s);
    if (!whole)
        return false;
    // Reached after the children, which lie inside their parent's block. A failure returns earlier
    // and leaves the block open, since the read is given up as a whole.
    s.EndBlock();
    if (reading && !s.Good())
    {
        m_damage = c_damageCount;
        return false;
    }
    return true;
}

bool ovSurfaceParticleSet::SerialiseChildren(hrSerialiser& s)
{
    if (!s.Input())
    {
        for (ovSurfaceParticleSet* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        {
            s.TextNewLine();
            child->SerialiseData(s);
        }
        return true;
    }
    // The data holds no child count: children are read until the enclosing block ends. Good() is
    // tested first so that a broken stream ends the loop too.
    while (s.Good() && !s.BlockEnded())
    {
        s.TextNewLine();
        const kswString type = s.PeekBlockType();
        // The type is checked just for being present; any non-empty type is read as a set.
        if (type.empty())
        {
            m_damage = "Illegal (empty string) child block type";
            return false;
        }
        auto* child = new ovSurfaceParticleSet;
        // The child is linked before it is read. If the read then fails, the half-read child
        // already belongs to the tree and Clear on the root deletes it. Adding at the end keeps
        // the order of the data, so writing the tree gives the same order again.
        child->m_parent = this;
        AddChild(child, false);
        if (!child->SerialiseData(s))
        {
            // The child's reason is passed up level by level, so the set on which Read was called
            // reports the innermost one.
            m_damage = child->m_damage != nullptr ? child->m_damage : c_damageCount;
            return false;
        }
    }
    if (!s.Good())
    {
        m_damage = c_damageCount;
        return false;
    }
    return true;
}

// Gathers the hints of the sets that have points, here and below. A set without points must carry
// a negative hint: a hint of zero or more would claim an iterator place that was not counted for
// it.
void ovSurfaceParticleSet::CollectHints(std::vector<int32_t>& hints, bool& bad) const
{
    if (GetParticleCount() > 0)
        hints.push_back(m_iteratorHint);
    else if (m_iteratorHint >= 0)
        bad = true;
    for (const ovSurfaceParticleSet* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        child->CollectHints(hints, bad);
}

const char* ovSurfaceParticleSet::CheckTree() const
{
    std::vector<int32_t> hints;
    bool bad = false;
    CollectHints(hints, bad);
    // After sorting, n valid hints read exactly 0 to n - 1. Hints 2, 0, 1 pass; 0, 1, 1 fail on
    // the repeat at position 2, and 0, 2 fail on the gap at position 1. This matters because a
    // hint is used as an index into an array of n entries.
    std::sort(hints.begin(), hints.end());
    for (size_t i = 0; i < hints.size(); ++i)
        bad = bad || hints[i] != static_cast<int32_t>(i);
    if (bad)
        return "the iterator hints are repeated or have gaps";
    const int32_t n = static_cast<int32_t>(hints.size());
    // An order entry is used as an index too, so it must lie below the number of sets with points.
    // Just the order of the set being checked is looked at, not those of its children.
    for (int32_t i = 0; i < m_orderCount; ++i)
        if (m_order[static_cast<size_t>(i)] < 0 || m_order[static_cast<size_t>(i)] >= n)
            return "an iterator order entry names no set";
    return nullptr;
}

int32_t ovSurfaceParticleSet::Recursive_GetChildCountWithParticleData() const
{
    // The set counts itself as well as those below it, despite the name.
    int32_t count = GetParticleCount() > 0 ? 1 : 0;
    for (const ovSurfaceParticleSet* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        count += child->Recursive_GetChildCountWithParticleData();
    return count;
}

// Prepares an iterator for this set and everything below it. The iterator must be new, because
// CreateIteratorArray stops with a fatal error if it already has an array. Begin still has to be
// called before points are read.
void ovSurfaceParticleSet::Iterator(ovSurfaceParticleIterator& iterator)
{
    int32_t n = GetParticleCount() > 0 ? 1 : 0;
    for (const ovSurfaceParticleSet* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        n += child->Recursive_GetChildCountWithParticleData();
    iterator.CreateIteratorArray(n);
    iterator.SetRootSet(this);
    // Follows the sizing because SetInternalData drops a hint that is not below the array's count;
    // run earlier, it would drop them all.
    Recursive_SetIterator(iterator);
    int32_t total = 0;
    // This total takes in every internal iterator, visible or not. CalculateParticleCount is the
    // one that leaves out the hidden ones.
    for (int32_t i = 0; i < iterator.GetCount(); ++i)
        total += iterator.GetInternal(i).ParticleCount();
    iterator.SetTotalParticleCount(total);
}

void ovSurfaceParticleSet::Recursive_SetIterator(ovSurfaceParticleIterator& iterator)
{
    iterator.SetInternalData(this);
    for (ovSurfaceParticleSet* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        child->Recursive_SetIterator(iterator);
}

// ---------------------------------------------------------------------------------------------------------------
// Internal iterators

ovSurfaceParticleIterator::InternalIterator::InternalIterator()
    : m_localToWorld(mlTransformIdentity), m_previousLocalToWorld(mlTransformIdentity)
{
}

bool ovSurfaceParticleIterator::InternalIterator::IsPastEnd() const
{
    // An iterator without a set counts as finished, so the callers that test this first need no
    // null check of their own.
    return m_set == nullptr || m_elementIndex >= m_set->GetElementCount();
}

namespace
{

// Moves the indexes forward onto a point: elements without arrays and arrays without points are
// passed over.
void Settle(const ovSurfaceParticleSet& set, int32_t& element, int32_t& data, int32_t& particle)
{
    // On return the three indexes either name an existing point or the element index equals the
    // element count. With arrays of 0 and 3 points, a start at 0, 0, 0 moves to array 1, point 0;
    // a step to point 3 of that array moves on to the next element.
    while (element < set.GetElementCount())
    {
        const ovSurfaceParticleElement& e = set.GetSurfaceElement(element);
        if (data < e.GetSurfaceParticleDataCount())
        {
            if (particle < e.GetSurfaceParticleData(data).GetCount())
                return;
            // The lower index goes back to zero whenever a higher one moves, and the new array is
            // tested again in case it is empty too.
            particle = 0;
            ++data;
            continue;
        }
        data = 0;
        particle = 0;
        ++element;
    }
}

} // namespace

void ovSurfaceParticleIterator::InternalIterator::First()
{
    m_elementIndex = 0;
    m_dataIndex = 0;
    m_particleIndex = 0;
    if (m_set != nullptr)
        Settle(*m_set, m_elementIndex, m_dataIndex, m_particleIndex);
}

bool ovSurfaceParticleIterator::InternalIterator::Next()
{
    // A hidden iterator reports its end without moving, which makes the outer Next go past it.
    if (!m_visible || IsPastEnd())
        return false;
    ++m_particleIndex;
    // The step may lead beyond the array's last point, so the position is settled again before
    // anyone reads it.
    Settle(*m_set, m_elementIndex, m_dataIndex, m_particleIndex);
    return !IsPastEnd();
}

const ovSurfacePositionData* ovSurfaceParticleIterator::InternalIterator::Current() const
{
    if (IsPastEnd())
        return nullptr;
    return &m_set->GetSurfaceElement(m_elementIndex).GetSurfaceParticleData(m_dataIndex);
}

void ovSurfaceParticleIterator::InternalIterator::GetDataInWorldSpaceOfRandomParticle(
    int elementIndex, mlVector3D& position, uint32_t& colour, mlVector3D& normal) const
{
    const ovSurfaceParticleElement& element = m_set->GetSurfaceElement(elementIndex);
    shRandom& random = *shRandom::GetInstance();
    // Picks an array first and a point in it second. Arrays are drawn without regard to their
    // size, so with arrays of 1 and 99 points the single point is as likely as the other 99
    // together. The element must have at least one array; the caller checks that.
    const uint32_t j = random.GetIntegerBelow(static_cast<uint32_t>(element.GetSurfaceParticleDataCount()));
    const ovSurfacePositionData& data = element.GetSurfaceParticleData(static_cast<int>(j));
    const uint32_t k = random.GetIntegerBelow(static_cast<uint32_t>(std::max(data.GetCount(), 0)));
    if (data.GetCount() <= 0)
    {
        position = mlVector3DZero;
        colour = 0xFFFFFFFFu;
        normal = mlVector3DZero;
        return;
    }
    // Position, colour and normal come from the same index. Without normals the result is a zero
    // vector, which callers can tell from a unit normal.
    position = MatrixPoint(m_localToWorld, data.m_positions[k]);
    colour = data.m_colours[k];
    normal = data.HasNormals() ? MatrixDirection(m_localToWorld, data.m_normals[k]) : mlVector3DZero;
}

// ---------------------------------------------------------------------------------------------------------------
// Iterators

ovSurfaceParticleIterator::~ovSurfaceParticleIterator()
{
    // Just the array belongs to the iterator; the sets, the scene nodes and the order it points to
    // are left alone.
    delete[] m_internal;
    m_internal = nullptr;
    m_current = -1;
}

void ovSurfaceParticleIterator::CreateIteratorArray(int32_t count)
{
    // The array is made once per iterator. A second one would lose the first, so it is treated as
    // a fatal error.
    if (m_internal != nullptr)
        KSW_FATAL("ovSurfaceParticleIterator::CreateIteratorArray() -- leaking iterator array");
    m_count = 0;
    if (count <= 0)
        return;
    m_internal = new InternalIterator[count];
    m_count = count;
}

void ovSurfaceParticleIterator::SetInternalData(ovSurfaceParticleSet* set)
{
    const int32_t hint = set->GetIteratorHint();
    // Sets without points have a negative hint and end here; Recursive_SetIterator hands over
    // every set and relies on this filter.
    if (hint < 0 || hint >= m_count)
        return;
    if (m_internal == nullptr)
        KSW_FATAL("ovSurfaceParticleIterator::SetInternalData() -- bad iterator index");
    m_internal[hint].m_set = set;
}

void ovSurfaceParticleIterator::SetOrder(const int32_t* order, int32_t count)
{
    // Keeps the pointer and copies nothing, so the caller's array must stay alive and unchanged
    // while the iterator is in use. A null order selects the plain walk from one set to the next.
    m_order = order;
    m_orderCount = count;
}

void ovSurfaceParticleIterator::LinkToSceneNode(spSceneNode* root)
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        InternalIterator& it = m_internal[i];
        // The node is looked up by the set's stored name. A null root clears the links, which
        // makes BuildOne use the identity transform.
        it.m_linkedNode = root != nullptr && it.m_set != nullptr ? root->FindNode(it.m_set->GetSceneNodeName()) : nullptr;
    }
}

namespace
{

void BuildOne(ovSurfaceParticleIterator::InternalIterator& it)
{
    // A node that was not found or is in no scene leaves the points in their own space.
    if (it.m_linkedNode != nullptr && it.m_linkedNode->GetScene() != nullptr)
        spSceneUtil::BuildTransform(it.m_localToWorld, it.m_linkedNode, it.m_linkedNode->GetScene());
    else
        it.m_localToWorld = mlTransformIdentity;
}

} // namespace

void ovSurfaceParticleIterator::BuildLocalToWorldTransform(bool currentOnly)
{
    // A negative current index is fatal, so Begin has to come before this call.
    if (m_current < 0 || m_internal == nullptr)
        KSW_FATAL("ovSurfaceParticleIterator::BuildIteratorTransform -- bad iterator index");
    if (currentOnly)
    {
        // After a finished walk the current index equals the count, and there is nothing to build.
        if (m_current < m_count)
            BuildOne(m_internal[m_current]);
        return;
    }
    for (int32_t i = 0; i < m_count; ++i)
        BuildOne(m_internal[i]);
}

void ovSurfaceParticleIterator::SetLocalToWorld(const mlTransform& transform, int index)
{
    if (index < 0 || index >= m_count)
        return;
    // Builds the transform anew from rotation, translation and scale. An index out of range is
    // ignored. A later BuildLocalToWorldTransform that covers this index overwrites the value.
    m_internal[index].m_localToWorld = mlTransform(transform.GetRotation(), transform.GetTranslation(), transform.GetScale());
}

void ovSurfaceParticleIterator::SetPreviousLocalToWorld(const mlTransform& transform, int index)
{
    if (index < 0 || index >= m_count)
        return;
    // The previous transform starts as the identity, and nothing in the iterator moves the current
    // one into it. The caller sets it before asking for velocities.
    m_internal[index].m_previousLocalToWorld =
        mlTransform(transform.GetRotation(), transform.GetTranslation(), transform.GetScale());
}

void ovSurfaceParticleIterator::Reset()
{
    for (int32_t i = 0; i < m_count; ++i)
        m_internal[i].m_visible = true;
}

void ovSurfaceParticleIterator::HideIteratorsByName(const char* name)
{
    // Compares without regard to case and hides every set attached to that node name. They stay
    // hidden until Reset.
    for (int32_t i = 0; i < m_count; ++i)
        if (m_internal[i].m_set != nullptr && strcasecmp(m_internal[i].m_set->GetSceneNodeName(), name) == 0)
            m_internal[i].m_visible = false;
}

void ovSurfaceParticleIterator::Begin()
{
    if (m_internal == nullptr || m_count == 0)
        KSW_FATAL("ovSurfaceParticleIterator::Begin() -- bad iterator index");
    m_current = 0;
    // Zero marks the cached count as not worked out, so the next random pick counts the visible
    // points again.
    m_visibleParticleCount = 0;
    if (m_order == nullptr)
    {
        // In the plain walk just the first internal iterator is started; Next starts the later
        // ones when it reaches them. The loop then skips hidden or empty ones, and stops when Next
        // finds no point at all.
        m_internal[0].First();
        while (!m_internal[m_current].m_visible || m_internal[m_current].IsPastEnd())
            if (!Next())
                break;
        return;
    }
    // With an order the walk jumps between the internal iterators and they keep their own places,
    // so they are all started here. The order must hold at least one entry, as the first is read
    // without a test.
    for (int32_t i = 0; i < m_count; ++i)
        m_internal[i].First();
    m_orderPosition = 0;
    m_current = m_order[0];
    m_orderPosition = 1;
    while (!m_internal[m_current].m_visible && m_orderPosition < m_orderCount)
        m_current = m_order[m_orderPosition++];
}

bool ovSurfaceParticleIterator::Next()
{
    if (m_order != nullptr)
    {
        if (m_orderPosition + 1 >= m_orderCount)
            return false;
        // Just the iterator being left moves on by a point. The others keep their places, so when
        // the order comes back to an index it takes up the next point of that set.
        InternalIterator& leaving = m_internal[m_current];
        if (leaving.m_visible && !leaving.IsPastEnd())
            leaving.Next();
        m_current = m_order[m_orderPosition++];
        while (!m_internal[m_current].m_visible)
        {
            if (m_orderPosition >= m_orderCount)
                return false;
            m_current = m_order[m_orderPosition++];
        }
        return !m_internal[m_current].IsPastEnd();
    }
    if (m_current < 0 || m_current >= m_count)
        return false;
    if (m_internal == nullptr)
        KSW_FATAL("ovSurfaceParticleIterator::Next() -- bad iterator index");
    // Points of the current set come first. A false result means that it is used up or hidden, and
    // the walk goes on to the following sets.
    if (m_internal[m_current].Next())
        return true;
    // On to the next visible internal iterator that has a point.
    for (++m_current; m_current < m_count; ++m_current)
    {
        InternalIterator& it = m_internal[m_current];
        if (!it.m_visible)
            continue;
        it.First();
        if (!it.IsPastEnd())
            return true;
    }
    return false;
}

bool ovSurfaceParticleIterator::IsEnd() const
{
    if (m_order != nullptr)
        return m_orderPosition + 1 >= m_orderCount;
    return m_current >= m_count;
}

const ovSurfaceParticleIterator::InternalIterator& ovSurfaceParticleIterator::CurrentInternal() const
{
    // Does no range check: after a plain walk has ended the index equals the count, so callers
    // test it first.
    return m_internal[m_current];
}

void ovSurfaceParticleIterator::GetDataInWorldSpace(mlVector3D& position, uint32_t& colour) const
{
    mlVector3D normal;
    GetDataInWorldSpace(position, colour, normal);
}

void ovSurfaceParticleIterator::GetDataInWorldSpace(mlVector3D& position, uint32_t& colour, mlVector3D& normal) const
{
    // The results are set before any early return, so a caller without a current point gets the
    // origin, opaque white and a zero normal rather than old values.
    position = mlVector3DZero;
    colour = 0xFFFFFFFFu;
    normal = mlVector3DZero;
    if (m_internal == nullptr || m_current < 0 || m_current >= m_count)
        return;
    const InternalIterator& it = CurrentInternal();
    const ovSurfacePositionData* data = it.Current();
    if (data == nullptr)
        return;
    const size_t k = static_cast<size_t>(it.m_particleIndex);
    position = MatrixPoint(it.m_localToWorld, data->m_positions[k]);
    colour = data->m_colours[k];
    if (data->HasNormals())
        normal = MatrixDirection(it.m_localToWorld, data->m_normals[k]);
}

void ovSurfaceParticleIterator::GetDataInWorldSpaceWithVelocity(mlVector3D& position, uint32_t& colour,
                                                                mlVector3D& normal, mlVector3D& velocity) const
{
    GetDataInWorldSpace(position, colour, normal);
    // Without a current point the velocity is zero.
    velocity = mlVector3DZero;
    if (m_internal == nullptr || m_current < 0 || m_current >= m_count)
        return;
    const InternalIterator& it = CurrentInternal();
    const ovSurfacePositionData* data = it.Current();
    if (data == nullptr)
        return;
    // The same point is taken through both transforms and subtracted. This is a distance per
    // update, not divided by time: a set moved from x = 1 to x = 3 without turning gives (2, 0,
    // 0).
    velocity = position - MatrixPoint(it.m_previousLocalToWorld, data->m_positions[static_cast<size_t>(it.m_particleIndex)]);
}

int32_t ovSurfaceParticleIterator::CalculateParticleCount() const
{
    if (m_internal == nullptr && m_count > 0)
        KSW_FATAL("ovSurfaceParticleIterator::CalculateParticleCount() -- bad iterator index");
    int32_t total = 0;
    for (int32_t i = 0; i < m_count; ++i)
        if (m_internal[i].m_visible)
            total += m_internal[i].ParticleCount();
    return total;
}

void ovSurfaceParticleIterator::GetDataInWorldSpaceOfRandomParticle(mlVector3D& position, uint32_t& colour,
                                                                    mlVector3D& normal)
{
    // The count is kept between calls so that not every pick walks the tree. Begin clears it, so a
    // change of visibility is taken up after the next Begin.
    if (m_visibleParticleCount == 0)
        m_visibleParticleCount = CalculateParticleCount();
    const uint32_t target = shRandom::GetInstance()->GetIntegerBelow(static_cast<uint32_t>(m_visibleParticleCount));
    uint32_t sum = 0;
    for (int32_t i = 0; i < m_count; ++i)
    {
        const InternalIterator& it = m_internal[i];
        if (!it.m_visible || it.m_set == nullptr)
            continue;
        for (int32_t e = 0; e < it.m_set->GetElementCount(); ++e)
        {
            const ovSurfaceParticleElement& element = it.m_set->GetSurfaceElement(e);
            // Elements are chosen by weight through a running sum. With 10, 0 and 30 points the
            // targets 0 to 9 fall in the first element and 10 to 39 in the third; the empty one
            // cannot be hit, because the sum does not grow there.
            sum += static_cast<uint32_t>(element.GetParticleCount());
            if (sum > target && element.GetSurfaceParticleDataCount() > 0)
            {
                it.GetDataInWorldSpaceOfRandomParticle(e, position, colour, normal);
                return;
            }
        }
    }
    // Reached when no visible element covers the target, for instance when there are no points;
    // the result is the same neutral one as for a missing current point.
    position = mlVector3DZero;
    colour = 0xFFFFFFFFu;
    normal = mlVector3DZero;
}
