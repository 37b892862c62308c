#include "platform/hw/gif/GIF_Feed.h"

#include "platform/host/HOST_Pages.h"
#include "platform/host/HOST_Spin.h"
#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/gs/GS_Registers.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include <chrono>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// Quadwords copied before the thread is shown them: a few dozen of the star field's one-triangle kicks,
// so that handing over costs little beside them.
constexpr uint64_t c_feedBlock = 512;
// The longest entry: longer runs of a path (image data) go in pieces, which the GIF takes as it takes
// the pieces of a DMA transfer.
constexpr size_t c_feedPieceQuadwords = 4096;
constexpr uint32_t c_kickQuadwords = 1024;
// How long a waiting thread spins before it sleeps; it yields now and then meanwhile.
constexpr std::chrono::microseconds c_feedSpinTime{1000};
// How long a caller waits before it draws for the thread: a short wait, the thread about to catch up, is
// not lengthened by drawing that the caller would then finish first.
constexpr std::chrono::microseconds c_drawAfter{8};
// How long a caller that has drawn in its wait keeps looking for a band before it sleeps: the thread is then
// held by the drawing, whose bands come free for it now and then, and a caller asleep would leave its
// processor idle until the thread catches up (tens of milliseconds at a time in a level's fight).
constexpr std::chrono::microseconds c_drawSpinTime{100000};

thread_local bool s_onFeedThread = false;

// The feeds whose threads run, for fork: the child has none of them (a death test's child runs its packets
// itself).
constexpr int c_maxFeeds = 8;
gifFeed* s_running[c_maxFeeds] = {};
bool s_forkHandlers = false;

// One turn of a spinning wait: true once it has spun for c_feedSpinTime.
bool FeedSpin(uint32_t spin, std::chrono::steady_clock::time_point start)
{
    return hostSpinTurn(spin, start, c_feedSpinTime);
}

bool WritesEvent(const uint32_t* addressData)
{
    const uint32_t r = addressData[2] & 0xFF;
    return r == gs::SIGNAL || r == gs::FINISH || r == gs::LABEL;
}

// True when one of a PACKED tag's first nreg descriptors is A+D.
bool HasAddressData(uint64_t regs, uint32_t nreg)
{
    for (uint32_t i = 0; i < nreg; ++i)
        if (((regs >> (i * 4)) & 15) == 0xE)
            return true;
    return false;
}

} // namespace

gifFeed::gifFeed(gifUnit& gif, gsSynthesizer& gs, gsDrawHook* hook, uint32_t ringQuadwords)
    : m_gif(gif), m_gs(gs), m_hook(hook), m_ringQuadwords(ringQuadwords), m_ringMask(ringQuadwords - 1)
{
}

gifFeed::~gifFeed()
{
    SetEnabled(false);
    host::UnmapPages(m_ring, m_ringQuadwords * 16);
}

void gifFeed::BeforeFork()
{
    for (gifFeed* feed : s_running)
        if (feed != nullptr)
            feed->Drain();
}

void gifFeed::InForkedChild()
{
    for (gifFeed*& feed : s_running)
    {
        if (feed == nullptr)
            continue;
        feed->m_enabled = false;
        feed = nullptr;
    }
}

bool gifFeed::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return true;
    Drain();
    if (!enabled)
    {
        m_stop.store(true, std::memory_order_seq_cst);
        m_showWake.fetch_add(1, std::memory_order_seq_cst);
        m_showWake.notify_one();
        pthread_join(m_thread, nullptr);
        m_enabled = false;
        for (gifFeed*& feed : s_running)
            if (feed == this)
                feed = nullptr;
        return true;
    }
    if (m_ring == nullptr)
    {
        // Outside the heap, like the drawing queue: the console's set is built before it exists.
        m_ring = static_cast<uint32_t*>(host::MapPages(m_ringQuadwords * 16));
        if (m_ring == nullptr)
            return false;
    }
    int slot = 0;
    while (slot < c_maxFeeds && s_running[slot] != nullptr)
        ++slot;
    if (slot == c_maxFeeds)
        return false;
    if (!s_forkHandlers)
    {
        s_forkHandlers = true;
        pthread_atfork(&BeforeFork, nullptr, &InForkedChild);
    }
    m_written = m_published = m_seenDone = 0;
    m_shown.store(0);
    m_done.store(0);
    m_stop.store(false);
    if (pthread_create(&m_thread, nullptr, &Main, this) != 0)
    {
        gsReport("GIF: cannot start the feeding thread; the GIF runs on the caller's thread");
        return false;
    }
    m_enabled = true;
    s_running[slot] = this;
    return true;
}

bool gifFeed::Takes() const
{
    return m_enabled && m_gs.Hook() == m_hook && m_gs.InterruptsOff();
}

