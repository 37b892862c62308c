// library: orv_physics
// The collision manager's step. BM_CollisionManagerTick runs a few hundred moving spheres on the
// manager's own pair lists beside its reference, BM_AllPairsSphereOverlap, a plain all-pairs overlap loop
// over the same spheres.
//
// BM_CollisionStep runs one step for N = 100, 300, 1000 and 3000 moving spheres and boxes at constant
// density, in an open square and in a corridor 10 wide, with the sweep-and-prune broad phase (pool of
// 15000 records, as the game starts it) and with the all-pairs path of the own pair lists (pool of every
// pair). Counters: ms per step, records (pairs in use), pool, refused (records refused per step).
// BM_CollisionStepScaling, run last, reports time(3000) / time(300) for each layout and broad phase. The
// all-pairs pool for 3000 entities (4,498,500 pairs) does not fit the heap's largest block, so that case
// reports itself skipped and its ratio is time(1000) / time(300) instead ("ratio_1000_300").

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionPair.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneGridBuilder.h"
#include "physics/PL_CollisionSceneHeightMapData.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "physics/PL_SweepAndPrune.h"
#include "tests/physics/PL_TestParticle.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

// The code times collision work in three groups: steps of the collision manager, queries on
// gridded terrain, and queries on quad trees, with query timings paired with a plain scan fed the
// same inputs. The step cases share one process-wide manager, so they set g_plUseSweepAndPrune,
// call Startup, add a material and entities, tick, read counters, call Shutdown and put the flag
// back to true. BM_CollisionStep leaves its times in s_msPerStep for BM_CollisionStepScaling,
// which must therefore run after it. Terrains are built on first use, ahead of the timed loop, and
// stay in function statics for later cases.
constexpr int c_sphereCount = 200;
constexpr float c_step = 1.0f / 30.0f;

// A small deterministic generator so every run sees the same spheres.
class Values
{
public:
    float Next()
    {
        // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus, so m_state
        // must stay a 32-bit unsigned type.
        m_state = m_state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^24 gives [0, 1), which is stretched
        // to [-1, 1). From the seed 12345 the first state is 87628868, shifted to 342300, so the
        // first value returned is about -0.959.
        return static_cast<float>(m_state >> 8) / 16777216.0f * 2.0f - 1.0f;
    }

private:
    uint32_t m_state = 12345u;
};

struct Sphere
{
    mlVector3D position;
    mlVector3D velocity;
};

// A new Values starts from the fixed seed on each call, so the manager's benchmark and its
// all-pairs reference begin with identical spheres: centres within 10 of the origin in x and y, z
// zero, and speeds up to 2 per axis.
std::vector<Sphere> Spheres()
{
    Values values;
    std::vector<Sphere> spheres(c_sphereCount);
    for (Sphere& sphere : spheres)
    {
        sphere.position = mlVector3D(values.Next() * 10.0f, values.Next() * 10.0f, 0.0f);
        sphere.velocity = mlVector3D(values.Next() * 2.0f, values.Next() * 2.0f, 0.0f);
    }
    return spheres;
}

// The bodies bounce inside a rectangle so the crowd stays together over many iterations.
void KeepInside(plPhysicsKinematicParticle& particle, float halfX, float halfY)
{
    mlVector3D position = particle.GetPosition();
    mlVector3D velocity = particle.GetVelocity();
    // The velocity is turned only while it points outward. At halfX = 10, a body at x = 10.08
    // moving at +1.5 is turned to -1.5; if it is still at 10.03 one step later it is left alone,
    // because a second turn would send it out again. The position is never clamped.
    if ((position.x > halfX && velocity.x > 0.0f) || (position.x < -halfX && velocity.x < 0.0f))
    {
        velocity.x = -velocity.x;
    }
    if ((position.y > halfY && velocity.y > 0.0f) || (position.y < -halfY && velocity.y < 0.0f))
    {
        velocity.y = -velocity.y;
    }
    particle.SetVelocity(velocity);
}

