#pragma once
// The one catalogue of static game data (locations, products and recipes, price tables, quick
// boosts, quests, homestead levels) and every price and time formula built on it. Prices are
// computed on demand from the records, the player's holdings and the modifiers; nothing computed
// is stored.
#include "core/CatalogueModifiers.h"
#include "core/CataloguePart.h"
#include "core/DatabaseRecords.h"
#include "core/Identifiers.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Quest;
class QuickBoost;
class SaveGame;

// What the catalogue's formulas read of the running game. Gameplay provides it; without one the
// holdings are empty and every modifier is neutral.
class CatalogueContext {
public:
    virtual ~CatalogueContext() = default;
    virtual std::int32_t GetSlotCountForLocation(DatabaseIdentifiers::LocationTypes) const
    {
        return 0;
    }
    virtual std::int32_t GetAutomationCount(DatabaseIdentifiers::LocationTypes) const { return 0; }
    // The princess punch card's stamp level; 0 means no bonus on sale prices.
    virtual std::int32_t GetPunchCardStampLevel() const { return 0; }
    virtual const CatalogueModifiers* GetModifiers() const { return nullptr; }
};

class Database : public DatabaseIdentifiers {
public:
    // Registers itself as Instance; the destructor clears the registration.
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static Database* Instance();

    // Reads every data file of the folder (see assets/data/README.md). A missing file is a warning
    // and leaves its list empty; a broken file is an error naming the file and the entry, and
    // nothing of that file is loaded. False when any file was broken; Errors() lists why.
    bool LoadFromFolder(const std::filesystem::path& folder);
    using FileReader = CatalogueFileReader;
    // As LoadFromFolder, with the files' texts from `read` (a fuzzer or a test holds them).
    bool LoadFromFiles(const FileReader& read);
    static FileReader FolderReader(const std::filesystem::path& folder);
    // The shipped catalogue under the assets folder.
    static std::filesystem::path DefaultFolder();
    const std::vector<std::string>& Errors() const { return m_Errors; }
    // Cross-record checks (every ingredient made somewhere, every product sold somewhere, ...);
    // one text per problem, empty when the content is sound.
    std::vector<std::string> Validate() const;

    void SetContext(const CatalogueContext* context) { m_Context = context; }
    const CatalogueContext* GetContext() const { return m_Context; }

    // Lookups: the first record in stored order, or null.
    const DepartmentData* GetDepartmentData(LocationTypes location) const;
    const ProductData* GetProductData(Products product) const
    {
        // Production asks this for every cycle, so the first record is remembered by value; a
        // list changed without RebuildLookups falls back to the scan.
        const auto value = static_cast<std::int32_t>(product);
        if (value >= 0 && value < sProductCount) {
            const std::int16_t at = m_ProductIndex[static_cast<std::size_t>(value)];
            if (at >= 0 && static_cast<std::size_t>(at) < m_Products.size() &&
                m_Products[static_cast<std::size_t>(at)].m_Product == product) {
                return &m_Products[static_cast<std::size_t>(at)];
            }
        }
        return FindProductData(product);
    }
    const DepartmentPriceTable* GetPriceTableForLocation(LocationTypes location) const;
    // The homestead level at position newLevel in stored order, or null.
    const HomesteadLevels* GetHomesteadLevelPrice(std::int32_t newLevel) const;

    std::string GetLocationName(LocationTypes location) const;
    static std::string GetLocationNameRaw(LocationTypes location);
    std::string GetLocationDescription(LocationTypes location) const;
    std::int32_t GetDefaultBuildingCount(LocationTypes location) const;
    bool DepartmentRequiresRecipes(LocationTypes location) const;
    std::string GetProductName(Products product) const;
    std::string GetProductSpriteName(Products product) const;
    LocationTypes GetProductLocation(Products product) const;
    // Empty spans without data.
    std::span<const Products> GetIngredientsForProduct(Products product) const;
    std::span<const std::int32_t> GetIngredientsCountForProduct(Products product) const;
    std::vector<Products> GetProductListForDepartment(LocationTypes location) const;
    // Name of the production sound of a location's screen.
    std::string_view GetProductionSFXForLocation(LocationTypes location) const;

    // Prices and times.
    std::uint32_t GetProductSalePrice(Products product) const;
    std::uint32_t GetProductRecipePrice(Products product) const;
    float GetProductionTime(Products product) const;
    std::int32_t GetProductionCount(Products product) const;
    std::int32_t GetBuildingPrice(LocationTypes location) const;
    std::uint32_t GetAutomationPrice(LocationTypes location) const;
    std::uint32_t GetAutomationPrice_Gems(LocationTypes location) const;
    std::int32_t GetLocationPrice(LocationTypes location) const;
    std::uint32_t GetLocationPrice_Gems(LocationTypes location) const;
    float GetAutomationDurationInSecs() const;
    std::int32_t GetBoostDurationInMin() const;
    // Below 50 unchanged; else down to the step of its size, plus one step unless roundDown.
    static std::int32_t RoundPrice(std::int32_t price, bool roundDown);

