#pragma once
// The rasteriser of the graphics synthesiser: the drawing hook that turns each assembled primitive into
// pixels of local memory through the pixel pipeline (GS_Pixel.h).
//
// Coverage rules (window coordinates less XYOFFSET, in 12.4 fixed point, pixel centres on integers):
//   triangle  pixels whose centre lies inside; a centre on an edge belongs to the triangle when the
//             edge is a left edge or a horizontal top edge, so triangles sharing an edge draw each
//             pixel of it once
//   sprite    x0 <= centre < x1 and y0 <= centre < y1 (the corners in either order)
//   line      one pixel per column (or row, for steep lines) from the first vertex up to, but not
//             including, the second; the other coordinate rounds to nearest, halves down
//   point     the pixel nearest the vertex, halves down
// Colour is Gouraud-interpolated with IIP, else that of the last vertex (sprites: the second); depth is
// interpolated in double precision, clamped to the vertices' range and the depth format. STQ is
// interpolated linearly and divided per pixel (perspective-correct); UV linearly.
//
// Drawing threads. With more than one thread (ORV_GS_THREADS; SetThreadCount: the calling thread and count -
// 1 workers), each primitive is listed in the band list of every band of scan lines it may reach (32 rows,
// 16 with more than four threads; 64 rows for a primitive that meets its own pages through another layout,
// band k of 64 rows in list k):
// sprites, lines and points set up on the calling thread, triangles by their box, set up again by each
// thread that draws one of their bands (the setup is the same wherever it is made). Primitives drawn with the
// same pipeline state share one copy of it. The threads are shown the listed primitives a few at a time. A
// thread takes a band list with listed primitives, draws them in their order and lets it go, so one thread at
// a time draws a list, the pixels of each band come in the primitives' order, and the bytes are those of one
// thread. Each list belongs to a worker (dealt round them), whose frame and depth stay in its cache and which
// others leave it while it is about to take it; a thread looking for work takes the free list with the most
// pixels left, its own counted twice, so that the longest lists start first, or any once it has looked for
// work a while (the owner may be waiting for a processor). The calling thread, which feeds the queue, owns no
// list and draws others' while it waits. A primitive waits for the queue to drain when it would touch memory
// that queued primitives write through another mapping of rows to memory than its list's (a texture drawn
// from a render target, a buffer seen in another layout whose page rows fall in other lists); one that reads
// what it writes itself that way is drawn alone. Passes over the same pages through layouts whose page rows
// fall in the same lists (a 32-bit depth buffer in 32-row bands seen as 16-bit pixels in 64-row bands) queue
// behind the drawing instead. Reading or writing local memory from outside (gsLocalMemory's accessors) waits
// until drawing is done; a table load, a transfer out and the display read-out wait only for primitives that
// write their blocks (queued primitives keep a copy of the table they were given), a transfer in only for
// primitives that read or write its blocks, and a copy within local memory for both, over its source and its
// destination. Such a wait, and one for a clashing primitive, lasts until the last queued primitive using
// those blocks is drawn, those before it with it; the ones queued after it keep drawing.

#include "platform/hw/gs/GS_Draw.h"
#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Pixel.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>

namespace gsRaster
{
struct Queue;
struct Command;
} // namespace gsRaster

// Blocks [begin, end) of local memory a primitive reads or writes through one buffer. Rows of a "row
// local" access lie in the pages of their own rows, found by the page grid (base, width and page
// size). Two row-local accesses meet only within a band list, which one thread draws in order, when they
// share the layout (PSM), grid and bands, or share the base and pages across and each of their bands
// holds as many whole page rows (so that a page row falls in the same list for both).
struct gsMemoryAccess
{
    uint32_t begin = 0;
    uint32_t end = 0;
    bool write = false;
    bool rowLocal = false;
    uint32_t bp = 0, bw = 0, pageWidth = 0, pageHeight = 0;
    uint32_t psm = 0;
    int bandShift = 0; // rows of the bands the primitive is drawn in
    uint64_t last = 0; // of the queue's merged accesses: the number of the last queued command using it
};