void gifFeed::MakeRoom(uint64_t need)
{
    // Waits only for the room: the thread goes on with the rest meanwhile.
    auto room = [this](uint64_t n)
    {
        if (m_written + n - m_seenDone <= m_ringQuadwords)
            return;
        m_seenDone = m_done.load(std::memory_order_acquire);
        if (m_written + n - m_seenDone <= m_ringQuadwords)
            return;
        Publish();
        WaitDone(m_written + n - m_ringQuadwords);
    };
    const uint64_t at = m_written & m_ringMask;
    if (at + need > m_ringQuadwords)
    {
        room(1);
        uint32_t* wrap = m_ring + at * 4;
        wrap[0] = c_wrap;
        m_written += m_ringQuadwords - at;
    }
    room(need);
}

uint32_t* gifFeed::Reserve(Kind kind, uint32_t argument, uint32_t quadwords)
{
    const uint64_t need = 1 + static_cast<uint64_t>(quadwords);
    // Most entries fit before the ring's end in room the thread is already known to have left.
    if ((m_written & m_ringMask) + need > m_ringQuadwords || m_written + need - m_seenDone > m_ringQuadwords)
        MakeRoom(need);
    uint32_t* header = m_ring + (m_written & m_ringMask) * 4;
    header[0] = kind;
    header[1] = argument;
    header[2] = quadwords;
    header[3] = 0;
    m_written += need;
    return header + 4;
}

void gifFeed::ResetPaths()
{
    for (Skim& s : m_skims)
        s = Skim{};
}

void gifFeed::SkimPath(Skim& skim, const uint32_t* q, size_t count)
{
    size_t i = 0;
    while (i < count)
    {
        if (skim.left == 0)
        {
            const uint32_t* tag = q + i * 4;
            const uint64_t low = tag[0] | static_cast<uint64_t>(tag[1]) << 32;
            skim.regs = tag[2] | static_cast<uint64_t>(tag[3]) << 32;
            skim.mode = static_cast<uint32_t>((low >> 58) & 3);
            skim.nreg = static_cast<uint32_t>(low >> 60);
            if (skim.nreg == 0)
                skim.nreg = 16;
            const uint32_t nloop = static_cast<uint32_t>(low & 0x7FFF);
            skim.left = skim.mode >= 2 ? nloop : nloop * skim.nreg;
            skim.reg = 0;
            skim.addressData = skim.mode == 0 && HasAddressData(skim.regs, skim.nreg);
            ++i;
            continue;
        }
        const size_t available = count - i;
        if (skim.mode == 0 && skim.addressData)
        {
            if (((skim.regs >> (skim.reg * 4)) & 15) == 0xE && WritesEvent(q + i * 4))
                m_events = true;
            skim.reg = skim.reg + 1 == skim.nreg ? 0 : skim.reg + 1;
            --skim.left;
            ++i;
        }
        else if (skim.mode == 1)
        {
            // REGLIST: two registers a quadword.
            const size_t quadwords = (skim.left + 1) / 2 < available ? (skim.left + 1) / 2 : available;
            skim.left = skim.left > 2 * quadwords ? skim.left - static_cast<uint32_t>(2 * quadwords) : 0;
            i += quadwords;
        }
        else
        {
            const size_t quadwords = skim.left < available ? skim.left : available;
            if (skim.mode == 0)
                skim.reg = static_cast<uint32_t>((skim.reg + quadwords) % skim.nreg);
            skim.left -= static_cast<uint32_t>(quadwords);
            i += quadwords;
        }
    }
}

void gifFeed::Process(int path, const uint32_t* quadwords, size_t count)
{
    SkimPath(m_skims[path], quadwords, count);
    while (count > 0)
    {
        const size_t piece = count < c_feedPieceQuadwords ? count : c_feedPieceQuadwords;
        uint32_t* to = Reserve(c_process, static_cast<uint32_t>(path), static_cast<uint32_t>(piece));
        std::memcpy(to, quadwords, piece * 16);
        quadwords += piece * 4;
        count -= piece;
        if (m_written - m_published >= c_feedBlock)
            Publish();
    }
}

