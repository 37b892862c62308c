#pragma once
// The editing hint of a field declared in a text dictionary: radius, range or slider settings and a
// list of names. The names are what the program uses: an "Enum" value is the number of a name, bit i
// of a "Flag" value is named by name i. The binary dictionary form stores no hint.
//
// Hint text, as read and written: "Radius", "Slider(min,max)" or "Range(min,max)", and "[a,b,c]",
// searched for as keywords; the writer puts them in that order, separated by blanks.

#include "support/KSW_String.h"

#include <map>

class hrSerialiser;

class dkHint
{
public:
    static const kswString s_radiusName;
    static const kswString s_sliderName;
    static const kswString s_rangeName;

    // All settings off, no names.
    dkHint() = default;
    dkHint(const dkHint&) = delete;
    dkHint& operator=(const dkHint&) = delete;

    // Text form: reads or writes the hint text (one quoted string). Binary: nothing. A hint text that
    // cannot be parsed is fatal (see ParseHint), or makes the stream bad when damage is not fatal.
    void Serialise(hrSerialiser& s);

    // Reading fills the hint from the text (never clearing a setting); writing appends the hint's
    // text. Fatal for a range without ")" ("[Marrow] dkHint::ParseHint(): ...") or a name list
    // without "]"; when damage is not fatal such a text returns false instead.
    bool ParseHint(kswString& text, bool reading);

    // A copy with the same settings and the names renumbered 0, 1, 2, ...; owned by the caller.
    dkHint* Clone() const;

    // The bit set named by a comma-separated list (an empty text is 0). False when no part names a
    // bit; parts without a name are ignored.
    bool GetFlagValue(const kswString& text, unsigned int& value) const;

    // The names of the set bits joined by ","; 0 gives an empty text and true. The result is false
    // when the highest set bit has no name (lower unnamed bits are only left out).
    bool GetFlagName(unsigned long value, kswString& text) const;

    // The name numbered so, or null.
    const kswString* GetName(unsigned int number) const;
    // The number of the first name (in number order) equal to the text; false when none is.
    bool FindName(const kswString& text, unsigned int& number) const;

    bool IsRadius() const { return m_radius; }
    bool IsSlider() const { return m_slider; }
    bool IsRange() const { return m_range; }
    float GetMinimum() const { return m_minimum; }
    float GetMaximum() const { return m_maximum; }
    const std::map<unsigned int, kswString>& GetNames() const { return m_names; }

private:
    bool m_slider = false;
    bool m_radius = false;
    bool m_range = false;
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    std::map<unsigned int, kswString> m_names;
};
