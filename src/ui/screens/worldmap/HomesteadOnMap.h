#pragma once
// The homestead's side on the world map: its button shows the estate at its level, a build
// sparkles there with the build sound, and the last level brings the congratulation.
#include "progression/Homestead.h"

class HomesteadOnMap final : public HomesteadPresenter {
public:
    void ActivateLevelGraphics(std::int32_t level) override;
    std::optional<int> PlayBuildEffects(std::int32_t level) override;
    void ShowGameWonDialog(const std::string& heading, const std::string& text) override;
};
