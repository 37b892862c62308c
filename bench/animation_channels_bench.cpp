// library: orv_animation orv_render_extras orv_render_scene orv_render_device orv_files orv_support
// One frame of 100 actors each playing a stream of a material channel (colour and texture scroll on a
// mesh surface), a shape channel (two of three shapes blended into a blend mesh) and an effect channel
// (position, colour and visibility of a sprite), applied every frame. The frame must allocate nothing
// once every channel was applied for the first time. BM_ReferenceSpecialChannelSplines evaluates the
// same splines in a plain loop, without controllers, resets or node writes.

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationEffect.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationMaterial.h"
#include "animation/BK_AnimationShape.h"
#include "animation/BK_AnimationSplines.h"
#include "animation/BK_AnimationStream.h"

#include "tests/render/SP_TestVertexSet.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int c_actorCount = 100;
constexpr float c_frame = 1.0f / 60.0f;

// A linear spline that goes from a at 0 s to b at 1 s and back to a at 2 s, so it loops without a
// jump. Line(0.0f, 3.0f) gives 1.5 both at 0.5 s and at 1.5 s.
template <typename T>
bkAnimationSpline<T>* Line(const T& a, const T& b)
{
    const float times[] = {0.0f, 1.0f, 2.0f};
    const T values[] = {a, b, a};
    return new bkAnimationSplineLinear<T>(3, times, values);
}

// Gives the mesh 16 vertices and a single face set, then hangs it under the parent as its last
// child. Returns the same mesh.
spMeshSurface* AddMesh(spMeshSurface* mesh, const char* name, spSceneNode* parent)
{
    mesh->SetName(name);
    mesh->SetVertexSet(spTest::MakeMemoryVertexSet(16, spVertexSet::Position | spVertexSet::TextureCoords));
    mesh->CreateElement(new spFaceSet(static_cast<spFaceSet::PrimitiveType>(0)), spMaterialDefault, nullptr);
    mesh->SetParent(parent, spSceneNode::c_last);
    return mesh;
}

// The constructor does all the setup: the prototype, one stream with three channels, 100 actors
// playing it, and a second set of the same splines for the reference. The engine services it
// starts are not shut down again.
class Crowd
{
public:
    Crowd()
    {
        // The order matters: the factory starts before node types are registered with it, and the
        // managers start before the prototype and its actors are made.
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxRegisterEffectTypes();
        spxEffectManager::Startup();
        bkAnimationManager::Startup();
        spSceneNode* prototype = bkAnimationPrototypeMaker::CreateInstance();
        prototype->SetName("AnimProto_Looks");
        spSceneNode* root = new spSceneNode;
        root->SetName("root");
        root->SetParent(prototype, spSceneNode::c_last);
        // The names "skin", "face" and "sparks" are repeated by the channels below; change a
        // node's name and its channel's together.
        AddMesh(new spMeshSurface, "skin", root);
        AddMesh(new spMeshVertexBlend, "face", root);
        spxEffectGroup* group = new spxEffectGroup;
        group->SetName("sparks");
        group->AddEffect(new spxSprite);
        group->SetParent(root, spSceneNode::c_last);

        bkAnimationMaterial* material = new bkAnimationMaterial;
        material->SetName("skin");
        material->SetDiffuseColorSpline(Line(mlVector3D(0.0f, 0.5f, 1.0f), mlVector3D(1.0f, 0.5f, 0.0f)));
        material->SetTextureOffsetUSpline(Line(0.0f, 3.0f));
        m_stream.AddChannel(material);

        bkAnimationShape* shape = new bkAnimationShape;
        shape->SetName("face");
        spVertexSet* sets[3];
        for (spVertexSet*& set : sets)
            set = spTest::MakeMemoryVertexSet(16, spVertexSet::Position);
        const int mapping[] = {0, 1, 2};
        shape->SetShapes(16, 3, sets, 3, mapping);
        // The value runs over the shape indices 0 to 2 and mostly falls between two of them: at
        // 0.25 s it is 0.5, halfway between the first and second shape.
        shape->SetShapeSpline(Line(0.0f, 2.0f));
        m_stream.AddChannel(shape);

        bkAnimationEffect* effect = new bkAnimationEffect;
        effect->SetName("sparks");
        effect->SetPositionSpline(Line(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 2.0f, 0.0f)));
        effect->SetColorSpline(Line(mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(0.0f, 0.5f, 1.0f)));
        effect->SetVisibilitySpline(Line(1.0f, 0.0f));
        m_stream.AddChannel(effect);

