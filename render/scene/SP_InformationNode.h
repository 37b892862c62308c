#pragma once
// A node that attaches named settings to a place in a scene tree (class name "InformationNode"):
// three dictionaries from names to integers, strings and booleans. Level objects look up their
// parameters in them by name. Keys are compared as byte strings; a key may occur in several
// dictionaries with unrelated values.

#include "render/scene/SP_SceneNode.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <map>

class spInformationNode : public spSceneNode
{
    SP_DECLARE_TYPE(spInformationNode)

public:
    using IntegerDictionary = std::map<kswString, int32_t>;
    using StringDictionary = std::map<kswString, kswString>;
    using BooleanDictionary = std::map<kswString, bool>;

    // Three empty dictionaries.
    spInformationNode();
    ~spInformationNode() override;

    // Version 2, "IntegerDictionary", "StringDictionary", "BooleanDictionary" (not in version-1
    // data, which leaves the booleans as they were), then the node's record.
    void SerialiseData(hrSerialiser& s) override;
    // The node's data; the destination's dictionaries become copies of these, its cursors at their
    // first entries.
    void CloneData(spSceneNode* destination) const override;

    // The string under the key; an absent key is first added with an empty string.
    kswString& GetString(const kswString& key);
    // The bool under the key; an absent key is first added with false.
    bool GetBoolean(const kswString& key);

private:
    struct Dictionaries
    {
        IntegerDictionary m_integers;
        StringDictionary m_strings;
        BooleanDictionary m_booleans;
        IntegerDictionary::const_iterator m_integerCursor;
        StringDictionary::const_iterator m_stringCursor;
        BooleanDictionary::const_iterator m_booleanCursor;
    };

    Dictionaries* m_dictionaries;
};

// Reads or writes one dictionary as a block of the name: one line per entry, key then value, in key
// order. Reading stores each entry (a later line replaces an earlier one of the same key) and keeps
// the entries the block does not mention.
void spSerialiseDictionary(hrSerialiser& s, const char* blockName, spInformationNode::IntegerDictionary& map);
void spSerialiseDictionary(hrSerialiser& s, const char* blockName, spInformationNode::StringDictionary& map);
void spSerialiseDictionary(hrSerialiser& s, const char* blockName, spInformationNode::BooleanDictionary& map);
