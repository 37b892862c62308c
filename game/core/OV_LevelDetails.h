#pragma once
// The per-sub-level record read from "LevelDetails.stxt": the distances of the level's detail
// levels (LOD settings, found by name prefix), the names of spline nodes that must survive scene
// optimisation and the level's dynamic-lighting domain.
//
// File (serialiser stream, label width 18): "Version" (3); from version 1 a block "LODSetting" of
// lines (name string, distance float); from 2 a block "SplineNames" of lines ("Name:", tab, name);
// from 3 a block "DynamicLighting" holding "Domain" and the domain's name. Older files get domain 16.

#include "game/materials/OV_DynamicLightingControl.h"

#include "support/KSW_String.h"

#include <vector>

class hrSerialiser;

struct ovLevelLODSetting
{
    kswString m_name;
    float m_distance = 50.0f;
};

class ovLevelDetails
{
public:
    static constexpr int c_version = 3;

    ovLevelDetails() = default;
    ovLevelDetails(const ovLevelDetails&) = delete;
    ovLevelDetails& operator=(const ovLevelDetails&) = delete;

    // Reads the text file; false, leaving the details as they were, when it does not open.
    bool Load(const kswString& fileName);
    // False when the last Load met damage and left the rest of the file unread.
    bool WasReadWhole() const { return m_readWhole; }
    // Reads (from the defaults: no settings, no names, domain 16) or writes the record. A setting read
    // without a name is dropped: as a prefix it would match every name.
    void SerialiseData(hrSerialiser& s);

    // The first setting, in file order, whose name is a prefix of the given name without regard to
    // case; null when none.
    const ovLevelLODSetting* GetLODSettingForName(const char* name) const;
    // Registers each setting's name and name + "_instancetree", then each spline name, as significant
    // scene-node names.
    void RegisterSignificantNodeNames() const;
    ovDynamicLightingDomain GetDynamicLightingDomain() const { return m_domain; }

    const std::vector<ovLevelLODSetting>& GetLODSettings() const { return m_settings; }
    const std::vector<kswString>& GetSplineNames() const { return m_splineNames; }
    std::vector<ovLevelLODSetting>& GetLODSettings() { return m_settings; }
    std::vector<kswString>& GetSplineNames() { return m_splineNames; }
    void SetDynamicLightingDomain(ovDynamicLightingDomain domain) { m_domain = domain; }

private:
    std::vector<ovLevelLODSetting> m_settings;
    std::vector<kswString> m_splineNames;
    ovDynamicLightingDomain m_domain = ovDynamicLightingDomain_Background;
    bool m_readWhole = true;
};
