/*
 * Loads, saves, copies and plays a list of animation channels. The stream owns its channels
 * through an array of pointers in which a slot may be null, so code walking the array checks each
 * slot. A controller copies the stream's default play values and binds the channels to one actor
 * when it is made; after that Update moves its state, Apply hands time and weight to the bound
 * channels, and Reset undoes an Apply. Controllers point straight at the stream's channels, so the
 * stream must keep them for as long as a controller uses them.
 */
#include "animation/BK_AnimationStream.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"

#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneSerialise.h"

namespace
{

// Serves as both the type a stream reports and the name its factory gives, so the two cannot drift
// apart.
const kswString c_streamName("bkAnimationStream");
const bkAnimationStreamFactory bkAnimationStreamFactoryInstance;

} // namespace

// Setup.

void bkAnimationControllerSetup::SerialiseData(hrSerialiser& s)
{
    s.BeginBlock("DefaultControllerParameters");
    int version = 1;
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    s.SetLabelWidth(20);
    // The enum passes through an int in both directions: when reading, the stored number replaces
    // it and is cast back below; when writing, the cast back changes nothing.
    int type = static_cast<int>(m_playbackType);
    spSerialise(s, m_playing, "playing:");
    spSerialise(s, m_paused, "paused:");
    spSerialise(s, m_time, "time:");
    spSerialise(s, m_playbackSpeed, "speed:");
    spSerialise(s, m_weight, "weight:");
    spSerialise(s, m_playReverse, "reverse:");
    spSerialise(s, type, "playbackType:");
    spSerialise(s, m_priority, "priority:");
    spSerialise(s, m_lod, "LOD:");
    m_playbackType = static_cast<bkAnimationPlaybackType>(type);
    s.EndBlock(hrSerialiser::c_defaultComment);
}

// Stream.

bkAnimationStream::bkAnimationStream(const bkAnimationStream& other)
    : bkAnimationSource(other), m_length(other.m_length), m_defaultSetup(other.m_defaultSetup)
{
    m_channelCount = other.m_channelCount;
    // The trailing parentheses set every slot to null, so an empty slot in the source stays empty
    // at the same index here.
    m_channels = new bkAnimationChannel*[m_channelCount]();
    for (int i = 0; i < m_channelCount; ++i)
    {
        if (other.m_channels[i] != nullptr)
            m_channels[i] = other.m_channels[i]->Clone();
    }
}

bkAnimationStream::~bkAnimationStream()
{
    DeleteChannels();
}

// Leaves a null array and a count of 0, a valid empty stream, so SerialiseData can return early
// after calling it.
void bkAnimationStream::DeleteChannels()
{
    for (int i = 0; i < m_channelCount; ++i)
        delete m_channels[i];
    delete[] m_channels;
    m_channels = nullptr;
    m_channelCount = 0;
}

// The length is cached, so this must run after every change to the channel list. Channels of
// length 1.5 and 2.0 with an empty slot between them give 2.0; no channels give 0.
void bkAnimationStream::UpdateLength()
{
    m_length = 0.0f;
    for (int i = 0; i < m_channelCount; ++i)
    {
        if (m_channels[i] != nullptr && m_channels[i]->GetLength() > m_length)
            m_length = m_channels[i]->GetLength();
    }
}

void bkAnimationStream::TransformCoordinates(const mlTransform& transform)
{
    for (int i = 0; i < m_channelCount; ++i)
    {
        if (m_channels[i] != nullptr)
            m_channels[i]->TransformCoordinates(transform);
    }
}

const kswString& bkAnimationStream::GetSourceType() const
{
    return c_streamName;
}

int bkAnimationStream::GetMemorySize()
{
    // Counts 4 for every slot, empty ones included: three slots with one empty add 48 + 12 and the
    // sizes of two channels to the base size.
    int size = bkAnimationSource::GetMemorySize() + 48 + 4 * m_channelCount;
    for (int i = 0; i < m_channelCount; ++i)
    {
        if (m_channels[i] != nullptr)
            size += m_channels[i]->GetMemorySize();
    }
    return size;
}

