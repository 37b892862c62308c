/*
 * Blows objects up with flying pieces, sparkle, smoke and sound. Explode is the shared core of the
 * DemolishExplosion logics; the barrel and filter variants play their sound before calling it, so
 * they are heard even when it turns the event down. AntiMatterCombust raises smoke plumes in place
 * of pieces and then retires the object, while SpeakerExplosion keeps the object and gives it a
 * sparking updater. Pieces get an updater and a culler here but no collision logic. Draws come
 * from the shared shRandom, so adding or moving one shifts the numbers that later draws receive.
 */
#include "game/incidentals/OV_IncidentalCollisionLogic_Explosion.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_BallExplosionSparkle.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/particles/behaviours/OV_SmolderBehaviour.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/PL_CollisionEvent.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>

namespace
{

constexpr float c_explosionTowardsCameraChance = 0.25f;
constexpr float c_explosionCameraJitter = 0.15f;
constexpr float c_explosionCameraThrowMin = 260.0f;
constexpr float c_explosionCameraThrowMax = 300.0f;
constexpr float c_explosionCameraThrowLift = 50.0f;
constexpr float c_explosionThrowSideways = 100.0f;
constexpr float c_explosionThrowUpMin = 150.0f;
constexpr float c_explosionThrowUpMax = 230.0f;
constexpr float c_explosionPieceSpin = 4.0f;
constexpr float c_explosionSparkleSize = 0.5f;
constexpr int32_t c_explosionSparkleFlags = 49;
constexpr int c_explosionPlumes = 10;
constexpr float c_explosionPlumeLift = 0.1f;

shRandom& ExplosionRandom()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    return *random;
}

void ExplosionPlayAt(ovSoundList::soundIDlist id, const mlVector3D& at)
{
    // The player must exist before the first event arrives; its absence is fatal, not silent.
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(id, at, 5);
}

// Drawn per axis in the order z, y, x.
mlVector3D ExplosionDrawBetween(shRandom& random, const mlVector3D& low, const mlVector3D& high)
{
    // One statement per axis keeps the draw order fixed, which constructor arguments would not.
    mlVector3D v;
    v.z = random.GetFloat(low.z, high.z);
    v.y = random.GetFloat(low.y, high.y);
    v.x = random.GetFloat(low.x, high.x);
    return v;
}

// Where the first view's camera stands; null without a game, view or camera.
bool ExplosionCameraPosition(mlVector3D& position)
{
    ovGame* game = ovGame::s_instance;
    // View 0 is asked for only when the game has at least one view.
    ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    const spSceneNode* camera = view != nullptr ? view->GetCamera() : nullptr;
    // The output is left untouched on failure, so callers may use it only after a true result.
    if (camera == nullptr)
        return false;
    position = spSceneUtil::GetWorldSpacePosition(camera);
    return true;
}

// Ten plumes rising from the point over the plane, each in a direction drawn above the ground; the
// draws happen whether or not a plume can start.
void ExplosionRaisePlumes(shRandom& random, const mlVector3D& at, const mlVector4D& plane)
{
    for (int i = 0; i < c_explosionPlumes; ++i)
    {
        // With z at least 0.05 no direction is level or downward, and the length cannot be zero
        // when normalised. The flattest draw, (1, 1, 0.05), becomes about (0.71, 0.71, 0.035).
        mlVector3D direction = ExplosionDrawBetween(random, mlVector3D(-1.0f, -1.0f, 0.05f), mlVector3D(1.0f, 1.0f, 1.0f));
        direction.Normalise();
        ovStartBehaviour<ovParticleEmitterBehaviour_PyramidSmoke>(ovGraphicsEventsManager::EventType_PyramidSmoke,
                                                                   at, direction, plane);
    }
}

} // namespace

void ovIncidentalCollisionLogic_DemolishExplosion::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                           plCollisionEvent& event) const
{
    Explode(object, scene, event);
}

