#pragma once
// The rate prompt's flag in the save game's low-frequency record (SaveGame::saveGame). Without a
// save game the prompt may come and nothing is written.
#include "services/RateAppPrompt.h"

class SaveGameRateAppRecord final : public RateAppRecord {
public:
    std::int32_t GetSuppressRateAppScreen() const override;
    void SetSuppressRateAppScreen(std::int32_t value) override;
    void SaveLowFrequencyRecord() override;
};
