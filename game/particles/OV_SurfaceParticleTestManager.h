#pragma once
// The surface particle sets of an in-game run: one set tree per creature kind, loaded at the level's
// start for the kinds whose creature the level uses (".spb", else ".spt", under "/animation/"), each
// lending a small fixed number of iterators over its points.

#include "game/particles/OV_SurfaceParticleSet.h"

#include <cstdint>

class ovEffectsObjectCreationRule;
class spSceneNode;

class ovSurfaceParticleTestManager
{
public:
    // The creature kinds; 23 has no set, and 24 asks a caller for no effect.
    enum SurfaceParticleObject : int32_t
    {
        SurfaceParticleObject_BlueZoror = 0,
        SurfaceParticleObject_Riduri = 1,
        SurfaceParticleObject_Ruvazuva = 2,
        SurfaceParticleObject_Rottermite = 3,
        SurfaceParticleObject_Zevodivivu = 4,
        SurfaceParticleObject_Kelortian = 5,
        SurfaceParticleObject_RedZoror = 6,
        SurfaceParticleObject_RotterEgg = 7,
        SurfaceParticleObject_Dezuzuz = 8,
        SurfaceParticleObject_BlackRottermite = 9,
        SurfaceParticleObject_Enthoran = 10,
        SurfaceParticleObject_BlueRiduri = 11,
        SurfaceParticleObject_Shnoova = 12,
        SurfaceParticleObject_HoverDroid = 13,
        SurfaceParticleObject_Zudured = 14,
        SurfaceParticleObject_SharkGuy = 15,
        SurfaceParticleObject_ZivuvodShort = 16,
        SurfaceParticleObject_ZivuvodTall = 17,
        SurfaceParticleObject_Mulkoran = 18,
        SurfaceParticleObject_Drepp = 19,
        SurfaceParticleObject_Mutant = 20,
        SurfaceParticleObject_Creamcorn = 21,
        SurfaceParticleObject_Poopdog = 22,
        SurfaceParticleObject_Default = 23,
        SurfaceParticleObject_Count = 24,
        SurfaceParticleObject_None = 24,
    };

    // Becomes the instance, with an empty set per kind and no iterators.
    ovSurfaceParticleTestManager();
    // Clears the instance and destroys the sets.
    ~ovSurfaceParticleTestManager();
    ovSurfaceParticleTestManager(const ovSurfaceParticleTestManager&) = delete;
    ovSurfaceParticleTestManager& operator=(const ovSurfaceParticleTestManager&) = delete;

    static ovSurfaceParticleTestManager* GetInstance() { return s_instance; }

    // Loads the kinds whose rule passes and gives each its iterators. Fatal when started twice.
    void Startup();
    // Destroys every kind's iterators; the sets stay. Fatal when not started.
    void Shutdown();
    bool IsStarted() const { return m_started; }

    // The base name + ".spb" as binary, else + ".spt" as text.
    static bool LoadSurfaceParticleFromFile(ovSurfaceParticleSet& set, const kswString& baseName);

    ovSurfaceParticleSet& GetParticleSet(SurfaceParticleObject kind) { return m_sets[kind]; }
    bool IsLoaded(int32_t kind) const { return kind >= 0 && kind < SurfaceParticleObject_Count && m_loaded[kind]; }
    // The first free iterator of a loaded kind, linked to the node and all visible again; null for a
    // kind outside 0 to 23, not loaded, or with every iterator lent.
    ovSurfaceParticleIterator* CaptureIterator(int32_t kind, spSceneNode* node);
    // Free again; links, transforms and hidden flags stay until the next capture.
    void ReleaseIterator(ovSurfaceParticleIterator* iterator);

    // The tables of the kinds.
    static const char* FileName(int32_t kind);
    static int32_t IteratorCount(int32_t kind);

private:
    void LoadData();
    static const ovEffectsObjectCreationRule* Rule(int32_t kind);

    ovSurfaceParticleSet m_sets[SurfaceParticleObject_Count];
    bool m_loaded[SurfaceParticleObject_Count] = {};
    ovSurfaceParticleIterator* m_iterators[SurfaceParticleObject_Count] = {};
    bool m_started = false;

    static ovSurfaceParticleTestManager* s_instance;
};
