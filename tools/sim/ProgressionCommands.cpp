#include "ProgressionCommands.h"

#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "progression/ProgressionHost.h"
#include "quests/Quest.h"
#include "services/AdOffer.h"

namespace {

using Refusal = std::optional<std::string>;
using Result = std::optional<Refusal>;

const char* StateName(Quest::QuestState state)
{
    switch (state) {
    case Quest::QuestState::Default:
        return "running";
    case Quest::QuestState::Done:
        return "finished";
    case Quest::QuestState::Grandfathered:
        return "claimed";
    case Quest::QuestState::Inactive:
        break;
    }
    return "inactive";
}

} // namespace

ProgressionCommands::ProgressionCommands() = default;
ProgressionCommands::~ProgressionCommands() = default;

void ProgressionCommands::OnNewGame(GameHost& host)
{
    m_Attachment = std::make_unique<ProgressionAttachment>(host);
}

void ProgressionCommands::OnGameEnds()
{
    m_Attachment.reset();
}

std::string ProgressionCommands::HelpText()
{
    return "  claim <QuestID|all>             claim a finished quest's reward\n"
           "  reroll <QuestID>                exchange a running quest for one gem\n"
           "  build-homestead [gems]          build the next homestead level\n"
           "  open-gift                       open the princess's gift\n"
           "  open-chest                      open the treasure chest on the map\n"
           "  watch-ad <finished|skipped|failed>  watch the offered ad with that outcome\n"
           "  restart                         restart with rewards (2 gems per quest claimed)\n";
}

Result ProgressionCommands::Execute(GameHost& host, const std::vector<std::string>& words)
{
    if (m_Attachment == nullptr) {
        return std::nullopt;
    }
    Gameplay& game = host.Game();
    Database& db = host.Catalogue();
    Progression& features = m_Attachment->Features();
    const std::string& command = words[0];
    const auto argc = words.size() - 1;
    const Refusal done;

    if (command == "claim") {
        if (argc != 1) {
            return Refusal("usage: claim <QuestID|all>");
        }
        if (words[1] == "all") {
            for (Quest* quest : db.GetActiveQuests()) {
                db.ClaimSingleQuestReward(*quest);
            }
            return done;
        }
        Quest* quest = db.GetQuestByID(words[1]);
        if (quest == nullptr) {
            return Refusal("no quest " + words[1]);
        }
        if (quest->GetQuestState() != Quest::QuestState::Done) {
            return Refusal(words[1] + " is not finished");
        }
        db.ClaimSingleQuestReward(*quest);
        return done;
    }
    if (command == "reroll") {
        Quest* quest = argc == 1 ? db.GetQuestByID(words[1]) : nullptr;
        if (argc != 1) {
            return Refusal("usage: reroll <QuestID>");
        }
        if (quest == nullptr || quest->GetQuestState() != Quest::QuestState::Default) {
            return Refusal(words[1] + " is not a running quest");
        }
        if (game.GetPlayerGemCount() < 1) {
            return Refusal("not enough gems: 1 needed");
        }
        if (db.RerollQuest(*quest) == nullptr) {
            return Refusal("no other quest can be offered");
        }
        game.RemoveGems(1, identifiers::GemSpendPurpose::QuestReroll, nullptr);
        return done;
    }
    if (command == "build-homestead") {
        const bool gems = argc == 1 && words[1] == "gems";
        if (argc > 1 || (argc == 1 && !gems)) {
            return Refusal("usage: build-homestead [gems]");
        }
        Homestead& homestead = features.GetHomestead();
        if (homestead.IsBuildoutCompleted()) {
            return Refusal("the homestead is complete");
        }
        if (gems ? !homestead.CanPlayerAffordBuildoutForGems()
                 : !homestead.CanPlayerAffordBuildout()) {
            return Refusal(gems ? "not enough gems: " +
                                      std::to_string(homestead.GetNextLevelGemPrice()) + " needed"
                                : std::string("the goods or the money are not there"));
        }
        homestead.UnlockNextLevel(gems, nullptr);
        return done;
    }
    if (command == "open-gift") {
        if (argc != 0) {
            return Refusal("usage: open-gift");
        }
        if (!OpenPrincessGift(game, features.GetDailyPunchCard())) {
            return Refusal("the next gift comes in " +
                           Gameplay::FormatTimeString(
                               features.GetDailyPunchCard().GetTimeUntilNextVisitInSeconds()));
        }
        return done;
    }
    if (command == "open-chest") {
        if (argc != 0) {
            return Refusal("usage: open-chest");
        }
        if (!features.GetTreasureChests().OpenTreasureChest()) {
            return Refusal("there is no chest on the map");
        }
        return done;
    }
    if (command == "watch-ad") {
        if (argc != 1 ||
            (words[1] != "finished" && words[1] != "skipped" && words[1] != "failed")) {
            return Refusal("usage: watch-ad <finished|skipped|failed>");
        }
        if (AdOffer::Instance() == nullptr) {
            return Refusal("no ad offer runs in this game");
        }
        if (!AdOffer::ShowAdOfferButton()) {
            return Refusal("no ad is offered now");
        }
        auto video = std::make_unique<engine::testing::ScriptedRewardedVideo>();
        video->result = words[1] == "finished"  ? engine::VideoResult::Finished
                        : words[1] == "skipped" ? engine::VideoResult::Skipped
                                                : engine::VideoResult::Failed;
        engine::Services::SetRewardedVideo(0, std::move(video));
        AdOffer::OnUserChoseToWatchAd(false, true);
        host.StepSeconds(1.0);
        return done;
    }
    if (command == "restart") {
        if (argc != 0) {
            return Refusal("usage: restart");
        }
        GameRestarter& restarter = features.GetRestarter();
        GameRestarter::GrantRestartRewards(game);
        restarter.ResetProgress();
        for (int i = 0; i < 100 && restarter.IsRestarting(); ++i) {
            host.StepSeconds(0.5);
        }
        return done;
    }
    return std::nullopt;
}

void ProgressionCommands::AddState(GameHost& host, nlohmann::ordered_json& state) const
{
    if (m_Attachment == nullptr) {
        return;
    }
    Progression& features = m_Attachment->Features();
    const Homestead& homestead = features.GetHomestead();
    nlohmann::ordered_json estate;
    estate["level"] = homestead.GetCurrentLevel() + 1;
    estate["levels"] = homestead.GetLevelCount();
    estate["completed"] = homestead.IsBuildoutCompleted();
    estate["gemPrice"] = homestead.GetNextLevelGemPrice();
    estate["affordable"] = homestead.CanPlayerAffordBuildout();
    state["homestead"] = estate;
    const DailyPunchCard& card = features.GetDailyPunchCard();
    state["princess"] = {{"stamps", card.GetPrincessLevel()},
                         {"nextGiftSeconds", card.GetTimeUntilNextVisitInSeconds()}};
    state["chestOnMap"] = features.GetTreasureChests().HasTreasureChest();
    state["chestsOpened"] = host.Game().GetTreasureChestFoundCount();
    state["restarts"] = host.Game().GetTotalResetCount();
    nlohmann::ordered_json quests = nlohmann::ordered_json::array();
    for (const Quest* quest : host.Catalogue().GetActiveQuests()) {
        quests.push_back({{"id", quest->GetID()}, {"state", StateName(quest->GetQuestState())}});
    }
    state["quests"] = quests;
}
