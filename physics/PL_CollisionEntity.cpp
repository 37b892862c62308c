/*
 * Carries a collidable entity through the collision step and keeps its particle, model path and
 * pair bookkeeping in agreement. TickSetup copies the particle's transform to the path and clears
 * the last step's events; contacts then push the entity, gather forces and add events. TickUpdate
 * hands the gathered forces to the particle and damps jitter, and TickCallbacks clears the forces
 * and reports. Flag_Responded links the phases: a contact sets it, the damping and the callbacks
 * depend on it, and the next TickSetup clears it. The particle holds the true position, so code
 * that moves it must also bring the path and the bounds up to date.
 */
#include "physics/PL_CollisionEntity.h"

#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionProfiler.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "physics/PL_SweepAndPrune.h"

// One counter for all entities, raised by every SceneTest.
int plCollisionEntity::m_sceneTestStamp = 0;

// Whether the entity has a box is settled here for its whole life, while RefreshPairs and
// SetVisibleToEntities read the global afresh. The two agree only as long as the global keeps its
// value after construction.
plCollisionEntity::plCollisionEntity()
    : m_particle(nullptr), m_material(nullptr), m_handler(nullptr), m_path(nullptr),
      m_maxForce(mlVector3DZero), m_torqueSum(mlVector3DZero), m_forceCount(0), m_torqueAttenuation(1.0f),
      m_next(nullptr), m_prev(nullptr), m_callback(nullptr), m_callbackData(nullptr), m_events(nullptr),
      m_userData(nullptr), m_normalisation(mlVector3DZero), m_maxVelocity(0.0f),
      m_smoothedPosition(mlVector3DZero), m_smoothedOrientation(mlQuaternionIdentity), m_flags(0),
      m_boundCentre(mlVector3DZero), m_boundRadius(0.0f),
      m_aabb(g_plUseSweepAndPrune ? new plxSPAABB(this) : nullptr)
{
}

plCollisionEntity::~plCollisionEntity()
{
    delete m_aabb;
    m_aabb = nullptr;
    m_userData = nullptr;
    // Deinitialise clears both the pointer and the flag when it deletes an owned path, so an
    // entity given back earlier does not delete it a second time.
    if ((m_flags & Flag_OwnsPath) != 0)
    {
        delete m_path;
        m_path = nullptr;
    }
}

void plCollisionEntity::Initialise(plPhysicsKinematicParticle* particle, plCollisionModelPath* path,
                                   plCollisionMaterial* material)
{
    m_particle = particle;
    m_path = path;
    m_material = material;
    // Set twice so that the previous and the current model both stand at the particle's place;
    // after a single call the first sweep would start from wherever the path was before.
    m_path->SetCurrentTransform(m_particle->GetMatrix());
    m_path->SetCurrentTransform(m_particle->GetMatrix());

    m_maxForce.SetZero();
    m_torqueSum.SetZero();
    m_forceCount = 0;
    m_callback = nullptr;
    m_callbackData = nullptr;
    m_events = nullptr;
    m_userData = nullptr;
    m_normalisation.SetZero();
    m_torqueAttenuation = 1.0f;
    m_handler = nullptr;
    // This also drops Flag_OwnsPath, so a caller that hands over the path must set that flag after
    // Initialise, not before.
    m_flags = 0;

    // Remembered so that TickSetup can notice a change by comparing.
    m_maxVelocity = m_particle->GetMaximumVelocity();
    // The averages start at the real pose; values left from an earlier use in the pool would make
    // the jitter test compare against the wrong place.
    m_smoothedPosition = m_particle->GetPosition();
    m_smoothedOrientation = m_particle->GetOrientation();
    if (m_aabb != nullptr)
    {
        m_aabb->Enable();
    }
    else
    {
        UpdateBounds();
    }
}

void plCollisionEntity::Deinitialise()
{
    if (m_aabb != nullptr)
    {
        m_aabb->Disable();
    }
    // A path that is not owned keeps its pointer here, but with the flag clear nothing deletes it.
    if ((m_flags & Flag_OwnsPath) != 0)
    {
        delete m_path;
        m_path = nullptr;
        m_flags &= ~Flag_OwnsPath;
    }
    m_particle = nullptr;
}

