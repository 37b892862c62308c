#pragma once
// The Dezev's figure for tests and benchmarks, built in code: "AnimProto_Dezev" (a root over the body
// box "CollGeo_body", the spine "FULCRUM" - "Stomach" - "Chest" - "Neck" - "Head" one unit apart
// upwards, the four tentacle bases "ArticWristA" to "D" on the chest each over its "TA1" - "TA2" -
// "TATOOL" chain two units apart along x, the segment "TestCylA", the cloak "CLOAK_GOD" and the
// "TOOLBOX" with the four tools, the gun tip's "FIRE_GUN" and the saw's "CollGeo_Saw"), the clip set
// "AnimSourceSet_Dezev" (every clip the body names, "ARMED" of the given length, the others 1 s
// unless said) and the IK set "DezevIK" of six IK sources aimed at nulls the figure lacks. A node or
// clip named in leaveOut is not built. The clips pose nothing. For pictures the segment and the cloak
// may be meshes the test makes (named "TestCylA" and "CLOAK_GOD"); the figure takes them.

#include "tests/game/support/OV_MechModel.h"

#include "animation/BK_AnimationIK.h"

#include <string>

namespace ovTest
{

class DezevModel
{
public:
    static constexpr float c_decloakLength = 1.0f;
    static constexpr float c_talkLength = 4.0f;
    static constexpr float c_linkLength = 2.0f;

    explicit DezevModel(float armedLength = 1.0f, std::string leaveOut = std::string(), spSceneNode* segment = nullptr,
                        spSceneNode* cloak = nullptr)
        : m_leaveOut(std::move(leaveOut))
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Dezev");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        if (m_leaveOut != "CollGeo_body")
        {
            auto* box = new plxCollisionNode("", mlVector3D(-1.0f, -1.0f, 2.0f), mlVector3D(1.0f, 1.0f, 5.0f));
            box->SetName("CollGeo_body");
            box->SetParent(root, spSceneNode::c_last);
        }
        spSceneNode* fulcrum = Node("FULCRUM", root, mlVector3D(0.0f, 0.0f, 3.0f));
        spSceneNode* stomach = Node("Stomach", fulcrum, mlVector3D(0.0f, 0.0f, 1.0f));
        spSceneNode* chest = Node("Chest", stomach, mlVector3D(0.0f, 0.0f, 1.0f));
        spSceneNode* neck = Node("Neck", chest, mlVector3D(0.0f, 0.0f, 1.0f));
        Node("Head", neck, mlVector3D(0.0f, 0.0f, 1.0f));
        for (int i = 0; i < 4; ++i)
        {
            const char letter = static_cast<char>('A' + i);
            const float y = i % 2 == 0 ? -1.0f : 1.0f;
            const float z = i < 2 ? 0.0f : -0.5f;
            spSceneNode* wrist = Node(Name("ArticWrist", letter, ""), chest, mlVector3D(0.0f, y, z));
            spSceneNode* a = Node(Name("T", letter, "1"), wrist, mlVector3D(0.0f, 0.0f, 0.0f));
            spSceneNode* b = Node(Name("T", letter, "2"), a, mlVector3D(c_linkLength, 0.0f, 0.0f));
            Node(Name("T", letter, "TOOL"), b, mlVector3D(c_linkLength, 0.0f, 0.0f));
        }
        // The figure's own segment stays where it is, out of a picture's way.
        Place(segment, "TestCylA", root, mlVector3D(-100.0f, 0.0f, 0.0f));
        Place(cloak, "CLOAK_GOD", root, mlVector3D(0.0f, 0.0f, 3.0f));
        spSceneNode* toolBox = Node("TOOLBOX", root, mlVector3D(0.0f, 0.0f, 0.0f));
        Node("Knife_geo", toolBox, mlVector3D(0.0f, 0.0f, 0.0f));
        Node("FIRE_GUN", Node("GunTip_geo", toolBox, mlVector3D(0.0f, 0.0f, 0.0f)), mlVector3D(0.5f, 0.0f, 0.0f));
        Node("CollGeo_Saw", Node("Saw_geo", toolBox, mlVector3D(0.0f, 0.0f, 0.0f)), mlVector3D(0.5f, 0.0f, 0.0f));
        Node("FIRE_TAZER", Node("Tazer_geo", toolBox, mlVector3D(0.0f, 0.0f, 0.0f)), mlVector3D(0.5f, 0.0f, 0.0f));

        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Dezev");
        for (const char* name : {"HIT", "ACCESSORYLOOP", "WEDGEATTACK", "WEDGELOOP", "DIE", "RECOVER", "POINT",
                                 "UNPOINT", "SLUMP", "HOVER"})
            Clip(name, 1.0f);
        Clip("DECLOAK", c_decloakLength);
        Clip("TALKLOOP", c_talkLength);
        Clip("ARMED", armedLength);
        for (int i = 0; i < 4; ++i)
        {
            const char letter = static_cast<char>('A' + i);
            Clip(Name("", letter, "TOOLSHOOT"), 1.0f);
            Clip(Name("", letter, "TOOLSLASH"), 1.0f);
        }
        m_ik = new bkAnimationSourceSet;
        m_ik->SetName("DezevIK");
        for (const char* name : {"TA_IK", "TB_IK", "TC_IK", "TD_IK", "leftArm", "rightArm"})
        {
            if (m_leaveOut == name)
                continue;
            auto* ik = new bkAnimationIK;
            ik->SetName(name);
            for (int i = 0; i < bkAnimationIK::c_nodeNameCount; ++i)
                ik->SetNodeName(i, "NoSuchNull");
            m_ik->AddAnimationSource(ik);
        }
    }
    ~DezevModel()
    {
        delete m_ik;
        delete m_set;
        delete m_prototype;
    }
    DezevModel(const DezevModel&) = delete;
    DezevModel& operator=(const DezevModel&) = delete;

    // The playing clips of an actor advance as the animation library's step does.
    static void StepClips(bkAnimationActor& actor, float dt) { MechModel::StepClips(actor, dt); }

private:
    // The three parts joined, in a buffer the next call reuses.
    const char* Name(const char* a, char letter, const char* c)
    {
        std::snprintf(m_name, sizeof(m_name), "%s%c%s", a, letter, c);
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
    // The test's node in the figure, or a plain one of the name.
    void Place(spSceneNode* given, const char* name, spSceneNode* parent, const mlVector3D& at)
    {
        if (given == nullptr)
        {
            Node(name, parent, at);
            return;
        }
        given->SetParent(parent, spSceneNode::c_last);
        given->SetPosition(at);
    }
    void Clip(const char* name, float length)
    {
        if (m_leaveOut != name)
            m_set->AddAnimationSource(new QuietClip(length, name));
    }

    std::string m_leaveOut;
    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
    bkAnimationSourceSet* m_ik = nullptr;
    char m_name[64] = {};
};

} // namespace ovTest
