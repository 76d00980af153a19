#pragma once
// The princess's punch card: one stamp and one gift every 22 hours, each stamp raising every sale
// price by 2 % for good (up to 50 stamps), and gifts that grow with the stamps.
#include <cstdint>
#include <optional>
#include <string>

class Gameplay;
class SaveGame;

class DailyPunchCard {
public:
    static constexpr std::int32_t kWaitSeconds = 22 * 3600;

    // `game` must outlive the card.
    explicit DailyPunchCard(Gameplay& game);

    // Seconds until the next gift, whole, 0 when one is due; never more than 22 hours.
    float GetTimeUntilNextVisitInSeconds() const;
    bool CanBePunched() const;
    void PunchCard();
    // (100 + 2 x stamps) / 100.
    float GetPunchCardRewardModifier() const;
    // Gift amounts for the stamps held now (the gift is opened before its stamp).
    std::uint32_t GetRandomizedCoinRewardAmount() const;
    std::uint32_t GetRandomizedGemRewardAmount() const;
    std::int32_t GetPrincessLevel() const { return m_StampLevel; }
    std::int32_t GetMaxStampLevel() const { return m_MaxStampLevel; }

    void SaveCurrentTimeStamp(SaveGame& saveGame);
    void SavePrincess(SaveGame& saveGame) const;
    // Stamps within 0 and the most, and a last stamp no later than now (KeepStampWithinClock),
    // written back into the record.
    void LoadPrincess(SaveGame& saveGame);
    // A last stamp later than now (the clock was turned back) becomes now, logged; true then.
    bool KeepStampWithinClock();
    // Play starts or comes back: the clock may have been turned back meanwhile.
    void OnPlayResumed();
    void HoldCurrentTimeStamp() { m_Held_SavedTimestamp = m_LastSavedTimeStamp; }
    void SaveHeldTimeStamp(SaveGame& saveGame);

    std::int32_t m_StampLevel = 0;
    std::int32_t m_MaxStampLevel = 50;
    std::string m_Held_SavedTimestamp;
    std::string m_LastSavedTimeStamp;

private:
    Gameplay& m_Game;
};

// The present the princess screen opens before the stamp: half the time money, else gems.
struct PrincessGift {
    bool m_IsMoney = false;
    std::uint32_t m_Amount = 0;
};

// Draws the present, pays it (money as an investment, gems with source Princess), stamps the card
// and blows a kiss; nullopt (and nothing paid) when no gift is due.
std::optional<PrincessGift> OpenPrincessGift(Gameplay& game, DailyPunchCard& card);
