#pragma once
// The console device with the whole hardware model, the scene-node factory and a scene view whose
// rendering info is current: the camera at world (-50, 0, 0) looks along +x with z up, so world
// (x, y, z) is camera (-y, z, x + 50). Shader environments are cleared after each test.

#include "tests/render/scene/SP_PS2MeshDrawingFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_RenderingInfo.h"

#include "platform/hw/vu/VU_Unit.h"

#include <memory>

namespace ovTest
{

class ShaderFixture : public spTest::PS2MeshDrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spTest::PS2MeshDrawingFixture::SetUp();
        MakeSceneView();
        m_info = std::make_unique<ovRenderingInfo>(*m_display, nullptr, 0);
        g_modelToCamera = mlMatrix4x4Identity;
    }
    void TearDown() override
    {
        ovSetCurrentShaderEnvironment<ovPointLightSourceEnvironment>(nullptr);
        m_info.reset();
        DeleteSceneView();
        spTest::PS2MeshDrawingFixture::TearDown();
    }

    // Runs the program on n vertices from first with its context at the address.
    static void Run(void (*program)(vuUnit&, uint32_t), uint32_t first, uint32_t n, uint32_t context)
    {
        Vu().Regs().vi[1] = static_cast<int32_t>(first);
        Vu().Regs().vi[10] = static_cast<int32_t>(n);
        Vu().Regs().vi[11] = static_cast<int32_t>(context);
        program(Vu(), 0);
    }

    std::unique_ptr<ovRenderingInfo> m_info;
};

} // namespace ovTest
