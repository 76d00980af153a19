// A stored record's text: every record type either reads it completely or stays as it was, never
// writes the store while reading, and writes what it read as a text that reads back the same.
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace save_records;

// Called twice per input, and the fixed order makes equal indexes in the two lists hold the same
// type.
std::vector<std::unique_ptr<SaveGameData>> AllRecordTypes()
{
    std::vector<std::unique_ptr<SaveGameData>> records;
    records.push_back(std::make_unique<TutorialData>());
    records.push_back(std::make_unique<PrincessData>());
    records.push_back(std::make_unique<PlayerData_HighFrequency>());
    records.push_back(std::make_unique<PlayerData_LowFrequency>());
    records.push_back(std::make_unique<QuestData>());
    records.push_back(std::make_unique<ActiveQuestData>());
    records.push_back(std::make_unique<BoostData>());
    records.push_back(std::make_unique<LocationData>(DatabaseIdentifiers::LocationTypes::Farm));
    return records;
}

// Both records must be of the same type, and fresh must not have been loaded yet: reading back
// into record itself could hide a lost value, because the old one would still be there.
void Probe(SaveGameData& record, SaveGameData& fresh, std::string_view input)
{
    const std::string before = record.ToJsonText();
    std::string error;
    const bool ok = record.Load(input, error);
    // Stands before the branch on ok, so it covers accepted and refused texts alike.
    fuzz::Check(!engine::PreferenceStore::Instance().HasPendingChanges(), "reading writes nothing");
    const std::string after = record.ToJsonText();
    if (!ok) {
        fuzz::Check(!error.empty(), "a refusal says why");
        fuzz::Check(after == before, "a refused text changed nothing");
        return;
    }
    // A line feed (0x0A) fails the lower bound, and any byte of a multi-byte UTF-8 character, such
    // as 0xC3, fails the upper one.
    for (unsigned char c : after)
        fuzz::Check(c >= 0x20 && c < 0x7F && c != '~' && c != '*' && c != '|' && c != '@',
                    "one line of printable ASCII without the export stand-ins");
    fuzz::Check(after == record_json::Dump(record.ToJson()), "both writers agree");
    fuzz::Check(fresh.Load(after, error), "the written text reads back");
    fuzz::Check(fresh.ToJsonText() == after, "and gives the same text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = false;
    if (!ready) {
        fuzz::QuietLog();
        ready = true;
    }
    // The view carries its length, since the fuzzer's buffer has no promised terminator and may
    // contain zero bytes.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // New lists for each input keep one run's values out of the next, so a failure can be
    // reproduced from its input alone.
    auto records = AllRecordTypes();
    auto fresh = AllRecordTypes();
    for (std::size_t i = 0; i < records.size(); ++i)
        Probe(*records[i], *fresh[i], input);
    return 0;
}
