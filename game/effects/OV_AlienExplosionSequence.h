#pragma once
// The death explosion of a creature, machine or boss, a pooled scheduled object. Its type chooses the
// recipe of effects it starts at the body; the sequence draws nothing itself and keeps only the clock:
// it runs for its type's duration, then waits, finished, until its owner releases it. An owner that
// releases it early (forced) leaves it to end itself when its duration has passed.

#include "game/effects/OV_CharacterGibSet.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovCharacterSurfacePropertiesAnimation;
class ovParticleEmitterBehaviour;
class spSceneNode;

// The recipes, by number; 28 means none (callers take no sequence).
enum ovAlienExplosionType : int32_t
{
    ovAlienExplosionType_Default = 21,
    ovAlienExplosionType_None = 28,
};

class ovAlienExplosionSequence : public ovScheduledObject
{
public:
    // The duration of a type without one of its own.
    static constexpr float c_defaultDuration = 0.25f;
    // The priority of the type's sound.
    static constexpr int32_t c_soundPriority = 5;

    // Idle, with its three flashes built over the "lensflare" texture (none without a texture source).
    ovAlienExplosionSequence();
    // The flashes give back sprites they still hold.
    ~ovAlienExplosionSequence() override = default;

    // A new sequence for the archive's pool.
    static ovScheduledObject* CreationMethod();

    // The colour of a creature's slime unless its body names another.
    static const spColor s_defaultBaseColor;

    // Starts the sequence at the node (its world position, the origin without one): active, the clock
    // at 0, the type's sound played once. A node whose first child is a character surface animation
    // lends it when none is given. Fatal without a one-shot sound player.
    virtual void Begin(ovAlienExplosionType type, spSceneNode* node, const mlTransform& transform,
                       ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
                       ovCharacterGibSetType gibSet, ovCharacterSurfacePropertiesAnimation* surfaceAnimation,
                       const spColor& color);
    // Advances the clock by the game's step; once it passes the type's duration the sequence is
    // finished (ended instead when its release was forced). A finished clock stands still.
    void Update() override;
    // Back to the pool; a smoke it still follows stops releasing and dies out on its own.
    void End() override;
    // Finished: ends and answers true. Forced: answers true and ends itself after its duration.
    // Otherwise false, nothing changed.
    virtual bool Release(bool force);

    // The type's duration in seconds at the current step (type 8 needs its node in a scene).
    float Duration() const;
    // The sound of a type; -1 for the silent type 9.
    static int32_t SoundOf(ovAlienExplosionType type);

    float GetElapsedTime() const { return m_elapsedTime; }
    bool IsFinished() const { return m_finished; }
    bool IsReleaseRequested() const { return m_releaseRequested; }
    ovAlienExplosionType GetType() const { return m_type; }
    const mlVector3D& GetPosition() const { return m_position; }
    spSceneNode* GetNode() const { return m_node; }
    ovCharacterSurfacePropertiesAnimation* GetSurfaceAnimation() const { return m_surfaceAnimation; }
    ovSurfaceParticleTestManager::SurfaceParticleObject GetSurfaceObject() const { return m_surfaceObject; }
    ovCharacterGibSetType GetGibSetType() const { return m_gibSetType; }
    const spColor& GetBaseColor() const { return m_baseColor; }
    // The smoke the sequence follows (type 8), owned by the graphics-events manager.
    void SetSmokeBehaviour(ovParticleEmitterBehaviour* smoke) { m_smokeBehaviour = smoke; }
    ovParticleEmitterBehaviour* GetSmokeBehaviour() const { return m_smokeBehaviour; }
    float GetCylinderTimer() const { return m_cylinderTimer; }
    // Flash 0, 1 or 2 of the three "lensflare" flashes.
    const ovSpriteBehaviour_GenericFlash& GetFlash(int index) const
    {
        return index == 0 ? m_flash1 : (index == 1 ? m_flash2 : m_flash3);
    }

    // The four fixed points the Mech boss's final explosion may cut the camera to.
    static const mlVector3D c_cameraCutPoints[4];
    // The point of the four looking most along the view direction at the centre: checking the second,
    // third and fourth in turn, the first whose dot product beats each of the other three; else the first.
    static int32_t ChooseCameraCutPoint(const mlVector3D& centre, const mlVector3D& viewDirection);

private:
    // The type's start (OV_AlienExplosionRecipes.cpp).
    void BeginRecipe();
    // The type's work of one step, before the duration is tested.
    void UpdateRecipe();
    // Type 8: follows the node with the smoke.
    void UpdateWeaponSmoke();
    // Type 7: the staged Mech boss explosion.
    void UpdateMechBossExplosion();
    // Sprays the strands of types 0, 3 and 6 for one step.
    void SprayStrands();
    // Captures a sprite and starts the flash on it at the point; nothing without a sprite.
    static void StartFlash(ovSpriteBehaviour_GenericFlash& flash, const mlVector3D& point);

    float m_elapsedTime = 0.0f;
    spSceneNode* m_node = nullptr;
    mlTransform m_transform;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    ovAlienExplosionType m_type = ovAlienExplosionType_Default;
    spColor m_baseColor = s_defaultBaseColor;
    bool m_fadeStarted = false;
    bool m_opacitySet = false;
    bool m_finished = false;
    bool m_releaseRequested = false;
    bool m_flashesStarted = false;
    bool m_glowsStarted = false;
    bool m_plasmaStarted = false;
    float m_cylinderTimer = 0.0f;
    bool m_ruinedMeshStarted = false;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovParticleEmitterBehaviour* m_smokeBehaviour = nullptr;
    ovSpriteBehaviour_GenericFlash m_flash1;
    ovSpriteBehaviour_GenericFlash m_flash2;
    ovSpriteBehaviour_GenericFlash m_flash3;
};
