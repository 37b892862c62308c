#pragma once
// Arrays of the collision scene file, read or written by the same call. Reading allocates as the
// values arrive, doubling from a small start, so a count larger than the data left costs no more
// memory than that data: a damaged or hostile count ends in a bad stream, not in a huge block.

#include "files/HR_Serialiser.h"

// Reads into a new array (the old one is freed) or writes count values; each (value, index) moves one
// value with its formatting. Reading: false for a negative count or a stream gone bad, the array
// then null; writing: whether the stream stayed good.
template <typename T, typename Each>
bool plSerialiseArray(hrSerialiser& s, T*& array, int count, Each each)
{
    if (!s.Input())
    {
        for (int i = 0; i < count; ++i)
        {
            each(array[i], i);
        }
        return s.Good();
    }
    delete[] array;
    array = nullptr;
    if (count < 0)
    {
        return false;
    }
    constexpr int c_firstCapacity = 1024;
    int capacity = count < c_firstCapacity ? count : c_firstCapacity;
    T* values = new T[capacity > 0 ? capacity : 1]();
    for (int i = 0; i < count; ++i)
    {
        if (i == capacity)
        {
            if (!s.Good())
            {
                break;
            }
            const int grown = capacity > count / 2 ? count : capacity * 2;
            T* larger = new T[grown]();
            for (int j = 0; j < capacity; ++j)
            {
                larger[j] = values[j];
            }
            delete[] values;
            values = larger;
            capacity = grown;
        }
        each(values[i], i);
    }
    if (!s.Good())
    {
        delete[] values;
        return false;
    }
    array = values;
    return true;
}
