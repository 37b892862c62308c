#pragma once
// The blue Zoror's model for tests and benchmarks: the prototype "AnimProto_BlueZoror" (a root over
// the collision box "CollGeo_Body", the bomb "Bomb_geo" one unit up and the explosion's muzzle "God"
// on it) and the source set "AnimSourceSet_BlueZoror" with the clips "RUN" (0.6 s), "DIE" (1 s) and
// "WAIT" (1.5 s). The bomb is a plain node unless the maker hands a mesh for it. Both are registered
// with the animation library while the model lives.

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/nodes/PL_CollisionNode.h"

namespace ovTest
{

class ZororModel
{
public:
    static constexpr float c_runLength = 0.6f;
    static constexpr float c_dieLength = 1.0f;
    static constexpr float c_waitLength = 1.5f;
    // Where the bomb hangs in the model.
    static constexpr float c_bombHeight = 1.0f;

    // The bomb node (null: a plain node) becomes the model's; withBomb false leaves it out.
    explicit ZororModel(spSceneNode* bomb = nullptr, bool withBomb = true)
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_BlueZoror");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* collision = new plxCollisionNode("", mlVector3D(0.0f, 0.0f, 0.5f), 0.5f);
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        if (withBomb)
        {
            if (bomb == nullptr)
                bomb = new spSceneNode;
            bomb->SetName("Bomb_geo");
            bomb->SetParent(root, spSceneNode::c_last);
            bomb->SetPosition(mlVector3D(0.0f, 0.0f, c_bombHeight));
            bkTest::Node("God", bomb);
        }
        else
            bkTest::Node("God", root);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_BlueZoror");
        m_set->AddAnimationSource(new bkTest::TestSource(c_runLength, "RUN"));
        m_set->AddAnimationSource(new bkTest::TestSource(c_dieLength, "DIE"));
        m_set->AddAnimationSource(new bkTest::TestSource(c_waitLength, "WAIT"));
    }
    ~ZororModel()
    {
        delete m_set;
        delete m_prototype;
    }
    ZororModel(const ZororModel&) = delete;
    ZororModel& operator=(const ZororModel&) = delete;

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
