/*
 * Registers the field types by their type words and implements how fields are copied, changed, and
 * read or written in the dictionary and database forms. One function serves both directions of a
 * form, so the order of its steps is the order of the data in the file. Single-value and array
 * fields share two templates, which leave what differs between value types to small overloaded
 * helpers. Enums and flags need their hints to turn text names into numbers, while links and
 * splines carry ids beside object pointers. Reading stores the ids only; Resolve must run
 * afterwards, once the objects exist, to turn them into pointers.
 */
#include "files/DK_DataTypes.h"

#include "files/DK_Database.h"
#include "files/DK_Hint.h"
#include "files/DK_Object.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <algorithm>
#include <new>

// Registered in the order of the type codes.
dkEnumDataFactory dkEnumDataFactory::s_registerMe("Enum");
dkLongDataFactory dkLongDataFactory::s_registerMe("Integer");
dkFlagDataFactory dkFlagDataFactory::s_registerMe("Flag");
dkFloatDataFactory dkFloatDataFactory::s_registerMe("Float");
dkBoolDataFactory dkBoolDataFactory::s_registerMe("Bool");
dkStringDataFactory dkStringDataFactory::s_registerMe("String");
// The word in a dictionary is "Point", though the array type of the same element is "VectorArray".
// Lookup goes by these strings, so changing one makes MakeData return null for dictionaries that
// use the old word.
dkVectorDataFactory dkVectorDataFactory::s_registerMe("Point");
dkQuaternionDataFactory dkQuaternionDataFactory::s_registerMe("Quaternion");
dkLinkDataFactory dkLinkDataFactory::s_registerMe("Link");
dkSplineDataFactory dkSplineDataFactory::s_registerMe("Spline");
dkFloatArrayDataFactory dkFloatArrayDataFactory::s_registerMe("FloatArray");
dkLinkArrayDataFactory dkLinkArrayDataFactory::s_registerMe("LinkArray");
dkBoolArrayDataFactory dkBoolArrayDataFactory::s_registerMe("BoolArray");
dkVectorArrayDataFactory dkVectorArrayDataFactory::s_registerMe("VectorArray");

// Find also returns null while no registry exists, so a call made before the first factory is
// constructed yields null rather than failing.
dkData* dkDataObjectFactory::MakeData(const kswString& typeName)
{
    dkDataFactory<dkData>* factory = Find(typeName);
    return factory != nullptr ? factory->MakeObject() : nullptr;
}