void plCollisionEntity::UpdateBounds()
{
    if (m_aabb != nullptr)
    {
        m_aabb->Update();
        return;
    }
    m_boundCentre = m_path->GetModelT1()->GetCenter();
    m_boundRadius = m_path->GetSourceModel()->GetRadius();
}

void plCollisionEntity::RefreshPairs()
{
    if (!g_plUseSweepAndPrune)
    {
        plCollisionManager::RefreshPairCache(this);
    }
}

// Sets the path twice, as Initialise does, so the jump is not swept as movement through everything
// in between. The smoothed pose jumps along, or the jitter averages would trail behind from the
// old place. A stationary entity stays stationary.
void plCollisionEntity::Teleport()
{
    m_path->SetCurrentTransform(m_particle->GetMatrix());
    m_path->SetCurrentTransform(m_particle->GetMatrix());
    m_smoothedPosition = m_particle->GetPosition();
    m_smoothedOrientation = m_particle->GetOrientation();
    UpdateBounds();
    RefreshPairs();
}

void plCollisionEntity::Translate(const mlVector3D& offset)
{
    m_particle->SetPosition(m_particle->GetPosition() + offset);
    // Only the current model is shifted; the previous one keeps its place as the start of the
    // sweep.
    m_path->TranslateModelT1(offset);
    UpdateBounds();
    // A stationary entity has no pairs with other stationary ones, so waking it means its
    // schedules must be worked out again.
    if ((m_flags & Flag_Stationary) != 0)
    {
        m_flags &= ~Flag_Stationary;
        RefreshPairs();
    }
}

// Keeping the largest component per axis stops several contacts on one surface from adding up to
// too strong a push. Forces (0, 0, 10) and (2, 0, 8) leave (2, 0, 10), not (2, 0, 18). The sign is
// kept, and of two equal magnitudes the first stays. Torques are only summed here; TickUpdate
// divides by the count.
void plCollisionEntity::ApplyForce(const mlVector3D& point, const mlVector3D& force)
{
    const mlVector3D r = point - m_particle->GetPosition();
    m_torqueSum += mlVectorCross(r, force);
    if (std::fabs(force.x) > std::fabs(m_maxForce.x))
    {
        m_maxForce.x = force.x;
    }
    if (std::fabs(force.y) > std::fabs(m_maxForce.y))
    {
        m_maxForce.y = force.y;
    }
    if (std::fabs(force.z) > std::fabs(m_maxForce.z))
    {
        m_maxForce.z = force.z;
    }
    m_forceCount += 1;
    if ((m_flags & Flag_Stationary) != 0)
    {
        m_flags &= ~Flag_Stationary;
        RefreshPairs();
    }
}

void plCollisionEntity::TickSetup()
{
    if ((m_flags & Flag_Stationary) == 0)
    {
        m_path->SetCurrentTransform(m_particle->GetMatrix());
        UpdateBounds();
    }
    // An exact comparison is enough, because the remembered value is a plain copy. Pair scheduling
    // relies on this speed limit, so a new limit needs new schedules.
    if (m_particle->GetMaximumVelocity() != m_maxVelocity)
    {
        m_maxVelocity = m_particle->GetMaximumVelocity();
        RefreshPairs();
    }
    // Only the list head is dropped; the events themselves belong to the manager's pool.
    m_events = nullptr;
    m_flags &= ~Flag_Responded;
}

