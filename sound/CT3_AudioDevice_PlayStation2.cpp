/*
 * Keeps the game's voices and microphones in step with the sound driver on the PlayStation 2's I/O
 * processor. BeginFrame pulls the driver's status block into local tables and sends voice states
 * and positions as one batch; EndFrame recalculates positions and ranks the voices, work that the
 * next BeginFrame can send. Startup must come first, because it asks the driver where the status
 * block lies. Requests such as mono, silence and memory queries bypass the batch, and those with a
 * payload or reply use blocks shared by all devices.
 */
#include "sound/CT3_AudioDevice_PlayStation2.h"

#include "sound/CT3_Debug.h"
#include "sound/CT3_DigitalFx.h"
#include "sound/CT3_Microphone3D.h"
#include "sound/CT3_MusicStream.h"
#include "sound/CT3_Protocol.h"
#include "sound/CT3_ToneLibrary.h"
#include "sound/CT3_Voice3D.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"

#include <algorithm>
#include <cstring>
#include <new>

// Class-wide copy of m_pendingLoads, readable without a device. It changes only when a status
// refresh succeeds, so it keeps its last value after a shutdown.
uint32_t ctAudioDevice_PlayStation2::s_pendingToneLibraryLoads = 0;
float ctAudioDevice_PlayStation2::s_lastToneLibraryRequest = 0.0f;

