/*
 * Builds the player's 2D display once, advances its clocks in Update and draws it in Render.
 * Render first refreshes the screen size and the carousel positions, because the part renderers it
 * then calls place themselves by them and use the player without testing it. Score and smart-bomb
 * count come from the meta-game by the player's registered number and show 0 when it has no
 * record. Timers are changed by Update and by the calls that start an effect, so drawing a frame
 * twice does not speed up the level text.
 */
#include "game/ui/OV_HUDElements2D.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/player/OV_PlayerCreature.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_Material.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/fonts/SP_Text2D.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "shell/SH_GameConfig.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/TS_StringTable.h"
#include "ui/OV_UITextControl.h"

#include <cstdio>

const mlVector2D ovHUDElements2D::c_radarCentre(85.0f, 70.0f);

namespace
{

constexpr const char* c_fontName = "bankgothic";
constexpr float c_textScale = 0.55f;

// The meta-game's value for the player, 0 while it holds no record of that player.
bool HasRecord(int32_t metaGamePlayer)
{
    // The started test comes first, so the record count is asked for only once the meta-game runs.
    // A negative number or one equal to the count has no record: with 2 records, 0 and 1 pass.
    return ovMetaGameTransientData::IsStarted() && metaGamePlayer >= 0 &&
           metaGamePlayer < ovMetaGameTransientData::GetPlayerRecordCount();
}

// Null without a texture archive, so the display can be constructed before or without one.
spTexture* HudTexture(const char* name)
{
    spTextureArchive* archive = spTextureArchive::GetInstance();
    return archive != nullptr ? archive->GetTexture(name) : nullptr;
}

// Zero in both directions without a render device; the constructor then still completes, with the
// right-hand gauges placed at negative x.
mlVector2D DisplaySize()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return {0.0f, 0.0f};
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    return {static_cast<float>(mode.m_width), static_cast<float>(mode.m_height)};
}

// The caller owns the returned block; the destructor deletes both that the constructor makes.
ovGenericInterfaceReduced_RenderStateBlock* BuildBlock(spTexture* texture, spPixelBlendMode blend,
                                                       spTextureBlendMode textureBlend)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, blend, spTextureFilterMode_Bilinear, textureBlend, false, true);
    return builder.Build();
}

} // namespace

