# The soak: the bot plays while the game's invariants are checked. The sixty-day run carries the
# label "soak", which the ordinary test run leaves out (scripts/soak runs it).
add_executable(hm_soak_tests "${CMAKE_CURRENT_SOURCE_DIR}/soak/SoakTests.cpp")
target_link_libraries(hm_soak_tests PRIVATE hm_sim GTest::gtest GTest::gtest_main hm_warnings)
add_test(NAME Soak.ThreeDaysOfPlayKeepEveryInvariant
    COMMAND hm_soak_tests --gtest_filter=Soak.ThreeDaysOfPlayKeepEveryInvariant)
# The longest tests carry a COST, so that a parallel run starts them first instead of ending on
# them alone (ctest keeps the measured times for the next run of the same build).
set_tests_properties(Soak.ThreeDaysOfPlayKeepEveryInvariant PROPERTIES LABELS scenario
    TIMEOUT 1200 COST 100)
add_test(NAME Soak.SixtyDaysOfPlayKeepEveryInvariant
    COMMAND hm_soak_tests --gtest_filter=Soak.SixtyDaysOfPlayKeepEveryInvariant)
set_tests_properties(Soak.SixtyDaysOfPlayKeepEveryInvariant PROPERTIES LABELS soak
    TIMEOUT 7200)
