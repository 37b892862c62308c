#pragma once
// The scene node above a character's model that changes the look of its mesh surfaces without
// touching the model for good: hit flashes (an over-bright colour on one part of the body for a
// quarter of a second), fades and fixed opacity, and afterwards the saved surface state written back.
// The surfaces below it fall into up to seven partitions: 0 is the whole body, 1 to 6 are subtrees
// the owner registers. A boss adds damage glows over the edges of its registered parts.
//
// Changes go through the compiled state blocks of the meshes when the first surface has one (queued
// for the next frame by the render-state manager), otherwise straight into the surface properties.

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderStateManager.h"
#include "render/scene/SP_ScenePartition.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class ovGeometricDamageGlow;
class spMeshSurface;
class spSurfaceProperties;
class spTexture;

// A group of a character's surfaces; 0 is the whole body (no flash).
using ovCharacterSurfacePartition = int32_t;

// One element of one mesh surface below the animation and the partition it belongs to.
struct ovMeshElementReference
{
    spMeshSurface* m_surface;
    int32_t m_element;
    ovCharacterSurfacePartition m_partition;
};

class ovSurfacePropertiesAnimation : public spSceneStateSwitcher
{
    SP_DECLARE_TYPE(ovSurfacePropertiesAnimation)

public:
    // The kinds of surface state saved per element.
    enum SaveFlag : int32_t
    {
        SaveFlag_Material = 1,
        SaveFlag_Texture = 2,
        SaveFlag_RenderStateGroup = 4,
        SaveFlag_DiffuseAndOpacity = 8,
        SaveFlag_PixelBlend = 16,
        SaveFlag_TextureBlend = 32,
    };

    explicit ovSurfacePropertiesAnimation(int32_t saveFlags);
    ~ovSurfacePropertiesAnimation() override = default;

    // Collects one reference per element of every mesh surface of the subtree (pre-order, this node
    // first), all in partition 0, and saves the state the flags name; then takes the parent's tree
    // volume.
    virtual void CreateData();
    // Writes the saved state of the partition's elements back.
    void RestoreOriginalState(ovCharacterSurfacePartition partition);
    // Whether changes go through state blocks: the first reference's surface has a block on its first
    // element. Asked anew on each operation.
    bool UsesStateBlocks() const;

    int GetReferenceCount() const { return static_cast<int>(m_references.size()); }
    const ovMeshElementReference& GetReference(int index) const { return m_references[static_cast<size_t>(index)]; }
    const spColor& GetSavedDiffuse(int index) const { return m_savedDiffuse[static_cast<size_t>(index)]; }

protected:
    spSurfaceProperties* Properties(size_t index) const;
    void* Block(size_t index) const;
    // Opacity and both blends of one element, through its block or its surface properties.
    void WriteOpacityAndBlends(size_t index, bool blocks, float opacity, spPixelBlendMode pixelBlend,
                               spTextureBlendMode textureBlend);

    std::vector<ovMeshElementReference> m_references;
    std::vector<spMaterial> m_savedMaterials;
    std::vector<spTexture*> m_savedTextures;
    std::vector<spRenderStatePackedGroup> m_savedGroups;
    std::vector<spColor> m_savedDiffuse;
    std::vector<spPixelBlendMode> m_savedPixelBlends;
    std::vector<spTextureBlendMode> m_savedTextureBlends;
    int32_t m_saveFlags;
};

class ovCharacterSurfacePropertiesAnimation : public ovSurfacePropertiesAnimation
{
    SP_DECLARE_TYPE(ovCharacterSurfacePropertiesAnimation)

public:
    static constexpr int c_partitionCount = 7;
    static constexpr float c_flashDuration = 0.25f;
    // Opacity steps at or below this are not applied; opacities below it are applied as 0.
    static constexpr float c_opacityStep = 1.0f / 127.0f;
    // The largest colour channel a state block takes.
    static constexpr float c_blockColourMax = 1.9921875f;

    enum FadeTo : int32_t
    {
        // Translucent partitions switch to straight-alpha blending.
        FadeTo_StraightAlpha = 0,
        // Translucent partitions keep their saved blends; only the opacity falls.
        FadeTo_KeepBlends = 1,
    };

