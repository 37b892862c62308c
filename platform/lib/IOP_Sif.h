#pragma once
// The I/O processor as the program sees it: remote-call set-up, reboot with an image, module
// loading and the IOP heap. No module code exists on the host: loading a module records it.

#include <cstdint>

// Sets up remote procedure calls (mode is ignored).
void sceSifInitRpc(unsigned int mode);

// Asks the IOP to reboot with the image file; returns 0 when the request is refused.
int sceSifRebootIop(const char* image);

// Returns non-zero once the reboot asked for has finished.
int sceSifSyncIop();

// Loads a module file; returns its id (>= 0) or a negative error.
int sceSifLoadModule(const char* path, int argumentBytes, const char* arguments);

// IOP heap: a 2 MiB budget. Alloc returns an IOP address, or null when the budget is spent.
int sceSifInitIopHeap();
void* sceSifAllocIopHeap(unsigned int bytes);
int sceSifFreeIopHeap(void* address);

// One SIF DMA transfer from main memory to the IOP: source, IOP address, bytes, attribute.
struct sceSifDmaData
{
    const void* data;
    uint32_t addr;
    uint32_t size;
    uint32_t mode;
};

// Starts the transfers (done at once on the host); returns their id (> 0), or 0 when one names
// memory outside the IOP heap.
int sceSifSetDma(const sceSifDmaData* transfers, int count);
// A transfer's state: negative once it is done (always on the host).
int sceSifDmaStat(int id);

// The host memory behind IOP heap addresses [address, address + bytes), or null outside the heap.
uint8_t* iopMemory(uint32_t address, uint32_t bytes);

// Resets the IOP file system after a media change.
int sceFsReset();

// Behaviour and record of the IOP stand-in.
class iopProcessor
{
public:
    static constexpr int c_maxRecords = 64;
    static constexpr int c_pathBytes = 160;
    static constexpr uint32_t c_heapBytes = 2u << 20;

    // Requests of sceSifRebootIop refused before one is accepted.
    static void SetRebootRefusals(int count);
    // Polls of sceSifSyncIop that report "not finished" after a reboot (-1 = never finishes).
    static void SetSyncDelay(int polls);
    // Loads of a path containing the text fail (case-insensitive); null clears the list. At most 8.
    static void FailModulePath(const char* text);
    // Every load fails this many more times before the usual rule applies.
    static void FailNextLoads(int count);
    // Module names that load, besides the standard ones ("SIO2MAN.IRX", "PADMAN.IRX", ...).
    static void AddKnownModule(const char* name);

    static int LoadAttempts();
    static const char* LoadAttempt(int index);
    static int LoadedModules();
    static const char* LoadedModule(int index);
    static int Reboots();
    static const char* RebootImage();
    static uint32_t HeapUsed();

    // Back to power-on state with the default behaviour.
    static void Reset();
};
