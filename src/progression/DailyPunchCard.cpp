/*
 * Decides when a gift is due, sizes it and keeps the stamp count and last stamp in step with the
 * princess record. One gift runs through OpenPrincessGift: the due check, a draw sized by the
 * stamps held, the payment, then PunchCard, which raises the count and renews the time. The last
 * stamp is kept as text and parsed whenever the wait is asked for. Loading and resuming play both
 * pull a stamp that lies ahead of the clock back to now.
 */
#include "progression/DailyPunchCard.h"

#include "core/Database.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>

DailyPunchCard::DailyPunchCard(Gameplay& game) : m_Game(game) {}

// A card without stamps, an empty stamp and one that cannot be parsed all give 0, so unreadable
// text makes the gift due instead of locking it away.
float DailyPunchCard::GetTimeUntilNextVisitInSeconds() const
{
    if (m_StampLevel == 0 || m_LastSavedTimeStamp.empty()) {
        return 0.0f;
    }
    const auto last = engine::ParseDateValue(m_LastSavedTimeStamp);
    if (!last) {
        return 0.0f;
    }
    const auto next = *last + std::chrono::seconds(kWaitSeconds);
    const auto now = engine::Clock::UtcNow();
    if (next < now) {
        return 0.0f;
    }
    // A stamp in the future (the clock was turned back) never makes the wait longer than 22 h.
    const float seconds = std::nearbyint(static_cast<float>((next - now).count()));
    return std::min(seconds, static_cast<float>(kWaitSeconds));
}

bool DailyPunchCard::CanBePunched() const
{
    if (m_StampLevel == 0 || m_LastSavedTimeStamp.empty()) {
        return true;
    }
    return GetTimeUntilNextVisitInSeconds() <= 0.0f;
}

void DailyPunchCard::PunchCard()
{
    if (!CanBePunched()) {
        return;
    }
    // At the cap the count stands still but the time below is still renewed, so a full card goes
    // on earning a gift per wait.
    m_StampLevel = std::min(m_StampLevel + 1, m_MaxStampLevel);
    if (SaveGame* records = SaveGame::saveGame) {
        SaveCurrentTimeStamp(*records);
    } else {
        m_LastSavedTimeStamp = engine::FormatDateValue(engine::Clock::UtcNow());
    }
    m_Game.Events().Analytics.Raise("DailyGiftClaimed", {});
}

// With 10 stamps this is (100 + 20) / 100 = 1.2, and a full card of 50 doubles prices with 2.0.
float DailyPunchCard::GetPunchCardRewardModifier() const
{
    return (100.0f + 2.0f * static_cast<float>(m_StampLevel)) / 100.0f;
}

// Both bounds grow with the stamps, and the factor f rises from 0.5 to 2 with the square of the
// filled share. At 25 of 50 stamps f is 0.25 x 1.5 + 0.5 = 0.875, so the bounds are 113750 and
// 1093750; at 50 they are 510000 and 5000000.
std::uint32_t DailyPunchCard::GetRandomizedCoinRewardAmount() const
{
    const float level = static_cast<float>(m_StampLevel);
    const float share = level / static_cast<float>(m_MaxStampLevel);
    const float f = share * share * 1.5f + 0.5f;
    const auto low = static_cast<std::int32_t>(std::ceil(f * 5000.0f * (level + 1.0f)));
    const auto high = static_cast<std::int32_t>(std::ceil(f * 50000.0f * level));
    const int drawn = engine::Random::Range(low, high);
    // The first gift's bounds are reversed (2500 and 0): it pays the lower bound.
    const std::int32_t amount = low >= high ? low : drawn;
    // The floor at 0 keeps a negative price from turning into a huge unsigned amount.
    return static_cast<std::uint32_t>(std::max(Database::RoundPrice(amount, false), 0));
}

