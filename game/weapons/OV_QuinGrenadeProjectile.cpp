/*
 * Flies the grenade and turns it into a timed splash. The splash is set off from two places, an
 * object contact in the grenade's handler and the height check in its Update, and both go through
 * TriggerAreaEffect with the point. Occur then puts the splash sphere into the scene with the
 * grenade's damage and starts the sound and visuals. After that the splash's Update feeds the
 * visual from the logic until the time runs out and takes the sphere out again. Sphere and handler
 * live as long as the splash object, so Occur only has to reattach them.
 */
#include "game/weapons/OV_QuinGrenadeProjectile.h"

#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_QuinGrenadeVisuals.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "support/KSW_Fatal.h"

namespace
{

constexpr int32_t c_soundPriority = 5;

} // namespace

// Splash logic.

bool ovQuinGrenadeAreaEffectLogicStaticData::Serialise(hrSerialiser& s)
{
    if (!s.Good())
        return false;
    // A block that breaks off keeps what it read; the rest stays as it was.
    (void)(ovWeaponRecord::Begin(s, "QuinGrenadeAreaEffectLogicBlock") &&
           ovWeaponRecord::Value(s, "DamageRadius:", m_damageRadius) &&
           ovWeaponRecord::Value(s, "MaxActiveTime:", m_maxActiveTime) && ovWeaponRecord::End(s));
    return true;
}

// Falls back to one shared default record while no static data is set, so the radius and time can
// be read at any moment. The cast relies on the static data being the type GetStaticStruct makes.
const ovQuinGrenadeAreaEffectLogicStaticData& ovQuinGrenadeAreaEffectLogic::Record() const
{
    static const ovQuinGrenadeAreaEffectLogicStaticData s_defaults;
    return m_staticData != nullptr ? *static_cast<const ovQuinGrenadeAreaEffectLogicStaticData*>(m_staticData)
                                   : s_defaults;
}

bool ovQuinGrenadeAreaEffectLogic::Update(float dt)
{
    ovAreaEffectLogicBase::Update(dt);
    // The limit itself still counts as running: with 10 s and steps of 0.5, the 20th step returns
    // true and the 21st false.
    return m_elapsedTime <= Record().m_maxActiveTime;
}

float ovQuinGrenadeAreaEffectLogic::GetRadius() const
{
    return Record().m_damageRadius;
}

float ovQuinGrenadeAreaEffectLogic::GetTimeScalar() const
{
    // Stays within 0 to 1 while Update returns true, which the visual needs for its fades.
    return m_elapsedTime / Record().m_maxActiveTime;
}

// Splash.

void ovQuinGrenadeSplashCollisionHandler::HandleObjectCollision_Internal(
    plxCollisionNode::ObjectCollisionData* data)
{
    // Only the wave is made here, at the contact point and not at the splash centre.
    if (ovQuinGrenadeAreaEffectVisual* visual = m_areaEffect->GetSplashVisual())
        visual->TriggerImpactWave(data->m_position);
}

ovQuinGrenadeAreaEffect::ovQuinGrenadeAreaEffect(ovAreaEffectProjectileBase* projectile)
    : m_projectile(projectile),
      m_splashNode(new plxCollisionNode(ovCollisionEntity::c_strPlayerWeapon, mlVector3DZero, 1.0f)),
      m_splashHandler(new ovQuinGrenadeSplashCollisionHandler(this))
{
    m_logic = new ovQuinGrenadeAreaEffectLogic;
    m_visual = new ovQuinGrenadeAreaEffectVisual;
    // The handler is set and the node registered while it hangs in the tree; then it is disabled
    // and detached, so it touches nothing until Occur.
    m_splashNode->SetCollisionHandler(m_splashHandler);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_splashNode, ovManagedNodeType_Weapons);
    m_splashNode->Register(ovCollisionEntity::c_strPlayerWeapon);
    m_splashNode->Disable();
    m_splashNode->SetParent(nullptr);
}

ovQuinGrenadeAreaEffect::~ovQuinGrenadeAreaEffect()
{
    // The node goes first because it still points to the handler.
    delete m_splashNode;
    delete m_splashHandler;
}

ovQuinGrenadeAreaEffectVisual* ovQuinGrenadeAreaEffect::GetSplashVisual() const
{
    return static_cast<ovQuinGrenadeAreaEffectVisual*>(m_visual);
}

