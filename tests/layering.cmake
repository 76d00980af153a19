# Proves that the game layers stay free of SDL and of the presentation: the headless binary
# links no SDL library, and no game source includes SDL, ui/ or platform/ headers. Run with -P,
# this same file is the checker.
if(CMAKE_SCRIPT_MODE_FILE)
    # -DMODE=ldd -DBINARY=<exe>   or   -DMODE=includes -DSOURCE_DIR=<src>
    if(MODE STREQUAL "ldd")
        execute_process(COMMAND ldd "${BINARY}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
            ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "ldd ${BINARY} failed: ${err}")
        endif()
        if(out MATCHES "libSDL[^\n]*")
            message(FATAL_ERROR "${BINARY} links SDL: ${CMAKE_MATCH_0}")
        endif()
    elseif(MODE STREQUAL "includes")
        set(layers engine core simulation boosts quests progression persistence services
            accessibility guidance options)
        set(offences "")
        foreach(layer IN LISTS layers)
            file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.hpp"
                "${SOURCE_DIR}/${layer}/*.cpp")
            foreach(f IN LISTS files)
                file(STRINGS "${f}" hits
                    REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|ui/|platform/)")
                foreach(hit IN LISTS hits)
                    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
                    string(STRIP "${hit}" hit)
                    string(APPEND offences "\n  ${rel}: ${hit}")
                endforeach()
            endforeach()
        endforeach()
        if(offences)
            message(FATAL_ERROR "game layers include SDL or presentation headers:${offences}")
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
