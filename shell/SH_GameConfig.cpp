/*
 * Loads the ini files into pages and turns the key and value lines of their sections into program
 * settings. Startup reads the files and applies the first page's Common section; the page and
 * section steppers only move a selection, and CommitToSection rebuilds the settings from it.
 * ParseSection splits lines and hands the pairs to ParseAllMembers, which finds the setting
 * through the key table. String settings are pointers into the page texts, so pages must outlive
 * them; Shutdown restores the defaults before deleting the pages. Startup and Shutdown have to
 * alternate, and a mismatch is fatal.
 */
#include "shell/SH_GameConfig.h"

#include "files/HR_File.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

shGameConfig* shGameConfig::s_instance = nullptr;

// Startup reads the files in this order and expects the first name on page 0. Files that cannot be
// opened get no page, so a later file's page number can be lower than its position here.
const char* const shGameConfig::c_pageFileNames[c_pageCount] = {"orv.ini", "orvLevel.ini", "orvArt.ini",
                                                                "orvVideo.ini"};

namespace
{

// Selects which member pointer of a Key is used and how the text is read: booleans and integers
// both go through ReadInteger, strings are taken as they stand.
enum KeyKind
{
    KeyKind_Bool,
    KeyKind_Int,
    KeyKind_String,
};

// Ties a key's spelling in the file to the setting it fills. The member pointer matching the kind
// is set and the other two are null, so the kind must be checked before one is used.
struct Key
{
    const char* name;
    KeyKind kind;
    bool shGameConfigSetting::*boolMember;
    int32_t shGameConfigSetting::*intMember;
    const char* shGameConfigSetting::*stringMember;
};

// The key's name is the member's own name turned into a string, so renaming a setting also renames
// its key in the ini files.
#define SH_BOOL_KEY(member)                                                                                  \
    {                                                                                                        \
#member, KeyKind_Bool, &shGameConfigSetting::member, nullptr, nullptr                                \
    }
#define SH_INT_KEY(member)                                                                                   \
    {                                                                                                        \
#member, KeyKind_Int, nullptr, &shGameConfigSetting::member, nullptr                                 \
    }
#define SH_STRING_KEY(member)                                                                                \
    {                                                                                                        \
#member, KeyKind_String, nullptr, nullptr, &shGameConfigSetting::member                              \
    }

// A setting can be set from a file only if it is listed here; other keys are reported as unknown.
// Shutdown also walks this table to find the string settings that point into page texts, so a
// string filled from a page needs its entry.
const Key c_keys[] = {
    SH_BOOL_KEY(m_skipFMV),
    SH_BOOL_KEY(m_skipTitleScreen),
    SH_BOOL_KEY(m_chooseLanguage),
    SH_BOOL_KEY(m_skipOpeningCinematic),
    SH_BOOL_KEY(m_skipUI),
    SH_BOOL_KEY(m_skipMissionBriefings),
    SH_BOOL_KEY(m_skipGame),
    SH_BOOL_KEY(m_skipPostGame),
    SH_STRING_KEY(m_traceMaskORV),
    SH_STRING_KEY(m_traceMaskKSW),
    SH_STRING_KEY(m_defaultScene),
    SH_STRING_KEY(m_sceneDirectory),
    SH_INT_KEY(m_level),
    SH_INT_KEY(m_subLevel),
    SH_STRING_KEY(m_ajentName),
    SH_BOOL_KEY(m_disableFog),
    SH_BOOL_KEY(m_loadCollisionSceneView),
    SH_BOOL_KEY(m_statProfiler),
    SH_BOOL_KEY(m_logMemoryUsage),
    SH_BOOL_KEY(m_enableSoftImageAxis),
    SH_BOOL_KEY(m_enableAnimPreview),
    SH_BOOL_KEY(m_showSafeArea),
    SH_BOOL_KEY(m_showSoundZones),
    SH_INT_KEY(m_defaultPS2Controller),
    SH_BOOL_KEY(m_playMusic),
    SH_BOOL_KEY(m_playSounds),
    SH_BOOL_KEY(m_disableCameraClipping),
    SH_BOOL_KEY(m_incidentals),
    SH_BOOL_KEY(m_enableStaticSceneNodeTree),
    SH_BOOL_KEY(m_disablePS2VSync),
    SH_BOOL_KEY(m_monoSounds),
    SH_BOOL_KEY(m_showBuildNumber),
    SH_BOOL_KEY(m_inputSymbolMapsTextToBinary),
    SH_BOOL_KEY(m_inputSymbolMapsBinaryToText),
    SH_BOOL_KEY(m_UIDataTextToBinary),
    SH_BOOL_KEY(m_UIDataBinaryToText),
    SH_BOOL_KEY(m_enableActorLOD),
    SH_INT_KEY(m_animationConfigLoadBehaviour),
    SH_INT_KEY(m_exitAfterSimulationFrame),
    SH_INT_KEY(m_resultsFinishReason),
    SH_INT_KEY(m_exitAfterPlayCycles),
    SH_BOOL_KEY(m_playCutScenes),
    SH_BOOL_KEY(m_allPlayerWeapons),
    SH_BOOL_KEY(m_godMode),
    SH_BOOL_KEY(m_preciseVertexColor),
    SH_BOOL_KEY(m_vibration),
    SH_BOOL_KEY(m_removeAlienCreaturesFromGame),
    SH_BOOL_KEY(m_disableBTFNonNativeTexFormats),
    SH_INT_KEY(m_numLives),
    SH_BOOL_KEY(m_unlockLevels),
    SH_BOOL_KEY(m_enableCantor),
    SH_BOOL_KEY(m_disable512RenderSurface),
    SH_BOOL_KEY(m_enablePSDTextureLoading),
    SH_BOOL_KEY(m_enableBMPTextureLoading),
    SH_BOOL_KEY(m_enablePVRTextureLoading),
    SH_BOOL_KEY(m_enableQATestAids),
    SH_BOOL_KEY(m_renderNonSceneCollision),
    SH_BOOL_KEY(m_multiplayer),
    SH_STRING_KEY(m_languageName),
    SH_BOOL_KEY(m_dontDropPickups),
    SH_BOOL_KEY(m_enableDpadMovement),
    SH_INT_KEY(m_syncMethod),
    SH_BOOL_KEY(m_spTimingTextRender),
    SH_BOOL_KEY(m_spTimingGraphRender),
    SH_BOOL_KEY(m_playerLocksOn),
};

#undef SH_BOOL_KEY
#undef SH_INT_KEY
#undef SH_STRING_KEY

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The value as scanf's "%i" reads it (sign, 0x hexadecimal, leading-0 octal), but strictly: the
// number must be the whole value (trailing blanks aside) and fit 32 bits. Otherwise false with the
// reason, and the setting is left as it was.
bool ReadInteger(const char* text, int32_t& value, const char*& fault)
{
    while (IsBlank(*text))
        ++text;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    // Base 0 lets the prefix decide: "0x1F" gives 31, "010" gives 8 and "10" gives 10.
    const long long number = std::strtoll(text, &end, 0);
    if (end == text)
    {
        fault = "not a number";
        return false;
    }
    // A carriage return may be left at the end of a line, because lines are cut at the line feed
    // alone.
    while (IsBlank(*end) || *end == '\r')
        ++end;
    // Text after the number rejects the whole value, so "3 # note" is not read as 3.
    if (*end != '\0')
    {
        fault = "not a number";
        return false;
    }
    // Two ranges are checked: 3000000000 fits a long long and is caught by the comparison, while a
    // number too big even for that comes back clamped with ERANGE.
    if (errno == ERANGE || number > INT32_MAX || number < INT32_MIN)
    {
        fault = "out of range";
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}

// Taking the array by reference keeps its size known to sizeof. Longer names are cut to fit with
// their terminator, and null becomes an empty name.
void CopyName(char (&buffer)[shGameConfig::c_nameBytes], const char* name)
{
    std::snprintf(buffer, sizeof(buffer), "%s", name != nullptr ? name : "");
}

} // namespace

shGameConfigSetting::shGameConfigSetting(const char* name)
{
    if (name != nullptr)
        m_name = name;
}

// True means that the key is known, even if its value was rejected; false makes the caller report
// an unknown key. The value must outlive the setting, since a string setting keeps the pointer.
bool shGameConfigSetting::ParseAllMembers(const char* key, const char* value)
{
    for (const Key& entry : c_keys)
    {
        // Keys must match in upper and lower case, unlike section and page names.
        if (std::strcmp(entry.name, key) != 0)
            continue;
        int32_t number = 0;
        const char* fault = nullptr;
        if (entry.kind != KeyKind_String && !ReadInteger(value, number, fault))
        {
            kswPlatformOutputDebugString(kswInternal::FormatDebugString(
                "shGameConfig: ignoring %s \"%.64s\": %s, the setting keeps its value\n", key, value, fault));
            return true;
        }
        switch (entry.kind)
        {
        case KeyKind_Bool:
            // Positive numbers switch the setting on, 0 and negative ones off. A word such as
            // "true" is no number, so it has been refused above and the setting keeps its value.
            this->*entry.boolMember = number > 0;
            break;
        case KeyKind_Int:
            this->*entry.intMember = number;
            break;
        case KeyKind_String:
            // Only the pointer is stored; for ini values it leads into the page's buffer.
            this->*entry.stringMember = value;
            break;
        }
        return true;
    }
    return false;
}

// Returns null if the file cannot be opened; otherwise the caller owns the page. The text is kept
// whole in one buffer, in which the lines become separate C strings.
shGameConfigPage* shGameConfigPage::ReadIniFile(const kswString& fileName)
{
    hrFile file;
    if (!file.Open(fileName, "rt"))
        return nullptr;
    shGameConfigPage* page = new shGameConfigPage(fileName);
    int size = file.Size();
    if (size < 0)
        size = 0;
    // One byte more than the file: the last line is ended even without a final line feed.
    page->m_buffer = new char[static_cast<size_t>(size) + 1];
    // Fewer bytes than the file's size may arrive, so everything below goes by the number read.
    int read = file.Read(page->m_buffer, 1, size);
    file.Close();
    // Replacing line feeds by terminators turns "[A]\nx 1" into the two strings "[A]" and "x 1".
    for (int i = 0; i < read; ++i)
    {
        if (page->m_buffer[i] == '\n')
            page->m_buffer[i] = '\0';
    }
    // Clears the unread rest and the extra byte, so the last line is terminated too.
    std::memset(page->m_buffer + read, 0, static_cast<size_t>(size - read) + 1);
    page->m_size = read;

    const char* end = page->m_buffer + read;
    // Adding 1 steps over the terminator to the next line; an empty line has length 0 and moves
    // the pointer by one byte.
    for (const char* line = page->m_buffer; line < end; line += std::strlen(line) + 1)
    {
        // A header is recognised only with its bracket in the first column.
        if (*line != '[')
            continue;
        // Name and start are added together, so one index serves both lists.
        page->m_sectionNames.push_back(SectionNameOfLine(line));
        page->m_sectionStarts.push_back(line);
        ++page->m_sectionCount;
    }
    return page;
}

shGameConfigPage::~shGameConfigPage()
{
    delete[] m_buffer;
}

kswString shGameConfigPage::SectionNameOfLine(const char* line)
{
    const char* name = line + 1;
    // The last closing bracket ends the name: "[Common] x" gives "Common" and "[a]b]" gives "a]b".
    // Without one, the rest of the line is the name.
    const char* close = std::strrchr(name, ']');
    return close != nullptr ? kswString(name, static_cast<size_t>(close - name)) : kswString(name);
}

// Walks the whole text, so sections that share a name are all applied in file order and a later
// value replaces an earlier one. Lines before the first header belong to no section and are
// ignored.
void shGameConfigPage::ParseSection(shGameConfigSetting& setting, const char* sectionName) const
{
    const char* end = m_buffer + m_size;
    bool inSection = false;
    for (const char* line = m_buffer; line < end; line += std::strlen(line) + 1)
    {
        // A comment mark counts only in the first column; further on it is part of the key or
        // value.
        if (*line == '\0' || *line == '#')
            continue;
        if (*line == '[')
        {
            inSection = strcasecmp(SectionNameOfLine(line).c_str(), sectionName) == 0;
            continue;
        }
        if (!inSection)
            continue;

        size_t length = std::strlen(line);
        // The limit protects the key buffer below: a key cannot be longer than its line, and a
        // line of exactly c_maxLineLength characters still fits with the terminator.
        if (length > static_cast<size_t>(c_maxLineLength))
        {
            kswPlatformOutputDebugString(kswInternal::FormatDebugString(
                "shGameConfigPage::ParseSection() -- %s: line of %zu characters skipped (at most %d)\n",
                m_name.c_str(), length, c_maxLineLength));
            continue;
        }
        // The key ends at the first blank and the value runs from the next non-blank to the end of
        // the line, inner blanks included. So "m_level   3" splits into "m_level" and "3".
        const char* keyStart = line;
        while (IsBlank(*keyStart))
            ++keyStart;
        const char* keyEnd = keyStart;
        while (*keyEnd != '\0' && !IsBlank(*keyEnd))
            ++keyEnd;
        if (keyEnd == keyStart)
            continue; // blanks only
        const char* value = keyEnd;
        while (IsBlank(*value))
            ++value;

        // The key is copied because it has no terminator of its own in the page text, which must
        // stay unchanged for later passes.
        char key[c_maxLineLength + 1];
        std::memcpy(key, keyStart, static_cast<size_t>(keyEnd - keyStart));
        key[keyEnd - keyStart] = '\0';
        // A key without a value leaves its setting as it was.
        if (*value == '\0')
        {
            kswPlatformOutputDebugString(kswInternal::FormatDebugString(
                "shGameConfigPage::ParseSection() -- %s: key %s has no value\n", m_name.c_str(), key));
            continue;
        }
        if (!setting.ParseAllMembers(key, value))
            kswPlatformOutputDebugString(kswInternal::FormatDebugString(
                "shGameConfigPage::ParseSection() -- %s: unknown key %s\n", m_name.c_str(), key));
    }
}

void shGameConfigPage::NextSection()
{
    // After the last section comes the first. A page without sections stays at index 0, for which
    // GetSectionName returns null.
    if (++m_activeSection >= m_sectionCount)
        m_activeSection = 0;
}

void shGameConfigPage::PrevSection()
{
    // Stepping back from 0 on a page of three sections gives 2; with one section or none the index
    // stays 0.
    if (--m_activeSection < 0)
        m_activeSection = m_sectionCount >= 2 ? m_sectionCount - 1 : 0;
}

const char* shGameConfigPage::GetSectionName(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_sectionNames.size()))
        return nullptr;
    return m_sectionNames[static_cast<size_t>(index)].c_str();
}

