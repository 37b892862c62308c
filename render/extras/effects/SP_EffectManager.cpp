/*
 * Steps the registered effects and works out how each display's camera moved between frames. Four
 * file-local pointer sets share the first job: the main set, the deferred additions, the deferred
 * removals and the effects destroyed during a walk. Update raises g_locked, walks the main set by
 * index and ends in UnlockUpdateList, which merges the other three; outside a walk the main set is
 * changed directly. Startup empties the sets, so it has to run before effects register. Camera
 * motion is separate from all this and lives in a small table that GetCurrentDisplayInstance fills
 * on demand.
 */
#include "render/extras/effects/SP_EffectManager.h"

#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Transform.h"

#include <algorithm>
#include <vector>

bool spxEffectManager::s_allowUpdateViaSceneTree = true;

namespace
{

// A set of effects kept as a sorted array, its room made at start-up so that adding during play
// does not allocate.
class EffectSet
{
public:
    static constexpr size_t c_startRoom = 2048;

    void Clear()
    {
        m_effects.clear();
        m_effects.reserve(c_startRoom);
    }
    bool Contains(spxEffectBase* effect) const
    {
        // The order is that of the pointer values, so effects are updated by address, not in the
        // order they were added.
        return std::binary_search(m_effects.begin(), m_effects.end(), effect);
    }
    void Insert(spxEffectBase* effect)
    {
        auto at = std::lower_bound(m_effects.begin(), m_effects.end(), effect);
        if (at == m_effects.end() || *at != effect)
            m_effects.insert(at, effect);
    }
    void Erase(spxEffectBase* effect)
    {
        auto at = std::lower_bound(m_effects.begin(), m_effects.end(), effect);
        if (at != m_effects.end() && *at == effect)
            m_effects.erase(at);
    }
    // Erases every effect the other set holds, in one pass.
    void EraseAll(const EffectSet& other)
    {
        if (other.Empty())
            return;
        // remove_if keeps the survivors in their order, so the array stays sorted as the binary
        // searches need.
        m_effects.erase(std::remove_if(m_effects.begin(), m_effects.end(),
                                       [&other](spxEffectBase* effect) { return other.Contains(effect); }),
                        m_effects.end());
    }
    bool Empty() const { return m_effects.empty(); }
    size_t Size() const { return m_effects.size(); }
    spxEffectBase* At(size_t i) const { return m_effects[i]; }
    const std::vector<spxEffectBase*>& Entries() const { return m_effects; }

private:
    std::vector<spxEffectBase*> m_effects;
};

EffectSet g_updateSet;
EffectSet g_pendingAddition;
// An effect is in at most one of the two pending sets, because adding it to one erases it from the
// other.
EffectSet g_pendingRemoval;
// Effects destroyed while the set is walked: skipped for the rest of the walk.
EffectSet g_destroyed;
bool g_locked = false;

spxEffectManager::DisplayInstance g_displays[spxEffectManager::c_displayInstances];
// Only the first g_displayCount records are in use; whatever lies behind them is stale.
int g_displayCount = 0;

mlMatrix3x4 CameraMatrix(const spSceneDisplay* display)
{
    mlTransform world;
    // A display without a camera keeps the default transform, so its record shows no motion.
    if (const spCamera* camera = display->GetCamera())
        spSceneUtil::BuildLocalToWorldTransform(world, camera);
    world.UpdateMatrixIfNecessary();
    return world.m_matrix;
}

} // namespace

void spxEffectManager::Startup()
{
    s_allowUpdateViaSceneTree = true;
    g_displayCount = 0;
    g_locked = false;
    g_updateSet.Clear();
    g_destroyed.Clear();
    g_pendingAddition.Clear();
    g_pendingRemoval.Clear();
}

void spxEffectManager::Update(float timeStep)
{
    // Set before the early return, so the static step is current even when no effect is
    // registered.
    spxEffectBase::s_timeStep = timeStep;
    if (g_updateSet.Empty())
        return;
    g_locked = true;
    // The set does not change during the walk: changes wait until its end.
    for (size_t i = 0; i < g_updateSet.Size(); ++i)
    {
        spxEffectBase* effect = g_updateSet.At(i);
        // A destroyed effect's pointer is still in the array and must not be followed. The Empty
        // test spares the search in the usual case.
        if (!g_destroyed.Empty() && g_destroyed.Contains(effect))
            continue;
        spxEffectGroup* group = effect->GetGroup();
        // The condition groups as (not world space, or no group) ? true : the group's answer. Only
        // a world-space effect inside a group can therefore be below root level. The flag is
        // shared by all effects, so it is set again before each Update.
        spxEffectBase::s_isRootLevel =
            !effect->RenderInWorldSpace() || group == nullptr ? true : group->IsRootLevel();
        effect->Update();
    }
    UnlockUpdateList();
}

