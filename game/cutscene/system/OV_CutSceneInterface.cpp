/*
 * Turns the words of a script command into a function name plus typed parameters, and runs the
 * bound function whose signature agrees with them. Each parameter text is parsed once into a type
 * and value; the command collects the type names into its signature as it collects the parameters.
 * Execution goes from an interface, which finds its entry by name and checks the debug pause, to
 * the entry's function pointer, which compares signatures before it reads any value. Parameters,
 * entries and their order are shared by index, so the paired lists must grow together.
 */
#include "game/cutscene/system/OV_CutSceneInterface.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/cutscene/script/OV_CutSceneToken.h"

#include "files/HR_Serialiser.h"
#include "support/SP_Color.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// The first white-space delimited word of the text, at most the parameter's word length.
kswString FirstParameterWord(const kswString& text)
{
    // The scan starts at the first character, so text that begins with white space gives an empty
    // word.
    size_t end = 0;
    // std::isspace is undefined for negative values other than EOF, so the character goes through
    // unsigned char first.
    while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])) == 0)
        ++end;
    return text.substr(0, std::min(end, ovCutSceneParameter::c_maxWord));
}

// "%d" of the text, kept within int.
int ParameterInt(const kswString& text)
{
    // strtol takes the leading number and ignores what follows: "12abc" gives 12, and text without
    // a number gives 0. Where long is wider than int, the clamp turns 3000000000 into INT_MAX
    // instead of letting the cast wrap.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(value, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
}

// Up to count doubles separated by commas, as sscanf reads them; the rest stay 0.
void ParameterComponents(const kswString& text, float* components, int count)
{
    // The zeros are what remains when sscanf stops early: "1,2" read as three components gives 1,
    // 2, 0. The array and the formats below cover a count of 3 or 4 only.
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    if (count == 3)
        std::sscanf(text.c_str(), "%lf,%lf,%lf", &values[0], &values[1], &values[2]);
    else
        std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf", &values[0], &values[1], &values[2], &values[3]);
    for (int i = 0; i < count; ++i)
        components[i] = ovCutSceneRoutines::ToFloat(values[i]);
}

} // namespace

// ovCutSceneParameter

void ovCutSceneParameter::Init(const kswString& text)
{
    // Every field is reset because Init can run again on a used parameter, and a value left from
    // an earlier kind would otherwise survive.
    m_type = nullptr;
    m_string.clear();
    m_float = 0.0f;
    m_vector3D = mlVector3D(0.0f, 0.0f, 0.0f);
    m_vector4D = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
    m_bool = false;
    m_int = 0;
    kswString value = text;
    const size_t open = value.find('(');
    if (open != kswString::npos)
        value.erase(0, open + 1);
    // The search for ')' runs after the text up to '(' is gone, so the position fits the shortened
    // value. "Float(2.5)" becomes "2.5)" with the bracket at 3, and erasing from there leaves
    // "2.5".
    const size_t close = value.find(')');
    // The order of the rows decides when a text contains several kind words, since the first row
    // found wins. The whole text is searched, because the kind word has already been cut from
    // value.
    const char* const kinds[][2] = {
        {ovCutSceneToken::c_tokenString, c_ovTypeString}, {ovCutSceneToken::c_tokenVector3D, c_ovTypeVector3D},
        {ovCutSceneToken::c_tokenVector4D, c_ovTypeVector4D}, {ovCutSceneToken::c_tokenFloat, c_ovTypeFloat},
        {ovCutSceneToken::c_tokenInt, c_ovTypeInt}, {ovCutSceneToken::c_tokenBool, c_ovTypeBool}};
    const char* type = nullptr;
    for (const auto& kind : kinds)
        if (type == nullptr && text.find(kind[0]) != kswString::npos)
            type = kind[1];
    if (type == nullptr || close == kswString::npos)
    {
        // The untouched text is kept, brackets included, so that GetAsOutputString can return it
        // unchanged while the null type stops the command from matching a signature.
        m_string = text;
        return;
    }
    value.erase(close);
    m_type = type;
    // Comparing addresses is enough here because type was taken from the table above, which holds
    // these same arrays. Signatures compare the characters instead.
    if (type == c_ovTypeString)
        m_string = FirstParameterWord(value);
    else if (type == c_ovTypeVector3D)
    {
        float xyz[3];
        ParameterComponents(value, xyz, 3);
        m_vector3D = mlVector3D(xyz[0], xyz[1], xyz[2]);
    }
    else if (type == c_ovTypeVector4D)
    {
        float xyzw[4];
        ParameterComponents(value, xyzw, 4);
        m_vector4D = mlVector4D(xyzw[0], xyzw[1], xyzw[2], xyzw[3]);
    }
    else if (type == c_ovTypeFloat)
        m_float = ovCutSceneRoutines::ToFloat(std::atof(value.c_str()));
    else if (type == c_ovTypeInt)
        m_int = ParameterInt(value);
    else
        m_bool = FirstParameterWord(value) == ovCutSceneToken::c_tokenTrue;
}

