// library: orv_animation
// The animation manager's per-frame update of 100 actors of 60 nodes, each playing one looping stream
// of 60 translation channels, applied every frame: the time moving a frame at a time (key index
// remembered) and jumping each frame (key searched afresh). Each BM_Reference... benchmark is the
// reference for the benchmark above it: the same spline evaluations and node writes in a plain loop,
// without controllers, resets or the actor's evaluation order.

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSplines.h"
#include "animation/BK_AnimationStream.h"

#include "render/scene/SP_SceneNodeFactory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

constexpr int c_actorCount = 100;
constexpr int c_channelCount = 60;
constexpr int c_keyCount = 61;
constexpr float c_keyStep = 1.0f / 30.0f;
constexpr float c_frame = 1.0f / 60.0f;
// Longer than the loop's length minus a frame, so every frame lands in another part of the keys.
constexpr float c_jump = 0.7f;

bkAnimationSpline<mlVector3D>* MakeSpline(uint32_t seed)
{
    std::vector<float> times;
    std::vector<mlVector3D> values;
    uint32_t state = seed;
    for (int i = 0; i < c_keyCount; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const float a = static_cast<float>(state >> 8) / 16777216.0f;
        times.push_back(static_cast<float>(i) * c_keyStep);
        values.emplace_back(a, 1.0f - a, 0.5f * a);
    }
    return new bkAnimationSplineLinear<mlVector3D>(c_keyCount, times.data(), values.data());
}

// 100 actors of a 60-node prototype (a root and chains of five), each playing the stream in a loop
// and applied whether seen or not.
class Crowd
{
public:
    Crowd()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        m_prototype = bkAnimationPrototypeMaker::CreateInstance();
        m_prototype->SetName("AnimProto_Crowd");
        spSceneNode* parent = nullptr;
        for (int i = 0; i < c_channelCount; ++i)
        {
            spSceneNode* node = new spSceneNode;
            std::string name = "bone" + std::to_string(i);
            node->SetName(name.c_str());
            node->SetPosition(mlVector3D(0.0f, 0.1f, 0.0f));
            node->SetParent(i == 0 ? m_prototype : (i % 5 == 1 ? m_root : parent), spSceneNode::c_last);
            if (i == 0)
                m_root = node;
            parent = node;

            bkAnimationTranslation* channel = new bkAnimationTranslation;
            channel->SetName(name.c_str());
            channel->SetSpline(MakeSpline(static_cast<uint32_t>(i) * 7919u + 1u));
            m_stream.AddChannel(channel);
        }
        bkAnimationControllerSetup setup;
        setup.m_playing = true;
        setup.m_playbackType = bkAnimationPlaybackType::loop;
        m_stream.SetDefaultControllerSetup(setup);
        for (int i = 0; i < c_actorCount; ++i)
        {
            bkAnimationActor* actor = bkAnimationManager::CreateActor("AnimProto_Crowd");
            actor->RegisterAnimation(&m_stream);
            actor->GetController(0)->SetTime(static_cast<float>(i) * 0.01f);
            actor->m_alwaysApply = true;
            m_actors.push_back(actor);
            for (int n = 0; n < actor->GetNodeCount(); ++n)
            {
                m_nodes.push_back(actor->GetNodeData(n));
                m_caches.push_back(0);
            }
        }
    }

    // The reference: each actor's 60 splines evaluated at its time and added onto the rest position.
    void ReferenceFrame(float dt)
    {
        m_referenceTime += dt;
        while (m_referenceTime > 2.0f)
            m_referenceTime -= 2.0f;
        size_t record = 0;
        for (int a = 0; a < c_actorCount; ++a)
        {
            for (int c = 0; c < c_channelCount; ++c, ++record)
            {
                bkAnimationActorNodeData* data = m_nodes[record];
                bkAnimationSpline<mlVector3D>* spline = m_splines[c];
                mlVector3D value;
                spline->SetKeyIndexCache(m_caches[record]);
                spline->GetData(value, m_referenceTime, 1.0f);
                m_caches[record] = spline->GetKeyIndexCache();
                const mlVector3D rest = data->m_prototypeNode->GetPosition();
                data->m_node->SetPosition(mlVector3D(rest.x + value.x, rest.y + value.y, rest.z + value.z));
            }
        }
    }

    void Prepare()
    {
        if (!m_splines.empty())
            return;
        // The channels keep their splines private; the reference evaluates copies of the same keys.
        for (int c = 0; c < c_channelCount; ++c)
            m_splines.push_back(MakeSpline(static_cast<uint32_t>(c) * 7919u + 1u));
    }

private:
    bkAnimationStream m_stream;
    spSceneNode* m_prototype = nullptr;
    spSceneNode* m_root = nullptr;
    std::vector<bkAnimationActor*> m_actors;
    std::vector<bkAnimationActorNodeData*> m_nodes;
    std::vector<int> m_caches;
    std::vector<bkAnimationSpline<mlVector3D>*> m_splines;
    float m_referenceTime = 0.0f;
};

Crowd& GetCrowd()
{
    static Crowd* s_crowd = new Crowd;
    s_crowd->Prepare();
    return *s_crowd;
}

void SetChannels(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * c_actorCount * c_channelCount);
}

void BM_AnimationManagerUpdate(benchmark::State& state)
{
    GetCrowd();
    for (auto _ : state)
        bkAnimationManager::Update(c_frame);
    SetChannels(state);
}
BENCHMARK(BM_AnimationManagerUpdate);

void BM_ReferenceChannelLoop(benchmark::State& state)
{
    Crowd& crowd = GetCrowd();
    for (auto _ : state)
        crowd.ReferenceFrame(c_frame);
    SetChannels(state);
}
BENCHMARK(BM_ReferenceChannelLoop);

void BM_AnimationManagerUpdateTimeJump(benchmark::State& state)
{
    GetCrowd();
    for (auto _ : state)
        bkAnimationManager::Update(c_jump);
    SetChannels(state);
}
BENCHMARK(BM_AnimationManagerUpdateTimeJump);

void BM_ReferenceChannelLoopTimeJump(benchmark::State& state)
{
    Crowd& crowd = GetCrowd();
    for (auto _ : state)
        crowd.ReferenceFrame(c_jump);
    SetChannels(state);
}
BENCHMARK(BM_ReferenceChannelLoopTimeJump);

} // namespace
