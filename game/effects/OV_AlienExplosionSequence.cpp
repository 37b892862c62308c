/*
 * Runs one death effect against a clock. Begin stores its inputs, clears what the last run left,
 * plays the type's sound and starts the recipe; Update then adds the step time, does the recipe's
 * work and tests the duration. A run closes in one of two ways: Update marks it finished and a
 * later Release ends it, or a forced Release came first and Update ends it by itself. Both go
 * through End, which also lets go of the smoke.
 */
#include "game/effects/OV_AlienExplosionSequence.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/KSW_Fatal.h"

const spColor ovAlienExplosionSequence::s_defaultBaseColor(0.34117648f, 0.9019608f, 1.0f, 1.0f);

namespace
{

spTexture* LensFlare()
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(kswString("lensflare"), ovTextureStorage_Effects) : nullptr;
}

// The node as a character surface animation (that class or the boss's, derived from it), or null.
ovCharacterSurfacePropertiesAnimation* AsCharacterSurfaceAnimation(spSceneNode* node)
{
    if (node == nullptr)
        return nullptr;
    const spTypeInformation& type = node->GetTypeInformation();
    // The static cast is valid only after this test, which names two types; another class derived
    // from either needs its own entry here.
    if (type == ovCharacterSurfacePropertiesAnimation::GetStaticTypeInformation() ||
        type == ovBossCharacterSurfacePropertiesAnimation::GetStaticTypeInformation())
        return static_cast<ovCharacterSurfacePropertiesAnimation*>(node);
    return nullptr;
}

} // namespace

ovAlienExplosionSequence::ovAlienExplosionSequence()
    : m_transform(mlTransformIdentity),
      m_flash1(LensFlare(), spColor(0.85f, 0.85f, 1.0f, 1.0f), spColor(0.85f, 0.85f, 1.0f, 0.0f), 1.0f, 60.0f, 0.55f,
               ovSpriteBehaviour_GenericFlash::FadeType_Cube, ovSpriteType_Standard, 0.0f),
      m_flash2(LensFlare(), spColor(0.85f, 0.85f, 1.0f, 1.0f), spColor(0.85f, 0.85f, 1.0f, 1.0f), 40.0f, 40.0f, 0.15f,
               ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f),
      m_flash3(LensFlare(), spColor(1.0f, 1.0f, 1.0f, 1.0f), spColor(1.0f, 1.0f, 1.0f, 0.5f), 2.75f, 1.0f, 0.15f,
               ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f)
{
}

ovScheduledObject* ovAlienExplosionSequence::CreationMethod()
{
    return new ovAlienExplosionSequence;
}

int32_t ovAlienExplosionSequence::SoundOf(ovAlienExplosionType type)
{
    // Switches on the number because the enumeration names only 21 and 28; both of those take the
    // default sound.
    switch (static_cast<int32_t>(type))
    {
    case 1:
    case 2:
    case 7:
    case 8:
        return ovSoundList::Rocket_Explode;
    case 4:
    case 18:
        return ovSoundList::Death_Fire;
    case 20:
        return ovSoundList::GoopExplode2;
    case 24:
    case 27:
        return ovSoundList::GoopExplode_Pop;
    case 9:
        return -1;
    default:
        return ovSoundList::GoopExplode;
    }
}

void ovAlienExplosionSequence::Begin(ovAlienExplosionType type, spSceneNode* node, const mlTransform& transform,
                                     ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
                                     ovCharacterGibSetType gibSet,
                                     ovCharacterSurfacePropertiesAnimation* surfaceAnimation, const spColor& color)
{
    ovScheduledObject::Begin();

    m_node = node;
    m_transform = transform;
    m_elapsedTime = 0.0f;
    m_surfaceAnimation = surfaceAnimation;
    m_surfaceObject = surfaceObject;
    m_gibSetType = gibSet;
    m_type = type;
    m_baseColor = color;
    // Only forgets the pointer. Stopping the smoke is the work of End, so a running sequence has
    // to be ended before it is begun again.
    m_smokeBehaviour = nullptr;

    if (m_surfaceAnimation == nullptr && m_node != nullptr)
        m_surfaceAnimation = AsCharacterSurfaceAnimation(m_node->GetFirstChild());

    // A pooled object still carries the flags of its last run; m_finished left true would make
    // Update return at once.
    m_fadeStarted = false;
    m_opacitySet = false;
    m_finished = false;
    m_releaseRequested = false;
    m_flashesStarted = false;
    m_glowsStarted = false;
    m_plasmaStarted = false;
    m_ruinedMeshStarted = false;
    m_cylinderTimer = 0.0f;

    m_position = m_node != nullptr ? spSceneUtil::GetWorldSpacePosition(m_node) : mlVector3DZero;

    const int32_t sound = SoundOf(type);
    // Tested before the player is fetched, so the silent type runs without one.
    if (sound >= 0)
    {
        ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
        if (player == nullptr)
            KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
        player->PlayVoice(static_cast<ovSoundList::soundIDlist>(sound), m_position, c_soundPriority);
    }
    // Stays last: a smoke or a started flag recorded by the recipe would be wiped by the resets
    // above.
    BeginRecipe();
}

float ovAlienExplosionSequence::Duration() const
{
    switch (static_cast<int32_t>(m_type))
    {
    case 4:
        return 5.0f;
    case 5:
        return 1.8f;
    case 7:
        return 8.3f;
    case 8:
        // Asked anew at each Update. If the node has left its scene at 1.5 seconds, the duration
        // drops to 0 and that step closes the sequence.
        return m_node != nullptr && m_node->GetScene() != nullptr ? 4.0f : 0.0f;
    case 12:
        return 1.2f;
    case 13:
        return 0.6f;
    default:
        return c_defaultDuration;
    }
}

void ovAlienExplosionSequence::Update()
{
    if (m_finished)
        return;
    m_elapsedTime += ovGame::GetStepTime();
    UpdateRecipe();
    // The comparison is strict and follows the recipe's work, so the closing step is still worked.
    // With steps of 0.1 and a duration of 0.25, the third step closes it.
    if (m_elapsedTime > Duration())
    {
        if (m_releaseRequested)
        {
            End();
            return;
        }
        m_finished = true;
    }
}

void ovAlienExplosionSequence::End()
{
    ovScheduledObject::End();
    if (m_smokeBehaviour != nullptr)
    {
        if (ovParticleEmitterStem* stem = m_smokeBehaviour->GetStem())
        {
            stem->EnableRelease(false);
            stem->SetReleaseVelocity(mlVector3DZero);
        }
        m_smokeBehaviour = nullptr;
    }
}

bool ovAlienExplosionSequence::Release(bool force)
{
    // Tested before force: Update does nothing once finished, so a request recorded then would
    // never be acted on and the sequence would not end.
    if (m_finished)
    {
        End();
        return true;
    }
    if (force)
    {
        m_releaseRequested = true;
        return true;
    }
    return false;
}