uint32_t gifFeed::KickedQuadwords(const uint32_t* vuMemory, uint32_t address)
{
    uint32_t n = 0;
    while (n < c_kickQuadwords)
    {
        const uint32_t* q = vuMemory + ((address + n) & (c_kickQuadwords - 1)) * 4;
        const uint64_t tag = q[0] | static_cast<uint64_t>(q[1]) << 32;
        const uint32_t nloop = static_cast<uint32_t>(tag & 0x7FFF);
        const bool eop = ((tag >> 15) & 1) != 0;
        const uint32_t mode = static_cast<uint32_t>((tag >> 58) & 3);
        uint32_t nreg = static_cast<uint32_t>(tag >> 60);
        if (nreg == 0)
            nreg = 16;
        ++n;
        const uint64_t regs = q[2] | static_cast<uint64_t>(q[3]) << 32;
        if (mode == 0 && (regs != m_plainRegs || nreg != m_plainNreg))
        {
            if (HasAddressData(regs, nreg))
            {
                for (uint32_t k = 0; k < nloop * nreg && n + k < c_kickQuadwords; ++k)
                    if (((regs >> ((k % nreg) * 4)) & 15) == 0xE &&
                        WritesEvent(vuMemory + ((address + n + k) & (c_kickQuadwords - 1)) * 4))
                        m_events = true;
            }
            else
            {
                m_plainRegs = regs;
                m_plainNreg = nreg;
            }
        }
        if (mode == 0)
            n += nloop * nreg; // PACKED: a quadword a register
        else if (mode == 1)
            n += (nloop * nreg + 1) / 2; // REGLIST: two registers a quadword
        else
            n += nloop; // IMAGE
        if (eop)
            break;
    }
    return n < c_kickQuadwords ? n : c_kickQuadwords;
}

bool gifFeed::KickPlain(const uint32_t* vuMemory, uint32_t address)
{
    const uint32_t first = address & (c_kickQuadwords - 1);
    const uint32_t* q = vuMemory + first * 4;
    const uint64_t tag = q[0] | static_cast<uint64_t>(q[1]) << 32;
    const uint64_t regs = q[2] | static_cast<uint64_t>(q[3]) << 32;
    // PACKED (FLG 0) with EOP and the plain descriptors: no event writes, one packet.
    if ((tag >> 58) != (m_plainNreg & 15) << 2 || (tag & 0x8000) == 0 || regs != m_plainRegs ||
        m_plainNreg == 0)
        return false;
    const uint32_t quadwords = 1 + static_cast<uint32_t>(tag & 0x7FFF) * m_plainNreg;
    const uint64_t need = 1 + static_cast<uint64_t>(quadwords);
    const uint64_t at = m_written & m_ringMask;
    if (first + quadwords > c_kickQuadwords || at + need > m_ringQuadwords ||
        m_written + need - m_seenDone > m_ringQuadwords)
        return false;
    uint32_t* header = m_ring + at * 4;
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(header),
                     _mm_set_epi32(0, static_cast<int>(quadwords), static_cast<int>(address), c_kick));
    // Four quadwords at a time, the last four from the end (overlapping the ones before): the packets are
    // short (a batch's, ten), and a call to copy them would cost as much again.
    const __m128i* from = reinterpret_cast<const __m128i*>(q);
    __m128i* to = reinterpret_cast<__m128i*>(header + 4);
    auto copy4 = [&](uint32_t i)
    {
        const __m128i a = _mm_loadu_si128(from + i), b = _mm_loadu_si128(from + i + 1);
        const __m128i c = _mm_loadu_si128(from + i + 2), d = _mm_loadu_si128(from + i + 3);
        _mm_storeu_si128(to + i, a);
        _mm_storeu_si128(to + i + 1, b);
        _mm_storeu_si128(to + i + 2, c);
        _mm_storeu_si128(to + i + 3, d);
    };
    if (quadwords >= 4)
    {
        for (uint32_t i = 0; i + 4 < quadwords; i += 4)
        {
            asm("" ::: "memory"); // kept a loop, not a call
            copy4(i);
        }
        copy4(quadwords - 4);
    }
    else
    {
        for (uint32_t i = 0; i < quadwords; ++i)
            _mm_storeu_si128(to + i, _mm_loadu_si128(from + i));
    }
#else
    header[0] = c_kick;
    header[1] = address;
    header[2] = quadwords;
    header[3] = 0;
    std::memcpy(header + 4, q, static_cast<size_t>(quadwords) * 16);
#endif
    m_written += need;
    if (m_written - m_published >= c_feedBlock)
        Publish();
    return true;
}

bool gifFeed::TakesOrDrains()
{
    if (Takes())
        return true;
    Drain();
    return false;
}

bool gifFeed::KickTaken(const uint32_t* vuMemory, uint32_t address)
{
    if (!TakesOrDrains())
        return false;
    if (!KickPlain(vuMemory, address))
        Kick(vuMemory, address);
    return true;
}

