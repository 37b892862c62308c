/*
 * Loads, animates and draws the cards of a chapter. A card's window is measured in chapter
 * progress, not seconds, so fades, image motion and zoom stretch with the length of the line,
 * while flashing and turning go by the updates. LoadData must run before an image, model or actor
 * can show: it finds the image's texture, or builds the floating scene that Activate shows and
 * Deactivate hides. Reading and writing share one sequence of calls in the Serialise methods, so
 * that sequence is the data format and must not be reordered.
 */
#include "game/ui/OV_ItemFlashCardsElements.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/ui/OV_UI3DFloatingScene.h"
#include "game/ui/OV_UI3DLevelSelect.h"

#include "ui/QK_SerialSupport.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"

namespace
{

constexpr float c_zoomedOut = 180.0f;
constexpr float c_zoomedIn = 30.0f;
// The camera refuses a field of view of 180 degrees; this is as far out as it goes.
constexpr float c_widestView = 179.0f;

hrSerialiser& CardGap(hrSerialiser& ser)
{
    return qkSerialSupport::TextGap(ser);
}

void SerialisePosition(hrSerialiser& ser, spScreenVertex& vertex)
{
    CardGap(ser).Serialise(vertex.x);
    CardGap(ser).Serialise(vertex.y);
}

void SerialiseWindow(hrSerialiser& ser, ovItemFlashCardsWindow& window, bool lines)
{
    // Start, fade in, hold, fade out, in that order; with lines set, a line end goes before each
    // value, so the caller must not end the line first.
    for (float* value : {&window.m_start, &window.m_fadeIn, &window.m_hold, &window.m_fadeOut})
    {
        if (lines)
            ser.TextNewLine();
        CardGap(ser).Serialise(*value);
    }
}

void SerialiseVector(hrSerialiser& ser, mlVector3D& v)
{
    CardGap(ser).Serialise(v.x);
    CardGap(ser).Serialise(v.y);
    CardGap(ser).Serialise(v.z);
}

// Block "TranslucentNodes": one name and a line end each, read to the block's end.
void SerialiseNodeNames(hrSerialiser& ser, std::vector<kswString>& names)
{
    ser.TextNewLine();
    ser.BeginBlock("TranslucentNodes");
    if (ser.Input())
    {
        names.clear();
        while (ser.Good() && !ser.BlockEnded())
        {
            kswString name;
            ser.StringData(name).TextNewLine();
            if (ser.Good())
                names.push_back(name);
        }
    }
    else
        for (kswString& name : names)
            ser.StringData(name).TextNewLine();
    ser.EndBlock(hrSerialiser::c_defaultComment);
}

void InitialCorners(spScreenVertex* vertices, int count)
{
    // Pairs of corners make rects: an image has two pairs, where it starts and where it ends, a
    // model or actor one.
    for (int i = 0; i < count; ++i)
    {
        vertices[i].colour = 0xFFFFFFFFu;
        // The first corner of each pair at (0, 0), the second at (1, 1).
        const float uv = (i & 1) != 0 ? 1.0f : 0.0f;
        vertices[i].u = uv;
        vertices[i].v = uv;
    }
}

spDeviceRect Corners(const spScreenVertex* vertices)
{
    return spDeviceRect(vertices[0].x, vertices[0].y, vertices[1].x, vertices[1].y);
}

void ApplyFieldOfView(ovUI3DFloatingScene* scene, float degrees)
{
    // Without a scene the card is not loaded and nothing happens. The fully zoomed-out 180 reaches
    // the camera as 179.
    if (scene != nullptr)
        scene->GetCamera()->SetFieldOfView(degrees < c_widestView ? degrees : c_widestView);
}

} // namespace

// ---- window

float ovItemFlashCardsWindow::Fade(float p) const
{
    // With start 0.2, fade in 0.1, hold 0.4 and fade out 0.1, a progress of 0.25 gives 0.5, 0.5
    // gives 1 and 0.75 gives 0.5. The result is not clamped: outside the window it falls below 0,
    // so callers must ask only while the card is due. A fade in of 0 is not divided by from the
    // start onwards.
    if (p < m_start + m_fadeIn)
        return (p - m_start) / m_fadeIn;
    if (p <= m_start + m_fadeIn + m_hold)
        return 1.0f;
    return 1.0f - (p - m_start - m_fadeIn - m_hold) / m_fadeOut;
}

