#pragma once
// Run-time type names without compiler type information: each class that needs to be told apart
// (scene nodes, behaviours) declares its own with SP_DECLARE_TYPE, and two type-information objects
// are the same type when their names are equal.

#include <cstring>

struct spTypeInformation
{
    const char* m_name;

    bool operator==(const spTypeInformation& other) const { return std::strcmp(m_name, other.m_name) == 0; }
};

// In the root class of a family: the virtual query and the class's own type.
#define SP_DECLARE_ROOT_TYPE(Class)                                                                          \
public:                                                                                                      \
    static const spTypeInformation& GetStaticTypeInformation()                                               \
    {                                                                                                        \
        static const spTypeInformation s_type{#Class};                                                       \
        return s_type;                                                                                       \
    }                                                                                                        \
    virtual const spTypeInformation& GetTypeInformation() const                                              \
    {                                                                                                        \
        return GetStaticTypeInformation();                                                                   \
    }

// In every derived class: without it the class reports its base's type.
#define SP_DECLARE_TYPE(Class)                                                                               \
public:                                                                                                      \
    static const spTypeInformation& GetStaticTypeInformation()                                               \
    {                                                                                                        \
        static const spTypeInformation s_type{#Class};                                                       \
        return s_type;                                                                                       \
    }                                                                                                        \
    const spTypeInformation& GetTypeInformation() const override                                             \
    {                                                                                                        \
        return GetStaticTypeInformation();                                                                   \
    }
