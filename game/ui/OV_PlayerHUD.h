#pragma once
// The player's head-up display: a small scene of its own (scene, camera, viewport, display) drawn
// over the game's views once per rendered frame. The scene holds the HUD renderer, which draws the
// full-screen fade and the letterbox bars, places the 3D lock-on markers on the player's power-up
// targets and owns the 2D elements (radar, weapons, gauges, texts). The game executor makes it in its
// start-up, updates it once per live step and renders it after the views; everything else reaches it
// through ovGame::GetHUD.

#include "game/core/OV_Event.h"

#include "render/scene/SP_SceneNode.h"

#include "support/SP_Color.h"

#include <cstdint>

class bkAnimationActor;
class bkAnimationController;
class ovCreatureBase;
class ovHUDElements2D;
class ovPlayerCreature;
class ovPlayerHUD;
class spCamera;
class spScene;
class spSceneDisplay;
class spViewport;

// The HUD's event handler: it waits on no event.
class ovPlayerHUDEventHandler : public ovEventHandler
{
public:
    explicit ovPlayerHUDEventHandler(ovPlayerHUD* hud) : m_hud(hud) {}
    void CallBack(const char*, void*) override {}
    ovPlayerHUD* GetHUD() const { return m_hud; }

private:
    ovPlayerHUD* m_hud;
};

class ovHUDRenderer : public spSceneNode
{
    SP_DECLARE_TYPE(ovHUDRenderer)

public:
    static constexpr int c_markerCount = 8;
    // Height of the letterbox bars at crop 1, in pixels.
    static constexpr float c_cropHeight = 65.0f;

    // Makes the 2D elements as its child, loads the marker model (no markers without it) and starts
    // a one-second fade in from near-black.
    ovHUDRenderer();
    // Deletes the markers and gives the marker model back.
    ~ovHUDRenderer() override;
    ovHUDRenderer(const ovHUDRenderer&) = delete;
    ovHUDRenderer& operator=(const ovHUDRenderer&) = delete;

    // The timed fade; the markers while no fade runs; then the 2D elements.
    void Update() override;
    // The fade, then the letterbox; the 2D elements draw after it, as its child.
    void Render() override;
    void SetVisible(bool visible);

    ovHUDElements2D* GetElements() const { return m_elements; }
    void SetPlayer(ovPlayerCreature* player) { m_player = player; }
    ovPlayerCreature* GetPlayer() const { return m_player; }

    void SetFadeColor(const spColor& colour) { m_fadeColor = colour; }
    // Stops a timed fade and sets the opacity.
    void SetFade(float amount);
    void SetCrop(float amount) { m_crop = amount; }
    // From opaque to clear in one second.
    void FadeIn();
    // From clear to opaque in one second, drawn from the next update.
    void FadeOut();

    float GetFade() const { return m_fade; }
    float GetCrop() const { return m_crop; }
    float GetEffectTime() const { return m_effectTime; }
    bool IsFading() const { return m_fadingIn || m_fadingOut; }
    const spColor& GetFadeColor() const { return m_fadeColor; }
    bkAnimationActor* GetMarker(int index) const { return m_targetMarkers[index]; }
    uint32_t GetTargetingVoice() const { return m_targetingVoice; }

    // Builds the markers on a loaded marker model; the renderer owns the model from then on. Used by
    // the constructor, and by tests with a model of their own.
    void BuildMarkers(spSceneNode* model);

private:
    void UpdateEffect();
    void UpdateTargets();
    void RenderCroppedViewPort();
    // Flag 2 clear, paused, both controllers stopped at time 0.
    void HideMarker(int index);
    void StopTargetingSound();

    ovHUDElements2D* m_elements = nullptr;
    bkAnimationActor* m_targetMarkers[c_markerCount] = {};
    bkAnimationController* m_lockedControllers[c_markerCount] = {};
    bkAnimationController* m_lockOnControllers[c_markerCount] = {};
    bool m_lockSoundPlayed[c_markerCount] = {};
    bool m_lockSoundStarted[c_markerCount] = {};
    uint32_t m_targetingVoice = 0;
    spSceneNode* m_markerModel = nullptr;
    bool m_modelFromArchive = false;
    ovPlayerCreature* m_player = nullptr;
    bool m_fadingIn = false;
    bool m_fadingOut = false;
    float m_effectTime = 0.0f;
    float m_crop = -1.0f;
    float m_fade = 0.0f;
    spColor m_fadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_markersAttached = false;
};

class ovPlayerHUD
{
public:
    static constexpr int c_maxPlayers = 2;

    ovPlayerHUD();
    ~ovPlayerHUD();
    ovPlayerHUD(const ovPlayerHUD&) = delete;
    ovPlayerHUD& operator=(const ovPlayerHUD&) = delete;

    // One live simulation step (the step time is the game's).
    void Update(float);
    // Draws the HUD scene over the views.
    void Render();
    // The player shown as the index's (0 or 1; any other index is fatal, naming it).
    void SetPlayer(ovPlayerCreature* player, int index);
    ovPlayerCreature* GetPlayer(int index) const { return m_players[index]; }
    // Back to its start state (level reset).
    void Restart();
    void WeaponPickupAccepted(int32_t playerWeapon);
    // The boss of the boss gauge; null hides it.
    void ShowBossHealthBar(ovCreatureBase* boss);
    void RenderNextTrainingLevelMessage();
    void DisplayCrosshair(bool) {}
    void SetFadeColor(const spColor& colour);
    void SetFade(float amount);
    void SetCrop(float amount);
    void FadeIn();
    void FadeOut();

    ovHUDRenderer* GetRenderer() const { return m_renderer; }
    spSceneDisplay* GetSceneDisplay() const { return m_sceneDisplay; }

private:
    spSceneDisplay* m_sceneDisplay = nullptr;
    spScene* m_scene = nullptr;
    spViewport* m_viewport = nullptr;
    spCamera* m_camera = nullptr;
    ovPlayerCreature* m_players[c_maxPlayers] = {};
    ovHUDRenderer* m_renderer = nullptr;
    ovPlayerHUDEventHandler* m_eventHandler = nullptr;
};
