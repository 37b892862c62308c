/*
 * Turns the editing hint of a field into text and back, and translates between name lists and the
 * numbers they stand for. Serialise runs ParseHint in the direction of the stream, and ParseHint
 * builds the text or fills the settings and the name map. The lookups work on that map.
 * GetFlagValue counts entries while GetFlagName asks by key, so the two agree only as long as the
 * names are numbered 0, 1, 2 without gaps, as ParseHint and Clone do.
 */
#include "files/DK_Hint.h"

#include "files/DK_Data.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <cstdlib>

// ParseHint writes these words and searches for them exactly, case included, so after a change
// here texts with the former word are no longer recognised.
const kswString dkHint::s_radiusName = "Radius";
const kswString dkHint::s_sliderName = "Slider";
const kswString dkHint::s_rangeName = "Range";

namespace
{

// atof of text[from, to): the leading number, 0 when there is none.
float NumberBetween(const kswString& text, size_t from, size_t to)
{
    if (from >= to || from >= text.size())
        return 0.0f;
    kswString part = text.substr(from, to - from);
    return static_cast<float>(std::atof(part.c_str()));
}

} // namespace

void dkHint::Serialise(hrSerialiser& s)
{
    if (s.Binary())
        return;
    kswString text;
    if (s.Input())
    {
        s.StringData(text);
        // A failed read is not parsed, so it leaves the hint as it was.
        if (s.Good() && !ParseHint(text, true))
            s.SetGood(false);
        return;
    }
    ParseHint(text, false);
    s.StringData(text);
}

bool dkHint::ParseHint(kswString& text, bool reading)
{
    if (!reading)
    {
        if (m_radius)
            text += s_radiusName;
        if (m_range)
        {
            if (!text.empty())
                text += ' ';
            // Both words carry the same two numbers, so m_slider shows in the text only while
            // m_range is set.
            text += m_slider ? s_sliderName : s_rangeName;
            text += kswFormatString("(%f,%f)", m_minimum, m_maximum);
        }
        if (!m_names.empty())
        {
            if (!text.empty())
                text += ' ';
            text += '[';
            bool first = true;
            for (const auto& [number, name] : m_names)
            {
                if (!first)
                    text += ',';
                text += name;
                first = false;
            }
            text += ']';
        }
        return true;
    }

    if (text.find(s_radiusName) != kswString::npos)
        m_radius = true;
    size_t start = kswString::npos;
    size_t at = text.find(s_sliderName);
    if (at != kswString::npos)
    {
        m_slider = true;
        m_range = true;
        start = at + s_sliderName.size() + 1;
    }
    else if ((at = text.find(s_rangeName)) != kswString::npos)
    {
        m_range = true;
        // The extra 1 steps over the "(": in "Range(0,10)" the word is at 0, so start is 6, the
        // comma is at 7 and the ")" at 10, which gives 0 and 10.
        start = at + s_rangeName.size() + 1;
    }
    if (m_range)
    {
        // A range set by an earlier text but not named in this one is looked for from the start.
        if (start == kswString::npos)
            start = 0;
        // A text that ends with the word, such as "Range", puts start at 6 for a size of 5; it is
        // handled as a missing ")".
        size_t close = start <= text.size() ? text.find(')', start) : kswString::npos;
        if (close == kswString::npos)
        {
            if (kswDamageIsFatal())
                KSW_FATAL("[Marrow] dkHint::ParseHint(): \")\" not found at end of range hint\n");
            return false;
        }
        // A comma behind the ")" belongs to the name list: "Range(5) [a,b]" takes the else branch,
        // with minimum 5 and maximum 0.
        size_t comma = text.find(',', start);
        if (comma != kswString::npos && comma < close)
        {
            m_minimum = NumberBetween(text, start, comma);
            m_maximum = NumberBetween(text, comma + 1, close);
        }
        else
        {
            m_minimum = NumberBetween(text, start, close);
            m_maximum = 0.0f;
        }
    }

    size_t open = text.find('[');
    if (open == kswString::npos)
        return true;
    size_t close = text.find(']', open + 1);
    if (close == kswString::npos)
    {
        if (kswDamageIsFatal())
            KSW_FATAL("[Marrow] dkHint::ParseHint(): \"]\" not found at end of enum\\flag hint\n");
        return false;
    }
    // A comma behind the "]" still ends the last name, so the "]" then becomes part of it.
    unsigned int number = 0;
    size_t position = open + 1;
    // The bound includes close, so a comma right before the "]" still yields a last, empty name.
    // In "[a,b]" the comma at 2 ends name 0, and position 3 up to close at 4 is name 1.
    while (position <= close)
    {
        size_t comma = text.find(',', position);
        if (comma == kswString::npos)
        {
            m_names[number++] = text.substr(position, close - position);
            break;
        }
        m_names[number++] = text.substr(position, comma - position);
        position = comma + 1;
    }
    return true;
}

dkHint* dkHint::Clone() const
{
    // The class cannot be copied as a whole, so a new setting has to be added here too, or clones
    // lose it.
    dkHint* hint = new dkHint;
    hint->m_slider = m_slider;
    hint->m_radius = m_radius;
    hint->m_range = m_range;
    hint->m_minimum = m_minimum;
    hint->m_maximum = m_maximum;
    unsigned int number = 0;
    for (const auto& entry : m_names)
        hint->m_names[number++] = entry.second;
    return hint;
}

bool dkHint::GetFlagValue(const kswString& text, unsigned int& value) const
{
    value = 0;
    if (text.empty())
        return true;
    bool found = false;
    size_t start = 0;
    // With the names a, b and c, "a,c" adds 1 and 4 and gives 5. Parts are compared whole, blanks
    // included, so "a, c" matches only a.
    for (;;)
    {
        size_t comma = text.find(',', start);
        size_t end = comma == kswString::npos ? text.size() : comma;
        unsigned int position = 0;
        for (const auto& entry : m_names)
        {
            if (entry.second.compare(0, kswString::npos, text, start, end - start) == 0)
            {
                // Bits past 31 do not fit the value: they add nothing.
                if (position < 32)
                    value += 1u << position;
                found = true;
                break;
            }
            ++position;
        }
        if (comma == kswString::npos)
            break;
        start = comma + 1;
    }
    return found;
}

bool dkHint::GetFlagName(unsigned long value, kswString& text) const
{
    text.clear();
    bool result = true;
    // The result is overwritten at each set bit, so the last one decides: with the names a, b and
    // c, 5 gives "a,c" and true, 9 gives "a" and false.
    for (unsigned int bit = 0; value != 0; ++bit, value >>= 1)
    {
        if ((value & 1) == 0)
            continue;
        const kswString* name = GetName(bit);
        if (name == nullptr)
        {
            result = false;
            continue;
        }
        if (!text.empty())
            text += ',';
        text += *name;
        result = true;
    }
    return result;
}

const kswString* dkHint::GetName(unsigned int number) const
{
    auto found = m_names.find(number);
    // The pointer leads into the map, so it lives no longer than the hint.
    return found != m_names.end() ? &found->second : nullptr;
}

// The number keeps the caller's value when nothing matches.
bool dkHint::FindName(const kswString& text, unsigned int& number) const
{
    for (const auto& entry : m_names)
    {
        if (entry.second == text)
        {
            number = entry.first;
            return true;
        }
    }
    return false;
}
