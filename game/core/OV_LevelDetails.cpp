/*
 * Reads and writes a level's detail record through one routine for both directions and answers
 * prefix queries on the result. Load opens the text file and hands it to SerialiseData, which
 * resets the fields and walks through the blocks that the file's version has. A new block needs a
 * higher version number and a guard of its own, so that older files still load.
 */
#include "game/core/OV_LevelDetails.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/SP_NameRegistry.h"
#include "render/scene/SP_SceneSerialise.h"

#include "support/KSW_Fatal.h"

#include <cstring>
#include <strings.h>

namespace
{

// Tries the domains as single bits, so index 4 stands for domain 16, and compares their names
// without regard to case. A name that matches none gives the background domain.
ovDynamicLightingDomain DomainFromName(const kswString& name)
{
    for (int i = 0; i < c_ovDynamicLightingDomainCount; ++i)
    {
        const int domain = 1 << i;
        if (strcasecmp(name.c_str(), ovDynamicLightingDomainToString(domain)) == 0)
            return static_cast<ovDynamicLightingDomain>(domain);
    }
    return ovDynamicLightingDomain_Background;
}

} // namespace

bool ovLevelDetails::Load(const kswString& fileName)
{
    hrTextFileInputStream stream(fileName);
    if (!stream.Good())
        return false;
    hrSerialiser s(&stream);
    SerialiseData(s);
    // Damage the reading passed over leaves bytes after the last block.
    m_readWhole = s.Good() && s.SkipComments().Eof();
    // The result says that the file opened, not that it was sound; the caller asks WasReadWhole
    // for that. Comments after the last block do not count as damage, since they are skipped
    // before the end is tested.
    return true;
}

void ovLevelDetails::SerialiseData(hrSerialiser& s)
{
    const bool reading = s.Input();
    // The label width belongs to the caller's serialiser, so it is kept here and put back at the
    // end.
    const int labelWidth = s.GetLabelWidth();
    s.SetLabelWidth(18);
    if (reading)
    {
        // Clearing first makes a second read replace the record instead of adding to it, and
        // leaves the defaults for blocks that an older file lacks.
        m_settings.clear();
        m_splineNames.clear();
        m_domain = ovDynamicLightingDomain_Background;
    }
    // Writing puts out this current number, while reading replaces it with the file's. A version 2
    // file fills the settings and spline names but skips the lighting block.
    int version = c_version;
    spSerialise(s, version, "Version");
    if (version >= 1)
    {
        s.BeginBlock("LODSetting");
        if (reading)
        {
            while (s.Good() && !s.BlockEnded())
            {
                ovLevelLODSetting setting;
                // The loop condition covers the state before an entry, so the state is tested
                // again after it. An entry broken off half way is therefore not stored.
                s.StringData(setting.m_name).Serialise(setting.m_distance).TextNewLine();
                if (s.Good() && !setting.m_name.empty())
                    m_settings.push_back(setting);
            }
        }
        else
        {
            for (ovLevelLODSetting& setting : m_settings)
                s.StringData(setting.m_name).Serialise(setting.m_distance).TextNewLine();
        }
        s.EndBlock();
    }
    if (version >= 2)
    {
        s.BeginBlock("SplineNames");
        if (reading)
        {
            while (s.Good() && !s.BlockEnded())
            {
                kswString name;
                s.TextLabel("Name:").TextFormatting("\t").StringData(name).TextNewLine();
                if (s.Good())
                    m_splineNames.push_back(name);
            }
        }
        else
        {
            for (kswString& name : m_splineNames)
                s.TextLabel("Name:").TextFormatting("\t").StringData(name).TextNewLine();
        }
        s.EndBlock();
    }
    if (version >= 3)
    {
        s.BeginBlock("DynamicLighting");
        // When writing, this is the current domain's name. When reading, the file's text replaces
        // it and is turned back into a domain.
        kswString name = ovDynamicLightingDomainToString(m_domain);
        s.TextLabel("Domain").StringData(name).TextNewLine();
        if (reading)
            m_domain = DomainFromName(name);
        s.EndBlock();
    }
    s.SetLabelWidth(labelWidth);
}

const ovLevelLODSetting* ovLevelDetails::GetLODSettingForName(const char* name) const
{
    // Null counts as the empty string, which is too short for any setting that has a name.
    if (name == nullptr)
        name = "";
    const size_t length = std::strlen(name);
    // The setting's name is the prefix: "L1" matches "l1_wall" but not "L". With "L1" listed ahead
    // of "L10", a node "L10_wall" gets the distance of "L1", so the order in the file matters.
    for (const ovLevelLODSetting& setting : m_settings)
    {
        // A name shorter than the setting's (a setting read with a NUL inside counts whole) never
        // matches.
        if (setting.m_name.size() <= length &&
            strncasecmp(setting.m_name.c_str(), name, setting.m_name.size()) == 0)
            return &setting;
    }
    return nullptr;
}

void ovLevelDetails::RegisterSignificantNodeNames() const
{
    // The level manager calls this before it loads the chunks, so the names are known by the time
    // the nodes are processed. A setting "L2" registers "L2" and "L2_instancetree".
    for (const ovLevelLODSetting& setting : m_settings)
    {
        spNameRegistry::RegisterName(spNameRegistry::Category_SceneNode, setting.m_name.c_str());
        spNameRegistry::RegisterName(
            spNameRegistry::Category_SceneNode,
            kswInternal::FormatDebugString("%s_instancetree", setting.m_name.c_str()));
    }
    for (const kswString& name : m_splineNames)
        spNameRegistry::RegisterName(spNameRegistry::Category_SceneNode, name.c_str());
}