namespace
{

// A file's element count, never trusted for a reservation beyond this.
constexpr int c_reserveLimit = 4096;

bool TextReading(const hrSerialiser& s)
{
    return s.Input() && !s.Binary();
}

// Shared start of the CloneAt methods: builds an empty Field and copies the part all fields have.
// The caller still has to copy the value and, last of all, the default flag.
template <typename Field>
Field* NewClone(const Field& source, bool withDictionaryInformation, void* memory)
{
    // With memory given, the clone is built inside the caller's block, which must be aligned for
    // Field and hold GetCloneBytes() bytes. Such an object must not be deleted like one from plain
    // new, hence the m_inPlace mark the callers set.
    Field* clone = memory != nullptr ? new (memory) Field : new Field;
    source.CloneData(*clone, withDictionaryInformation);
    return clone;
}

// The array count of the dictionary form: written 0, ignored when read.
void DictionaryCount(hrSerialiser& s)
{
    int count = 0;
    s.Serialise(count);
}

// An element count of the database form; a negative one reads as none.
int ReadCount(hrSerialiser& s, int count)
{
    s.Serialise(count);
    // The callers cast the result to size_t for a reservation, where -1 would become an enormous
    // size.
    return count > 0 ? count : 0;
}

// A null object gives id 0, not the 65535 a fresh dkLinkData starts with.
unsigned short IdOf(const dkObject* object)
{
    return object != nullptr ? object->GetId() : 0;
}

// Comparisons, assignments and forms of the field values. A point compares and sets x, y and z only.
template <typename T>
bool Differs(const T& a, const T& b)
{
    // The comparison is exact. For floats, -0.0 equals 0.0, and NaN differs even from itself.
    return a != b;
}

bool Differs(const mlVector3D& a, const mlVector3D& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

// Compares components, not rotations: a quaternion and its negation count as different although
// they turn the same way.
bool Differs(const mlQuaternion& a, const mlQuaternion& b)
{
    return a.w != b.w || a.x != b.x || a.y != b.y || a.z != b.z;
}

template <typename T>
void Assign(T& to, const T& from)
{
    to = from;
}

// Being a plain function, this is preferred over the template above when both match equally well,
// so point fields come here without a special case in dkValueData.
void Assign(mlVector3D& to, const mlVector3D& from)
{
    to.Set(from.x, from.y, from.z);
}

// Text writing: the blank before a value that keeps it apart from the word or value before it
// (the text stream writes numbers bare).
hrSerialiser& Blank(hrSerialiser& s)
{
    if (!s.Input() && !s.Binary())
        s.TextFormatting(" ");
    return s;
}

// One number, blank first.
template <typename T>
hrSerialiser& Number(hrSerialiser& s, T& value)
{
    return Blank(s).Serialise(value);
}

template <typename T>
void SerialiseValue(hrSerialiser& s, T& value)
{
    Number(s, value);
}

void SerialiseValue(hrSerialiser& s, kswString& value)
{
    Blank(s).StringData(value);
}

void SerialiseValue(hrSerialiser& s, mlVector3D& value)
{
    Number(s, value.x);
    Number(s, value.y);
    Number(s, value.z);
}

// The file order is w, x, y, z. Both directions use this function, so changing the order would
// misread existing files.
void SerialiseValue(hrSerialiser& s, mlQuaternion& value)
{
    Number(s, value.w);
    Number(s, value.x);
    Number(s, value.y);
    Number(s, value.z);
}

// A link array element: written as its object's id, read as an id alone.
void SerialiseValue(hrSerialiser& s, dkLinkRecord& link)
{
    // Reading fills the id and leaves the object pointer as it was, since the object meant may not
    // be loaded yet.
    if (s.Input())
        s.Serialise(link.id);
    else
    {
        // The id written comes from the object as it is now, not from the stored link.id, which
        // may date from when the object was set.
        unsigned short id = IdOf(link.object);
        Number(s, id);
    }
}

// An array element as kept and as handed out.
template <typename T>
const T& Keep(const T& value)
{
    return value;
}

// Takes the id along with the object, so a link set in code can be looked up by Resolve just like
// one read from a file.
dkLinkRecord Keep(dkObject* const& object)
{
    return {object, IdOf(object)};
}

template <typename T>
const T& Give(const T& kept)
{
    return kept;
}

dkObject* Give(const dkLinkRecord& link)
{
    return link.object;
}

} // namespace

// Fields of one value.

template <class Field, typename T>
dkData* dkValueData<Field, T>::CloneAt(void* memory, bool withDictionaryInformation) const
{
    Field* clone = NewClone(static_cast<const Field&>(*this), withDictionaryInformation, memory);
    clone->m_inPlace = memory != nullptr;
    // Store clears the default flag when the value differs from the type's initial one, so the
    // flag must be copied after it. Example: a source holds 5 and is default; the clone starts at
    // 0, Store(5) clears its flag, and the next line sets it to true again.
    clone->Store(m_value);
    clone->m_default = m_default;
    return clone;
}

template <class Field, typename T>
void dkValueData<Field, T>::Store(const T& value)
{
    // Must compare before the assignment below. Storing an equal value keeps the flag, so the
    // field still writes no value; once cleared, the flag does not come back by storing the
    // default value again.
    if (Differs(value, m_value))
        m_default = false;
    Assign(m_value, value);
}

template <class Field, typename T>
void dkValueData<Field, T>::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    // Reads straight into m_value, not through Store, so a dictionary default does not count as a
    // change.
    SerialiseValue(s, m_value);
    SerialiseHints(s);
    s.TextNewLine();
}

template <class Field, typename T>
void dkValueData<Field, T>::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    // A default field puts no value in the file, and on reading m_value stays what it was, for
    // instance the value cloned from a template.
    if (!m_default)
        SerialiseValue(s, m_value);
    s.TextNewLine();
}

// The template bodies stand in this file only, so other source files link against these
// instantiations. A new single-value field type needs its own line here.
template class dkValueData<dkEnumData, int>;
template class dkValueData<dkLongData, int>;
template class dkValueData<dkFlagData, unsigned int>;
template class dkValueData<dkFloatData, float>;
template class dkValueData<dkBoolData, bool>;
template class dkValueData<dkStringData, kswString>;
template class dkValueData<dkVectorData, mlVector3D>;
template class dkValueData<dkQuaternionData, mlQuaternion>;

