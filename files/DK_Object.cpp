#include "files/DK_Object.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Dictionary.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

dkObject::~dkObject()
{
    delete m_parent;
    for (dkData* field : m_fields)
        delete field;
}

void dkObject::SetParent(dkObject* parent)
{
    if (parent == nullptr)
    {
        m_parent = nullptr;
        return;
    }
    int length = 0;
    for (const dkObject* object = parent; object != nullptr; object = object->m_parent)
    {
        if (object == this || ++length > c_maxChain)
            return;
    }
    m_parent = parent;
}

bool dkObject::IsOfType(const kswString& name) const
{
    for (const dkObject* object = this; object != nullptr; object = object->m_parent)
    {
        if (object->m_typeName == name)
            return true;
    }
    return false;
}

namespace
{

// The byte order of kswString::compare, most labels told apart by their first byte without a call.
int CompareLabels(const kswString& a, const kswString& b)
{
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]) ? -1 : 1;
    return a.compare(b);
}

} // namespace

size_t dkObject::Find(const kswString& label, bool& found) const
{
    size_t low = 0;
    size_t high = m_fields.size();
    while (low < high)
    {
        size_t middle = (low + high) / 2;
        int order = CompareLabels(m_fields[middle]->GetLabel(), label);
        if (order == 0)
        {
            found = true;
            return middle;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    found = false;
    return low;
}

dkData* dkObject::GetOwnData(const kswString& label) const
{
    bool found = false;
    size_t at = Find(label, found);
    return found ? m_fields[at] : nullptr;
}

dkData* dkObject::GetOwnData(const kswString& label, size_t& hint) const
{
    if (hint < m_fields.size() && m_fields[hint]->GetLabel() == label)
        return m_fields[hint];
    bool found = false;
    size_t at = Find(label, found);
    if (!found)
        return nullptr;
    hint = at;
    return m_fields[at];
}

dkData* dkObject::GetData(const kswString& label) const
{
    for (const dkObject* object = this; object != nullptr; object = object->m_parent)
    {
        if (dkData* field = object->GetOwnData(label))
            return field;
    }
    return nullptr;
}

void dkObject::AddField(dkData* field)
{
    // Clones and files list fields in label order: appending is the common case.
    if (m_fields.empty() || CompareLabels(m_fields.back()->GetLabel(), field->GetLabel()) < 0)
    {
        m_fields.push_back(field);
        return;
    }
    bool found = false;
    size_t at = Find(field->GetLabel(), found);
    if (found)
    {
        if (m_fields[at] != field)
            delete m_fields[at];
        m_fields[at] = field;
        return;
    }
    m_fields.insert(m_fields.begin() + static_cast<std::ptrdiff_t>(at), field);
}

template <typename Field>
Field* dkObject::NewField(const kswString& label)
{
    if (GetOwnData(label) != nullptr)
        return nullptr;
    Field* field = new Field;
    field->SetLabel(label);
    AddField(field);
    return field;
}

bool dkObject::AddData(const kswString& label, const int& value)
{
    dkEnumData* field = NewField<dkEnumData>(label);
    if (field != nullptr)
        field->SetDataEnum(value);
    return field != nullptr;
}

bool dkObject::AddData(const kswString& label, const float& value)
{
    dkFloatData* field = NewField<dkFloatData>(label);
    if (field != nullptr)
        field->SetDataFloat(value);
    return field != nullptr;
}

bool dkObject::AddData(const kswString& label, const kswString& value)
{
    dkStringData* field = NewField<dkStringData>(label);
    if (field != nullptr)
        field->SetDataString(value);
    return field != nullptr;
}

bool dkObject::AddData(const kswString& label, const mlVector3D& value)
{
    dkVectorData* field = NewField<dkVectorData>(label);
    if (field != nullptr)
        field->SetDataVector(value);
    return field != nullptr;
}

bool dkObject::AddData(const kswString& label, const mlQuaternion& value)
{
    dkQuaternionData* field = NewField<dkQuaternionData>(label);
    if (field != nullptr)
        field->SetDataQuaternion(value);
    return field != nullptr;
}

dkObject* dkObject::Clone(unsigned int flags) const
{
    const bool withInfo = (flags & c_cloneDictionaryInfo) != 0;
    dkObject* clone = new dkObject;
    if (m_parent != nullptr)
    {
        if ((flags & c_cloneMerge) != 0)
        {
            // Farther ancestors replace nearer ones' fields of the same label.
            for (const dkObject* object = m_parent; object != nullptr; object = object->m_parent)
            {
                for (const dkData* field : object->m_fields)
                {
                    if (dkData* copy = field->Clone(withInfo))
                        clone->AddField(copy);
                }
            }
        }
        else if ((flags & c_cloneWithoutParent) == 0)
        {
            dkObject* parent = m_parent->Clone(flags);
            clone->SetParent(parent);
            if (clone->m_parent != parent)
                delete parent;
        }
    }
    clone->m_id = m_id;
    clone->m_typeName = m_typeName;
    if (clone->m_fields.empty())
    {
        // The copies of fields already in label order need no search.
        clone->m_fields.reserve(m_fields.size());
        for (const dkData* field : m_fields)
        {
            if (dkData* copy = field->Clone(withInfo))
                clone->m_fields.push_back(copy);
        }
        return clone;
    }
    for (const dkData* field : m_fields)
    {
        if (dkData* copy = field->Clone(withInfo))
            clone->AddField(copy);
    }
    return clone;
}

void dkObject::Resolve(const dkDatabase& database)
{
    for (dkData* field : m_fields)
        field->Resolve(database);
}

void dkObject::SerialiseDictionaryData(hrSerialiser& s, dkDictionary* dictionary)
{
    if (!s.Input())
    {
        s.BeginBlock(m_typeName);
        if (m_parent != nullptr)
        {
            kswString word = ":" + m_parent->m_typeName;
            s.Word(word).TextNewLine();
        }
        for (dkData* field : m_fields)
            field->SerialiseDictionaryData(s);
        s.EndBlock();
        return;
    }

    m_typeName = s.PeekBlockType();
    // A declaration is a block: anything else is damage.
    if (m_typeName.empty())
        s.SetGood(false);
    s.BeginBlock(m_typeName);
    // A declaration without base or fields has no word to look at: reading one would take the
    // bytes after the block.
    if (!s.BlockEnded())
    {
        int start = s.Tell();
        kswString word;
        s.Word(word);
        if (!word.empty() && word[0] == ':')
        {
            kswString base = word.substr(1);
            dkObject* parent = dictionary != nullptr ? dictionary->GetObject(base) : nullptr;
            if (parent == nullptr)
                parent = dkDictionaryManager::GetObject(base);
            if (parent != nullptr)
                SetParent(parent);
        }
        else
            s.Seek(start);
    }
    // Hand-edited declarations may carry comment lines between their fields.
    while (!s.SkipComments().BlockEnded())
    {
        kswString type;
        s.Word(type);
        if (!s.Good())
            break;
        dkData* field = dkDataObjectFactory::MakeData(type);
        if (field == nullptr)
            continue;
        field->SerialiseDictionaryData(s);
        AddField(field);
    }
    s.EndBlock();
}

void dkObject::SerialiseDatabaseData(hrSerialiser& s, dkDatabase::FileDictionaryObject* layout, bool topLevel,
                                     bool merged)
{
    if (topLevel)
    {
        s.BeginBlock(m_typeName);
        s.TextLabel("ObjectId:").Serialise(m_id).TextNewLine();
    }
    if (layout != nullptr)
    {
        if (layout->base != nullptr)
        {
            if (m_parent != nullptr)
                m_parent->SerialiseDatabaseData(s, layout->base, false, false);
            else if (merged)
                SerialiseDatabaseData(s, layout->base, false, merged);
        }
        std::vector<size_t>& hints = layout->fieldHints;
        hints.resize(layout->labels.size(), 0);
        for (size_t i = 0; i < layout->labels.size(); ++i)
        {
            const kswString& label = layout->labels[i];
            if (!s.Good())
                break;
            if (dkData* field = GetOwnData(label, hints[i]))
            {
                field->SerialiseDatabaseData(s);
                continue;
            }
            if (!s.Input())
                continue;
            if (s.Binary())
            {
                if (kswDamageIsFatal())
                    KSW_FATAL(
                        "[Marrow] dkObject::SerialiseDatabaseData: Unable to recover from data %s not "
                        "existing "
                        "in dictionary for object %s in binary format... Try resaving this database from a "
                        "text version\n",
                        label.c_str(), m_typeName.c_str());
                s.SetGood(false);
                break;
            }
            // The value of a field the dictionary no longer declares: the rest of its line.
            char c = 0;
            do
            {
                s.SerialiseData(&c, 1);
            } while (s.Good() && c != '\n');
        }
    }
    if (topLevel)
        s.EndBlock();
}
