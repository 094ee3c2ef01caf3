# Fails when a source opens a file of the user's any other way than through
# platform/outside_file: a file stream, fopen, or a toolkit file opened for
# writing. The tests, the fuzz targets and the benchmarks make their own
# fixtures and are not checked. Run as
#   cmake -DSOURCE_DIR=<repository> -P check_outside_files.cmake

cmake_minimum_required(VERSION 3.25)

# The one door, and what is not the program.
set(exempt "^(platform/outside_file[^/]*|tests/.*|fuzz/.*|bench/.*|build[^/]*/.*)$")
# Each as a regular expression matched on one line of code.
set(forbidden
    "std::ifstream"
    "std::ofstream"
    "std::fstream"
    "std::basic_[io]?fstream"
    "[^a-z_]_?w?fopen[a-z_]*[ \t]*\\("
    "[^a-z_]freopen[ \t]*\\("
    "QSaveFile"
    "(QIODevice|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate)")
# A QBuffer opened for writing holds bytes in memory, no file: a PNG is encoded
# into one and written through the door.

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(failures "")
foreach(source IN LISTS sources)
    if(source MATCHES "${exempt}")
        continue()
    endif()
    # Lines as a list: the characters that a list would take apart are
    # replaced first.
    file(READ ${SOURCE_DIR}/${source} content)
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(REPLACE "[" "<open>" content "${content}")
    string(REPLACE "]" "<close>" content "${content}")
    string(REPLACE "\\" "<backslash>" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    string(REGEX MATCHALL "QBuffer[ \t]+[A-Za-z_][A-Za-z0-9_]*" declared "${content}")
    set(buffers "")
    foreach(declaration IN LISTS declared)
        string(REGEX REPLACE "QBuffer[ \t]+" "" name "${declaration}")
        list(APPEND buffers ${name})
    endforeach()
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        # What a comment says is not code.
        string(REGEX REPLACE "//.*$" "" code "${line}")
        if(code MATCHES "([A-Za-z_][A-Za-z0-9_]*)\\.open\\(")
            if(CMAKE_MATCH_1 IN_LIST buffers)
                continue()
            endif()
        endif()
        foreach(pattern IN LISTS forbidden)
            if(code MATCHES "${pattern}")
                string(STRIP "${line}" shown)
                string(REPLACE "<semicolon>" "" shown "${shown}")
                list(APPEND failures "${source}:${number}: ${shown}")
                break()
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Files opened outside platform/outside_file (use InputFile, OutputFile, ReadWholeFile or "
                        "WriteWholeFile):\n  ${text}")
endif()
message(STATUS "Every outside file goes through platform/outside_file")
