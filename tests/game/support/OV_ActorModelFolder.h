#pragma once
// Models and animation prototypes a test makes for effects that build actors from them: a model file
// (a zip of a scene file whose root holds one named child) in the test folder under "host/", an
// animation prototype of the bkTest shape with nodes the test adds, and its source set of test clips.
// StartModels starts the scene-node factory, the animation manager and a model archive; StopModels
// stops them, deleting what was added.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/materials/OV_ModelArchive.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ovTest
{

class ActorModelFolder : public hrTest::Folder
{
protected:
    void TearDown() override
    {
        DeleteAnimations();
        hrTest::Folder::TearDown();
    }

    void StartModels()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        m_modelArchive = std::make_unique<ovModelArchive>();
    }
    void StopModels()
    {
        m_modelArchive.reset();
        DeleteAnimations();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
    }

    // Deletes the prototypes and source sets added (before the animation manager shuts down).
    void DeleteAnimations()
    {
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
        m_prototypes.clear();
        for (bkAnimationSourceSet* set : m_sets)
            delete set;
        m_sets.clear();
    }

    // "host/<directory>/<name>.zip": the model's root named after it, with one child.
    void WriteModel(const std::string& directory, const std::string& name, const char* childName)
    {
        spSceneNode root;
        root.SetName(name.c_str());
        auto* child = new spSceneNode;
        child->SetName(childName);
        child->SetParent(&root);
        std::string tree(1 << 14, '\0');
        hrBinaryMemoryOutputStream stream(tree.data(), static_cast<int>(tree.size()));
        {
            hrSerialiser s(&stream);
            root.Serialise(s);
        }
        tree.resize(static_cast<size_t>(stream.Tell()));
        Write("host/" + directory + "/" + name + ".zip", hrTest::MakeZip({{name + ".sbin", tree}}));
    }
    // A prototype of the name with the set of the clips (name, length), both added to the animation
    // manager; the prototype is returned for the test to add nodes under its root.
    bkAnimationPrototype* AddPrototype(const char* prototypeName, const char* setName,
                                       std::initializer_list<std::pair<const char*, float>> clips)
    {
        bkAnimationPrototype* prototype = bkTest::MakePrototype(prototypeName);
        m_prototypes.push_back(prototype);
        bkAnimationManager::AddPrototype(prototype);
        auto* set = new bkAnimationSourceSet;
        set->SetName(setName);
        for (const auto& clip : clips)
            set->AddAnimationSource(new TestClip(clip.first, clip.second));
        m_sets.push_back(set);
        bkAnimationManager::AddSourceSet(set);
        return prototype;
    }

    std::unique_ptr<ovModelArchive> m_modelArchive;
    std::vector<bkAnimationPrototype*> m_prototypes;
    std::vector<bkAnimationSourceSet*> m_sets;
};

} // namespace ovTest