// Holds the span loops to SSE2 (the same bytes, slower), or lets them use AVX2 where the processor has
// it and ORV_GS_SSE2 allows; tests and benchmarks call it between frames, with no drawing queued.
void gsHoldSpansToSse2(bool hold);
// Holds the staged spans to AVX2 where the processor has AVX-512 too (the same bytes); as
// gsHoldSpansToSse2.
void gsHoldSpansToAvx2(bool hold);
// Holds triangles of a column or two to the span loops of wider ones (the same bytes), not drawing their
// pixels one at a time; as gsHoldSpansToSse2.
void gsHoldTrianglesToSpans(bool hold);

// What the rasteriser keeps of a texture (width by height texels of a binding in a memory) while its
// blocks [begin, end) are not written.
struct gsKeptTexture
{
    const uint32_t* words = nullptr;
    uint32_t psm = 0, bp = 0, bw = 0;
    int width = 0, height = 0;
    uint32_t begin = 0, end = 0;

    bool Is(const uint32_t* memory, const gsBinding& binding, int w, int h) const
    {
        return words == memory && psm == binding.psm && bp == binding.bp && bw == binding.bw && width == w &&
               height == h;
    }
    bool Meets(uint32_t first, uint32_t last) const { return begin < last && first < end; }
};

// The greatest texel alpha of a 32-bit texture over the texels its wrapping reaches.
struct gsTextureAlpha : gsKeptTexture
{
    uint32_t greatest = 0;
};

class gsRasterizer final : public gsDrawHook, public gsDrawingFence
{
public:
    static constexpr int c_maxThreads = 64;
    // Bands of 32 rows, or of 16 with more than four threads, so that each thread has a few of a frame's
    // busiest rows: whole blocks of every frame and depth layout either way.
    static constexpr int c_bandShift = 5;
    static constexpr int c_manyThreadsBandShift = 4;
    static constexpr int c_manyThreads = 5;
    static constexpr int c_pageBandShift = 6; // bands of 64 rows: whole pages of every frame and depth layout

    // Draws with the thread count of the host settings (ORV_GS_THREADS).
    gsRasterizer();
    ~gsRasterizer() override;
    gsRasterizer(const gsRasterizer&) = delete;
    gsRasterizer& operator=(const gsRasterizer&) = delete;

    void Draw(gsSynthesizer& gs, const gsPrimitive& primitive) override;
    // From one thread besides the drawing threads at a time: draws a few queued commands in a band
    // that no drawing thread is about to take, in the slot past the drawing threads'.
    bool DrawWhileWaiting() override;

    // Waits for the queued primitives. Returns at once on one thread.
    void FinishDrawing() override;
    // Waits only when a queued primitive writes blocks [begin, end).
    void FinishDrawingOver(uint32_t begin, uint32_t end) override;
    // Waits only when a queued primitive reads or writes blocks [begin, end).
    void FinishDrawingUnder(uint32_t begin, uint32_t end) override;

    // Sets the drawing threads, the calling thread included (clamped to 1 to c_maxThreads); 1 draws on
    // the calling thread alone. Finishes the drawing queued so far.
    void SetThreadCount(int threads);
    int ThreadCount() const { return m_threadCount; }

    // Pixels that reached the pipeline (covered and inside the scissor) and primitives drawn since the
    // last ResetCounters; a primitive whose every pixel fails the alpha test and writes nothing (its
    // vertex alpha times its texture's greatest below the reference) reaches no pipeline. Pixels waits for
    // the drawing threads.
    uint64_t Pixels();
    uint64_t Primitives() const { return m_primitives; }
    void ResetCounters();

private:
    struct alignas(64) Worker
    {
        gsRasterizer* owner = nullptr;
        int index = 0;       // the calling thread is 0
        uint64_t pixels = 0; // read by the feeding thread once the queue has drained
        pthread_t thread{};
    };

