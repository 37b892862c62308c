/*
 * Keeps one surface particle set per creature kind, with a small pool of iterators over each for
 * effects to borrow. A constant table gives each kind its file, creation rule and pool size, and
 * the kind number indexes the table, the rules, the sets and the pools alike. Startup loads the
 * kinds whose rule holds and builds their pools; effects then capture an iterator for a scene node
 * and release it when done. Shutdown destroys the pools but leaves the sets in memory for the next
 * Startup.
 */
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/KSW_Fatal.h"

ovSurfaceParticleTestManager* ovSurfaceParticleTestManager::s_instance = nullptr;

namespace
{

struct KindRow
{
    // Base path without extension; the loader appends it. A row with an empty name is skipped by
    // LoadData.
    const char* m_fileName;
    const char* m_prototype; // null: the rule is another
    // Pool size, so the number of holders the kind can serve at once: with 1, a second capture
    // gets null until the first is released.
    int32_t m_iterators;
};

// Rows are looked up by kind number, so their order must match the enumeration's.
const KindRow c_kinds[ovSurfaceParticleTestManager::SurfaceParticleObject_Count] = {
    {"/animation/blueotasi1000", "AnimProto_BlueZoror", 6},
    {"/animation/riduri1000", "AnimProto_Riduri", 6},
    {"/animation/ruvazuva1000", "AnimProto_Ruvazuva", 6},
    {"/animation/rottermite1000", "AnimProto_Rottermite", 6},
    {"/animation/zevodivivu1000", "AnimProto_Zevodivivu", 6},
    {"/animation/kelortian1000", "AnimProto_Kelortian", 6},
    {"/animation/redotasi1000", "AnimProto_RedZoror", 6},
    {"/animation/rotteregg1000", nullptr, 6},
    {"/animation/dezuzuz1000", "AnimProto_Dezuzuz", 6},
    {"/animation/blackrottermite1000", "AnimProto_BlackRottermite", 6},
    {"/animation/enthoran1000", "AnimProto_Enthoran", 6},
    {"/animation/bluerakoss1000", "AnimProto_BlueRiduri", 6},
    {"/animation/shnoova1000", "AnimProto_Shnoova", 6},
    {"/animation/hoverdroid1000", "AnimProto_HoverDroid", 6},
    {"/animation/zudured1000", "AnimProto_Zudured", 6},
    {"/animation/sharkguy1000", "AnimProto_SharkGuy", 6},
    {"/animation/fonariifat1000", "AnimProto_ZivuvodShort", 1},
    {"/animation/fonariitall1000", "AnimProto_ZivuvodTall", 1},
    {"/animation/mulkoran1000", "AnimProto_Mulkoran", 6},
    {"/animation/drepp1000", "AnimProto_Drepp", 6},
    {"/animation/mutant1000", "AnimProto_Mutant", 2},
    {"/animation/creamcorn1000", "AnimProto_Creamcorn", 6},
    {"/animation/poopdog1000", "AnimProto_Poopdog", 6},
    {"", nullptr, 0},
};

// The rules, made at program start: a prototype for most kinds, the rotter egg's two sub-levels.
struct Rules
{
    Rules()
    {
        for (int32_t kind = 0; kind < ovSurfaceParticleTestManager::SurfaceParticleObject_Count; ++kind)
        {
            if (c_kinds[kind].m_prototype != nullptr)
                m_rules[kind] = new ovEffectsObjectCreationRule_ActorPrototypeHasBeenLoaded(c_kinds[kind].m_prototype);
        }
        // The loop left this slot null because the egg's row has no prototype; giving it one would
        // leak the rule made there.
        m_rules[ovSurfaceParticleTestManager::SurfaceParticleObject_RotterEgg] =
            new ovEffectsObjectCreationRule_IsWorld(16, 17);
    }
    ~Rules()
    {
        for (ovEffectsObjectCreationRule* rule : m_rules)
            delete rule;
    }
    ovEffectsObjectCreationRule* m_rules[ovSurfaceParticleTestManager::SurfaceParticleObject_Count] = {};
};

const Rules s_rules;

} // namespace

ovSurfaceParticleTestManager::ovSurfaceParticleTestManager()
{
    s_instance = this;
}

ovSurfaceParticleTestManager::~ovSurfaceParticleTestManager()
{
    // Covers destruction without a Shutdown; after one the pointers are null and the delete does
    // nothing.
    for (ovSurfaceParticleIterator*& iterators : m_iterators)
    {
        delete[] iterators;
        iterators = nullptr;
    }
    // A manager constructed later has taken over the pointer, and must keep it.
    if (s_instance == this)
        s_instance = nullptr;
}

