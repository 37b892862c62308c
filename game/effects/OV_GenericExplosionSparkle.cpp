/*
 * Plays a modelled explosion once and then switches itself off. The constructor has the model fill
 * in the actor and controller, either of which may be null, so later uses test them. A caller goes
 * through Occur, which borrows a sparkle from the manager and then sets the blend on it;
 * UpdateSparkle watches the controller and deactivates the sparkle when the animation is done.
 * SetActive resets the blend, so a blend has to be set after activation to last.
 */
#include "game/effects/OV_GenericExplosionSparkle.h"

#include "game/effects/OV_SparkleGeneric.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"

namespace
{

constexpr uint32_t c_explosionShownBits = 0x2 | spSceneNodeAttribute_Visible;

} // namespace

ovGenericExplosionSparkle::ovGenericExplosionSparkle(ovSparkleManager* manager, ovSparkleGenericModel& model)
    : ovSparkleBase(manager)
{
    model.CreateActorAndController(m_actor, m_controller);
    if (m_actor != nullptr)
    {
        m_actor->SetScale(c_actorScale);
        m_actor->SetParent(this, 0);
        ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*m_actor);
        if (m_controller != nullptr)
            m_controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    }
    FindUpdateListEffects();
}

ovGenericExplosionSparkle::~ovGenericExplosionSparkle()
{
    delete m_actor;
    m_actor = nullptr;
}

void ovGenericExplosionSparkle::Occur(int32_t type, const mlVector3D& position,
                                      const mlQuaternion& orientation, float scale, int32_t pixelBlendMode)
{
    ovSparkleManager* manager = ovSparkleManager::GetInstance();
    if (manager == nullptr || type < 0 || type >= c_sparkleTypeCount)
        return;
    ovSparkleBase* sparkle =
        manager->RequestSparkle(static_cast<SparkleType>(type), position, orientation, scale, nullptr);
    // A type in range may belong to another sparkle class. The exact type test makes the cast
    // below valid; a sparkle of another class stays lent, with its blend untouched.
    if (sparkle == nullptr || &sparkle->GetTypeInformation() != &GetStaticTypeInformation())
        return;
    static_cast<ovGenericExplosionSparkle*>(sparkle)->SetExplosionBlend(pixelBlendMode);
}

void ovGenericExplosionSparkle::SetExplosionBlend(int32_t pixelBlendMode)
{
    spSceneNode* node = FindNode("EffectGroup_exp");
    spxEffectGroup* group = node != nullptr ? ovSceneNodeUtil::CastToEffectGroup(*node) : nullptr;
    if (group == nullptr)
        return;
    for (int i = 0; i < 2; ++i)
        if (spxEffectBase* effect = group->GetEffect(i))
            effect->SetPixelBlend(pixelBlendMode);
}

void ovGenericExplosionSparkle::UpdateSparkle(float)
{
    if (m_controller != nullptr && m_controller->IsFinished())
        SetActive(false);
}

void ovGenericExplosionSparkle::SetActive(bool on)
{
    ovSparkleBase::SetActive(on);
    if (m_controller != nullptr)
    {
        // The controller holds its last frame after a run, so a reused sparkle has to be rewound
        // to play from the beginning.
        m_controller->SetTime(0.0f);
        m_controller->SetPlaying(on);
    }
    if (m_actor != nullptr)
        m_actor->SetAttribute(c_explosionShownBits, on);
    // Clears the blend left by the previous borrower.
    SetExplosionBlend(spPixelBlendMode_Alpha);
}