void BM_CollisionManagerTick(benchmark::State& state)
{
    // The flag is set before Startup and put back after Shutdown, so it does not change while a
    // manager is alive. Benchmarks that follow expect to find it true unless they set it
    // themselves.
    g_plUseSweepAndPrune = false;
    // 200 spheres make 200 * 199 / 2 = 19,900 pairs, so the pool of 20,000 has room for all of
    // them. Raising c_sphereCount to 201 gives 20,100 and calls for a larger pool.
    plCollisionManager::Startup(3000, 20000, 1000, 50);
    plCollisionManager::SetPairPassCount(1);
    plCollisionManager::SetMaxSceneFacesPassCount(6);
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("ball");
    // The manager is given the addresses of particles and models. A deque keeps its elements in
    // place while it grows at the end; a vector could move them and leave those addresses
    // dangling. Both deques also outlive the Shutdown call below.
    std::deque<plTestParticle> particles;
    std::deque<plCollisionModelSphere> models;
    for (const Sphere& sphere : Spheres())
    {
        plPhysicsKinematicParticle& particle = particles.emplace_back();
        particle.SetPosition(sphere.position);
        particle.SetVelocity(sphere.velocity);
        plCollisionModelSphere& model = models.emplace_back(mlVector3DZero, 0.5f);
        plCollisionManager::CreateCollisionEntity(&particle, &model, material);
    }
    for (auto _ : state)
    {
        for (plPhysicsKinematicParticle& particle : particles)
        {
            // Turning comes before moving, and the manager ticks after all the bodies have moved,
            // so one step works on one consistent set of positions.
            KeepInside(particle, 10.0f, 10.0f);
            particle.Tick(c_step);
        }
        plCollisionManager::Tick(c_step);
    }
    // The count is read while the manager still runs, and shows the pairs in use after the last
    // step rather than an average.
    state.counters["pairs"] = static_cast<double>(plCollisionManager::GetPairCount());
    plCollisionManager::Shutdown();
    g_plUseSweepAndPrune = true;
}
BENCHMARK(BM_CollisionManagerTick);

