/*
 * Runs a turret camera that sweeps a beam over the ground, looks for the player in it and then
 * follows him. The status moves one way, from scanning through locking and detected to off, and
 * Update runs the handler of the current one. The handlers change the bearing and pitch,
 * SetNodeAngles passes these to the model, and the tip node's resulting pose gives the beam. The
 * torch draws the spot where that beam meets the ground plane, and m_cylinderRadius sets both its
 * size and the reach of the detection test.
 */
#include "game/enemies/OV_CreatureSurveillanceCam.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "files/DK_Object.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

// Both drawing bits: set shows a node, cleared hides it.
constexpr uint32_t c_cameraShownBits = 0x3;
// One of the two bits in c_cameraShownBits, so clearing those hides the torch as well.
constexpr uint32_t c_torchVisibleBit = 0x1;

const char* const c_cameraPrototype = "AnimProto_camera";
const char* const c_cameraKeys[] = {"DefaultPitch",   "MaxPitch",          "MaxBearing",    "ScanSpeed",
                                    "CylinderRadius", "DeactivationEvent", "DetectionEvent"};

// A colour channel in 8 bits: 255 times the value, truncated.
uint32_t CameraChannel(float value)
{
    // The clamp keeps a channel within its own byte, so it can't spill into its neighbours when
    // packed; 0.5 gives 127.
    return static_cast<uint32_t>(mlClamp(value, 0.0f, 1.0f) * 255.0f);
}

uint32_t CameraPacked(const spColor& colour, float alpha)
{
    // Alpha sits in the top byte, then red, green and blue: opaque red packs to 0xFFFF0000.
    return CameraChannel(alpha) << 24 | CameraChannel(colour.r) << 16 | CameraChannel(colour.g) << 8 |
           CameraChannel(colour.b);
}

float CameraFaded(float channel)
{
    // One fixed step per call, not scaled by dt, stopping at 0.
    return std::fmax(channel - ovCreatureSurveillanceCam::c_fadeStep, 0.0f);
}

// The angle between two directions, 0 when either has no length.
float CameraAngleBetween(mlVector3D a, mlVector3D b)
{
    if (!a.NormaliseSafe() || !b.NormaliseSafe())
        return 0.0f;
    // Rounding can push the dot product of two unit vectors just past 1, where the arc cosine is
    // undefined, hence the clamp.
    return mlArcCosFast(mlClamp(a * b, -1.0f, 1.0f));
}

// A missing node is fatal, so callers use the result without a null test. The name is what is
// searched for; the other text only goes into the message.
spSceneNode* CameraNode(bkAnimationActor& model, const char* name, const char* what)
{
    spSceneNode* node = model.FindNode(name);
    if (node == nullptr)
        KSW_FATAL("ovCreatureSurveillanceCam: can't find %s node!\n", what);
    return node;
}

} // namespace

// ---- ovTorchTerminator ----

ovTorchTerminator::ovTorchTerminator() : m_tangent(std::tan(c_defaultHalfAngle))
{
    for (mlVector3D& point : m_rim)
        point = mlVector3D(0.0f, 0.0f, 0.0f);
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_AddAlpha,
                       static_cast<spTextureFilterMode>(1), static_cast<spTextureBlendMode>(2), true, false);
    m_stateBlock = builder.Build();
    SetAttribute(c_torchVisibleBit, true);
}

ovTorchTerminator::~ovTorchTerminator()
{
    // The block built in the constructor belongs to the torch.
    delete m_stateBlock;
}

// Keeps the half angle in step with the tangent; the tangent is the spot's radius divided by the
// distance from the origin.
void ovTorchTerminator::SetTangent(float tangent)
{
    m_tangent = tangent;
    m_halfAngle = std::atan(tangent);
}

