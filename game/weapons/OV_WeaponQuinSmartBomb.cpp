/*
 * Sets off a blast that stays where the firer stood and swells over a fixed time, as a collision
 * sphere and as a drawn one. FireWeaponPrimary arms the collision node with the damage model and
 * raises m_blastActive; UpdateWeapon grows the node until the time is up, and Render draws the
 * visual from the same time and radius. The manager owns the damage records read from the
 * prototype file and must have loaded them before a bomb can fire. A render state block is shared
 * by all bombs and counted by the number alive.
 */
#include "game/weapons/OV_WeaponQuinSmartBomb.h"

#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/effects/OV_SphereEffect.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "files/HR_Serialiser.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

namespace
{

constexpr int32_t c_soundPriority = 5;
constexpr int32_t c_waveSegments = 30;

void AttachToWeaponsPartition(spSceneNode& node)
{
    // Without a scene tree manager the node simply stays where it is.
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(node, ovManagedNodeType_Weapons);
}

} // namespace

// Visual.

ovQuinSmartBombVisual::ovQuinSmartBombVisual() : m_sphereEffect(new ovSphereEffect) {}

ovQuinSmartBombVisual::~ovQuinSmartBombVisual()
{
    delete m_sphereEffect;
}

void ovQuinSmartBombVisual::Render(const mlVector3D& position, const mlQuaternion& orientation) const
{
    // The phase is set right before the draw because the one effect object is used again for each
    // of the bomb's draws.
    m_sphereEffect->SetPhase(m_time);
    ovWeaponVisualUtility::RenderSceneNodeAtPosition(m_sphereEffect, position, orientation, m_scale);
    // The two depth options are reset after the draw, so that later rendering does not inherit a
    // change to them.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

// Weapon.

ovGenericInterfaceReduced_RenderStateBlock* ovWeaponQuinSmartBomb::m_blastWaveStateBlock = nullptr;
int32_t ovWeaponQuinSmartBomb::s_liveCount = 0;

ovWeaponQuinSmartBomb::ovWeaponQuinSmartBomb()
    : ovWeaponBase(ovWeaponSystem::WeaponType_QuinSmartBomb), m_damage(new ovConstantDamage)
{
    // Built with radius 1, so the scale given to the node later is the blast radius itself.
    m_blastNode = new plxCollisionNode(ovCollisionEntity::c_strPlayerWeapon, mlVector3DZero, 1.0f);
    AttachToWeaponsPartition(*m_blastNode);
    m_blastNode->Register(ovCollisionEntity::c_strPlayerWeapon);
    // The node ends up registered but disabled and without a parent. This is the resting state to
    // which UpdateWeapon returns it after a blast.
    m_blastNode->Disable();
    m_blastNode->SetParent(nullptr);
    m_fireRequest = new ovWeaponFireRequestBase(this);
    m_visual = new ovQuinSmartBombVisual;
    // The count is tested before it rises, so only a bomb built while no other is alive makes the
    // block.
    if (s_liveCount++ == 0)
        m_blastWaveStateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(nullptr);
}

ovWeaponQuinSmartBomb::~ovWeaponQuinSmartBomb()
{
    // The node is taken out of use and deleted before the damage model, because its user data
    // points at that model once a blast has been fired.
    m_blastNode->Deregister();
    m_blastNode->Disable();
    delete m_blastNode;
    delete m_visual;
    delete m_damage;
    // Every bomb draws its wave with the shared block: the last one frees it.
    if (--s_liveCount == 0)
    {
        delete m_blastWaveStateBlock;
        m_blastWaveStateBlock = nullptr;
    }
}

mlQuaternion ovWeaponQuinSmartBomb::SphereOrientation(int32_t i)
{
    // Draw 0 has no case of its own and takes the identity from the default, as does an index
    // outside 1 to 3.
    switch (i)
    {
    case 1:
        return mlQuaternion(mlVectorZ, 1.2740903f);
    case 2:
        return mlQuaternion(mlVectorX, 0.7330383f);
    case 3:
        return mlQuaternion(mlVectorZ, 4.1887903f);
    default:
        return mlQuaternionIdentity;
    }
}

bool ovWeaponQuinSmartBomb::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr || m_blastActive)
        return false;
    // The cast is unchecked, so the manager registered for this type must be an
    // ovQuinSmartBombManager.
    const auto* manager = static_cast<const ovQuinSmartBombManager*>(
        ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinSmartBomb));
    ovConstantDamageStaticData* record = manager != nullptr ? manager->GetStaticDamageData(0) : nullptr;
    // A file without damage records gives the blast nothing to deal.
    if (record == nullptr)
        return false;
    m_damage->SetStaticData(record);
    const ovCreatureBase* firer = request->GetFirer();
    if (firer == nullptr)
        return false;
    // The position is copied once, so the blast does not follow a firer who moves on.
    m_centre = firer->GetPosition();
    m_damage->SetOwnerWeapon(this);
    m_blastNode->SetPosition(m_centre);
    // The damage model must be on the node before it is enabled, since a creature that is touched
    // takes its damage from there.
    m_blastNode->SetUserData(m_damage);
    m_blastNode->SetScale(1.0f);
    // The node has had no parent since construction or the last blast, so it has to join the scene
    // again each time.
    AttachToWeaponsPartition(*m_blastNode);
    m_blastNode->Enable();
    m_blastNode->SetAttribute(ovProjectileBase::c_drawVolumeAttribute, false);
    m_blastActive = true;
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    player->PlayVoice(ovSoundList::Zoror_BigExplode, m_centre, c_soundPriority);
    m_duration = c_duration;
    // The wave gets half the blast's duration, 0.75 s, as its time value and the blast's full
    // radius as its greatest.
    ovBlastWaveSparkle::Occur(m_centre + mlVector3D(0.0f, 0.0f, c_waveHeight), mlQuaternionIdentity,
                              m_blastWaveStateBlock, nullptr, 0.0f, c_maximumRadius, 2.0f, 6.0f,
                              m_duration / 2.0f, c_waveInnerColour, c_waveOuterColour, c_waveSegments);
    kswTraceOutput("ovWeaponQuinSmartBomb -- blast at (%.3f, %.3f, %.3f)\n", static_cast<double>(m_centre.x),
                   static_cast<double>(m_centre.y), static_cast<double>(m_centre.z));
    return true;
}

