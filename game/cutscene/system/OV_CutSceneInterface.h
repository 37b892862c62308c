#pragma once
// The bridge from script commands to game functions. A command is a function name and typed
// parameters parsed from text ("Float(2.5)", "Vector3D(1,2,3)"); their type names make its signature.
// A game class exposes functions by filling an interface with named entries (its PrepareInterface);
// an entry's function pointer checks the command's signature against its own before it calls the
// bound function with the converted values. Types are the same when their names are equal.

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <initializer_list>
#include <utility>
#include <vector>

class hrSerialiser;
class spColor;

// The type names signatures compare by address: arrays, so that every unit sees one object (a pointer
// constant would give each unit its own copy of the text).
inline constexpr char c_ovTypeString[] = "kswString";
inline constexpr char c_ovTypeVector3D[] = "mlVector3D";
inline constexpr char c_ovTypeVector4D[] = "mlVector4D";
inline constexpr char c_ovTypeFloat[] = "float";
inline constexpr char c_ovTypeInt[] = "int";
inline constexpr char c_ovTypeBool[] = "bool";

// One typed argument read from its text: a kind word and the value in brackets. Only the value of
// its kind is meaningful. Text without a kind word or without ')' has no type: it matches no
// signature and is written back as it was read.
class ovCutSceneParameter
{
public:
    // String and Bool values keep at most this many characters.
    static constexpr size_t c_maxWord = 63;

    explicit ovCutSceneParameter(const kswString& text) { Init(text); }

    // Parses the text: the kind is the first of "String", "Vector3D", "Vector4D", "Float", "Int",
    // "Bool" found anywhere in it; the value is what stands between the first '(' and the first ')'.
    void Init(const kswString& text);
    // The parameter as text: "Float(%.3f)", "Vector3D(%.3f,%.3f,%.3f)", "String(word)", ...
    kswString GetAsOutputString() const;
    // The value's address (a string's characters), for event data.
    void* GetAsVoidPtr();

    // The type name, null when there is none.
    const char* GetType() const { return m_type; }
    const kswString& GetString() const { return m_string; }
    float GetFloat() const { return m_float; }
    const mlVector3D& GetVector3D() const { return m_vector3D; }
    const mlVector4D& GetVector4D() const { return m_vector4D; }
    bool GetBool() const { return m_bool; }
    int GetInt() const { return m_int; }
    void SetFloat(float value) { m_float = value; }

private:
    const char* m_type = nullptr;
    kswString m_string;
    float m_float = 0.0f;
    mlVector3D m_vector3D{0.0f, 0.0f, 0.0f};
    mlVector4D m_vector4D{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bool = false;
    int m_int = 0;
};

// The types a function takes or a command gives, in order.
class ovFunctionSignature
{
public:
    ovFunctionSignature() = default;
    ovFunctionSignature(std::initializer_list<const char*> types) : m_types(types) {}

    int GetNumArgs() const { return static_cast<int>(m_types.size()); }
    const char* GetType(int index) const { return m_types[static_cast<size_t>(index)]; }
    void Add(const char* type) { m_types.push_back(type); }
    // Same count and, place by place, equal type names; a missing type equals nothing.
    bool operator==(const ovFunctionSignature& other) const;
    bool operator!=(const ovFunctionSignature& other) const { return !(*this == other); }

private:
    std::vector<const char*> m_types;
};

// One call: a function name and its parameters, built once from the words of a command line.
class ovCutSceneCommand
{
public:
    ovCutSceneCommand() = default;
    // Word 0 is the function name, every later word a parameter; null words are skipped.
    explicit ovCutSceneCommand(const std::vector<kswString*>& words);
    ~ovCutSceneCommand();
    ovCutSceneCommand(const ovCutSceneCommand&) = delete;
    ovCutSceneCommand& operator=(const ovCutSceneCommand&) = delete;

    // Stored form: the function name as a word, the parameter count, each parameter's text as a
    // word. Reading replaces what the command held; a bad stream stops it.
    void Serialise(hrSerialiser& s);

    const kswString& GetFunctionName() const { return m_functionName; }
    int GetNumParams() const { return static_cast<int>(m_parameters.size()); }
    // Parameter i, null when i is not below the count.
    ovCutSceneParameter* GetParam(int i) const;
    ovCutSceneParameter* operator[](int i) const { return GetParam(i); }
    const ovFunctionSignature& GetSignature() const { return m_signature; }

private:
    void AddParameter(const kswString& text);
    void Clear();

    kswString m_functionName;
    std::vector<ovCutSceneParameter*> m_parameters;
    ovFunctionSignature m_signature;
};

// A callable with the signature its commands must have.
class ovFunctionPointer
{
public:
    ovFunctionPointer() = default;
    explicit ovFunctionPointer(const ovFunctionSignature& signature) : m_signature(signature) {}
    virtual ~ovFunctionPointer() = default;
    ovFunctionPointer(const ovFunctionPointer&) = delete;
    ovFunctionPointer& operator=(const ovFunctionPointer&) = delete;

