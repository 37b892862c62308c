/*
 * Builds, searches, copies and serialises data objects. AddField keeps the table of field pointers
 * sorted by label, and Find relies on that order for its search. Reading a dictionary fills
 * templates, Clone copies an object into a single memory block, and SerialiseDatabaseData moves
 * the values of its fields. CloneBytes sizes the block that CloneAt fills, so both must walk the
 * same objects in the same way. The flags m_inPlace and m_fieldsInBlock mark what lies inside such
 * a block and must not be freed on its own.
 */
#include "files/DK_Object.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Dictionary.h"
#include "files/HR_Directory.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <cstring>

// A parent inside the block is only ended, since its memory goes with the block; another parent is
// deleted with its whole chain. Nothing asks who else points to that parent, so objects sharing
// one must have it cleared with SetParent(nullptr) first.
dkObject::~dkObject()
{
    if (m_parent != nullptr && m_parent->m_inPlace)
        m_parent->~dkObject();
    else
        delete m_parent;
    for (size_t i = 0; i < m_fieldCount; ++i)
        dkData::Destroy(m_fields[i]);
    if (!m_fieldsInBlock)
        delete[] m_fields;
}

void dkObject::Reserve(size_t count)
{
    if (count <= m_fieldCapacity)
        return;
    // Doubling from 4 keeps appending cheap. A clone's table has no spare room: the first field
    // added to a plain clone of 5 fields moves the pointers to a separate array of 10.
    size_t capacity = m_fieldCapacity < 4 ? 4 : 2 * m_fieldCapacity;
    if (capacity < count)
        capacity = count;
    dkData** fields = new dkData*[capacity];
    // A new object has a null table, which memcpy must not be given even for zero bytes.
    if (m_fieldCount > 0)
        std::memcpy(fields, m_fields, m_fieldCount * sizeof(dkData*));
    if (!m_fieldsInBlock)
        delete[] m_fields;
    m_fields = fields;
    m_fieldCapacity = capacity;
    m_fieldsInBlock = false;
}

// The caller must pass the sorted position; nothing is checked here. Reserve comes first because
// it may replace the table, and memmove is needed because the ranges overlap.
void dkObject::InsertAt(size_t at, dkData* field)
{
    Reserve(m_fieldCount + 1);
    std::memmove(m_fields + at + 1, m_fields + at, (m_fieldCount - at) * sizeof(dkData*));
    m_fields[at] = field;
    ++m_fieldCount;
}

// Changes only the pointer: the former parent is not deleted, and it stays when the new one is
// refused. The walk keeps out cycles, in which GetData and IsOfType could run forever. A chain of
// exactly 100 objects still passes.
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
    // The casts matter for bytes from 128 up: as signed values they would sort before "A", against
    // the order of compare, and Find would miss fields.
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]) ? -1 : 1;
    return a.compare(b);
}