// Enum.

void dkEnumData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    kswString name;
    // Binary holds the bare number. Text holds the hint name, which on reading can only be kept
    // aside for now, because the hints that explain it come later in the stream.
    if (s.Binary())
        s.Serialise(m_value);
    else if (s.Input())
        s.StringData(name);
    else
    {
        if (m_info == nullptr)
            KSW_FATAL(
                "[Marrow] dkEnumData::SerialiseDictionaryData(): Error: Cannot serialise enumeration \"%s\" "
                "without hints\n",
                m_label.c_str());
        // Hint numbers are unsigned, so a negative value is looked up by its unsigned equivalent.
        const kswString* found = m_info->GetHints()->GetName(static_cast<unsigned int>(m_value));
        if (found == nullptr)
            KSW_FATAL(
                "[Marrow] dkEnumData::SerialiseDictionaryData(): Enumeration value %d has no valid matching "
                "string\n",
                m_value);
        name = *found;
        s.StringData(name);
    }
    // Must come after the name, as in the file, and before the lookup below, which needs the hints
    // it returns.
    dkHint* hints = SerialiseHints(s);
    if (TextReading(s) && s.Good())
    {
        unsigned int number = 0;
        // With hints that map "On" to 1, reading "On" stores 1. An unknown name leaves m_value
        // untouched and either ends the program or marks the stream bad, depending on
        // kswDamageIsFatal().
        if (hints->FindName(name, number))
            m_value = static_cast<int>(number);
        else if (kswDamageIsFatal())
            KSW_FATAL(
                "[Marrow] dkEnumData::SerialiseDictionaryData(): Enumeration string \"%s\" not defined in "
                "\"%s\"\n",
                name.c_str(), m_label.c_str());
        else
            s.SetGood(false);
    }
    s.TextNewLine();
}

// Flag.

void dkFlagData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    kswString names;
    if (s.Binary())
        s.Serialise(m_value);
    else if (s.Input())
        s.StringData(names);
    else
    {
        if (m_info == nullptr)
            KSW_FATAL("[Marrow] dkFlagData::SerialiseDictionaryData(): Cannot serialise a flag \"%s\" "
                      "without hints\n",
                      m_label.c_str());
        // Builds the text from the set bits into names; a value the hints cannot express is fatal,
        // as it could not be read back.
        if (!m_info->GetHints()->GetFlagName(m_value, names))
            KSW_FATAL(
                "[Marrow] dkFlagData::SerialiseDictionaryData(): Enumeration value %d has no valid matching "
                "string\n",
                static_cast<int>(m_value));
        s.StringData(names);
    }
    dkHint* hints = SerialiseHints(s);
    if (TextReading(s) && s.Good())
    {
        unsigned int value = 0;
        // The result goes into a local first, so m_value changes only when the lookup succeeds.
        if (hints->GetFlagValue(names, value))
            m_value = value;
        else if (kswDamageIsFatal())
            KSW_FATAL(
                "[Marrow] dkEnumData::SerialiseDictionaryData(): No Flag string \"%s\" defined for \"%s\"\n",
                names.c_str(), m_label.c_str());
        else
            s.SetGood(false);
    }
    s.TextNewLine();
}

// Link.

dkData* dkLinkData::CloneAt(void* memory, bool withDictionaryInformation) const
{
    dkLinkData* clone = NewClone(*this, withDictionaryInformation, memory);
    clone->m_inPlace = memory != nullptr;
    clone->SetDataLink(m_object);
    // SetDataLink has just chosen a flag of its own from the pointer, so the source's flag is
    // copied after it.
    clone->m_default = m_default;
    return clone;
}

// Setting any object clears the default flag, even the same one again. Setting null makes the link
// default, so no id is written, while m_id keeps its former value. The field does not own the
// object.
void dkLinkData::SetDataLink(const dkObject* object)
{
    m_default = false;
    m_object = const_cast<dkObject*>(object);
    if (object != nullptr)
        m_id = object->GetId();
    else
        m_default = true;
}

dkObject* dkLinkData::GetDataLink()
{
    m_read = true;
    return m_object;
}

void dkLinkData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkLinkData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
    {
        if (s.Input())
            s.Serialise(m_id);
        else
        {
            unsigned short id = IdOf(m_object);
            Number(s, id);
        }
    }
    s.TextNewLine();
}

