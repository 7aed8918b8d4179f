# Runs the desktop's own validators over the desktop entry and the AppStream metainfo, as a
# distribution's packaging checks do: the menu and the software centre drop an entry they refuse.
# The desktop entry must pass without a single remark; the metainfo without an error or a warning
# (its notes on the form of the id are taste, not faults). Neither validator may use the network.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${DESKTOP_ENTRY}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output STREQUAL "" OR NOT errors STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate refuses ${DESKTOP_ENTRY}:\n${output}${errors}")
endif()

execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --no-color "${METAINFO}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli refuses ${METAINFO}:\n${output}${errors}")
endif()
