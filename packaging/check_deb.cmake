# Builds the Debian package of BUILD_DIR into STAGE and checks its name, dependencies and files.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${STAGE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${output}")
endif()
file(GLOB debs ${STAGE}/versalo_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one versalo_*.deb in ${STAGE}, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Package OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT package STREQUAL "versalo")
    message(FATAL_ERROR "package name: ${package}")
endif()
execute_process(COMMAND dpkg-deb --field ${debs} Depends OUTPUT_VARIABLE depends)
foreach(needed libqt6core6 libqt6widgets6 libqt6svg6 qt6-qpa-plugins fonts-liberation libqt6sql6-sqlite
        libespeak-ng1 espeak-ng-data libpocketsphinx3 libsphinxbase3 pocketsphinx-en-us libsndfile1 libqt6multimedia6)
    if(NOT depends MATCHES "(^|, )${needed}( |,|$)")
        message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
    endif()
endforeach()
execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents)
foreach(path
        ./usr/bin/versalo
        ./usr/${AUDIO_MODULE}
        ./usr/share/applications/${APP_ID}.desktop
        ./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
        ./usr/share/metainfo/${APP_ID}.metainfo.xml)
    string(FIND "${contents}" " ${path}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "not in the package: ${path}")
    endif()
endforeach()
file(REMOVE_RECURSE ${STAGE})
