#pragma once
// The Skrag's model for tests and benchmarks: the prototype "AnimProto_Skrag" (a root over the
// collision box "CollGeo_Body", the claw's box "CollGeo_MeleeWeapon" unless left out, and the spin
// node "ROTCXN") and the source set "AnimSourceSet_Skrag" with the clips "WALK" (0.5 s), "SPAWN"
// (1 s), "LEAP" (1 s), "SPINOUT" (0.4 s), "BOUNCE" (0.3 s) and "LAND" (0.4 s). Both are registered
// with the animation library while the model lives.

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/nodes/PL_CollisionNode.h"

namespace ovTest
{

class SkragModel
{
public:
    explicit SkragModel(bool withClaw = true)
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Skrag");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* collision = new plxCollisionNode("", mlVector3D(-0.3f, -0.2f, 0.0f), mlVector3D(0.3f, 0.2f, 0.8f));
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        if (withClaw)
        {
            auto* claw = new plxCollisionNode("", mlVector3D(0.3f, -0.1f, 0.3f), mlVector3D(0.5f, 0.1f, 0.5f));
            claw->SetName("CollGeo_MeleeWeapon");
            claw->SetParent(root, spSceneNode::c_last);
        }
        bkTest::Node("ROTCXN", root);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Skrag");
        const struct
        {
            const char* name;
            float length;
        } clips[] = {{"WALK", 0.5f}, {"SPAWN", 1.0f}, {"LEAP", 1.0f},
                     {"SPINOUT", 0.4f}, {"BOUNCE", 0.3f}, {"LAND", 0.4f}};
        for (const auto& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.length, clip.name));
    }
    ~SkragModel()
    {
        delete m_set;
        delete m_prototype;
    }
    SkragModel(const SkragModel&) = delete;
    SkragModel& operator=(const SkragModel&) = delete;

    // The playing clips of the model advance as the animation library's step does.
    static void StepClips(bkAnimationActor& actor, float dt)
    {
        for (int i = 0; i < actor.GetControllerCount(); ++i)
        {
            bkAnimationController* controller = actor.GetController(i);
            if (controller->IsPlaying() && !controller->IsPaused())
                controller->Update(dt);
        }
    }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

} // namespace ovTest