namespace
{

ctSendBlock<64> s_statusReply;
ctSendBlock<64> s_monoBlock;
ctSendBlock<64> s_memoryReply;
ctSendBlock<320> s_stringBlock;

// Size of the words ahead of the channel list, at four bytes a word.
constexpr uint32_t c_statusHeaderBytes = 4 * ctStatusWord_FirstChannel;
constexpr float c_minDistance = 0.0001f;
constexpr int c_firstLoudnessPriority = 100;

// NaN goes to the low end.
float ClampValue(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

// Erases the first match and keeps the order of the rest; an item that is not in the list is
// ignored.
template <typename List, typename Item>
void RemoveFromList(List& list, Item* item)
{
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

} // namespace

void ctKelpProxy_PlayStation2::SendStringCommand(int code, int first, int second, int third, int fourth,
                                                 const kswString& text, const kswString& other)
{
    // The previous command must be done before its block is refilled.
    m_device.GetModule().WaitForCommand();
    s_stringBlock.SetWord(0, static_cast<uint32_t>(code));
    s_stringBlock.SetWord(1, static_cast<uint32_t>(first));
    s_stringBlock.SetWord(2, static_cast<uint32_t>(second));
    s_stringBlock.SetWord(3, static_cast<uint32_t>(third));
    s_stringBlock.SetWord(4, static_cast<uint32_t>(fourth));
    // The five numbers fill bytes 0 to 19, so the first text starts at 20 and is limited to 128
    // bytes to stay clear of the second, which starts at 148.
    s_stringBlock.SetText(20, text.c_str(), 148 - 20);
    s_stringBlock.SetText(148, other.c_str());
    m_device.SendIopCommand(ctIopCommand_FileProxyString, s_stringBlock.bytes, 320, nullptr, 0, false);
}

ctAudioDevice_PlayStation2::ctAudioDevice_PlayStation2() : m_queue(nullptr), m_proxy(*this)
{
    // Created in the body, when m_module is sure to be constructed whatever the order of the
    // members.
    m_queue = new ctSIFCommandQueue(m_module);
    m_microphones.reserve(c_listCapacity);
    m_voices.reserve(c_listCapacity);
    std::fill(std::begin(m_channels), std::end(m_channels), ctChannelFree);
}

ctAudioDevice_PlayStation2::~ctAudioDevice_PlayStation2()
{
    // The base destructor can no longer reach this device's shutdown hook.
    if (IsStarted())
        Shutdown();
    // The queue was built on m_module, which is still alive here because members are destroyed
    // after this body.
    delete m_queue;
}

// The module has to run before the status command can be sent. The reply's first two words give
// the address and byte count of the driver's status block, which RefreshStatus later copies into
// the buffer allocated here.
void ctAudioDevice_PlayStation2::DoStartup()
{
    m_module.Startup();
    SendIopCommand(ctIopCommand_StatusBlock, nullptr, 0, s_statusReply.bytes, 64, true);
    m_statusAddress = s_statusReply.GetWord(0);
    m_statusBytes = s_statusReply.GetWord(1);
    // Never smaller than the words the refresh reads: words the driver does not send stay 0.
    uint32_t bytes = std::max(m_statusBytes, c_statusHeaderBytes);
    m_status = static_cast<uint32_t*>(m_statusBlock.Allocate(bytes, 64));
    std::memset(m_status, 0, bytes);
}

void ctAudioDevice_PlayStation2::DoShutdown()
{
    // The module stops before the buffer it fetches into is released. The null m_status then turns
    // RefreshStatus into a no-op until the next startup.
    m_module.Shutdown();
    m_statusBlock.Deallocate();
    m_status = nullptr;
    m_statusBytes = 0;
}

void ctAudioDevice_PlayStation2::RefreshStatus()
{
    if (m_status == nullptr)
        return;
    m_module.FetchIopMemory(m_status, m_statusAddress, static_cast<int>(m_statusBytes));
    // This copy serves the debug report and, unlike m_status, remains readable after shutdown.
    std::memcpy(m_statusWords, m_status, sizeof(m_statusWords));
    m_pendingLoads = m_status[ctStatusWord_PendingLoads];
    s_pendingToneLibraryLoads = m_pendingLoads;

    uint32_t count = m_status[ctStatusWord_ChannelCount];
    // With this marker the driver sent no list, so the playing and channel tables keep what the
    // previous refresh stored. A count of 0 or above 63, in contrast, empties the playing list.
    if (count == ctStatusNoChannelList)
        return;
    m_playingCount = 0;
    if (count >= 1 && count <= 63)
    {
        // Only the channel words the block really holds are read.
        uint32_t held = m_statusBytes > c_statusHeaderBytes ? (m_statusBytes - c_statusHeaderBytes) / 4 : 0;
        // For example, a block 40 bytes longer than its header holds 10 channel words, so a
        // reported count of 24 is cut to 10.
        count = std::min(count, held);
        for (uint32_t i = 0; i < count; ++i)
        {
            // m_channels keeps the slot order with free slots included, while m_playing packs
            // together only the slots that are not free.
            uint32_t handle = m_status[ctStatusWord_FirstChannel + i];
            if (handle != ctChannelFree)
                m_playing[m_playingCount++] = handle;
            if (i < c_channels)
                m_channels[i] = handle;
        }
    }
    // IsDevicePlaying does a binary search, which needs this order. Both sides compare the handles
    // as unsigned numbers.
    std::sort(m_playing, m_playing + m_playingCount);
}

// The refresh comes first so that the steps after it see the driver's current channels. The
// section tag divides the playing states from the positions, so the order of these calls is the
// layout of the batch.
void ctAudioDevice_PlayStation2::DoBeginFrame()
{
    kswTimeMark mark;
    RefreshStatus();
    UpdateMicrophones();
    EnqueuePlayingStates();
    m_batch.EnqueueTag(ctBatchTag_Section);
    EnqueuePositions();
    m_batch.EnqueueTag(ctBatchTag_End);
    // Read before Reset, which starts the batch over for the next frame.
    m_lastBatchBytes = m_batch.BytesWritten();
    SendIopCommand(ctIopCommand_FrameBatch, m_batch.Begin(), m_batch.TransferBytes(), nullptr, 0, false);
    m_batch.Reset();
    m_queue->Reset();
    m_beginFrameSeconds = mark.SecondsPast();
}

// Positions are recalculated before the sort, so the ranking works on voices already updated for
// this frame.
void ctAudioDevice_PlayStation2::DoEndFrame()
{
    kswTimeMark mark;
    RecalcPositions();
    SortVoices();
    m_endFrameSeconds = mark.SecondsPast();
}

// One pass is not enough: its BeginFrame sends before its EndFrame has recalculated anything. The
// second BeginFrame sends the results of the first EndFrame. It must not be called inside an open
// frame, since the first EndFrame here would close that frame.
void ctAudioDevice_PlayStation2::DoFlushState()
{
    for (int i = 0; i < 2; ++i)
    {
        BeginFrame();
        EndFrame();
    }
}

void ctAudioDevice_PlayStation2::UpdateMicrophones()
{
    for (ctMicrophone3D_PlayStation2* microphone : m_microphones)
        microphone->Update();
}

void ctAudioDevice_PlayStation2::EnqueuePlayingStates()
{
    for (ctVoice3D_PlayStation2* voice : m_voices)
        voice->EnqueuePlayingState(m_batch);
}

void ctAudioDevice_PlayStation2::EnqueuePositions()
{
    for (ctVoice3D_PlayStation2* voice : m_voices)
        voice->EnqueuePosition(m_batch);
}

void ctAudioDevice_PlayStation2::RecalcPositions()
{
    for (ctVoice3D_PlayStation2* voice : m_voices)
        voice->RecalcPosition();
}

// Moves the playing voices to the front, sorts only those, then numbers the whole list upward from
// 100, so a lower number ranks higher. With three voices of which two play, the players get 100
// and 101 and the idle one 102.
void ctAudioDevice_PlayStation2::SortVoices()
{
    // std::partition is not stable, so idle voices end up in no particular order and m_voices does
    // not keep the order of creation.
    auto playing =
        std::partition(m_voices.begin(), m_voices.end(),
                       [](const ctVoice3D_PlayStation2* voice) { return voice->IsClientPlaying(); });
    std::sort(m_voices.begin(), playing, ctVoice3D_PlayStation2::IsHigherPriority);
    int priority = c_firstLoudnessPriority;
    for (ctVoice3D_PlayStation2* voice : m_voices)
        voice->SetLoudnessPriority(priority++);
}

// Linear search in which the first voice with the handle wins. When none matches, name is left
// untouched.
bool ctAudioDevice_PlayStation2::FindToneName(uint32_t handle, kswString& name) const
{
    for (const ctVoice3D_PlayStation2* voice : m_voices)
        if (static_cast<uint32_t>(voice->GetHandle()) == handle)
        {
            name = voice->GetToneName();
            return true;
        }
    return false;
}

// Chooses by distance alone; gain is computed for the winner but never compared. The outputs are
// written only when a microphone is taken, so with no microphones the result is null and the
// caller's values stay as they were.
const ctMicrophone3D_PlayStation2*
ctAudioDevice_PlayStation2::FindLoudestMicrophone(const ctVoice3D_PlayStation2& voice, mlVector3D& perceived,
                                                  float& inv, float& gain, float& pan) const
{
    const ctMicrophone3D_PlayStation2* best = nullptr;
    for (const ctMicrophone3D_PlayStation2* microphone : m_microphones)
    {
        const mlVector3D& listener = microphone->GetPosition();
        mlVector3D position;
        // The perceived position depends on the listener, so it has to be worked out anew for each
        // microphone.
        voice.GetPerceivedPosition(listener, position);
        mlVector3D offset = position - listener;
        float distance = offset.Magnitude();
        // Keeps the division below finite. A voice exactly at the microphone gets the inverse
        // 10000 and a zero direction, which makes its pan 0.
        if (distance < c_minDistance)
            distance = c_minDistance;
        float inverse = 1.0f / distance;
        // The nearest wins; the earlier microphone wins a tie.
        if (best != nullptr && !(inverse > inv))
            continue;
        mlVector3D direction = offset * inverse;
        mlVector3D right =
            mlVectorCross(microphone->GetFirstOrientation(), microphone->GetSecondOrientation());
        best = microphone;
        perceived = position;
        inv = inverse;
        // The dot product is 1 for a voice straight along the cross product, -1 for the opposite
        // side and 0 for one straight ahead, given perpendicular unit orientations; the clamp
        // catches rounding and longer vectors.
        pan = ClampValue(right * direction, -1.0f, 1.0f);
        // Gain falls with the inverse of the distance: a minimum distance of 2 with coefficient 1
        // gives 0.5 at distance 4, and the full 1 at distance 2 or nearer.
        gain = ClampValue(voice.GetMinDistance() * microphone->GetMinDistanceCoefficient() * inverse, 0.0f,
                          1.0f);
    }
    return best;
}

// A failed allocation returns null and is not listed, so the frame loops can use the list entries
// without a null test.
ctMicrophone3D* ctAudioDevice_PlayStation2::DoCreateMicrophone3D(unsigned int attributes)
{
    ctMicrophone3D_PlayStation2* microphone =
        new (std::nothrow) ctMicrophone3D_PlayStation2(attributes, *this);
    if (microphone != nullptr)
        m_microphones.push_back(microphone);
    return microphone;
}

void ctAudioDevice_PlayStation2::DoDeleteMicrophone3D(ctMicrophone3D* microphone)
{
    if (microphone == nullptr)
        return;
    // Unlisted before it is destroyed, because UpdateMicrophones and FindLoudestMicrophone follow
    // every pointer in the list.
    RemoveFromList(m_microphones, microphone);
    delete microphone;
}

// A listed voice takes part in every later frame: its state and position are enqueued,
// recalculated and ranked until DoDeleteVoice3D removes it.
ctVoice3D* ctAudioDevice_PlayStation2::DoCreateVoice3D(unsigned int attributes)
{
    ctVoice3D_PlayStation2* voice = new (std::nothrow) ctVoice3D_PlayStation2(attributes, *this);
    if (voice != nullptr)
        m_voices.push_back(voice);
    return voice;
}

void ctAudioDevice_PlayStation2::DoDeleteVoice3D(ctVoice3D* voice)
{
    if (voice == nullptr)
        return;
    RemoveFromList(m_voices, voice);
    delete voice;
}

// Tone libraries, effects and music streams are kept in no list here, so the frame steps never
// visit them and the caller holds the only pointer this device hands out.
ctToneLibrary* ctAudioDevice_PlayStation2::DoCreateToneLibrary(unsigned int attributes)
{
    return new (std::nothrow) ctToneLibrary_PlayStation2(attributes, *this);
}

void ctAudioDevice_PlayStation2::DoDeleteToneLibrary(ctToneLibrary* library)
{
    delete library;
}

ctDigitalFx* ctAudioDevice_PlayStation2::DoCreateDigitalFx(unsigned int attributes)
{
    return new (std::nothrow) ctDigitalFx_PlayStation2(attributes, *this);
}

void ctAudioDevice_PlayStation2::DoDeleteDigitalFx(ctDigitalFx* effect)
{
    delete effect;
}

ctMusicStream* ctAudioDevice_PlayStation2::DoCreateMusicStream(unsigned int attributes)
{
    ctPerformanceManagerWarning("ctAudioDevice_PlayStation2::DoCreateMusicStream(unsigned int)");
    return new (std::nothrow) ctMusicStream_PlayStation2(attributes, *this);
}

void ctAudioDevice_PlayStation2::DoDeleteMusicStream(ctMusicStream* stream)
{
    delete stream;
}

// Answers from the last status refresh, so a voice that started or ended on the driver since then
// still shows its earlier state.
bool ctAudioDevice_PlayStation2::IsDevicePlaying(int handle) const
{
    return std::binary_search(m_playing, m_playing + m_playingCount, static_cast<uint32_t>(handle));
}

void ctAudioDevice_PlayStation2::DoSetMono(bool mono)
{
    ctPerformanceManagerWarning("ctAudioDevice_PlayStation2::DoSetMono(bool)");
    // The block is static and may still belong to an earlier command, so that command must finish
    // before the word is overwritten.
    m_module.WaitForCommand();
    s_monoBlock.SetWord(0, mono ? 1 : 0);
    SendIopCommand(ctIopCommand_SetMono, s_monoBlock.bytes, 64, nullptr, 0, false);
}

// Acts on the driver only; the voice objects and the playing list are not changed here.
void ctAudioDevice_PlayStation2::SilenceVoices()
{
    ctPerformanceManagerWarning("ctAudioDevice_PlayStation2::SilenceVoices()");
    SendIopCommand(ctIopCommand_SilenceVoices, nullptr, 0, nullptr, 0, false);
}

// Passes true as the last argument, as the startup query does, since the reply is read straight
// after the call. The SPU query uses the same reply block, so the three words are copied out
// before returning.
void ctAudioDevice_PlayStation2::QueryIopMemory(int& first, int& second, int& third)
{
    ctPerformanceManagerWarning("ctAudioDevice_PlayStation2::QueryIopMemory(int &, int &, int &)");
    SendIopCommand(ctIopCommand_QueryIopMemory, nullptr, 0, s_memoryReply.bytes, 64, true);
    first = static_cast<int>(s_memoryReply.GetWord(0));
    second = static_cast<int>(s_memoryReply.GetWord(1));
    third = static_cast<int>(s_memoryReply.GetWord(2));
}

void ctAudioDevice_PlayStation2::QuerySpuMemory(int& first, int& second, int& third)
{
    ctPerformanceManagerWarning("ctAudioDevice_PlayStation2::QuerySpuMemory(int &, int &, int &)");
    SendIopCommand(ctIopCommand_QuerySpuMemory, nullptr, 0, s_memoryReply.bytes, 64, true);
    first = static_cast<int>(s_memoryReply.GetWord(0));
    second = static_cast<int>(s_memoryReply.GetWord(1));
    third = static_cast<int>(s_memoryReply.GetWord(2));
}

void ctAudioDevice_PlayStation2::DoOpenZipArchive(const kswString& name)
{
    // Command code 0 opens an archive and 1 closes it; the other numbers and the second text carry
    // nothing.
    m_proxy.SendStringCommand(0, 0, 0, 0, 0, name, kswEmptyString);
}

void ctAudioDevice_PlayStation2::DoCloseZipArchive(const kswString& name)
{
    m_proxy.SendStringCommand(1, 0, 0, 0, 0, name, kswEmptyString);
}

void ctAudioDevice_PlayStation2::DoAudit_ShowSoundMemoryFragmentationReport()
{
    ctPerformanceManagerWarning("ctAudioDevice_PlayStation2::DoAudit_ShowSoundMemoryFragmentationReport()");
    SendIopCommand(ctIopCommand_FragmentationReport, nullptr, 0, nullptr, 0, false);
}

void ctAudioDevice_PlayStation2::DoAudit_ShowCommandQueueProfileReport()
{
    m_module.ResetCommandProfile();
}

// Copies the state of voices, channels and timings into the debug manager, creating the manager on
// first need. It works from the tables of the last refresh and asks the driver for nothing.
void ctAudioDevice_PlayStation2::DoRefreshDebugManager() const
{
    ctDebugManager* manager = ctDebugManager::s_instance;
    if (manager == nullptr)
        manager = new ctDebugManager();
    for (int i = 0; i < static_cast<int>(m_voices.size()); ++i)
    {
        // The index is the voice's place after the last SortVoices, so the same entry can describe
        // another voice from one frame to the next.
        const ctVoice3D_PlayStation2& voice = *m_voices[i];
        ctDebugVoiceInformation record;
        record.position = voice.GetPosition();
        record.velocity = voice.GetVelocity();
        record.pitchBend = voice.GetPitchBend();
        record.loudness = voice.GetLoudness();
        record.minDistance = voice.GetMinDistance();
        record.reserved = 0.0f;
        record.toneName = voice.GetToneName();
        record.clientPlaying = voice.IsClientPlaying();
        record.devicePlaying = IsDevicePlaying(voice.GetHandle());
        record.wet = voice.GetWetLevel();
        record.dry = voice.GetDryLevel();
        record.handle = voice.GetHandle();
        record.volume = voice.GetComputedVolume();
        record.pitch = voice.GetComputedPitch();
        record.pan = voice.GetComputedPan();
        record.priorityGroup = voice.GetPriorityGroup();
        record.loudnessPriority = voice.GetLoudnessPriority();
        manager->SetVoiceInformation(i, record);
    }
    for (int i = 0; i < c_channels; ++i)
    {
        ctDebugChannelInformation channel;
        channel.handle = m_channels[i];
        // A handle that no listed voice owns is shown as a number, so 37 becomes <37>. This
        // happens, for instance, when a voice was deleted but its channel was still reported as
        // busy.
        if (m_channels[i] == ctChannelReserved)
            channel.text = "<reserved>";
        else if (m_channels[i] != ctChannelFree && !FindToneName(m_channels[i], channel.text))
            channel.text = kswFormatString("<%d>", static_cast<int>(m_channels[i]));
        manager->SetChannelInformation(i, channel);
    }
    // The two durations come from the latest DoBeginFrame and DoEndFrame, so they may belong to
    // different frames when this runs inside a frame.
    ctDebugProfileInformation profile;
    profile.beginFrameSeconds = m_beginFrameSeconds;
    profile.endFrameSeconds = m_endFrameSeconds;
    profile.voices = static_cast<int32_t>(m_voices.size());
    profile.totalFree = kswMemoryAllocator::GetTotalFree();
    profile.largestFree = kswMemoryAllocator::GetLargestFree();
    // Driver words 6, 7, 8 first, then 0 to 5.
    for (int i = 0; i < 3; ++i)
        profile.driverWords[i] = m_statusWords[6 + i];
    for (int i = 0; i < 6; ++i)
        profile.driverWords[3 + i] = m_statusWords[i];
    manager->SetProfileInformation(profile);
    manager->SetExtraInformation(m_pendingLoads);
}
