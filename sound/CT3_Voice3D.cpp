/*
 * Turns the client's settings into per-frame records for the driver. Public calls first ask the
 * device for framing, then reach the console voice through a virtual hook, which mostly just
 * stores the value. RecalcPosition derives volume, pitch and pan from the loudest microphone;
 * EnqueuePlayingState and EnqueuePosition write the stored requests and results into the batch.
 * Creating or deleting a voice, and setting a tone without fast tones, go out as waited commands
 * instead, through blocks shared by every voice.
 */
#include "sound/CT3_Voice3D.h"

#include "sound/CT3_AudioDevice_PlayStation2.h"
#include "sound/CT3_FrameBatch.h"
#include "sound/CT3_Microphone3D.h"
#include "sound/CT3_Protocol.h"

int32_t ctVoice3D_PlayStation2::s_nextHandle = 1;

namespace
{

ctSendBlock<64> s_createBlock;
ctSendBlock<64> s_deleteBlock;
ctSendBlock<192> s_toneBlock;

constexpr float c_silentGain = 0.001f;
// Spaces the priority groups apart in the one number sent to the driver; a loudness priority has
// to stay below this or it spills into the next group.
constexpr int32_t c_groupWeight = 10000;

// NaN goes to the low end: the priority sort never compares one.
float ClampValue(float value, float low, float high)
{
    // Written as a negated test because a comparison with NaN is false; value < low would let NaN
    // through.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

} // namespace

void ctVoice3D::SetPosition(const mlVector3D& position)
{
    m_device.RequiresFraming("ctVoice3D::SetPosition(const mlVector3D &)");
    DoSetPosition(position);
}

void ctVoice3D::SetBoxPosition(const mlTransform& transform, const mlVector3D& halfExtent)
{
    m_device.RequiresFraming("ctVoice3D::SetBoxPosition(const mlTransform &, const mlVector3D &)");
    DoSetBoxPosition(transform, halfExtent);
}

void ctVoice3D::SetVelocity(const mlVector3D& velocity)
{
    m_device.RequiresFraming("ctVoice3D::SetVelocity(const mlVector3D &)");
    DoSetVelocity(velocity);
}

void ctVoice3D::SetPitchBend(float pitchBend)
{
    m_device.RequiresFraming("ctVoice3D::SetPitchBend(float)");
    DoSetPitchBend(pitchBend);
}

void ctVoice3D::SetLoudness(float loudness)
{
    m_device.RequiresFraming("ctVoice3D::SetLoudness(float)");
    DoSetLoudness(ClampValue(loudness, 0.0f, 1.0f));
}

void ctVoice3D::SetMinDistance(float distance)
{
    m_device.RequiresFraming("ctVoice3D::SetMinDistance(float)");
    DoSetMinDistance(distance);
}

void ctVoice3D::SetTone(const kswString& name)
{
    m_device.RequiresFraming("ctVoice3D::SetTone(const std::basic_string<char, std::char_traits<char>, "
                             "kswCharAllocator<char>> &)");
    DoSetTone(name);
}

void ctVoice3D::SetEffectsMixLevel(float wet, float dry)
{
    m_device.RequiresFraming("ctVoice3D::SetEffectsMixLevel(float, float)");
    DoSetEffectsMixLevel(wet, dry);
}

void ctVoice3D::SetPriorityGroup(int group)
{
    m_device.RequiresFraming("ctVoice3D::SetPriorityGroup(int)");
    DoSetPriorityGroup(group);
}

void ctVoice3D::SetDopplerState(bool on)
{
    m_device.RequiresFraming("ctVoice3D::SetDopplerState(bool)");
    DoSetDopplerState(on);
}

void ctVoice3D::Play()
{
    m_device.RequiresFraming("ctVoice3D::Play()");
    DoPlay();
}

void ctVoice3D::Stop()
{
    m_device.RequiresFraming("ctVoice3D::Stop()");
    DoStop();
}

void ctVoice3D::Rewind()
{
    m_device.RequiresFraming("ctVoice3D::Rewind()");
    DoRewind();
}

bool ctVoice3D::IsDevicePlaying() const
{
    m_device.RequiresFraming("ctVoice3D::IsDevicePlaying() const");
    return DoIsDevicePlaying();
}

ctVoice3D_PlayStation2::ctVoice3D_PlayStation2(unsigned int attributes, ctAudioDevice_PlayStation2& device)
    : ctVoice3D(device, attributes)
{
    ctPerformanceManagerWarning(
        "ctVoice3D_PlayStation2::ctVoice3D_PlayStation2(unsigned int, ctAudioDevice_PlayStation2 &)");
    // The main side picks the handle, so the create command needs no reply.
    m_handle = s_nextHandle++;
    // The block is refilled only once the previous command has completed.
    device.GetModule().WaitForCommand();
    s_createBlock.SetWord(0, static_cast<uint32_t>(m_handle));
    device.SendIopCommand(ctIopCommand_CreateVoice, s_createBlock.bytes, 64, nullptr, 0, true);
}

ctVoice3D_PlayStation2::~ctVoice3D_PlayStation2()
{
    ctPerformanceManagerWarning("ctVoice3D_PlayStation2::~ctVoice3D_PlayStation2()");
    Device().GetModule().WaitForCommand();
    s_deleteBlock.SetWord(0, static_cast<uint32_t>(m_handle));
    Device().SendIopCommand(ctIopCommand_DeleteVoice, s_deleteBlock.bytes, 64, nullptr, 0, true);
}

ctAudioDevice_PlayStation2& ctVoice3D_PlayStation2::Device() const
{
    // Only the console device makes console voices.
    return static_cast<ctAudioDevice_PlayStation2&>(m_device);
}

void ctVoice3D_PlayStation2::DoSetPosition(const mlVector3D& position)
{
    m_position = position;
    m_isBox = false;
}

void ctVoice3D_PlayStation2::DoSetBoxPosition(const mlTransform& transform, const mlVector3D& halfExtent)
{
    m_box.SetRotation(transform.GetRotation());
    m_box.SetTranslation(transform.GetTranslation());
    m_box.SetScale(transform.GetScale());
    m_halfExtent = halfExtent;
    // m_position keeps its old value, which GetPerceivedPosition ignores until DoSetPosition
    // clears this flag.
    m_isBox = true;
}

void ctVoice3D_PlayStation2::DoSetTone(const kswString& name)
{
    if (ctSystem::GetFastTones())
    {
        ctFrameBatch& batch = Device().GetBatch();
        // The announced size is the 4-byte handle plus the text field and has to match the two
        // enqueues below; neither is done when BeginRecord returns false.
        if (batch.BeginRecord(ctBatchTag_SetTone, 4 + ctFrameBatch::TextFieldBytes(name.c_str())))
        {
            batch.EnqueueVoiceHandle(m_handle);
            batch.EnqueueString(name.c_str());
        }
    }
    else
    {
        Device().GetModule().WaitForCommand();
        s_toneBlock.SetWord(0, static_cast<uint32_t>(m_handle));
        s_toneBlock.SetWord(1, 4);
        s_toneBlock.SetWord(2, 0);
        s_toneBlock.SetWord(3, 0);
        s_toneBlock.SetText(16, name.c_str());
        Device().SendIopCommand(ctIopCommand_SetVoiceTone, s_toneBlock.bytes, 192, nullptr, 0, true);
    }
    m_toneName = name;
}

void ctVoice3D_PlayStation2::DoPlay()
{
    // Play and stop cancel each other, so the later call before a frame start wins: Play then Stop
    // sends only the stop. m_clientPlaying changes at once, ahead of the driver.
    m_playRequested = true;
    m_stopRequested = false;
    m_clientPlaying = true;
}

void ctVoice3D_PlayStation2::DoStop()
{
    m_stopRequested = true;
    m_playRequested = false;
    m_clientPlaying = false;
}

bool ctVoice3D_PlayStation2::DoIsDevicePlaying() const
{
    return Device().IsDevicePlaying(m_handle);
}

void ctVoice3D_PlayStation2::EnqueuePlayingState(ctFrameBatch& batch)
{
    // The rewind record goes ahead of the play record, so Rewind and Play in the same frame reach
    // the batch in that order whichever was called first.
    if (m_rewindRequested)
    {
        if (batch.BeginRecord(ctBatchTag_RewindVoice, 4))
            batch.EnqueueVoiceHandle(m_handle);
        m_rewindRequested = false;
    }
    uint32_t tag;
    if (m_stopRequested)
        tag = ctBatchTag_StopVoice;
    else if (m_playRequested)
        tag = ctBatchTag_PlayVoice;
    else
        return;
    if (batch.BeginRecord(tag, 4))
        batch.EnqueueVoiceHandle(m_handle);
    m_stopRequested = false;
    m_playRequested = false;
}

void ctVoice3D_PlayStation2::EnqueuePosition(ctFrameBatch& batch) const
{
    if (!m_clientPlaying)
        return;
    // Group and loudness priority share one number: group 5 with loudness priority 37 gives 37 +
    // 10000 * 5 = 50037, while group 4 gives 40037.
    batch.EnqueueVoiceUpdate(m_handle, m_volume, m_pitch, m_pan,
                             m_loudnessPriority + c_groupWeight * m_priorityGroup, m_wet, m_dry);
}

void ctVoice3D_PlayStation2::RecalcPosition()
{
    if (!m_clientPlaying)
        return;
    mlVector3D perceived;
    float inv = 0.0f;
    float gain = 0.0f;
    float pan = 0.0f;
    const ctMicrophone3D_PlayStation2* microphone =
        Device().FindLoudestMicrophone(*this, perceived, inv, gain, pan);
    // The gain is tested before loudness is applied. Pitch and pan stay as they were, and since
    // the client still plays the voice, EnqueuePosition goes on sending it with volume 0.
    if (microphone == nullptr || gain < c_silentGain)
    {
        m_volume = 0.0f;
        return;
    }
    float coefficient = 1.0f;
    // Both the voice's own switch and the library's must be on; otherwise the coefficient of 1
    // leaves the pitch bend unchanged.
    if (m_doppler && ctSystemInternal::s_doppler)
        coefficient = microphone->CalculatePitchCoefficient(perceived, m_velocity, inv);
    m_volume = m_loudness * gain;
    m_pitch = m_pitchBend * coefficient;
    m_pan = pan;
}

void ctVoice3D_PlayStation2::GetPerceivedPosition(const mlVector3D& listener, mlVector3D& out) const
{
    if (m_isBox)
        GetClosestPointInBox(listener, m_box, m_halfExtent, out);
    else
        out = m_position;
}

void ctVoice3D_PlayStation2::GetClosestPointInBox(const mlVector3D& point, const mlTransform& box,
                                                  const mlVector3D& halfExtent, mlVector3D& out)
{
    // In the box's own space the nearest point is a clamp per axis: with half extents 2, 1, 3 the
    // local point 5, 0, -4 becomes 2, 0, -3. A point inside is unchanged, so a listener in the box
    // hears the voice at the listener's own position.
    mlVector3D local = box.TransformPointInverse(point);
    local.x = ClampValue(local.x, -halfExtent.x, halfExtent.x);
    local.y = ClampValue(local.y, -halfExtent.y, halfExtent.y);
    local.z = ClampValue(local.z, -halfExtent.z, halfExtent.z);
    out = box.TransformPoint(local);
}

bool ctVoice3D_PlayStation2::IsHigherPriority(const ctVoice3D_PlayStation2* a,
                                              const ctVoice3D_PlayStation2* b)
{
    // RecalcPosition leaves the last volume in a stopped voice, so it is counted as 0 here.
    float volumeA = a->m_clientPlaying ? a->m_volume : 0.0f;
    float volumeB = b->m_clientPlaying ? b->m_volume : 0.0f;
    // Across groups volume plays no part: a playing voice in group 2 beats a playing one in group
    // 5 however loud that one is.
    if (a->m_priorityGroup != b->m_priorityGroup)
        return a->m_clientPlaying && (!b->m_clientPlaying || a->m_priorityGroup < b->m_priorityGroup);
    if (volumeA != volumeB)
        return volumeA > volumeB;
    // Handles count up, so the voice made first wins a tie.
    return a->m_handle < b->m_handle;
}
