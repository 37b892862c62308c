#pragma once
// One animated quantity of an animation stream: the translation, scale or visibility of one named
// node, or a time trigger. A channel holds key data (splines) and nothing per actor: a stream
// controller binds it to an actor's node once (CreateInstance) and keeps the small per-actor record
// it gets, which it hands back on every ResetNode and ApplyToNode. Kinds are made by kind name
// through a list of factories, one per kind, created before main.
//
// Channel block:
//   block: type = kind name, name = node name
//     "Version\t" int line end
//     the kind's data for that version (SerialiseData), unless the version is outside the kind's range

#include "render/scene/SP_TypeInformation.h"

#include "support/KSW_String.h"

#include <cstdint>

template <typename T>
class bkAnimationSpline;
class bkAnimationActor;
class hrSerialiser;
class mlTransform;
class mlVector3D;
struct bkAnimationActorNodeData;
struct bkAnimationStream_ReductionParameters;

class bkAnimationChannel
{
    SP_DECLARE_ROOT_TYPE(bkAnimationChannel)

public:
    // What one actor keeps of one channel; made by GetInstanceData, owned by the stream controller.
    struct InstanceData
    {
        virtual ~InstanceData() = default;
        // The bound node's record; null for kinds that bind no node.
        bkAnimationActorNodeData* m_nodeData = nullptr;
        // The key the last evaluation used, so the next search starts there.
        int m_keyIndexCache = 0;
    };

    bkAnimationChannel() = default;
    bkAnimationChannel(const bkAnimationChannel&) = delete;
    bkAnimationChannel& operator=(const bkAnimationChannel&) = delete;

    virtual ~bkAnimationChannel() = default;
    // The time of the last key in seconds.
    virtual float GetLength() const = 0;
    // Writes the value at the time, blended by the weight, into the bound node.
    virtual void ApplyToNode(InstanceData* instance, float time, float weight) = 0;
    // Puts the bound node's animated property back to its rest value; nothing here.
    virtual void ResetNode(InstanceData* instance);
    // Re-bases the key data by the transform.
    virtual void TransformCoordinates(const mlTransform& transform) = 0;
    // Bytes the channel occupies: the name's length + 12 here.
    virtual int GetMemorySize() const;
    // The kind name.
    virtual const kswString& GetChannelType() const = 0;
    // Whether the channel can drive the node record: any non-null record here.
    virtual bool VerifyNode(const bkAnimationActorNodeData* nodeData) const;
    // Copies the channel's data into a fresh channel of the same kind: name and threshold here.
    virtual void CloneData(bkAnimationChannel* target) const;
    // Reduces the key data within the tolerances; true when the channel has no effect. Nothing here.
    virtual bool Reduce(const bkAnimationStream_ReductionParameters& parameters);
    // The kind's own data for the data version.
    virtual void SerialiseData(hrSerialiser& s, int version) = 0;
    virtual int GetCodeVersion() const = 0;
    // GetCodeVersion here.
    virtual int GetOldestSupportedVersion() const;
    // Fills the existing record or a new one for the node record: driven bit 0x20, key index 0.
    virtual InstanceData* GetInstanceData(bkAnimationActorNodeData* nodeData, InstanceData* existing);

    // Reads or writes the channel block. A version outside the kind's range is reported ("Version
    // mismatch in bkAnimationChannel: ...") and the block skipped: false, the channel keeps its
    // default data and must not be applied.
    bool Serialise(hrSerialiser& s);
    // A new channel of the same kind with a deep copy of the data; null when the kind has no factory.
    bkAnimationChannel* Clone() const;
    // A record bound to the actor's first node of the channel's name that the kind can drive (the
    // trigger binds to none); null when there is none.
    InstanceData* CreateInstance(bkAnimationActor* actor);
    const kswString& GetName() const { return m_name; }
    void SetName(const kswString& name) { m_name = name; }
    float GetLODThreshold() const { return m_lodThreshold; }
    void SetLODThreshold(float threshold) { m_lodThreshold = threshold; }

