#pragma once
// Reads the quest content (assets/data/quests.json): groups of generated quests, expanded tier by
// tier, then the hand-made quests. Every entry is checked; a broken file loads no quest and its
// error names the file and the entry at fault.
#include "quests/Quest.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QuestCatalogue {
public:
    using QuestList = std::vector<std::unique_ptr<Quest>>;

    static constexpr const char* kFileName = "quests.json";
    // A group's quests are told apart by one hexadecimal digit in older saves.
    static constexpr std::size_t kMaxTiersPerGroup = 16;

    // Generated quests first, in file order, then the hand-made ones; requirements on other
    // quests are linked. nullopt (with `error`) when anything is wrong.
    static std::optional<QuestList> LoadFromText(std::string_view text, std::string_view fileName,
                                                 std::string& error);
    static std::optional<QuestList> LoadFromFile(const std::filesystem::path& file,
                                                 std::string& error);

    // The identifier of tier `index` of a group, as older saves spell it.
    static std::string MakeGroupQuestID(std::string_view groupID, std::int32_t index);

    // Reward types a quest may carry: every type that changes something once claimed.
    static bool IsOfferableReward(BoostBase::RewardType reward);
    // Task types that gather progress.
    static bool IsProgressTask(BoostBase::RequirementType task);
};
