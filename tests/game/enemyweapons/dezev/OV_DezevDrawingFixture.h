#pragma once
// The ground of the Dezev projectiles' drawing tests: a recording device, a scene view whose camera
// stands at (-50, 0, 0) looking along +x, steps of 1/30 s, the game's random sequence seeded, the noise
// tables and the render-state environment.

#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ovTest
{

class DezevDrawingFixture : public ::testing::Test, protected spTest::SceneView
{
protected:
    static constexpr float c_step = 1.0f / 30.0f;

    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        MakeSceneView();
        ovGame::SetStepTime(c_step);
        m_random.Seed(221);
        if (utNoise::IsInitialised())
            utNoise::Shutdown();
        utNoise::Startup([] { return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne); });
    }
    void TearDown() override
    {
        utNoise::Shutdown();
        DeleteSceneView();
        spSceneNodeFactory::Shutdown();
    }

    // The call with the current view's rendering info; the strips it drew.
    std::vector<std::vector<spPrimitiveVertex>> Drawn(const std::function<void()>& draw)
    {
        m_device.ClearPrimitives();
        const ovRenderingInfo info(*m_display, nullptr, 1);
        draw();
        return m_device.GetStrips();
    }
    // The device's render-option lines, in order.
    std::vector<std::string> OptionLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_device.GetLog())
            if (line.rfind("SetRenderOption 7", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    static mlVector3D Position(const spPrimitiveVertex& vertex) { return mlVector3D(vertex.x, vertex.y, vertex.z); }

    spTest::TestRenderDevice m_device;
    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
};

} // namespace ovTest
