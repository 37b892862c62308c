#pragma once
// A field of a data object: one labelled, typed value. The base class answers every typed operation
// with a fatal type mismatch naming the field's label; each of the fourteen field types
// (files/DK_DataTypes.h) overrides only the operations of its own type. Every field reads and writes
// itself in two forms through the serialiser: the dictionary form (type name, flag word, label,
// default value, hint) and the database form (the default flag, then the value only when it is not
// the default). The library's data errors (bad hints, unknown enumeration names, a binary database
// storing an undeclared field) are fatal under kswDamageIsFatal; otherwise they make the stream bad,
// and an included dictionary with another extension or a path holding ".." is not read.

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstddef>

class dkDatabase;
class dkHint;
class dkObject;
class hrSerialiser;

// What a dictionary declares about a field beyond its value: a flag word and the editing hint.
class dkDictionaryInfo
{
public:
    dkDictionaryInfo() = default;
    ~dkDictionaryInfo();
    dkDictionaryInfo(const dkDictionaryInfo&) = delete;
    dkDictionaryInfo& operator=(const dkDictionaryInfo&) = delete;

    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }
    // The hint, made empty on first use; owned.
    dkHint* GetHints();
    bool HasHints() const { return m_hints != nullptr; }
    // Replaces the hint (deleting the old one) with one the info then owns.
    void SetHints(dkHint* hints);

private:
    bool m_flag = false;
    dkHint* m_hints = nullptr;
};

class dkData
{
public:
    // The field types; the code is also the index of the type name.
    enum Type
    {
        Type_Enum = 0,
        Type_Long = 1,
        Type_Flag = 2,
        Type_Float = 3,
        Type_Bool = 4,
        Type_String = 5,
        Type_Vector = 6,
        Type_Quaternion = 7,
        Type_Link = 8,
        Type_Spline = 9,
        Type_FloatArray = 10,
        Type_LinkArray = 11,
        Type_BoolArray = 12,
        Type_VectorArray = 13,
        Type_None = 14,
    };
    static constexpr int c_typeCount = 14;

    // The type name of a code ("Enum", "Integer", ..., "VectorArray"); "" for any other code.
    static const char* TypeName(int typeCode);

    virtual ~dkData();
    dkData(const dkData&) = delete;
    dkData& operator=(const dkData&) = delete;

    // A new field of the same type and value (and, when asked, dictionary information); caller owns it.
    dkData* Clone(bool withDictionaryInformation) const
    {
        return CloneAt(nullptr, withDictionaryInformation);
    }
    // As Clone, built in memory of GetCloneBytes() bytes aligned to 16 when memory is not null (an
    // object's block holding its fields): such a clone is given back with Destroy, never deleted.
    virtual dkData* CloneAt(void* memory, bool withDictionaryInformation) const = 0;
    // The bytes a clone of this field takes.
    virtual size_t GetCloneBytes() const = 0;
    // Deletes a field made by new, or ends the life of one built in place; null does nothing.
    static void Destroy(dkData* field)
    {
        if (field == nullptr)
            return;
        if (field->m_inPlace)
            field->~dkData();
        else
            delete field;
    }

    // Typed scalar access. A setter clears the default flag when the value changes; a getter sets
    // the read flag and returns the stored value. Fatal on a field of another type.
    virtual void SetDataEnum(const int& value);
    virtual void SetDataLong(const int& value);
    virtual void SetDataFlag(const unsigned int& value);
    virtual void SetDataFloat(const float& value);
    virtual void SetDataBool(const bool& value);
    virtual void SetDataString(const kswString& value);
    virtual void SetDataVector(const mlVector3D& value);
    virtual void SetDataQuaternion(const mlQuaternion& value);
    // Stores the object and its id and clears the default flag; null marks the link default again.
    virtual void SetDataLink(const dkObject* object);
    virtual int& GetDataEnum();
    virtual int& GetDataLong();
    virtual unsigned int& GetDataFlag();
    virtual float& GetDataFloat();
    virtual bool& GetDataBool();
    virtual const kswString& GetDataString();
    virtual mlVector3D& GetDataVector();
    virtual mlQuaternion& GetDataQuaternion();
    // The linked object; null when empty or unresolved.
    virtual dkObject* GetDataLink();

    // Spline keys: replaces key index's object; reads key index's object; the key count.
    virtual void SetDataN(int index, dkObject* object);
    virtual void GetDataN(int index, dkObject** object);
    virtual void GetDataCount(int& count);

    // Arrays. Insert before index (0 to count), replace element index, read element index. The
    // caller keeps indices in range. Inserts and removals clear the default flag; replacing does not.
    virtual void SetDataFloatN(int index, const float& value);
    virtual float GetDataFloatN(int index);
    virtual void InsertDataFloatN(int index, const float& value);
    virtual void SetDataLinkN(int index, dkObject* object);
    virtual dkObject* GetDataLinkN(int index);
    virtual void InsertDataLinkN(int index, dkObject* object);
    virtual void SetDataBoolN(int index, const bool& value);
    virtual bool GetDataBoolN(int index);
    virtual void InsertDataBoolN(int index, const bool& value);
    virtual void SetDataVectorN(int index, const mlVector3D& value);
    virtual mlVector3D GetDataVectorN(int index);
    virtual void InsertDataVectorN(int index, const mlVector3D& value);
    virtual int GetDataCountN();
    // Removes element (or spline key) index.
    virtual void RemoveDataN(int index);

    // The dictionary form. This part writes the type name and reads or writes the flag word and the
    // label; each type then adds its default value, the hint and the line end.
    virtual void SerialiseDictionaryData(hrSerialiser& s);
    // The database form. This part reads or writes the default flag ("Default"/"NotDefault" in
    // text); each type then adds its value when the flag is false, and the line end.
    virtual void SerialiseDatabaseData(hrSerialiser& s);
    // Turns stored link ids into objects of the database; nothing for types without links.
    virtual void Resolve(const dkDatabase& database);
    // Whether the type keeps links for Resolve: "Link", "Spline" and "LinkArray".
    bool HoldsLinks() const
    {
        return m_typeCode == Type_Link || m_typeCode == Type_Spline || m_typeCode == Type_LinkArray;
    }
    // Copies the label, the read and default flags and, when asked, the dictionary information.
    virtual void CloneData(dkData& target, bool withDictionaryInformation) const;

    const kswString& GetLabel() const { return m_label; }
    void SetLabel(kswString label) { m_label = std::move(label); }
    int GetTypeCode() const { return m_typeCode; }
    const char* GetTypeName() const { return TypeName(m_typeCode); }
    bool GetReadFlag() const { return m_read; }
    void SetReadFlag(bool read) { m_read = read; }
    // True while the value is the dictionary's default; a database stores only other values.
    bool IsDefault() const { return m_default; }
    void SetDefault(bool isDefault) { m_default = isDefault; }
    // Null until the field is read from a dictionary or MakeDictionaryInfo is called.
    dkDictionaryInfo* GetDictionaryInfo() const { return m_info; }
    dkDictionaryInfo* MakeDictionaryInfo();

protected:
    explicit dkData(int typeCode) : m_typeCode(typeCode) {}

    // Dictionary form, after the value: the hint of the text form (made empty when missing), which
    // it returns; null in the binary form, which stores none.
    dkHint* SerialiseHints(hrSerialiser& s);

    kswString m_label;
    bool m_read = true;
    bool m_default = true;
    dkDictionaryInfo* m_info = nullptr;
    int m_typeCode;
    // Built in memory the field does not own (CloneAt).
    bool m_inPlace = false;
};