// Sweeps along the path and resolves one contact per pass, since being pushed out of one face can
// drive the entity into another. The pass limit ends the loop where faces keep pushing it back and
// forth. The flags are not looked at here, so the caller has to leave out invisible and stationary
// entities.
void plCollisionEntity::SceneTest()
{
    m_sceneTestStamp += 1;
    plCollisionProfiler::s_sceneTestCallCount.m_current += 1;
    plSceneIntersectionResult result;
    const int types = m_material->m_testTypes;
    const int passes = plCollisionManager::GetMaxSceneFacesPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        if (!plCollisionScene::GetFirstCollision(result, *m_path, types))
        {
            break;
        }
        SceneProcessCollision(result);
        // Only a contact that pushed the entity out earns another pass.
        if ((m_material->m_normaliseTypes & result.m_material->m_type) == 0)
        {
            break;
        }
    }
    // However the loop ended, the current model is tested once more where it now stands, to catch
    // an overlap that remains.
    if (plCollisionScene::GetIntersection(result, *m_path->GetModelT1(), m_path->GetCacheSet(), types))
    {
        SceneProcessCollision(result);
    }
}

void plCollisionEntity::SceneProcessCollision(const plSceneIntersectionResult& result)
{
    plCollisionProfiler::NotifyCollisionEvent(nullptr, nullptr);
    const plCollisionMaterial& surface = *result.m_material;
    const bool normalises = (m_material->m_normaliseTypes & surface.m_type) != 0;

    // A contact of depth 0 only touches: there is nothing to push out of, though it can still
    // react and be reported.
    if (normalises && result.m_depth != 0.0f)
    {
        const mlVector3D& p = result.m_pushOut;
        const mlVector3D& n = result.m_normal;
        // A copy, because Translate moves the model before this value is used.
        const mlVector3D before = m_path->GetModelT1()->GetCenter();
        Translate(p);
        m_flags |= Flag_Responded;
        // Only the push-out's part along the normal is kept. A zero normal has no such part: the
        // push-out stands as it is.
        const float normalSquared = n * n;
        if (normalSquared != 0.0f)
        {
            // The difference of the two dot products is the push-out's share along n, and dividing
            // by the length twice lets n have any length. With p = (1, 0, 2) and n = (0, 0, 2),
            // along is 4 / 2 = 2 and d is 1, so n * d = (0, 0, 2) and the sideways 1 is taken
            // back. The absolute value makes the remaining move go along n, never against it.
            const float along = std::fabs(n * before - n * (before + p)) / mlSqrt(normalSquared);
            const float d = along / mlSqrt(normalSquared);
            m_particle->SetPosition(m_particle->GetPosition() + (n * d - p));
        }
        // The particle may have moved again since Translate, so the path takes its transform
        // afresh; otherwise the next pass of SceneTest would test the uncorrected place.
        m_path->SetCurrentTransform(m_particle->GetMatrix());
        m_flags |= Flag_Responded;
    }

    float impulse = 0.0f;
    if ((m_material->m_reactTypes & surface.m_type) != 0)
    {
        // The rebounds combine as a geometric mean: 0.25 and 1 give a factor of 1.5, and a 0 on
        // either side leaves the base impulse as it is.
        impulse = m_particle->GetBaseCollisionImpulse(result.m_position, result.m_normal) *
                  (1.0f + mlSqrt(surface.m_rebound * m_material->m_rebound));
        mlVector3D push = result.m_normal * impulse;
        // Also a geometric mean: 0.4 and 0.9 give 0.6, and one frictionless side is enough for no
        // friction.
        const float friction = mlSqrt(m_material->m_friction * surface.m_friction);
        if (friction > 0.0f)
        {
            push += m_particle->GetFrictionForce(result.m_position, result.m_normal, impulse, friction);
        }
        m_particle->ApplyForceAt(push, result.m_position);
        // Integrated at once over a time of 1, so the force counts as an impulse and is not left
        // waiting for TickUpdate.
        m_particle->Integrate(1.0f);
        m_flags |= Flag_Responded;
    }

    if (normalises && result.m_normal.z > 0.0f)
    {
        mlVector3D velocity = m_particle->GetVelocity();
        if (velocity.z < 0.0f)
        {
            // Climbing the push-out costs the fall its vertical speed.
            const float mass = m_particle->GetMass();
            // The height gained is paid for out of the vertical kinetic energy. With mass 2, speed
            // -3 and a push-out of 0.2 up, 9 - 3.92 = 5.08 remains and the speed becomes about
            // -2.25. A push-out of 0.5 costs 9.8, more than there is, so the fall stops at 0.
            const float energy =
                0.5f * mass * velocity.z * velocity.z - c_gravity * mass * result.m_pushOut.z;
            velocity.z = energy > 0.0f ? -mlSqrt(2.0f * energy * m_particle->GetInverseMass()) : 0.0f;
            m_particle->SetVelocity(velocity);
        }
    }

    // With the pool used up only the report is lost; the push and the impulse have already taken
    // effect.
    plCollisionEvent* event = GetNextFreeEvent();
    if (event != nullptr)
    {
        event->m_material = result.m_material;
        // The mask clears bits 24 to 30 and keeps bit 31 and the low 24 bits.
        event->m_surfaceType = static_cast<uint32_t>(result.m_surfaceType) & 0x80FFFFFFu;
        event->m_impulse = impulse;
        event->m_position = result.m_position;
        event->m_normal = result.m_normal;
    }
}