    // A new default channel of the kind named exactly so; null when no factory has the name.
    static bkAnimationChannel* GetNewChannel(const kswString& kindName);
    // Makes and deletes a default channel of the kinds the library holds; registers nothing.
    static void Startup();
    static void Shutdown();

protected:
    kswString m_name;
    // Actor level of detail from which the channel is applied; not stored in files.
    float m_lodThreshold = 0.0f;
};

// The maker of one channel kind. Constructing one puts it at the head of the kind list.
class bkAnimationChannelFactory
{
public:
    bkAnimationChannelFactory();
    virtual ~bkAnimationChannelFactory() = default;
    bkAnimationChannelFactory(const bkAnimationChannelFactory&) = delete;
    bkAnimationChannelFactory& operator=(const bkAnimationChannelFactory&) = delete;

    // A new channel of the kind with an empty name and default data.
    virtual bkAnimationChannel* GetInstance() const = 0;
    virtual const kswString& GetChannelName() const = 0;

    bkAnimationChannelFactory* GetNext() const { return m_next; }
    static bkAnimationChannelFactory* GetFirst() { return s_firstFactory; }

private:
    bkAnimationChannelFactory* m_next;
    static bkAnimationChannelFactory* s_firstFactory;
};

// The factory of one channel kind, made by its default constructor, under a name that outlives it.
template <class Channel>
class bkAnimationChannelKindFactory : public bkAnimationChannelFactory
{
public:
    explicit bkAnimationChannelKindFactory(const kswString& name) : m_name(name) {}
    bkAnimationChannel* GetInstance() const override { return new Channel; }
    const kswString& GetChannelName() const override { return m_name; }

private:
    const kswString& m_name;
};

// Adds the weighted position of a vector spline onto the node's current position.
class bkAnimationTranslation : public bkAnimationChannel
{
    SP_DECLARE_TYPE(bkAnimationTranslation)

public:
    ~bkAnimationTranslation() override;
    float GetLength() const override;
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    void ResetNode(InstanceData* instance) override;
    void TransformCoordinates(const mlTransform& transform) override;
    int GetMemorySize() const override;
    const kswString& GetChannelType() const override;
    void CloneData(bkAnimationChannel* target) const override;
    // True, unchanged, when the spline stays within the translation tolerance of zero; otherwise the
    // spline reduced (linear only when asked) and false.
    bool Reduce(const bkAnimationStream_ReductionParameters& parameters) override;
    // The spline block alone, in every version.
    void SerialiseData(hrSerialiser& s, int version) override;
    int GetCodeVersion() const override { return 1; }
    InstanceData* GetInstanceData(bkAnimationActorNodeData* nodeData, InstanceData* existing) override;

    // Takes ownership.
    void SetSpline(bkAnimationSpline<mlVector3D>* spline);
    bkAnimationSpline<mlVector3D>* GetSpline() const { return m_spline; }

private:
    bkAnimationSpline<mlVector3D>* m_spline = nullptr;
};

// Multiplies the node's scale by a float spline's value, blended towards 1 by the weight.
class bkAnimationScale : public bkAnimationChannel
{
    SP_DECLARE_TYPE(bkAnimationScale)

public:
    ~bkAnimationScale() override;
    float GetLength() const override;
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    void ResetNode(InstanceData* instance) override;
    void TransformCoordinates(const mlTransform&) override {}
    int GetMemorySize() const override;
    const kswString& GetChannelType() const override;
    void CloneData(bkAnimationChannel* target) const override;
    // True, unchanged, when the spline stays within the scale tolerance of 1; otherwise the spline
    // reduced (never linear only) and false.
    bool Reduce(const bkAnimationStream_ReductionParameters& parameters) override;
    void SerialiseData(hrSerialiser& s, int version) override;
    int GetCodeVersion() const override { return 1; }
    InstanceData* GetInstanceData(bkAnimationActorNodeData* nodeData, InstanceData* existing) override;

