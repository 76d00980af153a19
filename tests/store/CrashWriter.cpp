// Saves generation after generation until it is killed, and acknowledges each completed save
// with one line "<generation>" on standard output.
//   hm_store_crash_writer store <file> <value bytes>   through the preference store
//   hm_store_crash_writer plain <file> <value bytes>   by overwriting a plain file in place
// The plain mode is the broken writer the crash test must be able to catch.
#include "engine/PreferenceStore.h"
#include "engine/store/CrashGeneration.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace store_test;

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool Acknowledge(int generation)
{
    return WriteAll(STDOUT_FILENO, std::to_string(generation) + "\n");
}

int RunStore(const char* file, std::size_t valueBytes)
{
    engine::PreferenceStore store(file);
    if (store.MovedAside() || !store.IsDurable()) {
        std::fprintf(stderr, "crash writer: the store did not open cleanly\n");
        return 2;
    }
    for (int generation = store.GetInt(kGenerationKey) + 1;; ++generation) {
        for (int k = 0; k < kCrashKeyCount; ++k) {
            store.SetString(CrashKey(k), CrashValue(generation, k, valueBytes));
        }
        store.SetInt(kGenerationKey, generation);
        if (!store.Flush()) {
            return 3;
        }
        if (!Acknowledge(generation)) {
            return 4;
        }
    }
}

int ReadPlainGeneration(const char* file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string marker = std::string("\n") + kGenerationKey + "=";
    const auto at = text.find(marker);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + marker.size());
}

// One write call per small piece and no flush to disk: the way a careless game saves.
int RunPlain(const char* file, std::size_t valueBytes)
{
    const int fd = open(file, O_WRONLY | O_CREAT, 0644);
    if (fd < 0) {
        return 2;
    }
    constexpr std::size_t kPiece = 64;
    for (int generation = ReadPlainGeneration(file) + 1;; ++generation) {
        std::string text;
        for (int k = 0; k < kCrashKeyCount; ++k) {
            text += CrashKey(k) + "=" + CrashValue(generation, k, valueBytes) + "\n";
        }
        char number[16];
        std::snprintf(number, sizeof number, "%010d", generation);
        text += std::string(kGenerationKey) + "=" + number + "\n";
        if (lseek(fd, 0, SEEK_SET) != 0) {
            return 3;
        }
        for (std::size_t at = 0; at < text.size(); at += kPiece) {
            if (!WriteAll(fd, std::string_view(text).substr(at, kPiece))) {
                return 3;
            }
        }
        if (!Acknowledge(generation)) {
            return 4;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s store|plain <file> <value bytes>\n", argv[0]);
        return 1;
    }
    const std::string_view mode = argv[1];
    const auto valueBytes = static_cast<std::size_t>(std::strtoul(argv[3], nullptr, 10));
    if (mode == "store") {
        return RunStore(argv[2], valueBytes);
    }
    if (mode == "plain") {
        return RunPlain(argv[2], valueBytes);
    }
    return 1;
}
