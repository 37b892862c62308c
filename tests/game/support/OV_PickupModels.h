#pragma once
// The pick-up manager's files and animation for tests: a model file per prototype and the sprite model
// in "host/pickups/", and a registered animation prototype "AnimProto_<name>" for each; the sprites'
// model and prototype hold an effect group of two sprites (the model's of radius 2; the prototype's of
// radius 1 at (0, -4, 1) and (0, 4, 1), its group's bounds 5 round its origin). A geometry maker, when
// set, gives a node hung under each prototype's root (the sprites' too), such as a mesh to draw. Each
// prototype has its source set "AnimSourceSet_<name>" with a clip "Turn" of 2 s.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/incidentals/OV_PickupManager.h"

#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace ovTest
{

class PickupModels
{
public:
    using Writer = std::function<void(const std::string& path, const std::string& bytes)>;
    using GeometryMaker = std::function<spSceneNode*(const std::string& name)>;
    // A zip archive of one entry (benchmarks, which have no test library, give their own).
    using Zipper = std::function<std::string(const std::string& entry, const std::string& bytes)>;
    static constexpr float c_spriteRadius = 1.0f;
    static const mlVector3D& SpritePosition(int index)
    {
        static const mlVector3D c_positions[2] = {mlVector3D(0.0f, -4.0f, 1.0f), mlVector3D(0.0f, 4.0f, 1.0f)};
        return c_positions[index];
    }

    ~PickupModels() { Clear(); }

    // Deletes the prototypes; before the animation manager shuts down.
    void Clear()
    {
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
        m_prototypes.clear();
        for (bkAnimationSourceSet* set : m_sets)
            delete set;
        m_sets.clear();
    }

    // Every file and prototype, without the model file of the prototype named (-1: none missing).
    void Make(const Writer& write, int missingModel = -1, const GeometryMaker& geometry = {},
              const Zipper& zip = &TestZip)
    {
        m_geometry = geometry;
        m_zip = zip;
        for (int p = 0; p < ovPickupManager::Prototype_Count; ++p)
        {
            if (p != missingModel)
                WriteModel(write, ovPickupManager::c_modelNames[p]);
            AddPrototype(ovPickupManager::c_modelNames[p]);
        }
        WriteModel(write, ovPickupManager::c_spriteModelName);
        AddPrototype(ovPickupManager::c_spriteModelName);
    }

private:
    static bool IsSprites(const std::string& name) { return name == ovPickupManager::c_spriteModelName; }
    static std::string TestZip(const std::string& entry, const std::string& bytes)
    {
        return hrTest::MakeZip({{entry, bytes}});
    }

    void WriteModel(const Writer& write, const std::string& name)
    {
        spSceneNode root;
        root.SetName(name.c_str());
        if (IsSprites(name))
        {
            auto* group = new spxEffectGroup;
            group->SetParent(&root);
            for (int i = 0; i < 2; ++i)
            {
                auto* sprite = new spxSprite;
                sprite->SetRadius(2.0f);
                group->AddEffect(sprite);
            }
        }
        // Written without the test library's checks: benchmarks make these files too.
        std::string tree(1 << 16, '\0');
        hrBinaryMemoryOutputStream stream(tree.data(), static_cast<int>(tree.size()));
        {
            hrSerialiser s(&stream);
            root.Serialise(s);
        }
        tree.resize(static_cast<size_t>(stream.Tell()));
        write("host/pickups/" + name + ".zip", m_zip(name + ".sbin", tree));
    }

    void AddPrototype(const std::string& name)
    {
        bkAnimationPrototype* prototype = bkTest::MakePrototype(("AnimProto_" + name).c_str());
        if (m_geometry)
            if (spSceneNode* node = m_geometry(name))
                node->SetParent(prototype->GetChild(0), spSceneNode::c_last);
        if (IsSprites(name))
        {
            auto* group = new spxEffectGroup;
            group->SetName("sprites");
            group->SetParent(prototype->GetChild(0));
            group->SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 5.0f));
            for (int i = 0; i < 2; ++i)
            {
                auto* sprite = new spxSprite;
                sprite->SetPosition(SpritePosition(i));
                sprite->SetRadius(c_spriteRadius);
                group->AddEffect(sprite);
            }
        }
        m_prototypes.push_back(prototype);
        bkAnimationManager::AddPrototype(prototype);
        auto* set = new bkAnimationSourceSet;
        set->SetName(("AnimSourceSet_" + name).c_str());
        set->AddAnimationSource(new TestClip("Turn", 2.0f));
        m_sets.push_back(set);
    }

    std::vector<bkAnimationPrototype*> m_prototypes;
    std::vector<bkAnimationSourceSet*> m_sets;
    GeometryMaker m_geometry;
    Zipper m_zip;
};

} // namespace ovTest