// Casts a cone onto the plane. A ring of points is laid around the cone's far centre, parallel to
// the plane, and each is projected along its own ray from the origin, so a slanting beam gives a
// stretched spot. The direction should have unit length, as it is scaled by c_coneLength.
void ovTorchTerminator::SetTorch(const mlVector3D& origin, const mlVector3D& direction, const mlVector4D& plane)
{
    mlVector3D u;
    mlVector3D v;
    utCalculateBasisAxesOnPlane(mlVector3D(plane.x, plane.y, plane.z), u, v);
    const mlVector3D farCentre = origin + direction * c_coneLength;
    // With the tangent set to R / c_coneLength this gives back R, the camera's cylinder radius.
    const float radius = c_coneLength * m_tangent;
    // Raises the spot a little along z so that it doesn't lie in the same plane as the ground and
    // flicker against it.
    const mlVector3D lift(0.0f, 0.0f, c_groundLift);
    for (int i = 0; i < c_rimPointCount; ++i)
    {
        const float angle = c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_rimPointCount);
        const mlVector3D edge = farCentre + utRotatedVectorOnBasisAxes(angle, u, v) * radius;
        m_rim[i] = utPointProjectedOnPlane(origin, edge - origin, plane) + lift;
    }
    m_centre = utPointProjectedOnPlane(origin, direction, plane) + lift;
}

// Writes the disc as one triangle strip and returns the vertex count, so out needs room for twice
// c_rimPointCount plus one. With four rim points the order is r3, r0, c, r1, c, r2, c, r3, c: nine
// vertices, where triangles such as c, r1, c have no area and the others fill the disc.
int ovTorchTerminator::BuildStrip(spPrimitiveVertex* out) const
{
    const uint32_t rim = CameraPacked(m_colour, m_colour.a * c_rimAlpha);
    const uint32_t centre = CameraPacked(m_colour, m_colour.a);
    int k = 0;
    // Starting from the last rim point closes the gap between the last and the first.
    out[k++] = ovPrimitiveVertex(m_rim[c_rimPointCount - 1], rim);
    for (int i = 0; i < c_rimPointCount; ++i)
    {
        out[k++] = ovPrimitiveVertex(m_rim[i], rim);
        out[k++] = ovPrimitiveVertex(m_centre, centre);
    }
    return k;
}

