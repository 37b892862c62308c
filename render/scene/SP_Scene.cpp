/*
 * Holds a scene's directional light and fog settings, passes them to the render device, and ties
 * scenes to the scene manager and node factory. The environment turns the light state into render
 * states and device light 0. Fog works in passes: beginning a pass fills the device fog's table,
 * and ending it draws the fog, with the device object made on first need by a registered maker.
 * Scenes register themselves on construction and unregister on destruction.
 */
#include "render/scene/SP_Scene.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_DeviceLight.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneValidationInfo.h"

#include "support/KSW_Time.h"

#include <cmath>

// The natural logarithm of 0.02, about -3.912: fog counts as opaque once 2% of the light gets
// through.
float spLogFogVisibilityThreshold = std::log(0.02f);
kswProfiler spSceneStreamPerformance::s_profiler(4);

namespace
{

spSceneFogDevice::Maker s_fogMaker = nullptr;

} // namespace

// Lighting.

void spSceneLighting::SetLightState(const mlVector3D& direction, const spColor& colour, float ambientFactor,
                                    float secondParameter)
{
    m_direction = direction;
    m_colour = colour;
    m_ambientFactor = ambientFactor;
    m_secondParameter = secondParameter;
}

void spSceneLighting::GetLightState(mlVector3D& direction, spColor& colour, float& ambientFactor,
                                    float& secondParameter) const
{
    direction = m_direction;
    colour = m_colour;
    ambientFactor = m_ambientFactor;
    secondParameter = m_secondParameter;
}

// Fog.

void spSceneFogDevice::SetMaker(Maker maker)
{
    s_fogMaker = maker;
}

spSceneFogDevice::Maker spSceneFogDevice::GetMaker()
{
    return s_fogMaker;
}

spSceneFog::~spSceneFog()
{
    delete m_deviceFog;
}

// Refreshes the table at the start of each pass whose switch is exactly 1, so changed fog settings
// show up without a separate update. Pass numbers out of range are ignored.
void spSceneFog::BeginFogPass(int pass)
{
    if (pass >= 0 && pass < c_passCount && m_passSwitches[pass] == 1)
        UpdateFogTable();
}

// Draws nothing unless a device fog exists, which UpdateFogTable creates, so BeginFogPass should
// come first.
void spSceneFog::EndFogPass(int pass)
{
    if (m_mode != Mode_Off && pass >= 0 && pass < c_passCount && m_passSwitches[pass] == 1 &&
        m_deviceFog != nullptr)
        m_deviceFog->Render();
}

void spSceneFog::UpdateFogTable()
{
    if (m_mode == Mode_Off)
        return;
    // Made on first use and then kept, so a maker set later does not replace it. With no maker
    // registered, fog is silently skipped.
    if (m_deviceFog == nullptr && s_fogMaker != nullptr)
        m_deviceFog = s_fogMaker();
    if (m_deviceFog == nullptr)
        return;
    uint32_t colour = spColorToPacked(m_colour);
    // Zero-filled so that a mode with no generator below uploads a defined table.
    uint32_t table[spSceneFogDevice::c_tableSize] = {};
    // The start is a fraction of the full distance: 0.25 of 400 begins the fog at 100.
    if (m_mode == Mode_Linear)
        m_deviceFog->GenerateLinearFog(table, colour, m_startFraction * m_distance, m_distance);
    else if (m_mode == Mode_Exponential)
        m_deviceFog->GenerateExponentialFog(table, colour, m_exponential, m_distance);
    m_deviceFog->SetFogTable(table);
}

float spSceneFog::ConvertVisibilityToDensity(float visibility)
{
    // Solves exp(-density * visibility) = 0.02 for the density. A visibility of 100 gives about
    // 0.0391. The visibility must be above 0.
    return -spLogFogVisibilityThreshold / visibility;
}

// Environment.

void spSceneEnvironment::ApplyRenderState()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    const spColor& light = m_lighting.m_colour;
    float f = m_lighting.m_ambientFactor;
    // Ambient light is the directional colour scaled by the factor, alpha included: red 0.8 at
    // factor 0.5 gives 0.4.
    spColor ambient(light.r * f, light.g * f, light.b * f, light.a * f);
    device->SetRenderState(spRenderState_AmbientLight, static_cast<int>(spColorToPacked(ambient)));
    device->SetRenderValue(spRenderValue_LightingBias, m_lighting.m_ambientFactor);
    device->SetRenderValue(spRenderValue_LightingScale, m_lighting.m_secondParameter);
    spDeviceLight record;
    record.m_type = spDeviceLightType_Directional;
    const mlVector3D& d = m_lighting.m_direction;
    record.m_direction = mlVector4D(d.x, d.y, d.z, 0.0f);
    record.m_colour = light;
    device->SetLight(0, record);
    device->SetLightEnabled(0, true);
}

// Scene.

spScene::spScene() : m_record(new Record)
{
    // FromNode relies on this attribute to recognise a scene before it casts.
    SetAttribute(spSceneNodeAttribute_Scene, true);
    m_record->m_environment = new spSceneEnvironment;
    // Registered last, so the manager gets a scene whose environment already exists. The
    // destructor goes the other way and unregisters before freeing anything.
    spSceneManager::RegisterScene(this);
}

spScene::~spScene()
{
    spSceneManager::UnregisterScene(this);
    delete m_record->m_environment;
    delete m_record;
}

void spScene::Update()
{
    spSceneNode::Update();
}

void spScene::Validate(spSceneValidationInfo& info)
{
    if ((info.m_flags & spSceneValidation_Transforms) != 0 && GetParent() != nullptr)
        spValidationManager::ThrowError("spScene instance is not at root level\n");
    spSceneNode::Validate(info);
}

void spScene::SerialiseData(hrSerialiser& s)
{
    // The colour is a local value: reading consumes the field and drops it, writing puts out this
    // constant. The field must stay ahead of the node data to keep the layout.
    spColor fogColour(0.2f, 0.3f, 0.4f, 1.0f);
    spSerialise(s, fogColour, "fogColor");
    spSceneNode::SerialiseData(s);
}

// Checked downcast: null and nodes without the scene attribute give null. The static cast holds
// only as long as no other class sets that attribute.
spScene* spScene::FromNode(spSceneNode* node)
{
    if (node == nullptr || !node->HasAttribute(spSceneNodeAttribute_Scene))
        return nullptr;
    return static_cast<spScene*>(node);
}

void spInternal_RegisterSceneAndCameraTypes()
{
    spSceneNodeFactory::RegisterClass("Scene", spScene::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spScene>::CreateInstance);
    spSceneNodeFactory::RegisterClass("Camera", spCamera::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spCamera>::CreateInstance);
}
