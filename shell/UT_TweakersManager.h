#pragma once
// The registry of developer-tweakable values (console variables). The in-game, pre-game and
// briefing phases each create one around their run and delete it after; the program registers no
// variable, so it is made empty, with room reserved, and destroyed empty.

#include <cstdint>
#include <vector>

// One console variable, a plain record copied field by field.
struct utCVar
{
    static constexpr int c_nameBytes = 64;

    utCVar() = default;
    utCVar(const utCVar& other);
    utCVar& operator=(const utCVar& other) = default;

    uint32_t m_word = 0;
    uint8_t m_flag = 0;
    uint32_t m_firstBlock[5] = {};
    uint8_t m_firstFlag = 0;
    uint32_t m_secondBlock[5] = {};
    uint8_t m_secondFlag = 0;
    uint32_t m_fourWords[4] = {};
    uint32_t m_twoWords[2] = {};
    char m_name[c_nameBytes] = {};
    uint32_t m_lastWord = 0;
};

class utTweakersManager
{
public:
    static constexpr int c_reservedVariables = 128;
    static constexpr int c_reservedWords = 32;

    // Becomes the singleton (without checking for another) and reserves both lists.
    utTweakersManager();
    // Frees the lists and clears the singleton.
    ~utTweakersManager();
    utTweakersManager(const utTweakersManager&) = delete;
    utTweakersManager& operator=(const utTweakersManager&) = delete;

    static utTweakersManager* GetInstance() { return s_instance; }

    int VariableCount() const { return static_cast<int>(m_data->variables.size()); }
    int VariableCapacity() const { return static_cast<int>(m_data->variables.capacity()); }
    int WordCapacity() const { return static_cast<int>(m_data->words.capacity()); }

private:
    struct Data
    {
        std::vector<utCVar> variables;
        std::vector<uint32_t> words;
    };

    Data* m_data;

    static utTweakersManager* s_instance;
};