// Nothing changes unless a weapon hit an object with a prototype. Past those two checks the object
// is retired on both remaining paths, with or without pieces.
void ovIncidentalCollisionLogic_DemolishExplosion::Explode(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                           const plCollisionEvent& event) const
{
    if (!ovIncidentalIsWeaponHit(event))
        return;
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    if (prototype == nullptr)
        return;
    shRandom& random = ExplosionRandom();
    const int count = std::clamp(prototype->m_alternativeSceneCount, 0, ovIncidentalPrototype::c_maxAlternativeScenes);
    spSceneNode* alternative = prototype->m_alternativeScenes[random.GetIntegerBelow(static_cast<uint32_t>(count))];
    // Without a broken scene the object is only retired: no pieces, sparkle or smoke. Demolish
    // differs here, launching the whole object as one part.
    if (alternative == nullptr)
    {
        ovIncidentalUtil::DecommissionObject(object, scene);
        return;
    }

    const int children = alternative->GetChildCount();
    // The mass is shared evenly: 12 over 4 children gives 3 each. The test avoids dividing by
    // zero; with no children the loop below does not run and the 0 goes unused.
    const float mass = children > 0 ? object.m_body.GetMass() / static_cast<float>(children) : 0.0f;
    const mlVector3D at = object.m_transform.GetTranslation();
    mlVector3D camera;
    // Looked up once, so the pieces thrown at the camera all aim at the same spot.
    const bool seen = ExplosionCameraPosition(camera);
    ovIncidentalLogicSet& logics = scene.LogicSet();
    const int flaming = logics.FindUpdater("FlamingGib");
    int made = 0;
    for (spSceneNode* child = alternative->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        ovIncidentalObject* piece = scene.CreateObject(false);
        // A child without a free slot is skipped before its draws, and the remaining children are
        // still tried.
        if (piece == nullptr)
            continue;
        ++made;
        // Carries the child's place in the broken scene through the object's transform, so the
        // pieces start where the whole object stood. The body is then given the same pose.
        mlCombineTransform(piece->m_transform, child->GetLocalToParentTransformOrIdentity(), object.m_transform);
        plPhysicsDynamicBody& body = piece->m_body;
        body.SetOrientation(piece->m_transform.GetRotation());
        body.SetPosition(piece->m_transform.GetTranslation());
        body.SetMass(mass);

        // About one piece in four flies at the viewer; the others go up and outwards.
        if (random.GetFloat(0.0f, 1.0f) < c_explosionTowardsCameraChance)
        {
            // Without a camera the jitter alone aims it.
            mlVector3D towards(0.0f, 0.0f, 0.0f);
            // A camera exactly at the object's position would give a zero vector, which has no
            // direction to normalise.
            if (seen && (camera - at).MagnitudeSquared() > 0.0f)
            {
                towards = camera - at;
                towards.Normalise();
            }
            // Added to a unit direction, so 0.15 on one axis at right angles turns the aim by
            // about 8.5 degrees. The sum is not normalised again: jitter along the aim also
            // changes the force, as 1.15 times a strength of 300 gives 345.
            towards += ExplosionDrawBetween(random, mlVector3D(-c_explosionCameraJitter, -c_explosionCameraJitter, -c_explosionCameraJitter),
                                   mlVector3D(c_explosionCameraJitter, c_explosionCameraJitter, c_explosionCameraJitter));
            const float strength = random.GetFloat(c_explosionCameraThrowMin, c_explosionCameraThrowMax);
            // The lift of 50 is added after scaling, so it is the same for every strength.
            body.ApplyForce(towards * strength + mlVector3D(0.0f, 0.0f, c_explosionCameraThrowLift));
        }
        else
        {
            // The push is always steeper than 45 degrees: even the flattest, (100, 100, 150), has
            // about 141 sideways against 150 up.
            body.ApplyForce(ExplosionDrawBetween(random, mlVector3D(-c_explosionThrowSideways, -c_explosionThrowSideways, c_explosionThrowUpMin),
                                        mlVector3D(c_explosionThrowSideways, c_explosionThrowSideways, c_explosionThrowUpMax)));
        }
        body.SetAngularVelocity(ExplosionDrawBetween(random, mlVector3D(-c_explosionPieceSpin, -c_explosionPieceSpin, -c_explosionPieceSpin),
                                            mlVector3D(c_explosionPieceSpin, c_explosionPieceSpin, c_explosionPieceSpin)));

        piece->m_lodIndex = object.m_lodIndex;
        // The piece points at the prototype's own child node; no copy is made here.
        piece->m_sceneNode = child;
        ovIncidentalUtil::ApplyUpdateLogic(*piece, scene, flaming, true);
        ovIncidentalUtil::ApplyCullLogic(*piece, scene, object.m_cullerIndex, true);
    }

    ovBallExplosionSparkle::Occur(at, mlQuaternionIdentity, c_explosionSparkleSize, c_explosionSparkleFlags, nullptr);
    // The smoke starts on the ground below and faces up, while the sparkle stays at the object's
    // position.
    ovStartBehaviour<ovParticleEmitterBehaviour_CircleSmoke>(ovGraphicsEventsManager::EventType_CircleSmoke,
                                                             ovCollisionManager::CalculateGroundPosition(at),
                                                             mlVector3D(0.0f, 0.0f, 1.0f));
    kswTraceOutput("ovIncidentalCollisionLogic_DemolishExplosion -- \"%s\" explodes into %d pieces at (%.3f, %.3f, "
                   "%.3f)\n",
                   prototype->GetName(), made, at.x, at.y, at.z);
    // Comes last, because the loop reads the object's transform, level of detail and culler for
    // each piece.
    ovIncidentalUtil::DecommissionObject(object, scene);
}

