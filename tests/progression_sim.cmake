# The simulator's progression commands and the balance bot are tested with the other tools.
if(TARGET hm_tools_tests)
    target_sources(hm_tools_tests PRIVATE
        "${PROJECT_SOURCE_DIR}/tools/sim/ProgressionCommands.cpp"
        "${PROJECT_SOURCE_DIR}/tools/sim/BalanceBot.cpp"
        "${PROJECT_SOURCE_DIR}/tools/sim/BotChains.cpp"
        "${PROJECT_SOURCE_DIR}/tools/sim/BotTaps.cpp")
    target_include_directories(hm_tools_tests PRIVATE "${PROJECT_SOURCE_DIR}/tools/sim")
endif()