    // 1 when the function was called; 0, calling nothing, when the command's signature differs.
    virtual int Call(ovCutSceneCommand& command) = 0;
    const ovFunctionSignature& GetSignature() const { return m_signature; }

protected:
    ovFunctionSignature m_signature;
};

// A plain function of one of the fourteen signatures the static command groups use.
class ovFunctionPointer_Static : public ovFunctionPointer
{
public:
    enum Slot
    {
        Slot_Int,
        Slot_Vector,
        Slot_VectorVector,
        Slot_VectorVectorVector4,
        Slot_VectorBool,
        Slot_VectorFloat,
        Slot_String,
        Slot_VectorFloatString,
        Slot_Void,
        Slot_IntInt,
        Slot_Vector4FloatFloat,
        Slot_VectorColour,
        Slot_Bool,
        Slot_FloatFloat,
        Slot_Count,
        Slot_None = Slot_Count,
    };

    ovFunctionPointer_Static() { Nullify(); }
    explicit ovFunctionPointer_Static(void (*function)(int));
    explicit ovFunctionPointer_Static(void (*function)(const mlVector3D&));
    explicit ovFunctionPointer_Static(void (*function)(const mlVector3D&, const mlVector3D&));
    explicit ovFunctionPointer_Static(void (*function)(const mlVector3D&, const mlVector3D&, const mlVector4D&));
    explicit ovFunctionPointer_Static(void (*function)(const mlVector3D&, bool));
    explicit ovFunctionPointer_Static(void (*function)(const mlVector3D&, float));
    explicit ovFunctionPointer_Static(void (*function)(const kswString&));
    explicit ovFunctionPointer_Static(void (*function)(const mlVector3D&, float, const kswString&));
    explicit ovFunctionPointer_Static(void (*function)());
    explicit ovFunctionPointer_Static(void (*function)(int, int));
    explicit ovFunctionPointer_Static(void (*function)(const mlVector4D&, float, float));
    explicit ovFunctionPointer_Static(void (*function)(const mlVector3D&, const spColor&));
    explicit ovFunctionPointer_Static(void (*function)(bool));
    explicit ovFunctionPointer_Static(void (*function)(float, float));

    // Clears every slot.
    void Nullify();
    // Calls the set slot; 0 on a signature mismatch or when no slot is set.
    int Call(ovCutSceneCommand& command) override;
    Slot GetSlot() const { return m_slot; }

private:
    Slot m_slot = Slot_None;
    void (*m_int)(int) = nullptr;
    void (*m_vector)(const mlVector3D&) = nullptr;
    void (*m_vectorVector)(const mlVector3D&, const mlVector3D&) = nullptr;
    void (*m_vectorVectorVector4)(const mlVector3D&, const mlVector3D&, const mlVector4D&) = nullptr;
    void (*m_vectorBool)(const mlVector3D&, bool) = nullptr;
    void (*m_vectorFloat)(const mlVector3D&, float) = nullptr;
    void (*m_string)(const kswString&) = nullptr;
    void (*m_vectorFloatString)(const mlVector3D&, float, const kswString&) = nullptr;
    void (*m_void)() = nullptr;
    void (*m_intInt)(int, int) = nullptr;
    void (*m_vector4FloatFloat)(const mlVector4D&, float, float) = nullptr;
    void (*m_vectorColour)(const mlVector3D&, const spColor&) = nullptr;
    void (*m_bool)(bool) = nullptr;
    void (*m_floatFloat)(float, float) = nullptr;
};

// The value a member function takes from a parameter, and the type name its signature lists.
template <typename A>
struct ovFunctionArgument;
template <>
struct ovFunctionArgument<bool>
{
    static constexpr const char* c_type = c_ovTypeBool;
    static bool Get(const ovCutSceneParameter& p) { return p.GetBool(); }
};
template <>
struct ovFunctionArgument<float>
{
    static constexpr const char* c_type = c_ovTypeFloat;
    static float Get(const ovCutSceneParameter& p) { return p.GetFloat(); }
};
template <>
struct ovFunctionArgument<int>
{
    static constexpr const char* c_type = c_ovTypeInt;
    static int Get(const ovCutSceneParameter& p) { return p.GetInt(); }
};
template <>
struct ovFunctionArgument<const kswString&>
{
    static constexpr const char* c_type = c_ovTypeString;
    static const kswString& Get(const ovCutSceneParameter& p) { return p.GetString(); }
};
template <>
struct ovFunctionArgument<const mlVector3D&>
{
    static constexpr const char* c_type = c_ovTypeVector3D;
    static const mlVector3D& Get(const ovCutSceneParameter& p) { return p.GetVector3D(); }
};

// A member function of T bound to its object; its signature lists the types of Args, and Call passes
// the parameters in order.
template <typename T, typename R, typename... Args>
class ovFunctionPointerMember : public ovFunctionPointer
{
public:
    using Member = R (T::*)(Args...);
    ovFunctionPointerMember(T* object, Member member)
        : ovFunctionPointer(ovFunctionSignature{ovFunctionArgument<Args>::c_type...}), m_object(object), m_member(member)
    {
    }
    int Call(ovCutSceneCommand& command) override
    {
        if (command.GetSignature() != m_signature)
            return 0;
        CallWith(command, std::index_sequence_for<Args...>{});
        return 1;
    }

private:
    template <size_t... I>
    void CallWith(const ovCutSceneCommand& command, std::index_sequence<I...>)
    {
        (m_object->*m_member)(ovFunctionArgument<Args>::Get(*command[static_cast<int>(I)])...);
    }