        // Set before any actor registers the stream, so that the controllers made from it start
        // out playing and looping.
        bkAnimationControllerSetup setup;
        setup.m_playing = true;
        setup.m_playbackType = bkAnimationPlaybackType::loop;
        m_stream.SetDefaultControllerSetup(setup);
        for (int i = 0; i < c_actorCount; ++i)
        {
            bkAnimationActor* actor = bkAnimationManager::CreateActor("AnimProto_Looks");
            actor->RegisterAnimation(&m_stream);
            // Spreads the actors along the two-second loop, from 0 s for the first to 99 · 0.013 =
            // 1.287 s for the last, so they don't all evaluate the same time.
            actor->GetController(0)->SetTime(static_cast<float>(i) * 0.013f);
            // Nothing draws the actors here, so they are made to apply their animation whether
            // seen or not.
            actor->m_alwaysApply = true;
        }
        // The first application makes the material's render behaviours.
        bkAnimationManager::Update(c_frame);

        // The same end values as the channels' six splines: texture offset, shape and visibility
        // here, then diffuse colour, position and sprite colour. Keep the two sets in step, or the
        // reference measures different work.
        m_floats.push_back(Line(0.0f, 3.0f));
        m_floats.push_back(Line(0.0f, 2.0f));
        m_floats.push_back(Line(1.0f, 0.0f));
        m_vectors.push_back(Line(mlVector3D(0.0f, 0.5f, 1.0f), mlVector3D(1.0f, 0.5f, 0.0f)));
        m_vectors.push_back(Line(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 2.0f, 0.0f)));
        m_vectors.push_back(Line(mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(0.0f, 0.5f, 1.0f)));
    }

    // The splines of one frame of every actor.
    float ReferenceFrame(float dt)
    {
        m_time += dt;
        while (m_time > 2.0f)
            m_time -= 2.0f;
        // The results are summed and returned so that the evaluations can't be optimised away. Of
        // a vector only x is added, though the whole vector is evaluated.
        float sum = 0.0f;
        for (int a = 0; a < c_actorCount; ++a)
        {
            const float t = m_time + static_cast<float>(a) * 0.013f;
            for (bkAnimationSpline<float>* spline : m_floats)
                sum += spline->GetDataSlow(t);
            for (bkAnimationSpline<mlVector3D>* spline : m_vectors)
                sum += spline->GetDataSlow(t).x;
        }
        return sum;
    }

private:
    // Actors are registered with a pointer to this stream, so it has to live as long as they do.
    bkAnimationStream m_stream;
    std::vector<bkAnimationSpline<float>*> m_floats;
    std::vector<bkAnimationSpline<mlVector3D>*> m_vectors;
    float m_time = 0.0f;
};

// One crowd serves both benchmarks. It is never deleted, so no destructor runs at program exit.
Crowd& GetCrowd()
{
    static Crowd* s_crowd = new Crowd;
    return *s_crowd;
}

void BM_SpecialChannelsUpdate(benchmark::State& state)
{
    // Must come before free memory is read: the first call builds the crowd and applies every
    // channel once, and those allocations belong to the setup.
    GetCrowd();
    const uint32_t free = kswMemoryAllocator::GetTotalFree();
    bool allocated = false;
    for (auto _ : state)
    {
        bkAnimationManager::Update(c_frame);
        // Once set, the flag stays set, so a frame that changed the free total still counts if a
        // later frame restores it.
        allocated = allocated || kswMemoryAllocator::GetTotalFree() != free;
    }
    if (allocated)
        state.SkipWithError("the frame allocated");
    // Items are channels, 300 a frame, although they hold six splines per actor. The reference
    // counts the same way, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * c_actorCount * 3);
}
BENCHMARK(BM_SpecialChannelsUpdate);

void BM_ReferenceSpecialChannelSplines(benchmark::State& state)
{
    Crowd& crowd = GetCrowd();
    for (auto _ : state)
        benchmark::DoNotOptimize(crowd.ReferenceFrame(c_frame));
    state.SetItemsProcessed(state.iterations() * c_actorCount * 3);
}
BENCHMARK(BM_ReferenceSpecialChannelSplines);

} // namespace
