# Proves the layers of src/: the headless binary links no SDL library, no game source includes
# SDL, ui/ or platform/ headers, and no include runs up the order of cmake/Layers.cmake (which is
# also what closes a cycle between folders). Run with -P, this same file is the checker.
if(CMAKE_SCRIPT_MODE_FILE)
    cmake_policy(SET CMP0057 NEW)
    # -DMODE=ldd -DBINARY=<exe>, -DMODE=includes -DSOURCE_DIR=<src>, or -DMODE=refuses with
    # -DSOURCE_DIR=<tree> -DEXPECT=<regex>: the includes check must fail on the tree and say so.
    if(MODE STREQUAL "refuses")
        execute_process(COMMAND "${CMAKE_COMMAND}" -DMODE=includes "-DSOURCE_DIR=${SOURCE_DIR}"
            -P "${CMAKE_SCRIPT_MODE_FILE}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
            ERROR_VARIABLE out)
        if(rc EQUAL 0)
            message(FATAL_ERROR "the check passed a tree it must refuse: ${SOURCE_DIR}")
        endif()
        string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
        if(NOT flat MATCHES "${EXPECT}")
            message(FATAL_ERROR "the check failed without naming '${EXPECT}':\n${out}")
        endif()
    elseif(MODE STREQUAL "ldd")
        execute_process(COMMAND ldd "${BINARY}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
            ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "ldd ${BINARY} failed: ${err}")
        endif()
        if(out MATCHES "libSDL[^\n]*")
            message(FATAL_ERROR "${BINARY} links SDL: ${CMAKE_MATCH_0}")
        endif()
    elseif(MODE STREQUAL "includes")
        include("${CMAKE_CURRENT_LIST_DIR}/../cmake/Layers.cmake")
        set(game_layers engine ${HM_GAME_LAYERS})
        set(offences "")
        set(up "")
        # Folder pairs seen, "from>to", to tell an up-order include that closes a cycle.
        set(edges "")
        file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
        foreach(folder IN LISTS folders)
            if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
                continue()
            endif()
            list(FIND HM_LAYERS "${folder}" rank)
            if(rank EQUAL -1)
                string(APPEND up "\n  src/${folder}/ is not in the order of cmake/Layers.cmake")
                continue()
            endif()
            file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
                "${SOURCE_DIR}/${folder}/*.cpp")
            foreach(f IN LISTS files)
                file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
                # Whole lines with their numbers: list separators and escapes made harmless.
                file(READ "${f}" text)
                string(REGEX REPLACE "[][;\\\\]" "_" text "${text}")
                string(REPLACE "\n" ";" lines "${text}")
                set(number 0)
                foreach(line IN LISTS lines)
                    math(EXPR number "${number} + 1")
                    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
                        continue()
                    endif()
                    set(target "${CMAKE_MATCH_1}")
                    string(STRIP "${line}" shown)
                    list(FIND game_layers "${folder}" in_game)
                    if(NOT in_game EQUAL -1 AND target MATCHES "^(SDL|ui/|platform/)")
                        string(APPEND offences "\n  ${rel}:${number}: ${shown}")
                    endif()
                    if(NOT target MATCHES "^([^/]+)/")
                        continue()
                    endif()
                    set(to "${CMAKE_MATCH_1}")
                    list(FIND HM_LAYERS "${to}" to_rank)
                    if(to_rank EQUAL -1 OR to STREQUAL folder)
                        continue()
                    endif()
                    list(APPEND edges "${folder}>${to}")
                    if(to_rank GREATER rank)
                        list(APPEND up_sites "${folder}>${to}|${rel}:${number}: ${shown}")
                    endif()
                endforeach()
            endforeach()
        endforeach()
        foreach(site IN LISTS up_sites)
            string(REGEX MATCH "^([^>]+)>([^|]+)\\|(.*)$" _ "${site}")
            set(from "${CMAKE_MATCH_1}")
            set(to "${CMAKE_MATCH_2}")
            set(where "${CMAKE_MATCH_3}")
            set(cycle "")
            if("${to}>${from}" IN_LIST edges)
                set(cycle ", closing a cycle with ${to}/ which includes ${from}/")
            endif()
            string(APPEND up "\n  ${where} (${from}/ is below ${to}/${cycle})")
        endforeach()
        if(offences)
            message(SEND_ERROR "game layers include SDL or presentation headers:${offences}")
        endif()
        if(up)
            message(SEND_ERROR "includes run up the layer order of cmake/Layers.cmake:${up}")
        endif()
    else()
        message(FATAL_ERROR "unknown MODE '${MODE}'")
    endif()
    return()
endif()

add_test(NAME layering.includes
    COMMAND ${CMAKE_COMMAND} -DMODE=includes -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src
        -P "${CMAKE_CURRENT_LIST_FILE}")
set_tests_properties(layering.includes PROPERTIES LABELS unit)

# The checker itself, on small planted trees: a clean one passes; an up-order include, a cycle
# and SDL in a game layer are each named with file and line.
set(fixtures "${CMAKE_CURRENT_LIST_DIR}/layering")
add_test(NAME layering.clean_tree_passes
    COMMAND ${CMAKE_COMMAND} -DMODE=includes -DSOURCE_DIR=${fixtures}/clean
        -P "${CMAKE_CURRENT_LIST_FILE}")
set_tests_properties(layering.clean_tree_passes PROPERTIES LABELS unit)
foreach(case
        "up|core/Catalogue.h:4: #include \"quests/Quest.h\" \\(core/ is below quests/\\)"
        "cycle|boosts/Boost.h:2: .*closing a cycle with persistence/ which includes boosts/"
        "sdl|simulation/Building.h:3: #include <SDL.h>")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 tree)
    list(GET parts 1 expect)
    add_test(NAME layering.refuses_${tree}
        COMMAND ${CMAKE_COMMAND} -DMODE=refuses -DSOURCE_DIR=${fixtures}/${tree}
            "-DEXPECT=${expect}" -P "${CMAKE_CURRENT_LIST_FILE}")
    set_tests_properties(layering.refuses_${tree} PROPERTIES LABELS unit)
endforeach()

# The headless simulator when it exists, else the game's own test binary.
set(headless "")
if(TARGET hollowmere-sim)
    set(headless hollowmere-sim)
elseif(TARGET hm_game_tests)
    set(headless hm_game_tests)
endif()
if(headless)
    add_test(NAME layering.no_sdl_in_${headless}
        COMMAND ${CMAKE_COMMAND} -DMODE=ldd -DBINARY=$<TARGET_FILE:${headless}>
            -P "${CMAKE_CURRENT_LIST_FILE}")
    set_tests_properties(layering.no_sdl_in_${headless} PROPERTIES LABELS unit)
endif()
