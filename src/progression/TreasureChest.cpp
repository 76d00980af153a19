/*
 * Decides what a treasure chest pays, pays it once, and keeps the single chest on the map. A tap
 * goes from the map to the chest, which draws its content, credits the game, speaks the result if
 * a screen reader is active, and then tells the presenter. The map drops the chest only after a
 * tap that counted. The presenter is swappable, and a silent one stands in when none is set.
 */
#include "progression/TreasureChest.h"

#include "boosts/BoostBase.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Random.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using LocationTypes = Database::LocationTypes;

std::string ReplaceXX(const std::string& text, const std::string& value)
{
    return Localization::Fill(text, "XX", value);
}

} // namespace

TreasureChestContent TreasureChest::GenerateChestContent(const Gameplay& game)
{
    TreasureChestContent content;
    // Integer ranges leave out the upper bound: 0 to 99 here, and 1 to 3 gems below.
    if (engine::Random::Range(0, 100) < 50) {
        content.m_ChestHasGems = true;
        content.m_GemValue = engine::Random::Range(1, 4);
        return content;
    }
    // Five percent of the money, held between 250 and 50000 before the location bonuses. With
    // 100000 and a farm: 5000 + 5000 = 10000, then 8500 to 11500 after the random factor, before
    // rounding and the modifier. With 2000 and no location: 100 becomes 250, and the later floor
    // lifts it to 1000.
    float value = std::ceil(static_cast<float>(game.GetMoney()) * 0.05f);
    value = std::max(std::min(value, 50000.0f), 250.0f);
    if (game.OwnsLocation(LocationTypes::Farm)) {
        value += 5000.0f;
    }
    if (game.OwnsLocation(LocationTypes::Furnace)) {
        value += 10000.0f;
    }
    if (game.OwnsLocation(LocationTypes::Mine)) {
        value += 15000.0f;
    }
    value = std::max(value, 1000.0f);
    const float factor = engine::Random::Range(0.85f, 1.15f);
    const auto stepped =
        Database::RoundPrice(static_cast<std::int32_t>(std::ceil(factor * value)), true);
    const float modifier = game.m_BoostsAndUpgrades.GetPercentageModifier(
        BoostBase::RewardType::TreasureChestValue, LocationTypes::None);
    const float paid = std::nearbyint(static_cast<float>(stepped) * modifier);
    // Converting a negative float to unsigned is undefined, so anything not above 0 pays 0.
    content.m_GoldValue = paid > 0.0f ? static_cast<std::uint32_t>(paid) : 0u;
    return content;
}

bool TreasureChest::OnClick(Gameplay& game, TreasureChestPresenter& presenter)
{
    // A tap during catch-up returns before the chest is marked, so it can still be opened
    // afterwards.
    if (m_WasOpened || game.IsCatchingUp()) {
        return false;
    }
    // Set before paying, so that a second tap arriving from a handler during the payout is turned
    // away.
    m_WasOpened = true;
    const TreasureChestContent content = GenerateChestContent(game);
    m_ChestHasGems = content.m_ChestHasGems;
    m_GoldValue = content.m_GoldValue;
    m_GemValue = content.m_GemValue;

    const bool screenReader = game.Questions().IsScreenReaderActive();
    if (m_ChestHasGems) {
        game.AddGems(static_cast<std::uint32_t>(m_GemValue), GemSource::TreasureChest);
        if (screenReader) {
            game.Events().Spoken.Raise(
                ReplaceXX(Localization::Get("Accessibility_TreasureChestGems_XX"),
                          std::to_string(m_GemValue)));
        }
    } else {
        game.ReceiveInvestment(m_GoldValue);
        if (screenReader) {
            game.Events().Spoken.Raise(
                ReplaceXX(Localization::Get("Accessibility_TreasureChestValue_XX"),
                          Gameplay::FormatMoneyString(m_GoldValue)));
        }
    }
    game.TreasureChestOpened();
    presenter.ShowOpened(m_ChestHasGems,
                         m_ChestHasGems ? static_cast<std::uint32_t>(m_GemValue) : m_GoldValue,
                         screenReader);
    return true;
}

TreasureChestMap::TreasureChestMap(Gameplay& game) : m_Game(game) {}

void TreasureChestMap::SetPresenter(TreasureChestPresenter* presenter)
{
    // Null falls back to the silent presenter, so m_Presenter is never null and its users need no
    // check.
    m_Presenter = presenter != nullptr ? presenter : &m_NoPresenter;
}

void TreasureChestMap::SpawnTreasureChest()
{
    RemoveTreasureChest();
    m_TreasureChest = std::make_unique<TreasureChest>(GetRandomTreasureChestPosition());
    m_Presenter->ShowChest(m_TreasureChest->m_Position);
}

void TreasureChestMap::RemoveTreasureChest()
{
    if (m_TreasureChest != nullptr) {
        m_Presenter->FadeOut();
        m_TreasureChest.reset();
    }
}

MapPoint TreasureChestMap::GetRandomTreasureChestPosition()
{
    const int index = engine::Random::Range(0, static_cast<int>(m_TreasureChestPositions.size()));
    return m_TreasureChestPositions[static_cast<std::size_t>(index)];
}

std::optional<TreasureChestContent> TreasureChestMap::OpenTreasureChest()
{
    if (m_TreasureChest == nullptr || !m_TreasureChest->OnClick(m_Game, *m_Presenter)) {
        return std::nullopt;
    }
    // Copied out first, because the next call destroys the chest. An opened chest leaves without
    // FadeOut, unlike one taken away by RemoveTreasureChest.
    TreasureChestContent content{m_TreasureChest->m_ChestHasGems, m_TreasureChest->m_GoldValue,
                                 m_TreasureChest->m_GemValue};
    TreasureChestHasBeenOpened();
    return content;
}
