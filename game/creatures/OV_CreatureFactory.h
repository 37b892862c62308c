#pragma once
// Script class names to creature classes: a registry maps each "ScriptClassName" of the placement
// data to a machine that builds one class from the placement object being built, and a second one
// maps each class (by its type record) back to the first name registered for it. The creature system makes the machines
// when it is built and deletes them when it goes, so the registries live for one sub-level.

#include "game/creatures/OV_CreatureType.h"

#include "support/KSW_String.h"

#include <map>

class dkObject;
class ovCreatureBase;

template <typename T>
class ovObjectFactory
{
public:
    // Enters the factory under the name; a name registered already keeps its first factory.
    explicit ovObjectFactory(const kswString& name)
    {
        if (s_refs == 0)
        {
            s_pRegistry = new std::map<kswString, ovObjectFactory*>;
            s_pNameRegistry = new std::map<ovTypeInfoRef, kswString>;
        }
        ++s_refs;
        s_pRegistry->emplace(name, this);
    }
    // The last factory takes both registries with it.
    virtual ~ovObjectFactory()
    {
        if (--s_refs == 0)
        {
            delete s_pRegistry;
            delete s_pNameRegistry;
            s_pRegistry = nullptr;
            s_pNameRegistry = nullptr;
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
        auto it = s_pRegistry->find(name);
        return it != s_pRegistry->end() ? it->second : nullptr;
    }

    static std::map<kswString, ovObjectFactory*>* s_pRegistry;
    static int s_refs;
    // A class's type record to the first script class name registered for it.
    static std::map<ovTypeInfoRef, kswString>* s_pNameRegistry;
};

template <typename T>
std::map<kswString, ovObjectFactory<T>*>* ovObjectFactory<T>::s_pRegistry = nullptr;
template <typename T>
int ovObjectFactory<T>::s_refs = 0;
template <typename T>
std::map<ovTypeInfoRef, kswString>* ovObjectFactory<T>::s_pNameRegistry = nullptr;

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
    // Also enters the class under the name unless it has one already.
    explicit ovCreatureFactoryMachine(const kswString& name) : ovCreatureFactory(name)
    {
        s_pNameRegistry->emplace(ovTypeInfoRef(T::c_typeInfo), name);
    }
    ~ovCreatureFactoryMachine() override = default;
    ovCreatureBase* MakeObject() const override { return new T(g_placementData); }
};