const char* ovSurfaceParticleTestManager::FileName(int32_t kind)
{
    return kind >= 0 && kind < SurfaceParticleObject_Count ? c_kinds[kind].m_fileName : "";
}

int32_t ovSurfaceParticleTestManager::IteratorCount(int32_t kind)
{
    return kind >= 0 && kind < SurfaceParticleObject_Count ? c_kinds[kind].m_iterators : 0;
}

// Null means the kind loads unconditionally. The kind is not range-checked here, so it must be a
// valid index.
const ovEffectsObjectCreationRule* ovSurfaceParticleTestManager::Rule(int32_t kind)
{
    return s_rules.m_rules[kind];
}

void ovSurfaceParticleTestManager::Startup()
{
    if (m_started)
        KSW_FATAL("ovSurfaceParticleTestManager::Startup() -- Startup/Shutdown mismatch");
    m_started = true;
    LoadData();
}

void ovSurfaceParticleTestManager::Shutdown()
{
    if (!m_started)
        KSW_FATAL("ovSurfaceParticleTestManager::Shutdown() -- Startup/Shutdown mismatch");
    m_started = false;
    for (ovSurfaceParticleIterator*& iterators : m_iterators)
    {
        delete[] iterators;
        iterators = nullptr;
    }
}

void ovSurfaceParticleTestManager::LoadData()
{
    for (int32_t kind = 0; kind < SurfaceParticleObject_Count; ++kind)
    {
        // Cleared first, so that a kind whose rule or file fails this time does not stay
        // capturable from an earlier level.
        m_loaded[kind] = false;
        const char* fileName = c_kinds[kind].m_fileName;
        const ovEffectsObjectCreationRule* rule = Rule(kind);
        if (fileName[0] == '\0' || (rule != nullptr && !(*rule)()))
            continue;
        // A level started again keeps the sets it has read.
        if (m_sets[kind].GetFirstChild() == nullptr && m_sets[kind].GetElementCount() == 0)
        {
            // A failed read leaves the set empty, so the next Startup tries the files again.
            if (!LoadSurfaceParticleFromFile(m_sets[kind], kswString(fileName)))
                continue;
        }
        m_loaded[kind] = true;
        delete[] m_iterators[kind];
        // Fresh iterators are needed even for a kept set, since building one a second time is
        // fatal.
        m_iterators[kind] = new ovSurfaceParticleIterator[c_kinds[kind].m_iterators];
        for (int32_t i = 0; i < c_kinds[kind].m_iterators; ++i)
        {
            ovSurfaceParticleIterator& iterator = m_iterators[kind][i];
            m_sets[kind].Iterator(iterator);
            // The order is borrowed from the set, so the set must stay unchanged while its
            // iterators live.
            iterator.SetOrder(m_sets[kind].GetIteratorOrder(), m_sets[kind].GetIteratorOrderCount());
            iterator.SetCaptured(false);
        }
    }
}

// Tries the binary file, then the text one. The second attempt can reuse the set because a failed
// load leaves it empty; damaged binary data reaches it only when damage is not fatal.
bool ovSurfaceParticleTestManager::LoadSurfaceParticleFromFile(ovSurfaceParticleSet& set, const kswString& baseName)
{
    if (set.LoadFromFile(baseName + ".spb", true))
        return true;
    return set.LoadFromFile(baseName + ".spt", false);
}

// Hands out the first free iterator of the pool, or null when the kind is not loaded or all are
// taken. The manager keeps ownership, and the pointer dies at Shutdown.
ovSurfaceParticleIterator* ovSurfaceParticleTestManager::CaptureIterator(int32_t kind, spSceneNode* node)
{
    if (!IsLoaded(kind) || m_iterators[kind] == nullptr)
        return nullptr;
    for (int32_t i = 0; i < c_kinds[kind].m_iterators; ++i)
    {
        ovSurfaceParticleIterator& iterator = m_iterators[kind][i];
        if (iterator.IsCaptured())
            continue;
        iterator.SetCaptured(true);
        iterator.LinkToSceneNode(node);
        // The previous holder may have hidden body parts by name; this makes them visible again.
        iterator.Reset();
        return &iterator;
    }
    return nullptr;
}

// Only marks the iterator free; its node link stays until the next capture replaces it. Null is
// ignored, so a failed capture may be released too.
void ovSurfaceParticleTestManager::ReleaseIterator(ovSurfaceParticleIterator* iterator)
{
    if (iterator != nullptr)
        iterator->SetCaptured(false);
}