// The returned text begins with the section's header line, and its lines are separated by
// terminators instead of line feeds.
const char* shGameConfigPage::GetActiveSectionStartBuffer() const
{
    if (m_activeSection < 0 || m_activeSection >= static_cast<int32_t>(m_sectionStarts.size()))
        return nullptr;
    return m_sectionStarts[static_cast<size_t>(m_activeSection)];
}

const char* shGameConfigPage::GetActiveSectionEndBuffer() const
{
    int32_t count = static_cast<int32_t>(m_sectionStarts.size());
    if (m_activeSection < 0 || m_activeSection >= count)
        return nullptr;
    // The end is exclusive: the next header's start, or the end of the text read for the last
    // section.
    if (m_activeSection + 1 < count)
        return m_sectionStarts[static_cast<size_t>(m_activeSection + 1)];
    return m_buffer + m_size;
}

shGameConfig::shGameConfig()
{
    s_instance = this;
}

shGameConfig::~shGameConfig()
{
    // The destructor does not free the pages, so Shutdown must have run before.
    if (m_isStarted)
        KSW_FATAL("shGameConfig::~shGameConfig() -- Startup/Shutdown mismatched");
    if (s_instance == this)
        s_instance = nullptr;
}

void shGameConfig::Rebuild(const shGameConfigPage& page, const char* sectionName)
{
    // Assigning only the base part resets the settings to their defaults while pages, selection
    // and remembered names stay. Without this, keys of the previous section would linger.
    static_cast<shGameConfigSetting&>(*this) = shGameConfigSetting(sectionName);
    // Common goes first so that the section can override it: m_level 1 in Common and m_level 4 in
    // the section leave 4.
    page.ParseSection(*this, "Common");
    if (sectionName != nullptr)
        page.ParseSection(*this, sectionName);
}

