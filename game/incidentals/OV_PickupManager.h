#pragma once
// What every pick-up of a level shares: the 50-entry sine table the pick-ups bob and blink by, the
// count of pick-ups in play per prototype model, and the prototype models themselves. No pick-up
// models are loaded yet, so the manager has no prototypes: every model it hands out is null and the
// pick-ups show nothing of their own. The creature system starts it while it builds a level's
// creatures and stops it with them.

class dkDatabase;
class spSceneNode;

// Sines of 50 equal steps round the circle. A lookup rounds to the nearest step counted from -pi,
// so Sin(x) gives the tabulated sine of x + pi.
class ovSinLookupTable
{
public:
    static constexpr int c_count = 50;
    ovSinLookupTable();
    float Sin(float angle) const;
    float Sin(float angle, float amplitude) const { return Sin(angle) * amplitude; }
    float Cos(float angle) const;
    float GetEntry(int index) const { return m_entries[index]; }

private:
    float m_entries[c_count];
    float m_step;
    float m_halfStep;
};

class ovPickupManager
{
public:
    // The prototypes: the weapon model (every type but the smart bomb), the smart bomb's, the full
    // and half health models, and the rings every pick-up shows.
    enum Prototype : int
    {
        Prototype_Orvpickup = 0,
        Prototype_SBpickup = 1,
        Prototype_FHpickup = 2,
        Prototype_HHpickup = 3,
        Prototype_PickupRings = 4,
        Prototype_Count = 5,
    };

    // Does nothing when started; the database is not read. The counts start at zero.
    static void Startup(dkDatabase* database);
    // Does nothing when not started.
    static void Shutdown();
    static bool IsStarted() { return s_lookupTable != nullptr; }
    static const ovSinLookupTable* GetLookupTable() { return s_lookupTable; }

    // A new instance of the prototype's model, owned by the caller; null while the prototype has
    // no model.
    static spSceneNode* GetPrototypeModel(Prototype prototype);
    // A new ring actor for one pick-up, owned by the caller; null while there is no ring model.
    static spSceneNode* GetPickupRings();
    // One pick-up more or fewer in play that shows the prototype; the new count. A prototype nobody
    // shows would have its animation paused.
    static int IncrementActiveResource(Prototype prototype);
    static int DecrementActiveResource(Prototype prototype);
    static int GetActiveResourceCount(Prototype prototype) { return s_activeResourceCounter[prototype]; }

private:
    static ovSinLookupTable* s_lookupTable;
    static int s_activeResourceCounter[Prototype_Count];
};
