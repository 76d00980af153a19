# The installed game and its Debian package: `cmake --build <build> --target package`.
# The game lands under the usual paths: /usr/games/hollowmere, its assets in
# /usr/share/hollowmere/assets (found from the executable's folder), the menu entry, AppStream
# metainfo, icons, the manual page and the copyright file.
include(GNUInstallDirs)

set(HM_APP_ID "org.hollowmere.Hollowmere")
set(HM_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")

install(TARGETS hollowmere RUNTIME DESTINATION games)
install(DIRECTORY "${HM_ASSETS_DIR}/data" "${HM_ASSETS_DIR}/fonts" "${HM_ASSETS_DIR}/localization"
                  "${HM_ASSETS_DIR}/sounds" "${HM_ASSETS_DIR}/sprites"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere/assets)
install(FILES "${HM_ASSETS_DIR}/LICENSES.md" DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmere/assets)
install(FILES "${HM_PACKAGING_DIR}/${HM_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${HM_PACKAGING_DIR}/${HM_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${HM_PACKAGING_DIR}/${HM_APP_ID}.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256 512)
    install(FILES "${HM_PACKAGING_DIR}/icons/${size}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${HM_APP_ID}.png)
endforeach()

# The manual page comes from the game's own option table, compressed as Debian wants it.
set(manual "${CMAKE_CURRENT_BINARY_DIR}/hollowmere.6.gz")
add_custom_command(OUTPUT "${manual}"
    COMMAND $<TARGET_FILE:hollowmere> --manual-page > hollowmere.6
    COMMAND gzip -9n -f hollowmere.6
    DEPENDS hollowmere
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    COMMENT "Writing the manual page")
add_custom_target(hm_manual_page ALL DEPENDS "${manual}")
install(FILES "${manual}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(changelog "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
    COMMAND gzip -9n -c "${HM_PACKAGING_DIR}/changelog" > "${changelog}"
    DEPENDS "${HM_PACKAGING_DIR}/changelog")
add_custom_target(hm_changelog ALL DEPENDS "${changelog}")
install(FILES "${changelog}" "${HM_PACKAGING_DIR}/copyright"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hollowmere)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hollowmere)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "The Hollowmere developers <games@hollowmere.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle crafting game of a small kingdom")
set(CPACK_PACKAGE_DESCRIPTION
    "Grow a small kingdom on a world map: production places with building\n\
slots make raw and crafted goods into one shared storage, the market buys\n\
them, quests give lasting upgrades and production goes on while you are\n\
away. The whole game can be played with the keyboard and a screen reader.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese, Japanese and Korean glyphs come from Debian's CJK font (its system folder is on the
# game's font path) rather than a copy of its 20+ MB collection in the package.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hollowmere.invalid")
include(CPack)
