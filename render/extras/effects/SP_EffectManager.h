#pragma once
// Updates the effects once per simulation step through the update set, which holds every effect
// that asked for updates wherever it is in the scene, and keeps per scene display the camera's
// motion since the display's previous frame. While Update walks the set, additions and removals are
// deferred to its end, so effects may add or remove themselves from their own Update.

#include "support/ML_Matrix.h"
#include "support/ML_Vector.h"

class spSceneDisplay;
class spxEffectBase;

class spxEffectManager
{
public:
    struct DisplayInstance
    {
        const spSceneDisplay* m_display;
        int m_frame;
        mlMatrix3x4 m_cameraMatrix;
        mlVector3D m_linearDelta;
        mlVector3D m_angularDelta;
    };
    static constexpr int c_displayInstances = 4;

    // Allows the tree road, forgets the displays, unlocks and empties the sets.
    static void Startup();
    // Nothing: the sets keep what they hold.
    static void Shutdown() {}
    // Stores the step time, then updates each effect of the set.
    static void Update(float timeStep);

    // Adds the effect to the set (once); deferred while the set is walked.
    static void AddToUpdateList(spxEffectBase* effect);
    // Takes the effect out of the set (nothing if absent); deferred while the set is walked. The
    // effect is not looked at.
    static void RemoveFromUpdateList(spxEffectBase* effect);
    // Whether the set holds the effect, or will once the deferred changes are made.
    static bool IsInUpdateList(spxEffectBase* effect);
    // An effect being destroyed: gone from the set and the deferred changes at once, and never
    // updated again, also when the set is being walked.
    static void ForgetEffect(spxEffectBase* effect);
    // Applies the deferred changes (additions first) and unlocks the set.
    static void UnlockUpdateList();

    static void SetAllowUpdateViaSceneTree(bool allow) { s_allowUpdateViaSceneTree = allow; }
    static bool GetAllowUpdateViaSceneTree() { return s_allowUpdateViaSceneTree; }

    // The display's record, brought up to date for its current frame. A fifth display drops the
    // four records in use and takes the first.
    static const DisplayInstance& GetCurrentDisplayInstance(const spSceneDisplay* display);

private:
    static bool s_allowUpdateViaSceneTree;
};
