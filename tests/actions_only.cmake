# Screens and tools change the game only through player actions: none of them calls an
# operation that changes the game's state. Run with -P, this same file is the checker.
if(CMAKE_SCRIPT_MODE_FILE)
    # -DROOTS=<dir;dir> : every source under them is read.
    set(changes "BuyLocation|BuyBuilding|BuyRecipe|BuyStorage|SellProduct|ModifyMoney|SpendMoney|\
ReceiveInvestment|AddGems|RemoveGems|AddAutomation|AddNewSlot|MakeMachine|SelectProduct|\
OnManual_ButtonPressed|OnWorkerWakeUp_ButtonPressed|StopAutomation|ActivateBoost|CancelBoost|\
ClaimSingleQuestReward|RerollQuest|UnlockNextLevel|IncreaseHomesteadLevel|PunchCard|\
OpenTreasureChest|GrantRestartRewards|ResetProgress|LoadFromImportString|RestoreImportBackup|RestoreBackup|\
AddProduct|UnlockLocationForPlayer|OnUserChoseToWatchAd|OnUserDeclinedToWatchAd")
    # The options' switches change the game too, and are also statics (caught below).
    set(switches "SetComfortSetting|SetMusicEnabled|SetSFXEnabled|SetNotificationsEnabled|\
SetScreenReaderEnabled|SetVoiceNotificationForVideoAd")
    string(APPEND changes "|${switches}")
    set(offences "")
    foreach(root IN LISTS ROOTS)
        file(GLOB_RECURSE files "${root}/*.h" "${root}/*.cpp")
        foreach(f IN LISTS files)
            file(STRINGS "${f}" hits REGEX "(\\.|->)(${changes})[ \t]*\\(")
            foreach(hit IN LISTS hits)
                string(STRIP "${hit}" hit)
                string(APPEND offences "\n  ${f}: ${hit}")
            endforeach()
            # The options' switches are statics, so their shortcut is a call through the class.
            file(STRINGS "${f}" statics
                REGEX "(OptionsMenu|GameAudio)::(${switches}|EnableMusic|EnableSFX)[ \t]*\\(")
            foreach(hit IN LISTS statics)
                string(STRIP "${hit}" hit)
                string(APPEND offences "\n  ${f}: ${hit}")
            endforeach()
            file(STRINGS "${f}" free REGEX "(^|[^:A-Za-z_])OpenPrincessGift[ \t]*\\(")
            foreach(hit IN LISTS free)
                string(STRIP "${hit}" hit)
                string(APPEND offences "\n  ${f}: ${hit}")
            endforeach()
        endforeach()
    endforeach()
    if(offences)
        message(FATAL_ERROR "change the game through a player action instead:${offences}")
    endif()
    return()
endif()

add_test(NAME actions.only_way_to_change_the_game
    COMMAND ${CMAKE_COMMAND} "-DROOTS=${PROJECT_SOURCE_DIR}/src/ui;${PROJECT_SOURCE_DIR}/tools/sim"
        -P "${CMAKE_CURRENT_LIST_FILE}")
set_tests_properties(actions.only_way_to_change_the_game PROPERTIES LABELS unit)

# The checker itself: a screen that buys past the actions is caught.
set(planted "${CMAKE_CURRENT_BINARY_DIR}/actions_only_planted")
file(WRITE "${planted}/Screen.cpp" "void Buy(Gameplay* game) { game->BuyStorage(); }\n")
add_test(NAME actions.only_way_to_change_the_game_catches_a_shortcut
    COMMAND ${CMAKE_COMMAND} "-DROOTS=${planted}" -P "${CMAKE_CURRENT_LIST_FILE}")
set_tests_properties(actions.only_way_to_change_the_game_catches_a_shortcut PROPERTIES
    LABELS unit WILL_FAIL TRUE)

set(planted_static "${CMAKE_CURRENT_BINARY_DIR}/actions_only_planted_static")
file(WRITE "${planted_static}/Menu.cpp" "void Toggle(bool on) { OptionsMenu::SetMusicEnabled(on); }\n")
add_test(NAME actions.only_way_to_change_the_game_catches_a_static_switch
    COMMAND ${CMAKE_COMMAND} "-DROOTS=${planted_static}" -P "${CMAKE_CURRENT_LIST_FILE}")
set_tests_properties(actions.only_way_to_change_the_game_catches_a_static_switch PROPERTIES
    LABELS unit WILL_FAIL TRUE)
