#pragma once
// The console device's camera transforms: the projection with its depth mapping and the camera-to-
// screen product the device hands back.

#include "support/ML_Matrix.h"

extern mlMatrix4x4 g_cameraToProjection;
// g_projectionToScreen × g_cameraToProjection.
extern mlMatrix4x4 g_cameraToScreen;
