#pragma once
// The ground of the surface-point effect tests: the behaviour tests' steps, sequence and textures,
// stems of the sizes the surface effects ask for (two of each), and a test creature "Riduri" in a
// scene whose surface set the set tool makes from flat squares facing +z.

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/support/OV_SurfacePoints.h"

#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"

#include <string>
#include <vector>

namespace ovTest
{

class SurfaceEffectFixture : public BehaviourFixture
{
protected:
    using Object = ovSurfaceParticleTestManager::SurfaceParticleObject;
    static constexpr Object c_object = SurfacePoints::c_object;

    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {
            {38, 2, ovParticleEmitterType_Standard, nullptr},   {100, 3, ovParticleEmitterType_Standard, nullptr},
            {250, 2, ovParticleEmitterType_Standard, nullptr},  {300, 2, ovParticleEmitterType_Standard, nullptr},
            {500, 1, ovParticleEmitterType_Standard, nullptr},  {1000, 2, ovParticleEmitterType_Standard, nullptr},
            {150, 1, ovParticleEmitterType_Rotate, nullptr},    {250, 1, ovParticleEmitterType_Rotate, nullptr},
        };
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        m_body = new spSceneNode;
        m_body->SetName("Riduri");
        m_body->SetParent(&m_scene);
        m_body->SetPosition(mlVector3D(5.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        m_stems.reset();
        BehaviourFixture::TearDown();
    }

    // The square "v 0 0 0 / 1 0 0 / 1 1 0 / 0 1 0" facing +z.
    static std::string Square() { return "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"; }
    // A set of n points on the square; sub-sets named as given, m points each, under the root.
    ovSurfaceParticleTestManager& MakeSet(int32_t n, const std::vector<std::pair<const char*, int32_t>>& children = {})
    {
        std::vector<ovSurfaceParticleWriter::Node> nodes = {{"Riduri", "", Square(), n, true, nullptr}};
        for (const auto& child : children)
        {
            auto* node = new spSceneNode;
            node->SetName(child.first);
            node->SetParent(m_body);
            nodes.push_back({child.first, "Riduri", Square(), child.second, true, nullptr});
        }
        return m_points.StartMade(nodes);
    }
    // Captures every free iterator of the kind (given back by the caller through Manager()).
    std::vector<ovSurfaceParticleIterator*> CaptureAll()
    {
        std::vector<ovSurfaceParticleIterator*> all;
        while (ovSurfaceParticleIterator* it = m_points.Manager().CaptureIterator(c_object, m_body))
            all.push_back(it);
        return all;
    }
    // Free iterators of the kind now (captured and given back again).
    int FreeIterators()
    {
        std::vector<ovSurfaceParticleIterator*> all = CaptureAll();
        for (ovSurfaceParticleIterator* it : all)
            m_points.Manager().ReleaseIterator(it);
        return static_cast<int>(all.size());
    }
    // Live particles of the stem (age below 1) in its whole array.
    static int Live(const ovParticleEmitterStem& stem)
    {
        int alive = 0;
        for (int i = 0; i < stem.GetTotalParticleCount(); ++i)
            alive += stem.GetParticleArray()[i].m_age < 1.0f ? 1 : 0;
        return alive;
    }

    SurfacePoints m_points;
    spScene m_scene;
    spSceneNode* m_body = nullptr;
};

} // namespace ovTest