void shGameConfig::Startup()
{
    if (m_isStarted)
        KSW_FATAL("shGameConfig::Startup() -- Startup/Shutdown mismatched");
    for (const char* fileName : c_pageFileNames)
    {
        shGameConfigPage* page = shGameConfigPage::ReadIniFile(fileName);
        if (page != nullptr)
            m_pages.push_back(page);
    }
    m_activePage = 0;
    // Without its first page the program runs on built-in settings: say why.
    if (m_pages.empty() || strcasecmp(m_pages[0]->GetName().c_str(), c_pageFileNames[0]) != 0)
        kswPlatformOutputDebugString(kswInternal::FormatDebugString(
            "shGameConfig::Startup() -- \"%s\" is missing or cannot be read: built-in settings\n",
            c_pageFileNames[0]));
    else if (m_pages[0]->GetNumberOfSections() == 0)
        kswPlatformOutputDebugString(kswInternal::FormatDebugString(
            "shGameConfig::Startup() -- \"%s\" has no sections: built-in settings\n", c_pageFileNames[0]));
    // With no page at all the settings stay as they are. Otherwise they take the name of the first
    // page's active section, but only the keys of Common are applied; the section's own keys come
    // with CommitToSection.
    if (!m_pages.empty())
    {
        const shGameConfigPage& first = *m_pages[0];
        static_cast<shGameConfigSetting&>(*this) =
            shGameConfigSetting(first.GetSectionName(first.GetActiveSectionIndex()));
        first.ParseSection(*this, "Common");
        // Finds the page and section last committed, whose names outlive Shutdown. This only moves
        // the selection and applies no keys. If no name matches, page 0 stays active.
        for (int32_t i = 0; i < GetPageCount(); ++i)
        {
            shGameConfigPage& page = *m_pages[static_cast<size_t>(i)];
            if (strcasecmp(page.GetName().c_str(), m_activePageName) != 0)
                continue;
            m_activePage = i;
            for (int32_t s = 0; s < page.GetNumberOfSections(); ++s)
            {
                if (strcasecmp(page.GetSectionName(s), m_activeSectionName) == 0)
                {
                    page.m_activeSection = s;
                    break;
                }
            }
        }
    }
    m_isStarted = true;
}

