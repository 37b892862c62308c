#pragma once
// The full-screen after-image effects, made by the effects manager's first start-up phase and destroyed
// at its shutdown: the player's damage and pick-up flashes and one of each frame control, attached
// under the scene tree's after-image partition (which updates and renders them) and found by class.

#include "render/scene/SP_SceneNode.h"

#include <cstdint>

class ovAfterImageArchive
{
public:
    // Becomes the instance; makes the two flashes and the four controls, in that order, and attaches
    // them when a scene-tree manager exists.
    // The transform and colour-transform controls get the count of buffers (the game's have none).
    explicit ovAfterImageArchive(int32_t transformCount = 0);
    // Deletes the effects and clears the instance.
    ~ovAfterImageArchive();

    ovAfterImageArchive(const ovAfterImageArchive&) = delete;
    ovAfterImageArchive& operator=(const ovAfterImageArchive&) = delete;

    static ovAfterImageArchive* GetInstance() { return s_instance; }

    // The effect of that class, or null.
    spSceneNode* FindEffect(const spTypeInformation& type) const;
    // Resets the damage flash and the pick-up flash.
    void Reset();

    static constexpr int c_effectCount = 6;

private:
    spSceneNode* m_effects[c_effectCount] = {}; // owned

    static ovAfterImageArchive* s_instance;
};

// The archive's control of class T; null without an archive.
template <typename T>
T* ovAfterImageArchive_FindEffect()
{
    const ovAfterImageArchive* archive = ovAfterImageArchive::GetInstance();
    if (archive == nullptr)
        return nullptr;
    return static_cast<T*>(archive->FindEffect(T::GetStaticTypeInformation()));
}
