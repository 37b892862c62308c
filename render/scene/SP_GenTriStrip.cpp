/*
 * Turns a triangle list or packed strips into a new packed strip sequence with a greedy walk. The
 * entry point sets the two file flags first, because edge keys depend on them, then unpacks the
 * input into records, links those that share edges and walks them front to back. Positions before
 * the current one are written, later ones are free; strip starts are picked by trial probes, and a
 * chosen triangle is swapped into place before its shares are withdrawn from the rest. Finished
 * strips are copied out longest first. Flags and probe list are file-level state, so calls must
 * not overlap.
 */
#include "render/scene/SP_GenTriStrip.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

const char* const GenTriStrip_BuildVersion = "GenTriStrip $Revision: 21 $ $Date: 9/04/02 2:20p $ REL";

// Set on each GenTriStrip_Optimise call. When true, a triangle or strip may be linked to the
// previous strip through repeated vertices instead of opening a strip of its own.
bool gAllowTriStripDegenerates = false;

namespace
{

// EdgeKey and QueryKey both read this, so a change between building the edge table and searching
// it would make lookups miss.
bool ignoreWinding = false;

// Counted in vertex entries, without the length entry.
constexpr int c_maxStripLength = 110;
constexpr int c_maxProbe = 255;
// Fills the length entry while a new strip grows; it must be overwritten before the lengths are
// used to step through the output.
constexpr uint16_t c_placeholderLength = 0xFFFF;

// Triangles visited by the current probe.
int32_t s_probeList[c_maxProbe + 1];

int64_t Key(uint32_t high, uint32_t low)
{
    // Packs two 16-bit indices, so (1, 2) gives 0x10002. A high index from 0x8000 up makes the key
    // negative; keys need only equality and one consistent order.
    return static_cast<int64_t>(static_cast<int32_t>((high << 16) | low));
}

// The key a query for the edge (a, b) looks for: it matches a triangle running along the edge b->a
// (or along either direction when winding is ignored).
int64_t QueryKey(uint16_t a, uint16_t b)
{
    if (ignoreWinding)
        return Key(std::min(a, b), std::max(a, b));
    return Key(a, b);
}

// The stored key of the directed edge x->y.
int64_t EdgeKey(uint16_t x, uint16_t y)
{
    if (ignoreWinding)
        return Key(std::min(x, y), std::max(x, y));
    // Stored reversed so that neighbours with matching winding meet: triangle (1, 2, 3) stores
    // Key(2, 1) for its edge 1->2, and (2, 1, 4), asking with QueryKey(2, 1), finds it.
    return Key(y, x);
}

// Corners and keys change together because HasKey reads the keys. Turning a triangle keeps its set
// of keys, which is why m_edges need not be rebuilt during the walk.
void SetCorners(GTS_Triangle& t, uint16_t c0, uint16_t c1, uint16_t c2)
{
    t.m_vertices[0] = c0;
    t.m_vertices[1] = c1;
    t.m_vertices[2] = c2;
    t.m_edgeKeys[0] = EdgeKey(c0, c1);
    t.m_edgeKeys[1] = EdgeKey(c2, c0);
    t.m_edgeKeys[2] = EdgeKey(c1, c2);
}

bool HasKey(const GTS_Triangle& t, int64_t key)
{
    return t.m_edgeKeys[0] == key || t.m_edgeKeys[1] == key || t.m_edgeKeys[2] == key;
}

// The vertex is an int so that -1, standing for a missing output entry, matches no corner.
bool Holds(const GTS_Triangle& t, int vertex)
{
    return t.m_vertices[0] == vertex || t.m_vertices[1] == vertex || t.m_vertices[2] == vertex;
}

// The corner that is neither a nor b: the one vertex a strip gains by stepping onto t over that
// edge.
uint16_t Third(const GTS_Triangle& t, uint16_t a, uint16_t b)
{
    for (uint16_t v : t.m_vertices)
        if (v != a && v != b)
            return v;
    return t.m_vertices[0];
}

// The triangle rotated so that it begins with the vertex (which it holds).
void RotatedToStart(const GTS_Triangle& t, int vertex, uint16_t out[3])
{
    int k = t.m_vertices[0] == vertex ? 0 : t.m_vertices[1] == vertex ? 1 : 2;
    for (int j = 0; j < 3; ++j)
        out[j] = t.m_vertices[(k + j) % 3];
}

// Vertex positions 0..38, 39..74 and 75..110 of a strip.
int BatchWindow(int position)
{
    return position <= 38 ? 0 : position <= 74 ? 1 : position <= c_maxStripLength ? 2 : 3;
}

// Used to refuse joins that would run over a window's end: (33, 38) passes, (34, 39) does not, and
// a position above 110 fails.
bool InOneWindow(int a, int b)
{
    return BatchWindow(a) == BatchWindow(b) && BatchWindow(a) < 3;
}

// Winding plays no part in the order, so (1, 2, 3) and (1, 3, 2) compare as equal. Corner 0 is
// expected to be the smallest index.
bool LessByCorners(const GTS_Triangle& x, const GTS_Triangle& y)
{
    auto key = [](const GTS_Triangle& t)
    {
        uint16_t lo = std::min(t.m_vertices[1], t.m_vertices[2]);
        uint16_t hi = std::max(t.m_vertices[1], t.m_vertices[2]);
        return (static_cast<uint64_t>(t.m_vertices[0]) << 32) | (static_cast<uint64_t>(lo) << 16) | hi;
    };
    return key(x) < key(y);
}

// The records live by identity; position p of the working order holds record m_slot[p]. Swapping two
// positions renames them everywhere at once, as neighbours are kept by identity.
class TriStripper
{
public:
    // Keeps a reference, so the vector must outlive the stripper and keep its size. Positions and
    // identities start out equal.
    explicit TriStripper(std::vector<GTS_Triangle>& records) : m_records(records)
    {
        int n = static_cast<int>(records.size());
        m_slot.resize(static_cast<size_t>(n));
        m_position.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            m_slot[static_cast<size_t>(i)] = m_position[static_cast<size_t>(i)] = i;
    }

