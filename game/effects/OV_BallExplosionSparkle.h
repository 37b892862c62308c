#pragma once
// The canned ball explosion: a small model with a glowing sphere, two shells of sparks, a flat blast
// wave, a burst of light beams and a flare sprite, each rescaled and recoloured by a fixed key-frame
// script over 34 key frames (0.85 s), with an optional camera shake. The model is read once from the
// sparkle folder; every further instance draws a copy of it. The scene draws the model itself, under a
// switcher that turns depth writing off around it.

#include "game/effects/OV_SparkleBase.h"

#include "render/scene/SP_ScenePartition.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class spMeshSurface;
class spxEffectBase;
class spxEffectGroup;

// Depth writing off around its subtree, back to what the regulations ask for after it.
class ovAdditiveStateSwitcher : public spSceneStateSwitcher
{
    SP_DECLARE_TYPE(ovAdditiveStateSwitcher)

public:
    ~ovAdditiveStateSwitcher() override = default;

    void PreRenderTree() override;
    void PostRenderTree() override;
};

class ovBallExplosionSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovBallExplosionSparkle)

public:
    // Parts switched on by Occur's flags; 4 shakes the camera.
    enum Flag : int32_t
    {
        Flag_Sparks = 1,
        Flag_BlastWave = 2,
        Flag_Shake = 4,
        Flag_Flare = 8,
        Flag_LightBeams = 16,
        Flag_Sphere = 32,
    };
    // The script's key frames per second and the frame at which it ends.
    static constexpr float c_framesPerSecond = 40.0f;
    static constexpr float c_lastFrame = 35.0f;
    // Within this distance of the camera a shake explosion shakes it.
    static constexpr float c_shakeRange = 30.0f;

    // Builds the model: reads the master model for the first instance, copies it for the others.
    explicit ovBallExplosionSparkle(ovSparkleManager* manager);
    // The instance over the master model lets the next instance built read it again.
    ~ovBallExplosionSparkle() override;

    ovBallExplosionSparkle(const ovBallExplosionSparkle&) = delete;
    ovBallExplosionSparkle& operator=(const ovBallExplosionSparkle&) = delete;

    // Keeps the flags for the parts, then lends a ball; null when none is free.
    static ovBallExplosionSparkle* Occur(const mlVector3D& position, const mlQuaternion& orientation, float scale,
                                         int32_t flags, spSceneNode* parent);

    // On: the parts shown by the last Occur's flags, the camera shaken; then the base.
    void SetActive(bool on) override;
    // One key frame of the script; off from frame 35.
    void UpdateSparkle(float dt) override;

    // The script's frame at the clock.
    float GetFrame() const { return 1.0f + c_framesPerSecond * m_time; }

    static spSceneNode* GetMasterModel() { return s_origModel; }
    // The parts found in the model, of the six (five meshes and the flare).
    int GetPartCount() const;

    spSceneNode* m_model = nullptr;
    spMeshSurface* m_sphere = nullptr;
    spMeshSurface* m_blastWave = nullptr;
    spMeshSurface* m_sparks1 = nullptr;
    spMeshSurface* m_sparks2 = nullptr;
    spMeshSurface* m_lightBeams = nullptr;
    spxEffectBase* m_flare = nullptr;
    spxEffectGroup* m_flareGroup = nullptr;

private:
    void FindParts();
    // The switcher and the model under the sparkle node.
    void Animate(float frame);

    static spSceneNode* s_origModel;
    static int32_t s_flags;
};
