#pragma once
// The developer and tuning switches of the program, read from four ini pages ("orv.ini",
// "orvLevel.ini", "orvArt.ini", "orvVideo.ini"). Start-up applies the "Common" section of the first
// page over the built-in defaults; the configuration and restart menus commit a chosen page and
// section, which rebuilds every setting from the defaults, that page's "Common" and the section.
// Every subsystem reads the m_ settings of the singleton directly. Main thread only.
//
// Ini text: a line starting with '[' opens a section named by the text before its last ']'
// (names compared without case); '#' in the first column starts a comment; any other non-empty
// line is "key value": the key is the first run of non-blank characters, the value everything from
// the next non-blank character to the line's end. Keys are compared with case.

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

// One value per key, at its default until a section line sets it. String settings point into the
// text of the page they were read from and live until the configuration's Shutdown.
class shGameConfigSetting
{
public:
    // Every key at its default; the name is set when given.
    explicit shGameConfigSetting(const char* name = nullptr);

    // Applies one setting line: the value text to the member of the key. False when the key is not
    // one of the table (nothing changes). A number that does not parse leaves its setting unchanged.
    bool ParseAllMembers(const char* key, const char* value);

    // The section the settings were built for, empty when none.
    const kswString& GetName() const { return m_name; }

    bool m_skipFMV = false;
    bool m_skipTitleScreen = false;
    // The language screen runs before the title flow.
    bool m_chooseLanguage = false;
    bool m_skipOpeningCinematic = true;
    bool m_skipUI = false;
    bool m_skipMissionBriefings = false;
    bool m_skipGame = false;
    bool m_skipPostGame = false;
    const char* m_traceMaskORV = nullptr;
    const char* m_traceMaskKSW = nullptr;
    const char* m_defaultScene = nullptr;
    const char* m_sceneDirectory = "levels/default";
    // The meta-game's level and sub-level the configured level plays as; -1 when the section names none
    // (the sub-level of the configured level, or the level of the sub-level).
    int32_t m_level = -1;
    int32_t m_subLevel = -1;
    const char* m_ajentName = "Quin";
    bool m_disableFog = false;
    bool m_loadCollisionSceneView = false;
    bool m_statProfiler = false;
    bool m_logMemoryUsage = false;
    bool m_enableSoftImageAxis = false;
    bool m_enableAnimPreview = false;
    bool m_showSafeArea = false;
    bool m_showSoundZones = false;
    int32_t m_defaultPS2Controller = 0;
    bool m_playMusic = true;
    bool m_playSounds = true;
    bool m_disableCameraClipping = false;
    bool m_incidentals = true;
    bool m_enableStaticSceneNodeTree = true;
    bool m_disablePS2VSync = false;
    bool m_monoSounds = false;
    bool m_showBuildNumber = false;
    bool m_inputSymbolMapsTextToBinary = false;
    bool m_inputSymbolMapsBinaryToText = false;
    bool m_UIDataTextToBinary = false;
    bool m_UIDataBinaryToText = false;
    bool m_enableActorLOD = true;
    int32_t m_animationConfigLoadBehaviour = 0;
    int32_t m_exitAfterSimulationFrame = -1;
    // The sub-level finish reason stored as a post-game phase starts in a play cycle whose game is
    // skipped (-1: none stored).
    int32_t m_resultsFinishReason = -1;
    // The program ends with the quit state after this many play cycles (-1: the cycles never end).
    int32_t m_exitAfterPlayCycles = -1;
    // Lets the level's cut-scene scripts run.
    bool m_playCutScenes = false;
    bool m_allPlayerWeapons = false;
    bool m_godMode = false;
    bool m_preciseVertexColor = true;
    bool m_vibration = true;
    bool m_removeAlienCreaturesFromGame = false;
    bool m_disableBTFNonNativeTexFormats = true;
    int32_t m_numLives = 2;
    bool m_unlockLevels = false;
    bool m_enableCantor = true;
    bool m_disable512RenderSurface = false;
    bool m_enablePSDTextureLoading = false;
    bool m_enableBMPTextureLoading = false;
    bool m_enablePVRTextureLoading = false;
    bool m_enableQATestAids = false;
    bool m_renderNonSceneCollision = false;
    bool m_multiplayer = false;
    const char* m_languageName = "English";
    bool m_dontDropPickups = false;
    bool m_enableDpadMovement = true;
    int32_t m_syncMethod = 0;
    bool m_spTimingTextRender = false;
    bool m_spTimingGraphRender = false;
    // The player locks on by itself to the nearest creature ahead (arenas whose fights need it).
    bool m_playerLocksOn = false;

protected:
    kswString m_name;
};

