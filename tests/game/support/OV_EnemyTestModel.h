#pragma once
// A regular enemy's model for tests and benchmarks: the prototype "AnimProto_<kind>" (a root over the
// collision sphere "CollGeo_Body" and the named nodes, each under its parent or the root) and the
// source set "AnimSourceSet_<kind>" of the named clips. Both are registered with the animation
// library while the model lives.

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <initializer_list>
#include <string>

namespace ovTest
{

class EnemyTestModel
{
public:
    struct Node
    {
        const char* m_name;
        const char* m_parent; // null: the root
        mlVector3D m_at;
    };
    struct Clip
    {
        const char* m_name;
        float m_length;
    };

    EnemyTestModel(const char* kind, std::initializer_list<Node> nodes, std::initializer_list<Clip> clips)
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName(("AnimProto_" + std::string(kind)).c_str());
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* collision = new plxCollisionNode("", mlVector3D(0.0f, 0.0f, 1.0f), 0.6f);
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        for (const Node& node : nodes)
        {
            spSceneNode* parent = node.m_parent != nullptr ? root->FindNode(node.m_parent) : root;
            bkTest::Node(node.m_name, parent != nullptr ? parent : root)->SetPosition(node.m_at);
        }
        m_set = new bkAnimationSourceSet;
        m_set->SetName(("AnimSourceSet_" + std::string(kind)).c_str());
        for (const Clip& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.m_length, clip.m_name));
    }
    ~EnemyTestModel()
    {
        delete m_set;
        delete m_prototype;
    }
    EnemyTestModel(const EnemyTestModel&) = delete;
    EnemyTestModel& operator=(const EnemyTestModel&) = delete;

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

// The Enthoran's: the body "Enthoran" with its pivot "FULCRUM" and the gun's muzzle "FIRE"; the clips
// "FLY" (1 s), "SHOOT" (0.5 s) and "HIT-DIE" (1 s).
inline EnemyTestModel* NewEnthoranModel()
{
    return new EnemyTestModel("Enthoran",
                              {{"Enthoran", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                               {"FULCRUM", "Enthoran", mlVector3D(0.0f, 0.0f, 0.0f)},
                               {"FIRE", "Enthoran", mlVector3D(0.5f, 0.0f, 0.0f)}},
                              {{"FLY", 1.0f}, {"SHOOT", 0.5f}, {"HIT-DIE", 1.0f}});
}

// The Kelortian's: the saucer "Kelortian" with its pivot "Fulcrum" and the bomb's muzzle "FIRE"; the
// clips "HOVER" (1 s), "SHOOT" (0.5 s) and "DIE" (1 s).
inline EnemyTestModel* NewKelortianModel()
{
    return new EnemyTestModel("Kelortian",
                              {{"Kelortian", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                               {"Fulcrum", "Kelortian", mlVector3D(0.0f, 0.0f, 0.0f)},
                               {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, -0.2f)}},
                              {{"HOVER", 1.0f}, {"SHOOT", 0.5f}, {"DIE", 1.0f}});
}

// The Brainoid's: the pivot "Fulcrum" and the muzzles "FIRE_L" and "FIRE_R"; the clips of its three
// shootings (1 s each), its walks, idles, steps, crouch, alert, hit and death.
inline EnemyTestModel* NewBrainoidModel()
{
    return new EnemyTestModel("Brainoid",
                              {{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                               {"FIRE_L", "Fulcrum", mlVector3D(0.4f, 0.3f, 0.0f)},
                               {"FIRE_R", "Fulcrum", mlVector3D(0.4f, -0.3f, 0.0f)}},
                              {{"LSHOOT", 1.0f},
                               {"BOTHSHOOT", 1.0f},
                               {"RSHOOT", 1.0f},
                               {"WALK", 0.6f},
                               {"PATROL", 1.2f},
                               {"PATROLNEUTRAL", 1.0f},
                               {"WAIT", 1.0f},
                               {"AMBUSH", 0.8f},
                               {"LSIDESTEP", 0.8f},
                               {"RSIDESTEP", 0.8f},
                               {"ALERT", 0.6f},
                               {"HIT", 0.5f},
                               {"DIE", 1.0f}});
}

} // namespace ovTest