void BM_AllPairsSphereOverlap(benchmark::State& state)
{
    std::vector<Sphere> spheres = Spheres();
    for (auto _ : state)
    {
        int overlaps = 0;
        for (Sphere& sphere : spheres)
        {
            sphere.position += sphere.velocity * c_step;
        }
        // j starts at i + 1, so a pair is tested once and a sphere never against itself. The work
        // is 19,900 tests per iteration wherever the spheres have drifted, since nothing ends the
        // loops early.
        for (int i = 0; i < c_sphereCount; ++i)
        {
            for (int j = i + 1; j < c_sphereCount; ++j)
            {
                const mlVector3D d = spheres[i].position - spheres[j].position;
                // The product of d with itself is the squared distance, compared with (0.5 + 0.5)²
                // = 1 to match the 0.5 radius of the manager's spheres without a square root.
                overlaps += d * d < 1.0f ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(overlaps);
    }
}
BENCHMARK(BM_AllPairsSphereOverlap);

// The scaling family.
constexpr int c_gameEntities = 3000;
constexpr int c_gamePairs = 15000;
constexpr int c_gameEvents = 1000;
constexpr int c_gameMaterials = 50;
// This is the area for one body, equal to a 5 by 5 square. 300 bodies get 7,500: an open square
// about 86.6 on a side, or a corridor 750 long.
constexpr float c_areaPerEntity = 25.0f;
constexpr float c_corridorWidth = 10.0f;
constexpr int c_warmUpSteps = 10;
// One pool block of the heap holds at most this many bytes.
constexpr double c_largestBlock = 134217728.0;

// The values serve three uses: benchmark argument, first index of s_msPerStep, and index of the
// layout names in BM_CollisionStepScaling. They have to stay 0 and 1 unless all three change.
enum Layout
{
    Layout_Open = 0,
    Layout_Corridor = 1,
};

// The positions matter as well as the sizes: BM_CollisionStepScaling reads index 1 as 300, 2 as
// 1000 and 3 as 3000, and both s_msPerStep and SizeIndex assume four entries.
const int c_sizes[] = {100, 300, 1000, 3000};

// ms per step of the last run, by layout, broad phase (0 all-pairs, 1 sweep-and-prune) and size index.
double s_msPerStep[2][2][4] = {};

// Gives the slot of a body count in s_msPerStep, or -1 for a count not in c_sizes; the caller then
// stores no time but still reports its counters.
int SizeIndex(int count)
{
    for (int i = 0; i < 4; ++i)
    {
        if (c_sizes[i] == count)
        {
            return i;
        }
    }
    return -1;
}

void BM_CollisionStep(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Layout layout = static_cast<Layout>(state.range(1));
    const bool sweepAndPrune = state.range(2) != 0;
    // Starting with 0.5 makes the whole product a double. For 1000 bodies it gives 499,500 pairs,
    // and the limit below is passed once a record is larger than about 268 bytes; for 3000 bodies
    // about 29 bytes are enough.
    const double allPairs = 0.5 * count * (count - 1);
    const int pairPool = sweepAndPrune ? c_gamePairs : static_cast<int>(allPairs);
    if (!sweepAndPrune && allPairs * sizeof(plCollisionPair) > c_largestBlock)
    {
        state.SkipWithError("the all-pairs pool does not fit the heap's largest block");
        // Leaving here is possible without clean-up because neither the flag nor the manager has
        // been touched. The slot in s_msPerStep stays 0, which the scaling report takes as not
        // measured.
        return;
    }

    g_plUseSweepAndPrune = sweepAndPrune;
    // The entity capacity does not drop below 3000, so small cases start the manager with the same
    // entity limit as the largest one and differ in the bodies actually created.
    plCollisionManager::Startup(count > c_gameEntities ? count : c_gameEntities, pairPool, c_gameEvents,
                                c_gameMaterials);
    plCollisionManager::SetPairPassCount(1);
    plCollisionManager::SetMaxSceneFacesPassCount(6);
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("body");

    // Constant density: the area grows with the count; the corridor keeps its width.
    const float area = c_areaPerEntity * static_cast<float>(count);
    // Worked through for 3000 bodies, the area is 75,000: the open square gets a half side of
    // about 136.9, while the corridor gets halfX = 3750 and halfY = 5. The corridor thus grows
    // along x alone.
    const float halfX = layout == Layout_Open ? 0.5f * std::sqrt(area) : 0.5f * area / c_corridorWidth;
    const float halfY = layout == Layout_Open ? halfX : 0.5f * c_corridorWidth;
    Values values;
    std::deque<plTestParticle> particles;
    std::deque<plCollisionModelSphere> spheres;
    std::deque<plCollisionModelBox> boxes;
    for (int i = 0; i < count; ++i)
    {
        plPhysicsKinematicParticle& particle = particles.emplace_back();
        particle.SetPosition(mlVector3D(values.Next() * halfX, values.Next() * halfY, 0.0f));
        particle.SetVelocity(mlVector3D(values.Next() * 2.0f, values.Next() * 2.0f, 0.0f));
        plCollisionModel* model = nullptr;
        // Even indices become spheres and odd ones boxes, so an even count is split in half. The
        // deques hold the models in place, as the manager is given their addresses.
        if ((i & 1) == 0)
        {
            model = &spheres.emplace_back(mlVector3DZero, 0.5f);
        }
        else
        {
            model = &boxes.emplace_back(mlVector3D(-0.4f, -0.4f, -0.4f), mlVector3D(0.4f, 0.4f, 0.4f));
        }
        plCollisionManager::CreateCollisionEntity(&particle, model, material);
    }
    // Warm-up and measured steps run through this one lambda, so both do the same work. It
    // captures by reference and must not outlive the particles.
    auto step = [&]
    {
        for (plPhysicsKinematicParticle& particle : particles)
        {
            KeepInside(particle, halfX, halfY);
            particle.Tick(c_step);
        }
        plCollisionManager::Tick(c_step);
    };
    // These steps come before the overflow baseline and the clock, so the work of the first steps
    // after creating the entities is left out of the results.
    for (int i = 0; i < c_warmUpSteps; ++i)
    {
        step();
    }

    // The manager's refusal count is cumulative. Subtracting this baseline leaves the refusals of
    // the measured steps, which are then divided by the number of steps.
    const int refusedBefore = plCollisionManager::GetPairOverflowCount();
    int mostRecords = 0;
    // The loop is timed here as well as by the library, because BM_CollisionStepScaling needs the
    // result as a plain number in s_msPerStep.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        step();
        const int records = plCollisionManager::GetPairCount();
        // The records counter reports the peak over the measured steps, which shows how near the
        // pool came to being full.
        mostRecords = records > mostRecords ? records : mostRecords;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double steps = static_cast<double>(state.iterations());
    const double msPerStep = 1000.0 * seconds / steps;
    const int index = SizeIndex(count);
    if (index >= 0)
    {
        // The library may call this function several times with growing iteration counts. Each
        // call overwrites the slot, so the time of the last call remains.
        s_msPerStep[layout][sweepAndPrune ? 1 : 0][index] = msPerStep;
    }
    state.counters["ms_per_step"] = msPerStep;
    state.counters["records"] = mostRecords;
    state.counters["pool"] = pairPool;
    state.counters["refused_per_step"] =
        static_cast<double>(plCollisionManager::GetPairOverflowCount() - refusedBefore) / steps;

    plCollisionManager::Shutdown();
    g_plUseSweepAndPrune = true;
}

void CollisionStepArguments(benchmark::internal::Benchmark* benchmark)
{
    for (const int layout : {Layout_Open, Layout_Corridor})
    {
        for (const int sweepAndPrune : {1, 0})
        {
            for (const int count : c_sizes)
            {
                // The order must match the reads in BM_CollisionStep: range(0) is the count,
                // range(1) the layout, range(2) the broad phase. Two layouts, two broad phases and
                // four sizes make 16 cases.
                benchmark->Args({count, layout, sweepAndPrune});
            }
        }
    }
    benchmark->ArgNames({"N", "corridor", "sap"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_CollisionStep)->Apply(CollisionStepArguments);

void BM_CollisionStepScaling(benchmark::State& state)
{
    // The measuring is already done, but the library expects a benchmark to run through its state
    // loop, so an empty one is kept.
    for (auto _ : state)
    {
    }
    const char* const layouts[] = {"open", "corridor"};
    const char* const phases[] = {"allpairs", "sap"};
    for (int layout = 0; layout < 2; ++layout)
    {
        for (int phase = 0; phase < 2; ++phase)
        {
            const double* ms = s_msPerStep[layout][phase];
            const std::string name = std::string(layouts[layout]) + "_" + phases[phase];
            // Ten times the bodies gives a ratio near 10 for linear cost and near 100 for
            // quadratic cost. The fallback compares 1000 with 300, where the same growth would
            // read about 3.3 and 11.1. If the step cases were filtered out, all slots are 0 and no
            // counter appears.
            if (ms[1] > 0.0 && ms[3] > 0.0)
            {
                state.counters[name + "_ratio_3000_300"] = ms[3] / ms[1];
            }
            else if (ms[1] > 0.0 && ms[2] > 0.0)
            {
                state.counters[name + "_ratio_1000_300"] = ms[2] / ms[1];
            }
        }
    }
}
// The fixed count of one stops the library from searching for an iteration count, which an empty
// loop would drive very high.
BENCHMARK(BM_CollisionStepScaling)->Iterations(1);

} // namespace

// The world databases of a level. BM_GridFaceRay casts short (about a unit, through the ground), long
// (across the whole terrain) and vertical rays at grid face databases of a bumpy terrain of 2·k² triangles
// (k = 23, 64, 181: about 1k, 8k and 65k faces), beside its reference BM_BruteForceFaceRay, the same rays
// against every face. BM_HeightMapGround asks the ground under points of the same terrain kept as a
// height map (with no hint, and with each point's hint from its previous query), beside
// BM_BruteForceGround, every area tested. Counter items_per_second: rays or ground queries per second.
namespace
{

// Heights stay within 0.5 of zero, and the rays below rely on this for starting above the ground
// and ending under it. The triangles match this function at whole coordinates and are flat in
// between.
float TerrainHeight(float x, float y)
{
    return 0.5f * std::sin(x * 0.7f) * std::cos(y * 0.9f);
}

struct Terrain
{
    // Builds the same triangles twice, as faces and as height map areas, and keeps plain lists of
    // them for the brute-force references. Face, area, surface and normal are added together for
    // each triangle, so one index refers to all four in the lists built here.
    explicit Terrain(int k) : faces(nullptr), heights(nullptr)
    {
        // The integer division leaves k / 8 + 1 blocks of 8, which always reach past k: 3 blocks
        // cover 24 for k = 23, and 23 blocks cover 184 for k = 181.
        plCollisionSceneGridBuilder faceCells(mlVector3DZero, 1.0f, k / 8 + 1, k / 8 + 1, 8);
        plCollisionSceneGridBuilder areaCells(mlVector3DZero, 1.0f, k / 8 + 1, k / 8 + 1, 8);
        std::vector<plHeightMapArea> areas;
        std::vector<plHeightMapSurface> surfaces;
        std::vector<mlVector3D> normals;
        for (int j = 0; j < k; ++j)
        {
            for (int i = 0; i < k; ++i)
            {
                const auto at = [](int x, int y)
                {
                    return mlVector3D(static_cast<float>(x), static_cast<float>(y),
                                      TerrainHeight(static_cast<float>(x), static_cast<float>(y)));
                };
                // Two triangles per unit square: corners (0, 0), (1, 0), (0, 1) in face coordinates.
                const mlVector3D triangles[2][3] = {{at(i, j), at(i + 1, j), at(i, j + 1)},
                                                    {at(i + 1, j + 1), at(i, j + 1), at(i + 1, j)}};
                for (const auto& t : triangles)
                {
                    const int index = static_cast<int>(faceList.size());
                    plCollisionFace face;
                    face.SetCorners(t[0], t[1], t[2], false, 0);
                    faceList.push_back(face);
                    // The far edge stops at 0.999 so that the bounds stay inside their own unit
                    // square; a full 1.0 would touch the next one. Both triangles of a square are
                    // entered with the bounds of the whole square.
                    faceCells.AddElement(index, static_cast<float>(i), static_cast<float>(j),
                                         static_cast<float>(i) + 0.999f, static_cast<float>(j) + 0.999f);
                    areaCells.AddElement(index, static_cast<float>(i), static_cast<float>(j),
                                         static_cast<float>(i) + 0.999f, static_cast<float>(j) + 0.999f);
                    plHeightMapArea area;
                    // The second and third corners are swapped relative to the face, so an area
                    // runs clockwise seen from above while the face runs counter-clockwise. The
                    // indices are 16 bits wide: k = 181 gives 65,522 triangles and still fits,
                    // whereas k = 182 would give 66,248 and wrap.
                    area.SetCorners(t[0], t[2], t[1], false, 0, static_cast<unsigned short>(index & 0xFFFF),
                                    static_cast<unsigned short>(index & 0xFFFF));
                    areas.push_back(area);
                    // The plane z = sx·x + sy·y + offset through the three corners.
                    const mlVector3D n = mlVectorCross(t[1] - t[0], t[2] - t[0]);
                    // The two legs of a triangle are one unit long in x and y, so n.z is 1 for
                    // both halves of a square and the division cannot meet zero. sx is then simply
                    // the rise along x, for example 0.2 when the corner one unit further in x lies
                    // 0.2 higher.
                    const float sx = -n.x / n.z;
                    const float sy = -n.y / n.z;
                    surfaces.push_back({sx, sy, t[0].z - sx * t[0].x - sy * t[0].y});
                    mlVector3D normal = n;
                    normal.Normalise();
                    normals.push_back(normal);
                }
            }
        }
        plCollisionSceneGrid grid;
        // One grid object is filled twice, so faces.Build has to use it before areaCells.Build
        // fills it again for the height map.
        faceCells.Build(grid);
        faces.Build(faceList.data(), static_cast<int>(faceList.size()), grid);
        areaCells.Build(grid);
        heights.Build(areas.data(), static_cast<int>(areas.size()), surfaces.data(),
                      static_cast<int>(surfaces.size()), normals.data(), static_cast<int>(normals.size()),
                      grid, -300.0f, 0.0f);
        // The reference scans the areas as the height map holds them. Their m_surfaceIndex still
        // refers to the order in which the surfaces were passed in, which surfaceList keeps.
        areaList.assign(heights.GetAreas(), heights.GetAreas() + heights.GetAreaCount());
        surfaceList = surfaces;
        normalList = normals;
    }

    std::vector<plCollisionFace> faceList;
    std::vector<plHeightMapArea> areaList;
    std::vector<plHeightMapSurface> surfaceList;
    std::vector<mlVector3D> normalList;
    plCollisionSceneFaceData faces;
    plCollisionSceneHeightMapData heights;
};

// Built once per size, shared by a benchmark and its reference.
Terrain& TerrainOf(int k)
{
    // A deque leaves earlier terrains in place when another size is added, so references already
    // handed out stay valid.
    static std::deque<std::pair<int, Terrain>> s_terrains;
    for (auto& [size, terrain] : s_terrains)
    {
        if (size == k)
        {
            return terrain;
        }
    }
    // Piecewise construction builds the Terrain directly inside the pair from k, with no temporary
    // to copy or move.
    return s_terrains
        .emplace_back(std::piecewise_construct, std::forward_as_tuple(k), std::forward_as_tuple(k))
        .second;
}

enum RayKind
{
    RayKind_Short = 0,
    RayKind_Long = 1,
    RayKind_Vertical = 2,
};

struct Ray
{
    mlVector3D start;
    mlVector3D end;
};

std::vector<Ray> Rays(int kind, int k)
{
    Values values;
    const float size = static_cast<float>(k);
    // Maps [-1, 1) to the range from 1 to k - 1, for example 1 to 22 at k = 23. The margin of one
    // unit keeps a short ray, which moves 0.5 in x and 0.3 in y, over the terrain.
    auto coordinate = [&]() { return (values.Next() * 0.5f + 0.5f) * (size - 2.0f) + 1.0f; };
    std::vector<Ray> rays(256);
    for (Ray& ray : rays)
    {
        const float x = coordinate();
        const float y = coordinate();
        switch (kind)
        {
        case RayKind_Short:
            // The ground's slope is at most 0.35 along x and 0.45 along y, so over this shift its
            // height changes by at most about 0.31. That is less than the 0.6 of clearance at the
            // lower end, so the ray passes through the surface.
            ray = {mlVector3D(x, y, TerrainHeight(x, y) + 0.6f),
                   mlVector3D(x + 0.5f, y + 0.3f, TerrainHeight(x, y) - 0.6f)};
            break;
        case RayKind_Long:
            // The ends are two independent random points, so lengths vary; z from 3 to -3 spans
            // the height range of 0.5 either way.
            ray = {mlVector3D(x, y, 3.0f), mlVector3D(coordinate(), coordinate(), -3.0f)};
            break;
        default:
            ray = {mlVector3D(x, y, 10.0f), mlVector3D(x, y, -10.0f)};
            break;
        }
    }
    return rays;
}

void RayArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgsProduct({{RayKind_Short, RayKind_Long, RayKind_Vertical}, {23, 64, 181}})
        ->ArgNames({"kind", "k"});
}

void BM_GridFaceRay(benchmark::State& state)
{
    Terrain& terrain = TerrainOf(static_cast<int>(state.range(1)));
    const std::vector<Ray> rays = Rays(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    size_t next = 0;
    int hits = 0;
    for (auto _ : state)
    {
        const Ray& ray = rays[next++ % rays.size()];
        plSceneIntersectionResult result;
        // A hit on the segment has a time between 0 and 1, so 2 stands for no hit. Setting it anew
        // for each ray keeps the previous ray's hit from affecting this one.
        result.m_time = 2.0f;
        terrain.faces.TestRay(result, ray.start, ray.end);
        hits += result.m_time < 1.0f ? 1 : 0;
        benchmark::DoNotOptimize(result.m_time);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["faces"] = terrain.faces.GetFaceCount();
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridFaceRay)->Apply(RayArguments);

void BM_BruteForceFaceRay(benchmark::State& state)
{
    Terrain& terrain = TerrainOf(static_cast<int>(state.range(1)));
    const std::vector<Ray> rays = Rays(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    size_t next = 0;
    for (auto _ : state)
    {
        const Ray& ray = rays[next++ % rays.size()];
        plSceneIntersectionResult result;
        result.m_time = 2.0f;
        // GetLinePenetration takes the start and the offset to the end, while TestRay takes both
        // end points.
        const mlVector3D delta = ray.end - ray.start;
        for (const plCollisionFace& face : terrain.faceList)
        {
            // One result is handed through all the faces, so the cost is fixed at 2·k² tests per
            // ray: 1,058 for k = 23 and 65,522 for k = 181.
            face.GetLinePenetration(result, ray.start, delta);
        }
        benchmark::DoNotOptimize(result.m_time);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceFaceRay)->Apply(RayArguments);

std::vector<mlVector3D> GroundPoints(int k)
{
    Values values;
    std::vector<mlVector3D> points(256);
    for (mlVector3D& point : points)
    {
        const float x = (values.Next() * 0.5f + 0.5f) * static_cast<float>(k);
        const float y = (values.Next() * 0.5f + 0.5f) * static_cast<float>(k);
        // Points cover the full width of the terrain and lie 0.5 above the height function, since
        // the reference accepts ground at or below the point.
        point = mlVector3D(x, y, TerrainHeight(x, y) + 0.5f);
    }
    return points;
}

void BM_HeightMapGround(benchmark::State& state)
{
    Terrain& terrain = TerrainOf(static_cast<int>(state.range(1)));
    const std::vector<mlVector3D> points = GroundPoints(static_cast<int>(state.range(1)));
    std::vector<long> hints(points.size(), 0);
    const bool useHints = state.range(0) != 0;
    size_t next = 0;
    for (auto _ : state)
    {
        const size_t i = next++ % points.size();
        plHeightMapResult ground;
        terrain.heights.GetHeightAboveGround(ground, points[i], useHints ? hints[i] : 0);
        // The area is stored in both modes, so they differ in the hint passed and not in the
        // bookkeeping. All hints start at 0, so with hints on, the first pass over the 256 points
        // still runs without one; later passes ask about the same point again.
        hints[i] = ground.m_area;
        benchmark::DoNotOptimize(ground.m_height);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["areas"] = terrain.heights.GetAreaCount();
}
BENCHMARK(BM_HeightMapGround)->ArgsProduct({{0, 1}, {23, 64, 181}})->ArgNames({"hint", "k"});

void BM_BruteForceGround(benchmark::State& state)
{
    Terrain& terrain = TerrainOf(static_cast<int>(state.range(1)));
    const std::vector<mlVector3D> points = GroundPoints(static_cast<int>(state.range(1)));
    size_t next = 0;
    for (auto _ : state)
    {
        const mlVector3D& p = points[next++ % points.size()];
        float best = -300.0f;
        for (const plHeightMapArea& area : terrain.areaList)
        {
            if (area.IsPointInArea(p))
            {
                const float z = terrain.surfaceList[area.m_surfaceIndex].GetHeight(p.x, p.y);
                // Keeps the highest surface that is not above the point. Starting from -300, the
                // same value given to heights.Build, means a point with no ground below it yields
                // -300.
                if (z <= p.z && z > best)
                {
                    best = z;
                }
            }
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations());
}
// The single hint value 0 has no effect on this scan; it keeps k in range(1), so cases line up
// with those of BM_HeightMapGround.
BENCHMARK(BM_BruteForceGround)->ArgsProduct({{0}, {23, 64, 181}})->ArgNames({"hint", "k"});

} // namespace

// Face databases of the tree kinds over a ramp terrain of 100,352 triangles (224² squares over
// 512 × 512): rays, swept spheres and swept boxes through the quad tree, each beside the same query
// tested against every face. (The two-level grid numbers faces in 16 bits and cannot hold this many.)
#include "tests/physics/PL_FaceDatabaseFixtures.h"

namespace
{

struct TreeTerrain
{
    TreeTerrain()
    {
        // The ramp rises from 0 to 0.05 * 512 + 0.02 * 512 = 35.84, below the starting height of
        // 40 used by Query, so the falls begin above ground and end below it.
        triangles = plFaceTest::Terrain(224, 512.0f, [](float x, float y) { return 0.05f * x + 0.02f * y; });
        std::vector<plCollisionFaceQT> qtFaces;
        for (const plCollisionStruct::Triangle& t : triangles)
        {
            qtFaces.push_back(plFaceTest::QTFace(t));
        }
        plFaceTest::QuadTreeBuilder(qtFaces, 0, 0, 512, 16, 10).Build(quadTree);
    }
    // Query i: a short fall with some drift over the middle of the terrain.
    static void Query(int i, mlVector3D& start, mlVector3D& end)
    {
        // 37 and 91 share no factor with 480, so x and y each run through 480 values before the
        // queries repeat. Query 13 gives x = 16 + 481 % 480 = 17 and y = 16 + 1183 % 480 = 239.
        // Starts stay between 16 and 495, so the drift cannot leave the terrain.
        const float x = 16.0f + static_cast<float>((i * 37) % 480);
        const float y = 16.0f + static_cast<float>((i * 91) % 480);
        start = mlVector3D(x, y, 40.0f);
        end = mlVector3D(x + 3.0f, y - 2.0f, -10.0f);
    }

    std::vector<plCollisionStruct::Triangle> triangles;
    plCollisionSceneFaceDataQT quadTree{nullptr};
};

TreeTerrain& Terrain100k()
{
    // Built at the first call and kept until the process ends. The benchmarks fetch it before
    // their loops, so the build is not part of the measured time.
    static TreeTerrain* s_terrain = new TreeTerrain();
    return *s_terrain;
}

// The box keeps to the world axes, yet it goes through the oriented-box query, so that is the path
// being timed.
const plCollisionStruct::Basis c_axes{{mlVectorX, mlVectorY, mlVectorZ}};
const mlVector3D c_halfExtents(0.5f, 0.5f, 1.0f);

void BM_QuadTreeRay(benchmark::State& state)
{
    TreeTerrain& terrain = Terrain100k();
    int i = 0;
    for (auto _ : state)
    {
        mlVector3D start, end;
        // The query is made inside the timed loop here and in the brute-force twin, so its small
        // cost is the same on both sides.
        TreeTerrain::Query(i++, start, end);
        plSceneIntersectionResult result = plFaceTest::Fresh();
        terrain.quadTree.TestRay(result, start, end);
        benchmark::DoNotOptimize(result.m_time);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuadTreeRay);

void BM_BruteForceRay(benchmark::State& state)
{
    TreeTerrain& terrain = Terrain100k();
    int i = 0;
    for (auto _ : state)
    {
        mlVector3D start, end;
        TreeTerrain::Query(i++, start, end);
        benchmark::DoNotOptimize(plFaceTest::BruteRay(terrain.triangles, start, end));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceRay);

void BM_QuadTreeSphereSweep(benchmark::State& state)
{
    TreeTerrain& terrain = Terrain100k();
    int i = 0;
    for (auto _ : state)
    {
        mlVector3D start, end;
        TreeTerrain::Query(i++, start, end);
        plSceneIntersectionResult result = plFaceTest::Fresh();
        // The sweep is passed as an offset, (3, -2, -50) for all these queries, whereas the
        // brute-force helper takes the end point. The radius of 1 must match in both.
        terrain.quadTree.TestSweptSphere(result, start, 1.0f, end - start, nullptr);
        benchmark::DoNotOptimize(result.m_time);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuadTreeSphereSweep);

void BM_BruteForceSphereSweep(benchmark::State& state)
{
    TreeTerrain& terrain = Terrain100k();
    int i = 0;
    for (auto _ : state)
    {
        mlVector3D start, end;
        TreeTerrain::Query(i++, start, end);
        benchmark::DoNotOptimize(plFaceTest::BruteSphere(terrain.triangles, start, end, 1.0f, false));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceSphereSweep);

void BM_QuadTreeBoxSweep(benchmark::State& state)
{
    TreeTerrain& terrain = Terrain100k();
    int i = 0;
    for (auto _ : state)
    {
        mlVector3D start, end;
        TreeTerrain::Query(i++, start, end);
        plSceneIntersectionResult result = plFaceTest::Fresh();
        // Half extents and axes come from the constants shared with BM_BruteForceBoxSweep, so both
        // sweep a box 1 by 1 by 2.
        terrain.quadTree.TestSweptOrientedBox(result, start, c_halfExtents, c_axes, end - start, nullptr);
        benchmark::DoNotOptimize(result.m_time);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuadTreeBoxSweep);

void BM_BruteForceBoxSweep(benchmark::State& state)
{
    TreeTerrain& terrain = Terrain100k();
    int i = 0;
    for (auto _ : state)
    {
        mlVector3D start, end;
        TreeTerrain::Query(i++, start, end);
        benchmark::DoNotOptimize(plFaceTest::BruteBox(terrain.triangles, start, end, c_halfExtents, c_axes));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceBoxSweep);

// Long rays across a quad tree of 65,522 triangles (181² squares over 512 × 512), each from above one
// corner of the terrain down to below the opposite corner, beside the same rays tested against every face.
struct LongRayTerrain
{
    LongRayTerrain()
    {
        triangles = plFaceTest::Terrain(181, 512.0f, [](float x, float y) { return 0.05f * x + 0.02f * y; });
        std::vector<plCollisionFaceQT> qtFaces;
        for (const plCollisionStruct::Triangle& t : triangles)
        {
            qtFaces.push_back(plFaceTest::QTFace(t));
        }
        plFaceTest::QuadTreeBuilder(qtFaces, 0, 0, 512, 16, 10).Build(quadTree);
    }
    static void Query(int i, mlVector3D& start, mlVector3D& end)
    {
        // The multipliers share no factor with 24, so 24 different rays repeat. Ray 0 goes from
        // (4, 4, 60) to (508, 508, -10) and meets the ramp a little past halfway, near x = 290 at
        // a height of about 20, so it passes over much of the tree before it hits.
        start = mlVector3D(4.0f + static_cast<float>((i * 7) % 24), 4.0f + static_cast<float>((i * 13) % 24),
                           60.0f);
        end = mlVector3D(508.0f - static_cast<float>((i * 11) % 24),
                         508.0f - static_cast<float>((i * 5) % 24), -10.0f);
    }

    std::vector<plCollisionStruct::Triangle> triangles;
    plCollisionSceneFaceDataQT quadTree{nullptr};
};

LongRayTerrain& Terrain65k()
{
    // A separate static from the larger terrain, so running the long-ray cases alone does not
    // build the 100,352 triangles as well.
    static LongRayTerrain* s_terrain = new LongRayTerrain();
    return *s_terrain;
}

void BM_QuadTreeLongRay(benchmark::State& state)
{
    LongRayTerrain& terrain = Terrain65k();
    int i = 0;
    for (auto _ : state)
    {
        mlVector3D start, end;
        LongRayTerrain::Query(i++, start, end);
        plSceneIntersectionResult result = plFaceTest::Fresh();
        terrain.quadTree.TestRay(result, start, end);
        benchmark::DoNotOptimize(result.m_time);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["faces"] = terrain.quadTree.GetFaceCount();
}
BENCHMARK(BM_QuadTreeLongRay);

void BM_BruteForceLongRay(benchmark::State& state)
{
    LongRayTerrain& terrain = Terrain65k();
    int i = 0;
    for (auto _ : state)
    {
        mlVector3D start, end;
        LongRayTerrain::Query(i++, start, end);
        // Each ray is tested against all 65,522 triangles, so this time does not shrink when a hit
        // comes early along the ray.
        benchmark::DoNotOptimize(plFaceTest::BruteRay(terrain.triangles, start, end));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceLongRay);

} // namespace