void ovTorchTerminator::Render()
{
    spPrimitiveVertex strip[c_stripVertexCount];
    const int count = BuildStrip(strip);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    // The spot is blended over the scene, so it must not write depth that would hide things drawn
    // later.
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    {
        // The inner braces end the renderer's life before the depth write option is put back.
        const ovPrimitiveRenderer draw(m_stateBlock);
        draw(spRenderPrimitive_TriangleStrip, strip, count);
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

// ---- ovCreatureSurveillanceCam ----

ovCreatureSurveillanceCam::ovCreatureSurveillanceCam(const dkObject* placement) : ovCreatureBase(placement)
{
    // This must come before the loop, which reads through the pointer. There is no key to blame
    // yet, so the message names the first.
    if (placement == nullptr)
        KSW_FATAL("ovCreatureSurveillanceCam: placement has no \"%s\"\n", c_cameraKeys[0]);
    // Every key is needed: a camera cannot sweep or report without them.
    for (const char* key : c_cameraKeys)
        if (placement->GetData(kswString(key)) == nullptr)
            KSW_FATAL("ovCreatureSurveillanceCam: placement has no \"%s\"\n", key);
    // Angles are placed in degrees and kept in radians: 90 becomes about 1.571.
    m_defaultPitch = ovScriptRoutines::ovGetMarrowData(*placement, "DefaultPitch", 0.0f) * c_mlDegreesToRadians;
    m_maxPitch = ovScriptRoutines::ovGetMarrowData(*placement, "MaxPitch", 0.0f) * c_mlDegreesToRadians;
    m_maxBearing = ovScriptRoutines::ovGetMarrowData(*placement, "MaxBearing", 0.0f) * c_mlDegreesToRadians;
    // Not converted like the angles: ScanMode adds it times dt to a bearing in radians, so it
    // counts as radians per second.
    m_scanSpeed = ovScriptRoutines::ovGetMarrowData(*placement, "ScanSpeed", 0.0f);
    m_cylinderRadius = ovScriptRoutines::ovGetMarrowData(*placement, "CylinderRadius", 0.0f);
    m_deactivationEvent = ovScriptRoutines::ovGetMarrowData(*placement, "DeactivationEvent", "");
    m_detectionEvent = ovScriptRoutines::ovGetMarrowData(*placement, "DetectionEvent", "");
    m_pitch = m_defaultPitch;

    // A level whose animation files lack the model plays on without the camera.
    if (bkAnimationManager::FindPrototype(kswString(c_cameraPrototype)) == nullptr)
    {
        kswReportFileFallback("level", "surveillance camera model", c_cameraPrototype, "missing",
                              "the camera stays off");
        m_status = Camera_Off;
        return;
    }
    m_model = ovAnimationManager::CreateActor(c_cameraPrototype, true);
    if (m_model == nullptr)
        KSW_FATAL("ovCreatureSurveillanceCam: can't find actor!\n");
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_model, ovManagedNodeType_Creature);
    m_model->SetPosition(GetPosition());
    m_model->SetOrientation(GetOrientation());
    if (ovDynamicLightingControl::s_instance != nullptr)
        ovDynamicLightingControl::s_instance->RegisterGeometry(*m_model, ovDynamicLightingDomain_Creatures);
    const ovDynamicLightingDomainSample sample{mlVector3D(0.0f, 0.0f, 0.0f), 0};
    m_lightingSwitcher = new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_Creatures, sample,
                                                             ovDynamicLightingDomainSwitcher::SamplePointMode_Local);
    ovSceneNodeUtil::InsertAtTopOfTree(*m_lightingSwitcher, *m_model);

    m_bearingNode = CameraNode(*m_model, "turret_bearing", "bearing");
    m_pitchNode = CameraNode(*m_model, "turret_pitch", "pitch");
    m_tip = CameraNode(*m_model, "firepoint", "tip");
    // An absent node and one that is not an effect group both end as null and share one fatal
    // message.
    spSceneNode* beam = m_model->FindNode("EffectGroup_beam");
    m_beamNode = beam != nullptr ? ovSceneNodeUtil::CastToEffectGroup(*beam) : nullptr;
    if (m_beamNode == nullptr)
        KSW_FATAL("ovCreatureSurveillanceCam: can't find beam node!\n");
    ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*m_beamNode);
    // Passed as owned, so the node takes care of deleting the behaviour.
    m_beamNode->SetCullBehaviour(new ovDeferredRenderBehaviour, spSceneNodeBehaviourUsage_Owned);

    // Poses the turret before the first Update, so it doesn't start at the model's own pitch.
    m_pitchNode->SetOrientation(mlQuaternion(mlAxis_Y, m_defaultPitch));

    m_torch = new ovTorchTerminator;
    // Picks the cone that is m_cylinderRadius wide at c_coneLength from the tip, measured from its
    // axis.
    m_torch->SetTangent(m_cylinderRadius / ovTorchTerminator::c_coneLength);
    m_torch->SetColor(spColor(1.0f, 0.0f, 0.0f, 1.0f));
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_torch, ovManagedNodeType_Effects);
    m_torch->SetAttribute(c_cameraShownBits, true);
}

ovCreatureSurveillanceCam::~ovCreatureSurveillanceCam()
{
    // The switcher is part of the model's tree.
    delete m_torch;
    delete m_model;
}

void ovCreatureSurveillanceCam::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    // LockMode and DetectedMode count these up from zero; the status, angles and radius are left
    // as they are.
    m_lockTimer = 0.0f;
    m_fadeTimer = 0.0f;
}

mlVector3D ovCreatureSurveillanceCam::TipPosition() const
{
    return spSceneUtil::GetWorldSpacePosition(m_tip);
}

mlVector3D ovCreatureSurveillanceCam::TipAxis(const mlVector3D& axis) const
{
    // Turns an axis of the tip node into a world direction. The tip's x axis is the line of the
    // beam; Seek also uses y and z to tell which way to turn.
    mlVector3D world = spSceneUtil::GetWorldSpaceOrientation(m_tip).TransformVector(axis);
    world.NormaliseSafe();
    return world;
}

mlVector3D ovCreatureSurveillanceCam::GetBeamSpot() const
{
    // A camera without its model has no tip, so its own position stands in.
    if (m_tip == nullptr)
        return GetPosition();
    return utPointProjectedOnPlane(TipPosition(), TipAxis(mlVector3D(1.0f, 0.0f, 0.0f)), m_groundPlane);
}

