/*
 * Captures what drawing code sends to the device, so that tests can compare it vertex by vertex.
 * Whole RenderPrimitive calls are kept by PrimitiveDevice, while strips and sprites sent through
 * GetPrimitiveRenderer() end up in its NativeRecorder. Both write to the one log that Take() hands
 * over, which shows the order of calls across the two routes. PrimitiveFixture owns the device and
 * the scene view; a test that needs rendering info calls BeginRender first.
 */
#pragma once
// The recording render device with a primitive renderer that keeps every strip and sprite with its
// native colour word and logs the palette-in-alpha calls, and a scene view: a camera at (-50, 0, 0)
// looking along +x with z up (so the camera's left is +y) in a full-screen 640 × 448 viewport.

#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ovTest
{

struct StreamVertex
{
    float x, y, z;
    uint32_t nativeColour;
    float u, v; // texture coordinates; for sprites u is the size
};

// Logs where sets start and end, but stores strips and vertices without logging them. Nothing here
// empties the two vectors, so they grow for as long as the device lives.
class NativeRecorder : public spPrimitiveRenderer
{
public:
    using Logger = std::function<void(const char*)>;
    explicit NativeRecorder(Logger log) : m_log(std::move(log)) {}

    void PrimitiveStartSpriteSet() override { m_log("StartSpriteSet"); }
    void PrimitiveEndSpriteSet() override { m_log("EndSpriteSet"); }
    void PrimitiveAddSpriteVertex(const float* p, uint32_t colour, float size) override
    {
        PrimitiveAddSpriteVertex(p[0], p[1], p[2], colour, size);
    }
    void PrimitiveAddSpriteVertex(float x, float y, float z, uint32_t colour, float size) override
    {
        // Packed colours are converted here and passed to the native overload, so that one
        // function stores every sprite and tests compare native words whichever overload was
        // called.
        PrimitiveAddSpriteVertexNative(x, y, z, spMicrocodePrimitive::ColourWord(colour), size);
    }
    void PrimitiveAddSpriteVertexNative(float x, float y, float z, uint32_t native, float size) override
    {
        m_sprites.push_back({x, y, z, native, size, 0.0f});
    }
    void PrimitiveStartTriStripSet() override { m_log("StartTriStripSet"); }
    // Opens an empty strip that the following vertices join; a strip that gets no vertices still
    // counts as an entry.
    void PrimitiveStartTriStrip() override { m_strips.emplace_back(); }
    void PrimitiveEndTriStripSet() override { m_log("EndTriStripSet"); }
    void PrimitiveAddTriStripVertex(const float* p, uint32_t colour, const float* st) override
    {
        PrimitiveAddTriStripVertex(p[0], p[1], p[2], colour, st[0], st[1]);
    }
    void PrimitiveAddTriStripVertex(float x, float y, float z, uint32_t colour, float s, float t) override
    {
        PrimitiveAddTriStripVertexNative(x, y, z, spMicrocodePrimitive::ColourWord(colour), s, t);
    }
    void PrimitiveAddTriStripVertexNative(float x, float y, float z, uint32_t native, float s,
                                          float t) override
    {
        // A vertex sent before any strip was started is dropped, because back() on an empty vector
        // is undefined.
        if (!m_strips.empty())
            m_strips.back().push_back({x, y, z, native, s, t});
    }

    std::vector<StreamVertex> m_sprites;
    std::vector<std::vector<StreamVertex>> m_strips;

private:
    Logger m_log;
};

class PrimitiveDevice : public spTest::TestRenderDevice
{
public:
    spPrimitiveRenderer* GetPrimitiveRenderer() override
    {
        Log("%s", "GetPrimitiveRenderer");
        return &m_recorder;
    }
    void SetCLUTRedInAlpha() override { Log("%s", "SetCLUTRedInAlpha"); }
    void SetCLUTGreenInAlpha() override { Log("%s", "SetCLUTGreenInAlpha"); }
    void SetCLUTBlueInAlpha() override { Log("%s", "SetCLUTBlueInAlpha"); }
    // Every RenderPrimitive call whole.
    void RenderPrimitive(spRenderPrimitiveType type, const spPrimitiveVertex* vertices, int count) override
    {
        // The vertices are copied since the pointer belongs to the caller, who may reuse or clear
        // the array after the call. The base class call keeps the usual log line.
        m_primitives.push_back({type, std::vector<spPrimitiveVertex>(vertices, vertices + count)});
        spTest::TestRenderDevice::RenderPrimitive(type, vertices, count);
    }

    struct Primitive
    {
        spRenderPrimitiveType type;
        std::vector<spPrimitiveVertex> vertices;
    };
    std::vector<Primitive> m_primitives;
    // The lambda holds this device's address, so the device must stay where it was built; the
    // fixture keeps it behind a unique_ptr.
    NativeRecorder m_recorder{[this](const char* line) { Log("%s", line); }};
};

// A corner as tests expect it: position and texture coordinates.
struct Corner
{
    float x, y, z, u, v;
};

// Takes any vertex type with x, y, z, u and v, so it serves both StreamVertex and
// spPrimitiveVertex. Positions may differ by 0.001, texture coordinates must match exactly.
template <typename Vertex>
void ExpectCorners(const std::vector<Vertex>& vertices, const std::vector<Corner>& expected)
{
    // A size mismatch returns from this helper before the loop can index past the shorter vector,
    // but the calling test carries on.
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        EXPECT_NEAR(vertices[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(vertices[i].y, expected[i].y, 1e-3f) << i;
        EXPECT_NEAR(vertices[i].z, expected[i].z, 1e-3f) << i;
        EXPECT_EQ(vertices[i].u, expected[i].u) << i;
        EXPECT_EQ(vertices[i].v, expected[i].v) << i;
    }
}

class PrimitiveFixture : public ::testing::Test, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_device = std::make_unique<PrimitiveDevice>();
        MakeSceneView();
    }
    void TearDown() override
    {
        // The info was built from *m_display, so it goes before the view; the rest is undone in
        // the reverse order of SetUp.
        m_info.reset();
        DeleteSceneView();
        m_device.reset();
        spSceneNodeFactory::Shutdown();
    }

    // The rendering info of the view, current until the test ends or EndRender.
    ovRenderingInfo& BeginRender(ovRenderingPersistantInfo* persistent = nullptr, int keepHistory = 1)
    {
        // On a second call the new info is built before the assignment destroys the old one, so
        // the two overlap unless EndRender comes between them.
        m_info = std::make_unique<ovRenderingInfo>(*m_display, persistent, keepHistory);
        return *m_info;
    }
    void EndRender() { m_info.reset(); }

    std::vector<std::string> Take() { return m_device->Take(); }

    std::unique_ptr<PrimitiveDevice> m_device;
    std::unique_ptr<ovRenderingInfo> m_info;
};

} // namespace ovTest