ovHUDElements2D::ovHUDElements2D()
{
    m_font = spxFontManager::LoadFont(c_fontName);
    m_text = new spxText2D(m_font);
    m_textStyle = new spxText2DStyle;
    m_text->SetStyle(*m_textStyle);
    m_text->SetGlyphRenderCallback(&ovUITextControl::SimpleGlyphRenderCallBack);

    m_radarBlips = new RadarInfo[c_radarRecordCount];
    for (int i = 0; i < c_radarRecordCount; ++i)
        m_radarBlips[i].Clear();

    m_texWeapons = HudTexture("/hud_bits/hudstuff/newguns");
    m_texWeaponsGlow = HudTexture("/hud_bits/hudstuff/newguns_glow");
    m_texHud = HudTexture("/hud_bits/hudstuff/newhud3");
    m_texSparkle = HudTexture("/hud_bits/hudstuff/sparkle");
    m_texSmartBomb = HudTexture("/hud_bits/hudstuff/final_smartbomb");

    // Icon rect, icon, glow and sparkle colours (packed), pulse colours A and B, glow rect.
    struct Constants
    {
        float icon[4];
        uint32_t iconColour, glowColour, sparkleColour;
        spColor pulseA, pulseB;
        float glow[4];
    };
    // Rows are indexed by weapon number, the same index as m_weaponSlots, so their order must
    // match it and there must be one row for each weapon.
    static const Constants c_weapons[c_playerWeaponCount] = {
        {{0.017f, 0.49f, 0.531f, 0.27f}, 0xFF68DBE5u, 0xFF02B2FFu, 0xFF7F72FFu, spColor(0.01f, 0.0f, 1.0f, 1.0f),
         spColor(0.01f, 0.8f, 1.0f, 1.0f), {0.035f, 0.48f, 0.496f, 0.275f}},
        {{0.0f, 0.703f, 0.661f, 0.49f}, 0xFFFF5E02u, 0xFFFFCC66u, 0xFFFFFF4Cu, spColor(1.0f, 1.0f, 0.0f, 1.0f),
         spColor(1.0f, 0.0f, 0.0f, 1.0f), {0.042f, 0.697f, 0.633f, 0.505f}},
        {{0.02f, 0.258f, 0.83f, 0.007f}, 0xFFA5E53Du, 0xFF669919u, 0xFF99FF99u, spColor(0.01f, 0.5f, 0.01f, 1.0f),
         spColor(1.0f, 0.7f, 0.01f, 1.0f), {0.02f, 0.245f, 0.737f, 0.015f}},
        {{0.01f, 0.995f, 0.693f, 0.706f}, 0xFFA870EFu, 0xFF8E0A9Eu, 0xFFFFBFFFu, spColor(1.0f, 1.0f, 0.0f, 1.0f),
         spColor(1.0f, 0.0f, 0.0f, 1.0f), {0.015f, 0.988f, 0.627f, 0.726f}},
        {{0.71f, 0.26f, 0.985f, 0.985f}, 0xFFFFFFFFu, 0xFFEAA87Fu, 0xFFFFFFFFu, spColor(0.0f, 0.0f, 0.0f, 0.0f),
         spColor(0.0f, 0.0f, 0.0f, 0.0f), {0.689f, 0.314f, 0.937f, 0.964f}},
    };
    for (int w = 0; w < c_playerWeaponCount; ++w)
    {
        ovHUDWeaponSlot& slot = m_weaponSlots[w];
        const Constants& c = c_weapons[w];
        for (int i = 0; i < 4; ++i)
        {
            slot.m_iconRect[i] = c.icon[i];
            slot.m_glowRect[i] = c.glow[i];
        }
        slot.m_iconColour = c.iconColour;
        slot.m_glowColour = c.glowColour;
        slot.m_sparkleColour = c.sparkleColour;
        slot.m_pulseColourA = c.pulseA;
        slot.m_pulseColourB = c.pulseB;
        // No weapon is in the carousel yet, so a Restart straight after construction starts no
        // pulse.
        slot.m_slot = -1;
        slot.m_flashPulse = false;
        slot.m_newPulse = false;
        slot.m_pulseRunning = false;
        slot.m_pulseTime = 0.0f;
    }
    // Bit 0x1 is the one SetVisible switches, so the node starts visible.
    SetAttribute(0x2 | 0x1, true);

    const mlVector2D size = DisplaySize();
    const spColor yellow(1.0f, 1.0f, 0.0f, 0.5f);
    // With 70 pairs, the two arcs that start at 110.5 degrees run in steps of 2 to 110.5 + 69 x 2
    // = 248.5, bulging left. The boss's steps backwards from 70.5 to -67.5 and bulges right. The
    // charge and boss arcs are measured from the right edge: on a 640 wide display their centres
    // are at x 520 and 560.5. Only the charge arc fades its green, going from yellow towards red.
    m_chargeArc.Build(mlVector2D(size.x - 120.0f, size.y - 60.5f), mlVector2D(size.x - 120.0f, size.y - 60.5f), 110.5f,
                      2.0f, yellow, true);
    m_playerHealthArc.Build(mlVector2D(71.5f, 60.0f), mlVector2D(79.5f, 60.0f), 110.5f, 2.0f, yellow, false);
    m_bossHealthArc.Build(mlVector2D(size.x - 79.5f, 60.0f), mlVector2D(size.x - 79.5f, 60.0f), 70.5f, -2.0f, yellow,
                          false);

    // No texture: the gauge strips show their vertex colours alone.
    m_gaugeBlock = BuildBlock(nullptr, spPixelBlendMode_Alpha, spTextureBlendMode_Modulate);
    m_sparkleBlock = BuildBlock(m_texSparkle, spPixelBlendMode_Add, static_cast<spTextureBlendMode>(0));
    m_firstFrame = true;
    m_levelTextTime = 0.0f;
}

