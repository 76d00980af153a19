// An old-format cloud text: refused texts never touch the store; accepted ones only ever write the
// old keys and the markers, and never more buildings than the cap.
#include "FuzzSupport.h"
#include "persistence/LegacySaveConversion.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string Group(std::string_view shortID)
{
    if (shortID == "A")
        return "Sell_Logs";
    if (shortID == "B")
        return "RefreshAll_Farm";
    if (shortID == "C")
        return "Build_Farm";
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = false;
    if (!ready) {
        fuzz::QuietLog();
        ready = true;
    }
    auto save = fuzz::FreshSave();
    const std::string input(reinterpret_cast<const char*>(data), size);
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    const bool accepted = LegacySaveConversion::SaveFromCloudString(input, Group);
    fuzz::Check(accepted == (!input.empty() && input[0] == '1'), "only version 1 is read");
    if (!accepted) {
        fuzz::Check(!store.HasPendingChanges(), "a refused text wrote nothing");
        fuzz::Check(SaveGame::HasLocalSaveGame(), "a refused text kept the save");
        return 0;
    }
    fuzz::Check(!SaveGame::HasLocalSaveGame(), "the current save is no longer read");
    fuzz::Check(store.GetInt("HasActiveGame", 0) == 1, "the old keys are marked");
    fuzz::Check(!store.HasKey("Farm_1000_IsManual"), "buildings stop at the cap");
    return 0;
}