bkAnimationSource* bkAnimationStream::Clone() const
{
    return new bkAnimationStream(*this);
}

kswString bkAnimationStream::GetAnimatedNodeName(int index) const
{
    bkAnimationChannel* channel = GetChannel(index);
    return channel != nullptr ? channel->GetName() : kswString();
}

bkAnimationController* bkAnimationStream::GetController(bkAnimationActor* actor)
{
    return new bkAnimationControllerStream(actor, this);
}

void bkAnimationStream::GetDefaultControllerSetup(bkAnimationControllerSetup& setup) const
{
    setup = m_defaultSetup;
}

void bkAnimationStream::SetDefaultControllerSetup(const bkAnimationControllerSetup& setup)
{
    m_defaultSetup = setup;
}

// Only the pointers move to the new array; the channels themselves stay where they are, so
// existing controllers' entries remain valid. Those controllers do not play the new channel, since
// binding happens only in their constructor.
void bkAnimationStream::AddChannel(bkAnimationChannel* channel)
{
    bkAnimationChannel** channels = new bkAnimationChannel*[m_channelCount + 1];
    for (int i = 0; i < m_channelCount; ++i)
        channels[i] = m_channels[i];
    channels[m_channelCount] = channel;
    delete[] m_channels;
    m_channels = channels;
    ++m_channelCount;
    UpdateLength();
}

bkAnimationChannel* bkAnimationStream::GetChannel(int index) const
{
    return index >= 0 && index < m_channelCount ? m_channels[index] : nullptr;
}

