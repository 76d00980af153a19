#pragma once
// The few words the screen reader adds of its own (roles, states). The text tables can override
// each one under its key; otherwise English and German are built in and other languages read
// the English word.
#include <string>

namespace accessibility {

enum class EWord {
    Button,
    Toggle,
    Slider,
    Image,
    Heading,
    On,
    Off,
    Dimmed,
    ReaderOn,
    ReaderOff,
};

std::string Word(EWord word);
inline std::string OnOff(bool on)
{
    return Word(on ? EWord::On : EWord::Off);
}

} // namespace accessibility
