#pragma once
// The common kind of animation source: a list of channels, each animating one quantity of one
// named node, with the play settings a new controller starts from. Its controller binds every
// channel to the actor's node of the channel's name once, when it is made, and on each apply
// hands the time and weight to the bound channels.
//
// Stream data (inside the source block; the layout follows the block's version):
//   version 3: block "DefaultControllerParameters": "Version\t" int (1), then with label width 20
//              "playing:" bool, "paused:" bool, "time:" float, "speed:" float, "weight:" float,
//              "reverse:" bool, "playbackType:" int, "priority:" float, "LOD:" float, each with a line end
//   version 2: "animationPlaybackType" int, "defaultPlaybackSpeed:\t" float line end
//   version 1: nothing
//   "channelCount\t" int line end
//   block "channelArray" (no name): channelCount channel blocks, each of the kind its block type names

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSource.h"

#include "animation/BK_AnimationChannel.h"

class hrSerialiser;

// The play values a new stream controller starts with.
class bkAnimationControllerSetup
{
public:
    virtual ~bkAnimationControllerSetup() = default;
    // The "DefaultControllerParameters" block; m_disabled is not stored.
    virtual void SerialiseData(hrSerialiser& s);

    bool m_playing = false;
    bool m_paused = false;
    // Copied with the record, never stored and not handed to controllers.
    bool m_disabled = false;
    float m_time = 0.0f;
    float m_playbackSpeed = 1.0f;
    float m_weight = 1.0f;
    bool m_playReverse = false;
    bkAnimationPlaybackType m_playbackType = bkAnimationPlaybackType::once;
    float m_priority = 0.5f;
    float m_lod = 1.0f;
};

class bkAnimationStream : public bkAnimationSource
{
public:
    static constexpr int c_codeVersion = 3;
    static constexpr int c_oldestVersion = 1;
    // Stored counts above this are refused as damage.
    static constexpr int c_maxChannelCount = 4096;

    bkAnimationStream() = default;
    // Copies the base, length and setup, and clones each channel.
    bkAnimationStream(const bkAnimationStream& other);
    // Deletes the channels.
    ~bkAnimationStream() override;

    // Each channel's TransformCoordinates.
    void TransformCoordinates(const mlTransform& transform) override;
    float GetLength() override { return m_length; }
    const kswString& GetSourceType() const override;
    int GetMemorySize() override;
    bkAnimationSource* Clone() const override;
    int GetAnimatedNodeNameCount() const override { return m_channelCount; }
    // Channel i's name; empty out of range or for an empty slot.
    kswString GetAnimatedNodeName(int index) const override;
    // A new bkAnimationControllerStream.
    bkAnimationController* GetController(bkAnimationActor* actor) override;
    // Reading replaces the channels; an unknown kind or a channel of a refused version leaves its slot
    // empty. The length becomes that of the longest channel.
    void SerialiseData(hrSerialiser& s) override;
    int GetCodeVersion() const override { return c_codeVersion; }
    int GetOldestSupportedVersion() const override { return c_oldestVersion; }
    virtual void GetDefaultControllerSetup(bkAnimationControllerSetup& setup) const;
    virtual void SetDefaultControllerSetup(const bkAnimationControllerSetup& setup);

    // Appends the channel; the stream owns it. The length follows.
    void AddChannel(bkAnimationChannel* channel);
    int GetChannelCount() const { return m_channelCount; }
    // Null out of range or for an empty slot.
    bkAnimationChannel* GetChannel(int index) const;

    // Nothing to start.
    static void Startup() {}

private:
    void DeleteChannels();
    void UpdateLength();

    float m_length = 0.0f;
    bkAnimationControllerSetup m_defaultSetup;
    int m_channelCount = 0;
    bkAnimationChannel** m_channels = nullptr;
};

class bkAnimationStreamFactory : public bkAnimationSourceFactory
{
public:
    bkAnimationSource* GetInstance() const override;
    const kswString& GetSourceName() const override;
};

// Plays a stream on an actor through the channels bound to the actor's nodes.
class bkAnimationControllerStream : public bkAnimationController
{
public:
    // Takes the stream's default play values and binds each channel that finds its node.
    bkAnimationControllerStream(bkAnimationActor* actor, bkAnimationStream* stream);
    ~bkAnimationControllerStream() override;

    // 64 + 12 + 12 per bound channel.
    int GetMemorySize() override;
    // Only the bound channels of exactly that type; the controller's own flag is not touched.
    void Disable(const spTypeInformation& type, bool disable) override;
    // The base update, only while playing.
    void Update(float dt) override;
    // Every enabled channel within the actor's detail writes at the time and weight; nothing when
    // stopped, disabled, below half detail, under the stream's threshold or of weight² below 1e-6.
    void Apply() override;
    // Puts back what the last Apply wrote.
    void Reset() override;

    int GetEntryCount() const { return m_entryCount; }

private:
    struct Entry
    {
        bkAnimationChannel* m_channel;
        bkAnimationChannel::InstanceData* m_instanceData;
        bool m_disabled;
    };

    bool m_applied = false;
    int m_entryCount = 0;
    Entry* m_entries = nullptr;
};
