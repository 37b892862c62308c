/*
 * Provides what fields of all types share: the fatal answers to typed access, the leading part of
 * both stored forms, and the copying of label, flags and dictionary information. A field type
 * overrides the accessors that fit it and adds its own value to the two serialising methods, so
 * the order of reads and writes here is part of the file format. Dictionary information and its
 * hint are made on demand, each by its own getter, and a missing one counts as a false flag and no
 * hint. Ownership runs down the same chain: the field deletes its information, which deletes its
 * hint.
 */
#include "files/DK_Data.h"

#include "files/DK_Hint.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <cstring>

namespace
{

// Indexed by dkData::Type, so the order must follow the enumeration. The names are written into
// dictionaries and need not match the enumerators: code 1, Type_Long, is "Integer" and code 6,
// Type_Vector, is "Point".
const char* const c_typeNames[dkData::c_typeCount] = {
    "Enum",       "Integer", "Flag",   "Float",      "Bool",      "String",    "Point",
    "Quaternion", "Link",    "Spline", "FloatArray", "LinkArray", "BoolArray", "VectorArray",
};

const char c_default[] = "Default";
const char c_notDefault[] = "NotDefault";

} // namespace

dkDictionaryInfo::~dkDictionaryInfo()
{
    delete m_hints;
}

void dkDictionaryInfo::SetHints(dkHint* hints)
{
    // Handing back the hint already held must not delete it. Null drops the hint, and the next
    // GetHints makes an empty one.
    if (hints != m_hints)
        delete m_hints;
    m_hints = hints;
}

dkHint* dkDictionaryInfo::GetHints()
{
    // Asking creates: HasHints is true from here on. Use HasHints to find out without making a
    // hint.
    if (m_hints == nullptr)
        m_hints = new dkHint;
    return m_hints;
}

const char* dkData::TypeName(int typeCode)
{
    // Both bounds are checked, so -1 and Type_None (14) give an empty string, never null.
    return typeCode >= 0 && typeCode < c_typeCount ? c_typeNames[typeCode] : "";
}

dkData::~dkData()
{
    // The information comes from new even when the field itself was built in place, so it is
    // deleted here on both paths of Destroy.
    delete m_info;
}

dkDictionaryInfo* dkData::MakeDictionaryInfo()
{
    // Later calls return the same object, so a flag or hint set earlier is kept.
    if (m_info == nullptr)
        m_info = new dkDictionaryInfo;
    return m_info;
}

// The type mismatches.

void dkData::SetDataEnum(const int&)
{
    // Reached when the field's type has no override for this call. The message carries the label
    // but not the field's real type, which GetTypeName gives.
    KSW_FATAL("dkData::SetDataEnum(): Data labeled \"%s\" is not of type int", m_label.c_str());
}

void dkData::SetDataLong(const int&)
{
    KSW_FATAL("dkData::SetDataLong(): Data labeled \"%s\" is not of type long", m_label.c_str());
}

void dkData::SetDataFlag(const unsigned int&)
{
    KSW_FATAL("dkData::SetDataFlag(): Data labeled \"%s\" is not of type unsigned long", m_label.c_str());
}

void dkData::SetDataFloat(const float&)
{
    KSW_FATAL("dkData::SetDataFloat(): Data labeled \"%s\" is not of type mlFloat", m_label.c_str());
}

void dkData::SetDataBool(const bool&)
{
    KSW_FATAL("dkData::SetDataBool(): Data labeled \"%s\" is not of type bool", m_label.c_str());
}

void dkData::SetDataString(const kswString&)
{
    KSW_FATAL("dkData::SetDataString(): Data labeled \"%s\" is not of type string", m_label.c_str());
}

void dkData::SetDataVector(const mlVector3D&)
{
    KSW_FATAL("dkData::SetDataVector(): Data labeled \"%s\" is not of type mlVector3D", m_label.c_str());
}

void dkData::SetDataQuaternion(const mlQuaternion&)
{
    KSW_FATAL("dkData::SetDataQuaternion(): Data labeled \"%s\" is not of type mlQuaternion",
              m_label.c_str());
}

