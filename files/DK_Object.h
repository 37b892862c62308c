#pragma once
// A data object: a type name, a 16-bit id, typed fields keyed by label and a parent whose fields it
// inherits. A dictionary holds one template object per declared type (its parent the base type's
// template, shared); a database instance is a clone of its template with a private copy of the whole
// chain. An object owns its fields and its parent chain.

#include "files/DK_Database.h"

#include "support/KSW_String.h"

#include <cstddef>
#include <new>

class dkData;
class dkDictionary;
class hrSerialiser;
class mlQuaternion;
class mlVector3D;

class dkObject
{
public:
    // Clone flags.
    static constexpr unsigned int c_cloneMerge = 1;          // base fields merged in, no parent
    static constexpr unsigned int c_cloneWithoutParent = 2;  // no parent and no inherited fields
    static constexpr unsigned int c_cloneDictionaryInfo = 4; // fields keep flag and hints
    // Longest parent chain SetParent accepts.
    static constexpr int c_maxChain = 100;

    dkObject() = default;
    // Deletes the parent chain, then the fields.
    ~dkObject();
    // A clone's block holds its fields and its parent chain too: deleting the clone gives back the
    // whole block.
    static void* operator new(size_t bytes) { return ::operator new(bytes); }
    static void operator delete(void* object) { ::operator delete(object); }
    dkObject(const dkObject&) = delete;
    dkObject& operator=(const dkObject&) = delete;

    const kswString& GetTypeName() const { return m_typeName; }
    void SetTypeName(const kswString& typeName) { m_typeName = typeName; }
    const unsigned short& GetId() const { return m_id; }
    void SetId(const unsigned short& id) { m_id = id; }
    dkObject* GetParent() const { return m_parent; }

    // Sets the parent (null clears it). A parent whose chain holds this object or more than 100
    // objects is refused without a message.
    void SetParent(dkObject* parent);

    // Whether the object's type, or any type up its parent chain, has this name.
    bool IsOfType(const kswString& name) const;

    // The field of the label, the object's own or the nearest inherited one; null when none.
    dkData* GetData(const kswString& label) const;
    // The object's own field of the label, or null.
    dkData* GetOwnData(const kswString& label) const;

    // Adds an own field holding the value: int makes an "Enum" field, float "Float", kswString
    // "String", mlVector3D "Point", mlQuaternion "Quaternion". False when the object already holds
    // a field of that label (inherited fields do not count).
    bool AddData(const kswString& label, const int& value);
    bool AddData(const kswString& label, const float& value);
    bool AddData(const kswString& label, const kswString& value);
    bool AddData(const kswString& label, const mlVector3D& value);
    bool AddData(const kswString& label, const mlQuaternion& value);

    // Takes the field as an own field under its label, deleting one it replaces.
    void AddField(dkData* field);
    // Own fields in ascending label order.
    int GetFieldCount() const { return static_cast<int>(m_fieldCount); }
    dkData* GetField(int index) const { return m_fields[index]; }

    // A new object (owned by the caller) with copies of the own fields, the id and the type name, and
    // by the flags a private copy of the parent chain (0), the chain's fields merged in (1) or
    // neither (2); 4 copies the fields' dictionary information.
    dkObject* Clone(unsigned int flags) const;

    // Turns the link ids of the own fields into objects of the database.
    void Resolve(const dkDatabase& database);

    // A type declaration of a dictionary: block ~TypeName, optional ":BaseType" word, then each
    // field's dictionary form. Reading finds the base among the dictionary's templates read so far,
    // then among all loaded dictionaries; field type words without factory are passed over.
    void SerialiseDictionaryData(hrSerialiser& s, dkDictionary* dictionary);

    // An instance of a database: with topLevel, block ~TypeName and "ObjectId:" id; then the layout's
    // base entry (read by the parent, or by this object when merged), then the layout's labels. A text
    // line of an undeclared label is skipped; in binary it is fatal ("[Marrow]
    // dkObject::SerialiseDatabaseData: Unable to recover ...").
    void SerialiseDatabaseData(hrSerialiser& s, dkDatabase::FileDictionaryObject* layout, bool topLevel,
                               bool merged);

private:
    // The position of the label among the own fields, or where it would go; found tells which.
    size_t Find(const kswString& label, bool& found) const;
    // The own field of the label, looked for first at the hint, which is then set to where it is.
    dkData* GetOwnData(const kswString& label, size_t& hint) const;
    // A new own field of the label, or null when the object holds that label.
    template <typename Field>
    Field* NewField(const kswString& label);

    // The bytes Clone takes by these flags: the clone, its parent chain and all their fields.
    size_t CloneBytes(unsigned int flags) const;
    // The clone built at next (16-aligned), next moved past it, its parent chain and their fields.
    dkObject* CloneAt(char*& next, unsigned int flags) const;
    // Room for the count of own field pointers.
    void Reserve(size_t count);
    // Inserts the field pointer at the position.
    void InsertAt(size_t at, dkData* field);

    dkObject* m_parent = nullptr;
    kswString m_typeName;
    unsigned short m_id = 0;
    // Own fields sorted by label, searched by halving. A clone holds the pointers and the fields in
    // the object's own block (m_fieldsInBlock); fields added later than that grow a separate array.
    dkData** m_fields = nullptr;
    size_t m_fieldCount = 0;
    size_t m_fieldCapacity = 0;
    bool m_fieldsInBlock = false;
    // Built inside another object's block (a clone's parent): ended in place, never deleted.
    bool m_inPlace = false;
};
