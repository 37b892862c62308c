#pragma once
// The Zivuvod brothers' arena about the reactor core: two decks divided into 45-degree sectors
// (segments) counted about the core's vertical axis from a fixed start ray. The upper deck, run by
// the short brother, uses segments 0 to 6 on two rings and never crosses between 6 and 0; the lower
// deck, a platform at the core's foot run by the tall brother, uses all eight segments on one ring and
// wraps. Positions on the decks turn into world points, queues of positions to run through, and
// four-point Bezier run curves from the body to the next position.

#include "support/ML_Vector.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

class ovActorBase;
class ovBezierCurve;

// One position on a deck.
struct ovCorePositionData
{
    // Upper deck 0 to 6, lower deck 0 to 7.
    int32_t m_segment = 0;
    // 0 inner, 1 outer; the lower deck always 0.
    int32_t m_ring = 0;
};

inline bool operator==(const ovCorePositionData& a, const ovCorePositionData& b)
{
    return a.m_segment == b.m_segment && a.m_ring == b.m_ring;
}

// Taken from the front, pushed at the back: a ring of fixed room, so a brother's runs never touch the
// heap. A path round a deck holds at most eight positions; a push into a full ring is dropped.
class ovCorePositionQueue
{
public:
    static constexpr size_t c_capacity = 16;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ovCorePositionData;
        using difference_type = std::ptrdiff_t;
        using pointer = const ovCorePositionData*;
        using reference = const ovCorePositionData&;

        const_iterator(const ovCorePositionQueue* queue, size_t index) : m_queue(queue), m_index(index) {}
        reference operator*() const { return (*m_queue)[m_index]; }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        const ovCorePositionQueue* m_queue;
        size_t m_index;
    };

    ovCorePositionQueue() = default;
    ovCorePositionQueue(std::initializer_list<ovCorePositionData> entries) { assign(entries); }

    bool empty() const { return m_count == 0; }
    size_t size() const { return m_count; }
    void clear()
    {
        m_first = 0;
        m_count = 0;
    }
    void push_back(const ovCorePositionData& entry)
    {
        if (m_count == c_capacity)
            return;
        m_entries[(m_first + m_count) % c_capacity] = entry;
        ++m_count;
    }
    // Nothing on an empty queue.
    void pop_front()
    {
        if (m_count == 0)
            return;
        m_first = (m_first + 1) % c_capacity;
        --m_count;
    }
    // The front and back of an empty queue are the first slot's stale entry.
    const ovCorePositionData& front() const { return m_entries[m_first]; }
    const ovCorePositionData& back() const { return (*this)[m_count == 0 ? 0 : m_count - 1]; }
    const ovCorePositionData& operator[](size_t i) const { return m_entries[(m_first + i) % c_capacity]; }
    void assign(size_t count, const ovCorePositionData& entry)
    {
        clear();
        for (size_t i = 0; i < count; ++i)
            push_back(entry);
    }
    void assign(std::initializer_list<ovCorePositionData> entries)
    {
        clear();
        for (const ovCorePositionData& entry : entries)
            push_back(entry);
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_count}; }

private:
    ovCorePositionData m_entries[c_capacity] = {};
    size_t m_first = 0;
    size_t m_count = 0;
};

class ovReactorCore
{
public:
    ovReactorCore() = delete;

    enum Deck : int32_t
    {
        Deck_Lower = 0,
        Deck_Upper = 1,
    };

    static const mlVector3D MidPoint;
    // Fixes the direction of segment 0 from the mid point (in the ground plane).
    static const mlVector3D StartRay;
    static constexpr float DeckHeight[2] = {-9.1f, 6.1f};
    // Lower-deck stopping points and curve middles (the first values only are used).
    static constexpr float PlatformRadius[2] = {8.85f, 18.0f};
    static constexpr float PlatformRadius2[2] = {9.35f, 19.5f};
    // Upper-deck stopping points, by ring.
    static constexpr float DestRadiusUpper[2] = {18.0f, 22.7f};
    // Upper-deck curve handles, [from ring][to ring].
    static constexpr float Tangent1RadiusUpper[2][2] = {{20.0f, 25.25f}, {24.0f, 25.25f}};
    static constexpr float Tangent2RadiusUpper[2][2] = {{20.0f, 25.5f}, {27.5f, 25.25f}};
    // A player within this squared ground distance of the axis is run round on the outer ring.
    static constexpr float c_outerRingDistanceSquared = 400.0f;
    static constexpr int32_t c_segmentCount = 8;
    static constexpr int32_t c_upperSegmentCount = 7;

    // The point at the radius from the mid point along the start ray turned by 45 degrees a segment
    // (a fractional segment lies between two), at the height.
    static mlVector3D RingPoint(float segment, float radius, float height);

    // The first player's segment in [0, 8) about the axis from the start ray; 0 without a player
    // or with the player on the axis. Callers round it by adding 0.5 and truncating, which gives 8
    // just below the start ray.
    static float PlayerSegmentReal();
    // PlayerSegmentReal rounded so; -1 without a player.
    static int32_t PlayerSegment();

    // The upper-deck path from one position to the next, the first entry one segment past from and
    // the last to's segment; from the player's segment on, the ring is the outer one when the player
    // stands within 20 units of the axis, else the inner one. Empty for equal segments.
    static void InitialiseQueueUpper(const ovCorePositionData& from, const ovCorePositionData& to,
                                     ovCorePositionQueue& queue);
    // The lower-deck path on ring 0: the short way without wrapping for segments less than 5 apart,
    // else the long way through the wrap between 7 and 0. Empty for equal segments.
    static void InitialiseQueueLower(const ovCorePositionData& from, const ovCorePositionData& to,
                                     ovCorePositionQueue& queue);
    // The run curve from the actor to to's stopping point on the upper deck; true when the actor must
    // first turn on the spot towards the curve's second point.
    static bool CreateCurveUpper(ovActorBase& actor, ovBezierCurve& curve, const ovCorePositionData& from,
                                 const ovCorePositionData& to);
    // The same on the lower deck.
    static bool CreateCurveLower(ovActorBase& actor, ovBezierCurve& curve, const ovCorePositionData& from,
                                 const ovCorePositionData& to);
};