float ovItemFlashCardsWindow::Zoom(float p) const
{
    // Defined outside the window too, unlike Fade: wide there, narrow during the hold. With start
    // 0.2 and fade in 0.1, a progress of 0.25 gives 180 - 150 * 0.5 = 105 degrees. The strict
    // comparisons keep a fade of length 0 from being divided by.
    if (p < m_start)
        return c_zoomedOut;
    if (p < m_start + m_fadeIn)
        return c_zoomedOut + (c_zoomedIn - c_zoomedOut) * (p - m_start) / m_fadeIn;
    if (p <= m_start + m_fadeIn + m_hold)
        return c_zoomedIn;
    if (p < m_start + m_fadeIn + m_hold + m_fadeOut)
        return c_zoomedIn + (c_zoomedOut - c_zoomedIn) * (p - m_start - m_fadeIn - m_hold) / m_fadeOut;
    return c_zoomedOut;
}

// ---- text

void ovItemFlashCardsText::Activate()
{
    m_text.Reset();
    ovItemFlashCardsCard::Activate();
}

void ovItemFlashCardsText::Serialise(hrSerialiser& ser)
{
    ser.BeginBlock("Text");
    m_text.Serialise(ser);
    ser.Serialise(m_start);
    CardGap(ser).Serialise(m_duration);
    ser.TextNewLine();
    ser.EndBlock(hrSerialiser::c_defaultComment);
}

// ---- image

ovItemFlashCardsImage::ovItemFlashCardsImage()
{
    InitialCorners(m_vertices, 4);
}

void ovItemFlashCardsImage::LoadData()
{
    spTextureArchive* archive = spTextureArchive::GetInstance();
    // Folder and name are joined as they are, so the folder must carry its own separator. With no
    // archive the texture is null and Render draws nothing.
    m_texture = archive != nullptr ? archive->GetTexture((m_folder + m_name).c_str()) : nullptr;
}

void ovItemFlashCardsImage::Render(float p)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr || m_texture == nullptr)
        return;
    // Share of the whole window gone by, separate from the fade: in a window starting at 0.2 and
    // lasting 0.6, a progress of 0.5 gives 0.5, and an edge going from 100 to 200 stands at 150.
    const float t = (p - m_window.m_start) / (m_window.m_fadeIn + m_window.m_hold + m_window.m_fadeOut);
    const float fade = m_window.Fade(p);
    // Alpha in the top byte over white: a fade of 0.5 gives 127, thus 0x7FFFFFFF.
    const uint32_t colour = (static_cast<uint32_t>(static_cast<int>(255.0f * fade)) & 0xFFu) << 24 | 0xFFFFFFu;
    spScreenVertex corners[2];
    // Corners 0 and 1 are the rect at the start, 2 and 3 the rect at the end. Texture coordinates
    // move as well, so a picture can pan or zoom inside its frame.
    for (int i = 0; i < 2; ++i)
    {
        const spScreenVertex& from = m_vertices[i];
        const spScreenVertex& to = m_vertices[i + 2];
        corners[i].x = from.x + (to.x - from.x) * t;
        corners[i].y = from.y + (to.y - from.y) * t;
        corners[i].u = from.u + (to.u - from.u) * t;
        corners[i].v = from.v + (to.v - from.v) * t;
        corners[i].colour = colour;
    }
    device->SetTexture(0, m_texture);
    device->SetRenderState(spRenderState_PixelBlendMode, 2);
    device->SetRenderState(spRenderState_TextureBlendMode, 0);
    device->RenderRect(corners[0], corners[1]);
}

