/*
 * Copies a level's background colour, fog and sun from an object database into the manager, then
 * hands them to the render device and the two visuals. GatherFromDatabase only fills members and
 * Apply only reads them, so the gather has to come before the first Apply, which drops the pending
 * flag. The PS2 class owns both visuals and feeds them copies of the same fog and sun states that
 * the base class gathered.
 */
#include "game/materials/OV_EnvironmentalStateManager.h"

#include "game/materials/OV_PlaquardDepthFog.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/device/SP_RenderDevice.h"
#include "shell/SH_GameConfig.h"

#include <algorithm>
#include <cstdint>

ovBasicEnvironmentalStateManager* ovBasicEnvironmentalStateManager::s_instance = nullptr;

namespace
{

// A channel held to 0 to 1 as a byte (a value past 1 wrapped).
uint32_t ChannelByte(float value)
{
    // The fraction is dropped, not rounded: 0.5 gives 127.5 and so 127.
    return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f)) & 0xFFu;
}

bool FogDisabledByConfig()
{
    // Without a configuration the level's own setting stands.
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_disableFog;
}

} // namespace

void ovFogState::Gather(const dkObject& object)
{
    static const kswString s_enabled("Enabled");
    static const kswString s_color("Color");
    static const kswString s_litColor("LitColor");
    static const kswString s_start("StartDistance");
    static const kswString s_end("EndDistance");
    static const kswString s_opacity("Opacity");
    static const kswString s_texture("Texture");
    static const kswString s_count("PlaquardCount");
    static const kswString s_empty;
    // Read as an integer; a non-zero value turns the fog on.
    m_enabled = utGather(object, s_enabled, 0) != 0;
    m_color = utGather(object, s_color, spColorWhite);
    m_litColor = utGather(object, s_litColor, spColorWhite);
    m_startDistance = utGather(object, s_start, 0.0f);
    // This default differs from the member's initial 0: a fog object without the key ends at 100,
    // while a level with no fog object at all keeps 0.
    m_endDistance = utGather(object, s_end, 100.0f);
    m_opacity = utGather(object, s_opacity, 0.0f);
    m_texture = utGather(object, s_texture, s_empty);
    m_plaquardCount = utGather(object, s_count, 6);
}

ovBasicEnvironmentalStateManager::ovBasicEnvironmentalStateManager()
{
    s_instance = this;
}

ovBasicEnvironmentalStateManager::~ovBasicEnvironmentalStateManager()
{
    // A manager made later may already have taken the pointer; clearing it unasked would lose that
    // one.
    if (s_instance == this)
        s_instance = nullptr;
}

void ovBasicEnvironmentalStateManager::GatherFromDatabase(dkDatabase& database)
{
    static const kswString s_environment("EnvironmentalState");
    static const kswString s_fog("FogState");
    static const kswString s_sun("SunState");
    static const kswString s_background("BackgroundColor");
    // A type that does not turn up leaves its member as it was before the call.
    bool environmentSeen = false;
    bool fogSeen = false;
    bool sunSeen = false;
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
    {
        const kswString& type = object->GetTypeName();
        if (type == s_environment && !environmentSeen)
        {
            environmentSeen = true;
            m_backgroundColor = utGather(*object, s_background, spColorWhite);
        }
        else if (type == s_fog && !fogSeen)
        {
            fogSeen = true;
            m_fogState.Gather(*object);
            // Has to follow Gather, which writes m_enabled itself and would undo an earlier
            // override.
            if (FogDisabledByConfig())
                m_fogState.m_enabled = false;
        }
        else if (type == s_sun && !sunSeen)
        {
            sunSeen = true;
            m_sunState.Gather(*object);
        }
    }
}

ovBasicEnvironmentalStateManager_PS2::ovBasicEnvironmentalStateManager_PS2()
    : m_plaquardDepthFog(new ovPlaquardDepthFog), m_sunVisual(new ovSunVisual)
{
    // The visuals exist either way, so Apply can feed them even when they hang under no tree.
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
    {
        tree->AttachNode(*m_plaquardDepthFog, ovManagedNodeType_PreSortedStaticSceneEffects);
        tree->AttachNode(*m_sunVisual, ovManagedNodeType_Effects);
    }
}

ovBasicEnvironmentalStateManager_PS2::~ovBasicEnvironmentalStateManager_PS2()
{
    delete m_sunVisual;
    delete m_plaquardDepthFog;
}

void ovBasicEnvironmentalStateManager_PS2::Apply()
{
    if (!m_applyPending)
        return;
    const spColor& c = m_backgroundColor;
    // Opaque pure red, for example, packs to 0xFFFF0000.
    const uint32_t packed =
        ChannelByte(c.a) << 24 | ChannelByte(c.r) << 16 | ChannelByte(c.g) << 8 | ChannelByte(c.b);
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_BackgroundColor, static_cast<int>(packed));
    m_applyPending = false;
    // The fog is left to the plaques, which get its state just below.
    spSetRenderOption(spRenderOption_Fog, false);
    if (m_plaquardDepthFog != nullptr)
    {
        m_plaquardDepthFog->SetFogState(m_fogState);
        m_plaquardDepthFog->SetSunState(m_sunState);
    }
    if (m_sunVisual != nullptr)
        m_sunVisual->SetSunState(m_sunState);
}