void ovIncidentalCollisionLogic_DemolishExplosionBarrel::Execute(ovIncidentalObject& object,
                                                                 ovIncidentalScene& scene,
                                                                 plCollisionEvent& event) const
{
    // Comes first, because Explode may retire the object whose position is read here.
    ExplosionPlayAt(ovSoundList::BarrelExplodeSmall, object.m_transform.GetTranslation());
    Explode(object, scene, event);
}

void ovIncidentalCollisionLogic_DemolishExplosionFilter::Execute(ovIncidentalObject& object,
                                                                 ovIncidentalScene& scene,
                                                                 plCollisionEvent& event) const
{
    ExplosionPlayAt(ovSoundList::BarrelExplodeBig, object.m_transform.GetTranslation());
    Explode(object, scene, event);
}

void ovIncidentalCollisionLogic_AntiMatterCombust::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                           plCollisionEvent& event) const
{
    // Sounds on each event, before the weapon check.
    ExplosionPlayAt(ovSoundList::Explosion_Misc, object.m_transform.GetTranslation());
    if (!ovIncidentalIsWeaponHit(event))
        return;
    // The ground is taken under the contact point, not under the object's origin. For ground at z
    // = 2 the plumes start at 2.1 on the level plane (0, 0, 1, 2.1), so start point and plane
    // agree.
    const mlVector3D ground =
        ovCollisionManager::CalculateGroundPosition(event.GetPosition()) + mlVector3D(0.0f, 0.0f, c_explosionPlumeLift);
    ExplosionRaisePlumes(ExplosionRandom(), ground, mlVector4D(0.0f, 0.0f, 1.0f, ground.z));
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    const mlVector3D at = object.m_transform.GetTranslation();
    kswTraceOutput("ovIncidentalCollisionLogic_AntiMatterCombust -- \"%s\" burns up in plumes at (%.3f, %.3f, %.3f)\n",
                   prototype != nullptr ? prototype->GetName() : "", at.x, at.y, at.z);
    ovIncidentalUtil::DecommissionObject(object, scene);
}

// Any event sets this off, since the event is not even read. The object stays in the scene with
// its updater replaced.
void ovIncidentalCollisionLogic_SpeakerExplosion::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                          plCollisionEvent&) const
{
    // The origin serves only without a prototype. Otherwise the middle of the bounding box is
    // used: bounds (0, 0, 0) to (2, 2, 4) give the local point (1, 1, 2), which the transform
    // carries into the world.
    mlVector3D centre = object.m_transform.GetTranslation();
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
        centre = object.m_transform.TransformPoint(
            mlInterpolate(0.5f, prototype->m_boundingBox.m_min, prototype->m_boundingBox.m_max));
    ovStartBehaviour<ovParticleEmitterBehaviour_Smolder>(ovGraphicsEventsManager::EventType_Smolder, centre,
                                                         mlVector3D(0.0f, 0.0f, 1.0f));
    ovIncidentalUtil::ApplyUpdateLogic(object, scene, "OccasionalSparks", true);
    // Takes the ground's own plane, which may slope, where AntiMatterCombust assumes a level one.
    // Only its w is raised by 0.1; the plumes themselves start at the centre of the object, not on
    // the ground.
    mlVector4D plane = ovCollisionManager::CalculateGroundPlane(centre);
    plane.w += c_explosionPlumeLift;
    ExplosionRaisePlumes(ExplosionRandom(), centre, plane);
    ExplosionPlayAt(ovSoundList::SpeakerExplode, centre);
    ovIncidentalUtil::TraceObject("ovIncidentalCollisionLogic_SpeakerExplosion", object, scene,
                                  "blows out and sparks on");
}