void dkData::SetDataLink(const dkObject*)
{
    KSW_FATAL("dkData::SetDataLink(): Data labeled \"%s\" is not of type link", m_label.c_str());
}

int& dkData::GetDataEnum()
{
    // There is no int to refer to and no return statement follows, so this getter, like the others
    // below, depends on KSW_FATAL not returning.
    KSW_FATAL("dkData::GetDataEnum(): Data labeled \"%s\" is not of type int", m_label.c_str());
}

int& dkData::GetDataLong()
{
    KSW_FATAL("dkData::GetDataLong(): Data labeled \"%s\" is not of type int", m_label.c_str());
}

unsigned int& dkData::GetDataFlag()
{
    KSW_FATAL("dkData::GetDataFlag(): Data labeled \"%s\" is not of type int", m_label.c_str());
}

float& dkData::GetDataFloat()
{
    KSW_FATAL("dkData::GetDataFloat(): Data labeled \"%s\" is not of type float", m_label.c_str());
}

bool& dkData::GetDataBool()
{
    KSW_FATAL("dkData::GetDataBool(): Data labeled \"%s\" is not of type int", m_label.c_str());
}

const kswString& dkData::GetDataString()
{
    KSW_FATAL("dkData::GetDataString(): Data labeled \"%s\" is not of type kswString", m_label.c_str());
}

mlVector3D& dkData::GetDataVector()
{
    KSW_FATAL("dkData::GetDataVector(): Data labeled \"%s\" is not of type mlVector3D", m_label.c_str());
}

mlQuaternion& dkData::GetDataQuaternion()
{
    KSW_FATAL("dkData::GetDataQuaternion(): Data labeled \"%s\" is not of type mlQuaternion",
              m_label.c_str());
}

dkObject* dkData::GetDataLink()
{
    KSW_FATAL("dkData::GetDataLink(): Data labeled \"%s\" is not of type Link", m_label.c_str());
}

void dkData::SetDataN(int, dkObject*)
{
    KSW_FATAL("dkData::SetDataN(): Data labeled \"%s\" is not of type link", m_label.c_str());
}

void dkData::GetDataN(int, dkObject**)
{
    KSW_FATAL("dkData::SetGetDataN(): Data labeled \"%s\" is not of type link", m_label.c_str());
}

// The key count of a spline, handed back through the reference; arrays answer GetDataCountN
// instead.
void dkData::GetDataCount(int&)
{
    KSW_FATAL("dkData::GetDataCount(): Data labeled \"%s\" is not of type link", m_label.c_str());
}

void dkData::SetDataFloatN(int, const float&)
{
    KSW_FATAL("dkData::SetDataFloatN(): Data labeled \"%s\" is not of type float array", m_label.c_str());
}

// Elements come back by value, unlike the scalar getters' references, so changing one takes a call
// to SetDataFloatN.
float dkData::GetDataFloatN(int)
{
    KSW_FATAL("dkData::GetDataFloatN(): Data labeled \"%s\" is not of type float array", m_label.c_str());
}

void dkData::InsertDataFloatN(int, const float&)
{
    KSW_FATAL("dkData::InsertDataFloatN(): Data labeled \"%s\" is not of type float array", m_label.c_str());
}

void dkData::SetDataLinkN(int, dkObject*)
{
    KSW_FATAL("dkData::SetDataLinkN(): Data labeled \"%s\" is not of type link array", m_label.c_str());
}

dkObject* dkData::GetDataLinkN(int)
{
    KSW_FATAL("dkData::GetDataLinkN(): Data labeled \"%s\" is not of type Link array", m_label.c_str());
}

void dkData::InsertDataLinkN(int, dkObject*)
{
    KSW_FATAL("dkData::InsertDataLinkN(): Data labeled \"%s\" is not of type link array", m_label.c_str());
}

void dkData::SetDataBoolN(int, const bool&)
{
    KSW_FATAL("dkData::SetDataBoolN(): Data labeled \"%s\" is not of type bool array", m_label.c_str());
}

bool dkData::GetDataBoolN(int)
{
    KSW_FATAL("dkData::GetDataBoolN(): Data labeled \"%s\" is not of type bool array", m_label.c_str());
}