// One ini file, read whole, every line ended by a NUL.
class shGameConfigPage
{
public:
    // Longest setting line; a longer one is reported and skipped.
    static constexpr int c_maxLineLength = 511;

    // The page of the file (opened "rt"), or null when it cannot be opened.
    static shGameConfigPage* ReadIniFile(const kswString& fileName);

    ~shGameConfigPage();
    shGameConfigPage(const shGameConfigPage&) = delete;
    shGameConfigPage& operator=(const shGameConfigPage&) = delete;

    // Applies every section of that name (without case), in file order, to the setting; the line
    // applied last wins. Unknown keys, lines without a value and over-long lines are reported.
    void ParseSection(shGameConfigSetting& setting, const char* sectionName) const;

    // Active section + 1, wrapping to 0 after the last.
    void NextSection();
    // Active section - 1; below 0 the last section when there are 2 or more, else 0.
    void PrevSection();

    int32_t GetActiveSectionIndex() const { return m_activeSection; }
    int32_t GetNumberOfSections() const { return m_sectionCount; }
    // The section's name; null when there are no names or the index is out of range.
    const char* GetSectionName(int32_t index) const;
    // The active section's "[" line; null when the active index is out of range.
    const char* GetActiveSectionStartBuffer() const;
    // The next section's "[" line, or the end of the text for the last section; null as above.
    const char* GetActiveSectionEndBuffer() const;

    const kswString& GetName() const { return m_name; }
    int32_t GetSize() const { return m_size; }
    // The text, every line feed replaced by a NUL.
    const char* GetBuffer() const { return m_buffer; }

private:
    friend class shGameConfig;
    explicit shGameConfigPage(const kswString& name) : m_name(name) {}
    // The section name of a "[" line: the text after '[' up to its last ']', or to its end.
    static kswString SectionNameOfLine(const char* line);

    kswString m_name;
    std::vector<kswString> m_sectionNames;
    std::vector<const char*> m_sectionStarts;
    int32_t m_sectionCount = 0;
    int32_t m_size = 0;
    char* m_buffer = nullptr;
    int32_t m_activeSection = 0;
};

// The configuration singleton: the active settings and the pages read.
class shGameConfig : public shGameConfigSetting
{
public:
    static constexpr int c_nameBytes = 256;
    static constexpr int c_pageCount = 4;
    static const char* const c_pageFileNames[c_pageCount];

    // Defaults, no pages, active page -1; registers the singleton.
    shGameConfig();
    // Fatal when still started; clears the singleton.
    ~shGameConfig();
    shGameConfig(const shGameConfig&) = delete;
    shGameConfig& operator=(const shGameConfig&) = delete;

    // Reads the pages that exist and applies "Common" of the first page over the defaults; the
    // page and section committed last (when any) become active again. Fatal when started.
    void Startup();
    // Rebuilds the settings from the defaults, the active page's "Common" and its active section,
    // and remembers both names. Does nothing without pages.
    void CommitToSection();
    // Releases the pages (string settings then point nowhere). Fatal when not started.
    void Shutdown();

    int32_t GetPageCount() const { return static_cast<int32_t>(m_pages.size()); }
    // The page, or null when the index is out of range.
    shGameConfigPage* GetPage(int32_t index) const;
    // The page's file name, or null when the index is out of range.
    const char* GetPageName(int32_t index) const;
    int32_t GetActivePageIndex() const { return m_activePage; }
    // Active page + 1, wrapping to 0 after the last.
    void NextPage();
    // Active page - 1; below 0 the last page when there are 2 or more, else 0.
    void PrevPage();

    bool IsStarted() const { return m_isStarted; }
    const char* GetActivePageName() const { return m_activePageName; }
    const char* GetActiveSectionName() const { return m_activeSectionName; }

    static shGameConfig* s_instance;

private:
    // Defaults named after the section, then "Common" and, when given, the section of the page.
    void Rebuild(const shGameConfigPage& page, const char* sectionName);

    bool m_isStarted = false;
    std::vector<shGameConfigPage*> m_pages;
    int32_t m_activePage = -1;
    char m_activePageName[c_nameBytes] = {};
    char m_activeSectionName[c_nameBytes] = {};
};

// The configuration every subsystem reads. Fatal when none exists.
const shGameConfig& shConfiguration();
