#pragma once
// Mesh tests run with the node factory started, the recording device giving memory vertex sets and
// a temporary folder for files, and check that every vertex set they made is gone again.

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/SP_TestVertexSet.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_VertexSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

    static std::string WriteTree(spSceneNode& root)
    {
        return WriteBinary([&](hrSerialiser& s) { root.Serialise(s); }, 1 << 16);
    }
    // The tree read from the bytes (what was made of it when the stream failed; good says which).
    static spSceneNode* ReadTree(const std::string& bytes, bool* good = nullptr)
    {
        spSceneNode* root = nullptr;
        bool ok =
            ReadBinary(bytes, [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); });
        if (good != nullptr)
            *good = ok;
        return root;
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
