#pragma once
// Host settings: the ORV_* environment variables, read once into one object.
// Holds no heap memory: the heap-size probe reads it before the heap exists.

#include <cstdint>

enum class hostClockKind
{
    Real,
    Virtual,
};

// The transport of the debug tools' host link.
enum class hostLinkKind
{
    None,     // opens, takes every send and never receives
    Loopback, // packets handed in and taken out by tests
    Tcp,      // one host program on a TCP port of 127.0.0.1
};

enum class hostTraceTarget
{
    Stdout,
    Stderr,
    File,
};

struct hostSettings
{
    static constexpr int c_pathBytes = 1024;

    bool hasDisc = false;           // ORV_DISC_DIR names an existing folder
    char discDir[c_pathBytes] = {}; // folder that stands for cdrom0:
    char hostDir[c_pathBytes] = {}; // folder that stands for host0:
    char cardDir[c_pathBytes] = {}; // folder holding card0/ and card1/
    int cardPullPort = -1;          // ORV_CARD_PULL: the port (0 or 1) whose card is pulled, -1 none
    uint32_t cardPullRequest = 0;   // at its request of this number since the library started
    hostClockKind clock = hostClockKind::Real;
    char pad[2][c_pathBytes] = {}; // "none", "script:FILE", "keyboard", "evdev:DEVICE"
    bool headless = true;
    bool hasCapture = false;
    char captureDir[c_pathBytes] = {};
    uint32_t captureEvery = 1;
    uint32_t maxFrames = 0;          // 0 = no limit
    uint32_t watchdogSeconds = 0;    // 0 = no watchdog
    uint64_t heapBytes = 128u << 20; // ceiling of the heap-size probe
    hostTraceTarget trace = hostTraceTarget::Stdout;
    char traceFile[c_pathBytes] = {};
    char audioWav[c_pathBytes] = {}; // file the sound driver writes its mix to; empty = no audio out
    uint32_t gsThreads = 1;  // drawing threads of the graphics model; FromEnvironment: its cores, at most 8
    bool gsSse2Only = false; // the graphics model's span loops without AVX2 or AVX-512 even where the processor has them
    char gsRecord[c_pathBytes] = {}; // file recording the graphics model's input; empty = none
    uint64_t gsRecordFrom = 0;       // the vertical blank the recording starts at, or the first after
    uint32_t gsRecordFrames = 1;     // frames recorded
    hostLinkKind hostLink = hostLinkKind::None;
    uint16_t hostLinkPort = 0; // the TCP port when hostLink is Tcp

    // The settings of this run: read from the environment on first use.
    static hostSettings& Current();

    // Replaces the settings of this run (tests build them directly).
    static void Set(const hostSettings& settings);

    // Fills the settings from the environment; unknown values and paths longer than c_pathBytes - 1
    // keep their defaults and print a warning, and a disc folder that is missing or not a folder is
    // reported and leaves no disc.
    static hostSettings FromEnvironment();
};