void dkLinkData::Resolve(const dkDatabase& database)
{
    // A default link must be skipped: its m_id is 65535 or left over from an earlier object, and
    // looking that up could bring back a link that was set to null.
    if (!m_default)
        m_object = database.GetObject(m_id);
}

// Spline.

dkData* dkSplineData::CloneAt(void* memory, bool withDictionaryInformation) const
{
    dkSplineData* clone = NewClone(*this, withDictionaryInformation, memory);
    clone->m_inPlace = memory != nullptr;
    clone->m_keys.reserve(m_keys.size());
    for (const Key& key : m_keys)
        clone->AddData(key.time, key.object);
    clone->m_text = m_text;
    // AddData cleared the clone's flag with each key, so the source's flag is copied last.
    clone->m_default = m_default;
    return clone;
}

// The index must name an existing key. Object and id change together, while the key's time and the
// default flag stay.
void dkSplineData::SetDataN(int index, dkObject* object)
{
    Key& key = m_keys[static_cast<size_t>(index)];
    key.object = object;
    key.id = IdOf(object);
}

void dkSplineData::GetDataN(int index, dkObject** object)
{
    m_read = true;
    *object = m_keys[static_cast<size_t>(index)].object;
}

void dkSplineData::GetDataN(int index, float& time, dkObject** object)
{
    m_read = true;
    const Key& key = m_keys[static_cast<size_t>(index)];
    time = key.time;
    *object = key.object;
}

void dkSplineData::GetDataCount(int& count)
{
    count = static_cast<int>(m_keys.size());
}

void dkSplineData::RemoveDataN(int index)
{
    // The flag stays cleared even when the last key goes, so an emptied spline is written with a
    // count of 0 instead of falling back to the template's keys.
    m_default = false;
    m_keys.erase(m_keys.begin() + index);
}

void dkSplineData::AddData(float time, dkObject* object)
{
    m_default = false;
    m_keys.push_back({time, object, IdOf(object)});
}

// Times are compared exactly, so pass the time a key really holds, as GetDataN returns it. The
// default flag is cleared even when no key matches.
void dkSplineData::RemoveData(float time)
{
    m_default = false;
    std::erase_if(m_keys, [time](const Key& key) { return key.time == time; });
}

// Passing null removes the keys without an object, which includes keys read from a file and not
// yet resolved.
void dkSplineData::RemoveData(dkObject* object)
{
    m_default = false;
    std::erase_if(m_keys, [object](const Key& key) { return key.object == object; });
}

void dkSplineData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    // Only the text has a dictionary default; keys and floats are not part of this form.
    s.StringData(m_text);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkSplineData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    // Nothing more is read or written for a default spline, so on reading the keys and text
    // already there stay. The line end is still needed to match the other path.
    if (m_default)
    {
        s.TextNewLine();
        return;
    }
    if (s.Input())
    {
        // The file's keys replace the template's.
        m_keys.clear();
        int count = ReadCount(s, 0);
        // Limits only the reservation, not the number of keys: a count of 10000 reserves 4096 and
        // the vector grows as keys arrive. A damaged count thus cannot claim a huge block, and the
        // loop stops once the stream is no longer good.
        m_keys.reserve(static_cast<size_t>(std::min(count, c_reserveLimit)));
        for (int i = 0; i < count && s.Good(); ++i)
        {
            Key key = {0.0f, nullptr, 0};
            // The object stays null until Resolve looks up this id.
            s.Serialise(key.time).Serialise(key.id);
            m_keys.push_back(key);
        }
        s.StringData(m_text);
        m_parameters.clear();
        int parameters = ReadCount(s, 0);
        for (int i = 0; i < parameters && s.Good(); ++i)
        {
            float value = 0.0f;
            s.Serialise(value);
            m_parameters.push_back(value);
        }
    }
    else
    {
        // Ascending time; keys of equal time keep their order.
        std::vector<int> order(m_keys.size());
        // Sorts indices rather than the keys, so writing does not change the order callers see
        // through their key indices. Times 2, 0, 1 give the order 1, 2, 0.
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) {
                             return m_keys[static_cast<size_t>(a)].time < m_keys[static_cast<size_t>(b)].time;
                         });
        int count = static_cast<int>(m_keys.size());
        Number(s, count);
        for (int index : order)
        {
            float time = m_keys[static_cast<size_t>(index)].time;
            unsigned short id = IdOf(m_keys[static_cast<size_t>(index)].object);
            Number(s, time);
            Number(s, id);
        }
        Blank(s).StringData(m_text);
        int parameters = static_cast<int>(m_parameters.size());
        Number(s, parameters);
        for (float& value : m_parameters)
            Number(s, value);
    }
    s.TextNewLine();
}

