#include "files/DK_DataTypes.h"

#include "files/DK_Database.h"
#include "files/DK_Hint.h"
#include "files/DK_Object.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <algorithm>

// Registered in the order of the type codes.
dkEnumDataFactory dkEnumDataFactory::s_registerMe("Enum");
dkLongDataFactory dkLongDataFactory::s_registerMe("Integer");
dkFlagDataFactory dkFlagDataFactory::s_registerMe("Flag");
dkFloatDataFactory dkFloatDataFactory::s_registerMe("Float");
dkBoolDataFactory dkBoolDataFactory::s_registerMe("Bool");
dkStringDataFactory dkStringDataFactory::s_registerMe("String");
dkVectorDataFactory dkVectorDataFactory::s_registerMe("Point");
dkQuaternionDataFactory dkQuaternionDataFactory::s_registerMe("Quaternion");
dkLinkDataFactory dkLinkDataFactory::s_registerMe("Link");
dkSplineDataFactory dkSplineDataFactory::s_registerMe("Spline");
dkFloatArrayDataFactory dkFloatArrayDataFactory::s_registerMe("FloatArray");
dkLinkArrayDataFactory dkLinkArrayDataFactory::s_registerMe("LinkArray");
dkBoolArrayDataFactory dkBoolArrayDataFactory::s_registerMe("BoolArray");
dkVectorArrayDataFactory dkVectorArrayDataFactory::s_registerMe("VectorArray");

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

template <typename Field>
Field* NewClone(const Field& source, bool withDictionaryInformation)
{
    Field* clone = new Field;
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
    return count > 0 ? count : 0;
}

unsigned short IdOf(const dkObject* object)
{
    return object != nullptr ? object->GetId() : 0;
}

} // namespace

// Enum.

dkData* dkEnumData::Clone(bool withDictionaryInformation) const
{
    dkEnumData* clone = NewClone(*this, withDictionaryInformation);
    clone->SetDataEnum(m_value);
    clone->m_default = m_default;
    return clone;
}

void dkEnumData::SetDataEnum(const int& value)
{
    if (value != m_value)
        m_default = false;
    m_value = value;
}

int& dkEnumData::GetDataEnum()
{
    m_read = true;
    return m_value;
}

void dkEnumData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    kswString name;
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
        const kswString* found = m_info->GetHints()->GetName(static_cast<unsigned int>(m_value));
        if (found == nullptr)
            KSW_FATAL(
                "[Marrow] dkEnumData::SerialiseDictionaryData(): Enumeration value %d has no valid matching "
                "string\n",
                m_value);
        name = *found;
        s.StringData(name);
    }
    dkHint* hints = SerialiseHints(s);
    if (TextReading(s) && s.Good())
    {
        unsigned int number = 0;
        if (hints->FindName(name, number))
            m_value = static_cast<int>(number);
        else if (DamageIsFatal())
            KSW_FATAL(
                "[Marrow] dkEnumData::SerialiseDictionaryData(): Enumeration string \"%s\" not defined in "
                "\"%s\"\n",
                name.c_str(), m_label.c_str());
        else
            s.SetGood(false);
    }
    s.TextNewLine();
}

void dkEnumData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
        s.Serialise(m_value);
    s.TextNewLine();
}

// Integer.

dkData* dkLongData::Clone(bool withDictionaryInformation) const
{
    dkLongData* clone = NewClone(*this, withDictionaryInformation);
    clone->SetDataLong(m_value);
    clone->m_default = m_default;
    return clone;
}

void dkLongData::SetDataLong(const int& value)
{
    if (value != m_value)
        m_default = false;
    m_value = value;
}

int& dkLongData::GetDataLong()
{
    m_read = true;
    return m_value;
}

void dkLongData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    s.Serialise(m_value);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkLongData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
        s.Serialise(m_value);
    s.TextNewLine();
}

// Flag.

dkData* dkFlagData::Clone(bool withDictionaryInformation) const
{
    dkFlagData* clone = NewClone(*this, withDictionaryInformation);
    clone->SetDataFlag(m_value);
    clone->m_default = m_default;
    return clone;
}

void dkFlagData::SetDataFlag(const unsigned int& value)
{
    if (value != m_value)
        m_default = false;
    m_value = value;
}

unsigned int& dkFlagData::GetDataFlag()
{
    m_read = true;
    return m_value;
}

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
        if (hints->GetFlagValue(names, value))
            m_value = value;
        else if (DamageIsFatal())
            KSW_FATAL(
                "[Marrow] dkEnumData::SerialiseDictionaryData(): No Flag string \"%s\" defined for \"%s\"\n",
                names.c_str(), m_label.c_str());
        else
            s.SetGood(false);
    }
    s.TextNewLine();
}

