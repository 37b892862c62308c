#pragma once
// The shared effect services of one in-game run: the world-space effect group that draws the pooled
// stems and sprites, and the render and lighting services the effects rely on. The manager holds no
// effect logic; it fixes when each object exists, in which order they are made and destroyed and
// where in the scene tree they hang. The rest of the game reaches them through their own singletons.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "render/extras/effects/SP_EffectGroup.h"

class ovAfterImageArchive;
class ovDeferredRenderControl;
class ovDynamicLightingControl;
class ovMaterialAttachmentArchive;
class ovRenderStateBlockArchive;
class ovScheduledObjectArchive;
class ovSpriteArchive;
class ovStaticSceneReaction;
class ovVolumeQueryControl;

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
    // The stems come from the table (the game's by default).
    explicit ovEffectsManager(const ovEmitterStemDistribution* stemTable = s_ovDefaultEmitterStemDistribution,
                              int32_t stemTableCount = s_ovDefaultEmitterStemDistributionCount)
        : m_stemTable(stemTable), m_stemTableCount(stemTableCount)
    {
    }
    // Frees the manager only: Shutdown must have run.
    ~ovEffectsManager() = default;
    ovEffectsManager(const ovEffectsManager&) = delete;
    ovEffectsManager& operator=(const ovEffectsManager&) = delete;

    // Before the level loads, in this order: the particle time step, the world-space group under the
    // Effects partition, the particle group archive (its stems join the group), the deferred render control under Effects, the dynamic lighting control with
    // its first phase, the render-state block archive, the sprite archive of 200, the static scene
    // reaction under Effects, the after-image archive, the volume query control.
    void StartupPhaseOne();
    // After the actor dependencies are resolved: the scheduled-object archive under Effects and the
    // material attachment archive.
    void StartupPhaseTwo();
    // Once per live step, inside profiler block 84: the dynamic lighting, then the graphics events.
    void Update();
    // Destroys every object made, the null ones skipped: dynamic lighting, after-image archive,
    // render-state blocks, static scene reaction, material attachments, scheduled objects, sprites,
    // stems, world-space group, volume queries, deferred render control.
    void Shutdown();
    // Frees the scheduled objects while the graphics events they hold still live; Shutdown skips them then.
    void DeleteScheduledObjects();

    ovWorldSpaceEffectGroup* GetWorldSpaceEffectGroup() const { return m_worldSpaceEffectGroup; }
    ovParticleGroupArchive* GetParticleGroupArchive() const { return m_particleGroupArchive; }
    ovSpriteArchive* GetSpriteArchive() const { return m_spriteArchive; }
    ovMaterialAttachmentArchive* GetMaterialAttachmentArchive() const { return m_materialAttachmentArchive; }
    ovScheduledObjectArchive* GetScheduledObjectArchive() const { return m_scheduledObjectArchive; }
    ovStaticSceneReaction* GetStaticSceneReaction() const { return m_staticSceneReaction; }
    ovRenderStateBlockArchive* GetRenderStateBlockArchive() const { return m_renderStateBlockArchive; }
    ovAfterImageArchive* GetAfterImageArchive() const { return m_afterImageArchive; }
    ovDynamicLightingControl* GetDynamicLightingControl() const { return m_dynamicLightingControl; }
    ovVolumeQueryControl* GetVolumeQueryControl() const { return m_volumeQueryControl; }
    ovDeferredRenderControl* GetDeferredRenderControl() const { return m_deferredRenderControl; }

private:
    const ovEmitterStemDistribution* m_stemTable;
    int32_t m_stemTableCount;
    ovWorldSpaceEffectGroup* m_worldSpaceEffectGroup = nullptr;
    ovParticleGroupArchive* m_particleGroupArchive = nullptr;
    ovSpriteArchive* m_spriteArchive = nullptr;
    ovMaterialAttachmentArchive* m_materialAttachmentArchive = nullptr;
    ovScheduledObjectArchive* m_scheduledObjectArchive = nullptr;
    ovStaticSceneReaction* m_staticSceneReaction = nullptr;
    ovRenderStateBlockArchive* m_renderStateBlockArchive = nullptr;
    ovAfterImageArchive* m_afterImageArchive = nullptr;
    ovDynamicLightingControl* m_dynamicLightingControl = nullptr;
    ovVolumeQueryControl* m_volumeQueryControl = nullptr;
    ovDeferredRenderControl* m_deferredRenderControl = nullptr;
};
