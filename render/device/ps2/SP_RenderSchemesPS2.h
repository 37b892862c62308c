#pragma once
// The render schemes on the console device: the scan mask they set while smoothing a field, and the
// device's scheme, display-environment, viewport and frame-bracket entries.

struct spPS2DeviceServices;

// Fills the device's scheme, display-environment, viewport and frame-bracket entries.
void spPS2InstallRenderSchemeServices(spPS2DeviceServices& services);
