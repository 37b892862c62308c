#pragma once
// The triangle-strip generator's identity, reported in face-set statistics.

extern const char* const GenTriStrip_BuildVersion;

// The revision number of the build-version string (read once): 21.
int GenTriStripVersion();