// Writes the form that Init reads back, which is also how a command is stored. Fractions are
// rounded to three decimals, so Float(0.12345) comes back as 0.123.
kswString ovCutSceneParameter::GetAsOutputString() const
{
    if (m_type == nullptr)
        return m_string;
    if (m_type == c_ovTypeString)
        return kswFormatString("%s(%s)", ovCutSceneToken::c_tokenString, m_string.c_str());
    if (m_type == c_ovTypeVector3D)
        return kswFormatString("%s(%.3f,%.3f,%.3f)", ovCutSceneToken::c_tokenVector3D, m_vector3D.x, m_vector3D.y,
                               m_vector3D.z);
    if (m_type == c_ovTypeVector4D)
        return kswFormatString("%s(%.3f,%.3f,%.3f,%.3f)", ovCutSceneToken::c_tokenVector4D, m_vector4D.x,
                               m_vector4D.y, m_vector4D.z, m_vector4D.w);
    if (m_type == c_ovTypeInt)
        return kswFormatString("%s(%d)", ovCutSceneToken::c_tokenInt, m_int);
    if (m_type == c_ovTypeBool)
        return kswFormatString("%s(%s)", ovCutSceneToken::c_tokenBool, m_bool ? "true" : "false");
    return kswFormatString("%s(%.3f)", ovCutSceneToken::c_tokenFloat, m_float);
}

// The pointer leads into this parameter, so it is valid only while the parameter lives and, for a
// string, while its text is not changed. The caller has to know the type from GetType, as the
// pointer carries none.
void* ovCutSceneParameter::GetAsVoidPtr()
{
    if (m_type == c_ovTypeString)
        return m_string.data();
    if (m_type == c_ovTypeVector3D)
        return &m_vector3D;
    if (m_type == c_ovTypeVector4D)
        return &m_vector4D;
    if (m_type == c_ovTypeBool)
        return &m_bool;
    if (m_type == c_ovTypeInt)
        return &m_int;
    // Float has no test of its own, so a parameter without a type also ends here.
    return &m_float;
}

// ovFunctionSignature

bool ovFunctionSignature::operator==(const ovFunctionSignature& other) const
{
    // The sizes must be equal before the loop, which indexes both lists with one counter. Two
    // empty signatures are equal, which is how a command without parameters matches a function
    // that takes none.
    if (m_types.size() != other.m_types.size())
        return false;
    for (size_t i = 0; i < m_types.size(); ++i)
        if (m_types[i] == nullptr || other.m_types[i] == nullptr || std::strcmp(m_types[i], other.m_types[i]) != 0)
            return false;
    return true;
}

// ovCutSceneCommand

ovCutSceneCommand::ovCutSceneCommand(const std::vector<kswString*>& words)
{
    // The position in the list decides the role, even when words are skipped: with a null word 0
    // the name stays empty and word 1 is still a parameter. Execute refuses a command with an
    // empty name.
    for (size_t i = 0; i < words.size(); ++i)
    {
        if (words[i] == nullptr)
            continue;
        if (i == 0)
            m_functionName = *words[i];
        else
            AddParameter(*words[i]);
    }
}

// The parameters are allocated by AddParameter and owned by the command, which is why copying it
// is disabled.
ovCutSceneCommand::~ovCutSceneCommand()
{
    Clear();
}

// The only place where parameters are added, so that parameter i and signature type i always
// describe the same argument. Text without a type still takes its place with a null type, which
// makes the whole signature unequal to any other.
void ovCutSceneCommand::AddParameter(const kswString& text)
{
    ovCutSceneParameter* parameter = new ovCutSceneParameter(text);
    m_parameters.push_back(parameter);
    m_signature.Add(parameter->GetType());
}

// Name, parameters and signature are emptied together; a signature left behind would describe
// parameters that are gone.
void ovCutSceneCommand::Clear()
{
    kswClearContainerOfPointers(m_parameters);
    m_signature = ovFunctionSignature();
    m_functionName.clear();
}

ovCutSceneParameter* ovCutSceneCommand::GetParam(int i) const
{
    if (i < 0 || i >= GetNumParams())
        return nullptr;
    return m_parameters[static_cast<size_t>(i)];
}

