/*
 * Keeps the HUD in a scene of its own, with its own camera and viewport. ovPlayerHUD builds that
 * scene and passes players, fades and crop on to ovHUDRenderer, which holds the 2D elements, a
 * full-screen fade, the crop bars and the target markers. An update advances a running fade or,
 * when none runs, the markers with their lock-on animations and sounds. The renderer must have its
 * parent before the first marker update, since the markers are attached to that parent.
 */
#include "game/ui/OV_PlayerHUD.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/ui/OV_HUDElements2D.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_Material.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

namespace
{

// Flag values 2 and 1 on the node and every node below it.
void ShowAllTree(spSceneNode& node)
{
    node.SetAttribute(0x2 | 0x1, true);
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        ShowAllTree(*child);
}

mlVector2D DisplaySize()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return {0.0f, 0.0f};
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    return {static_cast<float>(mode.m_width), static_cast<float>(mode.m_height)};
}

// Untextured drawing in the default material with alpha blending.
spRenderDeviceBase* PrepareFlatDrawing()
{
    spRenderDeviceBase* device = spImmediate::GetDevice();
    if (device == nullptr)
        return nullptr;
    device->SetTexture(0, nullptr);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    device->SetMaterial(spMaterialDefault);
    return device;
}

void FlatRect(float x0, float y0, float x1, float y1, uint32_t colour)
{
    spScreenVertex a;
    a.x = x0;
    a.y = y0;
    a.colour = colour;
    spScreenVertex b;
    b.x = x1;
    b.y = y1;
    b.colour = colour;
    spImmediate::RenderRect(a, b);
}

} // namespace

ovHUDRenderer::ovHUDRenderer()
{
    m_elements = new ovHUDElements2D;
    m_elements->SetParent(this, c_first);
    ovModelArchive* archive = ovGame::s_instance != nullptr ? ovGame::s_instance->GetModelArchive() : nullptr;
    // Without a game or an archive, or when the model does not load, no markers are built;
    // UpdateTargets then finds no marker model and returns.
    if (archive != nullptr)
    {
        const ovModelDescription description("targetblue", "hud_bits", 0, ovManagedNodeType_Debugging);
        if (spSceneNode* model = archive->Load(description))
        {
            BuildMarkers(model);
            m_modelFromArchive = true;
        }
    }
    // The HUD starts covered and clears as m_effectTime runs down. A crop of -1 means no bars.
    m_fadingIn = true;
    m_fadingOut = false;
    m_fade = 1.0f;
    m_fadeColor = spColor(0.01f, 0.01f, 0.01f, 1.0f);
    m_crop = -1.0f;
    m_effectTime = 1.0f;
    spSceneOptimiser::Optimise(this, 3, nullptr);
    SetAttribute(0x2 | 0x1, true);
    // The renderer has no parent yet in its constructor, so attaching the markers waits for the
    // first UpdateTargets.
    m_markersAttached = false;
}

ovHUDRenderer::~ovHUDRenderer()
{
    for (bkAnimationActor*& marker : m_targetMarkers)
    {
        delete marker;
        marker = nullptr;
    }
    if (m_markerModel != nullptr)
    {
        ovModelArchive* archive = ovGame::s_instance != nullptr ? ovGame::s_instance->GetModelArchive() : nullptr;
        // An archive model goes back to the archive, and a model from elsewhere is deleted here.
        // If the archive is already gone, its model is left alone.
        if (m_modelFromArchive && archive != nullptr)
            archive->ReleaseModel(*m_markerModel);
        else if (!m_modelFromArchive)
            delete m_markerModel;
        m_markerModel = nullptr;
    }
}

