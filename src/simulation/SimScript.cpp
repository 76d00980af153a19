/*
 * Plays a game from text commands, one per line. RunAll feeds lines to RunLine, which strips
 * comments, splits the words and passes them to Execute; Execute returns nothing on success or a
 * text that says why the command was refused. It tries the built-in commands first, then the
 * persistence commands, then the added command sets. The script always works on the one current
 * host, which NewGame destroys and replaces, so references into the old game must not be used
 * after that call. State collects the game's condition as JSON.
 */
#include "simulation/SimScript.h"

#include "boosts/QuickBoost.h"
#include "core/Localization.h"
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

using json = nlohmann::ordered_json;
using L = Database::LocationTypes;
using P = Database::Products;

// Splits at whitespace and knows no quotes. A folder name with a blank in it becomes two words,
// which the argument count of `open` then refuses.
std::vector<std::string> Split(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

template <class T> std::optional<T> Number(const std::string& text)
{
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word has to be a number in the range of T. "12x" stops before the x and is
    // refused, and so are an empty text, "-1" for an unsigned type and a value too large for T.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> Seconds(const std::string& text)
{
    // from_chars for floating point is not in every standard library yet.
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        // "1.5s" uses 3 of its 4 characters and is refused. The finite check is needed because
        // stod also accepts words such as "inf" and "nan".
        if (used != text.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    } catch (...) {
        // stod throws for text that does not start with a number and for values out of range; both
        // become an ordinary refusal.
        return std::nullopt;
    }
}

std::string Money(std::uint64_t amount)
{
    return std::to_string(amount);
}

} // namespace

SimScript::SimScript(std::ostream& out, std::vector<std::unique_ptr<SimCommandSet>> sets)
    : m_Out(out), m_Sets(std::move(sets))
{
    // Execute and State use m_Host without a null check, so a game has to exist from the start.
    NewGame({});
}

SimScript::~SimScript() = default;

void SimScript::NewGame(GameHostOptions options)
{
    // Once `away` has moved the clock, later games keep to that clock: a reopened save must not
    // look as if it came from the future.
    if (m_Host && engine::Clock::IsInjected() && !options.now) {
        options.now = engine::Clock::UtcNow();
    }
    // The command sets hear of the end while the old host still exists, so they can let go of what
    // they hold in it.
    for (const auto& set : m_Sets) {
        set->OnGameEnds();
    }
    // The old host goes before the new one is built, because the game is reached through single
    // globals such as Gameplay::Instance() and SaveGame::saveGame.
    m_Host.reset();
    // The script's own seed and frame length replace whatever the caller put into the options, so
    // `new` without a seed uses the last one again.
    options.seed = m_Seed;
    options.frameSeconds = m_FrameSeconds;
    options.localizationFolder = LocalizationLoader::DefaultFolder();
    // Both flags are read before the options are moved into the host, after which their content
    // can't be relied on.
    const bool continueGame = options.continueGame;
    const bool finishCatchup = options.finishStartupCatchup;
    // With command sets present the host must not continue the saved game by itself. The sets have
    // to be attached through OnNewGame first, and the game is continued further down.
    options.continueGame = options.continueGame && m_Sets.empty();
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
    // This text is independent of the branches in Execute, so a new built-in command needs an
    // entry in both places.
    return "Commands (one per line, '#' starts a comment):\n"
           "  new [seed]                      a new game (in memory)\n"
           "  open <data folder>              play the game stored in that folder\n"
           "  frame <seconds>                 length of one frame (default 1/60)\n"
           "  advance <seconds>               play on for that long\n"
           "  buy-location <Location> [gems]  buy a production location with money or gems\n"
           "  buy-building <Location>         buy the next building slot\n"
           "  buy-recipe <Product>            buy a recipe\n"
           "  automate <Location> <slot> [gems]  automate a building\n"
           "  buy-storage                     buy a storage extension\n"
           "  select <Location> <slot> <Product>  choose what a building makes\n"
           "  tap <Location> <slot> [times]   tap a building (one tap per frame)\n"
           "  refresh <Location> <slot>       refill a worker's time\n"
           "  sell <Product> [count|all]      sell from storage (all by default)\n"
           "  boost <slot> <BoostID>          start a quick boost\n"
           "  cancel-boost <slot>             cancel a running quick boost\n"
           "  add-gems <count>                grant gems\n"
           "  add-money <amount>              grant money (to set up a scenario)\n"
           "  state                           print the whole state as JSON\n"
           "  save                            a full save, written to disk\n"
           "  load <data folder>              the same as open\n"
           "  away <seconds>                  leave the game, come back later; the time is caught "
           "up\n"
           "  report                          what the last catch-up produced\n"
           "  export <file>                   write the save text to a file\n"
           "  import <file>                   read a save text from a file and play it\n"
           "  convert <key dump file>         play an old-format save: "
           "key<TAB>int|float|string<TAB>value\n";
}

bool SimScript::RunLine(std::string_view line, int lineNumber, std::string& error)
{
    // A '#' inside a word cuts the line as well: "open data#1" is read as "open data". Without a
    // '#' the substr below takes the whole line.
    const std::size_t hash = line.find('#');
    const auto words = Split(line.substr(0, hash));
    // Blank lines and pure comments count as success. Execute relies on this check, since it reads
    // the first word unconditionally.
    if (words.empty()) {
        return true;
    }
    if (const auto refused = Execute(words)) {
        error = "line " + std::to_string(lineNumber) + ": " + words[0] + ": " + *refused;
        return false;
    }
    return true;
}

int SimScript::RunAll(std::istream& in, std::ostream& errors)
{
    // A refused line does not stop the script; the rest still runs and the number of refusals is
    // returned. Line numbers start at 1 and include blank and comment lines, so they match the
    // input.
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

std::optional<std::string> SimScript::Execute(const std::vector<std::string>& words)
{
    // Both references belong to the present host. A branch that calls NewGame has to return
    // without using them again.
    Gameplay& game = m_Host->Game();
    Database& db = m_Host->Catalogue();
    const std::string& command = words[0];
    // Counts the arguments without the command itself, so words[argc] is the last one.
    const auto argc = words.size() - 1;

    // A missing word, an unknown name and a location that produces nothing all give the same empty
    // result.
    const auto location = [&](std::size_t i) -> std::optional<L> {
        if (i >= words.size()) {
            return std::nullopt;
        }
        const auto value = Database::LocationTypeFromName(words[i]);
        return value && Database::IsProductionLocation(*value) ? value : std::nullopt;
    };
    const auto product = [&](std::size_t i) -> std::optional<P> {
        if (i >= words.size()) {
            return std::nullopt;
        }
        const auto value = Database::ProductFromName(words[i]);
        return value && *value != P::None ? value : std::nullopt;
    };
    // Reads a location at word i and a slot at word i + 1. On null, `why` holds the reason;
    // otherwise it is left alone.
    const auto building = [&](std::size_t i, std::string& why) -> Building* {
        const auto where = location(i);
        if (!where) {
            why = "expected a production location, e.g. Lumberyard";
            return nullptr;
        }
        Location* owned = game.GetLocation(*where);
        if (owned == nullptr) {
            why = std::string(Database::LocationTypeName(*where)) + " is not owned";
            return nullptr;
        }
        // Slots count from 0, and a missing or malformed number ends in the same message as one
        // out of range. With 3 buildings it asks for a slot from 0 to 2.
        const auto slot = i + 1 < words.size() ? Number<int>(words[i + 1]) : std::nullopt;
        Building* found = slot ? owned->GetBuilding(*slot) : nullptr;
        if (found == nullptr) {
            why = "expected a building slot from 0 to " + std::to_string(owned->GetSlotCount() - 1);
        }
        return found;
    };
    const auto notEnough = [&](std::uint64_t price) {
        return "not enough money: " + Money(price) + " needed, " + Money(game.GetMoney()) + " held";
    };

    if (command == "new") {
        // The seed is checked before m_Seed changes, so a refused `new` leaves both the seed and
        // the running game as they were.
        if (argc > 1 || (argc == 1 && !Number<std::uint64_t>(words[1]))) {
            return "usage: new [seed]";
        }
        if (argc == 1) {
            m_Seed = *Number<std::uint64_t>(words[1]);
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
        // With the error code argument a path that is missing or unreadable gives false instead of
        // an exception. Only the folder is checked, not whether a store file lies in it.
        if (!std::filesystem::is_directory(folder, ec)) {
            return "no such folder: " + words[1];
        }
        GameHostOptions options;
        options.storeFile = folder / kStoreFileName;
        NewGame(options);
        return std::nullopt;
    }
    if (command == "frame") {
        const auto seconds = argc == 1 ? Seconds(words[1]) : std::nullopt;
        if (!seconds || *seconds <= 0.0 || *seconds > 1.0) {
            return "usage: frame <seconds>, more than 0 and at most 1";
        }
        // Kept for games started later and also handed to the running one.
        m_FrameSeconds = static_cast<float>(*seconds);
        m_Host->SetFrameSeconds(m_FrameSeconds);
        return std::nullopt;
    }
    if (command == "advance") {
        const auto seconds = argc == 1 ? Seconds(words[1]) : std::nullopt;
        // The limit is 365 days, or 31,536,000 seconds. Zero is accepted.
        if (!seconds || *seconds < 0.0 || *seconds > 365.0 * 86400.0) {
            return "usage: advance <seconds>";
        }
        m_Host->StepSeconds(*seconds);
        return std::nullopt;
    }
    if (command == "buy-location") {
        const auto where = location(1);
        const bool gems = argc == 2 && words[2] == "gems";
        if (!where || argc > 2 || (argc == 2 && !gems)) {
            return "usage: buy-location <Location> [gems]";
        }
        // Ownership and price are checked up front because the result of the purchase is not
        // looked at below; a refusal has to be found before the call.
        if (game.OwnsLocation(*where)) {
            return std::string(Database::LocationTypeName(*where)) + " is already owned";
        }
        if (gems) {
            const std::uint32_t price = db.GetLocationPrice_Gems(*where);
            if (game.GetPlayerGemCount() < price) {
                return "not enough gems: " + std::to_string(price) + " needed";
            }
        } else if (game.GetMoney() < static_cast<std::uint64_t>(db.GetLocationPrice(*where))) {
            return notEnough(static_cast<std::uint64_t>(db.GetLocationPrice(*where)));
        }
        // The second argument is true when paying with money.
        game.BuyLocation(*where, !gems);
        return std::nullopt;
    }
    if (command == "buy-building") {
        const auto where = location(1);
        if (!where || argc != 1) {
            return "usage: buy-building <Location>";
        }
        if (!game.OwnsLocation(*where)) {
            return std::string(Database::LocationTypeName(*where)) + " is not owned";
        }
        // A negative price counts as 0. Converted directly to the unsigned type, -1 would become
        // 18,446,744,073,709,551,615 and nobody could pay it.
        const auto price = static_cast<std::uint64_t>(std::max(db.GetBuildingPrice(*where), 0));
        if (game.GetMoney() < price) {
            return notEnough(price);
        }
        game.BuyBuilding(*where);
        return std::nullopt;
    }
    if (command == "buy-recipe") {
        const auto what = product(1);
        if (!what || argc != 1) {
            return "usage: buy-recipe <Product>";
        }
        if (game.HasRecipe(*what)) {
            return "the recipe is already owned";
        }
        // Recipes are unlocked in their location's order, as the building window offers them.
        const auto list = db.GetProductListForDepartment(db.GetProductLocation(*what));
        // Starts at 1 because the first product has no predecessor. For the list A, B, C a request
        // for C looks just at B, since buying B through this command already required A.
        for (std::size_t k = 1; k < list.size(); ++k) {
            if (list[k] == *what && !game.HasRecipe(list[k - 1])) {
                return "unlock " + std::string(Database::ProductTypeName(list[k - 1])) + " first";
            }
        }
        if (game.GetMoney() < db.GetProductRecipePrice(*what)) {
            return notEnough(db.GetProductRecipePrice(*what));
        }
        game.BuyRecipe(*what);
        return std::nullopt;
    }
    if (command == "automate") {
        std::string why;
        // Resolved before the arguments are fully checked, so `why` may be set already, yet a
        // wrong form is reported first. With too few arguments nothing is looked up.
        Building* target = argc >= 2 ? building(1, why) : nullptr;
        const bool gems = argc == 3 && words[3] == "gems";
        if (argc < 2 || argc > 3 || (argc == 3 && !gems)) {
            return "usage: automate <Location> <slot> [gems]";
        }
        if (target == nullptr) {
            return why;
        }
        if (!target->IsManual()) {
            return "the building is already automated";
        }
        // Can be dereferenced because a found building means that word 1 named a valid location.
        const L where = *location(1);
        if (gems) {
            const std::uint32_t price = db.GetAutomationPrice_Gems(where);
            if (game.GetPlayerGemCount() < price) {
                return "not enough gems: " + std::to_string(price) + " needed";
            }
            // The building is automated only once the gems have really been taken, which the
            // callback learns from its result. It captures the game by reference and the building
            // by pointer, so both have to exist when it runs.
            game.RemoveGems(price, identifiers::GemSpendPurpose::Automation,
                            [&game, where, target](GemSpendResult result) {
                                if (result == GemSpendResult::NoError) {
                                    game.AddAutomation(where);
                                    target->MakeMachine();
                                }
                            });
            return std::nullopt;
        }
        const std::uint32_t price = db.GetAutomationPrice(where);
        if (game.GetMoney() < price) {
            return notEnough(price);
        }
        // ModifyMoney takes a signed change, so a price of 500 is passed as -500. The cap keeps
        // the conversion from wrapping into a negative number, whose negation would add money.
        game.ModifyMoney(-static_cast<std::int32_t>(std::min<std::uint32_t>(price, INT32_MAX)));
        // Writes the reduced balance at once instead of leaving it to the next full save.
        game.SaveHighFrequencyRecord();
        game.AddAutomation(where);
        target->MakeMachine();
        return std::nullopt;
    }
    if (command == "buy-storage") {
        if (argc != 0) {
            return "usage: buy-storage";
        }
        // Clamped at 0 for the same reason as the building price.
        const auto price = static_cast<std::uint64_t>(std::max(game.GetStoragePrice(), 0));
        if (game.GetMoney() < price) {
            return notEnough(price);
        }
        game.BuyStorage();
        return std::nullopt;
    }
    if (command == "select") {
        std::string why;
        Building* target = argc == 3 ? building(1, why) : nullptr;
        const auto what = product(3);
        if (argc != 3 || !what) {
            return "usage: select <Location> <slot> <Product>";
        }
        if (target == nullptr) {
            return why;
        }
        // The recipe check alone would not do: a product the player can make may still belong to
        // another location. Word 1 is valid here, since the building was found through it.
        if (db.GetProductLocation(*what) != *location(1)) {
            return std::string(Database::ProductTypeName(*what)) + " is not made in " + words[1];
        }
        if (!game.HasRecipe(*what)) {
            return "the recipe of " + words[3] + " is not owned";
        }
        target->SelectProduct(*what);
        return std::nullopt;
    }
    if (command == "tap") {
        std::string why;
        Building* target = argc >= 2 ? building(1, why) : nullptr;
        // One tap without a count. An unreadable count leaves this empty and falls under the usage
        // message, as does one outside 1 to 100000.
        const auto times = argc == 3 ? Number<int>(words[3]) : std::optional<int>(1);
        if (argc < 2 || argc > 3 || !times || *times < 1 || *times > 100000) {
            return "usage: tap <Location> <slot> [times]";
        }
        if (target == nullptr) {
            return why;
        }
        if (target->GetProduct() == P::None) {
            return "the building has no product selected";
        }
        // One tap per frame, as a finger would.
        for (int i = 0; i < *times; ++i) {
            target->OnManual_ButtonPressed();
            // No frame follows the last tap, so 3 taps advance the game by 2 frames and a single
            // tap by none. The next command sees the state right after the tap.
            if (i + 1 < *times) {
                m_Host->StepFrames(1);
            }
        }
        return std::nullopt;
    }
    if (command == "refresh") {
        std::string why;
        Building* target = argc == 2 ? building(1, why) : nullptr;
        if (argc != 2) {
            return "usage: refresh <Location> <slot>";
        }
        if (target == nullptr) {
            return why;
        }
        if (target->IsManual()) {
            return "the building is not automated";
        }
        target->OnWorkerWakeUp_ButtonPressed(true, true);
        return std::nullopt;
    }
    if (command == "sell") {
        const auto what = product(1);
        if (!what || argc > 2) {
            return "usage: sell <Product> [count|all]";
        }
        const auto stored = static_cast<std::uint32_t>(game.GetProductCountInStorage(*what));
        // Without a count, or with "all", the whole stock is sold. For a product that is not in
        // storage this passes 0 on.
        std::uint32_t count = stored;
        if (argc == 2 && words[2] != "all") {
            const auto asked = Number<std::uint32_t>(words[2]);
            if (!asked) {
                return "usage: sell <Product> [count|all]";
            }
            if (*asked > stored) {
                return "only " + std::to_string(stored) + " in storage";
            }
            count = *asked;
        }
        game.SellProduct(*what, count);
        return std::nullopt;
    }
    if (command == "boost") {
        const auto slot = argc == 2 ? Number<int>(words[1]) : std::nullopt;
        // A slot is only parsed when there are exactly two arguments, so words[2] exists from here
        // on.
        if (!slot) {
            return "usage: boost <slot> <BoostID>";
        }
        QuickBoostSlot* target = game.m_BoostsAndUpgrades.GetBoostSlot(*slot);
        const QuickBoost* boost = db.GetQuickBoostByID(words[2]);
        if (target == nullptr) {
            return "no slot " + words[1];
        }
        if (target->HasQuickBoost()) {
            return "slot " + words[1] + " already runs a boost";
        }
        if (boost == nullptr) {
            return "no quick boost " + words[2];
        }
        if (!boost->IsUnlocked()) {
            return words[2] + " is still locked";
        }
        target->ActivateBoost(words[2]);
        return std::nullopt;
    }
    if (command == "cancel-boost") {
        const auto slot = argc == 1 ? Number<int>(words[1]) : std::nullopt;
        // A malformed number and a slot that does not exist both end in the usage message.
        QuickBoostSlot* target = slot ? game.m_BoostsAndUpgrades.GetBoostSlot(*slot) : nullptr;
        if (target == nullptr) {
            return "usage: cancel-boost <slot>";
        }
        if (!target->HasQuickBoost()) {
            return "slot " + words[1] + " runs no boost";
        }
        target->CancelBoost();
        return std::nullopt;
    }
    if (command == "add-gems") {
        // Whole numbers from 0 to 4,294,967,295 are accepted; a sign or a fraction is refused.
        const auto count = argc == 1 ? Number<std::uint32_t>(words[1]) : std::nullopt;
        if (!count) {
            return "usage: add-gems <count>";
        }
        game.AddGems(*count, GemSource::NotSet);
        return std::nullopt;
    }
    if (command == "add-money") {
        const auto amount = argc == 1 ? Number<std::uint32_t>(words[1]) : std::nullopt;
        if (!amount) {
            return "usage: add-money <amount>";
        }
        game.ReceiveInvestment(*amount);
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
        // The save has to come before the flush, which then pushes the store's content to disk.
        // During a catch-up SaveGame_Full returns at once, so the flush finds nothing new from it.
        game.SaveGame_Full();
        engine::PreferenceStore::Instance().Flush();
        return std::nullopt;
    }
    // The result has two layers: an empty outer one means that the command is not a persistence
    // command, while an empty inner one means success. That is why the inner value is returned
    // even when it holds no text.
    if (auto persistence = ExecutePersistence(words)) {
        return *persistence;
    }
    // The sets are asked in their order and the first that knows the command settles it, with the
    // same two layers as above. A set can't replace a built-in command, since those have returned
    // before this point.
    for (const auto& set : m_Sets) {
        if (auto added = set->Execute(*m_Host, words)) {
            return *added;
        }
    }
    return "unknown command (try --help)";
}

// Builds the snapshot that `state` prints. The ordered JSON type keeps keys in the order they are
// assigned, so rearranging these statements changes the output text.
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
        // Products with a count of zero are left out, so a missing name means none in storage. The
        // sold list works the same way.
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
        // Base products are left out even though HasRecipe may be true for them.
        if (game.HasRecipe(product) && !Gameplay::IsBaseProduct(product)) {
            recipes.push_back(Database::ProductTypeName(product));
        }
    }
    state["recipes"] = recipes;
    state["buildingsAutomated"] = game.GetBuildingsAutomated();
    state["quickBoostsUsed"] = game.GetUsedQuickBoostCount();

    json locations = json::array();
    // All eight values from 3 to 10 get an entry, owned or not. One that is not owned shows its
    // two purchase prices and no buildings.
    for (int v = 3; v <= 10; ++v) {
        const auto type = static_cast<L>(v);
        json entry;
        entry["location"] = Database::LocationTypeName(type);
        const Location* owned = game.GetLocation(type);
        entry["owned"] = owned != nullptr;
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
            // A timer that has run past its end, say -0.25, is shown as 0.
            building["timer"] = std::max(b->m_ActionTimer, 0.0f);
            building["duration"] = b->m_ActionDuration;
            // The key is missing for manual buildings, so readers of the output have to test for
            // it.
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
        // An idle slot shows null and has no remaining time. Both branches are wrapped in json
        // because the conditional needs one common type.
        entry["boost"] = slot->HasQuickBoost() ? json(slot->m_BoostID) : json(nullptr);
        if (slot->HasQuickBoost()) {
            entry["remainingSeconds"] = slot->GetRemainingDurationInSeconds();
        }
        boosts.push_back(entry);
    }
    state["boostSlots"] = boosts;
    json available = json::array();
    for (const QuickBoost& boost : db.m_QuickBoosts) {
        // Lists what is unlocked in the catalogue, whether or not a slot is running it.
        if (boost.IsUnlocked()) {
            available.push_back(boost.GetID());
        }
    }
    state["availableBoosts"] = available;
    // The sets come last and receive the whole object, so they can add keys of their own and also
    // see or replace those written above.
    for (const auto& set : m_Sets) {
        set->AddState(host, state);
    }
    return state;
}
