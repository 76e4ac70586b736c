# Installs the build folder BUILD_DIR into STAGE and checks the program, its audio module
# (AUDIO_MODULE, relative to the prefix) and the desktop integration files.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}/usr
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path
        bin/versalo
        ${AUDIO_MODULE}
        share/applications/${APP_ID}.desktop
        share/icons/hicolor/scalable/apps/${APP_ID}.svg
        share/metainfo/${APP_ID}.metainfo.xml)
    if(NOT EXISTS ${STAGE}/usr/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
# The menu entry must start the installed program and show the installed icon.
set(desktop_file ${STAGE}/usr/share/applications/${APP_ID}.desktop)
file(STRINGS ${desktop_file} icon_line REGEX "^Icon=")
if(NOT icon_line STREQUAL "Icon=${APP_ID}")
    message(FATAL_ERROR "the desktop file names another icon: ${icon_line}")
endif()
file(STRINGS ${desktop_file} exec_line REGEX "^Exec=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec_name "${exec_line}")
if(NOT EXISTS ${STAGE}/usr/bin/${exec_name})
    message(FATAL_ERROR "the desktop file starts ${exec_name}, which is not installed in bin")
endif()
file(REMOVE_RECURSE ${STAGE})
