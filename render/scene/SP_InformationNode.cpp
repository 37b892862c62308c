/*
 * Moves named settings between three maps and a serialiser, where one template does the work for
 * integers, strings and booleans. The stream's direction decides whether a block is parsed into
 * the map or listed from it, and the SerialiseValue overloads choose the stream call for the value
 * type. Version, blocks and the base node's record follow one fixed order in both directions, so a
 * change to the order needs a new version. The maps live in a record that the node allocates and
 * deletes itself.
 */
#include "render/scene/SP_InformationNode.h"

#include "render/device/SP_SerialiseVersion.h"

#include "files/HR_Serialiser.h"

namespace
{

constexpr int c_informationNodeVersion = 2;

void SerialiseValue(hrSerialiser& s, int32_t& value)
{
    s.Serialise(value);
}

void SerialiseValue(hrSerialiser& s, kswString& value)
{
    s.StringData(value);
}

void SerialiseValue(hrSerialiser& s, bool& value)
{
    s.Serialise(value);
}

template <typename Map>
void SerialiseDictionary(hrSerialiser& s, const char* blockName, Map& map)
{
    s.BeginBlock(blockName);
    if (s.Input())
    {
        // A failed stream reports the block ended, so the loop always stops.
        while (s.Good() && !s.BlockEnded())
        {
            kswString key;
            // The braces give integers 0 and booleans false, so a failed read leaves no
            // indeterminate value.
            typename Map::mapped_type value{};
            s.StringData(key);
            SerialiseValue(s, value);
            s.TextNewLine();
            // An entry cut short by a stream error is dropped here, before a half-read key or
            // value can enter the map.
            if (!s.Good())
                break;
            map[key] = value;
        }
    }
    else
    {
        for (auto& [key, value] : map)
        {
            // Map keys are const, but StringData also serves reading and needs a string it may
            // change, hence the copy.
            kswString name = key;
            s.StringData(name);
            SerialiseValue(s, value);
            s.TextNewLine();
        }
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
}

} // namespace

void spSerialiseDictionary(hrSerialiser& s, const char* blockName, spInformationNode::IntegerDictionary& map)
{
    SerialiseDictionary(s, blockName, map);
}

void spSerialiseDictionary(hrSerialiser& s, const char* blockName, spInformationNode::StringDictionary& map)
{
    SerialiseDictionary(s, blockName, map);
}

void spSerialiseDictionary(hrSerialiser& s, const char* blockName, spInformationNode::BooleanDictionary& map)
{
    SerialiseDictionary(s, blockName, map);
}

spInformationNode::spInformationNode() : m_dictionaries(new Dictionaries)
{
    m_dictionaries->m_integerCursor = m_dictionaries->m_integers.end();
    m_dictionaries->m_stringCursor = m_dictionaries->m_strings.end();
    m_dictionaries->m_booleanCursor = m_dictionaries->m_booleans.end();
}

spInformationNode::~spInformationNode()
{
    delete m_dictionaries;
}

void spInformationNode::SerialiseData(hrSerialiser& s)
{
    int version = spSerialiseVersion(s, c_informationNodeVersion, spVersionCompatibility_AtMost);
    if (version >= 1)
    {
        spSerialiseDictionary(s, "IntegerDictionary", m_dictionaries->m_integers);
        spSerialiseDictionary(s, "StringDictionary", m_dictionaries->m_strings);
    }
    if (version >= 2)
        spSerialiseDictionary(s, "BooleanDictionary", m_dictionaries->m_booleans);
    // A text reader stops at a block's closing brace; the node's record starts on the next line.
    s.TextNewLine();
    spSceneNode::SerialiseData(s);
}

void spInformationNode::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    Dictionaries& copy = *static_cast<spInformationNode*>(destination)->m_dictionaries;
    copy.m_integers = m_dictionaries->m_integers;
    copy.m_strings = m_dictionaries->m_strings;
    copy.m_booleans = m_dictionaries->m_booleans;
    // The source's cursors point into the source's maps, so the copy's cursors are taken afresh
    // from its own maps, after the assignments that replace their entries.
    copy.m_integerCursor = copy.m_integers.begin();
    copy.m_stringCursor = copy.m_strings.begin();
    copy.m_booleanCursor = copy.m_booleans.begin();
}

kswString& spInformationNode::GetString(const kswString& key)
{
    // Map entries do not move, so the reference stays valid while other keys are added.
    return m_dictionaries->m_strings[key];
}

bool spInformationNode::GetBoolean(const kswString& key)
{
    return m_dictionaries->m_booleans[key];
}
