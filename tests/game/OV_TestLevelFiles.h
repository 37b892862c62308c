#pragma once
// Files of a small test-made sub-level, as text: the creature dictionary (a "Creature" type that
// carries "Generate", a plain "Marker" type and the two pick-up templates, which carry no
// "Generate" until the pick-up classes exist) and placement databases over it.

#include <string>
#include <vector>

namespace ovTest
{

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

} // namespace ovTest
