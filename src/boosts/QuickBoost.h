#pragma once
// A timed boost the player starts in a slot; locked ones are offered once their requirement holds.
#include "boosts/BoostBase.h"

#include <string>

class QuickBoost : public BoostBase {
public:
    bool AreRequirementsMet(bool countDoneAsComplete) const override;
    bool IsUnlocked() const;
    // Sprite shown for the boost; empty when its reward type has none.
    std::string GetBoostIcon() const;

    bool m_Locked = false;
};
