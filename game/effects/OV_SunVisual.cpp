#include "game/effects/OV_SunVisual.h"

#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"

void ovSunState::Gather(const dkObject& object)
{
    static const kswString s_position("Position");
    static const kswString s_radius("Radius");
    static const kswString s_color0("Color0");
    static const kswString s_color1("Color1");
    static const kswString s_texture0("Texture0");
    static const kswString s_texture1("Texture1");
    static const kswString s_enabled("Enabled");
    static const kswString s_empty;
    m_position = utGather(object, s_position, mlVector3D(0.0f, 0.0f, 0.0f));
    m_radius = utGather(object, s_radius, 0.0f);
    m_color0 = utGather(object, s_color0, spColorWhite);
    m_color1 = utGather(object, s_color1, spColorWhite);
    m_texture0 = utGather(object, s_texture0, s_empty);
    m_texture1 = utGather(object, s_texture1, s_empty);
    m_enabled = utGather(object, s_enabled, 0) != 0;
}

ovSunVisual::ovSunVisual()
{
    SetAttribute(spSceneNodeAttribute_Visible, false);
}

void ovSunVisual::SetSunState(const ovSunState& state)
{
    m_sunState = state;
    SetAttribute(spSceneNodeAttribute_Visible, state.m_enabled);
}
