#pragma once
// Script class names to creature classes: each "ScriptClassName" of the placement data names a
// machine that builds one class from the placement object being built, and each class is known by
// the first name registered for it. The creature system makes the machines when it is built and
// deletes them when it goes, so the registry lives for one sub-level.

#include "game/core/OV_ClassRegistry.h"
#include "game/creatures/OV_CreatureType.h"

#include "support/KSW_String.h"

class dkObject;
class ovCreatureBase;

template <typename T>
class ovObjectFactory
{
public:
    // Room for every row of the creature system's table.
    static constexpr int c_capacity = 64;
    using Registry = ovClassRegistry<const ovObjectFactory*, c_capacity>;

    // Enters the factory under the name, for the class of the record; a name registered already
    // keeps its first factory. The first factory makes the registry.
    ovObjectFactory(const kswString& name, const ovTypeInfo* type) : m_name(name)
    {
        if (s_refs == 0)
            s_pRegistry = new Registry;
        ++s_refs;
        s_pRegistry->Register(m_name.c_str(), type, this);
    }
    // Takes its entry out; the last factory takes the registry with it.
    virtual ~ovObjectFactory()
    {
        const typename Registry::Entry* entry = s_pRegistry->FindName(m_name.c_str());
        if (entry != nullptr && entry->m_maker == this)
            s_pRegistry->Remove(entry);
        if (--s_refs == 0)
        {
            delete s_pRegistry;
            s_pRegistry = nullptr;
        }
    }
    ovObjectFactory(const ovObjectFactory&) = delete;
    ovObjectFactory& operator=(const ovObjectFactory&) = delete;

    virtual T* MakeObject() const = 0;

    // The factory of the name, or null.
    static const ovObjectFactory* Find(const kswString& name)
    {
        if (s_pRegistry == nullptr)
            return nullptr;
        const typename Registry::Entry* entry = s_pRegistry->FindName(name.c_str());
        return entry != nullptr ? entry->m_maker : nullptr;
    }

    // Null while no factory exists.
    static Registry* s_pRegistry;
    static int s_refs;

private:
    kswString m_name;
};

template <typename T>
typename ovObjectFactory<T>::Registry* ovObjectFactory<T>::s_pRegistry = nullptr;
template <typename T>
int ovObjectFactory<T>::s_refs = 0;

class ovCreatureFactory : public ovObjectFactory<ovCreatureBase>
{
public:
    using ovObjectFactory<ovCreatureBase>::ovObjectFactory;
    // The type of the class whose first registered name is the given one; null when none.
    static const ovTypeInfo* GetTypeFromCreatureName(const kswString& name);
};

// The placement object whose creature is being made; null outside construction.
extern const dkObject* g_placementData;

template <typename T>
class ovCreatureFactoryMachine : public ovCreatureFactory
{
public:
    explicit ovCreatureFactoryMachine(const kswString& name) : ovCreatureFactory(name, OV_TYPEID(T)) {}
    ~ovCreatureFactoryMachine() override = default;
    ovCreatureBase* MakeObject() const override { return new T(g_placementData); }
};
