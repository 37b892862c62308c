#pragma once
// Run-time type records of the creature classes (the engine is built without the language's own):
// each class names itself, and two records are the same type when their names compare equal.

class ovTypeInfo
{
public:
    explicit constexpr ovTypeInfo(const char* name) : m_name(name) {}
    const char* name() const { return m_name; }
    // Same type: equal names.
    bool operator==(const ovTypeInfo& other) const;

private:
    const char* m_name;
};

// Inside a class derived from ovCreatureBase: its record and the override that answers it.
#define OV_CREATURE_TYPE(Class)                                                                              \
public:                                                                                                      \
    static constexpr ovTypeInfo c_typeInfo{#Class};                                                          \
    const ovTypeInfo* GetTypeInfo() const override                                                           \
    {                                                                                                        \
        return &c_typeInfo;                                                                                  \
    }

// The record of a class.
#define OV_TYPEID(Class) (&Class::c_typeInfo)
