/*
 * Sets the volume and reverb mix of sounds by the box-shaped zones that the sound and the listener
 * are in. LoadZoneInformation fills a fixed table from a database, and FindZone picks the smallest
 * box around a point. Update finds the listener's zone, rebalances the looping slots in use
 * against it and moves the reverb's return level towards its target. A sound started through
 * CalculateEffectAndPlay gets its levels from the zone that the last Update left in m_currentZone.
 * In a band along the faces of a box, occlusion is blended rather than switched.
 */
#include "game/sound/OV_SoundZone.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_SoundData.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/sound/OV_Stream.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

#include <cmath>

ovSoundZoneManager* ovSoundZoneManager::s_soundZoneManagerInstance = nullptr;

namespace
{

// The share of a sound heard at depth t of a band.
float Graded(float t)
{
    // Rises fast and flattens towards 1: 0.5 gives 0.75 and 0.75 gives 0.9375, while 0 and 1 stay
    // as they are.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

} // namespace

void ovSoundZone::Clear()
{
    *this = ovSoundZone();
}

// The planes are worked out here once, in world space, so a zone that moves or turns needs a new
// call.
void ovSoundZone::Initialise(const mlVector3D& position, const mlVector3D& halfExtents,
                             const mlQuaternion& orientation, int id, float occlusionMultiplier,
                             float thresholdThickness, uint32_t zoneType, float wetLevel, float dryLevel,
                             float returnLevel)
{
    m_position = position;
    m_halfExtents = halfExtents;
    m_occlusionMultiplier = occlusionMultiplier;
    m_radius = halfExtents.Magnitude();
    mlTransform transform(orientation, position, 1.0f);
    // The first corner (+, +, +) fixes the three positive faces.
    mlVector3D corner = transform.TransformPoint(halfExtents);
    const mlVector3D axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        Plane& positive = m_planes[axis];
        positive.normal = transform.TransformVector(axes[axis]);
        positive.distance = positive.normal * corner;
        Plane& negative = m_planes[axis + 3];
        negative.normal = positive.normal * -1.0f;
        // The opposite face lies two half extents back, seen along the reversed normal. For a
        // centre at x = 10 and a half extent of 3, the positive distance is 13 and the negative
        // one 6 - 13 = -7, so -x <= -7 keeps x at 7 or more.
        negative.distance = 2.0f * extents[axis] - positive.distance;
    }
    m_volume = (2.0f * halfExtents.x) * (2.0f * halfExtents.y) * (2.0f * halfExtents.z);
    m_thresholdThickness = thresholdThickness;
    m_zoneType = zoneType;
    m_zoneID = id;
    // Without the reverb bit the levels passed in are ignored and the zone is all dry.
    bool reverb = (zoneType & c_typeReverb) != 0;
    m_wetLevel = reverb ? wetLevel : 0.0f;
    m_dryLevel = reverb ? dryLevel : 1.0f;
    m_returnLevel = reverb ? returnLevel : -1.0f;
}

// The sphere through the corners rejects far points before the six planes are tried. A point on a
// face counts as inside. The negated comparison also rejects a coordinate that is not a number.
bool ovSoundZone::Contains(const mlVector3D& p) const
{
    if (!IsUsed() || (p - m_position).MagnitudeSquared() > m_radius * m_radius)
        return false;
    for (const Plane& plane : m_planes)
        if (!(p * plane.normal <= plane.distance))
            return false;
    return true;
}

// Gives -1 outside the bands, else a depth from 0 at the band's inner edge to 1 at the face. With
// a thickness of 2, a point 0.5 inside a face gives 1 - 0.25 = 0.75. The faces are tried as +x,
// +y, +z, -x, -y and the first band that holds the point wins, even if another face is nearer.
float ovSoundZone::HowFarInThreshold(const mlVector3D& p) const
{
    // Also keeps a zero thickness out of the division below.
    if (m_thresholdThickness < 0.0001f)
        return -1.0f;
    // The floor (-z) has no band.
    for (int face = 0; face < 5; ++face)
    {
        float along = p * m_planes[face].normal;
        if (along > m_planes[face].distance)
            continue;
        float t = (m_planes[face].distance - along) / m_thresholdThickness;
        if (t >= 0.0f && t <= 1.0f)
            return 1.0f - t;
    }
    return -1.0f;
}

