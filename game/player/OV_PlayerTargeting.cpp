// The player's target lists and aim point.

#include "game/player/OV_PlayerCreature.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_LevelManager.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "shell/SH_GameConfig.h"

#include <algorithm>
#include <cmath>

namespace
{

// The smart sort's near range and the layered sort's bounds of distance over offset aside.
constexpr float c_closeDistance = 5.0f;
constexpr float c_straightAheadRatio = 6.0f;
constexpr float c_sideRatio = 2.0f;

// Turns the vector counter-clockwise about the z axis and leaves z alone: (1, 0, 0) by a quarter
// turn gives (0, 1, 0). The targeting code uses -yaw to bring a world offset into the player's
// frame, where x is ahead and y is to the side, and +yaw to go back.
mlVector3D RotateAboutZ(const mlVector3D& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return mlVector3D(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

// Sorts a target into a band by how far it is compared with its offset aside; a lower band is
// closer to straight ahead. At distance 12 an offset of 2 gives ratio 6 and band 0, an offset of 4
// gives 3 and band 1, and an offset of 8 gives 1.5 and band 2. An offset of 0 at a nonzero
// distance divides to infinity and lands in band 0.
int Layer(const ovPlayerCreature::TargetInfo& t)
{
    const float ratio = std::fabs(t.m_distance / t.m_localPosition.y);
    if (ratio >= c_straightAheadRatio)
        return 0;
    return ratio >= c_sideRatio ? 1 : 2;
}

} // namespace

// The marked-first tests fall through to the measure when both records are marked, so that each
// comparator is a strict weak order.
bool ovPlayerCreature::TargetInfo::Compare(const TargetInfo& a, const TargetInfo& b)
{
    if (a.m_markedFirst != b.m_markedFirst)
        return a.m_markedFirst;
    return a.m_distance < b.m_distance;
}

bool ovPlayerCreature::TargetInfo::CompareDistanceFromCenter(const TargetInfo& a, const TargetInfo& b)
{
    if (a.m_markedFirst != b.m_markedFirst)
        return a.m_markedFirst;
    return std::fabs(a.m_localPosition.y) < std::fabs(b.m_localPosition.y);
}

// Targets within the near range come first whatever their offset, and inside each group the
// smaller offset aside wins. A target at distance 4 and offset 3 thus sorts before one at distance
// 6 and offset 0. The marked flag plays no part here.
bool ovPlayerCreature::TargetInfo::CompareDistanceFromCenterSmart(const TargetInfo& a, const TargetInfo& b)
{
    const bool closeA = a.m_distance <= c_closeDistance;
    const bool closeB = b.m_distance <= c_closeDistance;
    if (closeA != closeB)
        return closeA;
    return std::fabs(a.m_localPosition.y) < std::fabs(b.m_localPosition.y);
}

// The band decides first, then the mark, then the distance, so a marked target never overtakes an
// unmarked one in a band nearer the centre.
bool ovPlayerCreature::TargetInfo::CompareDistanceFromCenterLayered(const TargetInfo& a, const TargetInfo& b)
{
    const int layerA = Layer(a);
    const int layerB = Layer(b);
    if (layerA != layerB)
        return layerA < layerB;
    if (a.m_markedFirst != b.m_markedFirst)
        return a.m_markedFirst;
    return a.m_distance < b.m_distance;
}

bool ovPlayerCreature::IsUsable(const ovCreatureBase* creature)
{
    return creature != nullptr && creature->GetUID() != ovCreatureSystem::c_invalidUID &&
           creature->GetCurrentHealth() > 0.0f;
}

ovCreatureBase* ovPlayerCreature::UsableLockedTarget() const
{
    return IsUsable(m_lockedTarget) ? m_lockedTarget : nullptr;
}

ovCreatureBase* ovPlayerCreature::GetTarget() const
{
    return UsableLockedTarget();
}

namespace
{

// Falls back to the creature's own position when it gives no point for the index, so callers get a
// place to look at in either case.
mlVector3D LockPoint(const ovCreatureBase& creature, int32_t index)
{
    mlVector3D point;
    return creature.GetTargetPosition(index, point) ? point : creature.GetPosition();
}

} // namespace

// Only the heading in the ground plane changes; height is ignored. When the point lies straight
// above or below, atan2(0, 0) would snap the heading to 0, so the old angle stays.
void ovPlayerCreature::FaceLockedTarget(const mlVector3D& point)
{
    const mlVector3D d = point - GetPosition();
    if (d.x != 0.0f || d.y != 0.0f)
        m_facingAngle = std::atan2(d.y, d.x);
}

// Drops the lock when its creature is no longer active, usable, alive, a valid target, within
// lock-on range and in sight of the eye; otherwise turns the player towards it. It runs before the
// target lists are built, because the turn changes the heading that they are measured against.
void ovPlayerCreature::KeepLockOn(const mlVector3D& eye)
{
    if (m_lockedTarget == nullptr)
        return;
    // Only a creature still in play is looked at: one taken out may be gone.
    ovCreatureBase* target = ovCreatureSystem::GetFirstActiveCreature();
    // Only the pointer is compared, so the locked creature is not read until it has been found in
    // the active list. Reaching the end leaves null, which IsUsable rejects below.
    while (target != nullptr && target != m_lockedTarget)
        target = target->GetNextActive();
    if (!IsUsable(target))
    {
        m_lockedTarget = nullptr;
        return;
    }
    // A point the creature no longer gives (a part shot off) hands the lock to the first it still gives.
    mlVector3D kept;
    if (!target->GetTargetPosition(m_targetPointIndex, kept))
    {
        for (int32_t i = 0; i < target->GetTargetPositionCount(); ++i)
        {
            if (target->GetTargetPosition(i, kept))
            {
                m_targetPointIndex = i;
                break;
            }
        }
    }
    const mlVector3D point = LockPoint(*target, m_targetPointIndex);
    if (!target->IsAlive() || !target->ValidTarget() || (point - GetPosition()).Magnitude() > c_lockOnRange ||
        !ovScriptRoutines::LineOfSight(eye, point, 0.0f))
    {
        m_lockedTarget = nullptr;
        return;
    }
    FaceLockedTarget(point);
}

// Picks the nearest potential target in range and in sight, when the debug option or the game
// configuration asks for automatic locking. An existing lock is never replaced here; KeepLockOn
// has to drop it first, after which a new one can be taken in the same update.
void ovPlayerCreature::AcquireLockOn(const mlVector3D& eye)
{
    const bool byItself = m_debugOptions.m_lockOnNearest ||
                          (shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_playerLocksOn);
    if (m_lockedTarget != nullptr || !byItself)
        return;
    const TargetInfo* nearest = nullptr;
    for (const TargetInfo& record : m_potentialTargets)
    {
        // The sight test stands last, so it is made only for a record that would beat the nearest
        // so far. On equal distance the earlier record stays.
        if (record.m_creature == nullptr || record.m_distance > c_lockOnRange ||
            (nearest != nullptr && !(record.m_distance < nearest->m_distance)) ||
            !ovScriptRoutines::LineOfSight(eye, record.m_targetPoint, 0.0f))
            continue;
        nearest = &record;
    }
    if (nearest == nullptr)
        return;
    SetTarget(nearest->m_creature);
    FaceLockedTarget(LockPoint(*m_lockedTarget, m_targetPointIndex));
}

// The translation of the first view's camera, from which the sight tests start. The origin is
// returned when there is no game, view, camera or transform.
mlVector3D ovPlayerCreature::CameraPosition()
{
    const ovGame* game = ovGame::s_instance;
    if (game == nullptr || game->GetViewCount() < 1 || game->GetView(0) == nullptr ||
        game->GetView(0)->GetCamera() == nullptr)
        return mlVector3D(0.0f, 0.0f, 0.0f);
    const mlTransform* camera = game->GetView(0)->GetCamera()->GetLocalToParentTransform();
    return camera != nullptr ? camera->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
}

// The length of one simulation step: a rate of 50 gives 0.02. The default covers a missing game
// and a rate that is not positive, which would otherwise be divided by.
float ovPlayerCreature::SimulationStep() const
{
    return ovGame::s_instance != nullptr && ovGame::s_instance->GetSimulationRate() > 0.0f
               ? 1.0f / ovGame::s_instance->GetSimulationRate()
               : c_defaultStep;
}

// Rebuilds the potential targets on each call, while the power-up targets build up during a
// charge. The order matters: the held lock is checked first as it sets the heading, creatures are
// then gathered, a new lock is chosen from them, and the sorted list with scenery behind it
// finally gives the aim point for the body.
void ovPlayerCreature::UpdatePowerUpModePotentialTargets()
{
    m_potentialTargets.clear();
    // Outside a charge or a pending power-up shot the collected targets are thrown away. During
    // one they are kept from update to update and only pruned.
    if (!m_charging && !m_firePowerUpPending)
        m_powerUpTargets.clear();
    else
        RemoveOccludedTargetsFromTargetList();

    const mlVector3D player = GetPosition();
    const mlVector3D eye = CameraPosition();
    KeepLockOn(eye);
    // Read after KeepLockOn, so that it already includes the turn towards the locked target.
    const float yaw = m_facingAngle;
    // While strafing or locked on, the cones follow the facing angle; otherwise they follow the
    // creature's matrix.
    const bool yawFrame = IsLeftRightStrafing() || UsableLockedTarget() != nullptr;
    const mlMatrix3x4& matrix = GetMatrix();
    const float creatureSlope = m_coneInfo[Cone_CreatureSlope];
    const float creatureApex = m_coneInfo[Cone_CreatureApex];
    const float powerUpSlope = m_coneInfo[Cone_PowerUpSlope];
    const float powerUpApex = m_coneInfo[Cone_PowerUpApex];

    for (ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
         creature = creature->GetNextActive())
    {
        if (!creature->ValidTarget() || !(creature->GetCurrentHealth() > 0.0f) || !creature->IsAlive())
            continue;
        const int count = creature->GetTargetPositionCount();
        // Each target point gets its own record, so one creature can appear several times in both
        // lists.
        for (int i = 0; i < count; ++i)
        {
            mlVector3D point;
            if (!creature->GetTargetPosition(i, point))
                continue;
            const mlVector3D local =
                yawFrame ? RotateAboutZ(point - player, -yaw) : matrix.TransformPointByTranspose(point);
            // The point must be ahead and inside a wedge that widens with distance. The slope is
            // distance ahead per unit aside, so a larger slope is narrower: with slope 2 and apex
            // 1, a point 10 ahead may be up to 6 aside. The apex is the half-width at the player.
            if (!(local.x > 0.0f) || !(std::fabs(local.y) < local.x / creatureSlope + creatureApex))
                continue;
            TargetInfo record;
            record.m_creature = creature;
            record.m_distance = (point - player).Magnitude();
            record.m_localPosition = mlVector3D(local.x, local.y, local.z - c_eyeHeight);
            record.m_targetPoint = point;
            record.m_targetPointIndex = i;
            // The power-up list needs its own cone and a clear line of sight as well. The
            // potential list takes the record without a sight test, so it can hold hidden
            // creatures, and AcquireLockOn tests sight itself.
            if (std::fabs(local.y) < local.x / powerUpSlope + powerUpApex &&
                ovScriptRoutines::LineOfSight(eye, point, 0.0f))
            {
                // The list outlives the update during a charge, so a pair of creature and point
                // already collected must not be added again.
                const bool known = std::any_of(m_powerUpTargets.begin(), m_powerUpTargets.end(),
                                               [&](const TargetInfo& t) {
                                                   return t.m_creature == creature && t.m_targetPointIndex == i;
                                               });
                if (!known)
                    m_powerUpTargets.push_back(record);
            }
            m_potentialTargets.push_back(record);
        }
    }
    AcquireLockOn(eye);

    // Sorting and scenery are left out while the weapon has any power level. An unknown sort mode
    // keeps the order of the active creature list.
    if (GetWeaponPowerLevel() == 0.0f)
    {
        switch (m_debugOptions.m_targetSortMode)
        {
        case 0:
            std::sort(m_potentialTargets.begin(), m_potentialTargets.end(), &TargetInfo::Compare);
            break;
        case 1:
            std::sort(m_potentialTargets.begin(), m_potentialTargets.end(), &TargetInfo::CompareDistanceFromCenter);
            break;
        case 2:
            std::sort(m_potentialTargets.begin(), m_potentialTargets.end(),
                      &TargetInfo::CompareDistanceFromCenterSmart);
            break;
        case 3:
            std::sort(m_potentialTargets.begin(), m_potentialTargets.end(),
                      &TargetInfo::CompareDistanceFromCenterLayered);
            break;
        default:
            break;
        }
        m_automaticTarget = nullptr;
        // Scenery is appended after the sort, so it stands at the front only when no creature
        // passed the cone.
        TargetIncidental();
    }
    else
    {
        m_automaticTarget = nullptr;
    }

    if (m_body != nullptr)
    {
        const ovCreatureBase* target = UsableLockedTarget();
        if (target == nullptr && IsUsable(m_automaticTarget) && m_automaticTarget->IsAlive())
            target = m_automaticTarget;
        m_body->SetTargetPos(GetPlayersTargetPosition(), target);
    }
}

// Prunes the collected power-up targets. Dead or invalid creatures go at once, while hidden ones
// are kept until their time out of sight exceeds the limit, so that a brief obstruction does not
// lose them.
void ovPlayerCreature::RemoveOccludedTargetsFromTargetList()
{
    const mlVector3D eye = CameraPosition();
    const float step = SimulationStep();
    auto gone = [&](TargetInfo& t) {
        const ovCreatureBase* creature = t.m_creature;
        if (creature == nullptr || !creature->IsAlive() || !(creature->GetCurrentHealth() > 0.0f) ||
            !creature->ValidTarget())
            return true;
        if (ovScriptRoutines::LineOfSight(eye, t.m_targetPoint, 0.0f))
        {
            // One sighting clears the time, so only an unbroken stretch out of sight counts
            // towards the limit.
            t.m_outOfSightTime = 0.0f;
            return false;
        }
        t.m_outOfSightTime += step;
        return t.m_outOfSightTime > c_outOfSightTime;
    };
    m_powerUpTargets.erase(std::remove_if(m_powerUpTargets.begin(), m_powerUpTargets.end(), gone),
                           m_powerUpTargets.end());
}

// Adds visible scenery targets that lie ahead, inside the scenery cone and in sight of the camera.
// The scene fills the player's own buffer, and nothing happens without a scene or that buffer.
void ovPlayerCreature::TargetIncidental()
{
    const ovLevelManager* level = ovLevelManager::GetInstance();
    const ovIncidentalScene* scene = level != nullptr ? level->GetIncidentalScene() : nullptr;
    if (scene == nullptr || m_incidentalTargets == nullptr)
        return;
    const int count = scene->FindVisibleTargets(m_incidentalTargets, c_incidentalTargetCount);
    const mlVector3D player = GetPosition();
    const mlVector3D eye = CameraPosition();
    const spSceneNode* node = GetNode();
    const mlTransform* frame = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    // The second bound keeps the loop inside the buffer whatever count the scene reports.
    for (int i = 0; i < count && i < c_incidentalTargetCount; ++i)
    {
        const mlVector3D point = m_incidentalTargets[i].m_position;
        const mlVector3D local = frame != nullptr ? frame->TransformPointInverse(point) : point;
        if (!(local.x > 0.0f) ||
            !(std::fabs(local.y) < local.x / m_coneInfo[Cone_ScenerySlope] + m_coneInfo[Cone_SceneryApex]) ||
            !ovScriptRoutines::LineOfSight(eye, point, 0.0f))
            continue;
        TargetInfo record;
        record.m_distance = (point - player).Magnitude();
        record.m_localPosition = mlVector3D(local.x, local.y, local.z - c_eyeHeight);
        record.m_targetPoint = point;
        record.m_scenery = true;
        m_potentialTargets.push_back(record);
    }
}

// Chooses the aim point in order: the locked or automatic target, the first potential target, then
// a fixed offset turned to the player's heading. As it reads the front of the list, it must be
// called after the sort to aim by the chosen order.
mlVector3D ovPlayerCreature::GetPlayersTargetPosition() const
{
    const ovCreatureBase* target = UsableLockedTarget();
    if (target == nullptr && IsUsable(m_automaticTarget))
        target = m_automaticTarget;
    if (target != nullptr)
    {
        mlVector3D point;
        if (target->GetTargetPosition(m_targetPointIndex, point))
            return point;
        return target->GetPosition();
    }
    const mlVector3D player = GetPosition();
    if (!m_potentialTargets.empty())
    {
        const TargetInfo& best = m_potentialTargets.front();
        if (best.m_scenery && best.m_markedFirst)
            return GetMatrix().TransformPoint(best.m_localPosition);
        // Takes only the depth and height of the best target and sets the sideways part to 0, so
        // the aim stays straight ahead: a target 10 ahead and 2 aside gives a point 10 ahead. The
        // eye height was subtracted when the record was made and is added back here.
        const mlVector3D ahead(best.m_localPosition.x, 0.0f, best.m_localPosition.z + c_eyeHeight);
        return player + RotateAboutZ(ahead, m_facingAngle);
    }
    return player + RotateAboutZ(m_targetOffset, m_facingAngle);
}

// The pointer leads into the list's own storage, so it must not be kept across an update that
// adds, prunes or clears records.
const ovPlayerCreature::TargetInfo* ovPlayerCreature::GetPowerUpTargetInfoAtIndex(int index) const
{
    if (index < 0 || index >= GetPowerUpTargetListCount())
        return nullptr;
    return &m_powerUpTargets[static_cast<size_t>(index)];
}

const ovPlayerCreature::TargetInfo* ovPlayerCreature::GetPotentialTargetInfoAtIndex(int index) const
{
    if (index < 0 || index >= GetPotentialTargetListCount())
        return nullptr;
    return &m_potentialTargets[static_cast<size_t>(index)];
}

// Null means either an index out of range or a record that has no creature.
ovCreatureBase* ovPlayerCreature::GetPotentialTargetAtIndex(int index) const
{
    const TargetInfo* record = GetPotentialTargetInfoAtIndex(index);
    return record != nullptr ? record->m_creature : nullptr;
}

// Appends at the end without cone, sight or sort, and a null creature still adds a record. The
// next target update clears the list, so the entry lasts only until then.
void ovPlayerCreature::AddPotentialTarget(ovCreatureBase* creature)
{
    TargetInfo record;
    record.m_creature = creature;
    if (creature != nullptr)
    {
        record.m_targetPoint = creature->GetPosition();
        record.m_distance = (record.m_targetPoint - GetPosition()).Magnitude();
    }
    m_potentialTargets.push_back(record);
}

// Gives out the two numbers of the power-up wedge, to be used as in the update: the offset aside
// must be less than the distance ahead divided by slope, plus apex.
void ovPlayerCreature::GetTargetConeInformation(float& slope, float& apex) const
{
    slope = m_coneInfo[Cone_PowerUpSlope];
    apex = m_coneInfo[Cone_PowerUpApex];
}