void spxEffectManager::AddToUpdateList(spxEffectBase* effect)
{
    if (!g_locked)
    {
        g_updateSet.Insert(effect);
        return;
    }
    // The last request of a walk wins: remove followed by add leaves the effect in the set, add
    // followed by remove leaves it out.
    g_pendingRemoval.Erase(effect);
    g_pendingAddition.Insert(effect);
}

void spxEffectManager::RemoveFromUpdateList(spxEffectBase* effect)
{
    if (!g_locked)
    {
        g_updateSet.Erase(effect);
        return;
    }
    g_pendingRemoval.Insert(effect);
    g_pendingAddition.Erase(effect);
}

bool spxEffectManager::IsInUpdateList(spxEffectBase* effect)
{
    if (!g_locked)
        return g_updateSet.Contains(effect);
    // The pending addition is tested apart from the rest, since a new effect may sit at an address
    // that is also marked destroyed.
    return (g_updateSet.Contains(effect) && !g_pendingRemoval.Contains(effect) &&
            !g_destroyed.Contains(effect)) ||
           g_pendingAddition.Contains(effect);
}

void spxEffectManager::ForgetEffect(spxEffectBase* effect)
{
    g_pendingAddition.Erase(effect);
    g_pendingRemoval.Erase(effect);
    if (!g_locked)
    {
        g_updateSet.Erase(effect);
        return;
    }
    // An effect that was only waiting to be added needs no mark, as the walk cannot reach it.
    if (g_updateSet.Contains(effect))
        g_destroyed.Insert(effect);
}

void spxEffectManager::UnlockUpdateList()
{
    // The destroyed go first: a new effect may have been given the address of one of them.
    g_updateSet.EraseAll(g_destroyed);
    g_destroyed.Clear();
    for (spxEffectBase* effect : g_pendingAddition.Entries())
        g_updateSet.Insert(effect);
    g_pendingAddition.Clear();
    g_updateSet.EraseAll(g_pendingRemoval);
    g_pendingRemoval.Clear();
    g_locked = false;
}

const spxEffectManager::DisplayInstance&
spxEffectManager::GetCurrentDisplayInstance(const spSceneDisplay* display)
{
    // Runs at most twice: with a full table the first pass resets the count, and the second then
    // takes record 0. The returned reference points into the table, so a later call may overwrite
    // what it shows.
    for (;;)
    {
        for (int i = 0; i < g_displayCount; ++i)
        {
            DisplayInstance& record = g_displays[i];
            if (record.m_display != display)
                continue;
            const int frame = display->GetCurrentFrame();
            // Repeated calls within one frame get the same deltas, even if the camera has moved
            // since the first call.
            if (record.m_frame == frame)
                return record;
            const mlMatrix3x4 now = CameraMatrix(display);
            const mlMatrix3x4& old = record.m_cameraMatrix;
            record.m_frame = frame;
            record.m_linearDelta = now[3] - old[3];
            // Each dot product of a new axis with a different old one is about the sine of the
            // turn around the third axis. A turn of 0.1 radians around axis 0 gives roughly
            // (0.0998, 0, 0), so this serves as an angle for small turns. TransformVector then
            // takes it out of camera space.
            const mlVector3D turn(now[1] * old[2], now[2] * old[0], now[0] * old[1]);
            record.m_angularDelta = now.TransformVector(turn);
            record.m_cameraMatrix = now;
            return record;
        }
        if (g_displayCount < c_displayInstances)
        {
            DisplayInstance& record = g_displays[g_displayCount++];
            record.m_display = display;
            record.m_frame = display->GetCurrentFrame();
            record.m_cameraMatrix = CameraMatrix(display);
            record.m_linearDelta.SetZero();
            record.m_angularDelta.SetZero();
            return record;
        }
        g_displayCount = 0;
    }
}
