# Installs the build into a scratch prefix and checks what a desktop needs: the program, its desktop
# entry with the file types and the link scheme it takes, and file types that the desktop's MIME
# database accepts; and that the program reads the web engine only from its own module, which is
# installed where the program looks for it.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The install failed: ${result}")
endif()

foreach(installed bin/vellora share/applications/vellora.desktop share/mime/packages/vellora.xml
                  ${MODULE_DIR}/libvellora_webengine.so)
    if(NOT EXISTS "${STAGE}/${installed}")
        message(FATAL_ERROR "Not installed: ${installed}")
    endif()
endforeach()

find_program(READELF readelf REQUIRED)
foreach(binary bin/vellora ${MODULE_DIR}/libvellora_webengine.so)
    execute_process(COMMAND "${READELF}" -d "${STAGE}/${binary}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "readelf cannot read ${binary}")
    endif()
    string(FIND "${dynamic}" "libQt6WebEngineCore" linked)
    if(binary STREQUAL "bin/vellora" AND NOT linked EQUAL -1)
        message(FATAL_ERROR "The program links the web engine, which it should load only for a web page")
    elseif(NOT binary STREQUAL "bin/vellora" AND linked EQUAL -1)
        message(FATAL_ERROR "The web engine's module does not link the web engine")
    endif()
endforeach()

file(READ "${STAGE}/share/applications/vellora.desktop" entry)
foreach(expected "Exec=vellora %u" "x-scheme-handler/velloraplus;" "application/x-vellora-sync;"
                 "application/x-vellora-backup;" "text/csv;")
    string(FIND "${entry}" "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "The desktop entry lacks \"${expected}\"")
    endif()
endforeach()

find_program(UPDATE_MIME update-mime-database)
if(UPDATE_MIME)
    # As a desktop would search the scratch prefix; otherwise the tool warns that it does not.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${STAGE}/share" "XDG_DATA_HOME=${STAGE}/share"
                            "${UPDATE_MIME}" "${STAGE}/share/mime"
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
        message(FATAL_ERROR "The MIME database refuses the file types: ${errors}")
    endif()
    file(READ "${STAGE}/share/mime/globs2" globs)
    foreach(expected "application/x-vellora-sync:*.vlsync" "application/x-vellora-backup:*.vellora")
        string(FIND "${globs}" "${expected}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "The MIME database lacks ${expected}")
        endif()
    endforeach()
endif()
