/*
 * Looks up the screen reader's own words. Word uses the enum value as an index into a fixed table,
 * asks the text tables for that row's key, and falls back to the row's built-in text.
 */
#include "accessibility/AccessibleWords.h"

#include "core/Localization.h"

#include <array>
#include <string_view>

namespace accessibility {
namespace {

struct Entry {
    std::string_view key;
    std::string_view english;
    std::string_view german;
};

// The rows must stand in the order of EWord: On has the value 5 and so finds the sixth row.
constexpr std::array<Entry, 10> kWords = {{
    {"Accessibility_Role_Button", "button", "Schaltfläche"},
    {"Accessibility_Role_Toggle", "switch", "Schalter"},
    {"Accessibility_Role_Slider", "slider", "Schieberegler"},
    {"Accessibility_Role_Image", "image", "Bild"},
    {"Accessibility_Role_Heading", "heading", "Überschrift"},
    {"Accessibility_State_On", "on", "an"},
    {"Accessibility_State_Off", "off", "aus"},
    {"Accessibility_State_Dimmed", "dimmed", "nicht verfügbar"},
    {"Accessibility_ReaderOn", "Screen reader on", "Bildschirmleser an"},
    {"Accessibility_ReaderOff", "Screen reader off", "Bildschirmleser aus"},
}};

} // namespace

std::string Word(EWord word)
{
    const Entry& entry = kWords[static_cast<std::size_t>(word)];
    if (Localization::Exists(entry.key)) {
        return Localization::Get(entry.key);
    }
    return std::string(Localization::GetLanguage() == "German" ? entry.german : entry.english);
}

} // namespace accessibility