    // Takes ownership.
    void SetSpline(bkAnimationSpline<float>* spline);
    bkAnimationSpline<float>* GetSpline() const { return m_spline; }

private:
    bkAnimationSpline<float>* m_spline = nullptr;
};

// Shows or hides the node (attribute 0x1) or its subtree (0x2): a value above 0.5 shows.
class bkAnimationVisibility : public bkAnimationChannel
{
    SP_DECLARE_TYPE(bkAnimationVisibility)

public:
    ~bkAnimationVisibility() override;
    float GetLength() const override;
    // The weight is not used.
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    // The bit of the prototype node; unchanged without one.
    void ResetNode(InstanceData* instance) override;
    void TransformCoordinates(const mlTransform&) override {}
    int GetMemorySize() const override;
    const kswString& GetChannelType() const override;
    void CloneData(bkAnimationChannel* target) const override;
    // "hide Tree:\t" bool line end, then the float spline block.
    void SerialiseData(hrSerialiser& s, int version) override;
    int GetCodeVersion() const override { return 1; }

    // Takes ownership.
    void SetSpline(bkAnimationSpline<float>* spline);
    void SetHideTree(bool hideTree) { m_hideTree = hideTree; }
    bool GetHideTree() const { return m_hideTree; }

private:
    bool m_hideTree = false;
    bkAnimationSpline<float>* m_spline = nullptr;
};

// Told when a trigger fires: the trigger's user data and the distance of the time from the
// trigger time.
class bkAnimationTriggerHandler
{
public:
    virtual ~bkAnimationTriggerHandler() = default;
    virtual void Trigger(int userData, float time) = 0;
    // The handler's class name, by which files name it.
    virtual kswString GetName() const = 0;
};

// Finds trigger handlers by class name; installed by the application.
class bkAnimationTriggerHandlerRegistry
{
public:
    virtual ~bkAnimationTriggerHandlerRegistry() = default;
    // Null when no handler has the name.
    virtual bkAnimationTriggerHandler* FindHandler(const kswString& className) = 0;
};

// Calls its handler whenever the time crosses the trigger time, in either direction. Binds to no node.
class bkAnimationTrigger : public bkAnimationChannel
{
    SP_DECLARE_TYPE(bkAnimationTrigger)

public:
    struct TriggerInstanceData : InstanceData
    {
        float m_lastTime = 0.0f;
    };

    float GetLength() const override { return m_triggerTime; }
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    void TransformCoordinates(const mlTransform&) override {}
    int GetMemorySize() const override;
    const kswString& GetChannelType() const override;
    // True for any record, null included.
    bool VerifyNode(const bkAnimationActorNodeData*) const override { return true; }
    void CloneData(bkAnimationChannel* target) const override;
    // "trigger time:\t" float, "trigger class name:\t" string (the handler's name, empty without
    // one), "user data:\t" int, each with a line end. Reading finds the handler through the
    // installed registry (none: no handler).
    void SerialiseData(hrSerialiser& s, int version) override;
    int GetCodeVersion() const override { return 1; }
    // A record with no node, last time 0 and no channel bits.
    InstanceData* GetInstanceData(bkAnimationActorNodeData* nodeData, InstanceData* existing) override;

    void SetTriggerTime(float time) { m_triggerTime = time; }
    // Not owned.
    void SetHandler(bkAnimationTriggerHandler* handler) { m_handler = handler; }
    void SetUserData(int userData) { m_userData = userData; }

    // Null until the application installs one.
    static bkAnimationTriggerHandlerRegistry* s_handlerRegistry;

private:
    float m_triggerTime = 0.0f;
    bkAnimationTriggerHandler* m_handler = nullptr;
    int m_userData = 0;
};
