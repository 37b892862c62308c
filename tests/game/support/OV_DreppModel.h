#pragma once
// The Drepp's model for tests and benchmarks: the prototype "AnimProto_Drepp" (a root over the
// collision sphere "CollGeo_Body" and the body "Drepp", which carries the pivot "Fulcrum" and the
// bazooka's muzzle "FIRE") and the source set "AnimSourceSet_Drepp" with the clips "FLY" (1 s),
// "LAUNCH" (1.17 s), "LAND" (1.43 s), "SHOOT2" (0.5 s), "SHOOT" (1 s), "LSIDESTEP" and "RSIDESTEP"
// (1.2 s), "HIT" (0.5 s) and "DIE" (1 s). Both are registered with the animation library while the
// model lives.

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/nodes/PL_CollisionNode.h"

namespace ovTest
{

class DreppModel
{
public:
    static constexpr float c_launchLength = 1.17f;
    static constexpr float c_landLength = 1.43f;
    static constexpr float c_hoverShotLength = 0.5f;
    static constexpr float c_groundShotLength = 1.0f;

    DreppModel()
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Drepp");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* collision = new plxCollisionNode("", mlVector3D(0.0f, 0.0f, 1.0f), 0.6f);
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        spSceneNode* body = bkTest::Node("Drepp", root);
        body->SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
        bkTest::Node("Fulcrum", body);
        bkTest::Node("FIRE", body)->SetPosition(mlVector3D(0.5f, 0.0f, 0.2f));
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Drepp");
        const struct
        {
            const char* name;
            float length;
        } clips[] = {{"FLY", 1.0f},
                     {"LAUNCH", c_launchLength},
                     {"LAND", c_landLength},
                     {"SHOOT2", c_hoverShotLength},
                     {"SHOOT", c_groundShotLength},
                     {"LSIDESTEP", 1.2f},
                     {"RSIDESTEP", 1.2f},
                     {"HIT", 0.5f},
                     {"DIE", 1.0f}};
        for (const auto& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.length, clip.name));
    }
    ~DreppModel()
    {
        delete m_set;
        delete m_prototype;
    }
    DreppModel(const DreppModel&) = delete;
    DreppModel& operator=(const DreppModel&) = delete;

    // The playing clips of the model advance as the animation library's step does.
    static void StepClips(bkAnimationActor& actor, float dt)
    {
        for (int i = 0; i < actor.GetControllerCount(); ++i)
        {
            bkAnimationController* controller = actor.GetController(i);
            if (controller->IsPlaying())
                controller->Update(dt);
        }
    }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

} // namespace ovTest
