#pragma once
// Streamlined incidental objects made by class name: the in-game start-up registers each class with
// its maker, and the gatherer asks for a class by the name a level record gives. Names compare
// exactly, case included; a class is known by its type record, never by a name.

#include "game/core/OV_ClassRegistry.h"
#include "game/core/OV_TypeInfo.h"

#include "support/KSW_String.h"

class dkObject;
class ovIncidentalObjectStreamlined;
class ovIncidentalScene;

class ovIncidentalObjectFactory
{
public:
    static constexpr int c_maxClasses = 32;

    // A new object from the record, or null.
    using Maker = ovIncidentalObjectStreamlined* (*)(const dkObject* record, ovIncidentalScene& scene);

    // Both tables empty.
    static void Startup();
    // Forgets every class; nothing without tables.
    static void Shutdown();
    static bool IsStarted() { return s_data != nullptr; }

    // Sets the name's maker (a later registration of a name replaces the earlier) and notes the
    // name for the class. Fatal before Startup or with more than 32 names.
    static void RegisterClass(const kswString& name, const ovTypeInfo* type, Maker maker);
    // A new object of the class registered under the name; null for an unknown name, a registration
    // without a maker, a null record or before Startup.
    static ovIncidentalObjectStreamlined* CreateInstance(const kswString& name, const dkObject* record,
                                                         ovIncidentalScene& scene);
    // The name last registered for the class, null when none.
    static const char* ClassName(const ovTypeInfo* type);

private:
    struct Data;
    static Data* s_data;
};

// One maker per class: T built with its constructor (record, scene).
template <typename T>
class ovIncidentalObjectMakerTemplate
{
public:
    static ovIncidentalObjectStreamlined* CreateInstance(const dkObject* record, ovIncidentalScene& scene)
    {
        if (record == nullptr)
            return nullptr;
        return new T(*record, scene);
    }
};
