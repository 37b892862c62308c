#include "game/materials/OV_EnvironmentalStateManager.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/device/SP_RenderDevice.h"

#include <cstdint>

ovBasicEnvironmentalStateManager* ovBasicEnvironmentalStateManager::s_instance = nullptr;

namespace
{

uint32_t ChannelByte(float value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu;
}

} // namespace

ovBasicEnvironmentalStateManager::ovBasicEnvironmentalStateManager()
{
    s_instance = this;
}

ovBasicEnvironmentalStateManager::~ovBasicEnvironmentalStateManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void ovBasicEnvironmentalStateManager::GatherFromDatabase(dkDatabase& database)
{
    static const kswString s_type("EnvironmentalState");
    static const kswString s_background("BackgroundColor");
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
    {
        if (object->GetTypeName() == s_type)
        {
            m_backgroundColor = utGather(*object, s_background, spColorWhite);
            return;
        }
    }
}

void ovBasicEnvironmentalStateManager_PS2::Apply()
{
    if (!m_applyPending)
        return;
    const spColor& c = m_backgroundColor;
    const uint32_t packed =
        ChannelByte(c.a) << 24 | ChannelByte(c.r) << 16 | ChannelByte(c.g) << 8 | ChannelByte(c.b);
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_BackgroundColor, static_cast<int>(packed));
    m_applyPending = false;
    spSetRenderOption(spRenderOption_Fog, false);
}
