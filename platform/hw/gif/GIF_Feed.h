#pragma once
// The GIF's work on a thread of its own: the paths' packets, the synthesiser's register writes and the
// drawing queue's listing run there while the caller's thread goes on with the DMA walk, VIF1 and VU1.
// The caller copies each packet into a single-producer single-consumer ring (path 1's from VU1 data
// memory, as XGKICK reads it) and shows the thread a block of them at a time; the thread runs them in
// their order, exactly as the caller would have. Whatever reads or waits on the GIF's, the synthesiser's
// or local memory's state (registers, transfers out, the display read-out, reports) drains the ring
// first, so the caller sees the state it would have seen had it run the packets itself.
//
// The privileged registers the thread changes are few: the drawing events' CSR bits and SIGLBLID, from
// SIGNAL, FINISH and LABEL written through A+D. The caller skims the packets it copies for such writes
// (tags and A+D addresses, keeping each path's place in its packets), so that reading CSR (the program's
// vertical-blank handler) waits only while one may be in the ring.
//
// The feed takes packets only while the synthesiser draws through the hook it was given (a test's hook
// sees its primitives on the caller's thread) and no SIGNAL or FINISH can raise the GS interrupt (IMR
// masks them or the interrupt is disabled: a handler runs where the event happens, on the caller's
// thread); otherwise the caller drains the ring and runs the packet itself.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

class gifUnit;
class gsDrawHook;
class gsSynthesizer;

// Whole cache lines: the caller reads the first while the thread writes what lies beside the feed.
class alignas(64) gifFeed
{
public:
    // Quadwords of the ring, a power of two. A frame of the front end's star field sends about 2 MB through
    // it: 8 MiB lets the caller run a few frames ahead through the parts of a frame where the thread is the
    // slower (a whole run of the game on eight cores a tenth to a quarter faster than with 1 MiB). Tests
    // pass less, at least 8,192 (twice the longest entry).
    static constexpr uint32_t c_ringQuadwords = 1u << 19;

    gifFeed(gifUnit& gif, gsSynthesizer& gs, gsDrawHook* hook,
            uint32_t ringQuadwords = c_ringQuadwords);
    ~gifFeed();
    gifFeed(const gifFeed&) = delete;
    gifFeed& operator=(const gifFeed&) = delete;

    // Starts or stops taking packets; stopping drains the ring and ends the thread. False when the ring
    // or the thread could not be made (the caller then runs every packet).
    bool SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled; }

    // True when the next packet may go to the thread.
    bool Takes() const;
    // Takes, else drains the ring first (the caller then runs the packet itself).
    bool TakesOrDrains();

    // A packet's quadwords for a path, copied into the ring.
    void Process(int path, const uint32_t* quadwords, size_t count);
    // XGKICK: the packet at the quadword address of VU1 data memory, up to its end of packet.
    void Kick(const uint32_t* vuMemory, uint32_t address);
    // Kick when the feed takes the packet (Takes); else drains the ring and returns false.
    bool KickTaken(const uint32_t* vuMemory, uint32_t address);
    // Shows the thread what was copied so far.
    void Flush();
    // Waits until the thread has run everything copied; at once on the feed's own thread.
    void Drain()
    {
        if (m_written != m_seenDone)
            Wait();
    }
    // True while a packet in the ring may write SIGNAL, FINISH or LABEL.
    bool EventsPending() const { return m_events; }
    // The GIF's paths were reset: the skim starts each at a tag again.
    void ResetPaths();

    // True on a feed's thread, which runs only packets taken while the GS interrupt could not be raised.
    static bool OnFeedThread();

    // Blocks handed over to the thread (tests).
    uint64_t Blocks() const { return m_blocks; }

private:
    // An entry: a header quadword (kind, path or address, quadwords), then its quadwords.
    enum Kind : uint32_t
    {
        c_process = 1,
        c_kick = 2,
        c_wrap = 3, // the rest of the ring is unused; the next entry is at its start
    };

    // A path's place in its packets as the caller skims them.
    struct Skim
    {
        uint64_t regs = 0;
        uint32_t left = 0; // as the GIF counts: registers (PACKED, REGLIST) or quadwords (IMAGE)
        uint32_t nreg = 1;
        uint32_t reg = 0;
        uint32_t mode = 0;
        bool addressData = false; // a PACKED tag with an A+D descriptor
    };
    // Skims quadwords of a path for event writes (m_events).
    void SkimPath(Skim& skim, const uint32_t* quadwords, size_t count);
    // Quadwords of the path 1 packets from address up to the one that ends with EOP, as the GIF reads them
    // (1,024 when none ends within data memory), noting in m_events whether they write SIGNAL, FINISH or
    // LABEL.
    [[gnu::always_inline]] inline uint32_t KickedQuadwords(const uint32_t* vuMemory, uint32_t address);

    static void BeforeFork();
    static void InForkedChild();
    static void* Main(void* feed);
    void Run();
    void Wait();
    // Waits until the thread has run the first target quadwords written (all of them shown).
    void WaitDone(uint64_t target);
    // Room for an entry of quadwords after its header; waits for the thread when the ring is full.
    [[gnu::always_inline]] inline uint32_t* Reserve(Kind kind, uint32_t argument, uint32_t quadwords);
    // Reserve's way when the entry would pass the ring's end or the room last seen: the rest of the ring
    // marked unused, then a wait for the room.
    [[gnu::noinline]] void MakeRoom(uint64_t need);
    void Publish();
    // Kick's way for a kick of one PACKED packet with EOP whose descriptors are the plain ones, within data
    // memory and the room known: false for any other.
    [[gnu::always_inline]] inline bool KickPlain(const uint32_t* vuMemory, uint32_t address);

    gifUnit& m_gif;
    gsSynthesizer& m_gs;
    gsDrawHook* m_hook;
    bool m_enabled = false;
    const uint64_t m_ringQuadwords;
    const uint64_t m_ringMask;
    uint32_t* m_ring = nullptr;
    pthread_t m_thread{};

    // The caller's: quadwords written, the last of them published, and the thread's progress last seen;
    // apart from what the thread reads.
    alignas(64) uint64_t m_written = 0;
    uint64_t m_published = 0;
    uint64_t m_seenDone = 0;
    uint64_t m_blocks = 0;
    bool m_events = false;
    // The descriptors of a PACKED tag a kick last found without A+D (the first nreg of them; 0: none yet),
    // which a kick's tag mostly repeats.
    uint64_t m_plainRegs = 0;
    uint32_t m_plainNreg = 0;
    Skim m_skims[3];

    alignas(64) std::atomic<uint64_t> m_shown{0}; // quadwords the thread may run
    std::atomic<uint32_t> m_showWake{0};          // counts showings the thread sleeps through
    std::atomic<bool> m_threadAsleep{false};
    std::atomic<bool> m_stop{false};
    alignas(64) std::atomic<uint64_t> m_done{0}; // quadwords the thread has run
    std::atomic<uint32_t> m_doneWake{0};
    std::atomic<bool> m_callerAsleep{false};
};