    // The parts kept by the layers above; the catalogue reads and owns them. A part attached
    // again replaces the one before.
    void AttachPart(CataloguePart::Kind kind, std::unique_ptr<CataloguePart> part);
    CataloguePart* GetPart(CataloguePart::Kind kind) const;
    // The part's definitions in catalogue order; none without the part.
    std::vector<const BoostBase*> GetDefinitions(CataloguePart::Kind kind) const;
    // The part of Part::kKind, attached empty when there is none (or one of another type).
    template <class Part> Part& AttachedPart()
    {
        if (auto* part = dynamic_cast<Part*>(GetPart(Part::kKind))) {
            return *part;
        }
        auto made = std::make_unique<Part>();
        Part& attached = *made;
        AttachPart(Part::kKind, std::move(made));
        return attached;
    }
    // Null without one.
    template <class Part> const Part* FindPart() const
    {
        return dynamic_cast<const Part*>(GetPart(Part::kKind));
    }

    // ---- Quick boosts (src/boosts/DatabaseBoosts.cpp); empty without their part ----
    // Reads boosts.json of the folder. A missing file is a warning; a broken one an error
    // naming the file and the entry, and no boost is loaded. False on error.
    bool LoadQuickBoostsFromFolder(const std::filesystem::path& folder);
    bool LoadQuickBoostsFromFiles(const FileReader& read);
    const QuickBoost* GetQuickBoostByID(std::string_view id) const;
    const std::vector<QuickBoost>& GetQuickBoosts() const;
    // Attaches an empty part first when there is none. Call RebuildLookups after changing IDs.
    std::vector<QuickBoost>& EditQuickBoosts();
    // ---- end of the quick boosts ----

    // ---- Quest list (src/quests/DatabaseQuests.cpp); empty without its part ----
    // Reads quests.json of the folder into the quest list and links every quest requirement (of
    // quests and quick boosts). A missing file is a warning; a broken one an error naming the
    // file and the entry, and no quest is loaded. False on error; Errors() says why.
    bool LoadQuestsFromFolder(const std::filesystem::path& folder);
    bool LoadQuestsFromFiles(const FileReader& read);
    // Generated quests first, then hand-made ones; stable addresses for requirement links.
    const std::vector<std::unique_ptr<Quest>>& GetQuests() const;
    // Attaches an empty part first when there is none.
    std::vector<std::unique_ptr<Quest>>& EditQuests();
    Quest* GetQuestByID(std::string_view id) const;
    // In catalogue order.
    std::vector<Quest*> GetActiveQuests() const;
    std::int32_t GetActiveQuestCount() const;
    bool IsAnyQuestReadyToClaim() const;
    std::vector<Quest*> GetQuestsClaimedThisRound() const;
    std::int32_t GetGrandfatheredQuestCount() const;
    bool HasActiveBoostQuest() const;
    void UpdateQuestProgess();
    std::vector<Quest*> CreateListOfPotentialQuests(bool countDoneAsComplete);
    // Tops the active quests up to five; the first fill of a game never asks for chests.
    void FillQuestList(bool firstTime);
    // The offered quest that replaced `quest`, or null when nothing could (nothing changed).
    Quest* RerollQuest(Quest& quest);
    bool ClaimSingleQuestReward(Quest& quest);
    void ResetQuestsGrandfathereThisRoundStatus();
    void DeactivateBoostSlotQuests();
    void LoadQuestData(SaveGame& saveGame);
    void SaveQuestData(SaveGame& saveGame, bool fullSave);
    std::string GetQuestGroupIDFromShortID(std::string_view shortID) const;
    static constexpr std::int32_t kMaxActiveQuests = 5;
    // ---- end of the quest list ----

    std::string m_AutomationIconName = "icon_cog";
    std::string m_StorageIconName = "storage";
    std::string m_TimeSpeedIconName = "icon_stopwatch";
    std::string m_QuickBoostIconName = "rewards";
    std::string m_BuildingIconName = "icon_house";
    std::string m_PriceIconName = "gold";

    std::vector<DepartmentData> m_Departments;
    std::vector<DepartmentPriceTable> m_DepartmentPriceTables;
    std::vector<ProductData> m_Products;
    std::vector<HomesteadLevels> m_HomesteadLevels;
    bool m_HasHomesteadLevelsRoot = false;
    // Lumberyard, Farm and Quarry have sounds of their own; every other location the default.
    std::vector<std::string> m_ProductionSounds{"production_lumberyard", "production_farm",
                                                "production_quarry"};
    std::string m_ProductionSoundDefault = "production_default";

    // Rebuilds the indexes of GetProductData and of the parts (GetQuickBoostByID); call after
    // changing m_Products or the IDs of the quick boosts by hand (added boosts are found
    // without it).
    void RebuildLookups();

private:
    const ProductData* FindProductData(Products product) const;

    const CatalogueContext* m_Context = nullptr;
    // Position of each product's first record, -1 for none.
    std::array<std::int16_t, sProductCount> m_ProductIndex{};
    std::array<std::unique_ptr<CataloguePart>, static_cast<std::size_t>(CataloguePart::Kind::Count)>
        m_Parts;
    std::vector<std::string> m_Errors;
};
