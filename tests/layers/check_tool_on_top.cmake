# Fails when the windows or the simulation reach into the command-line tool:
# they may include none of its headers and link none of its libraries, so
# that the tool stays on top, with only the command line in it. Run as
#   cmake -DSOURCE_DIR=<repository> -P check_tool_on_top.cmake

cmake_minimum_required(VERSION 3.25)

set(below ui simulation)

# The tool's headers, by the name an include gives.
file(GLOB_RECURSE tool_headers RELATIVE ${SOURCE_DIR}/tools ${SOURCE_DIR}/tools/*.h)
set(tool_names "")
foreach(header IN LISTS tool_headers)
    get_filename_component(name ${header} NAME)
    list(APPEND tool_names ${name})
endforeach()
if(NOT tool_names)
    message(FATAL_ERROR "no headers in ${SOURCE_DIR}/tools")
endif()

set(failures "")
foreach(layer IN LISTS below)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    if(NOT sources)
        message(FATAL_ERROR "no sources in ${SOURCE_DIR}/${layer}")
    endif()
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            if(line MATCHES "\"([^\"]+)\"")
                get_filename_component(name ${CMAKE_MATCH_1} NAME)
                if(name IN_LIST tool_names)
                    list(APPEND failures "${shown}: \"${CMAKE_MATCH_1}\" is the tool's")
                endif()
            endif()
        endforeach()
    endforeach()
    file(GLOB_RECURSE lists ${SOURCE_DIR}/${layer}/CMakeLists.txt)
    foreach(list_file IN LISTS lists)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${list_file})
        file(STRINGS ${list_file} links REGEX "vt_replay")
        if(links)
            list(APPEND failures "${shown}: links the tool's library vt_replay")
        endif()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Below the tool, code uses the tool:\n  ${text}")
endif()
message(STATUS "Neither the windows nor the simulation use the tool")