float ovSoundZone::Occlude(float emitterVolume, float t) const
{
    if (t < 0.0f)
        return emitterVolume * m_occlusionMultiplier;
    float graded = Graded(t);
    return emitterVolume * (graded > m_occlusionMultiplier ? graded : m_occlusionMultiplier);
}

ovSoundZoneManager::ovSoundZoneManager() = default;

ovSoundZoneManager::~ovSoundZoneManager() = default;

void ovSoundZoneManager::Startup()
{
    if (s_soundZoneManagerInstance == nullptr)
        s_soundZoneManagerInstance = new ovSoundZoneManager;
}

void ovSoundZoneManager::Shutdown()
{
    if (s_soundZoneManagerInstance == nullptr)
        return;
    // The effect is deleted through its own device, so this must run before the device goes.
    if (ovSoundSystem3::IsDigitalEffectsCreated())
        ovSoundSystem3::DestroyDigitalEffects();
    delete s_soundZoneManagerInstance;
    s_soundZoneManagerInstance = nullptr;
}

ovSoundZoneManager& ovSoundZoneManager::Get()
{
    if (s_soundZoneManagerInstance == nullptr)
        KSW_FATAL("ovSoundZoneManager not instantiated!\n");
    return *s_soundZoneManagerInstance;
}

// Replaces the whole table. Reading ends when the database or the table runs out, so objects after
// the box that fills the table are not read.
void ovSoundZoneManager::LoadZoneInformation(dkDatabase* database)
{
    for (ovSoundZone& zone : m_zones)
        zone.Clear();
    int loaded = 0;
    // Its values stand in for fields that a box does not give.
    const ovSoundZone empty;
    const mlVector3D zero(0.0f, 0.0f, 0.0f);
    for (dkObject* object = database->GetFirstObject(); object != nullptr && loaded < c_zoneCount;
         object = database->GetNextObject())
    {
        const kswString& type = object->GetTypeName();
        if (type == "Box")
        {
            // Linked boxes take the id of the box they link to, so that they form one zone.
            const dkObject* linked = ovSoundDataLink(*object, "LinkedZone");
            int id = linked != nullptr ? linked->GetId() : object->GetId();
            // The Dimensions field is used as half extents: 3 along an axis makes a box 6 long.
            m_zones[loaded++].Initialise(ovSoundDataVector(*object, "Position", zero),
                                         ovSoundDataVector(*object, "Dimensions", zero),
                                         ovSoundDataQuaternion(*object, "Orientation", mlQuaternionIdentity),
                                         id, utGather(*object, "OcclusionMultiplier", empty.GetOcclusion()),
                                         utGather(*object, "ThresholdThickness", 0.0f),
                                         static_cast<uint32_t>(ovSoundDataInteger(*object, "ZoneType", 0)),
                                         utGather(*object, "EffectsWetMix", empty.GetWetLevel()),
                                         utGather(*object, "EffectsDryMix", empty.GetDryLevel()),
                                         utGather(*object, "ReturnLevel", empty.GetReturnLevel()));
        }
        else if (type == "EffectsParams")
        {
            static const kswString s_off("Off");
            const kswString& effect = utGather(*object, "EffectType", s_off);
            // Taken even when the effect is off. It serves reverb zones whose own return level is
            // not above 0.
            m_defaultReturnLevel = utGather(*object, "ReturnLevel", m_defaultReturnLevel);
            float delay = utGather(*object, "Delay", 0.0f);
            float feedback = utGather(*object, "Feedback", 0.0f);
            if (effect != s_off)
            {
                ovSoundSystem3::CreateDigitalEffects(effect);
                ovSoundSystem3::SetAllDigitalEffectsParameters(m_defaultReturnLevel, delay, feedback);
            }
        }
    }
    // The index belonged to the old table. With -1, the next Update treats the listener's zone as
    // newly entered and sets its return level.
    m_currentZone = -1;
}

