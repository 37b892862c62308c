#pragma once
// The Mech's model for tests and benchmarks: the prototype "AnimProto_Mech" with the body's boxes,
// the fulcrum, body and turret ("ROTCXN") over the two arms (upper arm, its broken copy, fore arm and
// muzzle) and the two launchers with their pods, the four knees and the four ankles 2 units out from
// the middle at the ground; the clip set "AnimSourceSet_Mech" (1.26 s leg steps, 0.5 s attacks and
// braces, a 1 s death unless left out); and the set "MechIK" with the five leg IK controllers and
// one foot aim controller, all aimed at nulls the model lacks, so that they pose nothing. A node
// named in leaveOut is not built.

#include "tests/animation/BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationAimAtNode.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <cstdio>
#include <string>

namespace ovTest
{

// A clip of a set length whose controller poses nothing and logs nothing (for benchmarks).
class QuietClip : public bkAnimationSource
{
public:
    class Controller : public bkAnimationController
    {
    public:
        using bkAnimationController::bkAnimationController;
        void Apply() override {}
    };

    QuietClip(float length, const char* name) : m_length(length) { m_name = name; }
    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return m_length; }
    const kswString& GetSourceType() const override
    {
        static const kswString s_type("QuietClip");
        return s_type;
    }
    bkAnimationSource* Clone() const override { return new QuietClip(m_length, m_name.c_str()); }
    int GetAnimatedNodeNameCount() const override { return 0; }
    kswString GetAnimatedNodeName(int) const override { return kswString(); }
    bkAnimationController* GetController(bkAnimationActor* actor) override { return new Controller(this, actor); }
    void SerialiseData(hrSerialiser&) override {}

    float m_length;
};

class MechModel
{
public:
    static constexpr float c_ankleOut = 2.0f;
    // A foot moves while its step is in its first half: from the landing time (2/15 s) that is 15
    // steps of 1/30 s, the whole carry.
    static constexpr float c_stepLength = 1.26f;

    // quiet: clips that do not log their calls.
    explicit MechModel(bool withDeath = true, std::string leaveOut = std::string(), bool quiet = false)
        : m_leaveOut(std::move(leaveOut))
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Mech");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        Box("CollGeo_Body", root, mlVector3D(-2.0f, -2.0f, 1.0f), mlVector3D(2.0f, 2.0f, 4.0f));
        Box("CollGeo_Legs", root, mlVector3D(-2.5f, -2.5f, 0.0f), mlVector3D(2.5f, 2.5f, 1.5f));
        Box("CollGeo_LArm", root, mlVector3D(0.0f, -2.0f, 3.5f), mlVector3D(2.0f, -1.0f, 4.5f));
        Box("CollGeo_RArm", root, mlVector3D(0.0f, 1.0f, 3.5f), mlVector3D(2.0f, 2.0f, 4.5f));
        Box("CollGeo_LLauncher", root, mlVector3D(-2.0f, -1.0f, 4.5f), mlVector3D(-1.0f, 0.0f, 5.5f));
        Box("CollGeo_RLauncher", root, mlVector3D(-2.0f, 0.0f, 4.5f), mlVector3D(-1.0f, 1.0f, 5.5f));
        spSceneNode* fulcrum = Node("LowerFULCRUM", root, mlVector3D(0.0f, 0.0f, 3.0f));
        spSceneNode* body = Node("Body_geo", fulcrum, mlVector3D(0.0f, 0.0f, 0.0f));
        spSceneNode* turret = Node("ROTCXN", body, mlVector3D(0.0f, 0.0f, 1.0f));
        for (int side = 0; side < 2; ++side)
        {
            const char* s = side == 0 ? "L" : "R";
            const float y = side == 0 ? -1.5f : 1.5f;
            spSceneNode* upper = Node(Name(s, "UpperArm"), turret, mlVector3D(0.0f, y, 0.0f));
            Node(Name(s, "UpperArm_geo"), upper, mlVector3D(0.0f, 0.0f, 0.0f));
            Node(Name(s, "UpperArm_Broken_geo"), upper, mlVector3D(0.0f, 0.0f, 0.0f));
            spSceneNode* fore = Node(Name(s, "ForeArm_geo"), upper, mlVector3D(1.0f, 0.0f, 0.0f));
            Node(Name(s, "FIRE_A"), fore, mlVector3D(1.0f, 0.0f, 0.0f));
            spSceneNode* launcher = Node(Name(s, "Launcher_geo"), turret, mlVector3D(-1.5f, 0.5f * y, 1.0f));
            Node(Name(s, "Pod_A"), launcher, mlVector3D(0.0f, 0.0f, 0.5f));
        }
        const struct
        {
            const char* name;
            float x;
            float y;
        } legs[] = {{"LFore", 1.0f, -1.0f}, {"RFore", 1.0f, 1.0f}, {"LHind", -1.0f, -1.0f}, {"RHind", -1.0f, 1.0f}};
        for (const auto& leg : legs)
        {
            Node(Name(leg.name, "Leg_UVC"), root,
                 mlVector3D(0.75f * c_ankleOut * leg.x, 0.75f * c_ankleOut * leg.y, 1.5f));
            Node(Name(leg.name, "Ankle"), root, mlVector3D(c_ankleOut * leg.x, c_ankleOut * leg.y, 0.0f));
        }

        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Mech");
        const struct
        {
            const char* name;
            float length;
        } clips[] = {{"FORWARD", 1.0f},    {"RAPIDGUN", 0.5f},     {"MAINGUN", 0.5f},    {"UPSHOOT", 0.5f},
                     {"RLSHOOT", 0.5f},    {"LLSHOOT", 0.5f},      {"BRACE", 0.5f},      {"UPSHOOTANTIC", 0.5f},
                     {"SHUDDER", 1.0f},    {"LLREADY", 0.5f},      {"RLREADY", 0.5f},    {"LFOREANKLE", c_stepLength},
                     {"RFOREANKLE", c_stepLength}, {"LHINDANKLE", c_stepLength}, {"RHINDANKLE", c_stepLength}};
        for (const auto& clip : clips)
            if (m_leaveOut != clip.name)
                m_set->AddAnimationSource(Clip(quiet, clip.length, clip.name));
        if (withDeath)
            m_set->AddAnimationSource(Clip(quiet, 1.0f, "DIE"));