ovHUDElements2D::~ovHUDElements2D()
{
    delete m_gaugeBlock;
    delete m_sparkleBlock;
    delete[] m_radarBlips;
    // The text object was made with the font, so it goes before the font is unloaded. The unload
    // is by name and pairs with the constructor's load, hence the null test.
    delete m_text;
    delete m_textStyle;
    if (m_font != nullptr)
        spxFontManager::UnloadFont(c_fontName);
}

void ovHUDElements2D::Restart()
{
    for (int i = 0; i < c_radarRecordCount; ++i)
        m_radarBlips[i].Clear();
    for (ovHUDWeaponSlot& slot : m_weaponSlots)
    {
        // Weapons outside the carousel keep their pulse state. For the others a pulse already
        // under way starts again from 0.
        if (slot.m_slot == -1)
            continue;
        slot.m_flashPulse = true;
        slot.m_newPulse = true;
        slot.m_pulseRunning = true;
        slot.m_pulseTime = 0.0f;
    }
}

void ovHUDElements2D::Update()
{
    m_firstFrame = false;
    const float step = ovGame::GetStepTime();
    if (m_player != nullptr)
    {
        // Saved before the new value is read, so the pair always spans one step. Health is a
        // fraction: 50 of 200 gives 0.25. The first step with a player saves the initial 1.0 as
        // the previous value.
        m_playerHealthPrevious = m_playerHealth;
        m_playerHealth = m_player->GetCurrentHealth() / m_player->GetMaxHealth();
        m_powerLevel = m_player->GetWeaponPowerLevel();
    }
    if (m_rotating)
        m_rotateTime += step;
    // A pulse that isn't running is held at 0, so the next one starts from the beginning without a
    // separate reset.
    for (ovHUDWeaponSlot& slot : m_weaponSlots)
        slot.m_pulseTime = slot.m_pulseRunning ? slot.m_pulseTime + step : 0.0f;
    // Runs on below zero, which RenderLevelText treats as finished. Set to 3.0, it lasts about 90
    // steps of 1/30 second.
    m_levelTextTime -= step;
    spSceneNode::Update();
}

void ovHUDElements2D::Render()
{
    utRunTimed(utExecution_HUDRender,
               [this]
               {
                   if (shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_enableAnimPreview)
                       return;
                   // The player HUD sets the player before every render; without one there is nothing to show.
                   if (m_player == nullptr || spImmediate::GetDevice() == nullptr)
                       return;
                   // Read again for each frame and stored before any part is drawn, since the
                   // score, the level text and the slot positions depend on it.
                   const mlVector2D size = DisplaySize();
                   m_screenWidth = size.x;
                   m_screenHeight = size.y;
                   // Heights above the bottom edge, indexed by carousel slot: the front, slot 5,
                   // is at 60 and the column above it climbs from 90 (slot 4) to 150 (slot 1). All
                   // share one x, 545 on a 640 wide display.
                   static const float c_slotHeights[c_slotPositionCount] = {170.0f, 150.0f, 130.0f, 110.0f,
                                                                            90.0f,  60.0f,  30.0f};
                   for (int i = 0; i < c_slotPositionCount; ++i)
                       m_slotPositions[i].Set(m_screenWidth - 95.0f, c_slotHeights[i]);

                   RenderRadar();
                   // Set after the radar, so what follows starts from alpha blending whatever the
                   // radar left behind.
                   spImmediate::GetDevice()->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
                   RenderScore();
                   RenderHealthBarPlayer();
                   RenderHealthBarBoss();
                   RenderZidoderChargeLevel();
                   RenderWeaponType();
                   RenderWeaponPowerLevel();
                   RenderSmartBombs();
                   RenderLevelText();
                   spSceneNode::Render();
               });
}

