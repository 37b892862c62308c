#pragma once
// The console device's camera transforms: the projection with its depth mapping and the camera-to-
// screen product the device hands back; the world-space direction of its directional light.

#include "support/ML_Matrix.h"
#include "support/ML_Vector.h"

extern mlMatrix4x4 g_cameraToProjection;
// g_projectionToScreen × g_cameraToProjection.
extern mlMatrix4x4 g_cameraToScreen;
// The direction SetLight was given (world space, w = 0).
extern mlVector4D g_ps2LightDirection;

// Recomputes g_cameraToScreen from the projection and the viewport matrix; the camera-to-device
// source takes it and the fog state is told.
void spPS2Internal_UpdateCameraToScreen();
// The light state's camera-space light vector = -(g_worldToCamera × the light direction); marks the
// light source changed.
void spPS2Internal_UpdateCameraLightVector();