void dkData::InsertDataBoolN(int, const bool&)
{
    KSW_FATAL("dkData::InsertDataBoolN(): Data labeled \"%s\" is not of type bool array", m_label.c_str());
}

void dkData::SetDataVectorN(int, const mlVector3D&)
{
    KSW_FATAL("dkData::SetDataVectorN(): Data labeled \"%s\" is not of type Vector array", m_label.c_str());
}

mlVector3D dkData::GetDataVectorN(int)
{
    KSW_FATAL("dkData::GetDataVectorN(): Data labeled \"%s\" is not of type Vector array", m_label.c_str());
}

void dkData::InsertDataVectorN(int, const mlVector3D&)
{
    KSW_FATAL("dkData::InsertDataVectorN(): Data labeled \"%s\" is not of type Vector array",
              m_label.c_str());
}

int dkData::GetDataCountN()
{
    KSW_FATAL("dkData::GetDataCountN(): Data labeled \"%s\" is not an array type", m_label.c_str());
}

void dkData::RemoveDataN(int)
{
    KSW_FATAL("dkData::RemoveDataN(): Data labeled \"%s\" is not an array type", m_label.c_str());
}

// The common parts of the two forms.

void dkData::SerialiseDictionaryData(hrSerialiser& s)
{
    kswString word;
    // The type name is written but not read here: whoever reads a dictionary must already have
    // taken it off the stream, and input starts at the flag word.
    if (!s.Input())
    {
        word = GetTypeName();
        s.Word(word);
        // A field without dictionary information is written as "False", and writing does not
        // create any.
        word = m_info != nullptr && m_info->GetFlag() ? "True" : "False";
        s.StringData(word);
    }
    else
    {
        s.StringData(word);
        // Any word but exactly "False" sets the flag, so "false" in lower case counts as true.
        // Reading also gives the field its dictionary information.
        MakeDictionaryInfo()->SetFlag(word != "False");
    }
    s.StringData(m_label);
}

void dkData::SerialiseDatabaseData(hrSerialiser& s)
{
    // The binary form holds the flag itself, and one call serves both directions; the words below
    // belong to the text form.
    if (s.Binary())
    {
        s.Serialise(m_default);
        return;
    }
    if (s.Input())
    {
        // One more than the longest token, for the terminating null.
        char word[hrSerialiser::c_maxToken + 1];
        s.TextWord(word);
        // Any word other than "Default" makes the flag false, and the field type then goes on to
        // read a value.
        m_default = std::strcmp(word, c_default) == 0;
        return;
    }
    kswString word = m_default ? c_default : c_notDefault;
    s.Word(word);
}

// Empty so that types without links need no override; those for which HoldsLinks is true have ids
// to look up.
void dkData::Resolve(const dkDatabase&) {}

void dkData::CloneData(dkData& target, bool withDictionaryInformation) const
{
    // The value is left to the field type. The type code and m_inPlace are not copied either: the
    // first is set by the target's constructor, the second describes the target's own memory.
    target.m_label = m_label;
    target.m_read = m_read;
    target.m_default = m_default;
    if (!withDictionaryInformation)
        return;
    dkDictionaryInfo* info = target.MakeDictionaryInfo();
    // Also sets the flag to false when the source has no information, so a flag the target had
    // before does not survive.
    info->SetFlag(m_info != nullptr && m_info->GetFlag());
    if (m_info != nullptr)
    {
        // GetHints makes an empty hint in the source if it had none, so the clone always gets one
        // of its own. SetHints passes it to the target and deletes the hint held there.
        info->SetHints(m_info->GetHints()->Clone());
    }
}

dkHint* dkData::SerialiseHints(hrSerialiser& s)
{
    // Leaves before anything is made, so the binary form adds no information or hint, and callers
    // have to expect null.
    if (s.Binary())
        return nullptr;
    dkHint* hints = MakeDictionaryInfo()->GetHints();
    hints->Serialise(s);
    // Still owned by the dictionary information; the caller may use it but must not delete it.
    return hints;
}
