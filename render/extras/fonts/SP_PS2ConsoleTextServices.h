#pragma once
// The console text the console's render device makes at start-up: the generic one over the console
// font when the large console font is asked for, the device's own 8 x 8 text otherwise.

struct spPS2DeviceServices;

void spPS2InstallConsoleTextServices(spPS2DeviceServices& services);
