# libFuzzer targets for the texts that reach the game from outside: a pasted save, an old cloud
# text, a stored record, the catalogue's data files and a touch recording. Only with clang and
# HM_FUZZ on (scripts/fuzz builds and runs them).
# HM_FUZZ_FAST drops the sanitizers: many times the executions, for the long runs.
option(HM_FUZZ_FAST "Fuzz targets without ASan and UBSan" OFF)
if(HM_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    if(HM_FUZZ_FAST)
        set(hm_fuzz_flags -fno-omit-frame-pointer)
    else()
        set(hm_fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
            -fno-omit-frame-pointer)
    endif()
    # The sources the targets reach, compiled with coverage for the fuzzer; the store's file
    # comes whole.
    file(GLOB hm_fuzz_store CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/engine/store/*.cpp")
    add_library(hm_fuzz_persistence STATIC
        ${hm_fuzz_store}
        ${PROJECT_SOURCE_DIR}/src/engine/Clock.cpp
        ${PROJECT_SOURCE_DIR}/src/engine/Json.cpp
        ${PROJECT_SOURCE_DIR}/src/engine/Log.cpp
        ${PROJECT_SOURCE_DIR}/src/engine/PreferenceStore.cpp
        ${PROJECT_SOURCE_DIR}/src/core/Identifiers.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/ExportText.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/LegacyCloudConversion.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/LoadAndSave.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/PreferenceKeys.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/RecordJson.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/SaveBackups.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/SaveGame.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/SaveGameExport.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/SaveGameRecords.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/StatisticsRecord.cpp
        ${PROJECT_SOURCE_DIR}/src/options/TouchSimulator_Recording.cpp)
    target_include_directories(hm_fuzz_persistence PUBLIC "${PROJECT_SOURCE_DIR}/src")
    set_target_properties(hm_fuzz_persistence PROPERTIES UNITY_BUILD ${HM_UNITY}
        UNITY_BUILD_BATCH_SIZE ${HM_UNITY_BATCH})
    target_compile_options(hm_fuzz_persistence PUBLIC ${hm_fuzz_flags}
        PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(hm_fuzz_persistence PUBLIC ${hm_fuzz_flags})
    target_link_libraries(hm_fuzz_persistence PUBLIC SQLite::SQLite3
        nlohmann_json::nlohmann_json fmt::fmt Threads::Threads)

    # The catalogue reaches most of the game, so its target takes the game libraries themselves;
    # coverage only where the data files are read, so that every run scans a small map.
    # The list's hash goes on the command line, so that the build compiles anew when it changes
    # (scripts/fuzz has a compiler cache hash the list too).
    set(hm_allow "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/catalogue.allow")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${hm_allow}")
    file(MD5 "${hm_allow}" hm_allow_hash)
    include("${PROJECT_SOURCE_DIR}/cmake/Layers.cmake")
    list(TRANSFORM HM_GAME_LAYERS PREPEND hm_ OUTPUT_VARIABLE hm_game_libraries)
    foreach(lib hm_engine ${hm_game_libraries})
        target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${hm_fuzz_flags}
            "-fsanitize-coverage-allowlist=${hm_allow}" "-DHM_FUZZ_ALLOWLIST=${hm_allow_hash}")
        target_link_options(${lib} PUBLIC ${hm_fuzz_flags})
    endforeach()
    # The list names source files, and a unity batch has a name of its own: the folders it lists
    # compile one file at a time.
    file(STRINGS "${hm_allow}" hm_allow_sources REGEX "^src:")
    foreach(line IN LISTS hm_allow_sources)
        if(line MATCHES "/src/([a-z]+)/")
            set_target_properties(hm_${CMAKE_MATCH_1} PROPERTIES UNITY_BUILD OFF)
        endif()
    endforeach()

    foreach(name import cloud record catalogue touches)
        string(SUBSTRING ${name} 0 1 first)
        string(TOUPPER ${first} first)
        string(SUBSTRING ${name} 1 -1 rest)
        add_executable(hm_fuzz_${name} "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${first}${rest}Fuzz.cpp")
        target_compile_options(hm_fuzz_${name} PRIVATE -fsanitize=fuzzer ${hm_fuzz_flags})
        target_link_options(hm_fuzz_${name} PRIVATE -fsanitize=fuzzer)
        if(name STREQUAL "catalogue")
            target_include_directories(hm_fuzz_${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
            target_link_libraries(hm_fuzz_${name} PRIVATE hm_host)
        else()
            target_link_libraries(hm_fuzz_${name} PRIVATE hm_fuzz_persistence)
        endif()
        # A short run over the seed corpus, for ctest's "fuzz" label.
        add_test(NAME fuzz_${name}_seeds
            COMMAND hm_fuzz_${name} -runs=0
                "-dict=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.dict"
                "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name}")
        set_tests_properties(fuzz_${name}_seeds PROPERTIES LABELS fuzz)
    endforeach()
endif()
