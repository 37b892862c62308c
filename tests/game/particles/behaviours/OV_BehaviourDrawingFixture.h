#pragma once
// Behaviours drawn by the world-space group through a scene display, the console device and the GS
// model: a camera 4 units back along -x looking at the origin, steps of 1/30 s, the game's sequence
// seeded, stems of 10 and 20 particles at root level.

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace ovTest
{

class BehaviourDrawingFixture : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    static constexpr float c_step = 1.0f / 30.0f;

    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxEffectManager::Startup();
        MakeSceneView();
        m_camera->SetPosition(mlVector3D(-4, 0, 0));
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        m_random.Seed(77);
        m_group = new ovWorldSpaceEffectGroup;
        m_group->SetParent(m_scene);
        m_group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 100));
        static const ovEmitterStemDistribution c_table[] = {{10, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {20, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 2);
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        m_stems.reset();
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // A new device each time, in the game's base state (32-bit vertex colours among it): the picture
    // of the scene as displayed now.
    std::unique_ptr<gsPicture> Draw()
    {
        if (m_device != nullptr)
            StopDevice();
        ovRenderingInfo info(*m_display, nullptr, 0);
        return DrawDisplayTwice(*m_display,
                                [this]
                                {
                                    m_device->FlushTextureMemory();
                                    ovRenderStateManager::ApplyBaseState();
                                });
    }
    bool Screen(const mlVector3D& world, float& x, float& y) const
    {
        mlVector2D screen;
        if (!m_display->TransformPointToScreen(world, screen))
            return false;
        x = screen.x;
        y = screen.y;
        return true;
    }
    // Red, green and blue of the pixel a world point projects to (0 off screen).
    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        float x = 0.0f, y = 0.0f;
        if (!Screen(world, x, y))
            return 0u;
        return picture.At(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFFu;
    }
    // Leaves only the record at the index alive (the others as never used).
    static void KeepOnly(ovParticleEmitterStem& stem, int index)
    {
        for (int i = 0; i < stem.GetTotalParticleCount(); ++i)
            if (i != index)
                stem.GetParticleArray()[i].m_age = 2.0f;
    }
    // The live record of the least age; -1 for none.
    static int Youngest(const ovParticleEmitterStem& stem)
    {
        int best = -1;
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        {
            const float age = stem.GetParticleArray()[i].m_age;
            if (age < 1.0f && (best < 0 || age < stem.GetParticleArray()[best].m_age))
                best = i;
        }
        return best;
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    ovWorldSpaceEffectGroup* m_group = nullptr;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

} // namespace ovTest
