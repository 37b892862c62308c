#pragma once
// The energy shield an actor raises in front of itself: a sphere of collision that blocks shots while
// the shield is up, a looping hum, a fade-in and fade-out, and a camera-facing dome drawn with a
// scrolling caustic texture and a soft rim. A player shot striking it tells the owner and throws two
// circular sparkles at the point of impact. The Ruvazuva and the HoverDroid each wear one and switch
// it through their specific action 0.

#include "game/core/OV_CollisionManager.h"
#include "game/sound/OV_SoundList.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNode.h"

#include <cstdint>

class ovActorBase;
class ovGenericInterfaceReduced_RenderStateBlock;
class ovRuvazuvaShield;
class ovShieldOwnerCallBackBase;
struct spPrimitiveVertex;

// Tells the owner of player-shot impacts (collision-type mask exactly 8) and throws the sparkles.
class ovShieldCollisionHandler : public ovCollisionNodeHandler
{
public:
    // Builds the impact block from "impact_caustic" of the directory on top of the stack.
    explicit ovShieldCollisionHandler(ovRuvazuvaShield* shield);
    ~ovShieldCollisionHandler() override;

    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;

    ovGenericInterfaceReduced_RenderStateBlock* GetImpactBlock() const { return m_impactBlock; }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_impactBlock;
    ovRuvazuvaShield* m_shield;
};

class ovRuvazuvaShield : public spSceneNode
{
    SP_DECLARE_TYPE(ovRuvazuvaShield)

public:
    enum ShieldState : int32_t
    {
        ShieldState_Activating = 0,
        ShieldState_Active = 1,
        ShieldState_Deactivating = 2,
        ShieldState_Inactive = 3,
    };

    struct ShieldTraits
    {
        float m_radius;       // collision sphere and dome at full strength
        float m_segments;     // round the dome and the rim
        float m_rings;        // of the dome; below 1 counts as 1
        float m_arcDegrees;   // from the rim to the last ring
        float m_rimWidth;     // soft rim at full strength
        float m_activateTime; // seconds of the fade-in
        float m_deactivateTime;
        ovSoundList::soundIDlist m_soundId;         // looping while the shield is up
        uint32_t m_colour;                          // packed: alpha, red, green, blue from the top byte down
        ovShieldOwnerCallBackBase* m_ownerCallback; // null: none; not owned
    };

    // The rim's alpha at its inner edge.
    static constexpr uint32_t c_rimAlpha = 0xA0u;
    static constexpr float c_scrollStep = 0.01f;

    // Inactive and hidden with collision disabled: the two look blocks from "caustic" (and none) of
    // "/weapons/RuvazuvaShield/", the collision sphere in the after-image partition, registered as a
    // shield; the owner may be null (no hum).
    ovRuvazuvaShield(ovActorBase* owner, const ShieldTraits& traits);
    ~ovRuvazuvaShield() override;

    // From inactive only: the hum when there is an owner, shown, collision on, fading in.
    void Activate();
    // From active only: hum off, collision off at once, fading out.
    void Deactivate();
    // Inactive at once: hum off, hidden, collision off.
    void Uninitialise();
    // True while fading in or active.
    bool IsShieldCollisionActive() const;
    void Teleport();

    // One step of the fade, the scroll, the collision sphere's place and the hum's.
    void Update() override;
    // The dome and its rim facing the camera; nothing while inactive. Fatal without rendering info.
    void Render() override;

    int32_t GetShieldState() const { return m_shieldState; }
    float GetStrength() const { return m_strength; }
    float GetStateTime() const { return m_stateTime; }
    float GetScroll() const { return m_scroll; }
    uint32_t GetLoopSound() const { return m_loopSound; }
    const ShieldTraits& GetTraits() const { return m_traits; }
    plxCollisionNode* GetCollisionNode() const { return m_collisionNode; }
    ovShieldCollisionHandler* GetCollisionHandler() const { return m_collisionHandler; }
    // Vertices in one strip: 2 (segments + 1).
    int32_t GetStripVertexCount() const { return m_stripVertexCount; }

    // The fade curve at t (rising past 1 to 1.1 at its end) and the ring alpha curve.
    static float FadeCurve(float t);
    static float RingAlphaCurve(float t);

private:
    void StopHum();

    ovGenericInterfaceReduced_RenderStateBlock* m_causticBlock;
    ovGenericInterfaceReduced_RenderStateBlock* m_rimBlock;
    float m_scroll = 0.0f;
    float m_strength = 0.0f;
    int32_t m_shieldState = ShieldState_Inactive;
    float m_stateTime = 0.0f;
    plxCollisionNode* m_collisionNode;
    ovShieldCollisionHandler* m_collisionHandler;
    ovActorBase* m_owner;
    ShieldTraits m_traits;
    uint32_t m_loopSound = 0;
    // Whole segments and rings, at least 1 each, and the strip every ring is built in.
    int32_t m_segmentCount;
    int32_t m_ringCount;
    int32_t m_stripVertexCount;
    spPrimitiveVertex* m_strip;
};