void dkSplineData::Resolve(const dkDatabase& database)
{
    // There is no default test here, unlike in dkLinkData: keys cloned from a template are looked
    // up as well, by the id AddData took from their object.
    for (Key& key : m_keys)
        key.object = database.GetObject(key.id);
}

// Arrays.

template <class Field, typename T, typename Kept>
dkData* dkArrayData<Field, T, Kept>::CloneAt(void* memory, bool withDictionaryInformation) const
{
    Field* clone = NewClone(static_cast<const Field&>(*this), withDictionaryInformation, memory);
    clone->m_inPlace = memory != nullptr;
    clone->m_values.reserve(m_values.size());
    // Elements pass through Give and InsertN, so a link's id is taken afresh from its object. Each
    // insert clears the clone's flag, which is why the flag is copied after the loop.
    for (const Kept& kept : m_values)
        clone->InsertN(clone->GetDataCountN(), Give(kept));
    clone->m_default = m_default;
    return clone;
}

template <class Field, typename T, typename Kept>
void dkArrayData<Field, T, Kept>::SetN(int index, const T& value)
{
    m_values[static_cast<size_t>(index)] = Keep(value);
}

template <class Field, typename T, typename Kept>
T dkArrayData<Field, T, Kept>::GetN(int index)
{
    m_read = true;
    // For the bool array the vector packs its bits and has no bool to refer to; the reference then
    // binds to a temporary that lives until the return. For the same reason the result is a copy,
    // not a reference into the array.
    const Kept& kept = m_values[static_cast<size_t>(index)];
    return Give(kept);
}

template <class Field, typename T, typename Kept>
void dkArrayData<Field, T, Kept>::InsertN(int index, const T& value)
{
    InsertKept(index, Keep(value));
}

// Index may run from 0 to the current size, where the size itself appends. Reading calls this
// directly because InsertN would rebuild a link from its still null object and lose the id just
// read.
template <class Field, typename T, typename Kept>
void dkArrayData<Field, T, Kept>::InsertKept(int index, const Kept& kept)
{
    m_default = false;
    m_values.insert(m_values.begin() + index, kept);
}

template <class Field, typename T, typename Kept>
void dkArrayData<Field, T, Kept>::RemoveDataN(int index)
{
    m_default = false;
    m_values.erase(m_values.begin() + index);
}

template <class Field, typename T, typename Kept>
void dkArrayData<Field, T, Kept>::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    DictionaryCount(s);
    SerialiseHints(s);
    s.TextNewLine();
}

template <class Field, typename T, typename Kept>
void dkArrayData<Field, T, Kept>::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
    {
        if (s.Input())
        {
            m_values.clear();
            int count = ReadCount(s, 0);
            m_values.reserve(static_cast<size_t>(std::min(count, c_reserveLimit)));
            for (int i = 0; i < count && s.Good(); ++i)
            {
                Kept kept{};
                SerialiseValue(s, kept);
                // The vector was cleared and holds exactly i elements at this point, so each
                // insert appends.
                InsertKept(i, kept);
            }
        }
        else
        {
            int count = static_cast<int>(m_values.size());
            Number(s, count);
            for (const Kept& element : m_values)
            {
                // SerialiseValue needs a changeable reference, which neither a const element nor a
                // packed bool can give, so a copy is written.
                Kept kept = element;
                SerialiseValue(s, kept);
            }
        }
    }
    s.TextNewLine();
}

// As with the single-value fields, each array type must be instantiated here. Only the link array
// names a third type, since it keeps an id beside each object.
template class dkArrayData<dkFloatArrayData, float>;
template class dkArrayData<dkLinkArrayData, dkObject*, dkLinkRecord>;
template class dkArrayData<dkBoolArrayData, bool>;
template class dkArrayData<dkVectorArrayData, mlVector3D>;

void dkLinkArrayData::Resolve(const dkDatabase& database)
{
    // Goes by reference so the stored records change. The ids stay as they are, so a later call
    // looks up the same ones again.
    for (dkLinkRecord& link : m_values)
        link.object = database.GetObject(link.id);
}
