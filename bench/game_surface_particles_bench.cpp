// library: orv_game
// Points on a creature's surface and its pieces flying off. Six captured iterators walking a set of
// 2,000 points in five body parts in world space, each step (0.3 ms allowed of a 33.3 ms frame), beside
// the same points moved by one transform in a plain loop. The Mech's 100 pieces bursting against a
// flat collision ground: one step of the pieces and the collision world, then their cull into a
// display list (2 ms allowed). Neither may allocate.

#include "game/core/OV_CollisionManager.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/particles/OV_SurfaceParticleSet.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/device/SP_DeviceRect.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/IOP_SoundDriver.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Measures two separate loads. For the first, Creature pairs a tree of point sets with scene nodes
// of the same names and links the iterators to them; the walk then sums what it reads, and a bare
// loop over as many points gives the yardstick. For the second, the collision manager, a ground
// database and the sound system must be up before the pieces exist. Each step then updates the
// pieces, ticks the collision manager and culls into a cleared list, while the regular new bursts
// are set up with the clock stopped.
constexpr int c_parts = 5;
constexpr int c_pointsPerPart = 400;
constexpr int c_iterators = 6;
constexpr float c_step = 1.0f / 30.0f;

// A set tree of five parts of 400 points with normals, and a character whose nodes carry the names.
struct Creature
{
    // Part 0 is the root set itself and parts 1 to 4 are its children. The nodes have the same
    // shape: part 0's node hangs under the scene and the others under that node. A set and its
    // node must get the same name, "Part0" to "Part4".
    Creature()
    {
        for (int p = 0; p < c_parts; ++p)
        {
            ovSurfaceParticleSet* set = &root;
            if (p > 0)
            {
                set = new ovSurfaceParticleSet;
                // The link is made from both ends: the child learns its parent, and the root takes
                // the child into its list.
                set->SetParent(&root);
                root.AddChild(set, false);
            }
            const std::string name = "Part" + std::to_string(p);
            set->SetSceneNodeName(name.c_str());
            set->SetIteratorHint(p);
            set->CreateElements(1);
            ovSurfaceParticleElement& element = set->GetSurfaceElement(0);
            // One element with one data array, so a part's load is just its 400 points. The resize
            // has to come before m_data[0] is touched.
            element.m_count = 1;
            element.m_data.resize(1);
            element.m_data[0].CreateArray(c_pointsPerPart, true);
            for (int i = 0; i < c_pointsPerPart; ++i)
            {
                // Points lie 0.01 apart along x, and each part is shifted 0.02 along y: the last
                // point of part 4 is at (3.99, 0.08, 0.5).
                element.m_data[0].m_positions[i] = mlVector3D(0.01f * i, 0.02f * p, 0.5f);
                element.m_data[0].m_normals[i] = mlVector3D(0.0f, 0.0f, 1.0f);
                element.m_data[0].m_colours[i] = 0xFF808080u;
            }
            auto* node = new spSceneNode;
            node->SetName(name.c_str());
            // Part 0 has to be made first, since `body` is null until then. The later positions
            // are relative to it: part 4's (1, 2, 2) under the body's (1, 2, 0) comes to (2, 4, 2)
            // in the world.
            node->SetParent(p == 0 ? static_cast<spSceneNode*>(&scene) : body);
            node->SetPosition(mlVector3D(1.0f, 2.0f, 0.5f * p));
            if (p == 0)
                body = node;
        }
        // Done after the loop above, when all the sets and nodes that an iterator has to cover are
        // in place.
        for (ovSurfaceParticleIterator& iterator : iterators)
        {
            root.Iterator(iterator);
            iterator.LinkToSceneNode(body);
        }
    }

    // Members are destroyed in reverse order, so the iterators go before the sets and the scene
    // they are linked to. Keep this order.
    spScene scene;
    spSceneNode* body = nullptr;
    ovSurfaceParticleSet root;
    ovSurfaceParticleIterator iterators[c_iterators];
};