    static void* WorkerMain(void* worker);
    void Work(Worker& worker);
    // Spins a while, then sleeps, until a band can be taken or the threads stop; true when the thread
    // has waited long enough to take any band.
    bool Idle(int thread);
    // True when a band that no thread holds has commands listed and the thread may take it (any: every
    // such band).
    bool Claimable(int thread, bool any) const;
    // Until no thread from outside is inside DrawWhileWaiting.
    void WaitForHelpers() const;
    // True when the band is the thread's own, or its owner is busy, asleep or has an earlier band of its
    // own pending (pending: the band's word of pending bits).
    bool MayTake(int thread, int band, uint64_t pending) const;
    void StartThreads();
    void StopThreads();
    // Takes a free band with listed commands that the thread may take (any: whoever owns it), its own
    // first, and draws up to limit of them; false when there was none to take.
    bool DrawSomeBand(int thread, uint32_t limit, uint64_t& pixels, bool any);
    bool DrawBand(int thread, int band, uint32_t limit, uint64_t& pixels);
    // Wakes sleeping threads for bands that became pending.
    void Wake(int bands);
    // Waits until the first count queued commands are drawn, drawing bands meanwhile.
    void WaitDrawn(uint64_t count);
    // The commands drawn so far: all before the result are.
    uint64_t DrawnThrough();
    // Lists the command of the next ring slot in its bands (deferred: a triangle the drawing threads
    // set up); publishes a batch of them at a time.
    void List(const gsRaster::Command& command, bool deferred);
    // Shows the drawing threads the commands listed since the last time and wakes sleeping threads.
    void Publish();
    // A copy of the table that stays until the queued commands that use it are drawn (version: the
    // synthesiser's ClutVersion, which spares comparing an unchanged table).
    const uint32_t* KeepTable(const uint32_t* table, uint64_t version);
    // A copy of the pipeline's state with the given table, kept like the table's; the same copy while
    // neither changes.
    const gsPixelState* KeepState(const uint32_t* table);
    // True when no pixel of the primitive can pass the alpha test and a failing one writes nothing.
    bool WritesNothing(gsLocalMemory& memory, const gsPrimitive& primitive);
    // Greatest alphas and copies in rows kept of textures in blocks [begin, end) are out of date.
    void ForgetKeptTextures(uint32_t begin, uint32_t end);
    // Those of the copies in rows alone, with their bounds.
    void ForgetLinearTextures(uint32_t begin, uint32_t end);
    // Gives the pipeline's texture its copy in rows when its fetches gain by one: a copy kept,
    // or one made now for a primitive covering much of the texture that no queued one draws into.
    void UseLinearTexture(gsLocalMemory& memory, const gsPrimitive& primitive);
    // The queued commands to wait for before the command's memory use no longer clashes with theirs:
    // all before the result (0: none).
    uint64_t ClashesWithQueue(const gsMemoryAccess* accesses, int count) const;
    // Merges the memory the next command queued uses with the queue's.
    void AddToQueue(const gsMemoryAccess* accesses, int count);
    // Waits until the commands before count are drawn and forgets the memory only they use; all of them
    // drawn is a drain, which moves the pipeline's batch on.
    void WaitAndForget(uint64_t count);
    // The queued commands up to the last that uses blocks [begin, end) (writes only: that writes them).
    uint64_t UsersThrough(uint32_t begin, uint32_t end, bool writesOnly) const;
    // Forgets the memory of the commands drawn so far; a drain when none is left.
    void Forget();
    void Drained();
    // Gives the queued commands that read blocks [begin, end) as their texture, and write none, a copy
    // of their textures to read instead, so that the blocks may be written at once; false when a copy
    // has no room (the caller waits then).
    bool CopyTexturesFrom(uint32_t begin, uint32_t end);

    gsPixelPipeline m_pipeline;
    gsLocalMemory* m_memory = nullptr; // drawn in last: of the queued commands and the alphas kept
    uint64_t m_pixels = 0;
    uint64_t m_primitives = 0;

    int m_threadCount = 1;
    int m_bandShift = c_bandShift; // of the bands primitives are listed in, unless they need whole pages
    int m_running = 0;             // worker threads started: one fewer than the drawing threads
    Worker m_workers[c_maxThreads];
    gsRaster::Queue* m_queue = nullptr;      // mapped when the threads start
    uint64_t m_written = 0;                  // commands queued
    int m_unpublished = 0;                   // of them not yet shown to the drawing threads
    int64_t m_unpublishedArea = 0;           // pixels of their boxes
    uint64_t m_drawn = 0;                    // commands known to be drawn: all before it are
    int m_table = -1;                        // the table copy given last
    const uint32_t* m_tableSource = nullptr; // and the table and version it was given for
    uint64_t m_tableVersion = 0;
    int m_state = -1;                            // the state copy given last
    bool m_stateCopied = false;                  // its texture now read from a copy: a new one is due
    gsPixelState m_stateSource;                  // the pipeline's state it was copied from
    uint64_t m_stateVersion = 0;                 // and the pipeline's version of it seen last
    uint64_t m_batch = 1;                        // moves on at every drain
    alignas(64) std::atomic<uint32_t> m_wake{0}; // bumped to wake sleeping workers
    std::atomic<uint32_t> m_sleepers{0};         // workers asleep on m_wake
    std::atomic<uint32_t> m_spinning{0};         // workers spinning for work
    std::atomic<bool> m_stop{false};
    alignas(64) std::atomic<uint32_t> m_progress{0}; // bumped when a band is let go while the caller sleeps
    std::atomic<bool> m_waiting{false};              // the calling thread sleeps on m_progress
    // The queue while a thread from outside may draw in it (DrawWhileWaiting), the threads inside and
    // the pixels they drew.
    alignas(64) std::atomic<gsRaster::Queue*> m_helpQueue{nullptr};
    std::atomic<int> m_helpersIn{0};
    std::atomic<uint64_t> m_helpPixels{0};

