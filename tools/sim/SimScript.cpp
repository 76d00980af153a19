/*
 * Runs the simulator's script language against one game at a time. RunAll feeds lines to RunLine,
 * which cuts comments, splits words and passes them to Execute; that tries its own commands, then
 * the save commands, then the action table. The game lives in a GameHost that NewGame destroys and
 * rebuilds, while the seed, frame length and command sets belong to the script and carry over.
 * State gathers the game into one JSON document, to which the command sets add their own keys. A
 * refused command yields a message and does not stop the script.
 */
#include "SimScript.h"

#include "SimActionCommands.h"
#include "boosts/QuickBoost.h"
#include "core/Localization.h"
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/testing/RecordingServices.h"
#include "persistence/PreferenceKeys.h"
#include "progression/Progression.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

using json = nlohmann::ordered_json;
using L = Database::LocationTypes;
using P = Database::Products;

// Splits at white space only. There is no quoting, so an argument such as a path cannot contain a
// space.
std::vector<std::string> Split(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

std::optional<double> Seconds(const std::string& text)
{
    // from_chars for floating point is not in every standard library yet.
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        // The whole text must be the number: for "1.5s" only 3 of 4 characters are used, so it is
        // refused. Infinity and NaN parse but are refused too, and text without a number, or out
        // of range, throws and ends in the catch below.
        if (used != text.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

// Starts a game at once, so that a host exists before the first command; Execute and State use it
// without checking.
SimScript::SimScript(std::ostream& out, std::vector<std::unique_ptr<SimCommandSet>> sets)
    : m_Out(out), m_Sets(std::move(sets))
{
    NewGame({});
}

SimScript::~SimScript() = default;

// Replaces the running game. The order matters: the command sets hear of the end while the old
// host still exists, the old host goes, the new one is built, the sets meet it, and only then is a
// stored game continued.
void SimScript::NewGame(GameHostOptions options)
{
    // Once `away` has moved the clock, later games keep to that clock: a reopened save must not
    // look as if it came from the future.
    if (m_Host && engine::Clock::IsInjected() && !options.now) {
        options.now = engine::Clock::UtcNow();
    }
    // This also runs for the very first game, before any host exists, so a set must cope with an
    // end that had no beginning.
    for (const auto& set : m_Sets) {
        set->OnGameEnds();
    }
    // Destroys the old host before the new one is built. Assigning the new one directly would
    // construct it first and leave two alive for a while.
    m_Host.reset();
    options.seed = m_Seed;
    options.frameSeconds = m_FrameSeconds;
    options.localizationFolder = LocalizationLoader::DefaultFolder();
    // Both wishes are noted here because the next lines change one of them and the options are
    // then moved into the host.
    const bool continueGame = options.continueGame;
    const bool finishCatchup = options.finishStartupCatchup;
    // With command sets present the host must not continue the game by itself, or play would begin
    // before OnNewGame has introduced the sets. The continuing is then done at the end of this
    // method.
    options.continueGame = options.continueGame && m_Sets.empty();
    // The window's video plays on a screen; here a stand-in is ready whenever asked, so the ad
    // offer comes as in the window, and `watch-ad` says how the video ends.
    engine::Services::SetRewardedVideo(0,
                                       std::make_unique<engine::testing::ScriptedRewardedVideo>());
    m_Host = std::make_unique<GameHost>(std::move(options));
    if (m_Sets.empty()) {
        return;
    }
    for (const auto& set : m_Sets) {
        set->OnNewGame(*m_Host);
    }
    if (continueGame) {
        m_Host->Game().ContinueGame(false);
        if (finishCatchup) {
            m_Host->FinishCatchup();
        }
    }
}

std::string SimScript::HelpText()
{
    return "Commands (one per line, '#' starts a comment):\n"
           "  new [seed]                      a new game (in memory)\n"
           "  open <data folder>              play the game stored in that folder\n"
           "  frame <seconds>                 length of one frame (default 1/60)\n"
           "  advance <seconds>               play on for that long\n"
           "  state                           print the whole state as JSON\n"
           "  save                            a full save, written to disk\n"
           "  load <data folder>              the same as open\n"
           "  away <seconds>                  leave the game, come back later; the time is caught "
           "up\n"
           "  report                          what the last catch-up produced\n"
           "  export <file>                   write the save text to a file\n"
           "  convert <key dump file>         play an old-format save: "
           "key<TAB>int|float|string<TAB>value\n" +
           sim::ActionHelpText();
}

bool SimScript::RunLine(std::string_view line, int lineNumber, std::string& error)
{
    // Without a '#' the position is npos and the whole line is kept. The cut is made wherever the
    // sign stands, even inside a word.
    const std::size_t hash = line.find('#');
    const auto words = Split(line.substr(0, hash));
    if (words.empty()) {
        return true;
    }
    if (const auto refused = Execute(words)) {
        error = "line " + std::to_string(lineNumber) + ": " + words[0] + ": " + *refused;
        return false;
    }
    return true;
}

// Carries on after a refused line and returns how many were refused, so 0 means that every line
// succeeded. Lines count from 1, blank ones included.
int SimScript::RunAll(std::istream& in, std::ostream& errors)
{
    int refused = 0;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::string error;
        if (!RunLine(line, number, error)) {
            errors << error << '\n';
            ++refused;
        }
    }
    return refused;
}

GameParts SimScript::Parts()
{
    return m_Host->Parts();
}

// Runs one command and returns nothing when it is done, or the reason it was refused. The words
// must not be empty. Names are tried in a fixed order, so an action with the name of an earlier
// command would never be reached.
std::optional<std::string> SimScript::Execute(const std::vector<std::string>& words)
{
    // This reference belongs to the present host. NewGame destroys that host, so the branches that
    // call it return without using the game again.
    Gameplay& game = m_Host->Game();
    const std::string& command = words[0];
    const auto argc = words.size() - 1;

    if (command == "new") {
        if (argc > 1 || (argc == 1 && !ParseNumber<std::uint64_t>(words[1]))) {
            return "usage: new [seed]";
        }
        if (argc == 1) {
            // The seed is kept for later games: "new" without a number, and "open", start with the
            // last one given.
            m_Seed = *ParseNumber<std::uint64_t>(words[1]);
        }
        NewGame({});
        return std::nullopt;
    }
    if (command == "open" || command == "load") {
        if (argc != 1) {
            return "usage: " + command + " <data folder>";
        }
        std::error_code ec;
        const std::filesystem::path folder(words[1]);
        if (!std::filesystem::is_directory(folder, ec)) {
            return "no such folder: " + words[1];
        }
        GameHostOptions options;
        options.storeFile = folder / preference_keys::kStoreFileName;
        NewGame(options);
        return std::nullopt;
    }
    if (command == "frame") {
        const auto seconds = argc == 1 ? Seconds(words[1]) : std::nullopt;
        if (!seconds || *seconds <= 0.0 || *seconds > 1.0) {
            return "usage: frame <seconds>, more than 0 and at most 1";
        }
        // Stored for the games still to come and also set on the running one, so the change takes
        // effect without a new game.
        m_FrameSeconds = static_cast<float>(*seconds);
        m_Host->SetFrameSeconds(m_FrameSeconds);
        return std::nullopt;
    }
    if (command == "advance") {
        const auto seconds = argc == 1 ? Seconds(words[1]) : std::nullopt;
        // Zero is allowed; the upper limit is 365 days, or 31536000 seconds.
        if (!seconds || *seconds < 0.0 || *seconds > 365.0 * 86400.0) {
            return "usage: advance <seconds>";
        }
        m_Host->StepSeconds(*seconds);
        return std::nullopt;
    }
    if (command == "state") {
        if (argc != 0) {
            return "usage: state";
        }
        m_Out << State().dump(2) << '\n';
        return std::nullopt;
    }
    if (command == "save") {
        game.SaveGame_Full();
        engine::PreferenceStore::Instance().Flush();
        return std::nullopt;
    }
    // A filled outer result means the command was handled there, and the inner value is passed on
    // whether it is a refusal or empty.
    if (auto persistence = ExecutePersistence(words)) {
        return *persistence;
    }
    if (const sim::ActionCommand* action = sim::FindActionCommand(command)) {
        // The context is made anew for each command, because an earlier line may have replaced the
        // host and with it the parts.
        sim::ActionContext context{*m_Host, Parts()};
        return action->run(context, words);
    }
    return "unknown command (try --help)";
}

// Builds the state as ordered JSON, which keeps keys in the order they are added, so two printed
// states can be compared line by line.
json SimScript::State() const
{
    GameHost& host = *m_Host;
    Gameplay& game = host.Game();
    const Database& db = host.Catalogue();
    json state;
    state["elapsedSeconds"] = host.ElapsedSeconds();
    state["playTimeSeconds"] = game.GetTotalPlayTimeInSecs();
    state["money"] = game.GetMoney();
    state["gems"] = game.GetPlayerGemCount();
    json storage;
    storage["capacity"] = game.GetStorage();
    storage["used"] = game.m_StorageUsed;
    storage["extensionPrice"] = game.GetStoragePrice();
    json products = json::object();
    json sold = json::object();
    for (int v = 1; v < Database::sProductCount; ++v) {
        const auto product = static_cast<P>(v);
        const std::string name(Database::ProductTypeName(product));
        // Products with a count of zero are left out, here and in the sold list; a missing name
        // means none.
        if (game.m_ProductsInStorage[static_cast<std::size_t>(v)] != 0) {
            products[name] = game.m_ProductsInStorage[static_cast<std::size_t>(v)];
        }
        if (game.GetProductSold(product) != 0) {
            sold[name] = game.GetProductSold(product);
        }
    }
    storage["products"] = products;
    state["storage"] = storage;
    state["sold"] = sold;
    json recipes = json::array();
    for (int v = 1; v < Database::sProductCount; ++v) {
        const auto product = static_cast<P>(v);
        // Base products are left out, so the list shows only recipes beyond those.
        if (game.HasRecipe(product) && !Gameplay::IsBaseProduct(product)) {
            recipes.push_back(Database::ProductTypeName(product));
        }
    }
    state["recipes"] = recipes;
    state["buildingsAutomated"] = game.GetBuildingsAutomated();
    state["quickBoostsUsed"] = game.GetUsedQuickBoostCount();

    json locations = json::array();
    // The bounds are raw values of the location enumeration, both included, giving eight entries.
    // They have to be adjusted if that enumeration is renumbered or extended.
    for (int v = 3; v <= 10; ++v) {
        const auto type = static_cast<L>(v);
        json entry;
        entry["location"] = Database::LocationTypeName(type);
        const Location* owned = game.GetLocation(type);
        entry["owned"] = owned != nullptr;
        // A location not yet owned has no object to read, so it shows only its prices and the loop
        // moves on before the pointer is used.
        if (owned == nullptr) {
            entry["price"] = db.GetLocationPrice(type);
            entry["gemPrice"] = db.GetLocationPrice_Gems(type);
            locations.push_back(entry);
            continue;
        }
        entry["buildingPrice"] = db.GetBuildingPrice(type);
        entry["automationPrice"] = db.GetAutomationPrice(type);
        entry["automationGemPrice"] = db.GetAutomationPrice_Gems(type);
        entry["hasProductionErrors"] = owned->HasProductionErrors();
        json buildings = json::array();
        for (const auto& b : owned->m_AllBuildings) {
            json building;
            building["slot"] = b->m_Index;
            building["product"] = Database::ProductTypeName(b->GetProduct());
            building["automated"] = !b->IsManual();
            // The timer can drop below zero between frames; it is printed as 0 then.
            building["timer"] = std::max(b->m_ActionTimer, 0.0f);
            building["duration"] = b->m_ActionDuration;
            if (!b->IsManual()) {
                building["workerTime"] = b->GetRemainingWakeTime();
            }
            building["error"] = identifiers::ProductionErrorName(b->GetProductionError());
            buildings.push_back(building);
        }
        entry["buildings"] = buildings;
        locations.push_back(entry);
    }
    state["locations"] = locations;

    json boosts = json::array();
    for (int i = 0; i < game.m_BoostsAndUpgrades.GetBoostSlotCount(); ++i) {
        const QuickBoostSlot* slot = game.m_BoostsAndUpgrades.GetBoostSlot(i);
        json entry;
        entry["slot"] = i;
        // An empty slot is still listed, with null as its boost and no remaining time, so the slot
        // numbers stay complete.
        entry["boost"] = slot->HasQuickBoost() ? json(slot->m_BoostID) : json(nullptr);
        if (slot->HasQuickBoost()) {
            entry["remainingSeconds"] = slot->GetRemainingDurationInSeconds();
        }
        boosts.push_back(entry);
    }
    state["boostSlots"] = boosts;
    json available = json::array();
    for (const QuickBoost& boost : db.GetQuickBoosts()) {
        if (boost.IsUnlocked()) {
            available.push_back(boost.GetID());
        }
    }
    state["availableBoosts"] = available;
    // The sets come last and write into the same object, so a set that uses a key from above
    // replaces its value.
    for (const auto& set : m_Sets) {
        set->AddState(host, state);
    }
    return state;
}