// Takes the model over: the destructor releases or deletes it, and UpdateTargets reads its
// presence as the sign that the markers exist. Each marker starts suspended, with its controllers
// stopped, until a target is found for it.
void ovHUDRenderer::BuildMarkers(spSceneNode* model)
{
    m_markerModel = model;
    for (int i = 0; i < c_markerCount; ++i)
    {
        bkAnimationActor* marker = ovAnimationManager::CreateActor("AnimProto_TargetB", false);
        ovSceneNodeUtil::SetPixelBlendTree(*marker, spPixelBlendMode_AddAlpha);
        ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*marker);
        ovAnimationManager::ApplySourceSet(marker, "AnimSourceSet_target2");
        marker->m_suspended = true;
        marker->SetScale(1.0f);
        marker->SetPosition(mlVector3D(0.0f, 0.0f, 0.001f));
        m_lockOnControllers[i] = marker->GetController("lockon");
        m_lockedControllers[i] = marker->GetController("locked");
        if (m_lockOnControllers[i] != nullptr)
        {
            m_lockOnControllers[i]->SetPlaybackSpeed(0.85f);
            m_lockOnControllers[i]->SetPlaying(false);
        }
        if (m_lockedControllers[i] != nullptr)
        {
            m_lockedControllers[i]->SetPlaybackSpeed(0.2f);
            m_lockedControllers[i]->SetPlaying(false);
        }
        ShowAllTree(*marker);
        marker->m_alwaysApply = true;
        m_targetMarkers[i] = marker;
    }
}

// Reaches only the 2D elements; the fade, the crop bars and the markers do not depend on it.
void ovHUDRenderer::SetVisible(bool visible)
{
    m_elements->SetVisible(visible);
}

// A running fade has to end here, or the next UpdateEffect would overwrite the amount.
void ovHUDRenderer::SetFade(float amount)
{
    m_fadingIn = false;
    m_fadingOut = false;
    m_fade = amount;
}

void ovHUDRenderer::FadeIn()
{
    m_fadingIn = false;
    m_fadingOut = false;
    m_fade = 1.0f;
    m_effectTime = 1.0f;
    m_fadingIn = true;
}

void ovHUDRenderer::FadeOut()
{
    m_fadingIn = false;
    m_fadingOut = false;
    // Not above 0, so Render draws no rectangle until the first UpdateEffect puts 1 - m_effectTime
    // here.
    m_fade = -0.5f;
    m_effectTime = 1.0f;
    m_fadingOut = true;
}

void ovHUDRenderer::Update()
{
    UpdateEffect();
    // Markers stand still during a fade and, because the constructor starts one, are first
    // attached after that one has ended.
    if (!IsFading())
        UpdateTargets();
    spSceneNode::Update();
}

// m_effectTime counts from 1 down to below 0. After steps adding up to 0.25 it is 0.75: a fade-out
// then covers with alpha 0.25, a fade-in still with 0.75.
void ovHUDRenderer::UpdateEffect()
{
    if (!IsFading())
        return;
    m_effectTime -= ovGame::GetStepTime();
    if (m_fadingOut)
        m_fade = 1.0f - m_effectTime;
    if (m_fadingIn)
        m_fade = m_effectTime;
    // The last step overshoots: at -0.02 a fade-out would stand at 1.02 and a fade-in at -0.02, so
    // the value is held to the range 0 to 1. A crop of -1 becomes 0, which draws no bars either.
    if (m_effectTime < 0.0f)
    {
        m_fade = m_fade < 0.0f ? 0.0f : (m_fade > 1.0f ? 1.0f : m_fade);
        m_crop = m_crop < 0.0f ? 0.0f : (m_crop > 1.0f ? 1.0f : m_crop);
        m_fadingIn = false;
        m_fadingOut = false;
    }
}

// The controllers are rewound and stopped as well as hidden, so that the marker's next target
// begins with a fresh lock-on instead of one already finished.
void ovHUDRenderer::HideMarker(int index)
{
    bkAnimationActor* marker = m_targetMarkers[index];
    if (marker == nullptr)
        return;
    marker->SetAttribute(0x2, false);
    marker->m_suspended = true;
    for (bkAnimationController* controller : {m_lockedControllers[index], m_lockOnControllers[index]})
    {
        if (controller == nullptr)
            continue;
        controller->SetTime(0.0f);
        controller->SetPlaying(false);
    }
}

// One looping voice serves all markers, and 0 stands for none playing, so a second call does
// nothing.
void ovHUDRenderer::StopTargetingSound()
{
    if (m_targetingVoice == 0)
        return;
    ovLoopingSoundPlayer::Started().StopVoice(m_targetingVoice);
    m_targetingVoice = 0;
}

