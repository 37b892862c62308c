// Device extensions by name: the device's own console text and new animation extensions.

#include "tests/render/device/ps2/SP_PS2TestDevice.h"

#include "render/device/SP_ConsoleText.h"
#include "render/device/SP_DeviceExtension.h"
#include "render/device/ps2/SP_Shader_Deform.h"

#include <gtest/gtest.h>

namespace
{

// Stands in for the real console text. The deletion count is static because it is read after the
// object is gone.
class TestConsoleText final : public spxConsoleText
{
public:
    ~TestConsoleText() override { ++s_deleted; }
    void SetColor(uint32_t colour) override { m_colour = colour; }
    void Print(int, int, const char*, ...) override {}
    void PrintAtPixel(int, int, const char*, ...) override {}
    void GetFontInfo(int32_t& glyphWidth, int32_t& glyphHeight) override { glyphWidth = glyphHeight = 8; }
    uint32_t m_colour = 0;
    static int s_deleted;
};
int TestConsoleText::s_deleted = 0;

class spDeviceExtensionTest : public spTest::PS2DeviceFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the factory is registered, before a test starts the
        // device. The count is reset because a static keeps its value from one test to the next.
        PS2DeviceFixture::SetUp();
        spPS2DeviceServices services;
        services.createConsoleText = [](spRenderDevice_PlayStation2&, bool) -> spRenderDeviceExtension*
        { return new TestConsoleText; };
        spRenderDevice_PlayStation2::SetServices(services);
        TestConsoleText::s_deleted = 0;
    }
};

TEST_F(spDeviceExtensionTest, ExtensionsAreLookedUpByTheirExactName)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    // The console text is one shared object: asking by literal name or by the constant gives the
    // same pointer.
    spRenderDeviceExtension* text = device.CreateExtension("ConsoleText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(device.CreateExtension(spxConsoleTextExtensionID), text);
    // Deleting the console text leaves it with the device, usable.
    device.DeleteExtension(text);
    EXPECT_EQ(TestConsoleText::s_deleted, 0);
    static_cast<spxConsoleText*>(text)->SetColor(0xFF102030u);
    EXPECT_EQ(static_cast<TestConsoleText*>(text)->m_colour, 0xFF102030u);

    // Animation extensions are made anew for each request and belong to the caller, who has to
    // hand each one back to DeleteExtension.
    spRenderDeviceExtension* first = device.CreateExtension("AnimationExtension");
    spRenderDeviceExtension* second = device.CreateExtension(spAnimationDeviceExtensionID);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    device.DeleteExtension(first);
    device.DeleteExtension(second);

    // A difference in case, a trailing space, a mere prefix and an empty name all find nothing.
    // Null is accepted as well, both as a name and as an extension to delete.
    for (const char* name :
         {"consoletext", "CONSOLETEXT", "animationExtension", "AnimationExtension ", "", "Console"})
        EXPECT_EQ(device.CreateExtension(name), nullptr) << name;
    EXPECT_EQ(device.CreateExtension(nullptr), nullptr);
    device.DeleteExtension(nullptr);

    StopDevice();
    EXPECT_EQ(TestConsoleText::s_deleted, 1); // the device's shutdown deletes it
}

TEST_F(spDeviceExtensionTest, TheAnimationExtensionLoadsBonesAndSetsTheTweenFraction)
{
    StartDevice();
    auto* extension =
        static_cast<spAnimationDeviceExtension*>(m_device->CreateExtension("AnimationExtension"));
    ASSERT_NE(extension, nullptr);
    // Holds one matrix more than the limit of 12, so the same array serves the accepted and the
    // refused load.
    mlMatrix3x4 bones[13];
    const mlMatrix3x4* pointers[13];
    for (int i = 0; i < 13; ++i)
    {
        bones[i] = mlMatrix3x4Identity;
        // Each matrix carries its index as x translation, so the 11 read back from the last slot
        // proves that the order was kept. The w of 1 is added on loading, since the source rows
        // have three components.
        bones[i][3] = mlVector3D(static_cast<float>(i), 0.0f, 0.0f);
        pointers[i] = &bones[i];
    }
    extension->LoadMatrixArray(pointers, 12);
    EXPECT_EQ(g_meshEnvelopeMatrixCount, 12);
    EXPECT_EQ(g_meshEnvelopeContext.m_matrices[11][3].x, 11.0f);
    EXPECT_EQ(g_meshEnvelopeContext.m_matrices[11][3].w, 1.0f);
    // A thirteenth matrix would reach the program's save area: refused.
    EXPECT_FALSE(spShader_MeshEnvelope::LoadMatrixArray(pointers, 13));
    // A refused load leaves the earlier matrices in force, so the count stays at 12.
    EXPECT_EQ(g_meshEnvelopeMatrixCount, 12);
    // The fraction is stored even without geometry. 0.25 is exact in binary, so it can be compared
    // for equality.
    extension->RenderVertexTweenGeometry(nullptr, 0.25f);
    EXPECT_EQ(g_meshVertexTweenContext.m_fraction, 0.25f);
    EXPECT_EQ(g_spindleInternal_currentMeshEnvelopeBeingCompiled, nullptr);
    EXPECT_EQ(g_spindleInternal_currentMeshVertexTweenBeingCompiled, nullptr);
    m_device->DeleteExtension(extension);
    // The matrix count is global and outlives the extension; loading zero matrices clears it for
    // the tests that follow.
    spShader_MeshEnvelope::LoadMatrixArray(pointers, 0);
}

} // namespace