void BM_SixIteratorsWalkTwoThousandPoints(benchmark::State& state)
{
    shGameConfig config;
    shRandom random;
    Creature creature;
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (ovSurfaceParticleIterator& iterator : creature.iterators)
        {
            // Rebuilt for each iterator in each step, as a moving creature would need, so its cost
            // is part of the result.
            iterator.BuildLocalToWorldTransform(false);
            mlVector3D position;
            mlVector3D normal;
            uint32_t colour = 0;
            for (iterator.Begin(); !iterator.IsEnd(); iterator.Next())
            {
                iterator.GetDataInWorldSpace(position, colour, normal);
                // Uses both the position and the normal, so that the compiler cannot drop the work
                // behind either.
                sum += position.x + normal.z;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    // Points visited in one step, 6 x 5 x 400 = 12,000, not the 2,000 that exist.
    state.counters["points"] = static_cast<double>(c_iterators * c_parts * c_pointsPerPart);
}
BENCHMARK(BM_SixIteratorsWalkTwoThousandPoints)->Unit(benchmark::kMicrosecond);

// Makes the same 12,000 visits, but with one fixed transform and no normals, colours or change of
// part. The gap to the walk above is the cost of the iterators.
void BM_SixIteratorsWalkTwoThousandPointsReference(benchmark::State& state)
{
    std::vector<mlVector3D> points(c_parts * c_pointsPerPart, mlVector3D(0.5f, 0.25f, 1.0f));
    const mlTransform transform(mlQuaternionIdentity, mlVector3D(1.0f, 2.0f, 3.0f), 1.0f);
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < c_iterators; ++i)
            for (const mlVector3D& p : points)
                sum += transform.TransformPoint(p).x;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SixIteratorsWalkTwoThousandPointsReference)->Unit(benchmark::kMicrosecond);

// The sound system over a list with the metal bounce, from a host folder of its own: the pieces'
// bounces play through the one-shot player.
struct Sounds
{
    // The order matters: the folder and its sound list must exist, and the host settings must
    // point to them, before the sound system starts.
    Sounds()
    {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char path[] = "/tmp/orv-bench-gibs-XXXXXX";
        if (mkdtemp(path) == nullptr)
            std::abort();
        folder = path;
        static const char c_list[] = "~SoundList\n{\n1\n~Gib_Metal\n{\nMinDist:        \t0\nVolume:         \t1\n"
                                     "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"clank\"\n}\n}\n";
        FILE* file = std::fopen((folder + "/soundlst.txt").c_str(), "wb");
        // One byte less than the array, which leaves the closing null out of the file.
        std::fwrite(c_list, 1, sizeof(c_list) - 1, file);
        std::fclose(file);
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", folder.c_str());
        hostSettings::Set(settings);
        g_kswUseFinalMedia = false;
        kswSetTraceMask(0);
        iopSoundDriver::GetInstance()->Reset();
        ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();
        iopSoundDriver::GetInstance()->SetTracing(false);
    }
    ~Sounds()
    {
        // The sound system stops before the driver under it is reset. The file goes before the
        // folder because rmdir removes only an empty one.
        ovSoundSystem3::Shutdown();
        iopSoundDriver::GetInstance()->Reset();
        std::remove((folder + "/soundlst.txt").c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
};

// A ground at z = 0 without end: the height above it is simply the position's z, so a piece at z
// 2.5 is 2.5 up, whatever its x and y. A piece below the plane gets a negative height, and the
// test still reports ground.
class FlatGround : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        result.m_height = position.z;
        return true;
    }
    bool HasHeightTest() const override { return true; }
};

// A Mech set of 100 pieces, each a node around a unit sphere, bursting from a body in a scene.
class MechPieces : public ovCharacterGibSet
{
public:
    MechPieces() : ovCharacterGibSet(100)
    {
        // Fills the 100 places asked of the base class; the two numbers must change together.
        for (int i = 0; i < 100; ++i)
        {
            auto* node = new spSceneNode;
            node->SetName(("Piece" + std::to_string(i)).c_str());
            node->SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 0.5f));
            AddGib(node, ovSoundList::Gib_Metal, 0);
        }
    }
};

