#pragma once
// The level-choice screen's floating scene: the animated sights over the whole screen, one actor
// ("AnimProto_Sights") with an animation for each level it can move to and one that locks on.

#include <cstdint>

class bkAnimationActor;
class bkAnimationController;
class ovUI3DFloatingScene;
class spSceneNode;

enum ovUI3DLevelSelectAnim : int32_t
{
    ovUI3DLevelSelectAnim_Level2 = 0,
    ovUI3DLevelSelectAnim_Level3 = 1,
    ovUI3DLevelSelectAnim_Level4 = 2,
    ovUI3DLevelSelectAnim_Level5 = 3,
    ovUI3DLevelSelectAnim_Lock = 4,
    ovUI3DLevelSelectAnim_Count = 5,
};

// The animation names, by ovUI3DLevelSelectAnim.
extern const char* const c_ovUI3DLevelSelect_AnimName[ovUI3DLevelSelectAnim_Count];

class ovUI3DLevelSelect
{
public:
    static constexpr const char* c_prototypeName = "AnimProto_Sights";
    static constexpr const char* c_sourceSetName = "AnimSourceSet_Group1";

    // A registered floating scene over the display, the sights actor visible under its HUD partition
    // with its textures resolved there, and the five controllers. An animation the actor lacks is
    // fatal, naming the prototype and the animation.
    ovUI3DLevelSelect();
    // Detaches and deletes the actor, deletes the scene.
    ~ovUI3DLevelSelect();
    ovUI3DLevelSelect(const ovUI3DLevelSelect&) = delete;
    ovUI3DLevelSelect& operator=(const ovUI3DLevelSelect&) = delete;

    // Stops all five; the chosen one plays once from its start (forwards) or its end (backwards) and
    // becomes the current one. A value outside 0 to 4 is fatal, naming it.
    void PlayAnimation(ovUI3DLevelSelectAnim anim, bool forwards);
    // Stops all five; the chosen one stands at its end (going forwards) or its start (going
    // backwards). The current animation stays. A value outside 0 to 4 is fatal, naming it.
    void JumpToFrame(ovUI3DLevelSelectAnim anim, bool toEnd);
    // A current animation that has finished is current no more.
    void Update();
    // Hidden: the actor is paused; shown: it runs again.
    void SetVisible(bool visible);

    // -1 for none.
    int32_t GetCurrentAnimation() const { return m_current; }
    bkAnimationController* GetController(ovUI3DLevelSelectAnim anim) const { return m_controllers[anim]; }
    bkAnimationActor* GetActor() const { return m_actor; }
    ovUI3DFloatingScene* GetFloatingScene() const { return m_scene; }

private:
    bkAnimationController& Chosen(ovUI3DLevelSelectAnim anim, const char* operation);
    void StopAll();

    ovUI3DFloatingScene* m_scene = nullptr;
    bkAnimationActor* m_actor = nullptr;
    bkAnimationController* m_controllers[ovUI3DLevelSelectAnim_Count] = {};
    int32_t m_current = -1;
};

// Sets the node attributes 1 and 2 on the node and every node below it.
void ovUIMakeNodeVisible(spSceneNode& node);
// The actor's controller of the animation; fatal naming the prototype and the animation when the actor
// has none ("<caller> -- Animation '<name>' not found in '<prototype>'").
bkAnimationController& ovUIFindController(bkAnimationActor& actor, const char* prototype, const char* name,
                                          const char* caller);
