#pragma once
// A surface-particle test manager whose Riduri kind holds chosen points: one set "Riduri" with one
// element of one array, in the space of the node named "Riduri", its prototype registered so that the
// manager's rule loads it. The animation manager is started and stopped with it.

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "game/particles/OV_SurfaceParticleSet.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "tools/OV_SurfaceParticleWriter.h"

#include "animation/BK_AnimationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ovTest
{

class SurfacePoints
{
public:
    static constexpr ovSurfaceParticleTestManager::SurfaceParticleObject c_object =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri;

    SurfacePoints()
    {
        bkAnimationManager::Startup();
        m_prototype = bkTest::MakePrototype("AnimProto_Riduri");
        bkAnimationManager::AddPrototype(m_prototype);
    }
    ~SurfacePoints()
    {
        m_manager.reset();
        delete m_prototype;
        bkAnimationManager::Shutdown();
    }
    SurfacePoints(const SurfacePoints&) = delete;
    SurfacePoints& operator=(const SurfacePoints&) = delete;

    // A new started manager over the points (white, no normals).
    ovSurfaceParticleTestManager& Start(const std::vector<mlVector3D>& points)
    {
        m_manager.reset();
        m_manager = std::make_unique<ovSurfaceParticleTestManager>();
        ovSurfaceParticleSet& set = m_manager->GetParticleSet(c_object);
        set.SetSceneNodeName("Riduri");
        set.SetIteratorHint(0);
        set.CreateElements(1);
        ovSurfaceParticleElement& element = set.GetSurfaceElement(0);
        element.m_count = 1;
        element.m_data.resize(1);
        ovSurfacePositionData& data = element.GetSurfaceParticleData(0);
        data.CreateArray(static_cast<int32_t>(points.size()), false);
        for (size_t i = 0; i < points.size(); ++i)
        {
            data.m_positions[i] = points[i];
            data.m_colours[i] = 0xFFFFFFFFu;
        }
        m_manager->Startup();
        return *m_manager;
    }

    // A new started manager over the set the set tool builds from the nodes (the root named "Riduri").
    ovSurfaceParticleTestManager& StartMade(const std::vector<ovSurfaceParticleWriter::Node>& nodes,
                                            const std::vector<int32_t>& order = {})
    {
        m_manager.reset();
        m_manager = std::make_unique<ovSurfaceParticleTestManager>();
        kswString error;
        EXPECT_TRUE(ovSurfaceParticleWriter::Build(nodes, order, m_manager->GetParticleSet(c_object), error))
            << error.c_str();
        m_manager->Startup();
        return *m_manager;
    }

    ovSurfaceParticleTestManager& Manager() { return *m_manager; }

private:
    bkAnimationPrototype* m_prototype = nullptr;
    std::unique_ptr<ovSurfaceParticleTestManager> m_manager;
};

} // namespace ovTest
