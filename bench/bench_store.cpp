// A flush of 20 values of 1 to 5 KB each to a real store file: about what one full save writes.
#include "engine/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Owns a temporary folder for as long as the object lives. Copying is off, since two owners would
// both remove the same folder.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hm-bench-store-XXXXXX").string();
        // mkdtemp writes the unique name over the six X in place. If it fails, m_Path stays empty,
        // which is how the benchmark notices.
        if (mkdtemp(pattern.data())) {
            m_Path = pattern;
        }
    }
    ~ScratchDir()
    {
        std::error_code ec;
        if (!m_Path.empty()) {
            // The error_code form reports a failure without throwing a filesystem error out of the
            // destructor.
            std::filesystem::remove_all(m_Path, ec);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

void BM_StoreFlush20Values(benchmark::State& state)
{
    ScratchDir dir;
    if (dir.Path().empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    // Declared after the folder, so the store is destroyed before the folder is removed.
    engine::PreferenceStore store(dir.Path() / "prefs.sqlite");
    std::vector<std::string> keys;
    std::vector<std::string> values;
    for (int i = 0; i < 20; ++i) {
        keys.push_back("Save_Record" + std::to_string(i));
        // Sizes rise evenly: 1024 bytes for i = 0, 1239 for i = 1 and 5120 for i = 19.
        const std::size_t bytes = 1024 + static_cast<std::size_t>(i) * 4096 / 19;
        values.emplace_back(bytes, static_cast<char>('a' + i));
    }
    std::size_t written = 0;
    unsigned round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 20; ++i) {
            values[i][0] = static_cast<char>('A' + round % 26); // every value changes
            store.SetString(keys[i], values[i]);
            written += values[i].size();
        }
        if (!store.Flush()) {
            state.SkipWithError("flush failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(written));
}

} // namespace

// Real time also counts the waiting for the disk, which CPU time would miss.
BENCHMARK(BM_StoreFlush20Values)->Unit(benchmark::kMillisecond)->UseRealTime();
