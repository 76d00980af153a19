# Screenshots of the title screen and its windows land in the build folder as test artefacts.
if(TARGET hm_ui_tests)
    target_compile_definitions(hm_ui_tests PRIVATE
        HM_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
endif()