    T* m_object;
    Member m_member;
};

// The kinds the game's classes expose.
template <typename T, typename R>
using ovFunctionPointer_Void = ovFunctionPointerMember<T, R>;
template <typename T, typename R>
using ovFunctionPointer_Bool = ovFunctionPointerMember<T, R, bool>;
template <typename T, typename R>
using ovFunctionPointer_Float = ovFunctionPointerMember<T, R, float>;
template <typename T, typename R>
using ovFunctionPointer_String = ovFunctionPointerMember<T, R, const kswString&>;
template <typename T, typename R>
using ovFunctionPointer_Vector = ovFunctionPointerMember<T, R, const mlVector3D&>;
template <typename T, typename R>
using ovFunctionPointer_IntVector = ovFunctionPointerMember<T, R, int, const mlVector3D&>;

// A named entry of an interface; owns its function pointer.
class ovFunctionInterfaceBase
{
public:
    // A null name gives an empty one. durationIndex names the parameter holding the command's
    // duration in seconds, -1 for none.
    ovFunctionInterfaceBase(const char* name, int durationIndex)
        : m_name(name != nullptr ? name : ""), m_durationIndex(durationIndex)
    {
    }
    virtual ~ovFunctionInterfaceBase() { delete m_pointer; }
    ovFunctionInterfaceBase(const ovFunctionInterfaceBase&) = delete;
    ovFunctionInterfaceBase& operator=(const ovFunctionInterfaceBase&) = delete;

    // The pointer's answer; 0 without one.
    virtual int Call(ovCutSceneCommand& command) { return m_pointer != nullptr ? m_pointer->Call(command) : 0; }
    // Takes the pointer, deleting one set before.
    void SetFunctionPointer(ovFunctionPointer* pointer)
    {
        delete m_pointer;
        m_pointer = pointer;
    }
    const ovFunctionPointer* GetFunctionPointer() const { return m_pointer; }
    const kswString& GetName() const { return m_name; }
    int GetDurationIndex() const { return m_durationIndex; }

private:
    kswString m_name;
    int m_durationIndex;
    ovFunctionPointer* m_pointer = nullptr;
};

// An entry bound to a member function of T.
template <typename T>
class ovFunctionInterface : public ovFunctionInterfaceBase
{
public:
    using ovFunctionInterfaceBase::ovFunctionInterfaceBase;
};

// An entry bound to a plain function.
class ovFunctionInterfaceStatic : public ovFunctionInterfaceBase
{
public:
    using ovFunctionInterfaceBase::ovFunctionInterfaceBase;
};

// An entry as every PrepareInterface makes it: no duration, the pointer of the member's kind.
template <typename T, typename R, typename... Args>
ovFunctionInterfaceBase* ovMakeFunctionInterface(const char* name, T* object, R (T::*member)(Args...))
{
    ovFunctionInterfaceBase* entry = new ovFunctionInterface<T>(name, -1);
    entry->SetFunctionPointer(new ovFunctionPointerMember<T, R, Args...>(object, member));
    return entry;
}

// The functions one object offers to scripts, each with its pausable flag. Owns the entries.
class ovCutSceneInterface
{
public:
    ovCutSceneInterface() = default;
    ~ovCutSceneInterface();
    ovCutSceneInterface(const ovCutSceneInterface&) = delete;
    ovCutSceneInterface& operator=(const ovCutSceneInterface&) = delete;

    // Takes the entry with its flag: a pausable entry does not run during the debug pause.
    void Add(ovFunctionInterfaceBase* entry, bool pausable);
    int GetCount() const { return static_cast<int>(m_functions.size()); }
    ovFunctionInterfaceBase* GetEntry(int index) const { return m_functions[static_cast<size_t>(index)]; }
    bool GetPausable(int index) const { return m_pausable[static_cast<size_t>(index)]; }
    // The first entry whose name is not empty and equals name; null when none.
    ovFunctionInterfaceBase* GetFunction(const char* name) const;
    // The entry's answer to the command: 0 without a function name, without an entry of its name, or
    // when the entry is pausable and the debug pause is on.
    int Execute(ovCutSceneCommand& command) const;
    // The index of the first entry of the name, -1 when none.
    int FindIndex(const char* name) const;

private:
    std::vector<ovFunctionInterfaceBase*> m_functions;
    std::vector<bool> m_pausable;
};