// Gives each marker the player's target at the same index. A marker first plays its lock-on
// animation once while the targeting loop sounds; when that has finished, it loops the locked
// animation and plays the one-shot lock sound.
void ovHUDRenderer::UpdateTargets()
{
    if (m_markerModel == nullptr)
        return;
    if (!m_markersAttached)
    {
        for (bkAnimationActor* marker : m_targetMarkers)
            marker->SetParent(GetParent(), c_first);
        m_markersAttached = true;
    }
    if (m_player == nullptr || m_player->GetWeaponPowerLevel() == 0.0f)
    {
        for (int i = 0; i < c_markerCount; ++i)
        {
            HideMarker(i);
            m_lockSoundPlayed[i] = false;
            m_lockSoundStarted[i] = false;
        }
        StopTargetingSound();
        return;
    }

    mlTransform cameraToWorld;
    const ovGame* game = ovGame::s_instance;
    const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    if (view != nullptr && view->GetCamera() != nullptr)
        spSceneUtil::BuildLocalToWorldTransform(cameraToWorld, view->GetCamera());
    const mlVector3D playerPosition = m_player->GetPosition();
    for (int i = 0; i < c_markerCount; ++i)
    {
        const ovPlayerCreature::TargetInfo* info = m_player->GetPowerUpTargetInfoAtIndex(i);
        const ovCreatureBase* creature = info != nullptr ? info->m_creature : nullptr;
        const ovActorBase* actor = creature != nullptr ? creature->GetActor() : nullptr;
        if (creature == nullptr || (actor != nullptr && actor->IsTeleporting()) || !creature->IsAlive() ||
            creature->GetCurrentHealth() <= 0.0f)
        {
            HideMarker(i);
            if (info != nullptr && m_lockSoundStarted[i])
                StopTargetingSound();
            continue;
        }
        bkAnimationActor* marker = m_targetMarkers[i];
        marker->SetAttribute(0x2, true);
        marker->m_suspended = false;
        mlVector3D target;
        creature->GetTargetPosition(info->m_targetPointIndex, target);
        // The target point goes from the world into the first view's camera space. The HUD's own
        // camera is given no position here, so the marker stands before it as the target stands
        // before the view's camera.
        marker->SetPosition(cameraToWorld.TransformPointInverse(target));

        bkAnimationController* lockOn = m_lockOnControllers[i];
        bkAnimationController* locked = m_lockedControllers[i];
        // HideMarker leaves lock-on stopped, so a new target goes to the else branch first, which
        // starts it with onceAndHold; later updates come here once it has run out. Without a
        // lock-on controller a marker stays with the else branch.
        if (lockOn != nullptr && lockOn->IsPlaying() && lockOn->IsFinished())
        {
            if (locked != nullptr)
            {
                locked->SetPlaybackType(bkAnimationPlaybackType::loop);
                locked->SetPlaying(true);
            }
            // This branch runs on each update while the target stays locked; the flag keeps the
            // sound to one play until the player or the weapon power is gone.
            if (!m_lockSoundPlayed[i])
            {
                if (ovOneShotSoundPlayer::s_instance == nullptr)
                    KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
                ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Red_LockOn, playerPosition, 5);
                m_lockSoundPlayed[i] = true;
            }
            bool started = false;
            for (bool flag : m_lockSoundStarted)
                started = started || flag;
            if (started)
                StopTargetingSound();
        }
        else
        {
            if (lockOn != nullptr)
            {
                lockOn->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
                lockOn->SetPlaying(true);
            }
            if (m_targetingVoice == 0)
            {
                m_targetingVoice =
                    ovLoopingSoundPlayer::Started().PlayVoice(ovSoundList::Zidoder_Targeting, playerPosition, false, 5);
                m_lockSoundStarted[i] = true;
            }
        }
    }
}

void ovHUDRenderer::Render()
{
    const mlVector2D size = DisplaySize();
    // m_fade is the alpha of the cover; the fade colour's own alpha is not used.
    if (m_fade > 0.0f && PrepareFlatDrawing() != nullptr)
        FlatRect(0.0f, 0.0f, size.x, size.y,
                 spColorToPacked(spColor(m_fadeColor.r, m_fadeColor.g, m_fadeColor.b, m_fade)));
    RenderCroppedViewPort();
    spSceneNode::Render();
}

