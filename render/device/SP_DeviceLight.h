/*
 * A default record is a white directional light along negative z; w is 1 for the position and 0
 * for the direction, as for homogeneous points and vectors.
 */
#pragma once
// The light record handed to the device's SetLight.

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

enum spDeviceLightType : int32_t
{
    spDeviceLightType_Directional = 2,
};

struct spDeviceLight
{
    int32_t m_type = spDeviceLightType_Directional;
    mlVector4D m_position{0.0f, 0.0f, 0.0f, 1.0f};
    mlVector4D m_direction{0.0f, 0.0f, -1.0f, 0.0f}; // w = 0
    mlVector4D m_parameters{0.0f, 0.0f, 0.0f, 0.0f};
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
};