void ovItemFlashCardsImage::SerialiseContents(hrSerialiser& ser)
{
    ser.StringData(m_folder);
    CardGap(ser).StringData(m_name);
    ser.TextNewLine();
    for (spScreenVertex& vertex : m_vertices)
        SerialisePosition(ser, vertex);
    ser.TextNewLine();
    SerialiseWindow(ser, m_window, false);
    ser.TextNewLine();
    for (spScreenVertex& vertex : m_vertices)
    {
        CardGap(ser).Serialise(vertex.u);
        CardGap(ser).Serialise(vertex.v);
    }
}

void ovItemFlashCardsImage::Serialise(hrSerialiser& ser)
{
    ser.BeginBlock("Image");
    SerialiseContents(ser);
    ser.TextNewLine();
    ser.EndBlock(hrSerialiser::c_defaultComment);
}

// ---- flashing image

void ovItemFlashCardsImageFlashing::Activate()
{
    m_shown = true;
    // Each activation starts with a full on-time, so the image is seen at once whatever phase it
    // was in when last hidden.
    m_countdown = m_onTime;
    ovItemFlashCardsImage::Activate();
}

void ovItemFlashCardsImageFlashing::Deactivate()
{
    m_shown = false;
    ovItemFlashCardsImage::Deactivate();
}

void ovItemFlashCardsImageFlashing::Update(float dt)
{
    // Goes by dt, so the rate does not depend on the line's length. There is at most one switch
    // per update, and the overshoot is dropped: each phase starts with its full time.
    m_countdown -= dt;
    if (m_countdown < 0.0f)
    {
        m_shown = !m_shown;
        m_countdown = m_shown ? m_onTime : m_offTime;
    }
}

void ovItemFlashCardsImageFlashing::Render(float p)
{
    if (m_shown)
        ovItemFlashCardsImage::Render(p);
}

void ovItemFlashCardsImageFlashing::Serialise(hrSerialiser& ser)
{
    ser.BeginBlock("ImageFlashing");
    SerialiseContents(ser);
    ser.TextNewLine();
    CardGap(ser).Serialise(m_onTime);
    CardGap(ser).Serialise(m_offTime);
    ser.TextNewLine();
    ser.EndBlock(hrSerialiser::c_defaultComment);
}

// ---- model

ovItemFlashCardsModel::ovItemFlashCardsModel()
{
    InitialCorners(m_vertices, 2);
}

ovItemFlashCardsModel::~ovItemFlashCardsModel()
{
    // The scene pointer doubles as the sign that the card is loaded; UnloadData sets it to null.
    if (m_scene != nullptr)
        UnloadData();
}

void ovItemFlashCardsModel::LoadData()
{
    m_scene = new ovUI3DFloatingScene(Corners(m_vertices), m_cameraPosition, 0.0f, c_zoomedIn, true);
    m_model = ovUIExecutorHelper::LoadModel(m_folder, m_fileName, false);
    if (m_model != nullptr)
    {
        ovUIMakeNodeVisible(*m_model);
        m_model->SetParent(m_scene->GetScene(), spSceneNode::c_last);
    }
    for (const kswString& name : m_translucentNodes)
    {
        // With no model, a listed node counts as missing and is fatal; with an empty list the
        // scene just stays empty.
        spSceneNode* node = m_model != nullptr ? m_model->FindNode(name.c_str()) : nullptr;
        if (node == nullptr)
            KSW_FATAL("ovItemFlashCardsModel::LoadData() -- Translucent node '%s' not found in '%s'", name.c_str(),
                      m_fileName.c_str());
        ovSceneNodeUtil::SetPixelBlendTree(*node, 10);
        ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*node);
    }
}

void ovItemFlashCardsModel::UnloadData()
{
    if (m_model != nullptr)
    {
        // The model leaves the scene's tree first, so that deleting the scene does not meet a
        // model already released.
        m_model->SetParent(nullptr);
        if (ovUIExecutorHelper::IsStarted())
            ovUIExecutorHelper::ReleaseModel(m_model);
        m_model = nullptr;
    }
    delete m_scene;
    m_scene = nullptr;
}

void ovItemFlashCardsModel::Activate()
{
    if (m_scene != nullptr)
        m_scene->SetVisible(true);
    m_turnAngle = 0.0f;
    m_fieldOfView = c_zoomedOut;
    ApplyFieldOfView(m_scene, m_fieldOfView);
    ovItemFlashCardsCard::Activate();
}

