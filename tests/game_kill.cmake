# The whole-game kill test: a child plays on a real store file with frequent saves and is killed
# at random moments; after each kill the parent loads what is left and checks it.
add_executable(hm_game_kill_child "${CMAKE_CURRENT_SOURCE_DIR}/killgame/KillGameChild.cpp")
target_link_libraries(hm_game_kill_child PRIVATE hm_host hm_warnings)
target_include_directories(hm_game_kill_child PRIVATE "${PROJECT_SOURCE_DIR}/tests")

add_executable(hm_game_kill_tests "${CMAKE_CURRENT_SOURCE_DIR}/killgame/GameKillTests.cpp")
target_link_libraries(hm_game_kill_tests PRIVATE hm_host GTest::gtest GTest::gtest_main hm_warnings)
target_include_directories(hm_game_kill_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
add_dependencies(hm_game_kill_tests hm_game_kill_child)
target_compile_definitions(hm_game_kill_tests PRIVATE
    HM_GAME_KILL_CHILD="$<TARGET_FILE:hm_game_kill_child>")
if(TARGET hollowmere-sim)
    add_dependencies(hm_game_kill_tests hollowmere-sim)
    target_compile_definitions(hm_game_kill_tests PRIVATE
        HM_SIM="$<TARGET_FILE:hollowmere-sim>")
endif()
gtest_discover_tests(hm_game_kill_tests TEST_FILTER "-Soak/*" PROPERTIES LABELS scenario
    TIMEOUT 300 COST 50 DISCOVERY_TIMEOUT 60)
# The long run (over a thousand kills) only with the soak label; scripts/soak runs it.
add_test(NAME GameKill.LongRunFromANewGame
    COMMAND hm_game_kill_tests --gtest_filter=Soak/GameKill.*)
set_tests_properties(GameKill.LongRunFromANewGame PROPERTIES LABELS soak TIMEOUT 3600)

# A gem purchase killed before any later save: the purchase and the payment stay together.
add_executable(hm_gem_kill_child "${CMAKE_CURRENT_SOURCE_DIR}/killgame/GemKillChild.cpp")
target_link_libraries(hm_gem_kill_child PRIVATE hm_host hm_warnings)
add_executable(hm_gem_kill_tests "${CMAKE_CURRENT_SOURCE_DIR}/killgame/GemKillTests.cpp")
target_link_libraries(hm_gem_kill_tests PRIVATE hm_host GTest::gtest GTest::gtest_main hm_warnings)
target_include_directories(hm_gem_kill_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
add_dependencies(hm_gem_kill_tests hm_gem_kill_child)
target_compile_definitions(hm_gem_kill_tests PRIVATE
    HM_GEM_KILL_CHILD="$<TARGET_FILE:hm_gem_kill_child>")
gtest_discover_tests(hm_gem_kill_tests PROPERTIES LABELS scenario TIMEOUT 120 COST 20
    DISCOVERY_TIMEOUT 60)
