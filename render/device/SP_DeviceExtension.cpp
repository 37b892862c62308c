/*
 * Defines the extension names and the global slots that describe the mesh being compiled; the
 * slots start null or zero, meaning no such compile is running.
 */
#include "render/device/SP_DeviceExtension.h"

const char* const spxConsoleTextExtensionID = "ConsoleText";
const char* const spAnimationDeviceExtensionID = "AnimationExtension";

const spMeshEnvelopePatchInfo* g_spindleInternal_currentMeshEnvelopeBeingCompiled = nullptr;
const int* g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = nullptr;
int g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneCount = 0;
const spMeshVertexTweenDeviceInfo* g_spindleInternal_currentMeshVertexTweenBeingCompiled = nullptr;