void ovQuinGrenadeAreaEffect::Occur(const mlVector3D& position)
{
    ovAreaEffectBase::Occur(position);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_splashNode, ovManagedNodeType_Weapons);
    // Position and size are set before Enable, so the sphere never becomes active at its old place
    // or at its construction radius of 1.
    m_splashNode->SetPosition(position);
    // The sphere's radius is the damage radius for the whole splash; only the visual swells.
    m_splashNode->SetScale(m_logic->GetRadius());
    m_splashNode->SetAttribute(ovProjectileBase::c_drawVolumeAttribute, false);
    m_splashNode->Enable();
    m_splashNode->SetUserData(m_projectile->GetWeaponDamage());
    m_position = position;
    // Without this reset a splash used again could be drawn at the time its last run ended with.
    m_visual->SetTimeScalar(0.0f);
    m_visual->SetRadius(m_logic->GetRadius());

    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    player->PlayVoice(ovSoundList::AreaEffect_Explode, position, c_soundPriority);

    const int32_t level = m_projectile->GetProjectileLevel();
    // Level 1 gets neither extra, level 3 the wave alone, level 4 both.
    if (level >= 2 && level <= 5)
        GetSplashVisual()->TriggerBlastWave(position);
    if (level == 4 || level == 5)
    {
        ovParticleEmitterStem* stem = nullptr;
        if (auto* sparks = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_QuinAreaEffectBallistic>(
                ovGraphicsEventsManager::EventType_QuinAreaEffectBallistic, stem))
            sparks->Begin(*stem, position, mlVector3DZero, c_sparkSpeed, c_sparkLife, c_sparkCount);
    }
}

bool ovQuinGrenadeAreaEffect::Update(float dt)
{
    if (m_logic->Update(dt))
    {
        // The visual is updated only while the logic runs, so it never receives a time scalar
        // above 1.
        const auto* logic = static_cast<const ovQuinGrenadeAreaEffectLogic*>(m_logic);
        m_visual->SetTimeScalar(logic->GetTimeScalar());
        m_visual->SetRadius(logic->GetRadius());
        return true;
    }
    // The node is put away, not deleted; the next Occur attaches and enables it again.
    m_splashNode->Disable();
    m_splashNode->SetParent(nullptr);
    m_splashNode->SetAttribute(ovProjectileBase::c_drawVolumeAttribute, false);
    return false;
}

void ovQuinGrenadeAreaEffect::Render() const
{
    m_visual->Render(m_position, mlQuaternionIdentity);
}

// Grenade.

void ovQuinGrenadeProjectileCollisionHandler::HandleObjectCollision_Internal(
    plxCollisionNode::ObjectCollisionData* data)
{
    // The cast holds because this handler's constructor accepts only an area-effect projectile.
    static_cast<ovAreaEffectProjectileBase*>(m_projectile)->TriggerAreaEffect(data->m_position);
}

ovQuinGrenadeProjectile::ovQuinGrenadeProjectile()
{
    CreateCollisionData(ovCollisionEntity::c_strPlayerWeapon,
                        new ovQuinGrenadeProjectileCollisionHandler(this));
    m_logic = new ovRigidBodyProjectileLogic;
    m_visual = new ovQuinGrenadeVisual;
    m_damage = new ovConstantDamage;
    // The splash only stores this pointer while it is built; it asks for damage and level later,
    // in Occur.
    m_areaEffect = new ovQuinGrenadeAreaEffect(this);
    DisableCollision();
}

bool ovQuinGrenadeProjectile::Update(float dt)
{
    const bool running = ovAreaEffectProjectileBase::Update(dt);
    if (!running)
        return false;
    // Checked after the base's step, so a grenade that already went off there is not set off a
    // second time.
    if (m_areaEffectState == AreaEffectState_InFlight)
    {
        const mlVector3D position = GetPosition();
        plHeightMapResult ground{};
        if (plCollisionScene::GetHeightMapData(ground, position, 0) && ground.m_height < c_groundHeight)
            TriggerAreaEffect(position);
    }
    return running;
}

void ovQuinGrenadeProjectile::SetInitialData(const mlVector3D& velocity, const mlQuaternion& spin)
{
    // Valid because the constructor always installs this logic type; another logic there would
    // break the cast.
    auto* logic = static_cast<ovRigidBodyProjectileLogic*>(m_logic);
    logic->SetVelocity(velocity);
    logic->SetSpin(spin);
}
