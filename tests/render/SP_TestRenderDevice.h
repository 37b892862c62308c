/*
 * Calls into the device are turned into text through Log, while the setters also store their
 * values for the getters to return. Quads, strips and sprites are kept whole as well, because
 * their log lines leave out some of the data. The primitive renderer writes to the same log, so
 * its lines fall in order with the device's own. State blocks work by recording: GetStateBlock
 * opens one, SetRenderState appends to it, and SetStateBlock closes it and plays the given block
 * back.
 */
#pragma once
// A render device for tests: it keeps render states (per stage where the device does), options and
// values, transforms, the viewport and the textures, makes recording geometry sets and state blocks,
// reports one 640 × 448 display mode, and logs every drawing call as one line of text, so tests
// compare what was drawn. It connects itself as a derived device does.

#include "render/device/SP_DeviceLight.h"
#include "render/device/SP_GeometrySet.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2MicrocodePrimitive.h"

#include "support/ML_Matrix.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace spTest
{

// A geometry set that knows its count of vertex references and logs its serialisation.
class RecordingGeometrySet : public spGeometrySet
{
public:
    explicit RecordingGeometrySet(uint32_t references = 0) : m_references(references) {}
    // The count is static and runs on from test to test, so a test clears it before it compares.
    ~RecordingGeometrySet() override { ++s_deleted; }

    void GetDescription(spGeometryDescription& description) const override
    {
        description.m_vertexReferenceCount = m_references;
    }

    uint32_t m_references;
    // Sets deleted since the count was last cleared.
    static inline int s_deleted = 0;
};

// What a state block holds: the states set since it was created.
struct RecordingStateBlock
{
    // State and value in the order they were set, repeats included, so playing them back ends on
    // the last value.
    std::vector<std::pair<int, int>> states;
};

// One sprite of a sprite set: centre, packed colour, radius.
struct RecordedSprite
{
    float x, y, z;
    uint32_t colour;
    float radius;
};

// The device's primitive renderer: sprite sets are kept whole (and logged as "SpriteSet <count>"
// when they end); strips are not recorded.
class RecordingPrimitiveRenderer : public spPrimitiveRenderer
{
public:
    explicit RecordingPrimitiveRenderer(std::vector<std::string>& log) : m_log(log) {}

    void PrimitiveStartSpriteSet() override { m_sprites.emplace_back(); }
    void PrimitiveEndSpriteSet() override
    {
        // An end with no set ever started logs a count of 0 rather than reading the back of an
        // empty list.
        m_log.push_back("SpriteSet " + std::to_string(m_sprites.empty() ? 0 : m_sprites.back().size()));
    }
    void PrimitiveAddSpriteVertex(const float* position, uint32_t colour, float size) override
    {
        PrimitiveAddSpriteVertex(position[0], position[1], position[2], colour, size);
    }
    void PrimitiveAddSpriteVertex(float x, float y, float z, uint32_t colour, float size) override
    {
        // A vertex that comes before the first start has no set to go to and is dropped.
        if (!m_sprites.empty())
            m_sprites.back().push_back({x, y, z, colour, size});
    }
    void PrimitiveStartTriStripSet() override {}
    void PrimitiveStartTriStrip() override {}
    void PrimitiveEndTriStripSet() override {}
    void PrimitiveAddTriStripVertex(const float*, uint32_t, const float*) override {}
    void PrimitiveAddTriStripVertex(float, float, float, uint32_t, float, float) override {}

    // Every sprite set drawn, in order.
    std::vector<std::vector<RecordedSprite>> m_sprites;

private:
    std::vector<std::string>& m_log;
};

class TestRenderDevice : public spRenderDeviceBase
{
public:
    static constexpr int c_width = 640;
    static constexpr int c_height = 448;

    TestRenderDevice() : spRenderDeviceBase(DerivedDevice{})
    {
        for (int i = 0; i < spRenderState_Count; ++i)
            m_states[0][i] = m_states[1][i] = 0;
        for (bool& option : m_options)
            option = false;
        for (float& value : m_values)
            value = 0.0f;
        // The supersample scales are factors, so they start at the neutral 1 while the other
        // values start at 0.
        m_values[spRenderValue_SupersampleScaleX] = 1.0f;
        m_values[spRenderValue_SupersampleScaleY] = 1.0f;
    }

    void Startup() override
    {
        spRenderDeviceBase::Startup();
        Log("Startup");
        // Connecting comes after the base class has started and after the log line; Shutdown
        // undoes the steps in the reverse order.
        ConnectDevice();
    }
    void Shutdown() override
    {
        DisconnectDevice();
        Log("Shutdown");
        spRenderDeviceBase::Shutdown();
    }
    void BeginFrame() override
    {
        spRenderDeviceBase::BeginFrame();
        Log("BeginFrame");
    }
    void EndFrame() override
    {
        // Logged before the base class ends the frame, as BeginFrame is logged after the base has
        // begun it, so whatever the base logs on the way lies outside the pair.
        Log("EndFrame");
        spRenderDeviceBase::EndFrame();
    }

    // Vertex sets come from the maker installed and go through its deleter, which drops the last
    // reference (no maker: the device gives no vertex set).
    using VertexSetMaker = spVertexSet* (*)(int count, unsigned attributes);
    using VertexSetDeleter = void (*)(spVertexSet* set);
    void SetVertexSetMaker(VertexSetMaker maker, VertexSetDeleter deleter)
    {
        m_vertexSetMaker = maker;
        m_vertexSetDeleter = deleter;
    }
    spVertexSet* CreateVertexSet(int count, unsigned attributes) override
    {
        Log("CreateVertexSet %d %08x", count, attributes);
        // The request is logged even when no maker is installed and the caller gets null.
        return m_vertexSetMaker != nullptr ? m_vertexSetMaker(count, attributes) : nullptr;
    }
    void DeleteVertexSet(spVertexSet* set) override
    {
        Log("DeleteVertexSet");
        if (set != nullptr && m_vertexSetDeleter != nullptr)
            m_vertexSetDeleter(set);
    }

    spGeometrySet* CreateGeometrySet(spVertexSet&, spFaceSet&, const spGeometrySetInfo&) override
    {
        auto* set = new RecordingGeometrySet;
        // This is the caller's reference, which DeleteGeometrySet takes back. The set is destroyed
        // there only if nobody else still holds one.
        set->AddReference();
        Log("CreateGeometrySet");
        return set;
    }
    void DeleteGeometrySet(spGeometrySet* set) override
    {
        Log("DeleteGeometrySet");
        if (set != nullptr && set->RemoveReference() <= 0)
            delete set;
    }
    void* CreateStateBlock() override
    {
        Log("CreateStateBlock");
        return new RecordingStateBlock;
    }
    void DeleteStateBlock(void* block) override
    {
        Log("DeleteStateBlock");
        // A deleted block records no more.
        if (block == m_recording)
            m_recording = nullptr;
        // The cast is needed: deleting through a void pointer is undefined and would not free the
        // recorded list.
        delete static_cast<RecordingStateBlock*>(block);
    }
    void GetStateBlock(void* block) override
    {
        Log("GetStateBlock");
        // Starts recording and copies no current state: the block receives what SetRenderState is
        // given from here on. Entries it already has stay, and a null block just ends the
        // recording.
        m_recording = static_cast<RecordingStateBlock*>(block);
    }
    void SetStateBlock(void* block) override
    {
        Log("SetStateBlock");
        // Recording has to stop before the playback. Otherwise SetRenderState would append to the
        // very list the loop is walking and could invalidate its iterators.
        m_recording = nullptr;
        if (block != nullptr)
            for (const auto& [state, value] : static_cast<RecordingStateBlock*>(block)->states)
                SetRenderState(static_cast<spRenderState>(state), value);
    }

    void RenderGeometrySet(spGeometrySet& set, void* stateBlock) override
    {
        spGeometryDescription description;
        set.GetDescription(description);
        // The block is logged as present or not, since a pointer value would differ from run to
        // run. Its states are not applied here.
        Log("RenderGeometrySet %u %s", description.m_vertexReferenceCount,
            stateBlock != nullptr ? "block" : "-");
    }
    void RenderLine2D(const spScreenVertex& a, const spScreenVertex& b) override
    {
        // Only the first vertex's colour is logged, here and in the triangle and rectangle lines.
        Log("RenderLine2D %g %g %g %g %08x", a.x, a.y, b.x, b.y, a.colour);
    }
    void RenderTriangle2D(const spScreenVertex& a, const spScreenVertex& b, const spScreenVertex& c) override
    {
        Log("RenderTriangle2D %g %g %g %g %g %g %08x", a.x, a.y, b.x, b.y, c.x, c.y, a.colour);
    }
    void RenderRect(const spScreenVertex& a, const spScreenVertex& b) override
    {
        Log("RenderRect %g %g %g %g %08x %g %g %g %g", a.x, a.y, b.x, b.y, a.colour, a.u, a.v, b.u, b.v);
    }
    void RenderPrimitive(spRenderPrimitiveType type, const spPrimitiveVertex* vertices, int count) override
    {
        // The vertices are copied, so the caller may reuse its array after the call.
        if (type == spRenderPrimitive_QuadList && vertices != nullptr && count > 0)
            m_quadLists.emplace_back(vertices, vertices + count);
        if (type == spRenderPrimitive_TriangleStrip && vertices != nullptr && count > 0)
            m_strips.emplace_back(vertices, vertices + count);
        // Each vertex is formatted on its own, so the whole line may grow past the 512-byte buffer
        // that limits one Format call.
        std::string line = Format("RenderPrimitive %d %d", static_cast<int>(type), count);
        for (int i = 0; i < count; ++i)
            line +=
                Format(" (%g %g %g %08x)", vertices[i].x, vertices[i].y, vertices[i].z, vertices[i].colour);
        m_log.push_back(line);
    }

    spPrimitiveRenderer* GetPrimitiveRenderer() override { return &m_primitiveRenderer; }

    void SetLight(int index, const spDeviceLight& light) override
    {
        // After the direction the colour follows with alpha first, then red, green and blue.
        Log("SetLight %d %d (%g %g %g) (%g %g %g %g)", index, light.m_type, light.m_direction.x,
            light.m_direction.y, light.m_direction.z, light.m_colour.a, light.m_colour.r, light.m_colour.g,
            light.m_colour.b);
    }
    void SetLightEnabled(int index, bool enabled) override
    {
        Log("SetLightEnabled %d %d", index, enabled ? 1 : 0);
    }

    void SetViewport(const spDeviceViewport& viewport) override
    {
        m_viewport = viewport;
        Log("SetViewport %d %d %d %d", viewport.x, viewport.y, viewport.width, viewport.height);
    }
    void GetViewport(spDeviceViewport& out) override { out = m_viewport; }
    void ClearViewport(unsigned flags, unsigned colour, float depth, int) override
    {
        Log("ClearViewport %u %08x %g", flags, colour, depth);
    }
    void SetMaterial(const spMaterial& material) override
    {
        // Keeps the address and not a copy, so the material must live for as long as GetMaterial
        // may be used.
        m_material = &material;
        Log("SetMaterial");
    }
    const spMaterial* GetMaterial() override { return m_material; }
    void SetTexture(int stage, const spTexture* texture) override
    {
        spRenderDeviceBase::SetTexture(stage, texture);
        Log("SetTexture %d %s", stage, texture != nullptr ? "texture" : "null");
    }

    void SetRenderState(spRenderState state, int value) override
    {
        // An index outside the table is neither stored nor logged. Options, values and transforms
        // differ: they log the call even when they drop the value.
        if (state < 0 || state >= spRenderState_Count)
            return;
        // With texture stage 1 selected, a blend mode goes to row 1 and leaves the one of stage 0
        // alone. States that are not per stage always use row 0.
        m_states[PerStage(state) ? Stage() : 0][state] = value;
        if (m_recording != nullptr)
            m_recording->states.emplace_back(state, value);
        Log("SetRenderState %d %d", static_cast<int>(state), value);
    }
    int GetRenderState(spRenderState state) override
    {
        if (state < 0 || state >= spRenderState_Count)
            return 0;
        return m_states[PerStage(state) ? Stage() : 0][state];
    }
    void SetRenderOption(spRenderOption option, bool on) override
    {
        if (option >= 0 && option < spRenderOption_Count)
            m_options[option] = on;
        Log("SetRenderOption %d %d", static_cast<int>(option), on ? 1 : 0);
    }
    bool GetRenderOption(spRenderOption option) override
    {
        // The range checks come first, so a bad index gives false without touching the array.
        return option >= 0 && option < spRenderOption_Count && m_options[option];
    }
    void SetRenderValue(spRenderValue value, float number) override
    {
        if (value >= 0 && value < spRenderValue_Count)
            m_values[value] = number;
        Log("SetRenderValue %d %g", static_cast<int>(value), number);
    }
    float GetRenderValue(spRenderValue value) override
    {
        return value >= 0 && value < spRenderValue_Count ? m_values[value] : 0.0f;
    }

    void SetTransform(spRenderTransformState state, const mlMatrix4x4& matrix) override
    {
        if (state >= 0 && state < c_transforms)
            m_transforms[state] = matrix;
        Log("SetTransform %d", static_cast<int>(state));
    }
    void GetTransform(spRenderTransformState state, mlMatrix4x4* out) override
    {
        // For a bad index or a null pointer nothing is written, and the caller's matrix keeps what
        // it held.
        if (state >= 0 && state < c_transforms && out != nullptr)
            *out = m_transforms[state];
    }
    void SetTransformModelToCamera(const mlMatrix3x4& matrix, unsigned clipFlags) override
    {
        m_modelToCamera = matrix;
        // The matrix is also widened into the table, so GetTransform returns it. SetTransform
        // writes only the table, and GetModelToCamera keeps the last matrix given here.
        m_transforms[spRenderTransform_ModelToCamera] = mlMatrix4x4(matrix);
        Log("SetTransformModelToCamera %08x", clipFlags);
    }

    int GetDisplayModeCount() override { return 1; }
    spDisplayModeInfo GetDisplayModeInfo(int) override
    {
        spDisplayModeInfo info;
        info.m_width = c_width;
        info.m_height = c_height;
        info.m_colourDepth = 32;
        info.m_interlaced = 1;
        info.m_alwaysTrue = 1;
        info.m_pixelAspect = 1.0f;
        info.m_refreshRate = 60.0f;
        return info;
    }

    // The calls logged so far, one line each; Take empties the log.
    const std::vector<std::string>& GetLog() const { return m_log; }
    // Moves the lines out but keeps the same vector object, so the primitive renderer's reference
    // to it stays valid.
    std::vector<std::string> Take() { return std::exchange(m_log, {}); }
    const mlMatrix3x4& GetModelToCamera() const { return m_modelToCamera; }
    // Every quad list drawn (whole vertices, texture coordinates included) and every sprite set.
    const std::vector<std::vector<spPrimitiveVertex>>& GetQuadLists() const { return m_quadLists; }
    // Every triangle strip drawn, whole vertices included.
    const std::vector<std::vector<spPrimitiveVertex>>& GetStrips() const { return m_strips; }
    const std::vector<std::vector<RecordedSprite>>& GetSpriteSets() const
    {
        return m_primitiveRenderer.m_sprites;
    }
    // Take does not touch these lists, so a test that reuses the device clears them separately.
    void ClearPrimitives()
    {
        m_quadLists.clear();
        m_strips.clear();
        m_primitiveRenderer.m_sprites.clear();
    }

    // Text longer than 511 characters is cut. The attribute lets the compiler check the arguments;
    // a static function counts them from 1, while Log counts from 2 because of the hidden this.
    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)))
    {
        char buffer[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(buffer, sizeof(buffer), format, arguments);
        va_end(arguments);
        return buffer;
    }

private:
    static constexpr int c_transforms = 6;

    // Lists the states that have a value for each texture stage. SetRenderState and GetRenderState
    // both ask here, so a state added to the list changes its row for both.
    static bool PerStage(spRenderState state)
    {
        switch (state)
        {
        case spRenderState_TextureBlendMode:
        case spRenderState_TextureFilterMode:
        case spRenderState_PixelBlendMode:
        case spRenderState_FrameBufferWriteMask:
        case spRenderState_PixelBlend_StraightAlphaMin:
        case spRenderState_PixelBlend_AddMin:
        case spRenderState_PixelBlend_MultiplyAlpha2XMin:
        case spRenderState_PixelBlend_AddSmoothAlpha2XMin:
        case spRenderState_PixelBlend_AlphaMultiplyDestinationMin:
            return true;
        default:
            return false;
        }
    }
    // The selected stage is itself a state in row 0. Any value other than 1 counts as stage 0,
    // which keeps the index within the two rows.
    int Stage() const { return m_states[0][spRenderState_TextureStage] == 1 ? 1 : 0; }

protected:
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char buffer[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(buffer, sizeof(buffer), format, arguments);
        va_end(arguments);
        m_log.emplace_back(buffer);
    }

private:
    int m_states[2][spRenderState_Count];
    bool m_options[spRenderOption_Count];
    float m_values[spRenderValue_Count];
    mlMatrix4x4 m_transforms[c_transforms];
    mlMatrix3x4 m_modelToCamera;
    spDeviceViewport m_viewport;
    const spMaterial* m_material = nullptr;
    // Not owned: it points at the block being recorded, or is null when none is.
    RecordingStateBlock* m_recording = nullptr;
    VertexSetMaker m_vertexSetMaker = nullptr;
    VertexSetDeleter m_vertexSetDeleter = nullptr;
    std::vector<std::string> m_log;
    std::vector<std::vector<spPrimitiveVertex>> m_quadLists;
    std::vector<std::vector<spPrimitiveVertex>> m_strips;
    RecordingPrimitiveRenderer m_primitiveRenderer{m_log};
};

} // namespace spTest
