# Installs the build into a scratch prefix and checks what a desktop needs: the program, its desktop
# entry with the file types and the link scheme it takes, its metainfo, and file types that the desktop's MIME
# database accepts; and that the program reads the web engine and the media back end only from
# its own modules, installed where the program looks for them.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The install failed: ${result}")
endif()

foreach(installed bin/vellora share/applications/vellora.desktop share/mime/packages/vellora.xml
                  share/metainfo/example.vellora.Vellora.metainfo.xml)
    if(NOT EXISTS "${STAGE}/${installed}")
        message(FATAL_ERROR "Not installed: ${installed}")
    endif()
endforeach()

find_program(READELF readelf REQUIRED)
function(linked_libraries binary out)
    execute_process(COMMAND "${READELF}" -d "${STAGE}/${binary}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "readelf cannot read ${binary}")
    endif()
    set(${out} "${dynamic}" PARENT_SCOPE)
endfunction()
linked_libraries(bin/vellora program)
foreach(pair "libvellora_webengine.so;libQt6WebEngineCore" "libvellora_camera.so;libQt6Multimedia")
    list(GET pair 0 module)
    list(GET pair 1 library)
    if(NOT EXISTS "${STAGE}/${MODULE_DIR}/${module}")
        message(FATAL_ERROR "Not installed: ${MODULE_DIR}/${module}")
    endif()
    string(FIND "${program}" "${library}" linked)
    if(NOT linked EQUAL -1)
        message(FATAL_ERROR "The program links ${library}, which it should read only with ${module}")
    endif()
    linked_libraries(${MODULE_DIR}/${module} dynamic)
    string(FIND "${dynamic}" "${library}" linked)
    if(linked EQUAL -1)
        message(FATAL_ERROR "${module} does not link ${library}")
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
