#pragma once
// The pick-up manager's files and animation for tests: a model file per prototype and the sprite model
// in "host/pickups/", and a registered animation prototype "AnimProto_<name>" for each; the sprites'
// model and prototype hold an effect group of two sprites (the model's of radius 2).

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/files/HR_SerialiserFixture.h"
#include "tests/files/HR_TestFolder.h"

#include "game/incidentals/OV_PickupManager.h"

#include "animation/BK_AnimationManager.h"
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

    ~PickupModels() { Clear(); }

    // Deletes the prototypes; before the animation manager shuts down.
    void Clear()
    {
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
        m_prototypes.clear();
    }

    // Every file and prototype, without the model file of the prototype named (-1: none missing).
    void Make(const Writer& write, int missingModel = -1)
    {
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

    static void WriteModel(const Writer& write, const std::string& name)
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
        const std::string tree =
            hrTest::WriteBinaryBytes([&](hrSerialiser& s) { root.Serialise(s); }, 1 << 16);
        write("host/pickups/" + name + ".zip", hrTest::MakeZip({{name + ".sbin", tree}}));
    }

    void AddPrototype(const std::string& name)
    {
        bkAnimationPrototype* prototype = bkTest::MakePrototype(("AnimProto_" + name).c_str());
        if (IsSprites(name))
        {
            auto* group = new spxEffectGroup;
            group->SetName("sprites");
            group->SetParent(prototype->GetChild(0));
            group->AddEffect(new spxSprite);
            group->AddEffect(new spxSprite);
        }
        m_prototypes.push_back(prototype);
        bkAnimationManager::AddPrototype(prototype);
    }

    std::vector<bkAnimationPrototype*> m_prototypes;
};

} // namespace ovTest