    void ResetTriBuffer();
    uint16_t* GenTriStrip_OptimiseAlgorithm01(int* entryCount, int* stripCount, int mode);

private:
    // The reference follows the record, not the position: it still names the same triangle after
    // swapTriangles.
    GTS_Triangle& At(int position)
    {
        return m_records[static_cast<size_t>(m_slot[static_cast<size_t>(position)])];
    }
    int PositionOf(int id) const { return m_position[static_cast<size_t>(id)]; }
    // What one matching edge adds to m_shares. At 2 per match, a triangle with a single match does
    // not meet the m_shares < 2 stop in GetStripLen.
    int Amount() const { return ignoreWinding ? 2 : 1; }

    int countMyShares(int self, uint16_t a, uint16_t b, int start);
    void updateShares(int self, uint16_t a, uint16_t b, int start);
    void Orient(GTS_Triangle& t, uint16_t a, uint16_t b) { SetCorners(t, b, a, Third(t, a, b)); }
    int findMeATriangle(uint16_t a, uint16_t b, int self);
    int giveMeThisTriangle(uint16_t a, uint16_t b, int self, int target);
    int GetStripLen(uint16_t a, uint16_t b, int self, bool parity, int& last, int& firstSuccessor);
    int BestGetStripLen(int i, int& firstSuccessor);
    void swapTriangles(int i, int j);
    int AddSingleTriangleToBuffer(GTS_Triangle& t, uint16_t* output, int p, bool joinAllowed,
                                  int previousLength);
    void Consume(int position);
    // Step 5 of the walk: a triangle that starts no strip of its successors.
    void WriteSingle(int position);
    void WriteStripStart(const GTS_Triangle& t);
    // Records from first on scored by their vertices shared with the last written entries; the best
    // ones are moved to target as they are met. Whether any scored.
    bool ChooseByProximity(int first, int target, bool onlyWithoutShares, bool countPrevious);

    std::vector<GTS_Triangle>& m_records;
    std::vector<int> m_slot;
    // The inverse of m_slot: m_position[m_slot[p]] == p. Only swapTriangles changes the two after
    // construction.
    std::vector<int> m_position;
    // Stored edge keys with the record holding each, sorted by key.
    std::vector<std::pair<int64_t, int>> m_edges;