// Each screen corner carries its own texture corner, so swapping y0 and y1 alone turns the image
// upside down.
void ovHUDElements2D::RenderImageWithColor(float x0, float y0, float x1, float y1, const uint32_t& colour, float s0,
                                           float t0, float s1, float t1) const
{
    spScreenVertex a;
    a.x = x0;
    a.y = y0;
    a.colour = colour;
    a.u = s0;
    a.v = t0;
    spScreenVertex b;
    b.x = x1;
    b.y = y1;
    b.colour = colour;
    b.u = s1;
    b.v = t1;
    spImmediate::RenderRect(a, b);
}

// The format must take exactly one int, as "%010d" does; the value is passed on as a variadic
// argument and its type isn't checked against the format.
void ovHUDElements2D::Print(float x, float y, float scale, const char* format, int value)
{
    m_text->PrintfImmediate(mlVector2D(x, y), scale, format, value);
}

void ovHUDElements2D::RenderScore()
{
    const int32_t player = m_player->GetRegistration().m_metaGamePlayer;
    const int score = HasRecord(player) ? static_cast<int>(ovMetaGameTransientData::GetScore(player)) : 0;
    // Padded with zeros to ten digits: 12345 prints as 0000012345. As y points up, the line sits
    // 64 pixels below the top edge.
    Print(112.0f, m_screenHeight - 64.0f, c_textScale, "%010d", score);
}

void ovHUDElements2D::RenderSmartBombs()
{
    // Modes 0 and 3 show neither the icon nor the count.
    const ovMetaGameMode mode = ovMetaGameTransientData::GetMode();
    if (mode == 0 || mode == 3)
        return;
    const mlVector2D& anchor = m_slotPositions[2];
    spImmediate::SetTexture(m_texSmartBomb);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Alpha);
    const uint32_t white = 0xFFFFFFFFu;
    // The upper edge is passed first, with texture row 0, so the image stands upright in y-up
    // coordinates. It is 51.2 by 64 pixels, centred on the slot's x with its foot at the slot's
    // height.
    RenderImageWithColor(anchor.x - 25.6f, anchor.y + 64.0f, anchor.x + 25.6f, anchor.y, white, 0.0f, 0.0f, 1.0f,
                         1.0f);
    const int32_t player = m_player->GetRegistration().m_metaGamePlayer;
    Print(452.0f, 155.0f, c_textScale, "X%d",
          HasRecord(player) ? ovMetaGameTransientData::GetSmartBombAmmo(player) : 0);
}

void ovHUDElements2D::RenderLevelText()
{
    if (m_levelTextTime <= 0.0f)
        return;
    const tessel::stringtable::StringTable_String label(kswString("STR_Level"),
                                                         tessel::stringtable::GetDefaultStringTable());
    char text[128];
    // The stored level counts from 0, so level 0 is shown as 1. A long translated label is cut to
    // fit the 127 characters and terminator.
    std::snprintf(text, sizeof(text), "%s %d", label.c_str(),
                  m_player->GetInventory().GetWeaponTraits().m_level + 1);
    spxText2DStyle style = m_text->GetStyle();
    // Set before measuring, so the length is taken at the scale used for printing and the centring
    // holds: a 100 pixel text on a 640 wide display starts at x 270.
    style.SetSizeScale(1.0f);
    m_text->SetStyle(style);
    const float length = m_text->GetLength(text);
    // Passed through "%s" so that a percent sign in a translated label prints as itself.
    m_text->PrintfImmediate(mlVector2D(m_screenWidth * 0.5f - length * 0.5f, m_screenHeight * 0.5f), 1.0f, "%s",
                            text);
}
