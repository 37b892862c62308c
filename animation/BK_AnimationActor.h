#pragma once
// Animation prototypes and actors. A prototype is a scene node holding one model tree (its first
// child) as loaded. An actor is a scene node owning a private copy of a prototype's tree, one
// record per node of the copy, and one controller per registered animation source. Each frame the
// animation manager makes every actor update its controllers and, when the last cull saw the actor
// (or the game forces it), apply them to its nodes from low to high priority.
//
// Actors placed in scene files (class "bkAnimationActor") name their prototype, source set and
// starting source; BuildEmbedded completes them after the level section is loaded.
//
// Actor node data:
//   "Version\t" int (1; newer data is reported and skipped) line end
//   "Prototype Name\t" string line end | "SourceSet Name\t" string line end
//   "Source Name\t" string line end | "Source Name\t" float (start time) line end
//   the scene node's data, without the copied model tree

#include "render/scene/SP_SceneNode.h"

#include <cstdint>

class bkAnimationController;
class bkAnimationSource;
class bkAnimationSourceSet;

// A model tree as loaded; registered with the animation manager by its maker.
class bkAnimationPrototype : public spSceneNode
{
    SP_DECLARE_TYPE(bkAnimationPrototype)

public:
    // Unregisters.
    ~bkAnimationPrototype() override;
    // The scene node's pass with the transform-baking bits 0x4, 0x400000 and 0x800000 cleared.
    void Optimise(spSceneOptimiserInfo& info) override;
};

class bkAnimationPrototypeMaker
{
public:
    // A new prototype: attribute 0x2 cleared, 0x800 set, registered with the manager.
    static spSceneNode* CreateInstance();
};

// Channel bits of a node record.
enum : uint32_t
{
    bkChannelFlag_ShapeBlendsAdded = 0x8,
    bkChannelFlag_ShapeBlendsToClear = 0x10,
    bkChannelFlag_Driven = 0x20,
    bkChannelFlag_Translation = 0x40,
    bkChannelFlag_Rotation = 0x80,
    bkChannelFlag_Scale = 0x100,
    bkChannelFlag_Shape = 0x200,
};

// One node of an actor's tree with its rest pose.
struct bkAnimationActorNodeData
{
    // Scale, orientation or position back to the rest value: the prototype node's (1, identity or
    // zero when it has no transform), else the rest transform's; unchanged when neither exists.
    void ResetScale();
    void ResetRotation();
    void ResetTranslation();

    spSceneNode* m_node;
    // The node at the same pre-order position in the prototype's tree.
    spSceneNode* m_prototypeNode;
    // Rest pose used when there is no prototype node; owned.
    mlTransform* m_restTransform;
    uint32_t m_channelFlags;
};

class bkAnimationActor : public spSceneNode
{
    SP_DECLARE_TYPE(bkAnimationActor)

public:
    static constexpr int c_codeVersion = 1;

    // What an embedded actor still has to build.
    struct EmbedData
    {
        kswString m_prototypeName;
        kswString m_sourceSetName;
        kswString m_sourceName;
        float m_startTime = 0.0f;
    };

    // No prototype yet (Initialise).
    bkAnimationActor();
    // Registered, attribute 0x1 set, built from the prototype.
    explicit bkAnimationActor(const bkAnimationPrototype* prototype);
    // Unregisters; deletes the embed record, the controllers, the node records and the tree.
    ~bkAnimationActor() override;

    // All fields to their initial values, registration, attribute 0x1.
    void Initialise();
    // Copies the prototype's model tree under the actor and makes the node records. A prototype
    // without a child gives an actor without nodes.
    void CreateFromPrototype(const bkAnimationPrototype* prototype);

    // One controller per source of the set (null set: nothing; empty slots are skipped).
    void RegisterAnimation(bkAnimationSourceSet* set);
    // One controller for the source, returned; null for a null source.
    bkAnimationController* RegisterAnimation(bkAnimationSource* source);
    // The first controller in registration order whose source has the name; null when none.
    bkAnimationController* GetController(kswString name) const;
    // In registration order; null out of range.
    bkAnimationController* GetController(int index) const;
    int GetControllerCount() const { return m_controllerCount; }
    // Re-sorts the evaluation order by ascending priority (stable).
    void SortControllerMapping();
    // n slots keeping the first min(n, count) controllers (the others are deleted), nulls after
    // them; the evaluation order becomes 0 … n − 1.
    void ResizeControllerArray(int n);

    // The first record in pre-order whose node has the name; null when none.
    bkAnimationActorNodeData* GetNodeData(const kswString& name) const;
    // The last record in pre-order whose node has the name; null when none.
    bkAnimationActorNodeData* GetLastNodeData(const kswString& name) const;
    // Null out of range.
    bkAnimationActorNodeData* GetNodeData(int index) const;
    spSceneNode* GetNode(int index) const;
    int GetNodeCount() const { return m_nodeCount; }
    const bkAnimationPrototype* GetPrototype() const { return m_prototype; }
    spSceneNode* GetRoot() const { return m_root; }
    const EmbedData* GetEmbedData() const { return m_embedData; }
    float GetLOD() const { return m_lod; }

    // The per-frame evaluation: Update and Reset of every controller, then, when the actor was seen
    // since the last apply (or m_alwaysApply is set), Apply of every controller; lowest priority first.
    void UpdateAnimation(float dt);
    // Completes an embedded actor: prototype (a placeholder when missing), source set, starting
    // source; each missing piece is reported.
    void BuildEmbedded();

    // The scene node's cull; when a node of the actor entered the traversal's first display list,
    // the actor's level of detail is raised to what the view being rendered sees. Nothing without a
    // traversal.
    void Cull() override;
    void Optimise(spSceneOptimiserInfo& info) override;
    void SerialiseData(hrSerialiser& s) override;
    // The node data; the target builds its own copy of the prototype tree (no controllers), and takes
    // the embed record, level of detail and suspension.
    void CloneData(spSceneNode* destination) const override;
    virtual int GetCodeVersion() const;

    // Written by the game: a suspended actor does nothing in UpdateAnimation; an always-applied one
    // is applied whether seen or not.
    bool m_suspended = false;
    bool m_alwaysApply = false;

private:
    void DeleteModel();
    void DeleteControllers();

    const bkAnimationPrototype* m_prototype = nullptr;
    spSceneNode* m_root = nullptr;
    int m_controllerCount = 0;
    bkAnimationController** m_controllers = nullptr;
    int* m_controllerMapping = nullptr;
    int m_nodeCount = 0;
    bkAnimationActorNodeData* m_nodeData = nullptr;
    EmbedData* m_embedData = nullptr;
    // Level of detail seen by the culls since the last apply; −1 means not seen.
    float m_lod = 1.0f;

    // The prototypes whose models are being copied, outermost first.
    static constexpr int c_maxBuildDepth = 8;
    static const bkAnimationPrototype* s_building[c_maxBuildDepth];
    static int s_buildDepth;
};

class bkAnimationActorMaker
{
public:
    static spSceneNode* CreateInstance();
};
