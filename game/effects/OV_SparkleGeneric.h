#pragma once
// Generic model sparkles, lent by model identifier. A model, loaded once per identifier through the
// model archive, is the source of an animation prototype's name and its source set's; each sparkle
// over it instances the prototype as an animation actor under its node, plays the actor's animation
// once when lent and switches itself off when the animation has finished.

#include "game/effects/OV_SparkleBase.h"
#include "game/effects/OV_SparkleManager.h"

#include "support/KSW_String.h"

class bkAnimationActor;
class bkAnimationController;

// The first node of the tree (pre-order, from the root itself) whose name begins with "AnimProto_"
// (letter case aside): its name, and "AnimSourceSet" followed by that name from its first underscore
// on. False, both left alone, when there is none.
bool ovFindPrototypeAndSourceSetName(spSceneNode& root, kswString& prototypeName, kswString& sourceSetName);

class ovSparkleGenericModel
{
public:
    // Loads the model by the identifier's directory and name, drawn additively.
    explicit ovSparkleGenericModel(const ovSparkleIdentifier& identifier);
    // Gives the model back to the archive.
    ~ovSparkleGenericModel();

    ovSparkleGenericModel(const ovSparkleGenericModel&) = delete;
    ovSparkleGenericModel& operator=(const ovSparkleGenericModel&) = delete;

    // Takes the prototype's effects off the engine effect manager's update set.
    void KillPrototypeEffects();
    // A new actor of the model's animation prototype with its source set registered, and the
    // controller of the animation named like the model (else the first); nulls without them.
    void CreateActorAndController(bkAnimationActor*& actor, bkAnimationController*& controller) const;

    const ovSparkleIdentifier& GetIdentifier() const { return m_identifier; }
    spSceneNode* GetPrototype() const { return m_prototype; }

private:
    ovSparkleIdentifier m_identifier;
    spSceneNode* m_prototype = nullptr;
};

class ovSparkleGeneric : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovSparkleGeneric)

public:
    // Parked: the actor under the node and suspended, the controller set to play once.
    ovSparkleGeneric(ovSparkleManager* manager, ovSparkleGenericModel& model);
    ~ovSparkleGeneric() override;

    ovSparkleGeneric(const ovSparkleGeneric&) = delete;
    ovSparkleGeneric& operator=(const ovSparkleGeneric&) = delete;

    // The scene update does not descend into the sparkle: the animation manager drives the actor.
    void Update() override {}
    // Off once the animation has finished; without a controller at its first update.
    void UpdateSparkle(float dt) override;
    // On: the animation from time 0, playing, the actor running. Off: stopped and suspended.
    void SetActive(bool on) override;

    const ovSparkleIdentifier& GetIdentifier() const { return m_identifier; }
    bkAnimationActor* GetActor() const { return m_actor; }
    bkAnimationController* GetController() const { return m_controller; }

private:
    bkAnimationActor* m_actor = nullptr;
    bkAnimationController* m_controller = nullptr;
    ovSparkleIdentifier m_identifier;
};