void ovHUDRenderer::RenderCroppedViewPort()
{
    if (!(m_crop > 0.0f) || PrepareFlatDrawing() == nullptr)
        return;
    const mlVector2D size = DisplaySize();
    // A crop of 0.5 makes each bar half of c_cropHeight. The second bar is measured back from the
    // far corner, so the bars lie along two opposite edges.
    const float bar = c_cropHeight * m_crop;
    FlatRect(0.0f, 0.0f, size.x, bar, 0xFF000000u);
    FlatRect(size.x, size.y, 0.0f, size.y - bar, 0xFF000000u);
}

ovPlayerHUD::ovPlayerHUD()
{
    m_scene = new spScene;
    m_viewport = new spViewport;
    m_sceneDisplay = new spSceneDisplay;
    const mlVector2D size = DisplaySize();
    m_viewport->SetScreenRect(spDeviceRect(0.0f, 0.0f, size.x, size.y));
    m_camera = new spCamera;
    m_camera->SetParent(m_scene, spSceneNode::c_first);
    m_camera->SetFieldOfView(70.0f);
    m_sceneDisplay->SetViewport(m_viewport);
    m_sceneDisplay->SetCamera(m_camera);
    m_sceneDisplay->SetBackgroundColor(spColorTransparent);
    m_renderer = new ovHUDRenderer;
    // Gives the renderer the parent to which UpdateTargets later attaches the markers.
    m_renderer->SetParent(m_scene, spSceneNode::c_first);
    m_eventHandler = new ovPlayerHUDEventHandler(this);
}

ovPlayerHUD::~ovPlayerHUD()
{
    // The renderer goes first, as it deletes markers that hang in m_scene; the scene goes last,
    // after the camera and the renderer that were its children.
    delete m_renderer;
    delete m_viewport;
    delete m_sceneDisplay;
    delete m_camera;
    delete m_scene;
    // It waits on no event; with the event system gone there is nothing to withdraw.
    if (ovEvent::IsStarted())
        ovEvent::UnwaitEvent(m_eventHandler);
    delete m_eventHandler;
}

void ovPlayerHUD::Update(float)
{
    m_renderer->Update();
}

void ovPlayerHUD::Render()
{
    // Handed down on every draw, so the elements and the markers are set back to player 0
    // whichever player SetPlayer passed last.
    m_renderer->GetElements()->SetPlayer(m_players[0]);
    m_renderer->SetPlayer(m_players[0]);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
    {
        // With the depth test off the world's depth cannot hide the HUD, and with depth writes off
        // the HUD leaves that depth unchanged. Both are reset afterwards for the drawing that
        // follows.
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
        environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, false);
    }
    m_sceneDisplay->Render();
    if (environment != nullptr)
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

void ovPlayerHUD::SetPlayer(ovPlayerCreature* player, int index)
{
    if (index < 0 || index >= c_maxPlayers)
        KSW_FATAL("ovPlayerHUD::SetPlayer() -- player index %d is not 0 or 1\n", index);
    m_players[index] = player;
    if (m_renderer != nullptr)
    {
        m_renderer->GetElements()->SetPlayer(player);
        m_renderer->SetPlayer(player);
    }
}

void ovPlayerHUD::Restart()
{
    m_renderer->GetElements()->Restart();
}

void ovPlayerHUD::WeaponPickupAccepted(int32_t playerWeapon)
{
    m_renderer->GetElements()->WeaponPickupAccepted(playerWeapon);
}

void ovPlayerHUD::ShowBossHealthBar(ovCreatureBase* boss)
{
    m_renderer->GetElements()->SetBoss(boss);
}

void ovPlayerHUD::RenderNextTrainingLevelMessage()
{
    m_renderer->GetElements()->RenderNextTrainingLevelMessage();
}

void ovPlayerHUD::SetFadeColor(const spColor& colour)
{
    m_renderer->SetFadeColor(colour);
}

void ovPlayerHUD::SetFade(float amount)
{
    m_renderer->SetFade(amount);
}

// The amount is the share of c_cropHeight that each bar takes; 0 or less draws none.
void ovPlayerHUD::SetCrop(float amount)
{
    m_renderer->SetCrop(amount);
}

void ovPlayerHUD::FadeIn()
{
    m_renderer->FadeIn();
}

// The cover stays after the fade has ended, until FadeIn or SetFade takes it away.
void ovPlayerHUD::FadeOut()
{
    m_renderer->FadeOut();
}