// Boxes may nest, so the smallest one wins: a booth of volume 20 is chosen over the hall of 5000
// around it. Of two equal volumes the lower index stays, and a zone of c_largestVolume or more is
// not found. The result is an index, not an id.
int ovSoundZoneManager::FindZone(const mlVector3D& p) const
{
    int best = -1;
    float bestVolume = ovSoundZone::c_largestVolume;
    for (int i = 0; i < c_zoneCount; ++i)
    {
        const ovSoundZone& zone = m_zones[i];
        if (zone.GetVolume() < bestVolume && zone.Contains(p))
        {
            best = i;
            bestVolume = zone.GetVolume();
        }
    }
    return best;
}

int ovSoundZoneManager::GetZoneIDFromPosition(const mlVector3D& p, bool& inThreshold) const
{
    int index = FindZone(p);
    inThreshold = index >= 0 && m_zones[index].HowFarInThreshold(p) >= 0.0f;
    return index >= 0 ? m_zones[index].GetID() : -1;
}

// The depth is written only when the point is in a band, so the caller must set it beforehand.
void ovSoundZoneManager::ZonePosition(const mlVector3D& p, int32_t& zoneID, float& depth) const
{
    int index = FindZone(p);
    zoneID = index >= 0 ? m_zones[index].GetID() : -1;
    if (index < 0)
        return;
    float t = m_zones[index].HowFarInThreshold(p);
    if (t >= 0.0f)
        depth = t;
}

// Linked boxes share an id, so this gives the first of them in the table, not necessarily the one
// around the sound. An unknown id gives the first zone, so a caller must sort out -1 itself, as
// Balance does.
const ovSoundZone& ovSoundZoneManager::FindZoneFromID(int id) const
{
    for (const ovSoundZone& zone : m_zones)
        if (zone.GetID() == id)
            return zone;
    return m_zones[0];
}

// The player's target point is used only with the switch on and, unless anyContext is set, in
// game. Without a player or a target point the microphone of slot 0 decides, which is the origin
// when that slot is empty or sound is off.
mlVector3D ovSoundZoneManager::ListenerPosition(bool anyContext) const
{
    if (m_usePlayerPositionAsMicrophone &&
        (anyContext || ovTransientOptions::GetGameContext() == ovGameContext_InGame))
    {
        const ovPlayerManager* players = ovPlayerManager::Instance();
        const ovCreatureBase* player = players != nullptr ? players->PeekFirstPlayer() : nullptr;
        mlVector3D target;
        if (player != nullptr && player->GetTargetPosition(0, target))
            return target;
    }
    return ovSoundSystem3::GetMicrophonePosition(0);
}

