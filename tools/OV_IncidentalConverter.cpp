#include "tools/OV_IncidentalConverter.h"

#include "game/incidentals/OV_IncidentalScene.h"

#include "files/DK_Database.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

bool ovIncidentalConverter::ConvertPrototypes(const char* textName,
                                              const std::vector<spSceneChunkWriter::Mesh>& meshes,
                                              dkDatabase* parameters, std::string& out, kswString& error)
{
    return spSceneChunkWriter::Use(
        textName, meshes,
        [&](spSceneNode& root, kswString& failure)
        {
            // Placeholders keep every logic name of the parameters for the record.
            ovIncidentalScene scene(true);
            if (parameters != nullptr)
                scene.GatherParameters(*parameters);
            scene.GatherPrototypes(root);
            if (scene.PrototypeCount() == 0)
            {
                failure = kswString(textName) + ": no standin \"D_<name>\" or \"D<digit>_<name>\"";
                return false;
            }
            std::string buffer(1 << 24, '\0');
            hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
            {
                hrSerialiser serialiser(&stream);
                if (!scene.SerialisePrototypeSet(serialiser, false) || !serialiser.Good())
                {
                    failure = "the prototype set could not be written";
                    return false;
                }
            }
            if (!stream.Good())
            {
                failure = "the prototype set is larger than 16 MiB";
                return false;
            }
            out.assign(buffer.data(), static_cast<size_t>(stream.Tell()));
            return true;
        },
        error);
}
