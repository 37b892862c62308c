#pragma once
// Mesh tests run with the node factory started, the recording device giving memory vertex sets and
// a temporary folder for files, and check that every vertex set they made is gone again.

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/SP_TestVertexSet.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_VertexSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace spTest
{

class MeshFixture : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_device = std::make_unique<TestRenderDevice>();
        UseMemoryVertexSets(*m_device);
        m_live = MemoryVertexSet::s_live;
    }
    void TearDown() override
    {
        m_device.reset();
        EXPECT_EQ(MemoryVertexSet::s_live, m_live);
        g_spVertexSetUseDirectNormals = false;
        spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }

    // A new memory set of the count and attributes (one reference, the creator's).
    static spVertexSet* NewSet(int count, uint32_t attributes)
    {
        return spRenderDeviceBase::GetInstance()->CreateVertexSet(count, attributes);
    }

    std::unique_ptr<TestRenderDevice> m_device;
    int m_live = 0;
};

} // namespace spTest