// Equal labels, compared in place: labels are short, a library call costs more than the bytes.
bool SameLabel(const kswString& a, const kswString& b)
{
    const size_t size = a.size();
    if (size != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    for (size_t i = 0; i < size; ++i)
    {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

} // namespace

// Halves the range from low up to high until it is empty; low is then the first field that sorts
// after the label. With A, C and E, a search for D tests C, then E, and returns 2, the place for
// D. Changing the label of a field already in the table would break the order this needs.
size_t dkObject::Find(const kswString& label, bool& found) const
{
    size_t low = 0;
    size_t high = m_fieldCount;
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
    // The hint is only a guess: with the bound and the label checked, a stale one costs a search
    // but never gives a wrong field.
    if (hint < m_fieldCount && SameLabel(m_fields[hint]->GetLabel(), label))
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
    // The walk starts at the object itself, so an own field hides an inherited one of the same
    // label.
    for (const dkObject* object = this; object != nullptr; object = object->m_parent)
    {
        if (dkData* field = object->GetOwnData(label))
            return field;
    }
    return nullptr;
}

// The object owns the field from here on. The test for appending is strictly less, because an
// equal label has to reach Find to replace the field already there.
void dkObject::AddField(dkData* field)
{
    // Clones and files list fields in label order: appending is the common case.
    if (m_fieldCount == 0 || CompareLabels(m_fields[m_fieldCount - 1]->GetLabel(), field->GetLabel()) < 0)
    {
        InsertAt(m_fieldCount, field);
        return;
    }
    bool found = false;
    size_t at = Find(field->GetLabel(), found);
    if (found)
    {
        // Adding a field that is already in its place must not destroy it.
        if (m_fields[at] != field)
            dkData::Destroy(m_fields[at]);
        m_fields[at] = field;
        return;
    }
    InsertAt(at, field);
}

template <typename Field>
Field* dkObject::NewField(const kswString& label)
{
    // Unlike AddField, this keeps an existing own field, and it tests before allocating anything.
    if (GetOwnData(label) != nullptr)
        return nullptr;
    Field* field = new Field;
    // The label must be set before AddField, which sorts by it.
    field->SetLabel(label);
    AddField(field);
    return field;
}

// The AddData forms differ only in the field class. A value goes only into a newly made field, so
// after a false result the object is unchanged.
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

namespace
{

// Fields and the pointer table start on 16-byte bounds within a clone's block.
constexpr size_t RoundUp16(size_t bytes)
{
    // Adds 15 and clears the low four bits: 20 becomes 32, while 0 and 16 stay.
    return (bytes + 15) & ~static_cast<size_t>(15);
}

} // namespace

// Must add up the same pieces that CloneAt lays down, or the copies would run past the block. When
// merging, an ancestor's field counts even if another of its label replaces it, since its copy
// still takes space. Merging needs a parent and then outranks c_cloneWithoutParent. Three own
// fields with 8-byte pointers need a table of 24 bytes, rounded up to 32.
size_t dkObject::CloneBytes(unsigned int flags) const
{
    const bool merge = m_parent != nullptr && (flags & c_cloneMerge) != 0;
    size_t count = 0;
    size_t bytes = 0;
    for (const dkObject* object = this; object != nullptr; object = merge ? object->m_parent : nullptr)
    {
        count += object->m_fieldCount;
        for (size_t i = 0; i < object->m_fieldCount; ++i)
            bytes += RoundUp16(object->m_fields[i]->GetCloneBytes());
    }
    bytes += RoundUp16(sizeof(dkObject)) + RoundUp16(count * sizeof(dkData*));
    if (!merge && m_parent != nullptr && (flags & c_cloneWithoutParent) == 0)
        bytes += m_parent->CloneBytes(flags);
    return bytes;
}

dkObject* dkObject::Clone(unsigned int flags) const
{
    // One block holds the clone, its parent chain, their tables of field pointers and every field.
    char* next = static_cast<char*>(::operator new(CloneBytes(flags)));
    dkObject* clone = CloneAt(next, flags);
    // CloneAt marks each object it builds as in place, but the outermost one starts the block and
    // is deleted normally.
    clone->m_inPlace = false;
    return clone;
}

dkObject* dkObject::CloneAt(char*& next, unsigned int flags) const
{
    const bool withInfo = (flags & c_cloneDictionaryInfo) != 0;
    const bool merge = m_parent != nullptr && (flags & c_cloneMerge) != 0;
    size_t count = m_fieldCount;
    if (merge)
    {
        for (const dkObject* object = m_parent; object != nullptr; object = object->m_parent)
            count += object->m_fieldCount;
    }
    dkObject* clone = ::new (next) dkObject;
    clone->m_inPlace = true;
    next += RoundUp16(sizeof(dkObject));
    clone->m_fields = reinterpret_cast<dkData**>(next);
    // The room covers each copy made below, so AddField does not need a separate array while
    // cloning.
    clone->m_fieldCapacity = count;
    clone->m_fieldsInBlock = true;
    next += RoundUp16(count * sizeof(dkData*));
    auto copy = [&](const dkData* field)
    {
        dkData* made = field->CloneAt(next, withInfo);
        next += RoundUp16(field->GetCloneBytes());
        return made;
    };

    if (merge)
    {
        // Farther ancestors replace nearer ones' fields of the same label.
        for (const dkObject* object = m_parent; object != nullptr; object = object->m_parent)
        {
            for (size_t i = 0; i < object->m_fieldCount; ++i)
                clone->AddField(copy(object->m_fields[i]));
        }
    }
    clone->m_id = m_id;
    clone->m_typeName = m_typeName;
    // Also taken when the merged ancestors had no fields.
    if (clone->m_fieldCount == 0)
    {
        // The copies of fields already in label order need no search.
        for (size_t i = 0; i < m_fieldCount; ++i)
            clone->m_fields[i] = copy(m_fields[i]);
        clone->m_fieldCount = m_fieldCount;
    }
    else
    {
        // Own fields come last and so replace merged ones of the same label.
        for (size_t i = 0; i < m_fieldCount; ++i)
            clone->AddField(copy(m_fields[i]));
    }
    if (!merge && m_parent != nullptr && (flags & c_cloneWithoutParent) == 0)
    {
        dkObject* parent = m_parent->CloneAt(next, flags);
        clone->SetParent(parent);
        // A refused copy is linked to nothing, so no destructor would reach it later; it is ended
        // here, and its bytes stay part of the block.
        if (clone->m_parent != parent)
            parent->~dkObject();
    }
    return clone;
}

// Inherited fields are not touched: the links of a parent need a call on that parent.
void dkObject::Resolve(const dkDatabase& database)
{
    for (size_t i = 0; i < m_fieldCount; ++i)
        m_fields[i]->Resolve(database);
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
        for (size_t i = 0; i < m_fieldCount; ++i)
            m_fields[i]->SerialiseDictionaryData(s);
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
        // The first word is either ":" with the base or already the type of the first field. In
        // the second case the stream goes back to start, and the loop below reads the word again.
        s.Word(word);
        if (!word.empty() && word[0] == ':')
        {
            kswString base = word.substr(1);
            // A base that is found is the template itself, not a copy. When neither lookup finds
            // it, the word is still used up and the parent is left as it was.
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
    bool unknownSaid = false;
    while (!s.SkipComments().BlockEnded())
    {
        kswString type;
        s.Word(type);
        // Stops at a failed read, so that no field is made from a leftover word.
        if (!s.Good())
            break;
        dkData* field = dkDataObjectFactory::MakeData(type);
        if (field == nullptr)
        {
            // Each word up to the next field type is passed over; the first is said.
            if (!unknownSaid)
                kswReportFileFallback(
                    "data dictionaries", "dictionary", hrDirectory::FilePath(s.FileName()).c_str(),
                    kswFormatString("has a word that is no field type in \"%s\"", m_typeName.c_str()).c_str(),
                    "passed over");
            unknownSaid = true;
            continue;
        }
        // AddField sorts by the label, so the field has to be read first. It is added even if that
        // read failed, which leaves it owned by the object.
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
        // Base labels come before own labels in both directions, and only the outermost call opens
        // a block and carries the id. With merged, this object has no parent to ask and goes
        // through the base layouts itself.
        if (layout->base != nullptr)
        {
            if (m_parent != nullptr)
                m_parent->SerialiseDatabaseData(s, layout->base, false, false);
            else if (merged)
                SerialiseDatabaseData(s, layout->base, false, merged);
        }
        // The layout remembers where each label was last found, so this call changes it even when
        // writing. With own fields A and C and the layout order C, A, the first object finds C at
        // 1 and A at 0; the next one with an equal table hits both without a search.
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
                // A text line has an end to skip to; a binary value offers no such mark, so
                // reading stops here.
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
            // Reads byte by byte to take nothing of the next line; the Good test ends the loop
            // when no newline comes.
            do
            {
                s.SerialiseData(&c, 1);
            } while (s.Good() && c != '\n');
        }
    }
    if (topLevel)
        s.EndBlock();
}
