#pragma once
// The shared effect services of one in-game run: the world-space effect group that draws the pooled
// stems and sprites, and the render and lighting services the effects rely on. The manager holds no
// effect logic; it fixes when each object exists, in which order they are made and destroyed and
// where in the scene tree they hang. The rest of the game reaches them through their own singletons.
//
// Not made yet, for want of their classes: the sprite archive, the static scene reaction, the
// after-image archive and the volume-query control. The particle group archive is the stem store of
// its own class (ovParticleGroupArchive), emptied here at shutdown.

#include "render/extras/effects/SP_EffectGroup.h"

class ovDeferredRenderControl;
class ovDynamicLightingControl;
class ovMaterialAttachmentArchive;
class ovRenderStateBlockArchive;
class ovScheduledObjectArchive;

// The effect group of the pooled effects: a root-level group, so its effects keep world positions;
// updated only through the engine effect manager, culled and drawn inside profiler blocks 65 and 64.
class ovWorldSpaceEffectGroup : public spxEffectGroup
{
public:
    ovWorldSpaceEffectGroup();
    ~ovWorldSpaceEffectGroup() override;

    void Update() override {}
    void Cull() override;
    void Render() override;
    bool IsRootLevel() const override { return true; }

    static ovWorldSpaceEffectGroup* s_instance;
};

class ovEffectsManager
{
public:
    ovEffectsManager() = default;
    // Frees the manager only: Shutdown must have run.
    ~ovEffectsManager() = default;
    ovEffectsManager(const ovEffectsManager&) = delete;
    ovEffectsManager& operator=(const ovEffectsManager&) = delete;

    // Before the level loads: the particle time step, the world-space group and the deferred render
    // control under the Effects partition, the dynamic lighting control with its first phase, the
    // render-state block archive.
    void StartupPhaseOne();
    // After the actor dependencies are resolved: the scheduled-object archive under Effects and the
    // material attachment archive.
    void StartupPhaseTwo();
    // Once per live step, inside profiler block 84: the dynamic lighting, then the graphics events.
    void Update();
    // Destroys every object made, the null ones skipped.
    void Shutdown();

private:
    ovWorldSpaceEffectGroup* m_worldSpaceEffectGroup = nullptr;
    ovMaterialAttachmentArchive* m_materialAttachmentArchive = nullptr;
    ovScheduledObjectArchive* m_scheduledObjectArchive = nullptr;
    ovRenderStateBlockArchive* m_renderStateBlockArchive = nullptr;
    ovDynamicLightingControl* m_dynamicLightingControl = nullptr;
    ovDeferredRenderControl* m_deferredRenderControl = nullptr;
};
