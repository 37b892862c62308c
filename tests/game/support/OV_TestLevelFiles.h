#pragma once
// Files of a small test-made sub-level: the creature dictionary as text (a "Creature" type that
// carries "Generate", a plain "Marker" type and the two pick-up templates, which carry no "Generate"
// until the pick-up classes exist), placement databases over it, binary scene files of node trees
// and the level details text.

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNode.h"

#include <string>
#include <vector>

namespace ovTest
{

// The files of the player's bolt on the disc (WEAPONS/QUINBOLT/), which every level starts.
inline constexpr const char* c_boltFiles[] = {"QUINBOLT.TXT", "FLARE_BOLT.ZIP", "FLARE_BOLT.BTF", "BOLT_STREAK.BTF",
                                              "DUST_SPRITE.BTF"};
// The prototype files of the first character's other weapons with managers, under WEAPONS/ on the disc,
// which every level with a player starts too.
inline constexpr const char* c_quinWeaponFiles[] = {"QUINSPREAD/QUINSPREAD.TXT", "QUINZIDODER/QUINZIDODER.TXT"};
// The files of the player's grenades and smart bomb on the disc, which every level starts: each a path
// under WEAPONS/.
inline constexpr const char* c_grenadeAndBombFiles[] = {
    "QUINAREAEFFECT/QUINAREAEFFECT.TXT", "QUINAREAEFFECT/AREAEFFECT_BALL.ZIP", "QUINAREAEFFECT/AREA_EFF_BALL.BTF",
    "QUINAREAEFFECT/AREA_EFF_CNTRE.BTF", "QUINAREAEFFECT/AREAEFFECT_CORONA.BTF", "QUINAREAEFFECT/PARTICLE_AREA1.BTF",
    "GENERICGFX/GENERICCAUSTIC.BTF",     "QUINSMARTBOMB/QUINSMARTBOMB.TXT"};

inline std::string CreatureDictionaryText()
{
    return "3521\n"
           "~IncludedFiles\n{\n}\n"
           "~Dictionary\n{\n"
           "\t~Marker\n\t{\n"
           "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
           "\t}\n"
           "\t~Creature\n\t{\n"
           "\t\t:Marker\n"
           "\t\tBool \"False\" \"Generate\" false \"\"\n"
           "\t\tString \"False\" \"ScriptClassName\" \"\" \"\"\n"
           "\t}\n"
           "\t~WeaponPickupImpl\n\t{\n\t\t:Marker\n\t}\n"
           "\t~HealthPickupImpl\n\t{\n\t\t:Marker\n\t}\n"
           "}\n";
}

// One placed object: a creature of the script class (generate: its flag) or, with an empty class, a
// marker.
struct Placement
{
    int id;
    std::string scriptClass;
    bool generate;
};

inline std::string CreatureDatabaseText(const std::vector<Placement>& placements,
                                        const std::string& dictionary = "creature.tmd")
{
    std::string text = "3505\n~IncludedFiles\n{\n\t\"" + dictionary +
                       "\"\n}\n"
                       "~FileDictionary\n{\n"
                       "\t~Marker\n\t{\n\t\t\"Position\"\n\t}\n"
                       "\t~Creature\n\t{\n\t\t\":Marker\"\n\t\t\"Generate\"\n\t\t\"ScriptClassName\"\n\t}\n"
                       "}\n~Instances\n{\n";
    for (const Placement& p : placements)
    {
        const std::string id = std::to_string(p.id);
        if (p.scriptClass.empty())
        {
            text += "\t~Marker\n\t{\n\t\tObjectId:       " + id + "\n\t\tNotDefault 1 2 3\n\t}\n";
            continue;
        }
        text += "\t~Creature\n\t{\n\t\tObjectId:       " + id + "\n\t\tNotDefault " + id +
                " 0 0\n\t\tNotDefault " + (p.generate ? "true" : "false") + "\n\t\tNotDefault \"" +
                p.scriptClass + "\"\n\t}\n";
    }
    return text + "}\n";
}

// A placement type of its own fields over "Creature": each field as its dictionary kind ("Bool",
// "Integer", "Float", "String", "Point", "Link", "LinkArray"), name and default text (none for a link).
struct PlacementField
{
    std::string kind;
    std::string name;
    std::string defaultText;
};
struct PlacementType
{
    std::string name;
    std::vector<PlacementField> fields;
};
// One object of such a type (or of "Marker", which carries only its place): its script class, its
// "Generate" and the text of the fields it sets ("\"ss\"", "true", "2 5 6" for two links); the others
// keep their defaults.
struct TypedPlacement
{
    int id;
    std::string type;
    std::string scriptClass;
    bool generate;
    std::vector<std::pair<std::string, std::string>> values;
    std::string position = "0 0 0";
};

// The dictionary: "Marker" (place and turn), "Creature" over it, the pick-up templates, then the types.
inline std::string TypedDictionaryText(const std::vector<PlacementType>& types)
{
    std::string text = "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n";
    text += "\t~Marker\n\t{\n\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n";
    text += "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n\t}\n";
    text += "\t~Creature\n\t{\n\t\t:Marker\n\t\tBool \"False\" \"Generate\" false \"\"\n";
    text += "\t\tString \"False\" \"ScriptClassName\" \"\" \"\"\n\t}\n";
    text += "\t~WeaponPickupImpl\n\t{\n\t\t:Marker\n\t}\n\t~HealthPickupImpl\n\t{\n\t\t:Marker\n\t}\n";
    for (const PlacementType& type : types)
    {
        text += "\t~";
        text += type.name;
        text += "\n\t{\n\t\t:Creature\n";
        for (const PlacementField& field : type.fields)
        {
            text += "\t\t";
            text += field.kind;
            text += " \"False\" \"";
            text += field.name;
            text += "\" ";
            if (!field.defaultText.empty())
            {
                text += field.defaultText;
                text += " ";
            }
            text += "\"\"\n";
        }
        text += "\t}\n";
    }
    return text + "}\n";
}

// The placement database of the objects over TypedDictionaryText of the same types.
inline std::string TypedDatabaseText(const std::vector<PlacementType>& types, const std::vector<TypedPlacement>& objects)
{
    std::string text = "3505\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n";
    text += "\t~Marker\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t}\n";
    text += "\t~Creature\n\t{\n\t\t\":Marker\"\n\t\t\"Generate\"\n\t\t\"ScriptClassName\"\n\t}\n";
    for (const PlacementType& type : types)
    {
        text += "\t~";
        text += type.name;
        text += "\n\t{\n\t\t\":Creature\"\n";
        for (const PlacementField& field : type.fields)
        {
            text += "\t\t\"";
            text += field.name;
            text += "\"\n";
        }
        text += "\t}\n";
    }
    text += "}\n~Instances\n{\n";
    for (const TypedPlacement& object : objects)
    {
        text += "\t~";
        text += object.type;
        text += "\n\t{\n\t\tObjectId:       ";
        text += std::to_string(object.id);
        text += "\n\t\tNotDefault ";
        text += object.position;
        text += "\n\t\tDefault\n";
        if (object.type == "Marker")
        {
            text += "\t}\n";
            continue;
        }
        text += "\t\tNotDefault ";
        text += object.generate ? "true" : "false";
        text += "\n\t\tNotDefault \"";
        text += object.scriptClass;
        text += "\"\n";
        for (const PlacementType& type : types)
        {
            if (type.name != object.type)
                continue;
            for (const PlacementField& field : type.fields)
            {
                const std::string* value = nullptr;
                for (const auto& [name, given] : object.values)
                    if (name == field.name)
                        value = &given;
                text += "\t\t";
                if (value != nullptr)
                {
                    text += "NotDefault ";
                    text += *value;
                }
                else
                    text += "Default";
                text += "\n";
            }
        }
        text += "\t}\n";
    }
    return text + "}\n";
}

// One command node of a test-made graph: its place, action option (c_noOption: the object has no such
// field), repeat count, the IDs it links to (0: a link to nothing) and its forced next node (0: none).
struct CommandNodePlacement
{
    static constexpr int c_noOption = -1000;
    int id;
    float x;
    float y;
    int option;
    int repeat;
    std::vector<int> links;
    int next = 0;
};

// The creature dictionary with the pick-up templates and the command-node types: "CommandNode" with
// every field and "BareNode" without "ActionOption".
inline std::string CommandNodeDictionaryText()
{
    const char* const nodeFields = "\t\tBool \"False\" \"AutoLinkOut\" true \"\"\n"
                                   "\t\tInteger \"False\" \"RepeatCount\" 1 \"\"\n"
                                   "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n"
                                   "\t\tLink \"False\" \"NextCommand\" \"\"\n"
                                   "\t\tBoolArray \"False\" \"RequiresPathfinding\" 0 \"\"\n";
    std::string types = "\t~CommandNode\n\t{\n\t\t:Marker\n";
    types += nodeFields;
    types += "\t\tInteger \"False\" \"ActionOption\" 1 \"\"\n\t}\n\t~BareNode\n\t{\n\t\t:Marker\n";
    types += nodeFields;
    types += "\t}\n";
    std::string text = CreatureDictionaryText();
    text.insert(text.rfind('}'), types);
    return text;
}

// A placement database of the nodes over CommandNodeDictionaryText, every link flagged for path-finding.
// Built by appending piece by piece: g++ misreads long chains of string additions as overlapping copies.
inline std::string CommandNodeDatabaseText(const std::vector<CommandNodePlacement>& nodes)
{
    const char* const fields = "\t\t\"AutoLinkOut\"\n\t\t\"RepeatCount\"\n\t\t\"Links\"\n\t\t\"NextCommand\"\n"
                               "\t\t\"RequiresPathfinding\"\n";
    std::string text = "3505\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n";
    text += "\t~Marker\n\t{\n\t\t\"Position\"\n\t}\n\t~CommandNode\n\t{\n\t\t\":Marker\"\n";
    text += fields;
    text += "\t\t\"ActionOption\"\n\t}\n\t~BareNode\n\t{\n\t\t\":Marker\"\n";
    text += fields;
    text += "\t}\n}\n~Instances\n{\n";
    for (const CommandNodePlacement& n : nodes)
    {
        const bool bare = n.option == CommandNodePlacement::c_noOption;
        text += bare ? "\t~BareNode\n\t{\n" : "\t~CommandNode\n\t{\n";
        text += "\t\tObjectId:       ";
        text += std::to_string(n.id);
        text += "\n\t\tNotDefault ";
        text += std::to_string(n.x);
        text += " ";
        text += std::to_string(n.y);
        text += " 0\n\t\tDefault\n\t\tNotDefault ";
        text += std::to_string(n.repeat);
        text += "\n\t\tNotDefault ";
        text += std::to_string(n.links.size());
        for (int link : n.links)
        {
            text += " ";
            text += std::to_string(link);
        }
        text += "\n\t\t";
        if (n.next != 0)
        {
            text += "NotDefault ";
            text += std::to_string(n.next);
        }
        else
            text += "Default";
        text += "\n\t\tNotDefault ";
        text += std::to_string(n.links.size());
        for (size_t i = 0; i < n.links.size(); ++i)
            text += " true";
        text += "\n";
        if (!bare)
        {
            text += "\t\tNotDefault ";
            text += std::to_string(n.option);
            text += "\n";
        }
        text += "\t}\n";
    }
    text += "}\n";
    return text;
}

// A node of the factory's class, named, last child of the parent when there is one.
template <typename Node = spSceneNode>
Node* MakeNode(const char* name, spSceneNode* parent = nullptr)
{
    auto* node = new Node;
    node->SetName(name);
    if (parent != nullptr)
        node->SetParent(parent, spSceneNode::c_last);
    return node;
}

// The tree as a binary scene file; empty when it did not fit.
inline std::string SceneFileBytes(spSceneNode& root, int capacity = 1 << 20)
{
    std::string buffer(static_cast<size_t>(capacity), '\0');
    hrBinaryMemoryOutputStream stream(buffer.data(), capacity);
    {
        hrSerialiser s(&stream);
        root.Serialise(s);
    }
    if (!stream.Good())
        return std::string();
    buffer.resize(static_cast<size_t>(stream.Tell()));
    return buffer;
}

// A details file: the settings as (name, distance) and the domain's name.
inline std::string LevelDetailsText(const std::vector<std::pair<std::string, float>>& settings,
                                    const std::string& domain)
{
    std::string text = "Version           3\n~LODSetting\n{\n";
    for (const auto& [name, distance] : settings)
        text += "\t\"" + name + "\" " + std::to_string(distance) + "\n";
    return text + "}\n~SplineNames\n{\n}\n~DynamicLighting\n{\n\tDomain            \"" + domain + "\"\n}\n";
}

} // namespace ovTest
