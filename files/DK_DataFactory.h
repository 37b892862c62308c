#pragma once
// The registry of field types: one factory per type name, made during static initialisation, so the
// dictionary reader can make a field from the type word that opens its declaration. A name
// registered twice keeps its first factory; the registry lives while any factory does.

#include "support/KSW_String.h"

#include <cstdint>
#include <map>

class dkData;

template <class T>
class dkDataFactory
{
public:
    using Registry = std::map<kswString, dkDataFactory<T>*>;

    // Registers the factory under the name (an earlier factory of that name stays registered).
    explicit dkDataFactory(const kswString& name)
    {
        if (s_refs == 0)
            s_pRegistry = new Registry;
        ++s_refs;
        s_pRegistry->emplace(name, this);
    }

    // The last factory to go takes the registry with it.
    virtual ~dkDataFactory()
    {
        if (--s_refs == 0)
        {
            delete s_pRegistry;
            s_pRegistry = nullptr;
        }
    }

    dkDataFactory(const dkDataFactory&) = delete;
    dkDataFactory& operator=(const dkDataFactory&) = delete;

    // A new object of the factory's type, owned by the caller; null from this base.
    virtual T* MakeObject() const { return nullptr; }

    // The factory registered under the name, or null.
    static dkDataFactory<T>* Find(const kswString& name)
    {
        if (s_pRegistry == nullptr)
            return nullptr;
        auto found = s_pRegistry->find(name);
        return found != s_pRegistry->end() ? found->second : nullptr;
    }

    static inline Registry* s_pRegistry = nullptr;
    static inline int32_t s_refs = 0;
};

class dkDataObjectFactory : public dkDataFactory<dkData>
{
public:
    explicit dkDataObjectFactory(const kswString& name) : dkDataFactory<dkData>(name) {}

    // A new field of the named type with the type's initial value; null for a name without factory.
    // Defined beside the field types, so every program that reads fields registers all fourteen.
    static dkData* MakeData(const kswString& typeName);
};
