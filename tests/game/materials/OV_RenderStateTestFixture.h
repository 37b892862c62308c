#pragma once
// The recording render device with the game configuration the render-state manager reads, the
// manager itself, and two console state blocks (opaque, modulated, diffuse (0.2, 0.4, 0.6) opaque)
// whose changes the manager queues.

#include "game/materials/OV_RenderStateManager.h"

#include "render/device/ps2/SP_PS2RenderState.h"

#include "shell/SH_GameConfig.h"

#include "tests/game/support/OV_RenderStateDefaults.h"
#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ovTest
{

class RenderStateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_config = std::make_unique<shGameConfig>();
        m_device = std::make_unique<spTest::TestRenderDevice>();
        ResetBlocks();
    }

    void ResetBlocks()
    {
        const float colour[4] = {1.0f, 0.2f, 0.4f, 0.6f};
        for (spPS2StateBlock& block : m_blocks)
        {
            block = spPS2StateBlock{};
            spRenderStateBlockUtility::SetDiffuseAndOpacity(&block, colour);
        }
    }

    void TearDown() override
    {
        m_manager.reset();
        m_device.reset();
        m_config.reset();
    }

    // The manager, made after the device; the device log starts empty after it.
    ovRenderStateManager& StartManager()
    {
        m_manager.reset();
        m_manager = std::make_unique<ovRenderStateManager>();
        m_device->Take();
        return *m_manager;
    }

    std::vector<std::string> Take() { return m_device->Take(); }

    // The default block as the device log shows it, with the vertex-colour option given.
    static std::vector<std::string> DefaultBlock(bool preciseVertexColour = true)
    {
        return {
            "SetRenderState 23 0",   std::string("SetRenderOption 15 ") + (preciseVertexColour ? "1" : "0"),
            "SetRenderState 7 1",    "SetRenderState 8 2",
            "SetRenderState 17 1",   "SetRenderState 8 11",
            "SetRenderState 21 132", "SetRenderState 8 0"};
    }
    // The base state, the default block after it.
    static std::vector<std::string> BaseState()
    {
        std::vector<std::string> lines = {"SetTexture 0 null",   "SetMaterial",        "SetRenderState 8 0",
                                          "SetRenderState 4 2",  "SetRenderState 7 1", "SetRenderState 24 0",
                                          "SetRenderOption 7 1", "SetRenderOption 6 1"};
        for (const std::string& line : DefaultBlock())
            lines.push_back(line);
        return lines;
    }

    // A manager takes its defaults from the configuration, which tests change.
    RenderStateDefaults m_defaults;
    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<spTest::TestRenderDevice> m_device;
    std::unique_ptr<ovRenderStateManager> m_manager;
    spPS2StateBlock m_blocks[2] = {};
};

} // namespace ovTest
