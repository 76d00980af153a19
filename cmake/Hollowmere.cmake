# Shared compile settings and helpers for every target.
add_library(hm_warnings INTERFACE)
target_compile_options(hm_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Woverloaded-virtual)
if(HM_WERROR)
    target_compile_options(hm_warnings INTERFACE -Werror)
endif()
if(HM_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Unity builds: each library compiles its files in batches, so the standard library's, JSON's and
# SDL's headers are parsed once per batch instead of once per file (CI's presets turn it on; the
# clang-tidy configuration keeps one file per compile command).
option(HM_UNITY "Compile each library's sources in batches" OFF)
set(HM_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# g++ spends a sixth of each compile collecting garbage in its own heap; letting the heap grow to
# 1 GB before the first collection costs about 100 MB more per compiler and makes each compile a
# fifth faster. The clang-tidy configuration turns it off: clang does not know the options.
option(HM_GCC_LARGE_HEAP "Let g++ collect its garbage less often" ON)
if(HM_GCC_LARGE_HEAP AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(--param=ggc-min-expand=100 --param=ggc-min-heapsize=1048576)
endif()

set(HM_ASSETS_DIR "${PROJECT_SOURCE_DIR}/assets")

# hm_layer(NAME dir... DEPS ...): one static library made of every .cpp under the given folders.
function(hm_layer name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE hm_warnings)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${HM_UNITY}
        UNITY_BUILD_BATCH_SIZE ${HM_UNITY_BATCH})
    target_compile_definitions(${name} PUBLIC HM_ASSETS_DIR="${HM_ASSETS_DIR}"
        HM_VERSION="${PROJECT_VERSION}")
endfunction()

# hm_test_suite(NAME DIR LABEL LIBS...): one GoogleTest binary of every .cpp in DIR (recursively).
function(hm_test_suite name dir label)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    if(NOT found)
        return()
    endif()
    add_executable(${name} ${found})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main hm_warnings)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    # Parsing the test framework, the standard library and the JSON and SDL headers is most of a
    # test file's compile time; parsed once per suite, a two-core build is minutes shorter.
    set(heavy <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp> <algorithm> <chrono>
        <filesystem> <functional> <map> <memory> <optional> <ranges> <string> <unordered_map>
        <variant> <vector>)
    if("${ARGN}" MATCHES "hm_ui|hm_platform")
        list(APPEND heavy <SDL.h>)
    endif()
    target_precompile_headers(${name} PRIVATE ${heavy})
    gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
