#include "actions/OptionsActions.h"

#include <string>

namespace actions {

MaybeRefusal SetComfortSetting::Check(const GameParts& parts) const
{
    (void)parts;
    if (OptionsMenu::m_GameSettings.Get(setting) == on) {
        return Refusal{RefusalReason::Unchanged, std::string(ComfortSettingWord(setting)) +
                                                     " is already " + (on ? "on" : "off")};
    }
    return std::nullopt;
}

void SetComfortSetting::Apply(const GameParts& parts) const
{
    (void)parts;
    OptionsMenu::SetComfortSetting(setting, on);
}

} // namespace actions
