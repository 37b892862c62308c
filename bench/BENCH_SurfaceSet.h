#pragma once
// A creature's surface-particle set for benchmarks: the Riduri kind's set of n points on a patch 2 wide
// facing -x (towards a camera looking along +x), rows of 50 points 0.05 apart from 1 below the node,
// under the scene node name "Riduri", with the Riduri prototype loaded so that the test manager lends
// its iterators.

#include "game/particles/OV_SurfaceParticleSet.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"

#include <memory>

struct benchSurfaceSet
{
    static constexpr ovSurfaceParticleTestManager::SurfaceParticleObject c_object =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri;

    // The animation manager started with the prototype, the test manager started with the set.
    explicit benchSurfaceSet(int points)
    {
        bkAnimationManager::Startup();
        prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        prototype->SetName("AnimProto_Riduri");
        bkAnimationManager::AddPrototype(prototype);
        manager = std::make_unique<ovSurfaceParticleTestManager>();
        ovSurfaceParticleSet& set = manager->GetParticleSet(c_object);
        set.SetSceneNodeName("Riduri");
        set.SetIteratorHint(0);
        set.CreateElements(1);
        ovSurfaceParticleElement& element = set.GetSurfaceElement(0);
        element.m_count = 1;
        element.m_data.resize(1);
        ovSurfacePositionData& data = element.GetSurfaceParticleData(0);
        data.CreateArray(points, true);
        for (int i = 0; i < points; ++i)
        {
            const float a = static_cast<float>(i % 50) / 25.0f - 1.0f;
            const float b = static_cast<float>(i / 50) / 20.0f - 1.0f;
            data.m_positions[static_cast<size_t>(i)] = mlVector3D(0.0f, a, b);
            data.m_normals[static_cast<size_t>(i)] = mlVector3D(-1.0f, 0.0f, 0.0f);
            data.m_colours[static_cast<size_t>(i)] = 0xFF60A040u;
        }
        manager->Startup();
    }
    ~benchSurfaceSet()
    {
        manager.reset();
        bkAnimationManager::Shutdown();
        delete prototype;
    }
    benchSurfaceSet(const benchSurfaceSet&) = delete;
    benchSurfaceSet& operator=(const benchSurfaceSet&) = delete;

    bkAnimationPrototype* prototype = nullptr;
    std::unique_ptr<ovSurfaceParticleTestManager> manager;
};
