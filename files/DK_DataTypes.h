#pragma once
// The fourteen field types and their factories, registered under their type names in this order:
//
//   type name     class               code  value                          initial
//   "Enum"        dkEnumData          0     int (number of a hint name)    0
//   "Integer"     dkLongData          1     int                            0
//   "Flag"        dkFlagData          2     unsigned bit set (hint names)  0
//   "Float"       dkFloatData         3     float                          0
//   "Bool"        dkBoolData          4     bool                           false
//   "String"      dkStringData        5     kswString                      ""
//   "Point"       dkVectorData        6     mlVector3D                     zero
//   "Quaternion"  dkQuaternionData    7     mlQuaternion                   identity
//   "Link"        dkLinkData          8     object and 16-bit id           null, 65535
//   "Spline"      dkSplineData        9     timed object keys, text, floats empty
//   "FloatArray"  dkFloatArrayData    10    floats                         empty
//   "LinkArray"   dkLinkArrayData     11    object and id records          empty
//   "BoolArray"   dkBoolArrayData     12    bools                          empty
//   "VectorArray" dkVectorArrayData   13    mlVector3D                     empty
//
// Values of the two forms (binary: raw little-endian; text: tokens and quoted strings):
//   dictionary default: Enum/Flag binary int/unsigned, text the hint names ("A,B" for flags);
//     Integer int; Float float; Bool bool; String string; Point x y z; Quaternion w x y z;
//     Link nothing; Spline its text; arrays an int count written 0 and ignored (arrays start empty).
//   database value (only when not default): Enum/Integer int; Flag unsigned; Float; Bool; String;
//     Point x y z; Quaternion w x y z; Link uint16 id; Spline int32 key count, per key float time and
//     uint16 id (written in ascending time), its text, int32 float count and the floats;
//     FloatArray/BoolArray int32 count and the values; LinkArray int32 count and uint16 ids;
//     VectorArray int32 count and x y z per element.

#include "files/DK_Data.h"
#include "files/DK_DataFactory.h"

#include <vector>

// A field of one value: a set that changes the value clears the default flag, a get sets the read
// flag; the database form holds the value only when it is not the default.
template <class Field, typename T>
class dkValueData : public dkData
{
public:
    // The value and the default flag, besides what CloneData copies.
    dkData* CloneAt(void* memory, bool withDictionaryInformation) const override;
    size_t GetCloneBytes() const override { return sizeof(Field); }
    // The value, then the hints.
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

protected:
    dkValueData(int typeCode, const T& initial) : dkData(typeCode), m_value(initial) {}
    void Store(const T& value);
    T& Fetch()
    {
        m_read = true;
        return m_value;
    }

    T m_value;
};

class dkEnumData : public dkValueData<dkEnumData, int>
{
public:
    dkEnumData() : dkValueData(Type_Enum, 0) {}
    void SetDataEnum(const int& value) override { Store(value); }
    int& GetDataEnum() override { return Fetch(); }
    // Text: the value by its hint name; fatal for a name the hint lacks.
    void SerialiseDictionaryData(hrSerialiser& s) override;
};

class dkLongData : public dkValueData<dkLongData, int>
{
public:
    dkLongData() : dkValueData(Type_Long, 0) {}
    void SetDataLong(const int& value) override { Store(value); }
    int& GetDataLong() override { return Fetch(); }
};

class dkFlagData : public dkValueData<dkFlagData, unsigned int>
{
public:
    dkFlagData() : dkValueData(Type_Flag, 0) {}
    void SetDataFlag(const unsigned int& value) override { Store(value); }
    unsigned int& GetDataFlag() override { return Fetch(); }
    // Text: the set bits by their hint names joined by ","; fatal when no part of the text names a bit.
    void SerialiseDictionaryData(hrSerialiser& s) override;
};

class dkFloatData : public dkValueData<dkFloatData, float>
{
public:
    dkFloatData() : dkValueData(Type_Float, 0.0f) {}
    void SetDataFloat(const float& value) override { Store(value); }
    float& GetDataFloat() override { return Fetch(); }
};

class dkBoolData : public dkValueData<dkBoolData, bool>
{
public:
    dkBoolData() : dkValueData(Type_Bool, false) {}
    void SetDataBool(const bool& value) override { Store(value); }
    bool& GetDataBool() override { return Fetch(); }
};