    uint16_t* m_output = nullptr;
    // The next free entry of m_output.
    int m_p = 0;
    // The length entry of the strip being grown.
    int m_lengthPosition = -1;
    // The length entry of the last finished strip, which ends right before m_p when the next one
    // starts; -1 until there is one.
    int m_previousLengthPosition = -1;
    // Vertex entries written to the current strip, minus one: 2 after the three start vertices.
    // The strip's end adds one more vertex, so the final length is m_c + 2.
    int m_c = 0;
    int m_strips = 0;
};

// Counts the records from position start on, other than self, that border the edge (a, b). The
// comparison looks at keys only, so the INT_MIN identity has no effect.
int TriStripper::countMyShares(int self, uint16_t a, uint16_t b, int start)
{
    int64_t key = QueryKey(a, b);
    auto range = std::equal_range(m_edges.begin(), m_edges.end(), std::make_pair(key, INT_MIN),
                                  [](const auto& x, const auto& y) { return x.first < y.first; });
    int shares = 0;
    for (auto it = range.first; it != range.second; ++it)
    {
        int p = PositionOf(it->second);
        if (p >= start && p != self)
            shares += Amount();
    }
    return shares;
}

// Takes back what countMyShares counted. The test for a positive count keeps shares from going
// below zero.
void TriStripper::updateShares(int self, uint16_t a, uint16_t b, int start)
{
    int64_t key = QueryKey(a, b);
    auto range = std::equal_range(m_edges.begin(), m_edges.end(), std::make_pair(key, INT_MIN),
                                  [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto it = range.first; it != range.second; ++it)
    {
        int p = PositionOf(it->second);
        GTS_Triangle& t = m_records[static_cast<size_t>(it->second)];
        if (p >= start && p != self && t.m_shares > 0)
            t.m_shares -= Amount();
    }
}

// Must run before the walk. Shares count matching edges, while neighbours are triangles with two
// common vertices whatever their direction, so a neighbour must still pass HasKey before it can
// follow.
void TriStripper::ResetTriBuffer()
{
    int n = static_cast<int>(m_records.size());
    m_edges.clear();
    m_edges.reserve(static_cast<size_t>(n) * 3);
    for (int i = 0; i < n; ++i)
    {
        GTS_Triangle& t = At(i);
        SetCorners(t, t.m_vertices[0], t.m_vertices[1], t.m_vertices[2]);
        for (int64_t key : t.m_edgeKeys)
            m_edges.emplace_back(key, m_slot[static_cast<size_t>(i)]);
    }
    std::sort(m_edges.begin(), m_edges.end());
    for (int i = 0; i < n; ++i)
    {
        GTS_Triangle& t = At(i);
        const uint16_t* c = t.m_vertices;
        t.m_shares = countMyShares(i, c[0], c[1], 0) + countMyShares(i, c[1], c[2], 0) +
                     countMyShares(i, c[2], c[0], 0);
        t.m_used = 0;
        std::fill(std::begin(t.m_neighbours), std::end(t.m_neighbours), -1);
    }

    // Neighbours share two vertices; each takes the first five in array order. Triangles meeting at a
    // vertex are found through the vertex's triangle list.
    int maxVertex = 0;
    for (const GTS_Triangle& t : m_records)
        for (uint16_t v : t.m_vertices)
            maxVertex = std::max<int>(maxVertex, v);
    // Offsets by counting: vertex v owns byVertex entries first[v] up to, but not including,
    // first[v + 1]. The size maxVertex + 2 keeps that end valid for the highest vertex.
    std::vector<int> first(static_cast<size_t>(maxVertex) + 2, 0);
    for (const GTS_Triangle& t : m_records)
        for (uint16_t v : t.m_vertices)
            ++first[static_cast<size_t>(v) + 1];
    for (size_t v = 1; v < first.size(); ++v)
        first[v] += first[v - 1];
    std::vector<int> byVertex(static_cast<size_t>(n) * 3);
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (int i = 0; i < n; ++i)
        for (uint16_t v : At(i).m_vertices)
            byVertex[static_cast<size_t>(fill[v]++)] = i;
    std::vector<int> partners;
    for (int i = 0; i < n; ++i)
    {
        partners.clear();
        for (uint16_t v : At(i).m_vertices)
            for (int k = first[v]; k < first[static_cast<size_t>(v) + 1]; ++k)
                if (byVertex[static_cast<size_t>(k)] != i)
                    partners.push_back(byVertex[static_cast<size_t>(k)]);
        // Sorting brings repeats together. A triangle met through two corners appears twice, so
        // partners 4, 7, 7, 9 make only 7 a neighbour.
        std::sort(partners.begin(), partners.end());
        int slot = 0;
        for (size_t k = 0; k < partners.size() && slot < 5;)
        {
            size_t run = k;
            while (run < partners.size() && partners[run] == partners[k])
                ++run;
            if (run - k > 1)
                At(i).m_neighbours[slot++] = m_slot[static_cast<size_t>(partners[k])];
            k = run;
        }
    }
}

// Looks for a free neighbour across the edge (a, b) and returns its position or -1. The first
// candidate with two or more shares wins; one with a single share is kept only until such a
// candidate turns up. Shares of 1, 3, 2 in list order therefore select the 3.
int TriStripper::findMeATriangle(uint16_t a, uint16_t b, int self)
{
    const GTS_Triangle& me = At(self);
    int64_t key = QueryKey(a, b);
    int best = -1;
    int bestShares = -1;
    for (int k = 0; k < 5 && me.m_neighbours[k] >= 0; ++k)
    {
        GTS_Triangle& t = m_records[static_cast<size_t>(me.m_neighbours[k])];
        if (t.m_used != 0 || t.m_shares < 1 || !HasKey(t, key))
            continue;
        int shares = t.m_shares;
        if (!(bestShares < 2 || (shares >= 2 && shares <= bestShares)))
            continue;
        // Leaves the corners as (b, a, new vertex), so m_vertices[2] is what the strip must write
        // next. A candidate that is later outdone stays turned as well.
        Orient(t, a, b);
        if (bestShares < shares)
        {
            best = me.m_neighbours[k];
            bestShares = shares;
        }
    }
    return best < 0 ? -1 : PositionOf(best);
}

// Lets the walk take exactly the successor a probe started with. It is oriented again because
// later probes may have turned it over another edge. Returns -1 if it is no neighbour or lacks the
// edge.
int TriStripper::giveMeThisTriangle(uint16_t a, uint16_t b, int self, int target)
{
    const GTS_Triangle& me = At(self);
    int id = m_slot[static_cast<size_t>(target)];
    for (int k = 0; k < 5 && me.m_neighbours[k] >= 0; ++k)
    {
        if (me.m_neighbours[k] != id)
            continue;
        GTS_Triangle& t = m_records[static_cast<size_t>(id)];
        // A remembered triangle was free and had a share when the probe found it, and nothing is
        // consumed in between, so this state means broken bookkeeping.
        if (t.m_used != 0 || t.m_shares < 1)
            KSW_FATAL("giveMeThisTriangle: Error (not sure what though!)\n");
        if (!HasKey(t, QueryKey(a, b)))
            return -1;
        Orient(t, a, b);
        return target;
    }
    return -1;
}

// Walks a strip on trial and returns its length in triangles, self included. With no neighbour it
// returns 1 and leaves last and firstSuccessor untouched. Visited triangles are marked so the
// probe cannot return to them, then freed, but their corners stay turned.
int TriStripper::GetStripLen(uint16_t a, uint16_t b, int self, bool parity, int& last, int& firstSuccessor)
{
    int n = findMeATriangle(a, b, self);
    if (n < 0)
        return 1;
    firstSuccessor = n;
    int found = 0;
    while (found < c_maxProbe && n >= 0)
    {
        GTS_Triangle& t = At(n);
        t.m_used = 1;
        s_probeList[found++] = m_slot[static_cast<size_t>(n)];
        last = n;
        if (t.m_shares < 2)
            break;
        // Alternates edges as the real walk does. Entered over (c1, c2), a triangle reads (c2, c1,
        // x) and goes on over (x, c2), corners 2 and 0; the next reads (c2, x, y) and goes on over
        // (x, y), corners 1 and 2.
        n = parity ? findMeATriangle(t.m_vertices[2], t.m_vertices[0], n)
                   : findMeATriangle(t.m_vertices[1], t.m_vertices[2], n);
        parity = !parity;
    }
    for (int k = 0; k < found; ++k)
        m_records[static_cast<size_t>(s_probeList[k])].m_used = 0;
    return found + 1;
}

// Probes from each edge of the triangle, and from both directions when winding is ignored. The
// first longest probe wins, and the triangle is left with that edge at corners 1 and 2, where a
// strip start continues. With no shares it returns 1 and leaves the corners alone.
int TriStripper::BestGetStripLen(int i, int& firstSuccessor)
{
    firstSuccessor = -1;
    GTS_Triangle& t = At(i);
    if (t.m_shares < 1)
        return 1;
    // Keeps the probes from running back into the starting triangle.
    t.m_used = 1;
    const uint16_t c0 = t.m_vertices[0], c1 = t.m_vertices[1], c2 = t.m_vertices[2];
    // The edge probed and the orientation that leaves over it.
    const uint16_t probes[6][3] = {{c0, c1, c2}, {c2, c0, c1}, {c1, c2, c0},
                                   {c0, c2, c1}, {c2, c1, c0}, {c1, c0, c2}};
    int best = 0;
    int winner = 0;
    int bestSuccessor = -1;
    for (int k = 0; k < (ignoreWinding ? 6 : 3); ++k)
    {
        int last = -1;
        int successor = -1;
        int length = GetStripLen(probes[k][1], probes[k][2], i, true, last, successor);
        if (length > best)
        {
            best = length;
            winner = k;
            bestSuccessor = successor;
        }
    }
    t.m_used = 0;
    SetCorners(t, probes[winner][0], probes[winner][1], probes[winner][2]);
    firstSuccessor = bestSuccessor;
    return best;
}

// Neighbour links and m_edges hold identities and stay valid; any position kept by a caller may
// now name another triangle.
void TriStripper::swapTriangles(int i, int j)
{
    if (i == j)
        return;
    std::swap(m_slot[static_cast<size_t>(i)], m_slot[static_cast<size_t>(j)]);
    m_position[static_cast<size_t>(m_slot[static_cast<size_t>(i)])] = i;
    m_position[static_cast<size_t>(m_slot[static_cast<size_t>(j)])] = j;
}

// Writes one triangle at p. Returns -1 if it opened its own strip of four entries, otherwise the
// number of link entries (0 to 2) put before the three corners. The caller must advance its
// counters and, after a join, the strip's length.
int TriStripper::AddSingleTriangleToBuffer(GTS_Triangle& t, uint16_t* output, int p, bool joinAllowed,
                                           int previousLength)
{
    bool written = p > 0;
    int last = written ? output[p - 1] : -1;
    int prev = p >= 2 ? output[p - 2] : -1;
    bool lastIn = written && Holds(t, last);
    bool prevIn = p >= 2 && Holds(t, prev);
    uint16_t corners[3] = {t.m_vertices[0], t.m_vertices[1], t.m_vertices[2]};
    if (lastIn)
        RotatedToStart(t, last, corners);
    else if (prevIn)
        RotatedToStart(t, prev, corners);
    SetCorners(t, corners[0], corners[1], corners[2]);

    if (!written || (!lastIn && !prevIn) || !joinAllowed)
    {
        output[p] = 3;
        std::memcpy(output + p + 1, corners, sizeof(corners));
        return -1;
    }
    // The triangle must start at an even strip position to keep its winding. After 4 entries
    // ending in L, appending L, x, y starts it at position 4; after 3 entries one more L is needed
    // to move it from 3 to 4.
    bool odd = (previousLength & 1) != 0;
    int w = p;
    if (lastIn)
    {
        if (!ignoreWinding && odd)
            output[w++] = static_cast<uint16_t>(last);
    }
    else
    {
        // Repeating the last but one vertex P gives P, L, P, which is degenerate, and the corners
        // then begin with P again. An even length needs a second copy to reach an even position.
        output[w++] = static_cast<uint16_t>(prev);
        if (!ignoreWinding && !odd)
            output[w++] = static_cast<uint16_t>(prev);
    }
    std::memcpy(output + w, corners, sizeof(corners));
    return w - p;
}

// Withdraws a written triangle from the shares of the later ones. It must follow the search for
// the triangle's successor, which needs at least one share and may have only this one.
void TriStripper::Consume(int position)
{
    GTS_Triangle& t = At(position);
    t.m_used = 1;
    if (t.m_shares <= 0)
        return;
    const uint16_t c0 = t.m_vertices[0], c1 = t.m_vertices[1], c2 = t.m_vertices[2];
    updateShares(position, c0, c1, position + 1);
    updateShares(position, c1, c2, position + 1);
    updateShares(position, c2, c0, position + 1);
}

void TriStripper::WriteSingle(int position)
{
    int previousLength = m_previousLengthPosition >= 0 ? m_output[m_previousLengthPosition] : 0;
    // A join adds at most two link entries and three corners, hence the 5: a strip of 33 entries
    // may be extended, one of 34 may not.
    bool join = gAllowTriStripDegenerates && m_previousLengthPosition >= 0 &&
                InOneWindow(previousLength, previousLength + 5);
    int extra = AddSingleTriangleToBuffer(At(position), m_output, m_p, join, previousLength);
    if (extra < 0)
    {
        m_previousLengthPosition = m_p;
        m_p += 4;
        ++m_strips;
    }
    else
    {
        m_p += extra + 3;
        m_output[m_previousLengthPosition] = static_cast<uint16_t>(previousLength + extra + 3);
    }
}

// Writes the first triangle of a strip, either as a continuation of the previous strip or behind a
// new length entry. Corners 1 and 2 must already be the edge towards the successor.
void TriStripper::WriteStripStart(const GTS_Triangle& t)
{
    const uint16_t c0 = t.m_vertices[0], c1 = t.m_vertices[1], c2 = t.m_vertices[2];
    if (gAllowTriStripDegenerates && m_p > 0 && m_previousLengthPosition >= 0)
    {
        int previous = m_output[m_previousLengthPosition];
        // The longest link below appends five entries and the successor brings at least one more,
        // so room is checked beyond the bare join.
        if (InOneWindow(previous + 2, previous + 7))
        {
            bool odd = (previous & 1) != 0;
            uint16_t last = m_output[m_p - 1];
            uint16_t prev = m_output[m_p - 2];
            int w = m_p;
            bool joined = true;
            if (last == c0)
            {
                if (!ignoreWinding && odd)
                    m_output[w++] = c0;
                for (uint16_t v : {c0, c1, c2})
                    m_output[w++] = v;
            }
            else if (last == c1)
            {
                if (!ignoreWinding && !odd)
                    m_output[w++] = c1;
                // The strip ends in c1, so the link c1, c0 passes only through degenerate
                // triangles before (c0, c1, c2) begins, at an even position when winding is kept.
                for (uint16_t v : {c1, c0, c1, c2})
                    m_output[w++] = v;
            }
            else if (prev == c0)
            {
                if (!ignoreWinding && !odd)
                    m_output[w++] = c0;
                for (uint16_t v : {c0, c0, c1, c2})
                    m_output[w++] = v;
            }
            else
                joined = false;
            if (joined)
            {
                m_lengthPosition = m_previousLengthPosition;
                // Counts the continued strip as a whole: 3 old entries and 4 appended ones give 6,
                // with seven entries written.
                m_c = previous + (w - m_p) - 1;
                m_p = w;
                // The previous strip was already counted and will be counted again when this one
                // ends.
                --m_strips;
                return;
            }
        }
    }
    m_lengthPosition = m_p;
    m_output[m_p++] = c_placeholderLength;
    m_output[m_p++] = c0;
    m_output[m_p++] = c1;
    m_output[m_p++] = c2;
    m_c = 2;
}

// Each candidate gets 5 for holding the last written vertex and 1 for the one before it; those
// with neither are skipped. Every corner shared with another candidate adds 1, which favours
// crowded spots.
bool TriStripper::ChooseByProximity(int first, int target, bool onlyWithoutShares, bool countPrevious)
{
    int n = static_cast<int>(m_records.size());
    int last = m_p > 0 ? m_output[m_p - 1] : -1;
    int prev = countPrevious && m_p >= 2 ? m_output[m_p - 2] : -1;
    int best = 0;
    for (int j = first; j < n; ++j)
    {
        const GTS_Triangle& t = At(j);
        if (onlyWithoutShares && t.m_shares > 0)
            continue;
        int score = (last >= 0 && Holds(t, last) ? 5 : 0) + (prev >= 0 && Holds(t, prev) ? 1 : 0);
        if (score <= 0)
            continue;
        for (int k = first; k < n; ++k)
        {
            const GTS_Triangle& other = At(k);
            if (k == j || (onlyWithoutShares && other.m_shares > 0))
                continue;
            for (uint16_t v : t.m_vertices)
                if (Holds(other, v))
                    ++score;
        }
        if (score > best)
        {
            best = score;
            // Swapping during the scan loses no candidate: what moves from target to j has already
            // been scored.
            swapTriangles(j, target);
        }
    }
    return best > 0;
}

// Writes each record once, at position i, and returns a new[] array that the caller owns. Expects
// at least one record and a completed ResetTriBuffer.
uint16_t* TriStripper::GenTriStrip_OptimiseAlgorithm01(int* entryCount, int* stripCount, int mode)
{
    int n = static_cast<int>(m_records.size());
    // A triangle adds at most five entries, as a single or a strip start with a two-entry link, so
    // six per triangle is enough.
    std::vector<uint16_t> work(static_cast<size_t>(n) * 6 + 8);
    m_output = work.data();
    m_p = 0;
    m_lengthPosition = -1;
    m_previousLengthPosition = -1;
    m_c = 0;
    m_strips = 0;
    bool inStrip = false;

    for (int i = 0; i < n;)
    {
        bool joinedNext = false;
        if (inStrip)
        {
            GTS_Triangle& t = At(i);
            int successor = -1;
            if (t.m_shares > 0)
            {
                // The last output entry and this triangle's new vertex form the edge to leave by.
                // The parity of m_c gives their order, which matters when winding is kept.
                uint16_t last = m_output[m_p - 1];
                successor = (m_c & 1) != 0 ? findMeATriangle(last, t.m_vertices[2], i)
                                           : findMeATriangle(t.m_vertices[2], last, i);
                // Drops the successor once the vertex about to be written is the 110th: m_c = 108
                // means 109 are already there.
                if (successor >= 0 && m_c + 2 >= c_maxStripLength)
                    successor = -1;
            }
            if (successor >= 0)
            {
                ++m_c;
                swapTriangles(successor, i + 1);
                m_output[m_p++] = t.m_vertices[2];
            }
            else
            {
                m_output[m_p++] = t.m_vertices[2];
                // Tries to hang one loose triangle on the end of the strip. ChooseByProximity
                // accepts only triangles holding the last vertex here, so with winding ignored no
                // link entry is needed and the length grows by exactly three.
                if (mode == 1 && gAllowTriStripDegenerates && ignoreWinding &&
                    InOneWindow(m_c + 2, m_c + 5) && i + 1 < n &&
                    ChooseByProximity(i + 1, i + 1, true, false))
                {
                    int extra = AddSingleTriangleToBuffer(At(i + 1), m_output, m_p, true, m_c + 2);
                    m_p += extra + 3;
                    m_c += extra + 3;
                    joinedNext = true;
                }
                m_output[m_lengthPosition] = static_cast<uint16_t>(m_c + 2);
                ++m_strips;
                inStrip = false;
                m_previousLengthPosition = m_lengthPosition;
            }
        }
        else if (i == n - 1)
            WriteSingle(i);
        else
        {
            // Strips start among the triangles with the fewest remaining shares, which would
            // otherwise be the first to end up isolated. Those with none wait until no shares are
            // left.
            int least = INT_MAX;
            for (int j = i; j < n; ++j)
                if (At(j).m_shares > 0 && At(j).m_shares < least)
                    least = At(j).m_shares;
            if (least == INT_MAX)
            {
                // Only isolated triangles remain, so the one closest to the end of the output goes
                // next, which improves the chance of a join.
                if (m_p > 0)
                    ChooseByProximity(i, i, false, true);
                WriteSingle(i);
            }
            else
            {
                int winner = -1;
                int winnerScore = 0;
                int remembered = -1;
                uint16_t winnerCorners[3] = {};
                for (int j = i; j < n; ++j)
                {
                    if (At(j).m_shares != least)
                        continue;
                    int successor = -1;
                    int length = BestGetStripLen(j, successor);
                    const GTS_Triangle& t = At(j);
                    // Touching the last vertex is worth slightly more than two triangles of
                    // length: 10 * 4 + 21 = 61 beats a length of 6 with no contact, 60.
                    int score = 10 * length + (m_p > 0 && Holds(t, m_output[m_p - 1]) ? 21 : 0) +
                                (m_p >= 2 && Holds(t, m_output[m_p - 2]) ? 11 : 0);
                    if (winner < 0 || score > winnerScore)
                    {
                        // Winner and successor are kept by identity because positions move, and
                        // the corners are copied because probing later triangles may turn this
                        // one.
                        winner = m_slot[static_cast<size_t>(j)];
                        winnerScore = score;
                        std::memcpy(winnerCorners, t.m_vertices, sizeof(winnerCorners));
                        remembered = successor >= 0 ? m_slot[static_cast<size_t>(successor)] : -1;
                    }
                }
                swapTriangles(PositionOf(winner), i);
                SetCorners(At(i), winnerCorners[0], winnerCorners[1], winnerCorners[2]);

                // Start from whichever end of the strip grows longer.
                int ignored = -1;
                BestGetStripLen(i, ignored);
                GTS_Triangle saved = At(i);
                int far = -1;
                int farSuccessor = -1;
                int forward =
                    GetStripLen(saved.m_vertices[1], saved.m_vertices[2], i, true, far, farSuccessor);
                // Tries the strip from its far end too. The far triangle moves to position i for
                // the probe and stays there only if its strip is strictly longer.
                if (far >= 0)
                {
                    swapTriangles(far, i);
                    int fromFar = -1;
                    int backward = BestGetStripLen(i, fromFar);
                    if (forward < backward)
                        remembered = fromFar >= 0 ? m_slot[static_cast<size_t>(fromFar)] : -1;
                    else
                    {
                        // The same swap undoes itself. The saved corners must come back as well,
                        // since the backward probe may have turned the triangle.
                        swapTriangles(far, i);
                        GTS_Triangle& restored = At(i);
                        SetCorners(restored, saved.m_vertices[0], saved.m_vertices[1], saved.m_vertices[2]);
                        BestGetStripLen(i, ignored);
                    }
                }

                const GTS_Triangle& t = At(i);
                int successor = remembered >= 0 ? giveMeThisTriangle(t.m_vertices[1], t.m_vertices[2], i,
                                                                     PositionOf(remembered))
                                                : findMeATriangle(t.m_vertices[1], t.m_vertices[2], i);
                // A triangle can have shares and still find no successor, as only five neighbours
                // are kept.
                if (successor < 0)
                    WriteSingle(i);
                else
                {
                    swapTriangles(successor, i + 1);
                    inStrip = true;
                    WriteStripStart(At(i));
                }
            }
        }
        // The successor already sits at i + 1, so the next pass continues the strip with it.
        Consume(i);
        ++i;
        if (joinedNext)
        {
            Consume(i);
            ++i;
        }
    }

    // Longest strips first.
    std::vector<int> starts;
    // Steps from length entry to length entry. No placeholder is left, since a strip only stays
    // open while a successor waits at i + 1.
    for (int at = 0; at < m_p; at += m_output[at] + 1)
        starts.push_back(at);
    if (starts.size() >= 2)
        for (size_t a = 0; a < starts.size(); ++a)
            for (size_t b = a + 1; b < starts.size(); ++b)
                if (m_output[starts[a]] < m_output[starts[b]])
                    std::swap(starts[a], starts[b]);
    auto* result = new uint16_t[static_cast<size_t>(m_p)];
    int w = 0;
    for (int at : starts)
    {
        int size = m_output[at] + 1;
        std::memcpy(result + w, m_output + at, static_cast<size_t>(size) * sizeof(uint16_t));
        w += size;
    }
    *entryCount = m_p;
    *stripCount = m_strips;
    m_output = nullptr;
    return result;
}

// Expands list or strips into records, sorted so that the walk starts from a fixed order.
// SetCorners builds keys here, so the winding flag must already be set.
void UnpackTriangles(bool strips, int count, const uint16_t* entries, const int32_t* vertexMap,
                     std::vector<GTS_Triangle>& records)
{
    auto add = [&](uint16_t a, uint16_t b, uint16_t c)
    {
        if (a == b || b == c || a == c)
            return;
        // Also drops triangles that collapse once the map is applied, such as vertices 3 and 8
        // both mapped to 5.
        if (vertexMap != nullptr &&
            (vertexMap[a] == vertexMap[b] || vertexMap[b] == vertexMap[c] || vertexMap[a] == vertexMap[c]))
            return;
        // Smallest index first, cyclic order kept.
        GTS_Triangle t{};
        // Rotation only, so winding survives: (5, 2, 9) becomes (2, 9, 5) and (5, 9, 2) becomes
        // (2, 5, 9).
        if (a < b && a < c)
            SetCorners(t, a, b, c);
        else if (b < c)
            SetCorners(t, b, c, a);
        else
            SetCorners(t, c, a, b);
        records.push_back(t);
    };
    if (strips)
    {
        for (int at = 0; at < count;)
        {
            int length = entries[at];
            ++at;
            // Cuts a length that reaches past the array down to the entries left.
            length = std::min(length, count - at);
            const uint16_t* s = entries + at;
            for (int j = 0; j + 2 < length; ++j)
                if ((j & 1) == 0)
                    add(s[j], s[j + 1], s[j + 2]);
                else
                    add(s[j + 1], s[j], s[j + 2]);
            at += length;
        }
    }
    else
        for (int j = 0; j + 2 < count; j += 3)
            add(entries[j], entries[j + 1], entries[j + 2]);

    // Ascending by (first, smaller other, larger other), as the exchange sort leaves them; equal
    // triangles only need the exchange sort itself for their relative order.
    std::vector<GTS_Triangle> original = records;
    std::sort(records.begin(), records.end(), LessByCorners);
    bool equalKeys = false;
    // In a sorted array, a record that is not less than its successor is equal to it.
    for (size_t k = 1; k < records.size() && !equalKeys; ++k)
        equalKeys = !LessByCorners(records[k - 1], records[k]);
    if (equalKeys)
    {
        records = std::move(original);
        for (size_t i = 0; i < records.size(); ++i)
            for (size_t j = i + 1; j < records.size(); ++j)
                if (LessByCorners(records[j], records[i]))
                    std::swap(records[i], records[j]);
    }
}

} // namespace

int GenTriStripVersion()
{
    static const int s_version = []
    {
        // Skips the colon and the blank after it; atoi stops at the next non-digit, giving 21 for
        // the string above.
        const char* colon = std::strchr(GenTriStrip_BuildVersion, ':');
        return colon != nullptr ? std::atoi(colon + 2) : 0;
    }();
    return s_version;
}

// Replaces type and count with those of the result, always strips, and leaves the entries
// unchanged. The returned new[] array belongs to the caller.
uint16_t* GenTriStrip_Optimise(spFaceSet::PrimitiveType* type, int* count, const uint16_t* entries,
                               bool keepWinding, bool allowDegenerates, const int32_t* vertexMap)
{
    gAllowTriStripDegenerates = allowDegenerates;
    ignoreWinding = !keepWinding;
    kswPerformanceManagerWarning(
        "GenTriStrip_Optimise() shouldn't be called realtime (and doesn't exist in RETAIL!)");
    if (*type != spFaceSet::TriangleList && *type != spFaceSet::TriangleStrip)
        KSW_FATAL("GenTriStrip_Optimise() -- unknown primitive type");

    std::vector<GTS_Triangle> records;
    UnpackTriangles(*type == spFaceSet::TriangleStrip, *count, entries, vertexMap, records);

    int entryCount = 0;
    int stripCount = 0;
    uint16_t* result = nullptr;
    // With no real triangles the caller still gets an array to delete, with a count of 0 and no
    // meaningful content.
    if (records.empty())
        result = new uint16_t[1];
    else
    {
        TriStripper stripper(records);
        stripper.ResetTriBuffer();
        result = stripper.GenTriStrip_OptimiseAlgorithm01(&entryCount, &stripCount, allowDegenerates ? 1 : 0);
    }
    *type = spFaceSet::TriangleStrip;
    *count = entryCount;
    return result;
}