void plCollisionEntity::TickUpdate()
{
    // The test also guards the division by the count below. Torques of 4 and 2 about one axis
    // average to 3, and an attenuation of 0.5 makes that 1.5.
    if (m_forceCount > 0)
    {
        m_particle->ApplyForce(m_maxForce);
        m_particle->ApplyTorque(m_torqueSum * (1.0f / static_cast<float>(m_forceCount)) *
                                m_torqueAttenuation);
        m_particle->Integrate(1.0f);
    }

    const float positionJitter = m_material->m_positionJitter;
    if (positionJitter > 0.0f)
    {
        // Only an entity that responded this step is held in place; free movement, however slow,
        // is left alone. The path is not told of the change: a movable entity's path picks it up
        // at the next TickSetup.
        if ((m_flags & Flag_Responded) != 0 &&
            (m_particle->GetPosition() - m_smoothedPosition).MagnitudeSquared() <
                positionJitter * positionJitter)
        {
            m_particle->SetPosition(m_smoothedPosition);
        }
        // A running average of 10/11 old and 1/11 new, as 0.9090909 is 1 / 1.1: from 0 with the
        // particle at 1.1 it moves to 0.1. A particle just put back leaves it where it was.
        m_smoothedPosition = (m_smoothedPosition + m_particle->GetPosition() * 0.1f) * 0.9090909f;
    }

    const float orientationJitter = m_material->m_orientationJitter;
    if (orientationJitter != 0.0f)
    {
        const mlQuaternion& orientation = m_particle->GetOrientation();
        const float dw = orientation.w - m_smoothedOrientation.w;
        const float dx = orientation.x - m_smoothedOrientation.x;
        const float dy = orientation.y - m_smoothedOrientation.y;
        const float dz = orientation.z - m_smoothedOrientation.z;
        if ((m_flags & Flag_Responded) != 0 &&
            dw * dw + dx * dx + dy * dy + dz * dz < orientationJitter * orientationJitter)
        {
            m_particle->SetOrientation(m_smoothedOrientation);
            // Without this the leftover spin would turn the entity away again at the next
            // integration.
            m_particle->SetAngularMomentum(mlVector3DZero);
        }
        // Read again, since the orientation may just have been put back. The sums below need no 1
        // / 1.1 factor because Normalise restores unit length.
        const mlQuaternion& now = m_particle->GetOrientation();
        m_smoothedOrientation.w += 0.1f * now.w;
        m_smoothedOrientation.x += 0.1f * now.x;
        m_smoothedOrientation.y += 0.1f * now.y;
        m_smoothedOrientation.z += 0.1f * now.z;
        m_smoothedOrientation.Normalise();
    }
}

