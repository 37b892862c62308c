#pragma once
// The script bridge of cut-scenes: a creature appends named commands to an interface when the
// cut-scene system prepares it; a script's command reaches the binding of its name, which checks the
// command's argument types against its own signature before it calls a member function of the bound
// object. Only the commands of the player and its body exist yet, and no script reader: commands are
// built by the caller.

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

// The argument type names of a command or a binding: none, "f", "b", "int" or "mlVector3D".
class ovFunctionSignature
{
public:
    static constexpr int c_maxArguments = 4;

    ovFunctionSignature() = default;
    // Up to four names; the pointers must outlive the signature (literals).
    ovFunctionSignature(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            Add(name);
    }

    // Appends a type name; ignored past four.
    void Add(const char* name)
    {
        if (m_count < c_maxArguments)
            m_names[m_count++] = name;
    }
    int GetCount() const { return m_count; }
    const char* GetName(int index) const { return m_names[index]; }

    // Same number of types with equal names.
    bool operator==(const ovFunctionSignature& other) const
    {
        if (m_count != other.m_count)
            return false;
        for (int i = 0; i < m_count; ++i)
            if (std::strcmp(m_names[i], other.m_names[i]) != 0)
                return false;
        return true;
    }
    bool operator!=(const ovFunctionSignature& other) const { return !(*this == other); }

private:
    const char* m_names[c_maxArguments] = {};
    int m_count = 0;
};

// One argument of a script command with the value of each kind it may hold.
struct ovCutSceneArgument
{
    int32_t m_int = 0;
    float m_float = 0.0f;
    bool m_bool = false;
    mlVector3D m_vector;
};

// A command of a script: its arguments and their signature.
class ovCutSceneCommand
{
public:
    ovCutSceneCommand() = default;
    // Commands of one argument each; the signature names its type.
    static ovCutSceneCommand Void() { return {}; }
    static ovCutSceneCommand Float(float value);
    static ovCutSceneCommand Bool(bool value);
    static ovCutSceneCommand Vector(const mlVector3D& value);

    // Appends an argument of the type name; ignored past four.
    void Add(const char* typeName, const ovCutSceneArgument& argument);
    // The argument of the index; a zero argument past the count.
    const ovCutSceneArgument& operator[](int index) const;
    const ovFunctionSignature& GetSignature() const { return m_signature; }

private:
    ovFunctionSignature m_signature;
    ovCutSceneArgument m_arguments[ovFunctionSignature::c_maxArguments];
};

// A member function with its object and the signature the commands must have.
class ovFunctionPointer
{
public:
    explicit ovFunctionPointer(const ovFunctionSignature& signature) : m_signature(signature) {}
    virtual ~ovFunctionPointer() = default;
    ovFunctionPointer(const ovFunctionPointer&) = delete;
    ovFunctionPointer& operator=(const ovFunctionPointer&) = delete;

    // False, calling nothing, when the command's signature differs; else calls with the command's
    // arguments and answers true.
    virtual bool Call(const ovCutSceneCommand& command) = 0;
    const ovFunctionSignature& GetSignature() const { return m_signature; }

protected:
    ovFunctionSignature m_signature;
};

template <typename T, typename R>
class ovFunctionPointer_Void : public ovFunctionPointer
{
public:
    using Member = R (T::*)();
    ovFunctionPointer_Void(T* object, Member member) : ovFunctionPointer({}), m_object(object), m_member(member) {}
    bool Call(const ovCutSceneCommand& command) override
    {
        if (command.GetSignature() != m_signature)
            return false;
        (m_object->*m_member)();
        return true;
    }

private:
    T* m_object;
    Member m_member;
};

template <typename T, typename R>
class ovFunctionPointer_Float : public ovFunctionPointer
{
public:
    using Member = R (T::*)(float);
    ovFunctionPointer_Float(T* object, Member member)
        : ovFunctionPointer({"f"}), m_object(object), m_member(member)
    {
    }
    bool Call(const ovCutSceneCommand& command) override
    {
        if (command.GetSignature() != m_signature)
            return false;
        (m_object->*m_member)(command[0].m_float);
        return true;
    }

private:
    T* m_object;
    Member m_member;
};

