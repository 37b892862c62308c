#pragma once
// Full-screen colour feedback for the player, drawn after the scene from the after-image partition: a
// flash rises to its target colour and fades out again. The pick-up flash tints the screen by the kind
// of pick-up collected; the damage flash is red, stronger for stronger hits, and its edges creep
// inwards through a field that grows by noise while it runs.

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovCreatureBase;
class ovGenericInterfaceReduced_RenderStateBlock;
struct spPrimitiveVertex;

class ovScreenFlash : public spSceneNode
{
    SP_DECLARE_TYPE(ovScreenFlash)

public:
    // Visible and idle: no time, no colours, no block.
    ovScreenFlash();
    ~ovScreenFlash() override = default;

    // Adds the game's step time to the elapsed time.
    void Update() override;
    // While running and at least 1/256 alpha: the current block, then RenderScreenFlash over the
    // whole display mode. Nothing without a device or with a display mode of no width or height.
    void Render() override;

    // Nothing here.
    virtual void Reset();
    // One screen rectangle between the corners in the colour.
    virtual void RenderScreenFlash(const mlVector2D& topLeft, const mlVector2D& bottomRight, const spColor& colour);

    // Blends on from the current colour (no jump while running) to the target over the rise time, then
    // fades out over the fall time.
    void StartFlash(const spColor& target, float rise, float fall);
    // The colour at the elapsed time: linear during the rise, the target's alpha falling along
    // 1 - (1 - d / fall)^1.5 during the fall, all 0 after and while idle.
    spColor CurrentFlashColor() const;
    // Until rise + fall has passed; a flash never started (no rise, no fall) is idle.
    bool IsRunning() const { return m_rise + m_fall > 0.0f && m_elapsed <= m_rise + m_fall; }

    float GetElapsed() const { return m_elapsed; }
    float GetRise() const { return m_rise; }
    float GetFall() const { return m_fall; }
    const spColor& GetTargetColor() const { return m_targetColor; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetCurrentBlock() const { return m_currentBlock; }

    // Alpha, red, green and blue as bytes of component × 255, alpha highest.
    static uint32_t PackColor(const spColor& colour);

protected:
    float m_elapsed = 0.0f;
    float m_rise = 0.0f;
    float m_fall = 0.0f;
    spColor m_startColor{0.0f, 0.0f, 0.0f, 0.0f};
    spColor m_targetColor{0.0f, 0.0f, 0.0f, 0.0f};
    ovGenericInterfaceReduced_RenderStateBlock* m_currentBlock = nullptr;
};

class ovPickupScreenFlash : public ovScreenFlash
{
    SP_DECLARE_TYPE(ovPickupScreenFlash)

public:
    static constexpr float c_riseTime = 0.025f;
    static constexpr float c_fallTime = 0.5f;

    // An untextured alpha-blended block, current.
    ovPickupScreenFlash();
    ~ovPickupScreenFlash() override;

    // The colour of the pick-up's kind (health green, weapons by type, else white), rise 0.025 s and
    // fall 0.5 s.
    void FlashNow(const ovCreatureBase* pickup);
    static spColor PickupColor(const ovCreatureBase* pickup);
    // A weapon pick-up's colour by weapon type; white at full alpha for a type without one.
    static spColor WeaponColor(int32_t type);

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_block;
};

class ovPlayerDamageScreenFlash : public ovScreenFlash
{
    SP_DECLARE_TYPE(ovPlayerDamageScreenFlash)

public:
    static constexpr int c_fieldSize = 32;
    static constexpr int c_noiseSize = 64;
    // The field's border value; no cell holds more.
    static constexpr float c_fieldBorder = 50.0f;
    static constexpr int c_stripVertexCount = 2 * c_fieldSize;
    // Strengths above this start with the plain block.
    static constexpr float c_plainBlockStrength = 0.7f;

    // The textured block (the common clouds texture), current, and the plain one; then Reset.
    ovPlayerDamageScreenFlash();
    ~ovPlayerDamageScreenFlash() override;

    // Red at 0.15 + 0.25 s alpha, no rise, a fall of 0.4 + 0.2 s. A flash that was idle takes the
    // textured block up to strength 0.7 and the plain one above; a running flash keeps its block.
    void FlashNow(float strength);
    // The field 0 inside and 50 on its border; noise map, origin, scroll and strength 0.
    void Reset() override;
    // The elapsed time; while running, one step of the noise map, the field and the scroll.
    void Update() override;
    // 31 strips over the screen, each vertex's alpha scaled by its field value.
    void RenderScreenFlash(const mlVector2D& topLeft, const mlVector2D& bottomRight, const spColor& colour) override;

    float GetField(int row, int column) const { return m_field[row][column]; }
    float GetNoise(int row, int column) const { return m_noiseMap[row][column]; }
    float GetStrength() const { return m_strength; }
    const mlVector2D& GetTextureScroll() const { return m_textureScroll; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetTexturedBlock() const { return m_texturedBlock; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetPlainBlock() const { return m_plainBlock; }
    // The strip of the row (0 to 30) as last drawn.
    const spPrimitiveVertex* GetStrip() const { return m_strip; }

private:
    void ScrollNoise();
    void GrowField();

    ovGenericInterfaceReduced_RenderStateBlock* m_texturedBlock;
    ovGenericInterfaceReduced_RenderStateBlock* m_plainBlock;
    float m_field[c_fieldSize][c_fieldSize];
    float m_noiseMap[c_noiseSize][c_noiseSize];
    mlVector3D m_noiseOrigin;
    float m_strength = 0.0f;
    mlVector2D m_textureScroll;
    spPrimitiveVertex* m_strip;
};