// Parameters travel as text and not as raw values, so reading rebuilds the types and the signature
// through the same parsing as a script line.
void ovCutSceneCommand::Serialise(hrSerialiser& s)
{
    if (!s.Input())
    {
        ovCutSceneRoutines::SerialiseWord(s, m_functionName, nullptr);
        int32_t count = GetNumParams();
        ovCutSceneRoutines::SerialiseInt(s, count, nullptr);
        for (ovCutSceneParameter* parameter : m_parameters)
        {
            kswString text = parameter->GetAsOutputString();
            ovCutSceneRoutines::SerialiseWord(s, text, nullptr);
        }
        return;
    }
    // Reading appends through AddParameter, so the old contents have to go first.
    Clear();
    ovCutSceneRoutines::SerialiseWord(s, m_functionName, nullptr);
    int32_t count = 0;
    ovCutSceneRoutines::SerialiseInt(s, count, nullptr);
    // The count comes from the stream, so the loop also ends at the first failed read. A count of
    // zero or less reads no parameters.
    for (int32_t i = 0; i < count && s.Good(); ++i)
    {
        kswString text;
        ovCutSceneRoutines::SerialiseWord(s, text, nullptr);
        // The state is tested again after the read, so a word that failed to load does not become
        // a parameter. Those read before it stay.
        if (s.Good())
            AddParameter(text);
    }
}

// ovFunctionPointer_Static

ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(int))
    : ovFunctionPointer({c_ovTypeInt}), m_slot(Slot_Int), m_int(function)
{
}
// Signature, slot and pointer member form one set in each constructor. Call trusts the signature
// for the number and kinds of parameters and the slot for the pointer to use, so a new overload
// must set all three consistently and needs its own case in Call.
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(const mlVector3D&))
    : ovFunctionPointer({c_ovTypeVector3D}), m_slot(Slot_Vector), m_vector(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(const mlVector3D&, const mlVector3D&))
    : ovFunctionPointer({c_ovTypeVector3D, c_ovTypeVector3D}), m_slot(Slot_VectorVector), m_vectorVector(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(const mlVector3D&, const mlVector3D&,
                                                                    const mlVector4D&))
    : ovFunctionPointer({c_ovTypeVector3D, c_ovTypeVector3D, c_ovTypeVector4D}), m_slot(Slot_VectorVectorVector4),
      m_vectorVectorVector4(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(const mlVector3D&, bool))
    : ovFunctionPointer({c_ovTypeVector3D, c_ovTypeBool}), m_slot(Slot_VectorBool), m_vectorBool(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(const mlVector3D&, float))
    : ovFunctionPointer({c_ovTypeVector3D, c_ovTypeFloat}), m_slot(Slot_VectorFloat), m_vectorFloat(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(const kswString&))
    : ovFunctionPointer({c_ovTypeString}), m_slot(Slot_String), m_string(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(const mlVector3D&, float, const kswString&))
    : ovFunctionPointer({c_ovTypeVector3D, c_ovTypeFloat, c_ovTypeString}), m_slot(Slot_VectorFloatString),
      m_vectorFloatString(function)
{
}
// The empty signature accepts only commands without parameters.
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)())
    : ovFunctionPointer(), m_slot(Slot_Void), m_void(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(int, int))
    : ovFunctionPointer({c_ovTypeInt, c_ovTypeInt}), m_slot(Slot_IntInt), m_intInt(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(const mlVector4D&, float, float))
    : ovFunctionPointer({c_ovTypeVector4D, c_ovTypeFloat, c_ovTypeFloat}), m_slot(Slot_Vector4FloatFloat),
      m_vector4FloatFloat(function)
{
}
// Parameters have no colour kind, so the colour is listed as a four-component vector and converted
// in Call.
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(const mlVector3D&, const spColor&))
    : ovFunctionPointer({c_ovTypeVector3D, c_ovTypeVector4D}), m_slot(Slot_VectorColour), m_vectorColour(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(bool))
    : ovFunctionPointer({c_ovTypeBool}), m_slot(Slot_Bool), m_bool(function)
{
}
ovFunctionPointer_Static::ovFunctionPointer_Static(void (*function)(float, float))
    : ovFunctionPointer({c_ovTypeFloat, c_ovTypeFloat}), m_slot(Slot_FloatFloat), m_floatFloat(function)
{
}