void dkFlagData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
        s.Serialise(m_value);
    s.TextNewLine();
}

// Float.

dkData* dkFloatData::Clone(bool withDictionaryInformation) const
{
    dkFloatData* clone = NewClone(*this, withDictionaryInformation);
    clone->SetDataFloat(m_value);
    clone->m_default = m_default;
    return clone;
}

void dkFloatData::SetDataFloat(const float& value)
{
    if (value != m_value)
        m_default = false;
    m_value = value;
}

float& dkFloatData::GetDataFloat()
{
    m_read = true;
    return m_value;
}

void dkFloatData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    s.Serialise(m_value);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkFloatData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
        s.Serialise(m_value);
    s.TextNewLine();
}

// Bool.

dkData* dkBoolData::Clone(bool withDictionaryInformation) const
{
    dkBoolData* clone = NewClone(*this, withDictionaryInformation);
    clone->SetDataBool(m_value);
    clone->m_default = m_default;
    return clone;
}

void dkBoolData::SetDataBool(const bool& value)
{
    if (value != m_value)
        m_default = false;
    m_value = value;
}

bool& dkBoolData::GetDataBool()
{
    m_read = true;
    return m_value;
}

void dkBoolData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    s.Serialise(m_value);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkBoolData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
        s.Serialise(m_value);
    s.TextNewLine();
}

// String.

dkData* dkStringData::Clone(bool withDictionaryInformation) const
{
    dkStringData* clone = NewClone(*this, withDictionaryInformation);
    clone->SetDataString(m_value);
    clone->m_default = m_default;
    return clone;
}

void dkStringData::SetDataString(const kswString& value)
{
    if (value != m_value)
        m_default = false;
    m_value = value;
}

const kswString& dkStringData::GetDataString()
{
    m_read = true;
    return m_value;
}

void dkStringData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    s.StringData(m_value);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkStringData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
        s.StringData(m_value);
    s.TextNewLine();
}

// Point.

dkData* dkVectorData::Clone(bool withDictionaryInformation) const
{
    dkVectorData* clone = NewClone(*this, withDictionaryInformation);
    clone->SetDataVector(m_value);
    clone->m_default = m_default;
    return clone;
}

void dkVectorData::SetDataVector(const mlVector3D& value)
{
    if (value.x != m_value.x || value.y != m_value.y || value.z != m_value.z)
        m_default = false;
    m_value.Set(value.x, value.y, value.z);
}

mlVector3D& dkVectorData::GetDataVector()
{
    m_read = true;
    return m_value;
}

void dkVectorData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    s.Serialise(m_value.x).Serialise(m_value.y).Serialise(m_value.z);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkVectorData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
        s.Serialise(m_value.x).Serialise(m_value.y).Serialise(m_value.z);
    s.TextNewLine();
}

// Quaternion.

dkData* dkQuaternionData::Clone(bool withDictionaryInformation) const
{
    dkQuaternionData* clone = NewClone(*this, withDictionaryInformation);
    clone->SetDataQuaternion(m_value);
    clone->m_default = m_default;
    return clone;
}

void dkQuaternionData::SetDataQuaternion(const mlQuaternion& value)
{
    if (value.w != m_value.w || value.x != m_value.x || value.y != m_value.y || value.z != m_value.z)
        m_default = false;
    m_value = value;
}

mlQuaternion& dkQuaternionData::GetDataQuaternion()
{
    m_read = true;
    return m_value;
}

void dkQuaternionData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    s.Serialise(m_value.w).Serialise(m_value.x).Serialise(m_value.y).Serialise(m_value.z);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkQuaternionData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
        s.Serialise(m_value.w).Serialise(m_value.x).Serialise(m_value.y).Serialise(m_value.z);
    s.TextNewLine();
}

// Link.

dkData* dkLinkData::Clone(bool withDictionaryInformation) const
{
    dkLinkData* clone = NewClone(*this, withDictionaryInformation);
    clone->SetDataLink(m_object);
    clone->m_default = m_default;
    return clone;
}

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
            s.Serialise(id);
        }
    }
    s.TextNewLine();
}

void dkLinkData::Resolve(const dkDatabase& database)
{
    if (!m_default)
        m_object = database.GetObject(m_id);
}

// Spline.

