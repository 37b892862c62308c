#pragma once
// One named piece of animation data (a stream of keyed channels, a script, a procedural or
// inverse-kinematics set-up, a sound), shared by every actor that plays it: each actor gets its own
// controller from GetController. Kinds are made by kind name through a list of factories, one per
// kind, which their source files create before main.
//
// Source block:
//   block: type = kind name, name = source name
//     "Version\t" int (the kind's code version when writing) line end
//     the kind's data (SerialiseData), unless the version is outside the kind's range

#include "support/KSW_String.h"

class bkAnimationActor;
class bkAnimationController;
class hrSerialiser;
class mlTransform;

// The version read or written by the latest bkAnimationSource::Serialise: the layout of the kind's
// data that follows.
extern int g_animationSourceBaseDataVersion;

class bkAnimationSource
{
public:
    bkAnimationSource() = default;
    // Copies the name; the threshold starts at 0.
    bkAnimationSource(const bkAnimationSource& other) : m_name(other.m_name) {}
    bkAnimationSource& operator=(const bkAnimationSource&) = delete;

    virtual ~bkAnimationSource() = default;
    // Re-expresses the source's data in the coordinates the transform maps to.
    virtual void TransformCoordinates(const mlTransform& transform) = 0;
    // The length in seconds.
    virtual float GetLength() = 0;
    // The kind name.
    virtual const kswString& GetSourceType() const = 0;
    // 12 + the name's length here; kinds add theirs.
    virtual int GetMemorySize();
    // A deep copy.
    virtual bkAnimationSource* Clone() const = 0;
    virtual int GetAnimatedNodeNameCount() const = 0;
    // One of the node names the source drives; empty for an index out of range.
    virtual kswString GetAnimatedNodeName(int index) const = 0;
    // A new controller for the actor, owned by the actor.
    virtual bkAnimationController* GetController(bkAnimationActor* actor) = 0;
    // The kind's own data inside the source block.
    virtual void SerialiseData(hrSerialiser& s) = 0;
    // 1 here.
    virtual int GetCodeVersion() const;
    // GetCodeVersion here.
    virtual int GetOldestSupportedVersion() const;

    // Reads or writes the source block. A stored version outside the kind's range is reported
    // ("Version mismatch in bkAnimationSource: ...") and the block skipped, the data left as it was.
    void Serialise(hrSerialiser& s);

    const kswString& GetName() const { return m_name; }
    void SetName(const kswString& name) { m_name = name; }
    float GetLODThreshold() const { return m_lodThreshold; }
    void SetLODThreshold(float threshold) { m_lodThreshold = threshold; }

    // A new default source of the kind named exactly so; null when no factory has that name.
    static bkAnimationSource* CreateSourceOfKind(const kswString& kindName);
    // Makes and deletes one source of each kind the library holds; registers nothing.
    static void Startup();

protected:
    kswString m_name;
    // Actor level of detail below which the stream and procedural controllers write nothing.
    float m_lodThreshold = 0.0f;
};

// The maker of one source kind. Constructing one puts it at the head of the kind list.
class bkAnimationSourceFactory
{
public:
    bkAnimationSourceFactory();
    virtual ~bkAnimationSourceFactory() = default;
    bkAnimationSourceFactory(const bkAnimationSourceFactory&) = delete;
    bkAnimationSourceFactory& operator=(const bkAnimationSourceFactory&) = delete;

    // A new default source of the kind, owned by the caller.
    virtual bkAnimationSource* GetInstance() const = 0;
    virtual const kswString& GetSourceName() const = 0;

    bkAnimationSourceFactory* GetNext() const { return m_next; }
    static bkAnimationSourceFactory* GetFirst() { return s_firstFactory; }

private:
    bkAnimationSourceFactory* m_next;
    static bkAnimationSourceFactory* s_firstFactory;
};