void gifFeed::Kick(const uint32_t* vuMemory, uint32_t address)
{
    const uint32_t quadwords = KickedQuadwords(vuMemory, address);
    uint32_t* to = Reserve(c_kick, address, quadwords);
    const uint32_t first = address & (c_kickQuadwords - 1);
    const uint32_t before = c_kickQuadwords - first < quadwords ? c_kickQuadwords - first : quadwords;
    std::memcpy(to, vuMemory + first * 4, before * 16);
    if (quadwords > before) // the packet wraps round the end of data memory
        std::memcpy(to + before * 4, vuMemory, static_cast<size_t>(quadwords - before) * 16);
    if (m_written - m_published >= c_feedBlock)
        Publish();
}

void gifFeed::Flush()
{
    if (m_enabled)
        Publish();
}

void gifFeed::Publish()
{
    if (m_published == m_written)
        return;
    m_published = m_written;
    ++m_blocks;
    m_shown.store(m_written, std::memory_order_seq_cst);
    if (m_threadAsleep.load(std::memory_order_seq_cst))
    {
        m_showWake.fetch_add(1, std::memory_order_seq_cst);
        m_showWake.notify_one();
    }
}

void gifFeed::Wait()
{
    if (s_onFeedThread)
        return;
    Publish();
    WaitDone(m_published);
    m_events = false;
}

void gifFeed::WaitDone(uint64_t target)
{
    m_seenDone = m_done.load(std::memory_order_acquire);
    if (m_seenDone >= target)
        return;
    const auto waitStart = std::chrono::steady_clock::now();
    auto start = waitStart;
    uint32_t spin = 0;
    bool spun = false;
    bool draws = false, drew = false;
    while (m_seenDone < target && !spun)
    {
        // A long wait is mostly the thread's for its drawing: this one then draws too while it waits.
        draws = draws || (m_hook != nullptr && std::chrono::steady_clock::now() - waitStart >= c_drawAfter);
        if (draws && m_hook->DrawWhileWaiting())
        {
            start = std::chrono::steady_clock::now();
            spin = 0;
            drew = true;
        }
        else
            spun = hostSpinTurn(spin++, start, drew ? c_drawSpinTime : c_feedSpinTime);
        m_seenDone = m_done.load(std::memory_order_acquire);
    }
    while (m_seenDone < target)
    {
        const uint32_t ticket = m_doneWake.load(std::memory_order_seq_cst);
        m_callerAsleep.store(true, std::memory_order_seq_cst);
        if (m_done.load(std::memory_order_seq_cst) < target)
            m_doneWake.wait(ticket, std::memory_order_seq_cst);
        m_callerAsleep.store(false, std::memory_order_relaxed);
        m_seenDone = m_done.load(std::memory_order_acquire);
    }
}

bool gifFeed::OnFeedThread()
{
    return s_onFeedThread;
}

void* gifFeed::Main(void* feed)
{
    s_onFeedThread = true;
    static_cast<gifFeed*>(feed)->Run();
    return nullptr;
}

void gifFeed::Run()
{
    uint64_t read = m_done.load(std::memory_order_relaxed);
    for (;;)
    {
        uint64_t shown = m_shown.load(std::memory_order_acquire);
        if (shown == read)
        {
            const auto start = std::chrono::steady_clock::now();
            uint32_t spin = 0;
            bool spun = false;
            while (shown == read && !spun && !m_stop.load(std::memory_order_relaxed))
            {
                spun = FeedSpin(spin++, start);
                shown = m_shown.load(std::memory_order_acquire);
            }
            while (shown == read && !m_stop.load(std::memory_order_acquire))
            {
                const uint32_t ticket = m_showWake.load(std::memory_order_seq_cst);
                m_threadAsleep.store(true, std::memory_order_seq_cst);
                if (m_shown.load(std::memory_order_seq_cst) == read &&
                    !m_stop.load(std::memory_order_seq_cst))
                    m_showWake.wait(ticket, std::memory_order_seq_cst);
                m_threadAsleep.store(false, std::memory_order_relaxed);
                shown = m_shown.load(std::memory_order_acquire);
            }
            if (shown == read)
                return; // stopped, everything run
        }
        while (read < shown)
        {
            const uint32_t* header = m_ring + (read & m_ringMask) * 4;
            if (header[0] == c_wrap)
            {
                read += m_ringQuadwords - (read & m_ringMask);
                continue;
            }
            if (header[0] == c_kick)
                m_gif.RunKick(header + 4, 0, header[1]);
            else
                m_gif.RunProcess(static_cast<int>(header[1]), header + 4, header[2]);
            read += 1 + static_cast<uint64_t>(header[2]);
            m_done.store(read, std::memory_order_release);
        }
        m_done.store(read, std::memory_order_seq_cst);
        if (m_callerAsleep.load(std::memory_order_seq_cst))
        {
            m_doneWake.fetch_add(1, std::memory_order_seq_cst);
            m_doneWake.notify_one();
        }
    }
}
