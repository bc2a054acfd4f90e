# corvane_loaded_library(<variable> <library> <pkg-config prefix>)
# For a library the program opens itself when it first needs it, rather than linking it: sets
# <variable> to the name to open, the SONAME of the file the build found through pkg-config (so
# the library opened is the one whose headers were compiled against, and is looked up the way a
# linked library is), and <variable>_FILE to that file. Where no SONAME can be read, the name is
# the file's own path.
function(corvane_loaded_library variable library prefix)
    find_library(found NAMES ${library} HINTS ${${prefix}_LIBRARY_DIRS} NO_CACHE)
    if(NOT found)
        message(FATAL_ERROR "The library ${library} was not found")
    endif()
    file(REAL_PATH "${found}" file)
    set(name "${file}")
    if(CMAKE_READELF)
        execute_process(COMMAND "${CMAKE_READELF}" -d "${file}"
            OUTPUT_VARIABLE dynamic ERROR_QUIET RESULT_VARIABLE result)
        if(result EQUAL 0 AND dynamic MATCHES "Library soname: \\[([^]]+)\\]")
            set(name "${CMAKE_MATCH_1}")
        endif()
    endif()
    message(STATUS "${library} is opened at first use as ${name}")
    set(${variable} "${name}" PARENT_SCOPE)
    set(${variable}_FILE "${file}" PARENT_SCOPE)
endfunction()