void ovItemFlashCardsModel::Deactivate()
{
    if (m_scene != nullptr)
        m_scene->SetVisible(false);
    ovItemFlashCardsCard::Deactivate();
}

void ovItemFlashCardsModel::Update(float)
{
    ApplyFieldOfView(m_scene, m_fieldOfView);
    // Radians for each update, dt being unused: a speed of 0.02 makes a full turn in about 314
    // updates.
    m_turnAngle = mlAngleNormalise(m_turnAngle + m_turnSpeed);
    if (m_model != nullptr)
        m_model->SetOrientation(mlQuaternion(mlAxis_Z, m_turnAngle));
}

void ovItemFlashCardsModel::Serialise(hrSerialiser& ser)
{
    ser.BeginBlock("Model");
    ser.StringData(m_folder);
    CardGap(ser).StringData(m_fileName);
    ser.TextNewLine();
    for (spScreenVertex& vertex : m_vertices)
        SerialisePosition(ser, vertex);
    ser.TextNewLine();
    SerialiseWindow(ser, m_window, false);
    ser.TextNewLine();
    SerialiseVector(ser, m_cameraPosition);
    CardGap(ser).Serialise(m_turnSpeed);
    SerialiseNodeNames(ser, m_translucentNodes);
    ser.EndBlock(hrSerialiser::c_defaultComment);
}

// ---- actor

ovItemFlashCardsActor::ovItemFlashCardsActor()
{
    InitialCorners(m_vertices, 2);
}

ovItemFlashCardsActor::~ovItemFlashCardsActor()
{
    if (m_scene != nullptr)
        UnloadData();
}

void ovItemFlashCardsActor::LoadData()
{
    static constexpr const char* c_caller = "ovItemFlashCardsActor::LoadData()";
    m_scene = new ovUI3DFloatingScene(Corners(m_vertices), m_cameraPosition, 0.0f, c_zoomedIn, true);
    m_actor = ovAnimationManager::CreateActor(m_prototypeName, false);
    m_actor->m_suspended = false;
    ovAnimationManager::ApplySourceSet(m_actor, m_sourceSetName);
    const char* prototype = m_prototypeName.c_str();
    for (const AnimNames& names : m_animNames)
    {
        ControllerRecord record{&ovUIFindController(*m_actor, prototype, names.m_main.c_str(), c_caller), false,
                                nullptr};
        if (!names.m_leadIn.empty())
            record.m_leadIn = &ovUIFindController(*m_actor, prototype, names.m_leadIn.c_str(), c_caller);
        m_records.push_back(record);
    }
    for (const kswString& name : m_translucentNodes)
    {
        spSceneNode* node = m_actor->FindNode(name.c_str());
        if (node == nullptr)
            KSW_FATAL("ovItemFlashCardsActor::LoadData() -- Translucent node '%s' not found in '%s'", name.c_str(),
                      prototype);
        ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*node);
    }
    if (ovDynamicLightingControl* lighting = ovDynamicLightingControl::s_instance)
        lighting->RegisterGeometry(*m_actor, ovDynamicLightingDomain_Creatures);
    auto* switcher = new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_Creatures,
                                                         ovDynamicLightingDomainSwitcher::s_defaultSample,
                                                         ovDynamicLightingDomainSwitcher::SamplePointMode_World);
    // The switcher stands between scene and actor so that the actor is drawn in the creatures'
    // lighting domain. The card keeps no pointer to it: it is left to the scene's tree.
    switcher->SetParent(m_scene->GetScene(), spSceneNode::c_last);
    m_actor->SetParent(switcher, spSceneNode::c_last);
}

void ovItemFlashCardsActor::UnloadData()
{
    // The records point to controllers found on the actor, so they go first; then the actor leaves
    // the tree before it and the scene are deleted, so the scene's deletion does not meet it.
    m_records.clear();
    if (m_actor != nullptr)
        m_actor->SetParent(nullptr);
    delete m_actor;
    m_actor = nullptr;
    delete m_scene;
    m_scene = nullptr;
}

