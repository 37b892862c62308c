/*
 * Tests two entities for contact and works out how both respond. Test filters the pair, notes both
 * positions, runs TestGeometry and turns the displacement into accumulated push-outs. TestGeometry
 * drives the test case, first along the sweep and then for remaining overlap, and hands each
 * contact to ProcessCollision. The pairs share one test case and the flag s_realHasCollided, so
 * two tests must not run at the same time. Test sets that flag before the event filter in
 * ProcessCollision reads it.
 */
#include "physics/PL_CollisionPair.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionProfiler.h"
#include "physics/PL_CollisionTestCase.h"
#include "physics/PL_PhysicsKinematicParticle.h"

float plCollisionPair::s_timeStep = 0.0f;
float plCollisionPair::s_timer = 0.0f;
float plCollisionPair::s_endOfFrameTime = 0.0f;
bool plCollisionPair::s_realHasCollided = false;

namespace
{

plCollisionTestCase testCase;

constexpr int c_maxSweepIterations = 3;
constexpr int c_maxIntersectionIterations = 3;
constexpr float c_normaliseSlack = 0.01f;

// The relation is one-way: a's material names the types that push a out, so b may move a while b
// itself ignores a. Callers therefore ask in both directions.
bool Normalises(const plCollisionEntity* a, const plCollisionEntity* b)
{
    return (a->m_material->m_normaliseTypes & b->GetType()) != 0;
}

bool Reacts(const plCollisionEntity* a, const plCollisionEntity* b)
{
    return (a->m_material->m_reactTypes & b->GetType()) != 0;
}

bool Responds(const plCollisionEntity* a, const plCollisionEntity* b)
{
    return ((a->m_material->m_reactTypes | a->m_material->m_normaliseTypes) & b->GetType()) != 0;
}

float Distance(const mlVector3D& a, const mlVector3D& b)
{
    return mlDistanceBetween(a, b);
}

void AddEvent(plCollisionEntity* entity, plCollisionEntity* other, const mlVector3D& position,
              const mlVector3D& normal, float impulse)
{
    plCollisionEvent* event = entity->GetNextFreeEvent();
    // An entity without a free event loses this one silently; the push-out and impulse of the
    // contact are not affected.
    if (event == nullptr)
    {
        return;
    }
    event->m_material = other->m_material;
    event->m_otherEntity = other;
    event->m_position = position;
    event->m_normal = normal;
    event->m_impulse = impulse;
}

} // namespace

plCollisionPair::plCollisionPair()
    : m_entityA(nullptr), m_entityB(nullptr), m_prev(nullptr), m_next(nullptr), m_nextTestTime(0.0f),
      m_inverseClosingSpeed(0.0f), m_earlyOutState(0), m_hasCollided(false)
{
}

void plCollisionPair::RefreshMaxVelocities()
{
    const float sum = m_entityA->m_maxVelocity + m_entityB->m_maxVelocity;
    // Maximum speeds of 4 and 6 give 0.1, and a gap of 5 then puts the next test 0.5 after the
    // timer. Two unmoving entities get 3600 instead of a division by zero.
    m_inverseClosingSpeed = sum == 0.0f ? c_timerWrap : 1.0f / sum;
    if (!g_plUseSweepAndPrune)
    {
        // Negative when the bounds overlap, which puts the next test time before the current timer
        // value.
        const float gap = Distance(m_entityA->m_boundCentre, m_entityB->m_boundCentre) -
                          (m_entityA->m_boundRadius + m_entityB->m_boundRadius);
        m_nextTestTime = s_timer + m_inverseClosingSpeed * gap;
    }
}

bool plCollisionPair::Test()
{
    // Saved before the flag is cleared, so that ProcessCollision can tell a new contact from a
    // continued one. A pair filtered out below ends with the flag cleared, so its next contact
    // counts as new.
    s_realHasCollided = m_hasCollided;
    m_hasCollided = false;
    plCollisionEntity* a = m_entityA;
    plCollisionEntity* b = m_entityB;
    // One hidden entity is enough to drop the pair, but stationary entities drop it only when both
    // are.
    if (((a->m_flags | b->m_flags) & plCollisionEntity::Flag_HiddenFromEntities) != 0 ||
        ((a->m_flags & b->m_flags) & plCollisionEntity::Flag_Stationary) != 0)
    {
        return false;
    }
    plCollisionProfiler::s_pairsTestedCount.m_current += 1;
    // Without a normalising side there is no push-out to gather, but the geometry still runs for
    // impulses and events.
    if (!Normalises(a, b) && !Normalises(b, a))
    {
        TestGeometry();
        return false;
    }
    const mlVector3D keptA = a->m_particle->GetPosition();
    const mlVector3D keptB = b->m_particle->GetPosition();
    if (!TestGeometry())
    {
        return false;
    }
    // The push-outs are gathered and applied by the manager after the pass, so that the order of the
    // pairs in a pass does not decide where an entity ends.
    a->SceneTest();
    // An entity moved from x 10 to 10.3 adds 0.3 here and is put back at 10. Adding rather than
    // assigning lets several pairs contribute to one entity.
    a->m_normalisation += a->m_particle->GetPosition() - keptA;
    a->m_particle->SetPosition(keptA);
    b->SceneTest();
    b->m_normalisation += b->m_particle->GetPosition() - keptB;
    b->m_particle->SetPosition(keptB);
    return true;
}

