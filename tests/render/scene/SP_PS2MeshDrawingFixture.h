#pragma once
// The console device's VU1 fixture with the scene-node factory started and the device's geometry
// source reader installed, for meshes drawn through the whole hardware model and checked by the
// depth buffer.

#include "tests/render/device/ps2/SP_VU1DeviceFixture.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"

namespace spTest
{

class PS2MeshDrawingFixture : public VU1DeviceFixture
{
protected:
    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        VU1DeviceFixture::SetUp();
        m_reader = spPS2SetGeometrySourceReader(spPS2ReadGeometrySource);
    }

    void TearDown() override
    {
        VU1DeviceFixture::TearDown();
        spPS2SetGeometrySourceReader(m_reader);
        spSceneNodeFactory::Shutdown();
    }

    // Whether a triangle covers the pixel: the depth buffer (cleared to the far end) holds its depth.
    static bool CoveredPixel(float px, float py)
    {
        return Hw().Memory().ReadPixel(gs::PSMZ24, static_cast<uint32_t>(px), static_cast<uint32_t>(py),
                                       c_depthBlock, c_width / 64) != 0;
    }

    // The depth buffer back to the far end.
    static void ClearDepth()
    {
        for (uint32_t y = 0; y < c_height; ++y)
            for (uint32_t x = 0; x < c_width; ++x)
                Hw().Memory().WritePixel(gs::PSMZ24, x, y, c_depthBlock, c_width / 64, 0);
    }

    spPS2GeometrySourceReader m_reader = nullptr;
};

} // namespace spTest
