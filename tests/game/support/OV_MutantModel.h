#pragma once
// The Mutant's figures for tests and benchmarks, built in code: "AnimProto_Mutant" (a root over
// "FULCRUM", which carries "Head" with its box "CollGeo_Head" and "FIRE", the five eyeballs with their
// "EyeRay" nodes and the eight chips) with the clip set "AnimSourceSet_Mutant" (the fight's fourteen
// clips, "EYEA".."EYEE" and "EYERAYA".."EYERAYE") and "MutantIK" (the five eye aims); the front ice,
// the three doors and the tracer. The tunnel's models are handed out as scene files: "Tunnel_1".."Tunnel_11"
// (the last two with their tank boxes), "Arch",
// "frontice", "maindoor", "horizdoor" and "sidedoor". A node named in leaveOut is not built.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_MechModel.h"

#include "animation/BK_AnimationAimAtNode.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ovTest
{

class MutantModel
{
public:
    // Clip lengths in clip seconds.
    static constexpr float c_revealLength = 7.0f;
    static constexpr float c_crawlLength = 4.0f;
    static constexpr float c_spitLength = 3.0f;
    static constexpr float c_dieLength = 2.0f;
    static constexpr float c_eyeLength = 1.0f;
    static constexpr float c_clipLength = 1.0f;
    // Where the head box sits in the figure.
    static constexpr float c_headZ = 6.0f;

    explicit MutantModel(std::string leaveOut = std::string()) : m_leaveOut(std::move(leaveOut))
    {
        BuildMutant();
        BuildScenery();
    }
    ~MutantModel()
    {
        for (bkAnimationSourceSet* set : m_sets)
            delete set;
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
    }
    MutantModel(const MutantModel&) = delete;
    MutantModel& operator=(const MutantModel&) = delete;

    using Writer = std::function<void(const std::string& name, const std::string& sceneFile)>;

    // The tunnel's models, each handed to the writer by name with the bytes of its scene file; the
    // writer puts it as "<name>.sbin" into "animation/tunnel/<name>.zip" of the host folder.
    void WriteTunnel(const Writer& folder) const
    {
        for (int i = 1; i <= 11; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "Tunnel_%d", i);
            spSceneNode root;
            root.SetName(name);
            bkTest::Node("floor", &root);
            if (i == 10 || i == 11)
            {
                const char* box = i == 10 ? "CollGeo_LeftTank" : "CollGeo_RightTank";
                if (m_leaveOut != box)
                {
                    auto* tank = new plxCollisionNode("", mlVector3D(-1.0f, -1.0f, -1.0f), mlVector3D(1.0f, 1.0f, 1.0f));
                    tank->SetName(box);
                    tank->SetPosition(mlVector3D(0.0f, i == 10 ? 4.0f : -4.0f, 1.0f));
                    tank->SetParent(&root, spSceneNode::c_last);
                }
            }
            WriteModel(folder, root, name);
        }
        for (const char* name : {"Arch", "frontice", "maindoor", "horizdoor", "sidedoor"})
        {
            spSceneNode root;
            root.SetName(name);
            bkTest::Node("shape", &root);
            WriteModel(folder, root, name);
        }
    }

    // The playing clips of an actor advance as the animation library's step does.
    static void StepClips(bkAnimationActor& actor, float dt) { MechModel::StepClips(actor, dt); }

private:
    static void WriteModel(const Writer& folder, spSceneNode& root, const std::string& name)
    {
        std::string tree(1 << 14, '\0');
        hrBinaryMemoryOutputStream stream(tree.data(), static_cast<int>(tree.size()));
        {
            hrSerialiser s(&stream);
            root.Serialise(s);
        }
        tree.resize(static_cast<size_t>(stream.Tell()));
        folder(name, tree);
    }

    void BuildMutant()
    {
        bkAnimationPrototype* prototype = Prototype("AnimProto_Mutant");
        spSceneNode* root = bkTest::Node("root", prototype);
        spSceneNode* fulcrum = Node("FULCRUM", root, mlVector3D(0.0f, 0.0f, 0.0f));
        spSceneNode* head = Node("Head", fulcrum, mlVector3D(0.0f, 0.0f, c_headZ));
        Box("CollGeo_Head", head, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(2.0f, 2.0f, 2.0f));
        Node("FIRE", head, mlVector3D(-2.0f, 0.0f, -1.0f));
        const char* const letters[5] = {"A", "B", "C", "D", "E"};
        for (int i = 0; i < 5; ++i)
        {
            spSceneNode* eye = Node(Name("EYEBALL", letters[i]), head, mlVector3D(-1.5f, -2.0f + i, 1.0f));
            Node(Name("EyeRay", letters[i]), eye, mlVector3D(0.0f, 0.0f, 0.0f));
        }
        for (const char* chip : {"BchipA", "BchipB", "BchipC", "CchipA", "CchipB", "DchipA", "DchipB", "DchipC"})
            Node(chip, fulcrum, mlVector3D(0.0f, 0.0f, 2.0f));

        bkAnimationSourceSet* clips = Set("AnimSourceSet_Mutant");
        for (const char* name : {"LUNGE", "COMPOUNDROARA", "COMPOUNDROARB", "HURTR", "HURTL", "SHAKE",
                                 "COMPOUNDROARC", "BREATHE", "TURNR"})
            Clip(clips, name, c_clipLength);
        Clip(clips, "REVEAL", c_revealLength);
        Clip(clips, "CRAWL", c_crawlLength);
        Clip(clips, "SPIT", c_spitLength);
        Clip(clips, "DIE", c_dieLength);
        Clip(clips, "REAPPEAR", 5.0f);
        for (const char* letter : letters)
        {
            Clip(clips, Name("EYE", letter), c_eyeLength);
            Clip(clips, Name("EYERAY", letter), c_eyeLength);
        }
        bkAnimationSourceSet* ik = Set("MutantIK");
        for (const char* letter : letters)
        {
            auto* aim = new bkAnimationAimAtNode;
            aim->SetName(Name("aimEye", letter));
            aim->SetAimNodeName(Name("EYEBALL", letter));
            aim->SetTargetNodeName("NULL");
            ik->AddAnimationSource(aim);
        }
    }

    void BuildScenery()
    {
        const struct
        {
            const char* prototype;
            const char* set;
            std::vector<const char*> clips;
        } scenery[] = {{"AnimProto_Frontice", "AnimSourceSet_Frontice", {"DOORS"}},
                       {"AnimProto_maindoor", "AnimSourceSet_maindoor", {"close", "break"}},
                       {"AnimProto_horizdoor", "AnimSourceSet_horizdoor", {"close", "break"}},
                       {"AnimProto_sidedoor", "AnimSourceSet_sidedoor", {"open"}},
                       {"AnimProto_Tracer", "AnimSourceSet_Tracer", {"Fig8"}}};
        for (const auto& s : scenery)
        {
            spSceneNode* root = bkTest::Node("root", Prototype(s.prototype));
            Node(s.prototype == std::string("AnimProto_Tracer") ? "Tracer" : "panel", root, mlVector3D(0.0f, 0.0f, 1.0f));
            bkAnimationSourceSet* set = Set(s.set);
            for (const char* clip : s.clips)
                Clip(set, clip, c_clipLength);
        }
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
    // The two parts joined, in a buffer the next call reuses.
    const char* Name(const char* a, const char* b)
    {
        std::snprintf(m_name, sizeof(m_name), "%s%s", a, b);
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
