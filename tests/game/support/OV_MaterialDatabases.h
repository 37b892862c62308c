#pragma once
// The creature material databases that the animation manager's start-up reads from
// "Material/CreatureMaterialType" and "Material/CreatureMaterialAssignment" (text form), with the
// dictionary of their types: built as text for tests, or written empty into a test folder so that a
// start-up finds them.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ovTest
{

// The material types of both databases, as the disc's dictionary declares them.
inline const char* const c_materialDictionaryText = R"(3521
~IncludedFiles
{
}
~Dictionary
{
	~MaterialAssignment
	{
		String "False" "MaterialIdentifier" "" ""
		String "False" "MeshName" "" ""
		String "False" "ModelName" "" ""
		Integer "False" "ElementStart" -1 ""
		Integer "False" "ElementEnd" -1 ""
		String "False" "DiffuseColorMask" "1 1 1 1" ""
		String "False" "TextureMask" "" ""
	}
	~SurfaceGlow
	{
		String "False" "MaterialIdentifier" "" ""
		Float "False" "BaseRadius" 1 ""
		Float "False" "ExteriorRadius" 1 ""
		String "False" "Texture" "" ""
		String "False" "PixelBlend" "AddAlpha" ""
		String "False" "Color0" "1 1 1 1" ""
		String "False" "Color1" "1 1 1 1" ""
		String "False" "Color2" "1 1 1 1" ""
		Float "False" "GlowSpeed" 1 ""
		Float "False" "DistanceBetweenParticles" 0.05 ""
		Float "False" "Thickness" 0 ""
		Integer "False" "ThicknessInParticles" 1 ""
		Float "False" "PushForward" 0 ""
	}
	~GenericReflectionMap
	{
		String "False" "MaterialIdentifier" "" ""
		Integer "False" "PassCount" 1 ""
		String "False" "Mapping[0]" "Static" ""
		String "False" "Mapping[1]" "Static" ""
		String "False" "PixelBlend[0]" "Opaque" ""
		String "False" "PixelBlend[1]" "Opaque" ""
	}
	~SimpleMaterial
	{
		String "False" "MaterialIdentifier" "" ""
		Integer "False" "PassCount" 0 ""
		String "False" "Shader[0]" "" ""
	}
}
)";

// A text database of one type including the dictionary beside it: the labels its file dictionary
// lists (quoted) and one instance per body (its field lines after the id).
inline std::string MaterialDatabaseText(const std::string& type, const std::vector<std::string>& labels,
                                        const std::vector<std::string>& bodies,
                                        const std::string& dictionary = "CreatureMaterial.tmd")
{
    std::string text = "3505\n~IncludedFiles\n{\n\t\"" + dictionary + "\"\n}\n~FileDictionary\n{\n\t~" + type +
                       "\n\t{\n";
    for (const std::string& label : labels)
        text += "\t\t" + label + "\n";
    text += "\t}\n}\n~Instances\n{\n";
    int id = 1;
    for (const std::string& body : bodies)
        text += "\t~" + type + "\n\t{\n\t\tObjectId:       " + std::to_string(id++) + "\n\t\t" + body + "\n\t}\n";
    return text + "}\n";
}

// Both databases without records, and their dictionary, under the folder (a test's "host/").
inline void WriteEmptyMaterialDatabases(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "Material");
    std::ofstream(folder / "Material/CreatureMaterialType.tdb") << MaterialDatabaseText("SurfaceGlow", {}, {});
    std::ofstream(folder / "Material/CreatureMaterialAssignment.tdb")
        << MaterialDatabaseText("MaterialAssignment", {}, {});
    std::ofstream(folder / "Material/CreatureMaterial.tmd") << c_materialDictionaryText;
}

} // namespace ovTest
