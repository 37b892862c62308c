/*
 * Keeps a group of boids circling the player and periodically drops one out of the circle. Each
 * flock step averages the active boids, derives from that centre a target point near the player,
 * counts down to the next release, then lets the library steer and move. The orbit operation reads
 * only the target, so the centre and target must be up to date before the library's step. Boids
 * taken out by the release stay in the list but stop moving until something activates them again.
 */
#include "game/creatures/kinds/OV_VivizoreFlock.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "physics/PL_CollisionScene.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

// The operations hold no state, so one constant object of each can serve any number of flocks.
const ovBoidMoveToPlayerOperation c_ovBoidMoveToPlayer;
const ovBoidVivizoreOrbitGroupOperation c_ovBoidVivizoreOrbit;
const float g_arrayOfTimes[2] = {5.0f, 0.8f};

mlVector3D ovSafeUnit(const mlVector3D& v)
{
    mlVector3D unit = v;
    unit.w = 0.0f;
    if (!unit.NormaliseSafe())
        return mlVectorX;
    return unit;
}

// The boid.

void ovVivizoreBoid::Initialise(const mlVector3D& position, const mlVector3D& heading, const utBoidTraits& traits,
                                utBoidGroup* group)
{
    utBoid::Initialise(position, heading, traits, group);
    m_active = false;
}

void ovVivizoreBoid::Deinitialise()
{
    utBoid::Deinitialise();
    m_active = false;
}

void ovVivizoreBoid::Update(float dt)
{
    if (m_active)
        utBoid::Update(dt);
}

void ovVivizoreBoid::SetHeading(const mlVector3D& heading)
{
    utBoid::SetHeading(mlVector3D(heading.x, heading.y, 0.0f));
}

void ovVivizoreBoid::SetDesiredHeading(const mlVector3D& heading)
{
    utBoid::SetDesiredHeading(mlVector3D(heading.x, heading.y, 0.0f));
}

// The flock.

void ovVivizoreBoidGroup::SetOrbitAngleDegrees(float degrees)
{
    // Degrees become radians here, -40 giving about -0.698; despite its name, ClampDegrees is used
    // on radians throughout this code.
    float angle = degrees * 0.017453292f;
    ovScriptRoutines::ClampDegrees(angle);
    m_orbitAngle = angle;
}

void ovVivizoreBoidGroup::Update(float dt)
{
    // An empty flock does not run its release timer down either.
    if (m_boids.empty())
        return;
    // The target is computed from the centre, so the centre comes first.
    CalculateActiveBoidsGroupCentre();
    CalculateGroupTarget();
    CalculateChargeAtPlayer(dt);
    utBoidGroup::Update(dt);
    // The boids have moved since the first pass; without this, readers of the centre would get the
    // place from before the move.
    CalculateActiveBoidsGroupCentre();
}

bool ovVivizoreBoidGroup::AttachBoid(utBoid* boid)
{
    const bool attached = utBoidGroup::AttachBoid(boid);
    CalculateActiveBoidsGroupCentre();
    return attached;
}

void ovVivizoreBoidGroup::RemoveBoid(utBoid* boid)
{
    utBoidGroup::RemoveBoid(boid);
    CalculateActiveBoidsGroupCentre();
}

void ovVivizoreBoidGroup::CalculateActiveBoidsGroupCentre()
{
    m_groupCentre = mlVector3DZero;
    if (m_boids.empty())
        return;
    for (utBoid* boid : m_boids)
        if (boid != nullptr && static_cast<ovVivizoreBoid*>(boid)->IsActive())
            m_groupCentre += boid->GetPosition();
    // Every boid counts in the divisor, active or not.
    const float count = static_cast<float>(m_boids.size());
    m_groupCentre.x /= count;
    m_groupCentre.y /= count;
    m_groupCentre.z /= count;
}

