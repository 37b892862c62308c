#pragma once
// Switches of the texture load chain. Each file format is tried only while its switch is on; the
// shell's configuration step copies the ini keys "m_enablePSDTextureLoading",
// "m_enableBMPTextureLoading" and "m_enablePVRTextureLoading" into the last three.

extern bool g_enableBTFTextureLoading;
extern bool g_enablePSDTextureLoading;
extern bool g_enableBMPTextureLoading;
extern bool g_enablePVRTextureLoading;
