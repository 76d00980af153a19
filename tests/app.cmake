# Runs the game executable as a player would start it: --version, --help, a bad data folder and a
# few offscreen frames with a screenshot. Run with -P, this same file is the test driver.
if(CMAKE_SCRIPT_MODE_FILE)
    # -DMODE=version|help|bad-data-dir|screenshot -DGAME=<exe> -DWORK=<scratch folder>
    #  [-DCHECK=<png checker>] [-DVERSION=<expected>]
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}")
    set(env ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen "XDG_DATA_HOME=${WORK}/xdg")
    if(MODE STREQUAL "version")
        execute_process(COMMAND ${env} "${GAME}" --version
            RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT rc EQUAL 0 OR NOT out MATCHES "^hollowmere ${VERSION}")
            message(FATAL_ERROR "--version gave ${rc}: '${out}' '${err}'")
        endif()
    elseif(MODE STREQUAL "help")
        execute_process(COMMAND ${env} "${GAME}" --help
            RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        foreach(option --data-dir --windowed --lang --screenshot --frames --debug)
            if(NOT out MATCHES "${option}")
                message(FATAL_ERROR "--help does not mention ${option}: '${out}'")
            endif()
        endforeach()
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "--help gave ${rc}: '${err}'")
        endif()
        # Value names stand alone, without a validator's name glued on ("LANG:LANG").
        if(out MATCHES "[A-Z]+:[A-Z]+")
            message(FATAL_ERROR "--help shows a doubled value name: '${out}'")
        endif()
        if(NOT out MATCHES "Accessibility")
            message(FATAL_ERROR "--help does not name the debug components: '${out}'")
        endif()
    elseif(MODE STREQUAL "bad-values")
        # Each refusal names the option and the value that is wrong.
        foreach(pair "--frames;abc;--frames: 'abc' is not a whole number"
                "--frames;0;--frames: '0' is not between 1 and"
                "--debug;Nonsense;--debug: 'Nonsense' is not a component; known: Accessibility")
            list(GET pair 0 option)
            list(GET pair 1 value)
            list(GET pair 2 expected)
            execute_process(COMMAND ${env} "${GAME}" ${option} ${value}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
            string(FIND "${out}${err}" "${expected}" at)
            if(rc EQUAL 0 OR at EQUAL -1)
                message(FATAL_ERROR "${option} ${value} gave ${rc}: '${out}${err}'")
            endif()
        endforeach()
    elseif(MODE STREQUAL "no-sound")
        # A sound card that is not there: the game starts and says so once, quietly.
        execute_process(COMMAND ${env} SDL_AUDIODRIVER=alsa ALSA_CARD=99 "${GAME}"
            --data-dir "${WORK}/data" --frames 2
            RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        string(STRIP "${out}${err}" said)
        string(REGEX MATCHALL "\n" breaks "${said}")
        list(LENGTH breaks extra)
        if(NOT rc EQUAL 0 OR NOT extra EQUAL 0 OR NOT said MATCHES "silent")
            message(FATAL_ERROR "expected one line about the sound, got ${rc}: '${said}'")
        endif()
    elseif(MODE STREQUAL "bad-data-dir")
        # A data folder that cannot exist, because a file has its name: a clear refusal.
        file(WRITE "${WORK}/taken" "x")
        execute_process(COMMAND ${env} "${GAME}" --data-dir "${WORK}/taken/hollowmere"
            --frames 1 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT rc EQUAL 1 OR NOT err MATCHES "data folder")
            message(FATAL_ERROR "expected exit 1 naming the data folder, got ${rc}: '${err}'")
        endif()
    elseif(MODE STREQUAL "screenshot")
        set(png "${WORK}/title.png")
        execute_process(COMMAND ${env} "${GAME}" --screenshot "${png}" --frames 3
            --data-dir "${WORK}/data" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "the game exited with ${rc}: '${out}' '${err}'")
        endif()
        if(NOT EXISTS "${png}")
            message(FATAL_ERROR "no screenshot at ${png}")
        endif()
        if(NOT EXISTS "${WORK}/data/hollowmere.log")
            message(FATAL_ERROR "the data folder was not created with its log file")
        endif()
        execute_process(COMMAND "${CHECK}" "${png}" 540 960 RESULT_VARIABLE rc
            OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${out}${err}")
        endif()
        message(STATUS "${out}")
    else()
        message(FATAL_ERROR "unknown MODE '${MODE}'")
    endif()
    return()
endif()

if(NOT TARGET hollowmere)
    return()
endif()

add_executable(hm_png_check "${CMAKE_CURRENT_LIST_DIR}/app/png_check.cpp")
target_link_libraries(hm_png_check PRIVATE hm_platform hm_warnings)

foreach(mode version help bad-values no-sound bad-data-dir screenshot)
    add_test(NAME app.${mode}
        COMMAND ${CMAKE_COMMAND} -DMODE=${mode} -DGAME=$<TARGET_FILE:hollowmere>
            -DCHECK=$<TARGET_FILE:hm_png_check> -DVERSION=${PROJECT_VERSION}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_${mode}
            -P "${CMAKE_CURRENT_LIST_FILE}")
    set_tests_properties(app.${mode} PROPERTIES LABELS ui TIMEOUT 60)
endforeach()

# Two games on one data folder, run as two processes of the real executable.
add_executable(hm_app_tests "${CMAKE_CURRENT_LIST_DIR}/app/SecondStartTest.cpp")
target_link_libraries(hm_app_tests PRIVATE hm_platform GTest::gtest GTest::gtest_main hm_warnings)
target_include_directories(hm_app_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
add_dependencies(hm_app_tests hollowmere)
target_compile_definitions(hm_app_tests PRIVATE HM_GAME="$<TARGET_FILE:hollowmere>")
gtest_discover_tests(hm_app_tests PROPERTIES LABELS ui TIMEOUT 120 DISCOVERY_TIMEOUT 60)
