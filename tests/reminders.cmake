# Reminders handed to the desktop when the game quits: a private session bus, a stand-in
# notification server on it, and the game's own detached deliverer.
if(TARGET hollowmere)
    pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
    add_executable(hm_notification_daemon_stand_in
        "${CMAKE_CURRENT_SOURCE_DIR}/reminders/NotificationDaemonStandIn.cpp")
    target_link_libraries(hm_notification_daemon_stand_in PRIVATE PkgConfig::GIO)
    add_executable(hm_reminder_tests "${CMAKE_CURRENT_SOURCE_DIR}/reminders/ReminderHandoffTests.cpp")
    target_link_libraries(hm_reminder_tests PRIVATE hm_platform GTest::gtest GTest::gtest_main
        hm_warnings)
    target_include_directories(hm_reminder_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    add_dependencies(hm_reminder_tests hm_notification_daemon_stand_in hollowmere)
    target_compile_definitions(hm_reminder_tests PRIVATE
        HM_NOTIFICATION_STAND_IN="$<TARGET_FILE:hm_notification_daemon_stand_in>"
        HM_GAME_EXECUTABLE="$<TARGET_FILE:hollowmere>")
    # The window game quit after a played game, whose save the headless driver prepares.
    add_dependencies(hm_reminder_tests hollowmere-sim)
    target_compile_definitions(hm_reminder_tests PRIVATE HM_SIM="$<TARGET_FILE:hollowmere-sim>")
    gtest_discover_tests(hm_reminder_tests PROPERTIES LABELS scenario TIMEOUT 60 COST 20
        DISCOVERY_TIMEOUT 60)
endif()
