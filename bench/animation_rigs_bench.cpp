// library: orv_animation
// The animation manager's per-frame update of 100 actors of one rig (a chain of ten bones, a two-bone
// arm with its three nulls and a head), applied every frame, with four kinds of work: ten orientation
// channels keyed by quaternion splines (Cubic, 31 keys), the same keyed by packed quaternions
// (Linear, 31 keys), an inverse-kinematics solve of the arm, and an aim of the head at a moving
// target.

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationAimAtNode.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationRotation.h"
#include "animation/BK_AnimationSplines.h"
#include "animation/BK_AnimationStream.h"

#include "render/scene/SP_SceneNodeFactory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Each benchmark builds one rig prototype and one animation source, then has 100 actors share that
// source, each started at its own time. Run drives it all: it starts the animation system once per
// process, builds a Crowd outside the timed loop, then moves the targets and updates the manager
// once per iteration. The Work value picks the kind of source, while the rig and the actors stay
// the same, so the four timings differ only by the source. Channels and solvers find their nodes
// by name, so the names given to the nodes and to the sources must agree.
constexpr int c_actorCount = 100;
constexpr int c_boneCount = 10;
constexpr int c_keyCount = 31;
constexpr float c_keyStep = 1.0f / 15.0f;
constexpr float c_frame = 1.0f / 60.0f;

// The caller gets a pointer only to build on or name; Crowd deletes none of these nodes one by
// one, only the prototype at the top of the tree.
spSceneNode* Node(const char* name, spSceneNode* parent, const mlVector3D& position)
{
    spSceneNode* node = new spSceneNode;
    node->SetName(name);
    node->SetPosition(position);
    node->SetParent(parent, spSceneNode::c_last);
    return node;
}

// Unit quaternions (w, x, y, z) turning about a varying axis.
std::vector<mlVector4D> Turns(uint32_t seed)
{
    // The values follow from the seed alone, so every run keys the same motion. The top 24 bits of
    // the state divided by 2^24 give a in [0, 1), which a float holds exactly.
    std::vector<mlVector4D> values;
    uint32_t state = seed;
    for (int i = 0; i < c_keyCount; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const float a = static_cast<float>(state >> 8) / 16777216.0f;
        // The axis is not of unit length for most a: at a = 0.5 it is (0.6, 0.4, 0.4), about 0.82
        // long. Normalise makes up for that before the value becomes a key.
        mlQuaternion q(mlVector3D(0.6f, 0.8f * a, 0.8f * (1.0f - a)), 2.0f * a);
        q.Normalise();
        values.emplace_back(q.w, q.x, q.y, q.z);
    }
    return values;
}

// Keys are evenly spaced from zero. With scale 1 the 31 keys end at 30 / 15 = 2; with scale 10
// they end at 20.
std::vector<float> Times(float scale)
{
    std::vector<float> times;
    for (int i = 0; i < c_keyCount; ++i)
        times.push_back(scale * static_cast<float>(i) * c_keyStep);
    return times;
}

bkAnimationChannel* QuaternionChannel(const std::string& node, uint32_t seed)
{
    std::vector<mlVector4D> values = Turns(seed);
    // One slope array serves as both the incoming and the outgoing slopes, so every key has the
    // same small constant tangent.
    std::vector<mlVector4D> slopes(values.size(), mlVector4D(0.0f, 0.1f, 0.0f, 0.0f));
    std::vector<float> times = Times(1.0f);
    bkAnimationRotation* channel = new bkAnimationRotation;
    channel->SetName(node.c_str());
    // The arrays are locals, so these pointers are good only until this function returns.
    channel->SetSpline4D(new bkAnimationSplineCubic<mlVector4D>(c_keyCount, times.data(), values.data(),
                                                                slopes.data(), slopes.data()));
    return channel;
}

bkAnimationChannel* PackedChannel(const std::string& node, uint32_t seed)
{
    std::vector<bkPackedQuaternion> values;
    for (const mlVector4D& q : Turns(seed))
        values.emplace_back(q);
    // The packed keys are spaced ten times as wide as the cubic ones, 10 / 15 apart instead of 1 /
    // 15.
    std::vector<float> times = Times(10.0f);
    bkAnimationRotation* channel = new bkAnimationRotation;
    channel->SetName(node.c_str());
    channel->SetPackedSpline(
        new bkAnimationSplineLinear<bkPackedQuaternion>(c_keyCount, times.data(), values.data()));
    return channel;
}

enum class Work
{
    quaternionRotations,
    packedRotations,
    inverseKinematics,
    aim,
};

