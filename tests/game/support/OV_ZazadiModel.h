#pragma once
// The Zazadi fight's figures for tests and benchmarks, built in code: the little Zazadi
// ("AnimProto_LZ": a root over its box "CollGeo_Body", with the clips "COLOUR", "SCALE", "IDLE" and
// "FADE" in "AnimSourceSet_LZ"); the wall battery ("AnimProto_segment": its box "CollGeo_battery" and
// "FirePoint_battery" out at the wall on +x, the clips "reveal", "shieldopen" and "busted"), its
// explosion ("AnimProto_battexplode", "battexp") and the main battery ("AnimProto_bigbatt", "openup").
// The Zazadi itself ("AnimProto_Zazadi"): a root over "Chest" at height 3 with its box "CollGeo_Body",
// the fire nodes "FIRE_T4".."FIRE_T7", an effect group of a reddish and a bluish sprite and a mesh
// surface, and "Tail" two below it with a group of one sprite whose red and blue are equal; any extra
// sprites and meshes asked for hang under the root in one group and as surfaces. Its clips are
// "IDLE", "SHOOT", "SHOOT1234", "BIGSHOOT", "BLINK", "HIT", "DIE", "FADE" and "CONTROLS".
// A node named in leaveOut is not built.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_MechModel.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_MeshSurface.h"

#include <string>
#include <utility>
#include <vector>

namespace ovTest
{

class ZazadiModel
{
public:
    static constexpr float c_fadeLength = 1.0f;
    static constexpr float c_clipLength = 2.0f;
    static constexpr float c_wallX = 24.0f;
    static constexpr float c_chestZ = 3.0f;
    static constexpr float c_bigShootLength = 3.0f;
    static constexpr float c_sprite = 0.5f;

    explicit ZazadiModel(std::string leaveOut = std::string(), int extraEffects = 0, int extraMeshes = 0)
        : m_leaveOut(std::move(leaveOut))
    {
        BuildZazadi(extraEffects, extraMeshes);
        BuildLittleZazadi();
        BuildBatteries();
    }
    ~ZazadiModel()
    {
        for (bkAnimationSourceSet* set : m_sets)
            delete set;
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
    }
    ZazadiModel(const ZazadiModel&) = delete;
    ZazadiModel& operator=(const ZazadiModel&) = delete;

    // The playing clips of an actor advance as the animation library's step does.
    static void StepClips(bkAnimationActor& actor, float dt) { MechModel::StepClips(actor, dt); }

protected:
    static spxSprite* Sprite(spxEffectGroup* group, const spColor& colour)
    {
        auto* sprite = new spxSprite;
        sprite->SetColor(colour);
        sprite->SetRadius(c_sprite);
        group->AddEffect(sprite);
        return sprite;
    }
    spxEffectGroup* Group(const char* name, spSceneNode* parent)
    {
        auto* group = new spxEffectGroup;
        group->SetName(name);
        group->SetParent(parent, spSceneNode::c_last);
        return group;
    }
    void BuildZazadi(int extraEffects, int extraMeshes)
    {
        spSceneNode* root = bkTest::Node("root", Prototype("AnimProto_Zazadi"));
        spSceneNode* chest = Node("Chest", root, mlVector3D(0.0f, 0.0f, c_chestZ));
        Box("CollGeo_Body", chest, mlVector3DZero, mlVector3D(1.0f, 1.0f, 1.5f));
        const char* const fires[4] = {"FIRE_T4", "FIRE_T5", "FIRE_T6", "FIRE_T7"};
        for (int i = 0; i < 4; ++i)
            Node(fires[i], chest, mlVector3D(1.0f, i < 2 ? 0.5f : -0.5f, i % 2 == 0 ? 0.5f : -0.5f));
        spxEffectGroup* glow = Group("EffectGroup_chest", chest);
        Sprite(glow, spColor(0.8f, 0.1f, 0.2f, 1.0f));
        Sprite(glow, spColor(0.2f, 0.3f, 0.9f, 1.0f));
        auto* skin = new spMeshSurface;
        skin->SetName("skin");
        skin->SetParent(chest, spSceneNode::c_last);
        spSceneNode* tail = Node("Tail", chest, mlVector3D(0.0f, 0.0f, -2.0f));
        Sprite(Group("EffectGroup_tail", tail), spColor(0.5f, 0.5f, 0.5f, 1.0f));
        if (extraEffects > 0)
        {
            spxEffectGroup* extra = Group("EffectGroup_extra", root);
            for (int i = 0; i < extraEffects; ++i)
                Sprite(extra, spColor(0.1f, 0.1f, 0.7f, 1.0f));
        }
        for (int i = 0; i < extraMeshes; ++i)
        {
            auto* mesh = new spMeshSurface;
            mesh->SetParent(root, spSceneNode::c_last);
        }
        bkAnimationSourceSet* clips = Set("AnimSourceSet_Zazadi");
        for (const char* name : {"IDLE", "SHOOT", "SHOOT1234", "BLINK", "HIT", "DIE", "FADE", "CONTROLS"})
            Clip(clips, name, c_clipLength);
        Clip(clips, "BIGSHOOT", c_bigShootLength);
    }
    void BuildLittleZazadi()
    {
        spSceneNode* root = bkTest::Node("root", Prototype("AnimProto_LZ"));
        Box("CollGeo_Body", root, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.5f, 0.5f, 0.5f));
        bkAnimationSourceSet* clips = Set("AnimSourceSet_LZ");
        for (const char* name : {"COLOUR", "SCALE", "IDLE"})
            Clip(clips, name, c_clipLength);
        Clip(clips, "FADE", c_fadeLength);
    }

    void BuildBatteries()
    {
        spSceneNode* segment = bkTest::Node("root", Prototype("AnimProto_segment"));
        Box("CollGeo_battery", segment, mlVector3D(c_wallX, 0.0f, 2.0f), mlVector3D(0.5f, 1.0f, 2.0f));
        Node("FirePoint_battery", segment, mlVector3D(c_wallX - 1.0f, 0.0f, 3.0f));
        bkAnimationSourceSet* clips = Set("AnimSourceSet_segment");
        for (const char* name : {"reveal", "shieldopen", "busted"})
            Clip(clips, name, 1.0f);
        Node("flash", bkTest::Node("root", Prototype("AnimProto_battexplode")), mlVector3DZero);
        Clip(Set("AnimSourceSet_battexplode"), "battexp", 1.0f);
        Node("lid", bkTest::Node("root", Prototype("AnimProto_bigbatt")), mlVector3D(0.0f, 0.0f, 8.0f));
        Clip(Set("AnimSourceSet_bigbatt"), "openup", 1.0f);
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
};

} // namespace ovTest