        m_ik = new bkAnimationSourceSet;
        m_ik->SetName("MechIK");
        for (const char* name : {"LForeLeg", "LHindLeg", "RForeLeg", "RHindLeg", "MiddleHinge"})
        {
            if (m_leaveOut == name)
                continue;
            auto* ik = new bkAnimationIK;
            ik->SetName(name);
            for (int i = 0; i < bkAnimationIK::c_nodeNameCount; ++i)
                ik->SetNodeName(i, "NoSuchNull");
            m_ik->AddAnimationSource(ik);
        }
        auto* aim = new bkAnimationAimAtNode;
        aim->SetName("LFFootAimA");
        aim->SetAimNodeName("NoSuchNull");
        aim->SetTargetNodeName("NoSuchNull");
        m_ik->AddAnimationSource(aim);
    }
    ~MechModel()
    {
        delete m_ik;
        delete m_set;
        delete m_prototype;
    }
    MechModel(const MechModel&) = delete;
    MechModel& operator=(const MechModel&) = delete;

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
    bkAnimationSourceSet* m_ik = nullptr;

private:
    static bkAnimationSource* Clip(bool quiet, float length, const char* name)
    {
        if (quiet)
            return new QuietClip(length, name);
        return new bkTest::TestSource(length, name);
    }
    // The two parts joined, in a buffer the next call reuses.
    const char* Name(const char* first, const char* second)
    {
        std::snprintf(m_name, sizeof(m_name), "%s%s", first, second);
        return m_name;
    }
    spSceneNode* Node(const char* name, spSceneNode* parent, const mlVector3D& at)
    {
        if (m_leaveOut == name)
            return parent;
        spSceneNode* node = bkTest::Node(name, parent);
        node->SetPosition(at);
        return node;
    }
    void Box(const char* name, spSceneNode* parent, const mlVector3D& low, const mlVector3D& high)
    {
        if (m_leaveOut == name)
            return;
        auto* box = new plxCollisionNode("", low, high);
        box->SetName(name);
        box->SetParent(parent, spSceneNode::c_last);
    }

    std::string m_leaveOut;
    char m_name[64] = {};
};

} // namespace ovTest
