/*
 * Advances a rigid body by prediction and replay. Update moves the body through a whole sub-step,
 * and Sweep compares the corners before and after that move to find the earliest contact. On a
 * contact, a copy taken before the move is replayed up to that moment, given an impulse and put in
 * the body's place, and the body then moves through the time left. Corners have to be added before
 * Initialise, which works out the angular mass from their box.
 */
#include "game/effects/OV_DynamicFigureSimulation.h"

#include "game/core/OV_Game.h"

#include "physics/PL_CollisionScene.h"

ovDynamicFigureSimulation::ovDynamicFigureSimulation()
{
    for (mlVector3D& corner : m_corners)
        corner = mlVector3DZero;
}

void ovDynamicFigureSimulation::AddCorner(const mlVector3D& corner)
{
    if (m_cornerCount < c_maxCorners)
        m_corners[m_cornerCount++] = corner;
}

void ovDynamicFigureSimulation::SetCollisionPlane(const mlVector4D& plane)
{
    m_plane = plane;
    m_fullCollisions = false;
}

void ovDynamicFigureSimulation::Initialise()
{
    m_body.Initialise();
    m_atRest = false;
    m_collidedThisFrame = false;
    // Starting from the largest finite floats lets the first corner replace both limits.
    mlVector3D low(3.4028235e37f, 3.4028235e37f, 3.4028235e37f);
    mlVector3D high(-3.4028235e37f, -3.4028235e37f, -3.4028235e37f);
    for (int i = 0; i < m_cornerCount; ++i)
    {
        const mlVector3D& c = m_corners[i];
        low = mlVector3D(c.x < low.x ? c.x : low.x, c.y < low.y ? c.y : low.y, c.z < low.z ? c.z : low.z);
        high = mlVector3D(c.x > high.x ? c.x : high.x, c.y > high.y ? c.y : high.y, c.z > high.z ? c.z : high.z);
    }
    // Without corners the box is inverted: every side takes the minimum.
    const mlVector3D raw(high.x - low.x, high.y - low.y, high.z - low.z);
    // The minimum gives a thin figure some thickness; corners in one line would otherwise give
    // zero angular mass about that line.
    const mlVector3D s(raw.x > c_minimumBoxSize ? raw.x : c_minimumBoxSize,
                       raw.y > c_minimumBoxSize ? raw.y : c_minimumBoxSize,
                       raw.z > c_minimumBoxSize ? raw.z : c_minimumBoxSize);
    // Solid box formula: a twelfth of the mass times the sum of the squares of the other two
    // sides. Mass 12 and sides 1, 2 and 3 give 13, 10 and 5.
    const float k = m_body.GetMass() / 12.0f;
    m_body.SetAngularMass(
        mlVector3D(k * (s.y * s.y + s.z * s.z), k * (s.x * s.x + s.z * s.z), k * (s.x * s.x + s.y * s.y)));
}

mlVector3D ovDynamicFigureSimulation::CalculateCornerPositionInWorldSpace(int corner) const
{
    return m_body.GetPosition() + m_body.GetOrientation().TransformVector(m_corners[corner]);
}

void ovDynamicFigureSimulation::ApplyForces(plPhysics& body) const
{
    // Scaling by mass makes the fall independent of it. The drag terms below are not scaled, so
    // they slow a heavy body less.
    body.ApplyForce(mlVector3D(0.0f, 0.0f, m_gravity * body.GetMass()));
    body.ApplyForce(body.GetVelocity() * -m_airResistance);
    body.ApplyTorque(body.GetAngularVelocity() * -m_angularAirResistance);
}

