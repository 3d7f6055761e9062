# The installed program: one program folder holding both executables and the files the window
# reads beside itself (Samples/, Splash/, HAND-M.CUR), launchers on the PATH, the desktop entry,
# icons, AppStream metadata, manual pages and the Debian documentation files. The build tree's
# bin/ folder mirrors the program folder, so a built program runs as an installed one.

# Private to the program, as Debian keeps a program's own files: <prefix>/lib/quorvane.
set(QUORVANE_INSTALL_PROGRAMDIR "lib/quorvane" CACHE STRING
    "Program folder, relative to the prefix: the executables and the files they read beside them")
set(quorvane_id org.quorvane.Quorvane)
set(quorvane_packaging ${PROJECT_SOURCE_DIR}/packaging)

# --- The build tree's program folder ----------------------------------------------------------
# The sample decks, the splash pictures and the pointer, copied again whenever one changes.
file(GLOB quorvane_samples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Samples/*)
file(GLOB quorvane_splash_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Splash/*)
set(quorvane_beside_executables)
foreach(source IN LISTS quorvane_samples quorvane_splash_pictures
               ITEMS ${PROJECT_SOURCE_DIR}/HAND-M.CUR)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
    add_custom_command(OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}
        DEPENDS ${source} VERBATIM)
    list(APPEND quorvane_beside_executables ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name})
endforeach()
add_custom_target(quorvane_program_files ALL DEPENDS ${quorvane_beside_executables})

# --- Manual pages -----------------------------------------------------------------------------
# quorvane-extract's page is made from its --help and --version by help2man, with the sections
# of packaging/quorvane-extract.h2m added; both pages are
# gzipped without a time stamp, as Debian expects. Instrumented builds make no pages.
find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
set(quorvane_man_dir ${CMAKE_BINARY_DIR}/man)
if(HELP2MAN AND NOT (QUORVANE_SANITIZE OR QUORVANE_TSAN OR QUORVANE_FUZZ))
    add_custom_command(OUTPUT ${quorvane_man_dir}/quorvane-extract.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${quorvane_man_dir}
        COMMAND ${HELP2MAN} --no-info --section=1 --source=Quorvane
                --name=collect\ the\ e-mail\ addresses\ of\ many\ presentation\ files
                --include=${quorvane_packaging}/quorvane-extract.h2m
                --output=${quorvane_man_dir}/quorvane-extract.1 $<TARGET_FILE:quorvane-extract>
        COMMAND ${GZIP} -9nf ${quorvane_man_dir}/quorvane-extract.1
        DEPENDS quorvane-extract ${quorvane_packaging}/quorvane-extract.h2m VERBATIM)
    add_custom_command(OUTPUT ${quorvane_man_dir}/quorvane.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${quorvane_man_dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${quorvane_packaging}/quorvane.1 ${quorvane_man_dir}
        COMMAND ${GZIP} -9nf ${quorvane_man_dir}/quorvane.1
        DEPENDS ${quorvane_packaging}/quorvane.1 VERBATIM)
    add_custom_target(quorvane_man_pages ALL
        DEPENDS ${quorvane_man_dir}/quorvane-extract.1.gz ${quorvane_man_dir}/quorvane.1.gz)
    install(FILES ${quorvane_man_dir}/quorvane-extract.1.gz ${quorvane_man_dir}/quorvane.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(STATUS "No manual pages: help2man is missing, or an instrumented build")
endif()

# --- The program folder and the launchers -----------------------------------------------------
install(TARGETS quorvane quorvane-extract RUNTIME DESTINATION ${QUORVANE_INSTALL_PROGRAMDIR})
# The text recogniser, loaded from beside the executables when a run asks for pictures.
install(TARGETS quorvane-recogniser LIBRARY DESTINATION ${QUORVANE_INSTALL_PROGRAMDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Samples ${PROJECT_SOURCE_DIR}/Splash
        DESTINATION ${QUORVANE_INSTALL_PROGRAMDIR})
install(FILES ${PROJECT_SOURCE_DIR}/HAND-M.CUR DESTINATION ${QUORVANE_INSTALL_PROGRAMDIR})

# Relative symbolic links, so the installed tree can move; the program follows the link to find
# its folder (applicationDirPath resolves it).
cmake_path(RELATIVE_PATH QUORVANE_INSTALL_PROGRAMDIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR}
           OUTPUT_VARIABLE quorvane_link_target)
set(quorvane_launcher_dir ${CMAKE_BINARY_DIR}/launchers)
file(MAKE_DIRECTORY ${quorvane_launcher_dir})
foreach(program quorvane quorvane-extract)
    file(CREATE_LINK ${quorvane_link_target}/${program} ${quorvane_launcher_dir}/${program}
         SYMBOLIC)
    install(FILES ${quorvane_launcher_dir}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# --- What the desktop reads -------------------------------------------------------------------
install(FILES ${quorvane_packaging}/${quorvane_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quorvane_packaging}/${quorvane_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/app/resources/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# --- Debian's documentation files: the copyright and the gzipped changelog --------------------
set(quorvane_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${quorvane_changelog}
    COMMAND ${GZIP} -9n -c ${quorvane_packaging}/changelog > ${quorvane_changelog}
    DEPENDS ${quorvane_packaging}/changelog)
add_custom_target(quorvane_changelog ALL DEPENDS ${quorvane_changelog})
install(FILES ${quorvane_packaging}/copyright ${quorvane_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
