// A pasted save text: refused texts never touch the store; accepted ones give records that
// export and import again to the same records.
#include "FuzzSupport.h"
#include "persistence/ExportText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::unique_ptr<SaveGame> g_Save;

// The input as the plain body of an export text, sealed with a valid checksum, so that the
// fuzzer also reaches the record checks behind it.
std::string Seal(const std::string& body)
{
    const auto decoded = export_text::DecodeUtf8(export_text::EscapeLineBreaks(body));
    if (!decoded)
        return body;
    const auto shifted = export_text::ShiftUp(*decoded);
    return export_text::EncodeUtf8(shifted) + "???" +
           std::to_string(export_text::Checksum(shifted));
}

void TryImport(const std::string& text)
{
    fuzz::Check(!engine::PreferenceStore::Instance().HasPendingChanges(), "store flushed");
    const std::string before = g_Save->playerData_HighFrequency.ToJsonText();
    std::string error;
    if (!g_Save->LoadFromImportString(text, error)) {
        fuzz::Check(!error.empty(), "a refusal says why");
        fuzz::Check(!engine::PreferenceStore::Instance().HasPendingChanges(),
                    "a refused text wrote nothing");
        fuzz::Check(g_Save->playerData_HighFrequency.ToJsonText() == before,
                    "a refused text changed no record");
        return;
    }
    g_Save->EndFullSaveBlock();
    const std::string again = g_Save->SaveToExportString();
    std::vector<std::string> records;
    for (const auto* record : g_Save->m_AllData)
        records.push_back(record->ToJsonText());
    g_Save = fuzz::FreshSave();
    fuzz::Check(g_Save->LoadFromImportString(again, error), "an export imports");
    for (std::size_t i = 0; i < records.size(); ++i)
        fuzz::Check(g_Save->m_AllData[i]->ToJsonText() == records[i], "records round trip");
    g_Save = fuzz::FreshSave();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_Save) {
        fuzz::QuietLog();
        g_Save = fuzz::FreshSave();
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    TryImport(input);
    TryImport(Seal(input));
    return 0;
}