template <typename T, typename R>
class ovFunctionPointer_Bool : public ovFunctionPointer
{
public:
    using Member = R (T::*)(bool);
    ovFunctionPointer_Bool(T* object, Member member)
        : ovFunctionPointer({"b"}), m_object(object), m_member(member)
    {
    }
    bool Call(const ovCutSceneCommand& command) override
    {
        if (command.GetSignature() != m_signature)
            return false;
        (m_object->*m_member)(command[0].m_bool);
        return true;
    }

private:
    T* m_object;
    Member m_member;
};

template <typename T, typename R>
class ovFunctionPointer_Vector : public ovFunctionPointer
{
public:
    using Member = R (T::*)(const mlVector3D&);
    ovFunctionPointer_Vector(T* object, Member member)
        : ovFunctionPointer({"mlVector3D"}), m_object(object), m_member(member)
    {
    }
    bool Call(const ovCutSceneCommand& command) override
    {
        if (command.GetSignature() != m_signature)
            return false;
        (m_object->*m_member)(command[0].m_vector);
        return true;
    }

private:
    T* m_object;
    Member m_member;
};

template <typename T, typename R>
class ovFunctionPointer_IntVector : public ovFunctionPointer
{
public:
    using Member = R (T::*)(int, const mlVector3D&);
    ovFunctionPointer_IntVector(T* object, Member member)
        : ovFunctionPointer({"int", "mlVector3D"}), m_object(object), m_member(member)
    {
    }
    bool Call(const ovCutSceneCommand& command) override
    {
        if (command.GetSignature() != m_signature)
            return false;
        (m_object->*m_member)(command[0].m_int, command[1].m_vector);
        return true;
    }

private:
    T* m_object;
    Member m_member;
};

// A named command of a script interface.
class ovFunctionInterfaceBase
{
public:
    explicit ovFunctionInterfaceBase(const char* name) : m_name(name) {}
    virtual ~ovFunctionInterfaceBase() = default;
    ovFunctionInterfaceBase(const ovFunctionInterfaceBase&) = delete;
    ovFunctionInterfaceBase& operator=(const ovFunctionInterfaceBase&) = delete;

    virtual bool Call(const ovCutSceneCommand& command) = 0;
    const kswString& GetName() const { return m_name; }
    int32_t GetIndex() const { return m_index; }

private:
    kswString m_name;
    int32_t m_index = -1;
};

// A command bound to a member function of T; owns its function pointer.
template <typename T>
class ovFunctionInterface : public ovFunctionInterfaceBase
{
public:
    ovFunctionInterface(const char* name, ovFunctionPointer* pointer) : ovFunctionInterfaceBase(name), m_pointer(pointer)
    {
    }
    ~ovFunctionInterface() override { delete m_pointer; }
    // The function pointer's answer.
    bool Call(const ovCutSceneCommand& command) override { return m_pointer->Call(command); }

private:
    ovFunctionPointer* m_pointer;
};

// The commands one creature offers to scripts, each with its debug-pause flag. Owns the bindings.
class ovCutSceneInterface
{
public:
    ovCutSceneInterface() = default;
    ~ovCutSceneInterface();
    ovCutSceneInterface(const ovCutSceneInterface&) = delete;
    ovCutSceneInterface& operator=(const ovCutSceneInterface&) = delete;

    // Takes the binding and its pause flag.
    void Add(ovFunctionInterfaceBase* function, bool pause);
    int GetCount() const { return static_cast<int>(m_functions.size()); }
    ovFunctionInterfaceBase* GetFunction(int index) const { return m_functions[static_cast<size_t>(index)]; }
    bool GetPause(int index) const { return m_pause[static_cast<size_t>(index)]; }
    // The first binding of the name, or null.
    ovFunctionInterfaceBase* Find(const char* name) const;
    // The binding's answer; false when no binding has the name.
    bool Call(const char* name, const ovCutSceneCommand& command) const;

private:
    std::vector<ovFunctionInterfaceBase*> m_functions;
    std::vector<bool> m_pause;
};
