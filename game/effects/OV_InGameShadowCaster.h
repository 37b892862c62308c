#pragma once
// The characters' blob shadows: a scene node under the scene tree's Shadow partition owning a fixed pool
// of shadow behaviours and drawing every shadow in use in one pass. A shadow hooks itself into its
// actor node's cull slot, so it is drawn only in frames in which the actor was found visible; it lies
// on the collision ground under the actor, either square and of a fixed size or sized from the extent
// of the actor's mesh nodes. A cull group lets a shadow share the slot with a behaviour already there.

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeBehaviour.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class mlTransform;
class spTexture;

enum ovBlobShadowType : int32_t
{
    ovBlobShadowType_Fixed = 0,
    ovBlobShadowType_Variable = 1,
    ovBlobShadowType_None = 2,
    ovBlobShadowType_Default = ovBlobShadowType_Fixed,
};

// Two cull behaviours in one slot. A child whose shared flag is clear is the group's and is deleted
// with it.
class ovCullGroup : public spSceneNodeCullBehaviour
{
    SP_DECLARE_TYPE(ovCullGroup)

public:
    ovCullGroup() = default;
    // Deletes the children the group owns.
    ~ovCullGroup() override;
    ovCullGroup(const ovCullGroup&) = delete;
    ovCullGroup& operator=(const ovCullGroup&) = delete;

    // Into the first empty slot; a third child is fatal.
    void AddBehaviour(spSceneNodeCullBehaviour* behaviour, bool shared);
    // Empties the slot holding the behaviour, without deleting it; nothing when it is not a child.
    void RemoveBehaviour(const spSceneNodeCullBehaviour* behaviour);

    // 0 without a first child; the first child's answer when it is 2 or more; else the second's, when
    // there is one.
    CullResult PreCull() override;
    // The first child's answer; the second child is told that answer, or the node's own result when
    // the first has no opinion, and its answer wins when it has one.
    CullResult PostCull(CullResult result) override;

    spSceneNodeCullBehaviour* GetFirst() const { return m_first; }
    spSceneNodeCullBehaviour* GetSecond() const { return m_second; }
    bool IsFirstShared() const { return m_firstShared; }
    bool IsSecondShared() const { return m_secondShared; }

private:
    spSceneNodeCullBehaviour* m_first = nullptr;
    spSceneNodeCullBehaviour* m_second = nullptr;
    bool m_firstShared = true;
    bool m_secondShared = true;
};

class ovBlobShadowBehaviour : public spSceneNodeCullBehaviour
{
    SP_DECLARE_TYPE(ovBlobShadowBehaviour)

public:
    // Free: inactive, hidden, white, no owner.
    ovBlobShadowBehaviour() = default;
    ~ovBlobShadowBehaviour() override = default;

    // Stores size, packed colour and kind; with a node also takes the node's cull slot (in a new cull
    // group beside a behaviour already there) and becomes active.
    void SetOwner(spSceneNode* node, float size, uint32_t colour, bool variableSize);
    // Gives the owner's cull slot back: the slot is emptied, or a group keeps only its other child, which
    // goes back to the node. Leaves the owner set.
    void LeaveOwnerCullSlot();
    // Visible for results 0 and 1, hidden otherwise; no opinion of its own.
    CullResult PostCull(CullResult result) override;

    // Draws the shadow when active and not hidden, then hides it until the next visible cull; true when
    // a shadow was drawn.
    bool Render();
    bool RenderVariableSize();

    // Widens the x and y extents by the origins of the mesh nodes of the tree, each under the
    // transform combined down the tree.
    static void FindExtents(const spSceneNode* node, const mlTransform& transform, const mlTransform& second,
                            float& maxY, float& maxX, float& minY, float& minX, int depth);

    // The corners of a shadow's strip.
    static constexpr int c_vertexCount = 4;

    bool IsActive() const { return m_active; }
    bool IsHidden() const { return m_hidden; }
    float GetSize() const { return m_size; }
    bool IsVariableSize() const { return m_variableSize; }
    uint32_t GetColour() const { return m_colour; }
    spSceneNode* GetShadowOwner() const { return m_shadowOwner; }
    const mlVector3D& GetLastPosition() const { return m_lastPosition; }

private:
    friend class ovInGameShadowCaster;

    void DrawStrip(const mlVector3D& ground, const mlVector3D& a, const mlVector3D& b, bool variableUV) const;

    bool m_active = false;
    bool m_hidden = true;
    float m_size = 0.0f;
    bool m_variableSize = false;
    mlVector3D m_lastPosition{0.0f, 0.0f, 0.0f};
    uint32_t m_colour = 0xFFFFFFFFu;
    spSceneNode* m_shadowOwner = nullptr;
};

class ovInGameShadowCaster : public spSceneNode
{
public:
    static constexpr int32_t c_shadowCount = 100;
    // Raised above the ground so that the shadow is not lost in it.
    static constexpr float c_groundOffset = 0.005f;

    // Becomes the instance; draws itself. The colour is packed once.
    explicit ovInGameShadowCaster(const spColor& colour);
    // Clears the instance; a pool still built is shut down.
    ~ovInGameShadowCaster() override;

    // Null while none exists.
    static ovInGameShadowCaster* GetInstance() { return s_instance; }

    // Builds the pool of free behaviours.
    void Startup();
    // Takes every shadow off its node and deletes the pool; traces how many shadows were given and drawn.
    void Shutdown();
    bool IsStarted() const { return m_behaviours != nullptr; }
    uint32_t GetColour() const { return m_colour; }

    // Gives the node a shadow of the size from the free behaviour with the lowest index; nothing for
    // type 2, without a pool, or when all are owned.
    virtual void RequestBlobShadow(spSceneNode* node, float size, ovBlobShadowType type);
    // Takes the node's shadow off again; nothing when it has none.
    virtual void ReleaseBlobShadow(spSceneNode* node);

    // The shadows of the pool up to the highest index used, in the shadow blend state.
    void Render() override;

    // The node's shadow: its cull behaviour, or a child of its cull group; null when it has none.
    static ovBlobShadowBehaviour* FindBlobShadow(const spSceneNode* node);

    int32_t GetHighestUsed() const { return m_highestUsed; }
    // Since Startup: requests that took a shadow, and shadows drawn.
    int32_t GetGivenCount() const { return m_given; }
    int32_t GetDrawnCount() const { return m_drawn; }
    ovBlobShadowBehaviour* GetBehaviour(int index) const { return m_behaviours[index]; }
    spTexture* GetTexture() const { return m_texture; }

private:
    int32_t m_shadowCount = c_shadowCount;
    int32_t m_highestUsed = 0;
    ovBlobShadowBehaviour** m_behaviours = nullptr; // owned
    spTexture* m_texture = nullptr;
    uint32_t m_colour = 0;
    int32_t m_given = 0;
    int32_t m_drawn = 0;

    static ovInGameShadowCaster* s_instance;
};
