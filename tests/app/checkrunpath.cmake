# Fails when a program's library search path holds an empty or relative entry: the dynamic loader
# searches such an entry from the current folder, so the program would load a library of a known
# name from wherever it was started.
find_program(READELF readelf REQUIRED)
foreach(binary IN LISTS BINARIES)
    execute_process(COMMAND "${READELF}" -d "${binary}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "readelf cannot read ${binary}")
    endif()
    string(REGEX MATCHALL "Library (runpath|rpath): \\[[^]\n]*\\]" paths "${dynamic}")
    foreach(path IN LISTS paths)
        string(REGEX REPLACE "^Library (runpath|rpath): \\[(.*)\\]$" "\\2" entries "${path}")
        # Each ':' separates two entries: a leading, trailing or doubled one leaves an empty entry.
        if(entries STREQUAL "" OR entries MATCHES "(^:|::|:$)")
            message(FATAL_ERROR "${binary} searches the current folder for libraries: [${entries}]")
        endif()
        string(REPLACE ":" ";" entries "${entries}")
        foreach(entry IN LISTS entries)
            if(NOT entry MATCHES "^(/|\\$ORIGIN)")
                message(FATAL_ERROR "${binary} searches a folder relative to the current one: ${entry}")
            endif()
        endforeach()
    endforeach()
endforeach()
