#pragma once
// The Queen's figures for tests and benchmarks, built in code: "AnimProto_Queen" (a root over "GOD",
// which carries the nine boxes, the neck and head with the face, "FIRE", the hands, the arm magnets
// and the three tentacle locks) with the clip set "AnimSourceSet_Queen" and the arm IK set "QueenIK"
// (aimed at nulls the figure lacks); "AnimProto_Tentacle" (its box, "FIRE", "MAINCYCLE" 3 s and
// "FLING" 2 s) and "AnimProto_Helicopter" (two rotors, "CIRCLE" 10 s). A node named in leaveOut is
// not built. The clips pose nothing.

#include "tests/game/support/OV_MechModel.h"

#include "animation/BK_AnimationIK.h"

#include <string>
#include <vector>

namespace ovTest
{

class QueenModel
{
public:
    // The lengths of the clips the fight waits on, in clip seconds.
    static constexpr float c_roarLength = 2.0f;
    static constexpr float c_rotateLength = 1.0f;
    static constexpr float c_swipeLength = 1.5f;
    static constexpr float c_clipLength = 1.0f;
    // Where the mouth box's middle sits in the figure.
    static constexpr float c_mouthX = 8.0f;
    static constexpr float c_mouthZ = 20.0f;

    explicit QueenModel(std::string leaveOut = std::string()) : m_leaveOut(std::move(leaveOut))
    {
        BuildQueen();
        BuildTentacle();
        BuildHelicopter();
    }
    ~QueenModel()
    {
        for (bkAnimationSourceSet* set : m_sets)
            delete set;
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
    }
    QueenModel(const QueenModel&) = delete;
    QueenModel& operator=(const QueenModel&) = delete;