void bkAnimationStream::SerialiseData(hrSerialiser& s)
{
    bool reading = s.Input();
    if (reading)
        DeleteChannels();

    // The layout follows this global when writing as well as reading, so it must hold the block's
    // version before the call.
    int version = g_animationSourceBaseDataVersion;
    if (version >= 3)
    {
        m_defaultSetup.SerialiseData(s);
    }
    else if (version == 2)
    {
        // Only type and speed come from a version 2 block; the other play values stay as the
        // stream had them.
        int type = static_cast<int>(m_defaultSetup.m_playbackType);
        spSerialise(s, type, "animationPlaybackType");
        m_defaultSetup.m_playbackType = static_cast<bkAnimationPlaybackType>(type);
        s.TextFormatting("defaultPlaybackSpeed:\t");
        s.Serialise(m_defaultSetup.m_playbackSpeed);
        s.TextNewLine();
    }

    // Empty slots (kinds that could not be read) are not written.
    int count = 0;
    // With five slots of which one is empty, 4 is written, matching the four blocks the loop below
    // writes.
    for (int i = 0; i < m_channelCount; ++i)
        count += m_channels[i] != nullptr ? 1 : 0;
    s.TextFormatting("channelCount\t");
    s.Serialise(count);
    s.TextNewLine();
    if (reading)
    {
        if (!s.Good())
            return;
        if (count < 0 || count > c_maxChannelCount)
        {
            bkAnimationManager::FileLoadError(
                kswFormatString("Bad channelCount %i in stream: %s", count, m_name.c_str()));
            // The stream already has no channels here; skipping the rest of the block keeps the
            // reader from taking channel data for whatever follows.
            s.SeekBlockEnd();
            return;
        }
        m_channelCount = count;
        // Slots start null, so a read that stops early or a channel that is dropped leaves empty
        // slots rather than stray pointers.
        m_channels = new bkAnimationChannel*[count]();
    }

    s.BeginBlock("channelArray");
    for (int i = 0; i < m_channelCount && s.Good(); ++i)
    {
        if (!reading)
        {
            if (m_channels[i] != nullptr)
                m_channels[i]->Serialise(s);
            continue;
        }
        // The kind is only peeked at, because the channel made from it reads the whole block,
        // header included, in its own Serialise.
        kswString kind = s.PeekBlockType();
        bkAnimationChannel* channel = bkAnimationChannel::GetNewChannel(kind);
        if (channel == nullptr)
        {
            bkAnimationManager::FileLoadError(
                kswFormatString("Unrecognised channelType: %s in stream: %s", kind.c_str(), m_name.c_str()));
            // Without this the next pass would peek at the same block again.
            s.SkipBlock();
            continue;
        }
        // A channel of a refused version has no key data: it is dropped, never applied.
        if (channel->Serialise(s))
            m_channels[i] = channel;
        else
            delete channel;
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    UpdateLength();
}

bkAnimationSource* bkAnimationStreamFactory::GetInstance() const
{
    return new bkAnimationStream;
}

const kswString& bkAnimationStreamFactory::GetSourceName() const
{
    return c_streamName;
}

// Controller.

bkAnimationControllerStream::bkAnimationControllerStream(bkAnimationActor* actor, bkAnimationStream* stream)
    : bkAnimationController(stream, actor)
{
    bkAnimationControllerSetup setup;
    stream->GetDefaultControllerSetup(setup);
    m_playing = setup.m_playing;
    m_paused = setup.m_paused;
    m_time = setup.m_time;
    m_playbackSpeed = setup.m_playbackSpeed;
    m_weight = setup.m_weight;
    m_playReverse = setup.m_playReverse;
    m_playbackType = setup.m_playbackType;
    m_priority = setup.m_priority;
    m_lod = setup.m_lod;

    // Sized for every channel but filled from the front with the bound ones: ten channels of which
    // seven bind use entries 0 to 6. Entries from m_entryCount on are uninitialised and must not
    // be read.
    m_entries = new Entry[stream->GetChannelCount()];
    for (int i = 0; i < stream->GetChannelCount(); ++i)
    {
        bkAnimationChannel* channel = stream->GetChannel(i);
        if (channel == nullptr)
            continue;
        bkAnimationChannel::InstanceData* instance = channel->CreateInstance(actor);
        if (instance != nullptr)
            m_entries[m_entryCount++] = Entry{channel, instance, false};
    }
}

// Only the instance data belongs to the controller; the channels are the stream's.
bkAnimationControllerStream::~bkAnimationControllerStream()
{
    for (int i = 0; i < m_entryCount; ++i)
        delete m_entries[i].m_instanceData;
    delete[] m_entries;
}

int bkAnimationControllerStream::GetMemorySize()
{
    return 64 + 12 + 12 * m_entryCount;
}

// The flag sits in this controller's entry, not in the shared channel, so other controllers of the
// same stream play on unchanged.
void bkAnimationControllerStream::Disable(const spTypeInformation& type, bool disable)
{
    for (int i = 0; i < m_entryCount; ++i)
    {
        if (m_entries[i].m_channel->GetTypeInformation() == type)
            m_entries[i].m_disabled = disable;
    }
}

void bkAnimationControllerStream::Update(float dt)
{
    if (m_playing)
        bkAnimationController::Update(dt);
}

void bkAnimationControllerStream::Apply()
{
    float actorLod = m_actor->GetLOD();
    // Squaring makes the weight test ignore the sign: 0.0005 gives 2.5e-7 and is skipped, while
    // -0.01 gives 1e-4 and is applied. Returning here leaves m_applied alone, so an earlier Apply
    // can still be reset.
    if (!m_playing || m_source->GetLODThreshold() > actorLod || m_lod < 0.5f || m_disabled ||
        m_weight * m_weight < 1e-6f)
        return;
    for (int i = 0; i < m_entryCount; ++i)
    {
        const Entry& entry = m_entries[i];
        if (!entry.m_disabled && entry.m_channel->GetLODThreshold() <= actorLod)
            entry.m_channel->ApplyToNode(entry.m_instanceData, m_time, m_weight);
    }
    m_applied = true;
}

void bkAnimationControllerStream::Reset()
{
    // Makes a Reset without an Apply before it, or a second one in a row, do nothing.
    if (!m_applied)
        return;
    for (int i = 0; i < m_entryCount; ++i)
    {
        if (!m_entries[i].m_disabled)
            m_entries[i].m_channel->ResetNode(m_entries[i].m_instanceData);
    }
    m_applied = false;
}
