#pragma once
// Program entry: the environment before any shell exists and after the shell is gone.

// The start-up of the environment before any shell exists: run-time environment, trace mask 0 and
// the game channel names, the platform, then the pad and memory-card modules.
void SystemsStartup();
void shPlatformPreStartup();
// Loads "padman.irx", "mcman.irx" and "mcserv.irx"; a module that cannot be loaded is fatal there.
void shPlatformPostStartup();
void shPlatformPreShutdown();
void shPlatformPostShutdown();