dkData* dkSplineData::Clone(bool withDictionaryInformation) const
{
    dkSplineData* clone = NewClone(*this, withDictionaryInformation);
    clone->m_keys.reserve(m_keys.size());
    for (const Key& key : m_keys)
        clone->AddData(key.time, key.object);
    clone->m_text = m_text;
    clone->m_default = m_default;
    return clone;
}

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
    m_default = false;
    m_keys.erase(m_keys.begin() + index);
}

void dkSplineData::AddData(float time, dkObject* object)
{
    m_default = false;
    m_keys.push_back({time, object, IdOf(object)});
}

void dkSplineData::RemoveData(float time)
{
    m_default = false;
    std::erase_if(m_keys, [time](const Key& key) { return key.time == time; });
}

void dkSplineData::RemoveData(dkObject* object)
{
    m_default = false;
    std::erase_if(m_keys, [object](const Key& key) { return key.object == object; });
}

void dkSplineData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    s.StringData(m_text);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkSplineData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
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
        m_keys.reserve(static_cast<size_t>(std::min(count, c_reserveLimit)));
        for (int i = 0; i < count && s.Good(); ++i)
        {
            Key key = {0.0f, nullptr, 0};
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
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) {
                             return m_keys[static_cast<size_t>(a)].time < m_keys[static_cast<size_t>(b)].time;
                         });
        int count = static_cast<int>(m_keys.size());
        s.Serialise(count);
        for (int index : order)
        {
            float time = m_keys[static_cast<size_t>(index)].time;
            unsigned short id = IdOf(m_keys[static_cast<size_t>(index)].object);
            s.Serialise(time).Serialise(id);
        }
        s.StringData(m_text);
        int parameters = static_cast<int>(m_parameters.size());
        s.Serialise(parameters);
        for (float& value : m_parameters)
            s.Serialise(value);
    }
    s.TextNewLine();
}

void dkSplineData::Resolve(const dkDatabase& database)
{
    for (Key& key : m_keys)
        key.object = database.GetObject(key.id);
}

// FloatArray.

dkData* dkFloatArrayData::Clone(bool withDictionaryInformation) const
{
    dkFloatArrayData* clone = NewClone(*this, withDictionaryInformation);
    clone->m_values.reserve(m_values.size());
    for (float value : m_values)
        clone->InsertDataFloatN(clone->GetDataCountN(), value);
    clone->m_default = m_default;
    return clone;
}

void dkFloatArrayData::SetDataFloatN(int index, const float& value)
{
    m_values[static_cast<size_t>(index)] = value;
}

float dkFloatArrayData::GetDataFloatN(int index)
{
    m_read = true;
    return m_values[static_cast<size_t>(index)];
}

void dkFloatArrayData::InsertDataFloatN(int index, const float& value)
{
    m_default = false;
    m_values.insert(m_values.begin() + index, value);
}

int dkFloatArrayData::GetDataCountN()
{
    return static_cast<int>(m_values.size());
}

void dkFloatArrayData::RemoveDataN(int index)
{
    m_default = false;
    m_values.erase(m_values.begin() + index);
}

void dkFloatArrayData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    DictionaryCount(s);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkFloatArrayData::SerialiseDatabaseData(hrSerialiser& s)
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
                float value = 0.0f;
                s.Serialise(value);
                InsertDataFloatN(i, value);
            }
        }
        else
        {
            int count = static_cast<int>(m_values.size());
            s.Serialise(count);
            for (float& value : m_values)
                s.Serialise(value);
        }
    }
    s.TextNewLine();
}

// LinkArray.

dkData* dkLinkArrayData::Clone(bool withDictionaryInformation) const
{
    dkLinkArrayData* clone = NewClone(*this, withDictionaryInformation);
    clone->m_links.reserve(m_links.size());
    for (const Link& link : m_links)
        clone->InsertDataLinkN(clone->GetDataCountN(), link.object);
    clone->m_default = m_default;
    return clone;
}

void dkLinkArrayData::SetDataLinkN(int index, dkObject* object)
{
    m_links[static_cast<size_t>(index)] = {object, IdOf(object)};
}

dkObject* dkLinkArrayData::GetDataLinkN(int index)
{
    m_read = true;
    return m_links[static_cast<size_t>(index)].object;
}

void dkLinkArrayData::InsertDataLinkN(int index, dkObject* object)
{
    m_default = false;
    m_links.insert(m_links.begin() + index, Link{object, IdOf(object)});
}

int dkLinkArrayData::GetDataCountN()
{
    return static_cast<int>(m_links.size());
}

void dkLinkArrayData::RemoveDataN(int index)
{
    m_default = false;
    m_links.erase(m_links.begin() + index);
}