void ovCreatureSurveillanceCam::Update(float dt)
{
    ovCreatureBase::Update(dt);
    if (m_model == nullptr)
        return;
    if (!m_groundPlaneKnown)
    {
        // Worked out once, on the first update with a model, and kept: the beam is projected onto
        // this same plane from then on, wherever it points.
        m_groundPlane = ovCollisionManager::CalculateGroundPlane(TipPosition());
        m_groundPlaneKnown = true;
    }
    switch (m_status)
    {
    case Camera_Scanning:
        ScanMode(dt);
        // Detection is tested while scanning alone, so the event is not raised again once the
        // camera has begun to lock.
        DetectionTest();
        break;
    case Camera_Locking:
        LockMode(dt);
        break;
    case Camera_Detected:
        DetectedMode(dt);
        break;
    case Camera_Off:
        break;
    }
    // Runs after the handler so that the spot follows this update's angles. The status is read
    // again because DetectedMode may just have switched the camera off.
    if (m_status != Camera_Off)
        m_torch->SetTorch(TipPosition(), TipAxis(mlVector3D(1.0f, 0.0f, 0.0f)), m_groundPlane);
}

void ovCreatureSurveillanceCam::SetNodeAngles()
{
    m_bearingNode->SetOrientation(mlQuaternion(mlAxis_Z, m_bearing));
    m_pitchNode->SetOrientation(mlQuaternion(mlAxis_Y, m_pitch));
}

void ovCreatureSurveillanceCam::ScanMode(float dt)
{
    // Without a sweep to divide by, the turret rests.
    if (!(m_maxBearing > 0.0f))
    {
        m_bearing = 0.0f;
        m_pitch = m_defaultPitch;
        SetNodeAngles();
        return;
    }
    // A true m_sweepDirection means the bearing is falling. Passing a limit sets the bearing to
    // that limit and flips the flag: with a limit of 1.0 and steps of 0.05, 0.98 goes to 1.0 and
    // then to 0.95.
    if (m_sweepDirection)
    {
        m_bearing -= m_scanSpeed * dt;
        if (m_bearing < -m_maxBearing)
        {
            m_bearing = -m_maxBearing;
            m_sweepDirection = false;
        }
    }
    else
    {
        m_bearing += m_scanSpeed * dt;
        if (m_bearing > m_maxBearing)
        {
            m_bearing = m_maxBearing;
            m_sweepDirection = true;
        }
    }
    // The pitch makes one full sine wave for each m_maxBearing of turn, so two between the limits.
    // At a quarter of m_maxBearing the sine's angle is half pi and the swing is the full
    // m_maxPitch.
    const float swing = m_maxPitch * mlSinFast(mlAngleNormalise(c_mlTwoPi / m_maxBearing * m_bearing));
    // The swing changes sign with the sweep, so the beam returns on a mirrored path. At either
    // limit the sine is zero, and the flip causes no jump in pitch.
    m_pitch = m_sweepDirection ? m_defaultPitch - swing : m_defaultPitch + swing;
    SetNodeAngles();
}

void ovCreatureSurveillanceCam::DetectionTest()
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return;
    mlVector3D spot = GetBeamSpot();
    mlVector3D at = player->GetPosition();
    // Dropping the height makes this a test against an upright cylinder: with radius 2, a player 1
    // along x and 1 along y from the spot is 1.41 away and is seen at any height.
    spot.z = 0.0f;
    at.z = 0.0f;
    if (!((spot - at).Magnitude() < m_cylinderRadius))
        return;
    kswTraceOutput("ovCreatureSurveillanceCam -- (Marrow ID: %d) detects the player at step %d and raises \"%s\"\n",
                   static_cast<int>(GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()),
                   m_detectionEvent.c_str());
    // The event goes out at the moment of detection, before the lock has run its time.
    ovEvent::TriggerEvent(m_detectionEvent.c_str(), nullptr);
    m_status = Camera_Locking;
    ovCommandSound::PlayOneShot(ovSoundList::Minigun_Warning, GetPosition());
}

