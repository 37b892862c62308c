#pragma once
// Start-up of the console: the run-time environment (heap, static objects) and the platform
// environment (IOP reboot, disc or host media, first IOP module), and IOP module loading.

// Files and modules come from the disc ("cdrom0:") rather than from the host ("host0:").
extern bool g_kswUseFinalMedia;
// The disc folder of the IOP modules and image, with backslashes ("\ORV2\IOP\"); null until set.
extern char* g_kswFinalMediaIOPPath;
// When set, platform start-up programs the processor's performance counters.
extern bool g_kswProcessorCountersEnabled;
// When set, platform start-up reserves 6 MiB of IOP memory (a development unit's extra memory).
extern bool g_kswReserveDevelopmentIOPMemory;

// Probes the free memory and builds the heap (when not built yet); returns true.
bool kswStartupRunTimeEnvironment();
// Shuts the memory manager down; releases after it are ignored.
void kswShutdownRunTimeEnvironment();

// Stores the disc folder of the IOP modules; at most once, before platform start-up. Bad paths are fatal.
void kswSetFinalMediaIOPPath(const char* path);

// Reboots the IOP, finds the media and loads "sio2man.irx"; returns true. A second start-up is fatal.
bool kswStartupPlatformEnvironment();
// Releases what platform start-up took; fatal when the platform was not started.
void kswShutdownPlatformEnvironment();

// Loads an IOP module from the disc or the host, trying several places; a module that cannot be
// found anywhere is fatal (yellow border). hostFolder null means the development host's module folder.
void kswLoadIrxModule_PlayStation2(const char* name, const char* hostFolder);
