/*
 * Lets boost code talk to the game through the BoostHooks interface alone. Gameplay is only
 * declared here, so including this header does not bring in the controller. The const methods
 * answer questions, and the others hand money, activations, ad failures, analytics and speech back
 * to the game; no answer is stored in between.
 */
#pragma once
// Answers the boosts' questions about the running game from the controller and its catalogue.
#include "boosts/BoostHooks.h"

class Gameplay;

class GameplayBoostHooks final : public BoostHooks {
public:
    explicit GameplayBoostHooks(Gameplay& gameplay) : m_Gameplay(gameplay) {}

    bool OwnsLocation(LocationTypes location) const override;
    bool HasRecipe(Products product) const override;
    std::int32_t GetBuildingsAutomated() const override;
    std::int32_t GetUsedQuickBoostCount() const override;
    std::int32_t GetTreasureChestFoundCount() const override;

    const QuickBoost* GetQuickBoostByID(std::string_view id) const override;
    std::vector<const BoostBase*> GetQuests() const override;
    std::string GetProductName(Products product) const override;
    std::string GetLocationName(LocationTypes location) const override;
    LocationTypes GetProductLocation(Products product) const override;
    std::string GetProductSpriteName(Products product) const override;

    const BoostManagement* GetBoostManagement() const override;
    void ReceiveInvestment(std::uint32_t amount) override;
    bool IsCatchingUp() const override;
    void QuickBoostActivated(const QuickBoost& boost) override;
    void ActivatedBoost() override;
    void BoostAdFailed(const std::string& reason) override;
    void SendAnalyticsEvent(const std::string& name,
                            const std::map<std::string, std::string>& parameters) override;
    void Say(const std::string& text) override;

private:
    // Not owned: the Gameplay has to outlive this object. As a reference it cannot be pointed at
    // another game later.
    Gameplay& m_Gameplay;
};