// The signature inherited from the base is left as it is; Slot_None alone is enough to make Call
// return 0.
void ovFunctionPointer_Static::Nullify()
{
    m_slot = Slot_None;
    m_int = nullptr;
    m_vector = nullptr;
    m_vectorVector = nullptr;
    m_vectorVectorVector4 = nullptr;
    m_vectorBool = nullptr;
    m_vectorFloat = nullptr;
    m_string = nullptr;
    m_vectorFloatString = nullptr;
    m_void = nullptr;
    m_intInt = nullptr;
    m_vector4FloatFloat = nullptr;
    m_vectorColour = nullptr;
    m_bool = nullptr;
    m_floatFloat = nullptr;
}

int ovFunctionPointer_Static::Call(ovCutSceneCommand& command)
{
    // This test guards every case below: equal signatures mean that each index used exists, so
    // GetParam does not return null, and that the value read is the one Init filled.
    if (command.GetSignature() != m_signature)
        return 0;
    const ovCutSceneCommand& c = command;
    switch (m_slot)
    {
    case Slot_Int:
        m_int(c[0]->GetInt());
        break;
    case Slot_Vector:
        m_vector(c[0]->GetVector3D());
        break;
    case Slot_VectorVector:
        m_vectorVector(c[0]->GetVector3D(), c[1]->GetVector3D());
        break;
    case Slot_VectorVectorVector4:
        m_vectorVectorVector4(c[0]->GetVector3D(), c[1]->GetVector3D(), c[2]->GetVector4D());
        break;
    case Slot_VectorBool:
        m_vectorBool(c[0]->GetVector3D(), c[1]->GetBool());
        break;
    case Slot_VectorFloat:
        m_vectorFloat(c[0]->GetVector3D(), c[1]->GetFloat());
        break;
    case Slot_String:
        m_string(c[0]->GetString());
        break;
    case Slot_VectorFloatString:
        m_vectorFloatString(c[0]->GetVector3D(), c[1]->GetFloat(), c[2]->GetString());
        break;
    case Slot_Void:
        m_void();
        break;
    case Slot_IntInt:
        m_intInt(c[0]->GetInt(), c[1]->GetInt());
        break;
    case Slot_Vector4FloatFloat:
        m_vector4FloatFloat(c[0]->GetVector4D(), c[1]->GetFloat(), c[2]->GetFloat());
        break;
    case Slot_VectorColour:
    {
        // Components pass to the colour in the order x, y, z, w. The colour is a temporary that
        // ends with the call, so the called function must not keep a reference to it.
        const mlVector4D& v = c[1]->GetVector4D();
        m_vectorColour(c[0]->GetVector3D(), spColor(v.x, v.y, v.z, v.w));
        break;
    }
    case Slot_Bool:
        m_bool(c[0]->GetBool());
        break;
    case Slot_FloatFloat:
        m_floatFloat(c[0]->GetFloat(), c[1]->GetFloat());
        break;
    case Slot_None:
        return 0;
    }
    // The answer says that the function was called and nothing about its outcome.
    return 1;
}

// ovCutSceneInterface

ovCutSceneInterface::~ovCutSceneInterface()
{
    // Add hands the entries over to the interface, so they are released here. The flags are plain
    // values.
    kswClearContainerOfPointers(m_functions);
}

// A null entry is dropped before either list grows, because entry i and flag i must belong
// together.
void ovCutSceneInterface::Add(ovFunctionInterfaceBase* entry, bool pausable)
{
    if (entry == nullptr)
        return;
    m_functions.push_back(entry);
    m_pausable.push_back(pausable);
}

// A linear search in order of addition: when two entries share a name, the earlier one answers and
// the later one is reachable only by index. Entries with an empty name are passed over, even when
// the name asked for is empty.
int ovCutSceneInterface::FindIndex(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_functions.size(); ++i)
        if (!m_functions[i]->GetName().empty() && m_functions[i]->GetName() == name)
            return static_cast<int>(i);
    return -1;
}

ovFunctionInterfaceBase* ovCutSceneInterface::GetFunction(const char* name) const
{
    const int index = FindIndex(name);
    return index < 0 ? nullptr : m_functions[static_cast<size_t>(index)];
}

// A result of 0 has several causes: no name, no such entry, a pause, or a refusal by the entry
// itself, for instance over a signature mismatch.
int ovCutSceneInterface::Execute(ovCutSceneCommand& command) const
{
    if (command.GetFunctionName().empty())
        return 0;
    const int index = FindIndex(command.GetFunctionName().c_str());
    if (index < 0)
        return 0;
    // The pause is asked about only for pausable entries; the others run during it. A command held
    // back here is not queued, so running it later is up to the caller.
    if (m_pausable[static_cast<size_t>(index)] && ovCutSceneSystem::CutSceneDebugPaused())
        return 0;
    return m_functions[static_cast<size_t>(index)]->Call(command);
}