std::uint32_t DailyPunchCard::GetRandomizedGemRewardAmount() const
{
    // Up to 10 stamps the bound is at most 2 and the gift is a fixed 2 gems. With 11 stamps it is
    // 2 + 1 = 3, with 50 it is 5 + 1 = 6.
    const auto upper =
        static_cast<std::int32_t>(std::ceil(static_cast<float>(m_StampLevel) / 10.0f)) + 1;
    if (upper <= 2) {
        return 2;
    }
    return static_cast<std::uint32_t>(engine::Random::Range(2, upper));
}

// The new time must be set before SavePrincess copies it, and the copy must precede Save, or the
// record would be written with the old stamp.
void DailyPunchCard::SaveCurrentTimeStamp(SaveGame& saveGame)
{
    m_LastSavedTimeStamp = engine::FormatDateValue(engine::Clock::UtcNow());
    SavePrincess(saveGame);
    saveGame.princessData.Save();
}

void DailyPunchCard::SavePrincess(SaveGame& saveGame) const
{
    saveGame.princessData.m_StampLevel = m_StampLevel;
    saveGame.princessData.m_LastSavedTimeStamp = m_LastSavedTimeStamp;
}

// A count of 60 becomes 50 and one of -3 becomes 0, which keeps the share in the coin formula
// within 0 and 1. The corrected values go into the record in memory; writing it is left to the
// caller.
void DailyPunchCard::LoadPrincess(SaveGame& saveGame)
{
    m_StampLevel = saveGame.princessData.m_StampLevel;
    m_LastSavedTimeStamp = saveGame.princessData.m_LastSavedTimeStamp;
    const std::int32_t level = std::clamp(m_StampLevel, 0, m_MaxStampLevel);
    if (level != m_StampLevel) {
        engine::log::Warning("[Load&Save] The punch card held {} stamps, which no game reaches; "
                             "it now holds {}",
                             m_StampLevel, level);
        m_StampLevel = level;
    }
    KeepStampWithinClock();
    SavePrincess(saveGame);
}

bool DailyPunchCard::KeepStampWithinClock()
{
    // A stamp made while the clock ran ahead would hold the gift back until the clock caught up
    // again, a year perhaps, while the wait shown never passes 22 hours: the card was stamped
    // now at the latest.
    const auto now = engine::Clock::UtcNow();
    const auto last = engine::ParseDateValue(m_LastSavedTimeStamp);
    // A stamp that cannot be parsed is left as it is and reported as unchanged.
    if (!last || *last <= now) {
        return false;
    }
    engine::log::Warning("[Load&Save] The punch card's last stamp lies ahead of the clock; the "
                         "next gift comes in 22 hours");
    m_LastSavedTimeStamp = engine::FormatDateValue(now);
    return true;
}

void DailyPunchCard::OnPlayResumed()
{
    // The record is written only when the stamp was moved, so an ordinary resume costs no save.
    if (KeepStampWithinClock()) {
        if (SaveGame* records = SaveGame::saveGame) {
            SavePrincess(*records);
            records->princessData.Save();
        }
    }
}

// Puts back the time kept by HoldCurrentTimeStamp, which has to run first. The stamp count is not
// rolled back, and the record is filled but not written.
void DailyPunchCard::SaveHeldTimeStamp(SaveGame& saveGame)
{
    m_LastSavedTimeStamp = m_Held_SavedTimestamp;
    SavePrincess(saveGame);
}

std::optional<PrincessGift> OpenPrincessGift(Gameplay& game, DailyPunchCard& card)
{
    if (!card.CanBePunched()) {
        return std::nullopt;
    }
    PrincessGift gift;
    gift.m_IsMoney = engine::Random::Range(0, 100) >= 50;
    if (gift.m_IsMoney) {
        gift.m_Amount = card.GetRandomizedCoinRewardAmount();
        game.ReceiveInvestment(gift.m_Amount);
    } else {
        gift.m_Amount = card.GetRandomizedGemRewardAmount();
        game.AddGems(gift.m_Amount, GemSource::Princess);
    }
    // The stamp comes after the draw because both amounts read the stamp count; punching first
    // would pay for one level more.
    card.PunchCard();
    return gift;
}
