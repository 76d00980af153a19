# libFuzzer targets for the texts that reach the game from outside: a pasted save, an old cloud
# text, a stored record and a touch recording. Only with clang and HM_FUZZ on (scripts/fuzz
# builds and runs them).
if(HM_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(hm_fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    # The sources the targets reach, compiled with coverage for the fuzzer.
    add_library(hm_fuzz_persistence STATIC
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
        ${PROJECT_SOURCE_DIR}/src/persistence/SaveGame.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/SaveGameExport.cpp
        ${PROJECT_SOURCE_DIR}/src/persistence/SaveGameRecords.cpp
        ${PROJECT_SOURCE_DIR}/src/options/TouchSimulator_Recording.cpp)
    target_include_directories(hm_fuzz_persistence PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(hm_fuzz_persistence PUBLIC ${hm_fuzz_flags}
        PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(hm_fuzz_persistence PUBLIC ${hm_fuzz_flags})
    target_link_libraries(hm_fuzz_persistence PUBLIC SQLite::SQLite3
        nlohmann_json::nlohmann_json fmt::fmt Threads::Threads)

    foreach(name import cloud record touches)
        string(SUBSTRING ${name} 0 1 first)
        string(TOUPPER ${first} first)
        string(SUBSTRING ${name} 1 -1 rest)
        add_executable(hm_fuzz_${name} "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${first}${rest}Fuzz.cpp")
        target_compile_options(hm_fuzz_${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(hm_fuzz_${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(hm_fuzz_${name} PRIVATE hm_fuzz_persistence)
        # A short run over the seed corpus, for ctest's "fuzz" label.
        add_test(NAME fuzz_${name}_seeds
            COMMAND hm_fuzz_${name} -runs=0
                "-dict=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.dict"
                "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name}")
        set_tests_properties(fuzz_${name}_seeds PROPERTIES LABELS fuzz)
    endforeach()
endif()