// Turns the turret towards the player, with bearing and pitch worked out apart, each in its own
// world plane and each moving by at most one step. Without a player the turret holds still.
void ovCreatureSurveillanceCam::Seek(float dt)
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return;
    const mlVector3D facing = TipAxis(mlVector3D(1.0f, 0.0f, 0.0f));
    const mlVector3D toPlayer = player->GetPosition() - TipPosition();

    const mlVector3D facingXY(facing.x, facing.y, 0.0f);
    const mlVector3D toPlayerXY(toPlayer.x, toPlayer.y, 0.0f);
    const float bearingDelta = CameraAngleBetween(facingXY, toPlayerXY);
    // The sign tells the side: facing (1,0,0) with the tip's z axis at (0,0,1) gives the cross
    // product (0,-1,0), so a player towards +y gives a negative result and the bearing grows.
    const bool bearingUp = mlVectorCross(facingXY, TipAxis(mlVector3D(0.0f, 0.0f, 1.0f))) * toPlayerXY < 0.0f;

    const mlVector3D facingXZ(facing.x, 0.0f, facing.z);
    const mlVector3D toPlayerXZ(toPlayer.x, 0.0f, toPlayer.z);
    const float pitchDelta = CameraAngleBetween(facingXZ, toPlayerXZ);
    // Down refers to the angle, not the beam: facing (1,0,0) with the tip's y axis at (0,1,0)
    // gives (0,0,1), so a player higher up makes this true and m_pitch is reduced.
    const bool pitchDown = mlVectorCross(facingXZ, TipAxis(mlVector3D(0.0f, 1.0f, 0.0f))) * toPlayerXZ >= 0.0f;

    const float step = dt * c_seekRate;
    // Taking the smaller value prevents overshoot: with 0.02 left and a step of 0.05, the turret
    // turns 0.02 and stops on the player.
    const float turn = std::fmin(bearingDelta, step);
    m_bearing += bearingUp ? turn : -turn;
    const float tilt = std::fmin(pitchDelta, step);
    // The pitch stays within c_seekPitchLimit of its default. The bearing has no such limit here,
    // so following can leave the range of the sweep.
    m_pitch = mlClamp(m_pitch + (pitchDown ? -tilt : tilt), m_defaultPitch - c_seekPitchLimit,
                      m_defaultPitch + c_seekPitchLimit);
    SetNodeAngles();
}

void ovCreatureSurveillanceCam::LockMode(float dt)
{
    // The timer is tested before it grows, and the update that finds it past c_lockTime only
    // changes the status; DetectedMode first runs on the next one.
    if (m_lockTimer > c_lockTime)
    {
        m_status = Camera_Detected;
        return;
    }
    Seek(dt);
    if (m_lockTimer > c_narrowingStart && m_cylinderRadius > c_narrowestRadius)
    {
        // Shrinks by a fixed step per call and stops at exactly c_narrowestRadius. A radius
        // already at or below that is left alone by the test above.
        m_cylinderRadius = std::fmax(m_cylinderRadius - c_narrowingStep, c_narrowestRadius);
        // The torch keeps its own tangent, so the drawn spot would stay wide without this.
        m_torch->SetTangent(m_cylinderRadius / ovTorchTerminator::c_coneLength);
    }
    m_lockTimer += dt;
}

void ovCreatureSurveillanceCam::DetectedMode(float dt)
{
    Seek(dt);
    m_fadeTimer += dt;
    if (m_fadeTimer <= c_fadeTime)
    {
        // Only the group's first effect is dimmed; an empty group is skipped, as it has no effect
        // 0.
        if (m_beamNode->GetEffectCount() > 0)
        {
            spxEffectBase* effect = m_beamNode->GetEffect(0);
            spColor colour = effect->GetColor();
            colour.r = CameraFaded(colour.r);
            colour.g = CameraFaded(colour.g);
            colour.b = CameraFaded(colour.b);
            effect->SetColor(colour);
        }
        const spColor beam = m_torch->GetColor();
        m_torch->SetColor(spColor(CameraFaded(beam.r), CameraFaded(beam.g), CameraFaded(beam.b), CameraFaded(beam.a)));
        return;
    }
    // Hides both outright, however far the colours have faded by then.
    m_beamNode->SetAttribute(c_cameraShownBits, false);
    m_torch->SetAttribute(c_cameraShownBits, false);
    // Update does nothing more with the turret in this state, and none of the handlers leads out
    // of it.
    m_status = Camera_Off;
    kswTraceOutput("ovCreatureSurveillanceCam -- (Marrow ID: %d) switches off at step %d\n",
                   static_cast<int>(GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()));
}
