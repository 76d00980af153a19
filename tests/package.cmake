# The Debian package: built from this build, checked by lintian and appstreamcli, unpacked into a
# scratch root, and the installed game started there with --screenshot. Run with -P, this same
# file is the checker.
if(CMAKE_SCRIPT_MODE_FILE)
    # -DBUILD_DIR=<build> -DSCRATCH=<dir> -DMETAINFO=<file> -DDESKTOP=<file>
    file(REMOVE_RECURSE "${SCRATCH}")
    file(MAKE_DIRECTORY "${SCRATCH}/root" "${SCRATCH}/data")
    execute_process(COMMAND cpack -G DEB -B "${SCRATCH}/package" WORKING_DIRECTORY "${BUILD_DIR}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    file(GLOB debs "${SCRATCH}/package/hollowmere_*.deb")
    if(NOT rc EQUAL 0 OR NOT debs)
        message(FATAL_ERROR "cpack failed: ${out}${err}")
    endif()
    list(GET debs 0 deb)
    execute_process(COMMAND lintian --no-tag-display-limit "${deb}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(out MATCHES "(^|\n)E: ")
        message(FATAL_ERROR "lintian finds errors:\n${out}")
    endif()
    execute_process(COMMAND appstreamcli validate --no-net "${METAINFO}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "appstreamcli does not accept the metainfo:\n${out}${err}")
    endif()
    # Without the CJK font an installed game draws Chinese, Japanese and Korean as boxes.
    execute_process(COMMAND dpkg-deb -f "${deb}" Depends OUTPUT_VARIABLE depends)
    if(NOT depends MATCHES "(^|[ ,])fonts-noto-cjk([ ,(]|\n|$)")
        message(FATAL_ERROR "the package does not depend on fonts-noto-cjk: ${depends}")
    endif()
    execute_process(COMMAND dpkg-deb -x "${deb}" "${SCRATCH}/root" RESULT_VARIABLE rc)
    set(game "${SCRATCH}/root/usr/games/hollowmere")
    foreach(installed "${game}" "${SCRATCH}/root/usr/share/hollowmere/assets/fonts"
            "${SCRATCH}/root/usr/share/man/man6/hollowmere.6.gz"
            "${SCRATCH}/root/usr/share/applications/${DESKTOP}"
            "${SCRATCH}/root/usr/share/icons/hicolor/scalable/apps/org.hollowmere.Hollowmere.svg"
            "${SCRATCH}/root/usr/share/icons/hicolor/256x256/apps/org.hollowmere.Hollowmere.png")
        if(NOT EXISTS "${installed}")
            message(FATAL_ERROR "the package lacks ${installed}")
        endif()
    endforeach()
    # The installed game must find its assets beside itself, not in the source tree.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=HM_ASSETS_DIR SDL_VIDEODRIVER=offscreen
            SDL_AUDIODRIVER=dummy "${game}" --data-dir "${SCRATCH}/data" --debug App
            --screenshot "${SCRATCH}/shot.png" --frames 5
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT EXISTS "${SCRATCH}/shot.png")
        message(FATAL_ERROR "the installed game did not start (${rc}): ${out}${err}")
    endif()
    file(READ "${SCRATCH}/data/hollowmere.log" log)
    if(NOT log MATCHES "usr/share/hollowmere/assets")
        message(FATAL_ERROR "the installed game did not play from its installed assets:\n${log}")
    endif()
    if(NOT log MATCHES "Font face [^\n]*NotoSansCJK-Regular\\.ttc")
        message(FATAL_ERROR "the installed game did not find the CJK font:\n${log}")
    endif()
    file(SIZE "${SCRATCH}/shot.png" bytes)
    if(bytes LESS 10000)
        message(FATAL_ERROR "the installed game's screenshot is nearly empty (${bytes} bytes)")
    endif()
    file(REMOVE_RECURSE "${SCRATCH}")
    return()
endif()

if(TARGET hollowmere AND NOT HM_SANITIZE)
    add_test(NAME package.installs_and_starts
        COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
            -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/package_scratch
            -DMETAINFO=${PROJECT_SOURCE_DIR}/packaging/org.hollowmere.Hollowmere.metainfo.xml
            -DDESKTOP=org.hollowmere.Hollowmere.desktop
            -P "${CMAKE_CURRENT_LIST_FILE}")
    set_tests_properties(package.installs_and_starts PROPERTIES LABELS scenario TIMEOUT 300
        RUN_SERIAL TRUE)
endif()
