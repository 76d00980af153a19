#pragma once
// A path in the system's temporary folder that no other test process uses: several builds may
// run their suites at the same time on one machine, and each cleans up its own.
#include <filesystem>
#include <string>
#include <unistd.h>

namespace test_support {

inline std::filesystem::path UniqueTempPath(const std::string& stem)
{
    return std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()));
}

} // namespace test_support