void shGameConfig::CommitToSection()
{
    shGameConfigPage* page = GetPage(m_activePage);
    if (page == nullptr)
        return;
    const char* section = page->GetSectionName(page->GetActiveSectionIndex());
    // The Common section used is that of the active page, which need not be the first one. Values
    // changed in memory since the last build are lost.
    Rebuild(*page, section);
    // The names are copied because the page holding them is deleted in Shutdown, while the next
    // Startup still needs them.
    CopyName(m_activePageName, page->GetName().c_str());
    CopyName(m_activeSectionName, section);
}

void shGameConfig::Shutdown()
{
    if (!m_isStarted)
        KSW_FATAL("shGameConfig::Shutdown() -- Startup/Shutdown mismatched");
    // String settings point into the page texts: back to their defaults before the texts go.
    const shGameConfigSetting defaults;
    for (const Key& entry : c_keys)
    {
        if (entry.kind != KeyKind_String)
            continue;
        // The addresses are compared as integers, since ordering pointers into unrelated arrays
        // has no dependable result in C++.
        uintptr_t value = reinterpret_cast<uintptr_t>(this->*entry.stringMember);
        for (const shGameConfigPage* page : m_pages)
        {
            uintptr_t start = reinterpret_cast<uintptr_t>(page->GetBuffer());
            // Only strings lying in a page text are reset; one set from elsewhere keeps its value.
            // The upper bound is included because the terminator after the text belongs to the
            // buffer as well.
            if (value >= start && value <= start + static_cast<uintptr_t>(page->GetSize()))
                this->*entry.stringMember = defaults.*entry.stringMember;
        }
    }
    for (shGameConfigPage* page : m_pages)
        delete page;
    m_pages.clear();
    // Numbers and booleans keep their last values after this.
    m_isStarted = false;
}

shGameConfigPage* shGameConfig::GetPage(int32_t index) const
{
    // With no pages index 0 is out of range too, so callers have to expect null even for the
    // active page.
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(index)];
}

const char* shGameConfig::GetPageName(int32_t index) const
{
    const shGameConfigPage* page = GetPage(index);
    return page != nullptr ? page->GetName().c_str() : nullptr;
}

void shGameConfig::NextPage()
{
    // Only the selection moves; the settings stay the same until CommitToSection.
    if (++m_activePage >= GetPageCount())
        m_activePage = 0;
}

void shGameConfig::PrevPage()
{
    // Going back from page 0 wraps to the last page, or stays at 0 with fewer than two pages.
    if (--m_activePage < 0)
        m_activePage = GetPageCount() >= 2 ? GetPageCount() - 1 : 0;
}

const shGameConfig& shConfiguration()
{
    // A configuration object must exist, but it need not be started: before Startup the reference
    // gives the values set at construction.
    if (shGameConfig::s_instance == nullptr)
        KSW_FATAL("shConfiguration() -- No shGameConfig exists");
    return *shGameConfig::s_instance;
}