class dkStringData : public dkValueData<dkStringData, kswString>
{
public:
    dkStringData() : dkValueData(Type_String, kswString()) {}
    void SetDataString(const kswString& value) override { Store(value); }
    const kswString& GetDataString() override { return Fetch(); }
};

class dkVectorData : public dkValueData<dkVectorData, mlVector3D>
{
public:
    dkVectorData() : dkValueData(Type_Vector, mlVector3DZero) {}
    // Sets x, y and z only.
    void SetDataVector(const mlVector3D& value) override { Store(value); }
    mlVector3D& GetDataVector() override { return Fetch(); }
};

class dkQuaternionData : public dkValueData<dkQuaternionData, mlQuaternion>
{
public:
    dkQuaternionData() : dkValueData(Type_Quaternion, mlQuaternionIdentity) {}
    void SetDataQuaternion(const mlQuaternion& value) override { Store(value); }
    mlQuaternion& GetDataQuaternion() override { return Fetch(); }
};

// A reference to another object of the same database: the id is read from the file and turned into
// the object by Resolve once the whole database is read.
class dkLinkData : public dkData
{
public:
    static constexpr unsigned short c_noId = 65535;

    dkLinkData() : dkData(Type_Link) {}
    dkData* CloneAt(void* memory, bool withDictionaryInformation) const override;
    size_t GetCloneBytes() const override { return sizeof(dkLinkData); }
    void SetDataLink(const dkObject* object) override;
    dkObject* GetDataLink() override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;
    // Only a link that is not default: the object of the stored id (null when none has it).
    void Resolve(const dkDatabase& database) override;

    unsigned short GetId() const { return m_id; }

private:
    dkObject* m_object = nullptr;
    unsigned short m_id = c_noId;
};

// Keys of a time and an object (kept in the order added or read), a text and a list of floats.
class dkSplineData : public dkData
{
public:
    struct Key
    {
        float time;
        dkObject* object;
        unsigned short id;
    };

    dkSplineData() : dkData(Type_Spline) {}
    // Keys (time and object) and the text; the float list is not copied.
    dkData* CloneAt(void* memory, bool withDictionaryInformation) const override;
    size_t GetCloneBytes() const override { return sizeof(dkSplineData); }
    void SetDataN(int index, dkObject* object) override;
    void GetDataN(int index, dkObject** object) override;
    void GetDataCount(int& count) override;
    void RemoveDataN(int index) override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;
    // Every key's object becomes the object of its id.
    void Resolve(const dkDatabase& database) override;

    // Reads key index's time and object and sets the read flag.
    virtual void GetDataN(int index, float& time, dkObject** object);
    // Appends a key; clears the default flag.
    virtual void AddData(float time, dkObject* object);
    // Removes every key of that time, or of that object; clears the default flag.
    virtual void RemoveData(float time);
    virtual void RemoveData(dkObject* object);

    const Key& GetKey(int index) const { return m_keys[static_cast<size_t>(index)]; }
    const kswString& GetText() const { return m_text; }
    void SetText(const kswString& text) { m_text = text; }
    int GetParameterCount() const { return static_cast<int>(m_parameters.size()); }
    float GetParameter(int index) const { return m_parameters[static_cast<size_t>(index)]; }

private:
    std::vector<Key> m_keys;
    kswString m_text;
    std::vector<float> m_parameters;
};

// A field of a list of elements, starting empty. Inserts and removals clear the default flag, sets
// do not; the database form is an int32 count and the elements, and a file's elements replace the
// template's. Kept is what one element holds (a link keeps its id as well).
template <class Field, typename T, typename Kept = T>
class dkArrayData : public dkData
{
public:
    // The elements and the default flag, besides what CloneData copies.
    dkData* CloneAt(void* memory, bool withDictionaryInformation) const override;
    size_t GetCloneBytes() const override { return sizeof(Field); }
    int GetDataCountN() override { return static_cast<int>(m_values.size()); }
    void RemoveDataN(int index) override;
    // The dictionary form: a count, written 0 and ignored when read.
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

protected:
    explicit dkArrayData(int typeCode) : dkData(typeCode) {}
    void SetN(int index, const T& value);
    T GetN(int index);
    void InsertN(int index, const T& value);
    void InsertKept(int index, const Kept& kept);

