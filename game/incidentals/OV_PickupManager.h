#pragma once
// What every pick-up of a level shares. Until the pick-up models and their actors exist the manager
// holds the 50-entry sine table the pick-ups bob and blink by; the creature system starts it while
// it builds a level's creatures and stops it with them.

class dkDatabase;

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
    // Does nothing when started; the database is not read.
    static void Startup(dkDatabase* database);
    // Does nothing when not started.
    static void Shutdown();
    static bool IsStarted() { return s_lookupTable != nullptr; }
    static const ovSinLookupTable* GetLookupTable() { return s_lookupTable; }

private:
    static ovSinLookupTable* s_lookupTable;
};