// 100 actors of the rig playing one kind of work; everything is deleted with the crowd.
class Crowd
{
public:
    explicit Crowd(Work work)
    {
        m_prototype = bkAnimationPrototypeMaker::CreateInstance();
        // CreateActor is given this same name below, so the prototype must be named, and its nodes
        // added, before the actors are made.
        m_prototype->SetName("AnimProto_Rig");
        spSceneNode* root = Node("root", m_prototype, mlVector3D(0.0f, 0.0f, 0.0f));
        spSceneNode* parent = root;
        // Each bone hangs from the one before it, so a turn of bone0 carries the other nine, and
        // the chain is 10 * 0.2 = 2 long.
        for (int i = 0; i < c_boneCount; ++i)
            parent = Node(("bone" + std::to_string(i)).c_str(), parent, mlVector3D(0.0f, 0.0f, 0.2f));
        spSceneNode* shoulder = Node("shoulder", root, mlVector3D(0.3f, 0.0f, 1.5f));
        spSceneNode* elbow = Node("elbow", shoulder, mlVector3D(0.5f, 0.0f, 0.0f));
        Node("hand", elbow, mlVector3D(0.4f, 0.0f, 0.0f));
        // The arm is 0.5 + 0.4 = 0.9 long. Seen from the shoulder, the circling target stays
        // between about 0.42 and 0.76 away, so the hand can reach it at every angle.
        Node("target", root, mlVector3D(0.6f, 0.4f, 1.2f));
        Node("up", root, mlVector3D(0.3f, 0.0f, 3.0f));
        Node("orient", root, mlVector3D(0.0f, 0.0f, 0.0f));
        Node("head", root, mlVector3D(0.0f, 0.0f, 1.8f));

        switch (work)
        {
        case Work::quaternionRotations:
        case Work::packedRotations:
        {
            bkAnimationStream* stream = new bkAnimationStream;
            for (int i = 0; i < c_boneCount; ++i)
            {
                const std::string name = "bone" + std::to_string(i);
                // A separate seed per bone (1, 7920, 15839, ...) gives each channel its own keys.
                const uint32_t seed = static_cast<uint32_t>(i) * 7919u + 1u;
                stream->AddChannel(work == Work::packedRotations ? PackedChannel(name, seed)
                                                                 : QuaternionChannel(name, seed));
            }
            bkAnimationControllerSetup setup;
            setup.m_playing = true;
            // The benchmark decides how many updates run, and the cubic keys span only 2, so
            // playback has to wrap to keep evaluating keys.
            setup.m_playbackType = bkAnimationPlaybackType::loop;
            stream->SetDefaultControllerSetup(setup);
            m_source = stream;
            break;
        }
        case Work::inverseKinematics:
        {
            bkAnimationIK* ik = new bkAnimationIK;
            const char* names[] = {"shoulder", "elbow", "hand", "target", "up", "orient"};
            // The index is the node's role, so the order of the list matters, and it must hold at
            // least c_nodeNameCount names.
            for (int i = 0; i < bkAnimationIK::c_nodeNameCount; ++i)
                ik->SetNodeName(i, names[i]);
            m_source = ik;
            break;
        }
        case Work::aim:
        {
            bkAnimationAimAtNode* aim = new bkAnimationAimAtNode;
            aim->SetAimNodeName("head");
            aim->SetTargetNodeName("target");
            m_source = aim;
            break;
        }
        }
        for (int i = 0; i < c_actorCount; ++i)
        {
            bkAnimationActor* actor = bkAnimationManager::CreateActor("AnimProto_Rig");
            // Start times run from 0 to 0.99. On the cubic keys actor 0 begins in the first
            // interval and actor 99 in the fifteenth (0.99 * 15 = 14.85), so the actors don't all
            // evaluate the same one.
            actor->RegisterAnimation(m_source)->SetTime(static_cast<float>(i) * 0.01f);
            actor->m_alwaysApply = true;
            m_actors.push_back(actor);
            // Collected for every kind of work, so the cost of moving the targets is the same in
            // all four benchmarks.
            m_targets.push_back(actor->GetNodeData("target")->m_node);
        }
    }

    ~Crowd()
    {
        // The actors go first, since all of them were registered with the one source and made from
        // the one prototype.
        for (bkAnimationActor* actor : m_actors)
            delete actor;
        delete m_source;
        delete m_prototype;
    }

    // The targets circle, so the solves and aims change every frame.
    void MoveTargets()
    {
        // A full circle takes about 126 calls (2 pi / 0.05). The position is worked out once and
        // given to every actor's target.
        m_angle += 0.05f;
        const mlVector3D position(0.6f + 0.2f * std::cos(m_angle), 0.4f + 0.2f * std::sin(m_angle), 1.2f);
        for (spSceneNode* target : m_targets)
            target->SetPosition(position);
    }

private:
    spSceneNode* m_prototype = nullptr;
    bkAnimationSource* m_source = nullptr;
    std::vector<bkAnimationActor*> m_actors;
    // Borrowed from the actors' node data and never deleted here; the pointers are of use only
    // while the actors live.
    std::vector<spSceneNode*> m_targets;
    float m_angle = 0.0f;
};

void Start()
{
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, and there are four of them, so only the first call may start the systems.
    static bool s_started = false;
    if (s_started)
        return;
    s_started = true;
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    bkAnimationManager::Startup();
}

void Run(benchmark::State& state, Work work, int itemsPerActor)
{
    Start();
    // Building and deleting the crowd both fall outside the timed loop.
    Crowd crowd(work);
    for (auto _ : state)
    {
        crowd.MoveTargets();
        bkAnimationManager::Update(c_frame);
    }
    // An item is one channel or one solve: the rotation benchmarks count 100 * 10 = 1000 per
    // iteration, the other two 100.
    state.SetItemsProcessed(state.iterations() * c_actorCount * itemsPerActor);
}

void BM_AnimationManagerUpdateQuaternionRotations(benchmark::State& state)
{
    Run(state, Work::quaternionRotations, c_boneCount);
}
BENCHMARK(BM_AnimationManagerUpdateQuaternionRotations);

void BM_AnimationManagerUpdatePackedRotations(benchmark::State& state)
{
    Run(state, Work::packedRotations, c_boneCount);
}
BENCHMARK(BM_AnimationManagerUpdatePackedRotations);

void BM_AnimationManagerUpdateInverseKinematics(benchmark::State& state)
{
    Run(state, Work::inverseKinematics, 1);
}
BENCHMARK(BM_AnimationManagerUpdateInverseKinematics);

void BM_AnimationManagerUpdateAim(benchmark::State& state)
{
    Run(state, Work::aim, 1);
}
BENCHMARK(BM_AnimationManagerUpdateAim);

} // namespace
