#pragma once
// Menu items that show a small 3D scene in a rectangle of their screen, each in a floating scene of
// its own that only the item draws: the base with its rectangle, camera placement and a camera roll
// that turns the view in and out while the screen moves; one model from the front end's model
// archive; and the two agents standing on their rising, turning platform.
//
// Data after the item's flags: x0 y0 x1 y1 (display pixels, negative: the display's edge), line end,
// camera x y z, line end, camera angle (degrees about the vertical axis), field of view (degrees);
// the model item adds its folder and file name (strings) and a line end.

#include "game/core/OV_MetaGameTypes.h"

#include "ui/QK_Item.h"

#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationActor;
class bkAnimationController;
class ovUI3DFloatingScene;
class spSceneNode;

class ovItem3DScene : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItem3DScene() = default;
    ~ovItem3DScene() override = default;

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the rectangle in use, a negative x0 or y0 taken as 0 and a negative x1 or y1
    // as the display's width or height.
    bool LoadResources() override;
    // The roll moves a quarter turn over the screen's move-in (toward 0) or move-out (away from 0),
    // down going forwards and up going backwards; a phase of no length ends the quarter turn at once.
    void Update(float dt) override;
    // Draws the floating scene with the executor helper's deferred render control under it.
    void Render() override;
    // The pivot takes the camera's z, the camera its x and y; the roll starts a quarter turn away,
    // positive going forwards.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override { m_roll = 0.0f; }
    void ExecTransition_MoveOut() override { m_roll = 0.0f; }
    void ExecTransition_Inactive() override;
    // Shows or hides the floating scene.
    virtual void SetVisible(bool visible);

    float GetRoll() const { return m_roll; }
    // Left, top, right, bottom.
    const float* GetRectInUse() const { return m_rectInUse; }
    ovUI3DFloatingScene* GetFloatingScene() const { return m_scene; }

protected:
    // A new unregistered floating scene over the rectangle in use with the item's camera.
    void MakeFloatingScene();
    void DeleteFloatingScene();
    // The camera looks by the camera angle, rolled by the roll when asked.
    void OrientCamera(bool rolled);
    float AngleRadians() const;

    float m_rect[4] = {};
    mlVector3D m_cameraPosition{0.0f, 0.0f, 0.0f};
    float m_cameraAngle = 0.0f;
    float m_fieldOfView = 0.0f;
    ovUI3DFloatingScene* m_scene = nullptr;
    float m_rectInUse[4] = {};
    float m_roll = 0.0f;
};

class ovItem3DSceneModel : public ovItem3DScene
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItem3DSceneModel() = default;
    ~ovItem3DSceneModel() override;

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
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the floating scene and the model from the executor helper, dressed by the
    // animation manager's material assignments, under the scene's root.
    bool LoadResources() override;
    // On the last unload the model goes back and the scene is deleted.
    bool UnloadResources() override;
    // The camera follows the roll.
    void Update(float dt) override;
    // Loads, then turns the model half a turn about z.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;

    spSceneNode* GetModel() const { return m_model; }

private:
    kswString m_folder;
    kswString m_fileName;
    spSceneNode* m_model = nullptr;
};

// The animations of each agent model and of the platform on the character-choice screen.
extern const char* const c_ovItem3DSceneAjents_AnimNameAjent[4];
extern const char* const c_ovItem3DSceneAjents_AnimNamePlatform[2];

class ovItem3DSceneAjents : public ovItem3DScene
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    enum AgentAnim : int
    {
        AgentAnim_RiseUp = 0,
        AgentAnim_SelectedIdleLoop = 1,
        AgentAnim_UnselectedIdleLoop = 2,
        AgentAnim_PumpAction = 3,
        AgentAnim_Count = 4,
    };
    enum PlatformAnim : int
    {
        PlatformAnim_RiseUp = 0,
        PlatformAnim_SelectWyck = 1,
        PlatformAnim_Count = 2,
    };

    ovItem3DSceneAjents() = default;
    ~ovItem3DSceneAjents() override;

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

    // On the first load: the floating scene, the platform ("AnimProto_Platform") and the two agents on
    // its places "Quins_Place" and "Wycks_Place", lit as the player's character. An animation or a
    // place the actors lack is fatal, naming it.
    bool LoadResources() override;
    bool UnloadResources() override;
    // Agents that have risen start their idles; an idle that has run out starts again.
    void Update(float dt) override;
    // Loads; every animation stopped; the platform turned to the first player's agent; platform and
    // agents rise (going forwards, or in modes 0 and 3) or stand risen. Fatal for an agent other than 0
    // or 1 ("ovItem3DSceneAjents::ExecTransition_MoveIn() -- Metagame returned invalid game
    // character").
    void ExecTransition_MoveIn() override;
    // Going backwards, or in modes 0 and 3, the platform sinks over the move-out.
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    // Hidden actors are paused.
    void SetVisible(bool visible) override;

    // The platform turns to the agent. Fatal for other values ("ovItem3DSceneAjents::
    // SetHighlightedCharacter() -- Invalid game character parameter").
    void SetHighlightedCharacter(ovMetaGameCharacter character);
    // The highlighted agent's idles stop and it pumps its gun. Fatal without one ("ovItem3DSceneAjents::
    // PlayCharacterSelectAnimation() -- Metagame returned invalid character").
    void PlayCharacterSelectAnimation();

    ovMetaGameCharacter GetHighlightedCharacter() const { return m_highlighted; }
    bkAnimationController* GetAgentController(int agent, AgentAnim anim) const
    {
        return m_agentControllers[agent][anim];
    }
    bkAnimationController* GetPlatformController(PlatformAnim anim) const
    {
        return m_platformControllers[anim];
    }
    bkAnimationActor* GetAgent(int agent) const { return m_agents[agent]; }
    bkAnimationActor* GetPlatform() const { return m_platform; }
    bool IsRising(int agent) const { return m_rising[agent]; }
    bool IsSelected(int agent) const { return m_selected[agent]; }

private:
    void StartIdleAnimation(int agent);
    void DeleteActors();

    spSceneNode* m_root = nullptr;
    bkAnimationActor* m_agents[2] = {};
    bkAnimationActor* m_platform = nullptr;
    bkAnimationController* m_agentControllers[2][AgentAnim_Count] = {};
    bkAnimationController* m_platformControllers[PlatformAnim_Count] = {};
    ovMetaGameCharacter m_highlighted = ovMetaGameCharacter_None;
    bool m_rising[2] = {};
    bool m_selected[2] = {};
};
