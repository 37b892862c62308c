#pragma once
// Concrete classes by name, for the game layer's factories (creatures, actors, weapons, effects,
// incidental logics; menu screens and items use the menu library's own factory): each entry holds
// the name data files use, the class's type record and the maker the owner calls. A class is found
// by its record's address, never by comparing names; the name is also what messages print.
//
// The entries sit in a table of fixed size inside the registry, so registering allocates nothing.
// Registration is explicit: the folder that owns the classes registers them from one function that
// start-up calls, as the creature system's RegisterFactories does. A static registration object in
// a source file that nothing else references is dropped by the linker when the game layer is a
// static library, so none is used.

#include "game/core/OV_TypeInfo.h"

#include "support/KSW_Fatal.h"

#include <cstring>

template <typename Maker, int Capacity>
class ovClassRegistry
{
public:
    struct Entry
    {
        const char* m_name = nullptr;       // outlives the entry: a literal or a string its maker owns
        const ovTypeInfo* m_type = nullptr; // null for a class without a record: found by name only
        Maker m_maker{};
    };

    constexpr ovClassRegistry() = default;
    ovClassRegistry(const ovClassRegistry&) = delete;
    ovClassRegistry& operator=(const ovClassRegistry&) = delete;

    // Enters the class under the name. False when the name is held already: the first entry keeps
    // it. Fatal when the table is full, as the table's size is a constant of its owner.
    bool Register(const char* name, const ovTypeInfo* type, Maker maker)
    {
        if (FindName(name) != nullptr)
            return false;
        if (m_count == Capacity)
            KSW_FATAL("ovClassRegistry::Register no room for %s: all %d entries in use\n", name, Capacity);
        m_entries[m_count++] = Entry{name, type, maker};
        return true;
    }

    // Takes the entry out; the others keep their order. An entry not in this registry is left.
    void Remove(const Entry* entry)
    {
        int index = 0;
        while (index < m_count && &m_entries[index] != entry)
            ++index;
        if (index == m_count)
            return;
        for (int i = index; i + 1 < m_count; ++i)
            m_entries[i] = m_entries[i + 1];
        m_entries[--m_count] = Entry{};
    }

    // The entry of the name (exact, case included), or null.
    const Entry* FindName(const char* name) const
    {
        for (int i = 0; i < m_count; ++i)
            if (std::strcmp(m_entries[i].m_name, name) == 0)
                return &m_entries[i];
        return nullptr;
    }

    // The first entry registered for the class, or null; null for a null record.
    const Entry* FindType(const ovTypeInfo* type) const
    {
        if (type == nullptr)
            return nullptr;
        for (int i = 0; i < m_count; ++i)
            if (m_entries[i].m_type == type)
                return &m_entries[i];
        return nullptr;
    }

    int GetCount() const { return m_count; }
    // In order of registration.
    const Entry& GetAt(int index) const { return m_entries[index]; }

private:
    Entry m_entries[Capacity] = {};
    int m_count = 0;
};
