#pragma once
// The defeated Zuviz dropping into the ruins after the mech boss's death, a pooled scheduled object: its
// model ("AnimProto_ZuvizDefeat") falls under gravity from where it was started, lit as a creature, and
// lands on the ground plane (height 0) with one ring of smoke; then it stays there until a level reset
// ends it. Its model is culled and drawn below a switcher that writes depth.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_PhysicsKinematicParticle.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class bkAnimationActor;
class ovDynamicLightingDomainSwitcher;
class ovSetDepthWriteEnableSwitcher;

class ovZuvizInRuinedMesh : public ovScheduledObject
{
public:
    static constexpr const char* c_prototype = "AnimProto_ZuvizDefeat";
    static constexpr float c_mass = 100.0f;
    static constexpr float c_gravity = -9.8f;

    // The model from its prototype (fatal when it is not loaded), registered for the creatures' lighting,
    // under a creatures' lighting switcher under a depth-write switcher.
    ovZuvizInRuinedMesh();
    // Deletes the depth-write switcher and the tree below it.
    ~ovZuvizInRuinedMesh() override;

    // One Zuviz; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Placed at the position with the orientation, at rest, its smoke still to come.
    void Begin(const mlVector3D& position, const mlQuaternion& orientation);
    // Falls one step; below height 0 it is put back on 0 and, the first time, starts its smoke (graphics
    // event 19 about the z axis) when a behaviour and a stem are free.
    void Update() override;
    // Culls the depth-write switcher, and so the model, for the current traversal.
    void Cull() override;

    mlVector3D GetPosition() const { return m_particle.GetPosition(); }
    mlQuaternion GetOrientation() const;
    bool HasSmoked() const { return m_smokeStarted; }
    bkAnimationActor* GetActor() const { return m_actor; }
    ovSetDepthWriteEnableSwitcher* GetDepthWriteSwitcher() const { return m_depthWriteSwitcher; }
    ovDynamicLightingDomainSwitcher* GetLightingSwitcher() const { return m_lightingSwitcher; }

private:
    bkAnimationActor* m_actor = nullptr;
    ovSetDepthWriteEnableSwitcher* m_depthWriteSwitcher = nullptr;
    plPhysicsKinematicParticle m_particle;
    ovDynamicLightingDomainSwitcher* m_lightingSwitcher = nullptr;
    bool m_smokeStarted = false;
};
