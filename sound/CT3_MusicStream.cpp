/*
 * Turns music stream operations into driver commands and frame-batch records. The public methods
 * defined here go through the device's framing call and then dispatch to the Do methods, which
 * build on SendControl, SendOpen or the batch. The command blocks are static and shared by all
 * streams, so each sender waits for the command in flight before refilling one. Pitch bend and
 * loudness are remembered in the stream, because every control command carries both.
 */
#include "sound/CT3_MusicStream.h"

#include "sound/CT3_AudioDevice_PlayStation2.h"
#include "sound/CT3_Protocol.h"

#include "support/KSW_Fatal.h"

namespace
{

ctSendBlock<64> s_createBlock;
ctSendBlock<64> s_createReply;
ctSendBlock<64> s_deleteBlock;
ctSendBlock<64> s_controlBlock;
ctSendBlock<192> s_openBlock;

// The c_open values are the mode word of the open command, the c_control values the operation word
// of the control command; both go in word 1.
enum : uint32_t
{
    c_openTune = 0,
    c_openSwitchTune = 5,
    c_controlClose = 1,
    c_controlPlay = 2,
    c_controlStop = 3,
    c_controlPitchAndLoudness = 4,
    c_controlLooping = 6,
    c_controlBuffers = 7,
};

} // namespace

void ctMusicStream::Play()
{
    m_device.RequiresFraming("ctMusicStream::Play()");
    DoPlay();
}

void ctMusicStream::Stop()
{
    m_device.RequiresFraming("ctMusicStream::Stop()");
    DoStop();
}

void ctMusicStream::SetPitchBend(float pitch)
{
    m_device.RequiresFraming("ctMusicStream::SetPitchBend(float)");
    DoSetPitchBend(pitch);
}

void ctMusicStream::SetLoudness(float loudness)
{
    m_device.RequiresFraming("ctMusicStream::SetLoudness(float)");
    DoSetLoudness(loudness);
}

void ctMusicStream::SetLooping(bool looping)
{
    m_device.RequiresFraming("ctMusicStream::SetLooping(bool)");
    DoSetLooping(looping);
}

void ctMusicStream::SwitchTune(const kswString& name)
{
    m_device.RequiresFraming(
        "ctMusicStream::SwitchTune(const std::basic_string<char, std::char_traits<char>, "
        "kswCharAllocator<char>> &)");
    DoSwitchTune(name);
}

ctMusicStream_PlayStation2::ctMusicStream_PlayStation2(unsigned int attributes,
                                                       ctAudioDevice_PlayStation2& device)
    : ctMusicStream(device, attributes)
{
    // An open sent by another stream may still be in flight, so this waits before touching the
    // shared blocks.
    device.GetModule().WaitForCommand();
    s_createBlock.SetWord(0, 8192);
    s_createBlock.SetWord(1, 1);
    device.SendIopCommand(ctIopCommand_CreateMusicStream, s_createBlock.bytes, 64, s_createReply.bytes, 64,
                          true);
    // The driver's reply 0xFFFFFFFF becomes -1 here, the value that means no stream was made.
    m_handle = static_cast<int32_t>(s_createReply.GetWord(0));
    if (m_handle == -1)
        KSW_FATAL("Create music stream failed!");
}

ctMusicStream_PlayStation2::~ctMusicStream_PlayStation2()
{
    Device().GetModule().WaitForCommand();
    s_deleteBlock.SetWord(0, static_cast<uint32_t>(m_handle));
    Device().SendIopCommand(ctIopCommand_DeleteMusicStream, s_deleteBlock.bytes, 64, nullptr, 0, true);
}

ctAudioDevice_PlayStation2& ctMusicStream_PlayStation2::Device() const
{
    // Only the console device makes console streams.
    return static_cast<ctAudioDevice_PlayStation2&>(m_device);
}

void ctMusicStream_PlayStation2::SendControl(uint32_t operation, uint32_t first, uint32_t second)
{
    // The block is refilled only once the previous command has completed.
    Device().GetModule().WaitForCommand();
    s_controlBlock.SetWord(0, static_cast<uint32_t>(m_handle));
    s_controlBlock.SetWord(1, operation);
    s_controlBlock.SetWord(2, first);
    s_controlBlock.SetWord(3, second);
    // Sent with every operation, so a Play or Stop also repeats the last pitch bend and loudness.
    s_controlBlock.SetFloat(4, m_pitchBend);
    s_controlBlock.SetFloat(5, m_loudness);
    Device().SendIopCommand(ctIopCommand_MusicStreamControl, s_controlBlock.bytes, 64, nullptr, 0, true);
}

void ctMusicStream_PlayStation2::SendOpen(uint32_t mode, const kswString& name)
{
    Device().GetModule().WaitForCommand();
    s_openBlock.SetWord(0, static_cast<uint32_t>(m_handle));
    s_openBlock.SetWord(1, mode);
    // The name starts after the two words, at byte 8 of 192; more than 183 characters are cut.
    s_openBlock.SetText(8, name.c_str());
    // Returns while the driver may still be working, so a fatal error from the open shows up at a
    // later wait. The block must stay untouched until then, which the wait above ensures for the
    // next open.
    Device().SendIopCommand(ctIopCommand_OpenMusicStream, s_openBlock.bytes, 192, nullptr, 0, false);
}

void ctMusicStream_PlayStation2::DoOpen(const kswString& name)
{
    SendOpen(c_openTune, name);
}

void ctMusicStream_PlayStation2::DoSwitchTune(const kswString& name)
{
    SendOpen(c_openSwitchTune, name);
}

void ctMusicStream_PlayStation2::DoClose()
{
    SendControl(c_controlClose, 0, 0);
}

void ctMusicStream_PlayStation2::DoPlay()
{
    SendControl(c_controlPlay, 0, 0);
}

void ctMusicStream_PlayStation2::DoStop()
{
    SendControl(c_controlStop, 0, 0);
}

void ctMusicStream_PlayStation2::DoSetPitchBend(float pitch)
{
    // Stored before the send, since SendControl takes the pitch bend from the member and not from
    // an argument.
    m_pitchBend = pitch;
    SendControl(c_controlPitchAndLoudness, 0, 0);
}

void ctMusicStream_PlayStation2::DoSetLoudness(float loudness)
{
    // Kept even when the batch has no room for the record; the next control command then still
    // carries the new loudness.
    m_loudness = loudness;
    ctFrameBatch& batch = Device().GetBatch();
    // The 8 bytes are the handle and the float; the tag is not counted. The fields must be queued
    // in this order.
    if (batch.BeginRecord(ctBatchTag_MusicStreamLoudness, 8))
    {
        batch.EnqueueInt(m_handle);
        batch.EnqueueFloat(loudness);
    }
}

void ctMusicStream_PlayStation2::DoSetLooping(bool looping)
{
    SendControl(c_controlLooping, looping ? 1 : 0, 0);
}

void ctMusicStream_PlayStation2::DoSetBufferOptions(int first, int second)
{
    // Negative values pass bit for bit, so -1 is sent as 0xFFFFFFFF.
    SendControl(c_controlBuffers, static_cast<uint32_t>(first), static_cast<uint32_t>(second));
}