    // The playing clips of an actor advance as the animation library's step does.
    static void StepClips(bkAnimationActor& actor, float dt) { MechModel::StepClips(actor, dt); }

private:
    void BuildQueen()
    {
        bkAnimationPrototype* prototype = Prototype("AnimProto_Queen");
        spSceneNode* root = bkTest::Node("root", prototype);
        spSceneNode* god = Node("GOD", root, mlVector3D(0.0f, 0.0f, 0.0f));
        spSceneNode* neck = Node("Neck", god, mlVector3D(0.0f, 0.0f, 15.0f));
        spSceneNode* head = Node("Head", neck, mlVector3D(0.0f, 0.0f, 3.0f));
        Node("Head_geo", head, mlVector3D(0.0f, 0.0f, 0.0f));
        Node("FIRE", head, mlVector3D(c_mouthX, 0.0f, 2.0f));
        Box("CollGeo_Head", head, mlVector3D(0.0f, 0.0f, 3.5f), mlVector3D(2.0f, 2.0f, 1.5f));
        Box("CollGeo_LJaw", head, mlVector3D(4.0f, -2.0f, 1.0f), mlVector3D(2.0f, 1.0f, 1.0f));
        Box("CollGeo_RJaw", head, mlVector3D(4.0f, 2.0f, 1.0f), mlVector3D(2.0f, 1.0f, 1.0f));
        Box("CollGeo_Mouth", god, mlVector3D(c_mouthX, 0.0f, c_mouthZ), mlVector3D(1.0f, 1.0f, 1.0f));
        Box("CollGeo_Stomach", god, mlVector3D(0.0f, 0.0f, 8.0f), mlVector3D(4.0f, 4.0f, 4.0f));
        for (int side = 0; side < 2; ++side)
        {
            const float y = side == 0 ? -8.0f : 8.0f;
            const char* s = side == 0 ? "L" : "R";
            spSceneNode* hand = Node(side == 0 ? "TOPLHand" : "TOPRHand", god, mlVector3D(6.0f, y, 14.0f));
            Box(Name("CollGeo_", s, "Fist"), hand, mlVector3D(1.0f, 0.0f, 0.0f),
                mlVector3D(1.0f, 1.0f, 1.0f));
            Box(Name("CollGeo_", s, "Wrist"), hand, mlVector3D(-2.0f, 0.0f, 0.0f),
                mlVector3D(1.0f, 1.0f, 1.0f));
            Node(Name("TOP", s, "WRISTMAGNET"), god, mlVector3D(8.0f, y, 14.0f));
            Node(Name("TOP", s, "ELBOWMAGNET"), god, mlVector3D(2.0f, y, 18.0f));
        }
        Node("TENTACLEA_LOCK", god, mlVector3D(-3.0f, -5.0f, 6.0f));
        Node("TENTACLEB_LOCK", god, mlVector3D(-5.0f, 0.0f, 6.0f));
        Node("TENTACLEC_LOCK", god, mlVector3D(-3.0f, 5.0f, 6.0f));

        bkAnimationSourceSet* clips = Set("AnimSourceSet_Queen");
        for (const char* name :
             {"REVEAL",      "LOWER",      "ROARCHANGE",  "BREATHE",      "BLINK",         "TWIST",
              "LOWTWIST",    "BROADSIDE",  "SNATCH",      "SLAP",         "CLUBL",         "CLUBR",
              "BITE",        "SWAY",       "TINYFACEHIT", "SMALLFACEHIT", "SMALLFACEHIT2", "BIGFACEHIT",
              "BIGFACEHIT2", "SMLHANDHIT", "BIGLHANDHIT", "SMRHANDHIT",   "BIGRHANDHIT",   "EYECOLOUR",
              "LOWSWAY",     "SLIPL",      "RECOVERL"})
            Clip(clips, name, c_clipLength);
        for (const char* name : {"CWROTATE", "CCWROTATE", "LOWCWROTATE", "LOWCCWROTATE"})
            Clip(clips, name, c_rotateLength);
        Clip(clips, "ROAR", c_roarLength);
        Clip(clips, "LSWIPE", c_swipeLength);
        Clip(clips, "RSWIPE", c_swipeLength);

        bkAnimationSourceSet* ik = Set("QueenIK");
        for (const char* name : {"topleftArm", "toprightArm"})
        {
            auto* arm = new bkAnimationIK;
            arm->SetName(name);
            for (int i = 0; i < bkAnimationIK::c_nodeNameCount; ++i)
                arm->SetNodeName(i, "NoSuchNull");
            ik->AddAnimationSource(arm);
        }
    }
    void BuildTentacle()
    {
        spSceneNode* root = bkTest::Node("root", Prototype("AnimProto_Tentacle"));
        Box("CollGeo_Body", root, mlVector3D(0.0f, 0.0f, 2.0f), mlVector3D(0.5f, 0.5f, 2.0f));
        Node("FIRE", root, mlVector3D(0.0f, 0.0f, 4.0f));
        bkAnimationSourceSet* clips = Set("AnimSourceSet_Tentacle");
        for (const char* name : {"HITSEQ", "SHOOTA", "FLINGB", "IDLEA", "IDLEB", "BUSTED"})
            Clip(clips, name, 1.0f);
        Clip(clips, "MAINCYCLE", 3.0f);
        Clip(clips, "FLING", 2.0f);
    }
    void BuildHelicopter()
    {
        spSceneNode* root = bkTest::Node("root", Prototype("AnimProto_Helicopter"));
        Node("main_rotor", root, mlVector3D(0.0f, 0.0f, 2.0f));
        Node("rear_rotor", root, mlVector3D(-4.0f, 0.0f, 1.0f));
        Clip(Set("AnimSourceSet_Helicopter"), "CIRCLE", 10.0f);
    }

    bkAnimationPrototype* Prototype(const char* name)
    {
        auto* prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        prototype->SetName(name);
        m_prototypes.push_back(prototype);
        return prototype;
    }
    bkAnimationSourceSet* Set(const char* name)
    {
        auto* set = new bkAnimationSourceSet;
        set->SetName(name);
        m_sets.push_back(set);
        return set;
    }
    static void Clip(bkAnimationSourceSet* set, const char* name, float length)
    {
        set->AddAnimationSource(new QuietClip(length, name));
    }
    // The three parts joined, in a buffer the next call reuses.
    const char* Name(const char* a, const char* b, const char* c)
    {
        std::snprintf(m_name, sizeof(m_name), "%s%s%s", a, b, c);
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
    // A box of the half size about its node at the point.
    void Box(const char* name, spSceneNode* parent, const mlVector3D& at, const mlVector3D& half)
    {
        if (m_leaveOut == name)
            return;
        auto* box = new plxCollisionNode("", half * -1.0f, half);
        box->SetName(name);
        box->SetPosition(at);
        box->SetParent(parent, spSceneNode::c_last);
    }

    std::string m_leaveOut;
    std::vector<bkAnimationPrototype*> m_prototypes;
    std::vector<bkAnimationSourceSet*> m_sets;
    char m_name[64] = {};
};

} // namespace ovTest
