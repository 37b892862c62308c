#pragma once
// A placed surveillance camera: a turret that sweeps a search-light beam back and forth across the
// floor. When the lit spot reaches the player it raises its detection event once, sounds a warning
// and locks onto the player for 4 seconds while its beam narrows, then follows the player while the
// beam fades out over 2 seconds and switches itself off. It builds its own model and the beam's
// ground fan (ovTorchTerminator); it has no AI and no body from the actor pool, and cannot be
// targeted.

#include "game/creatures/OV_CreatureBase.h"

#include "render/scene/SP_SceneNode.h"
#include "render/device/SP_RenderDevice.h"
#include "support/KSW_String.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class bkAnimationActor;
class ovDynamicLightingDomainSwitcher;
class ovGenericInterfaceReduced_RenderStateBlock;
class spxEffectGroup;

// The lit patch on the ground: a fan of 32 rim points around a centre, where the cone of the beam
// meets the ground plane, drawn additively in the beam's colour with the rim faded to a quarter.
class ovTorchTerminator : public spSceneNode
{
    SP_DECLARE_TYPE(ovTorchTerminator)

public:
    static constexpr int c_rimPointCount = 32;
    static constexpr int c_stripVertexCount = 2 * c_rimPointCount + 1;
    // The cone is measured this far from its origin.
    static constexpr float c_coneLength = 20.0f;
    // The fan is raised off the ground by this much.
    static constexpr float c_groundLift = 0.05f;
    static constexpr float c_defaultHalfAngle = 0.3925f;
    static constexpr float c_rimAlpha = 0.25f;

    // White, half-angle 0.3925; drawn additively without depth write.
    ovTorchTerminator();
    ~ovTorchTerminator() override;
    ovTorchTerminator(const ovTorchTerminator&) = delete;
    ovTorchTerminator& operator=(const ovTorchTerminator&) = delete;

    // The rim and centre where the cone from the origin along the (unit) direction meets the plane.
    void SetTorch(const mlVector3D& origin, const mlVector3D& direction, const mlVector4D& plane);
    // One triangle strip of the fan, depth write off while it draws.
    void Render() override;
    // The strip: the last rim point, then each rim point with the centre; 65 vertices.
    int BuildStrip(spPrimitiveVertex* out) const;

    // The cone's width: its tangent, and the half-angle with it.
    void SetTangent(float tangent);
    float GetTangent() const { return m_tangent; }
    float GetHalfAngle() const { return m_halfAngle; }
    void SetColor(const spColor& colour) { m_colour = colour; }
    const spColor& GetColor() const { return m_colour; }
    const mlVector3D& GetRimPoint(int index) const { return m_rim[index]; }
    const mlVector3D& GetCentre() const { return m_centre; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }

private:
    mlVector3D m_rim[c_rimPointCount];
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock;
    float m_halfAngle = c_defaultHalfAngle;
    float m_tangent;
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class ovCreatureSurveillanceCam : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureSurveillanceCam)
public:
    enum CameraStatus : int32_t
    {
        Camera_Off = 0,
        Camera_Scanning = 1,
        Camera_Locking = 2,
        Camera_Detected = 3,
    };
    static constexpr float c_lockTime = 4.0f;
    static constexpr float c_narrowingStart = 0.5f;
    static constexpr float c_narrowingStep = 0.08f;
    static constexpr float c_narrowestRadius = 0.8f;
    static constexpr float c_fadeTime = 2.0f;
    static constexpr float c_fadeStep = 0.04f;
    // Radians per second while following the player.
    static constexpr float c_seekRate = 10.0f;
    // The pitch keeps within this of the rest pitch while following.
    static constexpr float c_seekPitchLimit = 1.0471976f;

    // Reads the seven placement keys (each required), builds the model under the creatures'
    // partition at the placement and the beam under the effects'. Without the model among the
    // animation library's prototypes it reports it missing and stays off. Fatal: "ovCreatureSurveillanceCam:
    // placement has no \"%s\"\n", "ovCreatureSurveillanceCam: can't find actor!\n", "... can't find
    // bearing node!\n", "... can't find pitch node!\n", "... can't find tip node!\n", "... can't find
    // beam node!\n".
    explicit ovCreatureSurveillanceCam(const dkObject* placement);
    // The beam and the model leave the scene with their trees.
    ~ovCreatureSurveillanceCam() override;

    // Scanning, locking onto the player or following it as the status says; the beam follows the tip
    // while the camera is on.
    void Update(float dt) override;
    // In play with both timers at 0.
    void Initialise(ovActorBase* actor) override;
    bool ValidTarget() const override { return false; }

    CameraStatus GetCameraStatus() const { return m_status; }
    float GetBearing() const { return m_bearing; }
    float GetPitch() const { return m_pitch; }
    bool GetSweepDirection() const { return m_sweepDirection; }
    float GetLockTimer() const { return m_lockTimer; }
    float GetFadeTimer() const { return m_fadeTimer; }
    float GetCylinderRadius() const { return m_cylinderRadius; }
    float GetDefaultPitch() const { return m_defaultPitch; }
    float GetMaxPitch() const { return m_maxPitch; }
    float GetMaxBearing() const { return m_maxBearing; }
    float GetScanSpeed() const { return m_scanSpeed; }
    const kswString& GetDetectionEvent() const { return m_detectionEvent; }
    const kswString& GetDeactivationEvent() const { return m_deactivationEvent; }
    const mlVector4D& GetGroundPlane() const { return m_groundPlane; }
    bkAnimationActor* GetModel() const { return m_model; }
    spSceneNode* GetBearingNode() const { return m_bearingNode; }
    spSceneNode* GetPitchNode() const { return m_pitchNode; }
    spSceneNode* GetTip() const { return m_tip; }
    spxEffectGroup* GetBeamNode() const { return m_beamNode; }
    ovTorchTerminator* GetTorch() const { return m_torch; }
    // Where the beam's axis meets the ground plane; the placement without a model.
    mlVector3D GetBeamSpot() const;

private:
    using Mode = void (ovCreatureSurveillanceCam::*)(float);

    void ScanMode(float dt);
    void DetectionTest();
    void LockMode(float dt);
    void DetectedMode(float dt);
    // Turns bearing and pitch towards the player by at most 10 radians a second.
    void Seek(float dt);
    void SetNodeAngles();
    mlVector3D TipPosition() const;
    mlVector3D TipAxis(const mlVector3D& axis) const;

    float m_defaultPitch;
    float m_maxPitch;
    float m_maxBearing;
    float m_scanSpeed;
    float m_cylinderRadius;
    kswString m_deactivationEvent;
    kswString m_detectionEvent;
    bkAnimationActor* m_model = nullptr;
    ovDynamicLightingDomainSwitcher* m_lightingSwitcher = nullptr;
    spSceneNode* m_bearingNode = nullptr;
    spSceneNode* m_pitchNode = nullptr;
    spSceneNode* m_tip = nullptr;
    spxEffectGroup* m_beamNode = nullptr;
    CameraStatus m_status = Camera_Scanning;
    float m_bearing = 0.0f;
    float m_pitch;
    bool m_sweepDirection = true;
    float m_lockTimer = 0.0f;
    float m_fadeTimer = 0.0f;
    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_groundPlaneKnown = false;
    ovTorchTerminator* m_torch = nullptr;
};