void ovItemFlashCardsActor::Orient()
{
    if (m_actor != nullptr)
        m_actor->SetOrientation(mlQuaternion(mlAxis_Z, m_turnAngle));
}

void ovItemFlashCardsActor::Activate()
{
    for (ControllerRecord& record : m_records)
    {
        record.m_main->SetTime(0.0f);
        // A record with a lead-in holds its main animation at 0 until Update sees the lead-in
        // finished; one without plays at once.
        record.m_waiting = record.m_leadIn != nullptr;
        record.m_main->SetPlaying(!record.m_waiting);
    }
    if (m_actor != nullptr)
        m_actor->m_suspended = false;
    if (m_scene != nullptr)
        m_scene->SetVisible(true);
    // Degrees to radians plus a half turn: an initial angle of 90 gives 4.712, and 0 gives 3.142.
    m_turnAngle = c_mlPi + m_initialAngle * c_mlPi / 180.0f;
    m_fieldOfView = c_zoomedOut;
    ApplyFieldOfView(m_scene, m_fieldOfView);
    ovItemFlashCardsCard::Activate();
}

void ovItemFlashCardsActor::Deactivate()
{
    if (m_scene != nullptr)
        m_scene->SetVisible(false);
    if (m_actor != nullptr)
        m_actor->m_suspended = true;
    ovItemFlashCardsCard::Deactivate();
}

void ovItemFlashCardsActor::Update(float)
{
    // The waiting flag is set only for a record with a lead-in, so the pointer is not null when it
    // is followed. Clearing the flag makes the handover happen once for each activation.
    for (ControllerRecord& record : m_records)
        if (record.m_waiting && record.m_leadIn->IsFinished())
        {
            record.m_leadIn->SetPlaying(false);
            record.m_main->SetPlaying(true);
            record.m_waiting = false;
        }
    ApplyFieldOfView(m_scene, m_fieldOfView);
    // Subtracted, so a positive speed turns an actor the opposite way to a model; again radians
    // for each update.
    m_turnAngle = mlAngleNormalise(m_turnAngle - m_turnSpeed);
    Orient();
}

void ovItemFlashCardsActor::Serialise(hrSerialiser& ser)
{
    ser.BeginBlock("Actor");
    ser.StringData(m_prototypeName);
    CardGap(ser).StringData(m_sourceSetName);
    ser.TextNewLine();
    ser.BeginBlock("Anims");
    if (ser.Input())
    {
        m_animNames.clear();
        while (ser.Good() && !ser.BlockEnded())
        {
            AnimNames names;
            ser.StringData(names.m_main);
            CardGap(ser).StringData(names.m_leadIn).TextNewLine();
            if (ser.Good())
                m_animNames.push_back(names);
        }
    }
    else
        for (AnimNames& names : m_animNames)
        {
            ser.StringData(names.m_main);
            CardGap(ser).StringData(names.m_leadIn).TextNewLine();
        }
    ser.EndBlock(hrSerialiser::c_defaultComment);
    // An actor needs at least one animation. Where damage is not fatal the stream is marked bad
    // and the rest left unread, which ends the chapter's loop over its cards after this one.
    if (ser.Input() && ser.Good() && m_animNames.empty())
    {
        if (kswDamageIsFatal())
            KSW_FATAL("ovItemFlashCardsActor::Serialise() -- Missing anim names");
        ser.SetGood(false);
        return;
    }
    for (spScreenVertex& vertex : m_vertices)
        SerialisePosition(ser, vertex);
    SerialiseWindow(ser, m_window, true);
    ser.TextNewLine();
    SerialiseVector(ser, m_cameraPosition);
    ser.TextNewLine();
    // The initial angle is in degrees, the speed after it in radians.
    CardGap(ser).Serialise(m_initialAngle);
    CardGap(ser).Serialise(m_turnSpeed);
    SerialiseNodeNames(ser, m_translucentNodes);
    ser.EndBlock(hrSerialiser::c_defaultComment);
}
