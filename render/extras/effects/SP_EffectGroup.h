#pragma once
// The scene node that holds effects: a list it owns, updated through the scene-tree walk (while the
// effect manager allows it), culled, drawn in one or two passes, bounded and stored in scene files as
// "EffectGroup".

#include "render/scene/SP_SceneNode.h"

class spxEffectBase;

class spxEffectGroup : public spSceneNode
{
    SP_DECLARE_TYPE(spxEffectGroup)

public:
    // Empty; the node draws itself.
    spxEffectGroup();
    // Deletes every effect it holds.
    ~spxEffectGroup() override;

    // The scene node's update, then each effect's while the effect manager allows the tree road.
    void Update() override;
    // The scene node's cull, then each effect's.
    void Cull() override;
    // Draws the enabled effects: those of the group's space, then those of world space.
    void Render() override;
    // Each effect's, then the scene node's.
    void TransformCoordinates(const mlTransform& transform) override;
    // Rebuilds the node volume from the effects' volumes when the pass asks for it.
    void Optimise(spSceneOptimiserInfo& info) override;
    // The effect count, a block per effect, then the scene node's data without the children.
    void SerialiseData(hrSerialiser& s) override;
    // Clones of the effects whose type has a factory.
    void CloneData(spSceneNode* destination) const override;
    // True when the group's space is world space: a child of a root (or a root) without a
    // transform of its own.
    virtual bool IsRootLevel() const;

    // Appends the effect; an effect held by another group leaves it first.
    void AddEffect(spxEffectBase* effect);
    // Takes the effect out of the list; an effect not held changes nothing.
    void RemoveEffect(spxEffectBase* effect);
    // The effect i links after the first (the first for i <= 0); null past the count.
    spxEffectBase* GetEffect(int index) const;
    int GetEffectCount() const { return m_effectCount; }

private:
    // Unlinks the effect from the list; false when the list does not hold it.
    bool Unlink(spxEffectBase* effect);
    // Sets the effect's texture and pixel blend on the device and draws it.
    static void RenderEffect(spxEffectBase& effect, const mlMatrix3x4& camera);

    spxEffectBase* m_firstEffect = nullptr;
    int m_effectCount = 0;

    friend class spxEffectBase;
};

// Registers "EffectGroup", "SplineNode", "LineSet" and "WireframeGrid" with the scene-node factory and
// links the library's effect factories, so that programs that only read scene files can make every
// effect the library knows. Registered at once while the factory runs, and for each later start of it.
void spxRegisterEffectTypes();
