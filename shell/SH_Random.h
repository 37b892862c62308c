#pragma once
// The game's one random sequence: a 16-bit linear congruential generator with a table of random
// vectors and a table of random floats, built once at start-up. Every game object draws from the
// same sequence, so the order of draws after start-up decides every later value.

#include "support/ML_Vector.h"

#include <cstdint>

// state = (state x 3141 + 13867) mod 65536: runs through all 65,536 values before repeating. Game
// objects also own one as a cheap local sequence.
class shRandomGenerator
{
public:
    explicit shRandomGenerator(uint32_t seed) : m_state(seed) {}

    // Advances and returns the new state (0 to 65535).
    uint32_t Get()
    {
        m_state = (m_state * 3141u + 13867u) & 0xFFFFu;
        return m_state;
    }

    uint32_t GetState() const { return m_state; }
    // Restarts the sequence: the next value is the step after the state (only the low 16 bits count).
    void Seed(uint32_t state) { m_state = state & 0xFFFFu; }

    // The state whose next value is the given one (the step is one to one on 16 bits; 9869 undoes
    // the multiplier).
    static constexpr uint32_t StateBefore(uint32_t value) { return ((value - 13867u) * 9869u) & 0xFFFFu; }

private:
    uint32_t m_state;
};

class shRandom
{
public:
    static constexpr uint32_t s_maxPlusOne = 65536;
    static constexpr float s_reciprocalMax = 1.0f / 65535.0f;
    static constexpr uint32_t c_seed = 1234;
    static constexpr int c_tableSize = 2048;

    // Registers the singleton, seeds the generator with 1234 and fills both tables (8,192 draws).
    shRandom();
    // Clears the singleton.
    ~shRandom();
    shRandom(const shRandom&) = delete;
    shRandom& operator=(const shRandom&) = delete;

    static shRandom* GetInstance() { return s_instance; }

    // min + (max - min) x state / 65535 in single precision: both ends included, and max below min
    // runs downwards.
    float GetFloat(float min, float max)
    {
        float x = static_cast<float>(m_generator->Get());
        return min + s_reciprocalMax * ((max - min) * x);
    }

    // (state x n) / 65536: 0 to n - 1 for n of 1 or more.
    uint32_t GetIntegerBelow(uint32_t n) { return (m_generator->Get() * n) / s_maxPlusOne; }

    // The table vector at state / 32; components in [-1, 1].
    mlVector3D GetTableVector() { return m_vectors[(m_generator->Get() * c_tableSize) / s_maxPlusOne]; }

    const mlVector3D& GetVector(int index) const { return m_vectors[index]; }
    float GetTableFloat(int index) const { return m_floats[index]; }
    const shRandomGenerator& GetGenerator() const { return *m_generator; }
    // Restarts the one sequence at the state, so a test can fix the draws that follow; the tables
    // keep what construction drew.
    void Seed(uint32_t state) { m_generator->Seed(state); }

    static shRandom* s_instance;

private:
    shRandomGenerator* m_generator;
    mlVector3D m_vectors[c_tableSize];
    float m_floats[c_tableSize];
};