    std::vector<Kept> m_values;
};

class dkFloatArrayData : public dkArrayData<dkFloatArrayData, float>
{
public:
    dkFloatArrayData() : dkArrayData(Type_FloatArray) {}
    void SetDataFloatN(int index, const float& value) override { SetN(index, value); }
    float GetDataFloatN(int index) override { return GetN(index); }
    void InsertDataFloatN(int index, const float& value) override { InsertN(index, value); }
};

// One element of a link array: the object, and the id it is known by until Resolve.
struct dkLinkRecord
{
    dkObject* object;
    unsigned short id;
};

class dkLinkArrayData : public dkArrayData<dkLinkArrayData, dkObject*, dkLinkRecord>
{
public:
    using Link = dkLinkRecord;

    dkLinkArrayData() : dkArrayData(Type_LinkArray) {}
    void SetDataLinkN(int index, dkObject* object) override { SetN(index, object); }
    dkObject* GetDataLinkN(int index) override { return GetN(index); }
    void InsertDataLinkN(int index, dkObject* object) override { InsertN(index, object); }
    // Every record's object becomes the object of its id, default or not.
    void Resolve(const dkDatabase& database) override;

    unsigned short GetId(int index) const { return m_values[static_cast<size_t>(index)].id; }
};

class dkBoolArrayData : public dkArrayData<dkBoolArrayData, bool>
{
public:
    dkBoolArrayData() : dkArrayData(Type_BoolArray) {}
    void SetDataBoolN(int index, const bool& value) override { SetN(index, value); }
    bool GetDataBoolN(int index) override { return GetN(index); }
    void InsertDataBoolN(int index, const bool& value) override { InsertN(index, value); }
};

class dkVectorArrayData : public dkArrayData<dkVectorArrayData, mlVector3D>
{
public:
    dkVectorArrayData() : dkArrayData(Type_VectorArray) {}
    void SetDataVectorN(int index, const mlVector3D& value) override { SetN(index, value); }
    mlVector3D GetDataVectorN(int index) override { return GetN(index); }
    void InsertDataVectorN(int index, const mlVector3D& value) override { InsertN(index, value); }
};

// One factory class per field type; each registers one static instance, s_registerMe.
template <class Field>
class dkFieldFactory : public dkDataObjectFactory
{
public:
    explicit dkFieldFactory(const kswString& name) : dkDataObjectFactory(name) {}
    dkData* MakeObject() const override { return new Field; }
};

#define DK_FIELD_FACTORY(Factory, Field)                                                                     \
    class Factory : public dkFieldFactory<Field>                                                             \
    {                                                                                                        \
    public:                                                                                                  \
        using dkFieldFactory<Field>::dkFieldFactory;                                                         \
        static Factory s_registerMe;                                                                         \
    }

DK_FIELD_FACTORY(dkEnumDataFactory, dkEnumData);
DK_FIELD_FACTORY(dkLongDataFactory, dkLongData);
DK_FIELD_FACTORY(dkFlagDataFactory, dkFlagData);
DK_FIELD_FACTORY(dkFloatDataFactory, dkFloatData);
DK_FIELD_FACTORY(dkBoolDataFactory, dkBoolData);
DK_FIELD_FACTORY(dkStringDataFactory, dkStringData);
DK_FIELD_FACTORY(dkVectorDataFactory, dkVectorData);
DK_FIELD_FACTORY(dkQuaternionDataFactory, dkQuaternionData);
DK_FIELD_FACTORY(dkLinkDataFactory, dkLinkData);
DK_FIELD_FACTORY(dkSplineDataFactory, dkSplineData);
DK_FIELD_FACTORY(dkFloatArrayDataFactory, dkFloatArrayData);
DK_FIELD_FACTORY(dkLinkArrayDataFactory, dkLinkArrayData);
DK_FIELD_FACTORY(dkBoolArrayDataFactory, dkBoolArrayData);
DK_FIELD_FACTORY(dkVectorArrayDataFactory, dkVectorArrayData);

#undef DK_FIELD_FACTORY