void ovWeaponQuinSmartBomb::UpdateWeapon(float dt)
{
    // Without a blast the base step is skipped as well.
    if (!m_blastActive)
        return;
    ovWeaponBase::UpdateWeapon(dt);
    // The time is read after the base step. At 0.75 s the radius is 50 * 0.75 / 1.5 = 25; at
    // exactly 1.5 s it is 50 and the blast is still active, so only a later step ends it.
    if (m_activeTime <= m_duration)
    {
        m_blastNode->SetScale(c_maximumRadius * m_activeTime / m_duration);
        return;
    }
    m_blastActive = false;
    m_blastNode->SetParent(nullptr);
    m_blastNode->Disable();
}

void ovWeaponQuinSmartBomb::Render()
{
    if (!m_blastActive)
        return;
    // The same fraction as in UpdateWeapon, which keeps the drawn radius equal to that of the
    // collision sphere.
    const float t = m_activeTime / m_duration;
    for (int32_t i = 0; i < c_sphereDraws; ++i)
    {
        m_visual->SetScale(c_maximumRadius * t);
        m_visual->SetTime(t);
        // Only the alpha byte changes and the colour stays white: at t = 0.5, 127.5 is cut to 127,
        // giving 0x7FFFFFFF. The fraction must not pass 1, because converting a negative float to
        // an unsigned integer is undefined once it reaches -1.
        m_visual->GetSphereEffect()->SetColour(((static_cast<uint32_t>(255.0f * (1.0f - t)) & 0xFFu) << 24) |
                                               0x00FFFFFFu);
        m_visual->Render(m_centre, SphereOrientation(i));
    }
}

// Manager.

ovQuinSmartBombManager::~ovQuinSmartBombManager()
{
    // By the time the base destructor runs, this class's override can no longer be reached, so the
    // records are freed here. After a Shutdown this finds no records left.
    CleanupWeaponPrototypes();
}

void ovQuinSmartBombManager::Startup(const ovWeaponSystem::ManagerStartupDetails* details)
{
    ovSimpleWeaponManagerBase::Startup(details);
    ReadPrototypeFile("ovWeaponQuinSmartBomb::Startup() -- Cannot open weapon prototypes file");
}

void ovQuinSmartBombManager::Shutdown()
{
    CleanupWeaponPrototypes();
    ovSimpleWeaponManagerBase::Shutdown();
}

ovWeaponBase* ovQuinSmartBombManager::WeaponCreationMethod()
{
    return new ovWeaponQuinSmartBomb;
}

void ovQuinSmartBombManager::SetupWeaponPrototypes(hrSerialiser& s)
{
    // Earlier records are freed first, so reading the file again does not leak them.
    CleanupWeaponPrototypes();
    if (!s.Good())
        return;
    s.BeginBlock("DamageBlock");
    int32_t count = 0;
    s.TextLabel("DamageCount:");
    s.TextFormatting("\t");
    s.Serialise(count);
    s.TextNewLine();
    if (!s.Good())
        return;
    // The count from the file is checked before it sizes the array below.
    count = CheckedCount(s, "DamageCount:", count);
    m_damageCount = count;
    if (count > 0)
    {
        m_damageRecords = new ovConstantDamageStaticData*[static_cast<size_t>(count)];
        for (int32_t i = 0; i < count; ++i)
        {
            // A record is made for each index even after the stream has failed, and then gets its
            // defaults. The array therefore has no gaps, and lookup and cleanup can trust every
            // index below the count.
            m_damageRecords[i] = new ovConstantDamageStaticData;
            if (!m_damageRecords[i]->Serialise(s))
                m_damageRecords[i]->SetDefault();
        }
    }
    if (s.Good())
        s.EndBlock(hrSerialiser::c_defaultComment);
}

void ovQuinSmartBombManager::CleanupWeaponPrototypes()
{
    if (m_damageRecords != nullptr)
    {
        // The loop needs the old count, so the count is cleared only afterwards. Clearing both
        // members makes a second call harmless.
        for (int32_t i = 0; i < m_damageCount; ++i)
            delete m_damageRecords[i];
        delete[] m_damageRecords;
    }
    m_damageRecords = nullptr;
    m_damageCount = 0;
    ovSimpleWeaponManagerBase::CleanupWeaponPrototypes();
}

ovConstantDamageStaticData* ovQuinSmartBombManager::GetStaticDamageData(int32_t index) const
{
    if (m_damageRecords == nullptr || index < 0 || index >= m_damageCount)
        return nullptr;
    // The manager keeps ownership; the pointer is good only until the next
    // CleanupWeaponPrototypes, which a reload also calls.
    return m_damageRecords[index];
}
