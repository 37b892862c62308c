/*
 * Carries effect settings to the driver by two routes: the return level joins the frame batch,
 * while the name, delay and feedback go out as commands of their own. Those commands are built in
 * static blocks shared by all effects, so each sender waits for the previous command before it
 * writes to its block.
 */
#include "sound/CT3_DigitalFx.h"

#include "sound/CT3_AudioDevice_PlayStation2.h"
#include "sound/CT3_Protocol.h"

namespace
{

ctSendBlock<64> s_parameterBlock;
ctSendBlock<192> s_selectBlock;

enum : uint32_t
{
    c_parameterDelay = 3,
    c_parameterFeedback = 4,
};

} // namespace

ctDigitalFx_PlayStation2::ctDigitalFx_PlayStation2(unsigned int attributes,
                                                   ctAudioDevice_PlayStation2& device)
    : ctDigitalFx(device, attributes)
{
}

ctAudioDevice_PlayStation2& ctDigitalFx_PlayStation2::Device() const
{
    // Only the console device makes console effects.
    return static_cast<ctAudioDevice_PlayStation2&>(m_device);
}

void ctDigitalFx_PlayStation2::DoSelectEffect(const kswString& name)
{
    m_device.RequiresFraming(
        "ctDigitalFx_PlayStation2::DoSelectEffect(const std::basic_string<char, std::char_traits<char>, "
        "kswCharAllocator<char>> &)");
    // Has to come before the block is filled: the send below does not wait, so an earlier
    // selection may still be using the same block.
    Device().GetModule().WaitForCommand();
    s_selectBlock.SetWord(0, 0);
    s_selectBlock.SetText(4, name.c_str());
    Device().SendIopCommand(ctIopCommand_SelectEffect, s_selectBlock.bytes, 192, nullptr, 0, false);
}

void ctDigitalFx_PlayStation2::DoSetReturnLevel(float level)
{
    m_device.RequiresFraming("ctDigitalFx_PlayStation2::DoSetReturnLevel(float)");
    ctFrameBatch& batch = Device().GetBatch();
    // In a full batch the record is refused and this level is lost unless the caller sets it
    // again.
    if (batch.BeginRecord(ctBatchTag_EffectReturnLevel, 4))
        batch.EnqueueFloat(level);
}

void ctDigitalFx_PlayStation2::SendParameter(uint32_t parameter, float value)
{
    // Needed although the send below is itself waited, because a preceding effect selection may
    // still be under way.
    Device().GetModule().WaitForCommand();
    s_parameterBlock.SetWord(0, parameter);
    s_parameterBlock.SetFloat(1, value);
    s_parameterBlock.SetWord(2, 0);
    Device().SendIopCommand(ctIopCommand_SetEffectParameter, s_parameterBlock.bytes, 64, nullptr, 0, true);
}

void ctDigitalFx_PlayStation2::DoSetDelay(float value)
{
    m_device.RequiresFraming("ctDigitalFx_PlayStation2::DoSetDelay(float)");
    SendParameter(c_parameterDelay, value);
}

void ctDigitalFx_PlayStation2::DoSetFeedback(float value)
{
    m_device.RequiresFraming("ctDigitalFx_PlayStation2::DoSetFeedback(float)");
    SendParameter(c_parameterFeedback, value);
}
