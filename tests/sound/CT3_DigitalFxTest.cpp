#include "tests/sound/CT3_TestDevice.h"

#include "sound/CT3_DigitalFx.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ctDigitalFx_PlayStation2Test : public ctTest::Device
{
};

} // namespace

TEST_F(ctDigitalFx_PlayStation2Test, EffectCommandsAndReturnLevels)
{
    ctDigitalFx* effect = m_device->CreateDigitalFx(0);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(Commands().empty());

    m_device->BeginFrame();
    effect->SelectEffect("hall");
    effect->SetDelay(0.125f);
    effect->SetFeedback(0.5f);
    // Several levels in one frame go out in call order, unclamped: the driver keeps its own range.
    effect->SetReturnLevel(0.25f);
    effect->SetReturnLevel(1.5f);
    m_device->EndFrame();
    EXPECT_EQ(Commands(), (std::vector<uint32_t>{21, 129, 128, 128}));
    EXPECT_STREQ(Entries(ctIopCommand_SelectEffect)[0].text, "hall");
    EXPECT_EQ(Entries(ctIopCommand_SelectEffect)[0].integers[0], 0);
    std::vector<iopSoundDriver::TraceEntry> parameters = Entries(ctIopCommand_SetEffectParameter);
    EXPECT_EQ(parameters[0].integers[0], 3);
    EXPECT_EQ(parameters[0].values[0], 0.125f);
    EXPECT_EQ(parameters[0].integers[2], 0);
    EXPECT_EQ(parameters[1].integers[0], 4);
    EXPECT_EQ(parameters[1].values[0], 0.5f);
    // The parameters are waited for: profiled under their number.
    EXPECT_GE(m_device->GetModule().GetProfile(ctIopCommand_SetEffectParameter).calls, 2);
    Sound().ClearTrace();
    m_device->BeginFrame();
    m_device->EndFrame();
    EXPECT_EQ(Records(), (std::vector<uint32_t>{ctBatchTag_EffectReturnLevel, ctBatchTag_EffectReturnLevel,
                                                ctBatchTag_Section, ctBatchTag_End}));
    std::vector<iopSoundDriver::TraceEntry> levels =
        Entries(ctIopCommand_FrameBatch, ctBatchTag_EffectReturnLevel);
    EXPECT_EQ(levels[0].values[0], 0.25f);
    EXPECT_EQ(levels[1].values[0], 1.5f);

    // Changes made outside a frame reach the driver at once through a flush: two batches.
    Sound().ClearTrace();
    effect->SetReturnLevel(std::nanf(""));
    m_device->FlushState();
    EXPECT_EQ(Entries(ctIopCommand_FrameBatch).size(), 2u);
    EXPECT_EQ(Entries(ctIopCommand_FrameBatch, ctBatchTag_EffectReturnLevel).size(), 1u);
    EXPECT_FALSE(Sound().IsFatal());
    m_device->DeleteDigitalFx(effect);
    m_device->DeleteDigitalFx(nullptr);
}
