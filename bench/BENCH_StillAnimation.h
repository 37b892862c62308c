/*
 * Supplies an animation for actors that need one playing but whose pose must stay as it is. The
 * source reports a length of one second and no animated nodes, and the controller it makes for an
 * actor has an empty Apply.
 */
#pragma once
// For benchmarks that play animations on test-made actors: an animation one second long that moves
// nothing.

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSource.h"

class benchStillController : public bkAnimationController
{
public:
    using bkAnimationController::bkAnimationController;
    void Apply() override {}
};

class benchStillSource : public bkAnimationSource
{
public:
    explicit benchStillSource(const char* name) { m_name = name; }
    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return 1.0f; }
    const kswString& GetSourceType() const override
    {
        // Static, because the method returns a reference that has to outlive the call.
        static const kswString s_type("StillSource");
        return s_type;
    }
    bkAnimationSource* Clone() const override { return new benchStillSource(m_name.c_str()); }
    int GetAnimatedNodeNameCount() const override { return 0; }
    kswString GetAnimatedNodeName(int) const override { return kswString(); }
    bkAnimationController* GetController(bkAnimationActor* actor) override
    {
        return new benchStillController(this, actor);
    }
    void SerialiseData(hrSerialiser&) override {}
};