void dkLinkArrayData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    DictionaryCount(s);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkLinkArrayData::SerialiseDatabaseData(hrSerialiser& s)
{
    dkData::SerialiseDatabaseData(s);
    if (!m_default)
    {
        if (s.Input())
        {
            m_links.clear();
            int count = ReadCount(s, 0);
            m_links.reserve(static_cast<size_t>(std::min(count, c_reserveLimit)));
            for (int i = 0; i < count && s.Good(); ++i)
            {
                unsigned short id = 0;
                s.Serialise(id);
                InsertDataLinkN(i, nullptr);
                m_links.back().id = id;
            }
        }
        else
        {
            int count = static_cast<int>(m_links.size());
            s.Serialise(count);
            for (const Link& link : m_links)
            {
                unsigned short id = IdOf(link.object);
                s.Serialise(id);
            }
        }
    }
    s.TextNewLine();
}

void dkLinkArrayData::Resolve(const dkDatabase& database)
{
    for (Link& link : m_links)
        link.object = database.GetObject(link.id);
}

// BoolArray.

dkData* dkBoolArrayData::Clone(bool withDictionaryInformation) const
{
    dkBoolArrayData* clone = NewClone(*this, withDictionaryInformation);
    clone->m_values.reserve(m_values.size());
    for (bool value : m_values)
        clone->InsertDataBoolN(clone->GetDataCountN(), value);
    clone->m_default = m_default;
    return clone;
}

void dkBoolArrayData::SetDataBoolN(int index, const bool& value)
{
    m_values[static_cast<size_t>(index)] = value;
}

bool dkBoolArrayData::GetDataBoolN(int index)
{
    m_read = true;
    return m_values[static_cast<size_t>(index)];
}

void dkBoolArrayData::InsertDataBoolN(int index, const bool& value)
{
    m_default = false;
    m_values.insert(m_values.begin() + index, value);
}

int dkBoolArrayData::GetDataCountN()
{
    return static_cast<int>(m_values.size());
}

void dkBoolArrayData::RemoveDataN(int index)
{
    m_default = false;
    m_values.erase(m_values.begin() + index);
}

void dkBoolArrayData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    DictionaryCount(s);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkBoolArrayData::SerialiseDatabaseData(hrSerialiser& s)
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
                bool value = false;
                s.Serialise(value);
                InsertDataBoolN(i, value);
            }
        }
        else
        {
            int count = static_cast<int>(m_values.size());
            s.Serialise(count);
            for (bool element : m_values)
            {
                bool value = element;
                s.Serialise(value);
            }
        }
    }
    s.TextNewLine();
}

// VectorArray.

dkData* dkVectorArrayData::Clone(bool withDictionaryInformation) const
{
    dkVectorArrayData* clone = NewClone(*this, withDictionaryInformation);
    clone->m_values.reserve(m_values.size());
    for (const mlVector3D& value : m_values)
        clone->InsertDataVectorN(clone->GetDataCountN(), value);
    clone->m_default = m_default;
    return clone;
}

void dkVectorArrayData::SetDataVectorN(int index, const mlVector3D& value)
{
    m_values[static_cast<size_t>(index)] = value;
}

mlVector3D dkVectorArrayData::GetDataVectorN(int index)
{
    m_read = true;
    return m_values[static_cast<size_t>(index)];
}

void dkVectorArrayData::InsertDataVectorN(int index, const mlVector3D& value)
{
    m_default = false;
    m_values.insert(m_values.begin() + index, value);
}

int dkVectorArrayData::GetDataCountN()
{
    return static_cast<int>(m_values.size());
}

void dkVectorArrayData::RemoveDataN(int index)
{
    m_default = false;
    m_values.erase(m_values.begin() + index);
}

void dkVectorArrayData::SerialiseDictionaryData(hrSerialiser& s)
{
    dkData::SerialiseDictionaryData(s);
    DictionaryCount(s);
    SerialiseHints(s);
    s.TextNewLine();
}

void dkVectorArrayData::SerialiseDatabaseData(hrSerialiser& s)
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
                mlVector3D value = mlVector3DZero;
                s.Serialise(value.x).Serialise(value.y).Serialise(value.z);
                InsertDataVectorN(i, value);
            }
        }
        else
        {
            int count = static_cast<int>(m_values.size());
            s.Serialise(count);
            for (mlVector3D& value : m_values)
                s.Serialise(value.x).Serialise(value.y).Serialise(value.z);
        }
    }
    s.TextNewLine();
}
