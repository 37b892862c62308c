#pragma once
// Falling glass. A break hands its loose polygons to a pooled pane, which turns them into tumbling
// shards (a kinematic body each) and small triangles that flutter down as three-particle springs
// (splinters), runs them for a few seconds against the floor under the window, draws them lit by the
// scene light and gives everything back to fixed pools. The pane's static entry points also start
// the breaking of a glass leaf of the world BSP (OV_ShatterProcess.cpp).

#include "game/incidentals/OV_GlassGeometry.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_PhysicsKinematicBody.h"
#include "render/device/SP_RenderDevice.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGlassPanelSet;
class spSurfaceProperties;
class spTexture;
class spxGBSPLeaf;
class spxGBSPTree;

// A fixed pool: a count, a used flag per element and the elements, made once. Taking an element
// does not construct it again; its taker sets what it uses.
template <typename T>
class ovFixedAllocator_NoInitialise
{
public:
    explicit ovFixedAllocator_NoInitialise(int count) : m_count(count), m_used(new uint8_t[count]()), m_elements(new T[count]) {}
    ~ovFixedAllocator_NoInitialise()
    {
        delete[] m_elements;
        delete[] m_used;
    }
    ovFixedAllocator_NoInitialise(const ovFixedAllocator_NoInitialise&) = delete;
    ovFixedAllocator_NoInitialise& operator=(const ovFixedAllocator_NoInitialise&) = delete;

    // The first free element, marked used; null when all are used.
    T* Allocate()
    {
        for (int i = 0; i < m_count; ++i)
            if (m_used[i] == 0)
            {
                m_used[i] = 1;
                return &m_elements[i];
            }
        return nullptr;
    }
    // Marks the element free; nothing for one not of the pool.
    void Free(T* element)
    {
        if (element != nullptr && element >= m_elements && element < m_elements + m_count)
            m_used[element - m_elements] = 0;
    }
    int GetCount() const { return m_count; }
    int GetUsedCount() const
    {
        int used = 0;
        for (int i = 0; i < m_count; ++i)
            used += m_used[i] != 0 ? 1 : 0;
        return used;
    }

private:
    int m_count;
    uint8_t* m_used;
    T* m_elements;
};

// A rigid piece of falling glass; its vertices are local to its body (local X is its face normal).
class ovGlassShard
{
public:
    static constexpr int c_maxVertices = 7;

    ovGlassShard();

    spPrimitiveVertex m_vertices[c_maxVertices]; // a strip
    int32_t m_vertexCount;
    float m_radius;   // of the farthest vertex from the body's origin
    int32_t m_delay;  // steps to wait before falling
    spTexture* m_texture;
    spColor m_colour;
    plPhysicsKinematicBody m_body;
    int32_t m_landed; // 1 after its one bounce
};

// A small triangle falling as three particles held by springs; world positions.
class ovGlassSplinter
{
public:
    ovGlassSplinter();

    spPrimitiveVertex m_vertices[3];
    spTexture* m_texture;
    spColor m_colour;
    mlVector3D m_velocities[3];
    mlVector3D m_springForces[3]; // of the edges 0-1, 1-2 and 2-0 in the last step
    float m_restLengths[3];
    int32_t m_resting;
};

extern ovFixedAllocator_NoInitialise<ovGlassShard> g_ovGlassShardAllocator;
extern ovFixedAllocator_NoInitialise<ovGlassSplinter> g_ovGlassSplinterAllocator;
// Whether shards and splinters are drawn; both on.
extern uint8_t g_ovRenderShards;
extern uint8_t g_ovRenderSplinters;

class ovShatteredPane : public ovScheduledObject
{
public:
    static constexpr int c_maxSplinters = 16;
    static constexpr int c_maxShards = 32;
    static constexpr int c_splinterOffers = 20;

    ovShatteredPane();
    // Gives back what it still holds.
    ~ovShatteredPane() override;

    static ovScheduledObject* CreationMethod();

    // Begins a free pane of the archive with the polygons; nothing without one.
    static void Occur(const ovRealTimeProcessingPoly* polygons, int count, const spSurfaceProperties* surface,
                      const mlVector3D& point, const mlVector3D& velocity, float scatter, bool split);
    // Breaks the glass leaf round the point (and the leaves of its pane near it, with a panel set).
    static void Occur(spxGBSPLeaf& leaf, spxGBSPTree& tree, const mlVector3D& point, const mlVector3D& velocity,
                      float scatter, ovGlassPanelSet* panelSet);
    // Strong glass does not break: three secondary crack sets start from the point.
    static void OccurStrongGlass(spxGBSPLeaf& leaf, spxGBSPTree& tree, const mlVector3D& point);

    // Finds the floor under the window, then makes shards and splinters of the polygons; with split
    // set, polygons larger than 0.125 are cut into sectors first.
    void Begin(const ovRealTimeProcessingPoly* polygons, int count, const spSurfaceProperties* surface,
               const mlVector3D& point, const mlVector3D& velocity, float scatter, bool split);
    // One step; the pane ends after 2.5 seconds, 5 when it made splinters.
    void Update() override;
    void Render() override;
    // Gives back every shard and splinter, then ends.
    void End() override;

    int GetShardCount() const { return m_shardCount; }
    int GetSplinterCount() const { return m_splinterCount; }
    const ovGlassShard* GetShard(int i) const { return m_shards[i]; }
    const ovGlassSplinter* GetSplinter(int i) const { return m_splinters[i]; }
    float GetAge() const { return m_age; }
    const mlVector4D& GetGround() const { return m_ground; }
    const mlVector3D& GetPushDirection() const { return m_pushDirection; }

private:
    void AddShard(const ovRealTimeProcessingPoly& polygon, const mlVector3D& point, const mlVector3D& velocity,
                  float scatter, const spSurfaceProperties* surface);
    void AddSplinter(const ovRealTimeProcessingPoly& polygon, const mlVector3D& point, const mlVector3D& velocity,
                     float scatter, const spSurfaceProperties* surface);
    void SplitAndAddPoly(const ovRealTimeProcessingPoly& polygon, const mlVector3D& point, const mlVector3D& velocity,
                         float scatter, const spSurfaceProperties* surface, int depth);
    void UpdateShards();
    void UpdateSplinters();
    void RenderShards();
    void RenderSplinters();
    void ReleaseShards();
    void ReleaseSplinters();
    // The packed colour of a face of the normal in the element's colour.
    uint32_t Shade(const mlVector3D& normal, const spColor& colour, uint32_t alpha) const;

    ovGlassSplinter* m_splinters[c_maxSplinters];
    ovGlassShard* m_shards[c_maxShards];
    int32_t m_splinterCount;
    int32_t m_shardCount;
    mlVector4D m_ground;
    float m_age;
    mlVector3D m_pushDirection;
    mlVector3D m_lightDirection; // of the frame being drawn
};
