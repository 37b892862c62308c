#pragma once
// The entrance of a creature that teleports into the level, a pooled scheduled object: it hides the
// body, runs the effects of one of eight kinds over one to two and a half seconds, shows the body again
// and ends itself.

#include "game/effects/OV_CharacterGibSet.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Transform.h"

#include <cstdint>

class ovCharacterSurfacePropertiesAnimation;
class spSceneNode;

// 0 to 7 the kinds of entrance; 8 none (the body comes in at once).
enum ovTeleportInType : int32_t
{
    ovTeleportInType_Default = 0,
    ovTeleportInType_LightningRaise = 1,
    ovTeleportInType_Hidden = 2,
    ovTeleportInType_Portal = 3,
    ovTeleportInType_SphereFlash = 4,
    ovTeleportInType_Reappear = 5,
    ovTeleportInType_Wait = 6,
    ovTeleportInType_CharacterGlow = 7,
    ovTeleportInType_None = 8,
};

class ovTeleportInSequence : public ovScheduledObject
{
public:
    // Kind 0's pinch and rings run from here on, over this long.
    static constexpr float c_pinchStart = 0.95000005f;
    static constexpr float c_pinchDuration = 1.35f;
    static constexpr float c_gibTime = 1.2f;
    // The attribute bit the cull traversal needs before it draws a node.
    static constexpr uint32_t c_shownFlag = 0x2;

    // Its lens flare built with the texture "lensflare".
    ovTeleportInSequence();
    ~ovTeleportInSequence() override = default;

    // A new sequence for the archive's pool.
    static ovScheduledObject* CreationMethod();
    // Whether the body may animate while the kind of entrance runs (kinds 0 and 6).
    static bool WorksWhileAnimating(ovTeleportInType type);
    // Kind 0's pinch radius in lattice cells at progress p, the camera the distance from the focus.
    static float PinchRadius(float progress, float distance);

    // Starts the entrance on the body. Every kind but 5 and 6 needs a node: without one it only
    // counts its time.
    virtual void Begin(ovTeleportInType type, spSceneNode* body, const mlTransform& transform,
                       ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
                       ovCharacterGibSetType gibSet, ovCharacterSurfacePropertiesAnimation* surfaceAnimation);

    // One step of the kind; ends the sequence when its time is up.
    void Update() override;

    ovTeleportInType GetType() const { return m_type; }
    float GetElapsed() const { return m_elapsed; }
    const mlVector3D& GetPosition() const { return m_position; }
    bool AreGibsDone() const { return m_gibsDone != 0; }

private:
    // The portal's sparks over the body's surface points (not for kind 23) and its bands at the
    // body's position, each when its pool has a free one.
    void BeginPortal(spSceneNode& body, ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject);
    // Kind 0 after the gibs: rings over the body and the frame pinch, at progress p.
    void RingsAndPinch(float progress);
    // Kind 3's arrival: flash, corona, column of light, three big rings and lens flare; the body shown.
    void ArrivalBurst();
    // Kind 3's portal ring (graphics event 196), big or small, 1.1 above the body across the view
    // with a random tilt.
    void PortalRing(bool big);
    // The sphere glow flash 1.5 above the start position.
    void SphereFlash();
    void PlaySound(int32_t sound) const;
    // The kind's effects need a node.
    bool HasBody() const;

    float m_elapsed = 0.0f;
    spSceneNode* m_node = nullptr;
    mlTransform m_transform;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    ovTeleportInType m_type = ovTeleportInType_None;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    uint8_t m_effectStarted = 0;
    uint8_t m_gibsDone = 0;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovSpriteBehaviour_GenericFlash m_lensFlare;
};
