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

class dkEnumData : public dkData
{
public:
    dkEnumData() : dkData(Type_Enum) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataEnum(const int& value) override;
    int& GetDataEnum() override;
    // Text: the value by its hint name; fatal for a name the hint lacks.
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    int m_value = 0;
};

class dkLongData : public dkData
{
public:
    dkLongData() : dkData(Type_Long) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataLong(const int& value) override;
    int& GetDataLong() override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    int m_value = 0;
};

class dkFlagData : public dkData
{
public:
    dkFlagData() : dkData(Type_Flag) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataFlag(const unsigned int& value) override;
    unsigned int& GetDataFlag() override;
    // Text: the set bits by their hint names joined by ","; fatal when no part of the text names a bit.
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    unsigned int m_value = 0;
};

class dkFloatData : public dkData
{
public:
    dkFloatData() : dkData(Type_Float) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataFloat(const float& value) override;
    float& GetDataFloat() override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    float m_value = 0.0f;
};

class dkBoolData : public dkData
{
public:
    dkBoolData() : dkData(Type_Bool) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataBool(const bool& value) override;
    bool& GetDataBool() override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    bool m_value = false;
};

class dkStringData : public dkData
{
public:
    dkStringData() : dkData(Type_String) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataString(const kswString& value) override;
    const kswString& GetDataString() override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    kswString m_value;
};

class dkVectorData : public dkData
{
public:
    dkVectorData() : dkData(Type_Vector) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataVector(const mlVector3D& value) override;
    mlVector3D& GetDataVector() override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    mlVector3D m_value = mlVector3DZero;
};

class dkQuaternionData : public dkData
{
public:
    dkQuaternionData() : dkData(Type_Quaternion) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataQuaternion(const mlQuaternion& value) override;
    mlQuaternion& GetDataQuaternion() override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    mlQuaternion m_value = mlQuaternionIdentity;
};

// A reference to another object of the same database: the id is read from the file and turned into
// the object by Resolve once the whole database is read.
class dkLinkData : public dkData
{
public:
    static constexpr unsigned short c_noId = 65535;

    dkLinkData() : dkData(Type_Link) {}
    dkData* Clone(bool withDictionaryInformation) const override;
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
    dkData* Clone(bool withDictionaryInformation) const override;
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

class dkFloatArrayData : public dkData
{
public:
    dkFloatArrayData() : dkData(Type_FloatArray) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataFloatN(int index, const float& value) override;
    float GetDataFloatN(int index) override;
    void InsertDataFloatN(int index, const float& value) override;
    int GetDataCountN() override;
    void RemoveDataN(int index) override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    std::vector<float> m_values;
};

class dkLinkArrayData : public dkData
{
public:
    struct Link
    {
        dkObject* object;
        unsigned short id;
    };

    dkLinkArrayData() : dkData(Type_LinkArray) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataLinkN(int index, dkObject* object) override;
    dkObject* GetDataLinkN(int index) override;
    void InsertDataLinkN(int index, dkObject* object) override;
    int GetDataCountN() override;
    void RemoveDataN(int index) override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;
    // Every record's object becomes the object of its id, default or not.
    void Resolve(const dkDatabase& database) override;

    unsigned short GetId(int index) const { return m_links[static_cast<size_t>(index)].id; }

private:
    std::vector<Link> m_links;
};

class dkBoolArrayData : public dkData
{
public:
    dkBoolArrayData() : dkData(Type_BoolArray) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataBoolN(int index, const bool& value) override;
    bool GetDataBoolN(int index) override;
    void InsertDataBoolN(int index, const bool& value) override;
    int GetDataCountN() override;
    void RemoveDataN(int index) override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    std::vector<bool> m_values;
};

class dkVectorArrayData : public dkData
{
public:
    dkVectorArrayData() : dkData(Type_VectorArray) {}
    dkData* Clone(bool withDictionaryInformation) const override;
    void SetDataVectorN(int index, const mlVector3D& value) override;
    mlVector3D GetDataVectorN(int index) override;
    void InsertDataVectorN(int index, const mlVector3D& value) override;
    int GetDataCountN() override;
    void RemoveDataN(int index) override;
    void SerialiseDictionaryData(hrSerialiser& s) override;
    void SerialiseDatabaseData(hrSerialiser& s) override;

private:
    std::vector<mlVector3D> m_values;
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