bool plCollisionPair::TestGeometry()
{
    plCollisionEntity* a = m_entityA;
    plCollisionEntity* b = m_entityB;
    testCase.Setup(*a->m_path, *b->m_path);
    if (testCase.CollisionEarlyOut(m_earlyOutState) != 0)
    {
        return false;
    }
    plCollisionProfiler::s_pairsWithinRangeCount.m_current += 1;
    const bool responds = Responds(a, b) || Responds(b, a);
    bool collided = false;
    for (int i = 0; i < c_maxSweepIterations; ++i)
    {
        if (!testCase.GetFirstCollision())
        {
            break;
        }
        collided = true;
        ProcessCollision(testCase.GetResult());
        // A pair that does not respond was neither moved nor pushed, so another round would find
        // the same contact again.
        if (!responds || testCase.IntersectionEarlyOut() != 0)
        {
            return true;
        }
    }

    const mlVector3D& scale = a->m_material->m_normaliseDirectionScale;
    mlVector3D direction = a->m_path->GetModelT0()->GetCenter() - b->m_path->GetModelT0()->GetCenter();
    // The squared scale weights each axis: a y scale of 0.5 keeps a quarter of the y difference,
    // which turns the separation direction towards x and z.
    direction.Set(direction.x * scale.x * scale.x, direction.y * scale.y * scale.y,
                  direction.z * scale.z * scale.z);
    // Centres closer than 0.1 after scaling give no dependable direction, and a zero vector cannot
    // be normalised, so the x axis is used.
    if (direction.MagnitudeSquared() < 0.01f)
    {
        direction = mlVectorX;
    }
    direction.Normalise();

    for (int i = 0; i < c_maxIntersectionIterations; ++i)
    {
        if (!testCase.GetIntersection(direction))
        {
            // No overlap is left in this round, so the answer depends on whether an earlier round
            // or the sweep found a contact.
            return collided;
        }
        ProcessCollision(testCase.GetResult());
        if (!responds || testCase.IntersectionEarlyOut() != 0)
        {
            return true;
        }
        collided = true;
    }
    return true;
}

void plCollisionPair::ProcessCollision(const plCollisionTestResult& result)
{
    plCollisionEntity* a = m_entityA;
    plCollisionEntity* b = m_entityB;
    m_hasCollided = true;
    // Counts contacts, not pairs: three sweep rounds and three overlap rounds can add six in one
    // test.
    plCollisionProfiler::s_pairsCollidedCount.m_current += 1;

    // The extra 0.01 parts even a contact of depth 0 by a small gap. Nothing is moved once the
    // depth is -0.01 or lower.
    const float depth = result.m_depth + c_normaliseSlack;
    const bool normaliseA = Normalises(a, b);
    const bool normaliseB = Normalises(b, a);
    if (depth > 0.0f)
    {
        if (normaliseA && normaliseB)
        {
            const float massA = a->m_particle->GetMass();
            const float massB = b->m_particle->GetMass();
            const float total = massA + massB;
            // Each side moves by the other's share of the mass, so the lighter one moves farther.
            // With masses 1 and 3 and a depth of 0.4, a moves 0.3 one way and b 0.1 the other,
            // together the full depth.
            a->Translate(result.m_separationDirection * (depth * massB / total));
            b->Translate(result.m_separationDirection * (-depth * massA / total));
            a->SetFlag(plCollisionEntity::Flag_Responded);
            b->SetFlag(plCollisionEntity::Flag_Responded);
        }
        else if (normaliseA)
        {
            a->Translate(result.m_separationDirection * depth);
            a->SetFlag(plCollisionEntity::Flag_Responded);
        }
        else if (normaliseB)
        {
            b->Translate(-result.m_separationDirection * depth);
            b->SetFlag(plCollisionEntity::Flag_Responded);
        }
    }

    float impulse = 0.0f;
    const bool reactA = Reacts(a, b);
    const bool reactB = Reacts(b, a);
    if (reactA || reactB)
    {
        const plCollisionMaterial& ma = *a->m_material;
        const plCollisionMaterial& mb = *b->m_material;
        // The mean of both rebounds is added to the base impulse: rebounds of 0.4 and 0.6 multiply
        // it by 1.5.
        impulse = a->m_particle->GetBaseCollisionImpulse(result.m_contactPosition, result.m_contactNormal,
                                                         *b->m_particle) *
                  (1.0f + 0.5f * (ma.m_rebound + mb.m_rebound));
        mlVector3D push = result.m_contactNormal * impulse;
        const float friction = ma.m_friction + mb.m_friction;
        if (friction > 0.0f)
        {
            push += a->m_particle->GetFrictionForce(result.m_contactPosition, result.m_contactNormal,
                                                    *b->m_particle, impulse, friction);
        }
        if (reactA)
        {
            a->ApplyForce(result.m_contactPosition, push);
            a->SetFlag(plCollisionEntity::Flag_Responded);
        }
        if (reactB)
        {
            b->ApplyForce(result.m_contactPosition, -push);
            b->SetFlag(plCollisionEntity::Flag_Responded);
        }
    }

    // The filter looks at the state before this test, so later contacts of a newly touching pair
    // still pass it.
    if ((a->m_material->m_testTypes & b->GetType()) != 0 &&
        !(a->m_material->m_newContactEventsOnly && s_realHasCollided))
    {
        AddEvent(a, b, result.m_contactPosition, result.m_contactNormal, impulse);
    }
    if ((b->m_material->m_testTypes & a->GetType()) != 0 &&
        !(b->m_material->m_newContactEventsOnly && s_realHasCollided))
    {
        // The normal is negated so that b receives it from its own side. The impulse is 0 when
        // neither entity reacts.
        AddEvent(b, a, result.m_contactPosition, -result.m_contactNormal, impulse);
    }
}