void plCollisionEntity::TickCallbacks()
{
    // Cleared before any callback runs, so a force that a handler applies from here on survives
    // into the next step.
    if (m_forceCount != 0)
    {
        m_maxForce.SetZero();
        m_torqueSum.SetZero();
        m_forceCount = 0;
    }
    if ((m_flags & Flag_Responded) != 0)
    {
        if (m_callback != nullptr)
        {
            m_callback(m_callbackData);
        }
        if (m_handler != nullptr)
        {
            m_handler->NormalisationHandler();
        }
    }
    // Tested after the callbacks above, so a handler that one of them took away is not called.
    if (m_handler == nullptr)
    {
        return;
    }
    const int responds = m_material->m_reactTypes | m_material->m_normaliseTypes;
    for (plCollisionEvent* event = m_events; event != nullptr; event = event->m_next)
    {
        plCollisionEntity* other = event->GetOtherEntity();
        // An event without another entity is a world contact, and each of those is reported.
        if (other == nullptr)
        {
            m_handler->SceneCollisionHandler(*event);
            continue;
        }
        bool call = (responds & other->GetType()) != 0;
        if (!call)
        {
            // Without a response the handler hears once per other entity and step: the newest event.
            call = true;
            // The list runs newest first, so an event is skipped when the same entity stands
            // nearer the head. With events A, B, A the handler hears of the first A and of B, but
            // not of the last A.
            for (plCollisionEvent* earlier = m_events; earlier != event; earlier = earlier->m_next)
            {
                if (earlier->GetOtherEntity() == other)
                {
                    call = false;
                    break;
                }
            }
        }
        if (call)
        {
            m_handler->ObjectCollisionHandler(*event);
        }
    }
}

int plCollisionEntity::GetType() const
{
    return m_material->m_type;
}

// Switches both the scene test and the pairs; SetVisibleToEntities alone leaves the scene test as
// it is.
void plCollisionEntity::SetVisible(bool visible)
{
    if (visible)
    {
        m_flags &= ~Flag_Invisible;
    }
    else
    {
        m_flags |= Flag_Invisible;
    }
    SetVisibleToEntities(visible);
}

// Acts only on a change, so repeated calls neither add pairs twice nor remove them twice. With
// sweep-and-prune only the flag changes here.
void plCollisionEntity::SetVisibleToEntities(bool visible)
{
    if (visible && (m_flags & Flag_HiddenFromEntities) != 0)
    {
        if (!g_plUseSweepAndPrune)
        {
            plCollisionManager::AddPairs(this);
        }
        m_flags &= ~Flag_HiddenFromEntities;
    }
    else if (!visible && (m_flags & Flag_HiddenFromEntities) == 0)
    {
        if (!g_plUseSweepAndPrune)
        {
            plCollisionManager::RemovePairs(this);
        }
        m_flags |= Flag_HiddenFromEntities;
    }
}

void plCollisionEntity::SetStationary(bool stationary)
{
    const bool isStationary = (m_flags & Flag_Stationary) != 0;
    if (stationary == isStationary)
    {
        return;
    }
    // Coming to rest leaves the pair schedules untouched; only waking recomputes them.
    if (stationary)
    {
        m_flags |= Flag_Stationary;
    }
    else
    {
        m_flags &= ~Flag_Stationary;
        RefreshPairs();
    }
}

void plCollisionEntity::ClearTestTypes(int bits)
{
    m_material->m_testTypes &= ~bits;
}

void plCollisionEntity::ClearReactTypes(int bits)
{
    m_material->m_reactTypes &= ~bits;
}

void plCollisionEntity::ClearNormaliseTypes(int bits)
{
    m_material->m_normaliseTypes &= ~bits;
}

plCollisionEvent* plCollisionEntity::GetFirstEvent(int typeMask) const
{
    plCollisionEvent* event = m_events;
    // Events without a material are passed over, and a mask of 0 finds nothing. For older matches
    // the caller has to follow m_next itself.
    while (event != nullptr && (event->m_material == nullptr || (event->m_material->m_type & typeMask) == 0))
    {
        event = event->m_next;
    }
    return event;
}

plCollisionEvent* plCollisionEntity::GetNextFreeEvent()
{
    plCollisionEvent* event = plCollisionManager::GetNextFreeEvent();
    // When no event is left, the list stays as it was and the caller gets the null.
    if (event != nullptr)
    {
        event->m_next = m_events;
        m_events = event;
    }
    return event;
}