void BM_MechPiecesBurstStepAndCull(benchmark::State& state)
{
    shGameConfig config;
    shRandom random;
    Sounds sounds;
    spSceneNodeFactory::Startup();
    plCollisionManager::Startup(256, 1024, 256, 64);
    plCollisionScene::Startup();
    plCollisionScene::RegisterDatabase(new FlatGround(plCollisionManager::CreateMaterial("ground")));
    // Made for its name alone, so the result is dropped. It is in place before the first piece
    // begins.
    plCollisionManager::CreateMaterial(ovCollisionEntity::c_strCharacterGib);
    ovGame::SetStepTime(c_step);
    {
        // The inner scope destroys the pieces and the scene before the collision systems and the
        // node factory shut down.
        spScene scene;
        auto* body = new spSceneNode;
        body->SetParent(&scene);
        body->SetPosition(mlVector3D(0.0f, 0.0f, 3.0f));
        MechPieces pieces;
        spCamera camera;
        spViewport viewport;
        viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        spDisplayListPerNode list{1024};
        spDisplayList* lists[1] = {&list};
        spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
        // Cull is called on the pieces directly rather than from a walk down the scene, so the
        // matrix stack needs a starting entry; identity means world space.
        info.PushMatrix(mlMatrix3x4Identity);
        int steps = 0;
        for (auto _ : state)
        {
            // Every 90 steps the pieces burst again.
            if (steps++ % 90 == 0)
            {
                // Reached on the first iteration, as the count starts at 0, and then after every
                // three seconds of play (90 / 30). Starting a burst is not part of a step, so it
                // is kept off the clock.
                state.PauseTiming();
                // Nothing has begun on the first pass, so there is nothing to end.
                if (pieces.IsActive())
                    pieces.End();
                // The qualified name calls the base class's Begin itself, without virtual
                // dispatch. It starts only the set; the loop below starts the pieces.
                pieces.ovScheduledObject::Begin();
                for (int i = 0; i < pieces.GetGibCount(); ++i)
                    pieces.GetGib(i)->Begin(ovCharacterGibOccurance_Burst, body, mlVector3D(0.0f, 0.0f, 2.5f),
                                            200.0f, mlVector3DZero, mlVector3DZero);
                state.ResumeTiming();
            }
            // Pieces first, then the collision manager by the same step, so that the cull below
            // sees where both have left them.
            for (int i = 0; i < pieces.GetGibCount(); ++i)
                pieces.GetGib(i)->Update();
            plCollisionManager::Tick(c_step);
            // Without this the nodes of earlier steps would pile up and the count would grow with
            // the run.
            list.Clear();
            // The cull finds its traversal through this shared pointer. It is set back to null
            // afterwards because `info` is a local and must not be left behind.
            spSceneTraversalInfo::SetTraversalInfo(&info);
            pieces.Cull();
            spSceneTraversalInfo::SetTraversalInfo(nullptr);
            // Out of the camera's view is not out of play here.
            for (int i = 0; i < pieces.GetGibCount(); ++i)
                pieces.GetGib(i)->SetVisible(true);
            benchmark::DoNotOptimize(list.GetNodeCount());
        }
        // The measured loop can stop in the middle of a burst, so a set still in play is ended
        // while the collision systems are up.
        if (pieces.IsActive())
            pieces.End();
    }
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
    spSceneNodeFactory::Shutdown();
}
BENCHMARK(BM_MechPiecesBurstStepAndCull)->Unit(benchmark::kMicrosecond);

} // namespace
