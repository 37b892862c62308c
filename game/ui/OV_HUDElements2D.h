#pragma once
// The 2D head-up display of the player: radar, score, the player's health gauge with the lives, the
// boss's gauge, the weapon-charge gauge, the weapon carousel, the weapon level pips, the smart-bomb
// count and the weapon-level text, drawn in that order by Render with immediate-mode drawing. It is
// the HUD renderer's only child; Update runs once per simulation step and keeps the values that need
// history (health one step back, the carousel's rotation, the pulses).
//
// Coordinates: immediate-mode drawing has its origin at the bottom left with y up; the gauge strips
// go to the primitive renderer with the origin at the top left and y down. An image spanning texture
// coordinates (s0, t0)-(s1, t1) of a HUD texture is 0.8 x 128 x |s1 - s0| by 128 x |t1 - t0| pixels.

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovCreatureBase;
class ovGenericInterfaceReduced_RenderStateBlock;
class ovPlayerCreature;
class spTexture;
class spxFont;
class spxText2D;
class spxText2DStyle;

// One creature the radar tracks.
struct RadarInfo
{
    ovCreatureBase* m_creature;
    // Where it was last seen on the radar plane: (local y, -local x).
    mlVector2D m_position;
    bool m_used;
    // Seconds it has been tracked.
    float m_time;

    void Clear()
    {
        m_creature = nullptr;
        m_position.SetZero();
        m_used = false;
        m_time = 0.0f;
    }
};

// A gauge's strip: 70 pairs of an inner and an outer vertex, one pair per angle step, so that the
// first n vertices are a triangle strip from the start of the arc to pair n / 2.
struct ovHUDGaugeArc
{
    static constexpr int c_vertexCount = 140;

    // Pair k lies at startDegrees + k x stepDegrees about the centre (device pixels); the colour is
    // packed per vertex, its green dropping by 1/70 after each outer vertex when fadeGreen is set.
    void Build(const mlVector2D& centre, const mlVector2D& anchor, float startDegrees, float stepDegrees,
               const spColor& colour, bool fadeGreen);

    spPrimitiveVertex m_vertices[c_vertexCount];
    mlVector2D m_anchor;
    spColor m_colour;
};

// The carousel's record of one player weapon.
struct ovHUDWeaponSlot
{
    float m_iconRect[4];
    uint32_t m_iconColour;
    uint32_t m_glowColour;
    uint32_t m_sparkleColour;
    spColor m_pulseColourA;
    spColor m_pulseColourB;
    float m_glowRect[4];
    // 5 the front, 4 to 1 the column above it, -1 not shown.
    int32_t m_slot;
    bool m_flashPulse;
    bool m_newPulse;
    bool m_pulseRunning;
    float m_pulseTime;
};

class ovHUDElements2D : public spSceneNode
{
    SP_DECLARE_TYPE(ovHUDElements2D)

public:
    static constexpr int c_radarRecordCount = 50;
    static constexpr int c_playerWeaponCount = 5;
    static constexpr int c_slotPositionCount = 7;
    static constexpr float c_rotateTime = 0.35f;
    static constexpr float c_pulseTime = 0.8f;
    static constexpr float c_levelTextTime = 3.0f;
    // The radar's centre, immediate-mode pixels; it does not follow the display size.
    static const mlVector2D c_radarCentre;

    // Loads the font "bankgothic" and the five HUD textures, builds the gauge strips for the current
    // display mode and the two render-state blocks.
    ovHUDElements2D();
    ~ovHUDElements2D() override;
    ovHUDElements2D(const ovHUDElements2D&) = delete;
    ovHUDElements2D& operator=(const ovHUDElements2D&) = delete;

    // The player shown; null draws nothing.
    void SetPlayer(ovPlayerCreature* player) { m_player = player; }
    ovPlayerCreature* GetPlayer() const { return m_player; }
    // The boss of the boss gauge; null hides the gauge.
    void SetBoss(ovCreatureBase* boss) { m_boss = boss; }
    ovCreatureBase* GetBoss() const { return m_boss; }
    // Attribute bit 1: whether the display traversal draws the node.
    void SetVisible(bool visible) { SetAttribute(0x1, visible); }
    // Clears the radar records and makes every shown weapon pulse.
    void Restart();
    void WeaponPickupAccepted(int32_t playerWeapon) { m_pendingPickup = playerWeapon; }
    // The weapon-level text for three seconds.
    void RenderNextTrainingLevelMessage() { m_levelTextTime = c_levelTextTime; }

