#pragma once
// A turning animated model in its own floating scene: an actor of a prototype dressed with a source
// set, some animations looping, some nodes drawn translucent. The classified viewers let the player
// turn it; the briefing shows the logo through it.

#include "game/ui/OV_Item3DScene.h"

#include <vector>

class ovItem3DSceneViewer : public ovItem3DScene
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    // 160 degrees about z at move-in.
    static constexpr float c_startTurn = 2.792527f;

    ovItem3DSceneViewer() = default;
    ~ovItem3DSceneViewer() override;

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItem3DScene::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItem3DScene::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItem3DScene::serialiseCheck(s);
    }
    // The scene's data, the prototype and source-set names, then the blocks "LoopAnims" and
    // "TranslucentNodes", one name a line, each read to its end.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the floating scene, the actor (an agent's "GOD" node turned to the identity),
    // its translucent nodes, its source set and loop controllers, lit as a creature. A translucent node
    // the actor lacks is fatal, naming it and the prototype; so is a loop animation it lacks.
    bool LoadResources() override;
    bool UnloadResources() override;
    // The camera swings with the scene and, under the player's control, turns about the model with
    // the right stick.
    void Update(float dt) override;
    // Loads; the loops play from where they are; the actor turns to 160 degrees; the turn is 0.
    void ExecTransition_MoveIn() override;
    // The loops stop, the resources go and the player's control ends.
    void ExecTransition_Inactive() override;
    // A hidden scene is not drawn and its actor is paused; kept for a scene loaded later.
    void SetVisible(bool visible) override;
    bool IsVisible() const { return m_visible; }

    bkAnimationActor* GetActor() const { return m_actor; }
    void AllowUserCameraControl(bool allow) { m_userCameraControl = allow; }
    bool IsUserCameraControlAllowed() const { return m_userCameraControl; }
    void ResetCameraRotation() { m_cameraRotation = 0.0f; }
    float GetCameraRotation() const { return m_cameraRotation; }
    // Every loop back to its start.
    void ResetAnimationsToStart();
    const kswString& GetActorName() const { return m_actorName; }
    const std::vector<bkAnimationController*>& GetLoopControllers() const { return m_loopControllers; }

private:
    void DeleteActor();

    kswString m_actorName = "Unknown";
    kswString m_sourceSetName = "Unknown";
    std::vector<kswString> m_loopAnims;
    std::vector<kswString> m_translucentNodes;
    bkAnimationActor* m_actor = nullptr;
    std::vector<bkAnimationController*> m_loopControllers;
    float m_cameraRotation = 0.0f;
    bool m_userCameraControl = false;
    bool m_visible = true;
};