bool ovDynamicFigureSimulation::Sweep(const mlQuaternion& q0, const mlVector3D& p0, float& best, mlVector3D& point,
                                      mlVector3D& normal) const
{
    const mlQuaternion& q1 = m_body.GetOrientation();
    const mlVector3D& p1 = m_body.GetPosition();
    const mlVector3D n(m_plane.x, m_plane.y, m_plane.z);
    // A value of 1 means no contact within the move. Times up to 0.0001 are skipped, so a corner
    // starting on the surface does not count as hitting it again.
    best = 1.0f;
    normal = n;
    for (int i = 0; i < m_cornerCount; ++i)
    {
        const mlVector3D a = p0 + q0.TransformVector(m_corners[i]);
        const mlVector3D b = p1 + q1.TransformVector(m_corners[i]);
        if (m_fullCollisions)
        {
            plSceneIntersectionResult hit;
            plCollisionScene::GetIntersection(hit, a, b, c_sceneTypes);
            const float t = hit.m_time;
            if (t > c_minimumContactTime && t < best)
            {
                best = t;
                point = a + (b - a) * t;
                normal = hit.m_normal;
            }
        }
        else
        {
            // Signed distances from the plane at both ends of the corner's path. From 0.3 to -0.1
            // the contact is at 0.3 / 0.4 = 0.75 of the move; with both ends on one side the
            // result falls outside 0 to 1 and is rejected.
            const float da = n * a - m_plane.w;
            const float db = n * b - m_plane.w;
            // No crossing when both ends lie at one distance (da − db = 0 gives no finite time).
            if (da == db)
                continue;
            const float t = da / (da - db);
            if (t > c_minimumContactTime && t < best)
            {
                best = t;
                point = a + (b - a) * t;
            }
        }
    }
    return best > c_minimumContactTime && best < 1.0f;
}

void ovDynamicFigureSimulation::Update()
{
    m_contactsLastUpdate = 0;
    if (m_atRest)
        return;
    m_collidedThisFrame = false;
    const mlVector3D start = m_body.GetPosition();
    // At least one sub-step, which also keeps the division below from a zero count.
    const int32_t steps = m_subSteps > 0 ? m_subSteps : 1;
    const float h = ovGame::GetStepTime() / static_cast<float>(steps);
    for (int32_t step = 0; step < steps; ++step)
    {
        // The start pose and the copy have to be taken before the forces and the tick, because
        // Sweep reads the end pose from the body itself.
        mlQuaternion q0 = m_body.GetOrientation();
        mlVector3D p0 = m_body.GetPosition();
        plPhysics trial(m_body);
        float r = h;
        ApplyForces(m_body);
        m_body.Tick(r);
        float best = 1.0f;
        mlVector3D point = mlVector3DZero;
        mlVector3D normal = mlVector3DZero;
        for (int contacts = 0; contacts < c_maxContactsPerSubStep && Sweep(q0, p0, best, point, normal); ++contacts)
        {
            // The copy predates the forces, so it needs them again before its shorter tick.
            ApplyForces(trial);
            trial.Tick(r * best);
            // Lifts the body just off the surface so that the next sweep does not begin in
            // contact.
            trial.SetPosition(trial.GetPosition() + normal * c_contactSeparation);
            const float j = trial.GetBaseCollisionImpulse(point, normal) * (1.0f + m_rebound);
            mlVector3D impulse = normal * j;
            if (m_friction > 0.0f)
                impulse += trial.GetFrictionForce(point, normal, j, m_friction);
            trial.ApplyForceAt(impulse, point);
            // A force held for a time of 1 changes momentum by its own value, so the impulse can
            // go through the force interface.
            trial.Integrate(1.0f);
            m_collidedThisFrame = true;
            ++m_contactsLastUpdate;
            // The copy stays as it is here, before the next forces, ready to be replayed if the
            // remaining move hits again.
            m_body = trial;
            q0 = m_body.GetOrientation();
            p0 = m_body.GetPosition();
            // Keeps the unused part of the time: 0.02 s with a contact at 0.25 leaves 0.015 s.
            r *= 1.0f - best;
            ApplyForces(m_body);
            m_body.Tick(r);
        }
    }
    // The limit is 0.025 squared, measured over the whole update. Slowness alone is not enough, as
    // a body at the top of a bounce is slow too, so the corners must also lie within 0.005 of the
    // plane.
    if ((m_body.GetPosition() - start).MagnitudeSquared() < c_restDistanceSquared)
    {
        m_atRest = true;
        const mlVector3D n(m_plane.x, m_plane.y, m_plane.z);
        for (int i = 0; i < m_cornerCount; ++i)
        {
            const float distance = n * CalculateCornerPositionInWorldSpace(i) - m_plane.w;
            if (distance > c_restPlaneTolerance || distance < -c_restPlaneTolerance)
            {
                m_atRest = false;
                break;
            }
        }
    }
}
