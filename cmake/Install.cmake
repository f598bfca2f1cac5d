# Installed layout (GNUInstallDirs) and the Debian package (CPack). A build
# folder keeps working as before: the programs find their files beside them.
include(GNUInstallDirs)

set(TORVALINK_PROGRAMS torvalink-cli)
if(TARGET torvalink-receiver-sim)
    list(APPEND TORVALINK_PROGRAMS torvalink-receiver-sim)
endif()
if(TARGET torvalink)
    list(APPEND TORVALINK_PROGRAMS torvalink)
endif()
install(TARGETS ${TORVALINK_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/data/lng.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/torvalink)

if(UNIX AND NOT APPLE)
    # The shipped keys; an installation replaces the file with its own.
    install(FILES ${CMAKE_SOURCE_DIR}/data/installation.xml DESTINATION /etc/torvalink)
    install(FILES ${CMAKE_SOURCE_DIR}/data/70-torvalink-programmer.rules
            DESTINATION lib/udev/rules.d)
    install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/torvalink.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/example.torvalink.torvalink.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/torvalink.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 48 256)
        install(FILES ${CMAKE_SOURCE_DIR}/data/icons/torvalink-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME torvalink.png)
    endforeach()

    # Manual pages; the command lists come from the programs' own --help.
    set(man_dir ${CMAKE_BINARY_DIR}/man)
    set(man_pages)
    foreach(program torvalink torvalink-cli torvalink-receiver-sim)
        set(help_program "")
        set(depends ${CMAKE_SOURCE_DIR}/data/man/${program}.1.in)
        if(NOT program STREQUAL "torvalink")
            if(NOT TARGET ${program})
                continue()
            endif()
            set(help_program $<TARGET_FILE:${program}>)
            list(APPEND depends ${program})
        endif()
        add_custom_command(OUTPUT ${man_dir}/${program}.1.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
            COMMAND ${CMAKE_COMMAND} -DPROGRAM=${help_program}
                    -DTEMPLATE=${CMAKE_SOURCE_DIR}/data/man/${program}.1.in
                    -DOUTPUT=${man_dir}/${program}.1.gz -DVERSION=${PROJECT_VERSION}
                    -P ${CMAKE_SOURCE_DIR}/cmake/GenerateManPage.cmake
            DEPENDS ${depends} ${CMAKE_SOURCE_DIR}/cmake/GenerateManPage.cmake
            VERBATIM)
        list(APPEND man_pages ${man_dir}/${program}.1.gz)
    endforeach()
    add_custom_target(torvalink_man_pages ALL DEPENDS ${man_pages})
    install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Debian package: build/torvalink_<version>_<arch>.deb
set(CPACK_PACKAGE_NAME torvalink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TorvaLink developers")
set(CPACK_PACKAGE_CONTACT "TorvaLink developers <support@torvalink.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transmitter programming and receiver management for gate installers")
set(CPACK_PACKAGE_DESCRIPTION
    "TorvaLink keeps a password-protected database of receiver sites and of every\n"
    "transmitter programmed for them, programs and identifies KeeLoq transmitters\n"
    "through a USB programmer, changes receiver settings by radio and manages\n"
    "Bluetooth-serial receivers. Simulators of the programmer and of a receiver\n"
    "let it be tried without hardware.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what dpkg-shlibdeps finds: Qt's windowing plugins and its Polish texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/data/debian/conffiles
    ${CMAKE_SOURCE_DIR}/data/debian/postinst
    ${CMAKE_SOURCE_DIR}/data/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
