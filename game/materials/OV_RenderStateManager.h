#pragma once
// The game's render-state manager: it puts the render device into the game's base state at the
// start of every frame, and it delays changes to the device's compiled state blocks (the blocks of
// meshes) so that a block a frame may still be drawing with never changes under it. A colour or
// opacity change asked for during frame N is written into its block at the start of frame N+1, a
// pixel or texture blend change at the start of frame N+2; the getters see every pending change at
// once. The manager owns the regulated render-state environment.

#include "render/device/SP_RenderDevice.h"

#include "support/SP_Color.h"

#include <cstdint>

class ovRegulatedRenderStateEnvironment;

// The render-state defaults the default block sends; set by the manager's constructor and
// destructor.
struct ovRenderStateDefault
{
    static int32_t DitherMatrixType;
    static bool PS2_32BitVertexColour;
    static int32_t TextureFilterMode;
    static int32_t PixelBlend_StraightAlphaMin;
    static int32_t PixelBlend_AlphaMultiplyDestinationMin;

    // Dither matrix 0, the configuration's precise vertex colour, bilinear filtering, straight-alpha
    // minimum 1 and alpha-multiply-destination minimum 132.
    static void Set();
};

// One change of a device state block, written into the block when it is applied.
class ovRenderStateBlockChange
{
public:
    enum Kind : int32_t
    {
        Kind_PixelBlend = 0,
        Kind_TextureBlend = 1,
        Kind_DiffuseAndOpacity = 2,
        Kind_DiffuseNoOpacity = 3, // the colour's red, green and blue
        Kind_Opacity = 4,          // the colour's alpha
        Kind_None = 5,
    };

    // Writes the change into its block; nothing for a null block or Kind_None.
    void Apply() const;
    // The colour with this change folded in when it is a colour change of that block (opacity
    // replaces alpha, diffuse-no-opacity red, green and blue, diffuse-and-opacity all four);
    // otherwise the colour unchanged.
    spColor Apply(const spColor& colour, const void* block) const;

    bool IsColourChange() const
    {
        return m_kind == Kind_DiffuseAndOpacity || m_kind == Kind_DiffuseNoOpacity || m_kind == Kind_Opacity;
    }

    void* m_block = nullptr;
    Kind m_kind = Kind_None;
    spColor m_colour = spColorWhite;
    spPixelBlendMode m_pixelBlendMode = spPixelBlendMode_Opaque;
    spTextureBlendMode m_textureBlendMode = spTextureBlendMode_Modulate;
};

class ovRenderStateManager
{
public:
    static constexpr int32_t c_capacity = 512;

    // Becomes the instance with three empty queues and the regulated environment; sets the defaults
    // and sends the default block.
    ovRenderStateManager();
    // Sets the defaults and sends the default block again; deletes the environment and the queues.
    ~ovRenderStateManager();

    ovRenderStateManager(const ovRenderStateManager&) = delete;
    ovRenderStateManager& operator=(const ovRenderStateManager&) = delete;

    // Device alpha fade off, the texture groups' alpha fade off, then the default block.
    void InitialiseDevice();
    // Right after the device's BeginFrame: the base state, then the colour changes of the last frame
    // and the blend changes of the frame before it are written into their blocks.
    void BeginFrame();
    // Right before the device's EndFrame; changes nothing.
    void EndFrame();

    // The base state: no texture, the default material, opaque, modulated texture blend, bilinear
    // filtering, state-block mode 0, depth write and depth test on, then the default block.
    static void ApplyBaseState();
    // The default block: dither matrix, 32-bit vertex colour, filter mode, and the straight-alpha
    // and alpha-multiply-destination minimums each set while its blend mode is current; ends opaque.
    static void ApplyDefaultBlock();

    // Queues a change: colour changes for the next frame, blend changes for the frame after. A full
    // colour queue writes the change at once; a full blend queue first writes the pending blend
    // changes of the same block, then the change.
    void QueueRenderStateBlockChangeQueue(const ovRenderStateBlockChange& change);

    // What a block's state will be once the pending changes are written.
    spPixelBlendMode GetPixelBlend(const void* block) const;
    spTextureBlendMode GetTextureBlend(const void* block) const;
    spColor GetMaterialDiffuseAndOpacity(const void* block) const;

    int32_t GetCurrentBlendCount() const { return m_currentBlendCount; }
    int32_t GetNextBlendCount() const { return m_nextBlendCount; }
    int32_t GetColourCount() const { return m_colourCount; }
    ovRegulatedRenderStateEnvironment* GetEnvironment() const { return m_environment; }

    // The manager, or null.
    static ovRenderStateManager* GetInstance() { return s_instance; }

private:
    // The value with each pending blend change of the block and kind folded in, oldest first.
    template <typename T>
    T FoldBlendChanges(const void* block, ovRenderStateBlockChange::Kind kind, T value,
                       T ovRenderStateBlockChange::*field) const;

    int32_t m_capacity = c_capacity;
    int32_t m_currentBlendCount = 0;
    int32_t m_nextBlendCount = 0;
    int32_t m_colourCount = 0;
    ovRenderStateBlockChange* m_currentBlendQueue;
    ovRenderStateBlockChange* m_nextBlendQueue;
    ovRenderStateBlockChange* m_colourQueue;
    ovRegulatedRenderStateEnvironment* m_environment;

    static ovRenderStateManager* s_instance;
};

// Queue a change of a device state block (applied at once when no manager exists).
void ovRenderStateBlock_SetPixelBlend(void* block, spPixelBlendMode mode);
void ovRenderStateBlock_SetTextureBlend(void* block, spTextureBlendMode mode);
void ovRenderStateBlock_SetMaterialDiffuseAndOpacity(void* block, const spColor& colour);
void ovRenderStateBlock_SetMaterialDiffuseNoOpacity(void* block, const spColor& colour);
void ovRenderStateBlock_SetOpacity(void* block, float opacity);

// A block's state with the pending changes folded in (the block's own state when no manager
// exists). A null block reads as opaque, modulated and white.
spPixelBlendMode ovRenderStateBlock_GetPixelBlend(const void* block);
spTextureBlendMode ovRenderStateBlock_GetTextureBlend(const void* block);
spColor ovRenderStateBlock_GetMaterialDiffuseAndOpacity(const void* block);