    static constexpr int c_textureAlphas = 8;
    gsTextureAlpha m_textureAlphas[c_textureAlphas];
    int m_textureAlphaCount = 0;
    int m_textureAlphaNext = 0;

    // The blocks the state's texture may reach, as of the pipeline's state version.
    gsMemoryAccess m_wholeTexture;
    uint64_t m_wholeTextureVersion = ~uint64_t{0};

    // The memory of the command being queued, filled in for each (a local array would be cleared first).
    gsMemoryAccess m_commandAccesses[3];

    // Memory the queued commands use, merged by kind (away from the drawing threads' flags above).
    static constexpr int c_maxAccesses = 64;
    alignas(64) gsMemoryAccess m_accesses[c_maxAccesses];
    int m_accessCount = 0;
    int m_mergedInto[3] = {}; // where each of the last command's accesses was merged
    // Their blocks and whether they write (all bits or none), apart, so that ClashesWithQueue finds those
    // meeting a command's in vector lanes.
    alignas(16) uint32_t m_accessBegins[c_maxAccesses] = {};
    alignas(16) uint32_t m_accessEnds[c_maxAccesses] = {};
    alignas(16) uint32_t m_accessWrites[c_maxAccesses] = {};
    void SetAccessLanes(int j)
    {
        m_accessBegins[j] = m_accesses[j].begin;
        m_accessEnds[j] = m_accesses[j].end;
        m_accessWrites[j] = m_accesses[j].write ? ~0u : 0u;
    }

    // Copies in rows of 32-bit textures (gsTextureState::linear), each kept while its blocks are not
    // written and its buffer until the commands before `until` are drawn.
    static constexpr int c_linearTextures = 32; // bits of m_linearKept
    static constexpr int c_linearSide = 128;    // texels across and down at most
    // Words of a copy: its texels and the extra ones around them, and a few more that a load of 32 texels
    // from the last column reaches.
    static constexpr int c_linearWords = ((c_linearSide + 2) * (c_linearSide + 2) + 32 + 15) / 16 * 16;
    struct LinearTexture : gsKeptTexture
    {
        bool clampsU = false, clampsV = false;
        uint64_t until = 0;
    };
    LinearTexture m_linearTextures[c_linearTextures];
    uint32_t* m_linearBuffers = nullptr; // mapped when first needed
    uint32_t m_linearKept = 0;           // of the textures, those kept (a bit each)
    uint32_t m_linearBegin = 0, m_linearEnd = 0; // blocks holding those kept's, at least
    // The pipeline's state version at the last answer of UseLinearTexture that holds while the state
    // does (0: none), and that answer: the copy used, or -1 for a texture that takes none.
    uint64_t m_linearVersion = 0;
    int m_linearSlot = -1;
    // The state version (0: none) and the copies kept when the last primitive found no copy of its texture
    // and was too small to make one: while both stay, the next looks only at its own size.
    uint64_t m_linearSmallVersion = 0;
    uint32_t m_linearSmallKept = 0;

    // Copies of memory that queued commands read their textures from while the memory is written: the
    // blocks of each copied texture, at their own addresses, until the commands before `until` are drawn.
    static constexpr int c_textureCopies = 4;
    static constexpr int c_copiedTextures = 32;
    struct CopiedTexture
    {
        uint32_t begin = 0, end = 0;
        uint64_t until = 0;
    };
    struct TextureCopy
    {
        uint32_t* words = nullptr; // mapped when first needed
        CopiedTexture textures[c_copiedTextures];
        int count = 0;
    };
    TextureCopy m_textureCopies[c_textureCopies];
};
