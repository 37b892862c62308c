#pragma once
// The sound system started over a sound list of a benchmark's own, written into a folder of its own
// under /tmp that becomes the host folder; traces off, the language English, a microphone at the
// origin, the effects at full volume. Shut down and the folder removed at the end.

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"

#include "platform/host/HOST_Settings.h"
#include "platform/lib/IOP_SoundDriver.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unistd.h>

// The text of a sound list of the named sounds, each with one tone of its own name at full volume.
inline std::string benchSoundListText(std::initializer_list<const char*> names)
{
    std::string text = "~SoundList\n{\n";
    for (const char* name : names)
    {
        text += "1\n~";
        text += name;
        text += "\n{\nMinDist:        \t1\nVolume:         \t1\nMinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"";
        text += name;
        text += "\"\n}\n";
    }
    return text + "}\n";
}

class benchSoundBed
{
public:
    // soundList: the text of "soundlst.txt"; name: a word for the folder's name.
    benchSoundBed(const std::string& soundList, const char* name)
    {
        std::string pattern = "/tmp/orv-bench-";
        pattern += name;
        pattern += "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern;
        FILE* file = std::fopen((m_folder + "/soundlst.txt").c_str(), "wb");
        std::fwrite(soundList.data(), 1, soundList.size(), file);
        std::fclose(file);
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", m_folder.c_str());
        hostSettings::Set(settings);
        g_kswUseFinalMedia = false;
        kswSetTraceMask(0);
        iopSoundDriver::GetInstance()->Reset();
        ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();
        iopSoundDriver::GetInstance()->SetTracing(false);
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        ovSoundNode::SetMasterSfxVolume(1.0f);
    }
    ~benchSoundBed()
    {
        ovSoundSystem3::Shutdown();
        iopSoundDriver::GetInstance()->Reset();
        std::remove((m_folder + "/soundlst.txt").c_str());
        rmdir(m_folder.c_str());
    }
    benchSoundBed(const benchSoundBed&) = delete;
    benchSoundBed& operator=(const benchSoundBed&) = delete;

private:
    std::string m_folder;
};