// Starts from the flock's present direction as seen from the player, not from the final bearing,
// so the target stays a little ahead of the flock and leads it round. With a bearing of 0 and a
// preferred angle of 20 degrees, delta is -20, the wanted turn 20, and the limit cuts it to 10.
void ovVivizoreBoidGroup::CalculateGroupTarget()
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return;
    const mlVector3D p = player->GetPosition();
    float bearing = ovScriptRoutines::AngleToCreature(*player, m_groupCentre);
    ovScriptRoutines::ClampDegrees(bearing);
    const mlVector3D d = ovSafeUnit(m_groupCentre - p) * m_orbitRadius;
    float delta = bearing - m_orbitAngle;
    // Wrapping picks the shorter way round: a bearing of 170 against -40 degrees differs by 210,
    // which becomes -150, so the turn goes up and not down.
    ovScriptRoutines::ClampDegrees(delta);
    float turn = -delta;
    if (turn > c_maxTurnPerStep)
        turn = c_maxTurnPerStep;
    if (turn < -c_maxTurnPerStep)
        turn = -c_maxTurnPerStep;
    mlVector3D v = mlQuaternion(mlAxis_Z, turn).TransformVector(d);
    v.w = 0.0f;
    m_target = p + v;

    // The wall test divides by the radius, so a radius of zero or less keeps the target set above.
    if (!(m_orbitRadius > 0.0f))
        return;
    plSceneIntersectionResult hit;
    // With a radius of 12.5 and a clearance of 7.5 the factor is 1.6, and the test reaches 20 from
    // the player.
    const mlVector3D end = p + v * ((m_orbitRadius + c_wallClearance) / m_orbitRadius);
    if (plCollisionScene::GetIntersection(hit, p, end, c_wallTestRadius, c_wallTestTypes))
    {
        // The same line, the clearance short of the wall: past the player when the wall is nearer.
        const float reach = (hit.m_position - p).Magnitude();
        // A wall 15 away gives a factor of 0.6 and a target 7.5 from the player; one 5 away gives
        // -0.2, which is 2.5 on the opposite side.
        v = v * ((reach - c_wallClearance) / m_orbitRadius);
        m_target = p + v;
    }
}

void ovVivizoreBoidGroup::CalculateChargeAtPlayer(float dt)
{
    m_releaseTimer -= dt;
    if (m_releaseTimer > 0.0f)
        return;
    // The interval is used up even if no active boid is found below. A flock from MakeFlock
    // releases after 5 seconds, again 0.8 later, then after 5 more, so releases come in pairs.
    m_releaseTimer = g_arrayOfTimes[m_releaseIndex & 1];
    m_releaseIndex = (m_releaseIndex + 1) % 2;
    for (utBoid* boid : m_boids)
    {
        auto* vivizore = static_cast<ovVivizoreBoid*>(boid);
        if (vivizore == nullptr || !vivizore->IsActive())
            continue;
        // Removing and attaching alters the list this loop walks, so the function must return
        // before the loop advances.
        RemoveBoid(vivizore);
        AttachBoid(vivizore);
        vivizore->SetActive(false);
        // AttachBoid took the centre while this boid still counted as active, so it is taken
        // again.
        CalculateActiveBoidsGroupCentre();
        return;
    }
}

// The steering operations.

mlVector3D ovBoidVivizoreOrbitGroupOperation::ApplyOperation(const utBoid& boid, const utBoidGroup& group) const
{
    // Only Vivizore flocks carry this operation.
    return ApplyOperation(boid, static_cast<const ovVivizoreBoidGroup*>(&group));
}

mlVector3D ovBoidVivizoreOrbitGroupOperation::ApplyOperation(const utBoid& boid,
                                                             const ovVivizoreBoidGroup* group) const
{
    if (group == nullptr)
        return mlVectorX;
    // Unit length leaves the strength of the pull to the weight given in AttachOperation.
    return ovSafeUnit(group->GetTarget() - boid.GetPosition());
}

mlVector3D ovBoidMoveToPlayerOperation::ApplyOperation(const utBoid& boid, const utBoidGroup&) const
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return mlVectorX;
    return ovSafeUnit(player->GetPosition() - boid.GetPosition());
}

// The caller receives a new flock without boids. The timer takes the first interval and the index
// points at the second, so the two must be set together. Even indices take the first bearing, odd
// ones the second.
ovVivizoreBoidGroup* ovVivizoreFlocks::MakeFlock(int index)
{
    auto* flock = new ovVivizoreBoidGroup;
    flock->SetTarget(mlVector3DZero);
    flock->SetReleaseTimer(g_arrayOfTimes[0]);
    flock->SetReleaseIndex(1);
    flock->Initialise(utBoidGroupTraits(ovVivizoreBoidGroup::c_neighbourhoodRadius,
                                        ovVivizoreBoidGroup::c_keepDistance, ovVivizoreBoidGroup::c_capacity));
    flock->SetOrbitAngleDegrees(c_orbitAngles[index & 1]);
    flock->SetOrbitRadius(ovVivizoreBoidGroup::c_orbitRadius);
    flock->AttachOperation(&c_utBoidKeepDistance, 1.0f);
    flock->AttachOperation(&c_utBoidMatchHeading, 0.1f);
    flock->AttachOperation(&c_ovBoidVivizoreOrbit, 0.35f);
    return flock;
}