    // One simulation step: the player's health and power level, the carousel's and pulses' clocks.
    void Update() override;
    // The whole 2D display; nothing without a player or with the animation preview on.
    void Render() override;

    // One image from (x0, y0) to (x1, y1), immediate-mode pixels, with the current texture and blend.
    void RenderImageWithColor(float x0, float y0, float x1, float y1, const uint32_t& colour, float s0, float t0,
                              float s1, float t1) const;

    // State read by tests.
    const RadarInfo& GetRadarRecord(int index) const { return m_radarBlips[index]; }
    const ovHUDWeaponSlot& GetWeaponSlot(int weapon) const { return m_weaponSlots[weapon]; }
    const ovHUDGaugeArc& GetChargeArc() const { return m_chargeArc; }
    const ovHUDGaugeArc& GetPlayerHealthArc() const { return m_playerHealthArc; }
    const ovHUDGaugeArc& GetBossHealthArc() const { return m_bossHealthArc; }
    int32_t GetCurrentWeaponType() const { return m_currentWeaponType; }
    bool IsRotating() const { return m_rotating; }
    float GetRotateTime() const { return m_rotateTime; }
    int32_t GetFreeSlot() const { return m_freeSlot; }
    float GetPowerLevel() const { return m_powerLevel; }
    float GetPlayerHealth() const { return m_playerHealth; }
    float GetPlayerHealthPrevious() const { return m_playerHealthPrevious; }
    float GetLevelTextTime() const { return m_levelTextTime; }
    const mlVector2D& GetSlotPosition(int index) const { return m_slotPositions[index]; }
    // The file-static blink values of the radar and the level pips.
    static float GetRadarBleepTime();
    static void SetRadarBleepTime(float value);
    static float GetPowerLevelBleepTime();
    static void SetPowerLevelBleepTime(float value);

private:
    void RenderRadar();
    void RenderScore();
    void RenderHealthBarPlayer();
    void RenderHealthBarBoss();
    void RenderZidoderChargeLevel();
    void RenderWeaponPowerLevel();
    void RenderSmartBombs();
    void RenderLevelText();
    void RenderWeaponType();
    void RenderWeaponInSlot(int weapon, float, bool);
    void RenderBeamWeaponInSlot(float, bool);

    // The carousel's steps.
    void StepRing();
    void Renumber(int32_t unslotted, int32_t front, int32_t used);
    // Both icon kinds: the beam weapon's is a quarter-turned polygon with its own sizes.
    void DrawWeapon(int weapon, bool beam);
    void RenderSparkles(const ovHUDWeaponSlot& record, float x, float y, float travel, float halfWidth);
    // The frame halves of a gauge.
    void RenderFrame(float x, float y, const uint32_t& colour, bool mirrored) const;
    void RenderStrip(const ovHUDGaugeArc& arc, float value) const;
    // Prints with m_text at immediate-mode pixels.
    void Print(float x, float y, float scale, const char* format, int value);

    RadarInfo* m_radarBlips = nullptr;
    ovPlayerCreature* m_player = nullptr;
    ovCreatureBase* m_boss = nullptr;
    spxText2D* m_text = nullptr;
    spxText2DStyle* m_textStyle = nullptr;
    spxFont* m_font = nullptr;
    float m_screenWidth = 0.0f;
    float m_screenHeight = 0.0f;
    float m_playerHealth = 1.0f;
    float m_playerHealthPrevious = 0.0f;
    float m_powerLevel = 0.0f;
    spTexture* m_texWeapons = nullptr;
    spTexture* m_texWeaponsGlow = nullptr;
    spTexture* m_texHud = nullptr;
    spTexture* m_texSparkle = nullptr;
    spTexture* m_texSmartBomb = nullptr;
    mlVector2D m_slotPositions[c_slotPositionCount];
    int32_t m_currentWeaponType = -1;
    ovHUDWeaponSlot m_weaponSlots[c_playerWeaponCount];
    int32_t m_freeSlot = 6;
    bool m_rotating = false;
    float m_rotateTime = 0.0f;
    int32_t m_pendingPickup = -1;
    ovHUDGaugeArc m_chargeArc;
    ovGenericInterfaceReduced_RenderStateBlock* m_gaugeBlock = nullptr;
    ovGenericInterfaceReduced_RenderStateBlock* m_sparkleBlock = nullptr;
    ovHUDGaugeArc m_playerHealthArc;
    ovHUDGaugeArc m_bossHealthArc;
    bool m_firstFrame = true;
    float m_levelTextTime = 0.0f;
};