void ovSoundZoneManager::Update(float)
{
    if (m_stopUpdating)
        return;
    mlVector3D listener = ListenerPosition(false);
    int listenerZone = -1;
    float bestVolume = ovSoundZone::c_largestVolume;
    // Chooses as FindZone does, but a change of zone also sets the reverb target. A larger box may
    // be taken on the way, yet m_currentZone ends equal to listenerZone.
    for (int i = 0; i < c_zoneCount; ++i)
    {
        const ovSoundZone& zone = m_zones[i];
        if (!(zone.GetVolume() < bestVolume) || !zone.Contains(listener))
            continue;
        listenerZone = i;
        bestVolume = zone.GetVolume();
        if (i != m_currentZone)
        {
            m_currentZone = i;
            // A zone without reverb leaves the target as it was.
            if (zone.Has(ovSoundZone::c_typeReverb))
                m_targetReturnLevel =
                    zone.GetReturnLevel() > 0.0f ? zone.GetReturnLevel() : m_defaultReturnLevel;
        }
    }
    float listenerFactor = -1.0f;
    if (listenerZone >= 0)
    {
        const ovSoundZone& zone = m_zones[listenerZone];
        listenerFactor = zone.HowFarInThreshold(listener);
        // Keeps the inner part of the band from being quieter than the zone itself: with an
        // occlusion of 0.4, a depth of 0.1 becomes 0.4. The -1 for no band is left alone.
        if (listenerFactor >= 0.0f && listenerFactor < zone.GetOcclusion())
            listenerFactor = zone.GetOcclusion();
    }
    ovLoopingSoundPlayer* looping = ovLoopingSoundPlayer::s_instance;
    if (looping == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    for (int slot = 0; slot < ovLoopingSoundPlayer::c_slotCount; ++slot)
        if (ovLoopingSoundPlayer::Slot(slot).inUse)
            Balance(slot, listenerZone, listenerFactor);
    // Outside the zones the reverb fades out, and the cleared index makes the next zone count as
    // newly entered.
    if (listenerZone < 0)
    {
        m_currentZone = -1;
        m_targetReturnLevel = 0.0f;
    }
    RampReturnLevel();
}

// Starts from the emitter volume each time, so repeated updates do not compound. tL is the
// listener's depth as Update raised it. The slot's node must exist even for a stream, because the
// position is read from it.
void ovSoundZoneManager::Balance(int index, int listenerZone, float tL)
{
    ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(index);
    ovSoundNode& node = *slot.node;
    ovStream* stream = slot.isStream ? slot.stream : nullptr;
    float e = stream != nullptr ? stream->GetEmitterVolume() : node.GetEmitterVolume();
    const ovSoundZone* zs = slot.zoneID != -1 ? &FindZoneFromID(slot.zoneID) : nullptr;
    float tS = zs != nullptr ? zs->HowFarInThreshold(node.GetPosition()) : -1.0f;
    bool setVolume = true;
    float volume = e;
    float wet = 0.0f;
    float dry = 1.0f;
    // Only the sound's own zone counts here. A stream gets the flat occlusion, a node the graded
    // one.
    if (listenerZone < 0)
    {
        if (zs != nullptr && zs->Has(ovSoundZone::c_typeOccluding))
            volume = stream != nullptr ? e * zs->GetOcclusion() : zs->Occlude(e, tS);
        if (zs != nullptr && zs->Has(ovSoundZone::c_typeReverb))
            wet = 1.0f;
    }
    else
    {
        const ovSoundZone& zc = m_zones[listenerZone];
        if (slot.zoneID == zc.GetID())
        {
            if (tL >= 0.0f)
            {
                if (!zc.Has(ovSoundZone::c_typeOccluding))
                    setVolume = false;
                else if (slot.zoneDepth >= 0.0f)
                    volume = e * (1.0f - tL > zc.GetOcclusion() ? 1.0f - tL : zc.GetOcclusion());
            }
            if (zc.Has(ovSoundZone::c_typeReverb))
            {
                wet = zc.GetWetLevel();
                dry = zc.GetDryLevel();
            }
        }
        else
        {
            float occluded = e;
            bool mixSet = false;
            // The sound's zone is applied first and the listener's on top: two occlusions of 0.5,
            // with neither side in a band, leave 0.25 of the volume.
            if (zs != nullptr && zs->Has(ovSoundZone::c_typeOccluding))
                occluded = zs->Occlude(e, tS);
            // The sound's zone has the first say on the mix; the listener's is used only if this
            // one has no reverb.
            if (zs != nullptr && zs->Has(ovSoundZone::c_typeReverb))
            {
                wet = zs->GetWetLevel();
                dry = zs->GetDryLevel();
                mixSet = true;
            }
            volume = occluded;
            if (zc.Has(ovSoundZone::c_typeOccluding))
            {
                // With tL = 0.5 a stream keeps half of the occluded volume and a node 0.75 of it.
                if (tL < 0.0f)
                    volume = zc.GetOcclusion() * occluded;
                else if (stream != nullptr)
                    volume = tL * occluded;
                else
                    volume = (Graded(tL) > tL ? Graded(tL) : tL) * occluded;
            }
            if (!mixSet && zc.Has(ovSoundZone::c_typeReverb))
            {
                wet = zc.GetWetLevel();
                dry = zc.GetDryLevel();
            }
        }
    }
    // A stream takes only a volume; the wet and dry levels are for nodes.
    if (stream != nullptr)
    {
        if (setVolume)
            stream->SetListenerVolume(volume);
        return;
    }
    if (setVolume)
        node.SetListenerVolume(volume);
    node.SetEffectsMixLevel(wet, dry);
}

void ovSoundZoneManager::RampReturnLevel()
{
    float gap = m_currentReturnLevel - m_targetReturnLevel;
    if (std::fabs(gap) <= c_rampStep)
        return;
    if (std::fabs(gap) < 2.0f * c_rampStep)
        m_currentReturnLevel = m_targetReturnLevel;
    else
        m_currentReturnLevel += gap < 0.0f ? c_rampStep : -c_rampStep;
    ovSoundSystem3::SetDigitalEffectsReturnLevel(m_currentReturnLevel);
}

// The listener's zone is the one stored by the last Update, not a fresh search. The volume is set
// before Play, so that a reused node does not start at its previous one.
void ovSoundZoneManager::CalculateEffectAndPlay(ovSoundNode& node, bool useNodePosition,
                                                const mlVector3D& position)
{
    mlVector3D p = useNodePosition ? node.GetPosition() : position;
    int soundZone = FindZone(p);
    int listenerZone = m_currentZone;
    float e = node.GetEmitterVolume();
    int soundID = soundZone >= 0 ? m_zones[soundZone].GetID() : -1;
    int listenerID = listenerZone >= 0 ? m_zones[listenerZone].GetID() : -1;
    const ovSoundZone* mixZone = nullptr;
    float volume = e;
    // Ids are compared rather than indexes, so linked boxes count as one zone and nothing is
    // muffled between them.
    if (soundID == listenerID)
    {
        if (listenerZone < 0)
            node.SetEffectsMixLevel(0.0f, 1.0f);
        else
            mixZone = &m_zones[listenerZone];
    }
    else if (soundZone >= 0 && listenerZone >= 0)
    {
        const ovSoundZone& zs = m_zones[soundZone];
        const ovSoundZone& zc = m_zones[listenerZone];
        // The smaller zone decides alone, without its band: from a room with an occlusion of 0.3
        // into a larger hall, 0.3 of the volume is heard whatever the hall's value.
        mixZone = zs.GetVolume() < zc.GetVolume() ? &zs : &zc;
        if (mixZone->Has(ovSoundZone::c_typeOccluding))
            volume = mixZone->GetOcclusion() * e;
    }
    else
    {
        // One side is in a zone here, since two missing zones share the id -1 and were handled
        // above, so the index is valid.
        mixZone = &m_zones[soundZone >= 0 ? soundZone : listenerZone];
        mlVector3D at = soundZone >= 0 ? node.GetPosition() : ListenerPosition();
        if (mixZone->Has(ovSoundZone::c_typeOccluding))
            volume = mixZone->Occlude(e, mixZone->HowFarInThreshold(at));
    }
    node.SetListenerVolume(volume);
    if (mixZone != nullptr && mixZone->Has(ovSoundZone::c_typeReverb))
        node.SetEffectsMixLevel(mixZone->GetWetLevel(), mixZone->GetDryLevel());
    node.Play();
}

// A direct sound skips the zones and needs no manager. It plays at listener volume 1 whatever its
// emitter volume.
void ovSoundZoneManager::Start(ovSoundNode& node, bool direct)
{
    if (direct)
    {
        node.SetListenerVolume(1.0f);
        node.Play();
    }
    else
        Get().CalculateEffectAndPlay(node, true, node.GetPosition());
}

// Picks the zone as the node version does, but applies the flat occlusion even inside a band and
// sets no mix.
void ovSoundZoneManager::CalculateEffectAndPlay(ovStream& stream)
{
    int soundZone = FindZone(stream.GetPosition());
    int listenerZone = m_currentZone;
    int soundID = soundZone >= 0 ? m_zones[soundZone].GetID() : -1;
    int listenerID = listenerZone >= 0 ? m_zones[listenerZone].GetID() : -1;
    float e = stream.GetEmitterVolume();
    float volume = e;
    if (soundID != listenerID)
    {
        const ovSoundZone* zone = nullptr;
        if (soundZone >= 0 && listenerZone >= 0)
            zone = m_zones[soundZone].GetVolume() < m_zones[listenerZone].GetVolume()
                       ? &m_zones[soundZone]
                       : &m_zones[listenerZone];
        else
            zone = &m_zones[soundZone >= 0 ? soundZone : listenerZone];
        if (zone->Has(ovSoundZone::c_typeOccluding))
            volume = zone->GetOcclusion() * e;
    }
    stream.SetListenerVolume(volume);
    stream.Play(true);
}