    struct Partition
    {
        float m_flashTime;
        bool m_flashActive;
        spColor m_flashColor;
        spSceneNode* m_node;
        float m_fadeStart;
        float m_fadeEnd;
        float m_fadeElapsed;
        float m_fadeDuration;
        float m_opacity;
        FadeTo m_fadeMode;
    };

    // Every record cleared with the default red flash colour; record 0 is the whole body (this node).
    ovCharacterSurfacePropertiesAnimation();
    ~ovCharacterSurfacePropertiesAnimation() override = default;

    // One step: flashes, then at most one partition's fade change; nothing until something started.
    void Update() override;
    void Cull() override;
    // Around the subtree: straight-alpha blending with threshold 1 and no depth write while the whole
    // body is translucent.
    void PreRenderTree() override;
    void PostRenderTree() override;

    // The first free record from 1 up takes the node and the references still in partition 0 below
    // it; 0 when all are taken.
    ovCharacterSurfacePartition RegisterPartition(spSceneNode& node);
    void SetFlashColor(const spColor& color);
    // Starts (or restarts) a flash of the partition; partition 0 is ignored.
    void FlashNow(ovCharacterSurfacePartition partition);
    // 1.0 to 0.0 over the time, straight alpha.
    bool StartFade(float duration, ovCharacterSurfacePartition partition);
    bool StartFade(float from, float to, float duration, FadeTo mode, ovCharacterSurfacePartition partition);
    bool SetFixedOpacity(float opacity, FadeTo mode, ovCharacterSurfacePartition partition);
    // Every partition opaque again at once.
    void Reappear();
    // Saved state back into every partition with a node, every record cleared, updates stopped.
    void Reset();
    // Whether anything changed.
    bool ApplyOpacity(float opacity, ovCharacterSurfacePartition partition);

    virtual void CreateDataForNewPartition(ovCharacterSurfacePartition partition);
    virtual void ApplyFlashToPartition(float weight, const spColor& color, ovCharacterSurfacePartition partition);
    virtual void EndFlash(ovCharacterSurfacePartition partition);

    // The weight of a flash time in seconds: 1 up to about 0.028 s, falling to 0 at 0.25 s.
    static float FlashWeight(float time);

    const Partition& GetPartition(int index) const { return m_partitions[index]; }
    int GetPartitionCount() const { return m_partitionCount; }
    bool IsUpdating() const { return m_update; }
    // Whether the whole body draws translucent: no partition opaque, all straight alpha, one below 1.
    bool IsWholeBodyTranslucent() const;

protected:
    // The step of the simulation, or 1/60 s on the pre-game screens.
    static float StepTime();

    Partition m_partitions[c_partitionCount];
    int32_t m_partitionCount = 1;
    bool m_update = false;
};

class ovBossCharacterSurfacePropertiesAnimation : public ovCharacterSurfacePropertiesAnimation
{
    SP_DECLARE_TYPE(ovBossCharacterSurfacePropertiesAnimation)

public:
    static constexpr int c_maxGlows = 64;

    struct Glow
    {
        ovGeometricDamageGlow* m_glow;
        ovCharacterSurfacePartition m_partition;
    };

    ovBossCharacterSurfacePropertiesAnimation() = default;
    // The glows go with the scene tree.
    ~ovBossCharacterSurfacePropertiesAnimation() override = default;

    void PostRenderTree() override;
    // Also a damage glow per mesh surface of the partition's subtree, up to 64 in all.
    void CreateDataForNewPartition(ovCharacterSurfacePartition partition) override;
    // Also the partition's glows at the weight.
    void ApplyFlashToPartition(float weight, const spColor& color, ovCharacterSurfacePartition partition) override;
    // Also every glow dark.
    void EndFlash(ovCharacterSurfacePartition partition) override;

    // The directory the edge sets of the partitions' meshes are looked up under.
    void SetEdgeSetIdentifier(const kswString& identifier) { m_edgeSetIdentifier = identifier; }
    const kswString& GetEdgeSetIdentifier() const { return m_edgeSetIdentifier; }
    int GetGlowCount() const { return m_glowCount; }
    const Glow& GetGlow(int index) const { return m_glows[index]; }

private:
    Glow m_glows[c_maxGlows] = {};
    int32_t m_glowCount = 0;
    kswString m_edgeSetIdentifier;
};
