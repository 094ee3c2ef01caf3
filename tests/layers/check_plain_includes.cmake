# Fails when a plain layer includes anything but the C++ standard library and
# the layers it may use: no toolkit, no operating system, no C library
# extensions (those belong in platform/). Run as
#   cmake -DSOURCE_DIR=<repository> [-DLAYERS=<folders>] -P check_plain_includes.cmake

cmake_minimum_required(VERSION 3.25)

# The layers checked, and the folders of ours each may include from.
set(allowed_engine engine)
set(allowed_stats stats)
set(allowed_settings engine settings)
set(allowed_log engine log)
set(allowed_session engine log platform session settings stats)
set(allowed_simulation engine log platform session settings simulation stats)
if(NOT DEFINED LAYERS)
    set(LAYERS engine stats settings log session simulation)
endif()

# The C++20 standard library's headers (the C library through its <c...> forms only).
set(standard_headers
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
    climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg
    cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected filesystem
    format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator
    latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue random
    ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
    stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
    unordered_map unordered_set utility valarray variant vector version)
# The compiler's vector instructions: part of the compiler, not of a system.
list(APPEND standard_headers emmintrin.h immintrin.h arm_neon.h)

set(failures "")
foreach(layer IN LISTS LAYERS)
    if(NOT DEFINED allowed_${layer})
        message(FATAL_ERROR "no rule for the layer ${layer}")
    endif()
    # Every source of the layer, new ones included.
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    if(NOT sources)
        message(FATAL_ERROR "no sources in ${SOURCE_DIR}/${layer}")
    endif()
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
                if(NOT CMAKE_MATCH_1 IN_LIST standard_headers)
                    list(APPEND failures "${shown}: <${CMAKE_MATCH_1}> is not the C++ standard library")
                endif()
            elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
                set(header ${CMAKE_MATCH_1})
                set(found FALSE)
                foreach(folder IN LISTS allowed_${layer})
                    if(EXISTS ${SOURCE_DIR}/${folder}/${header})
                        set(found TRUE)
                    endif()
                endforeach()
                if(NOT found)
                    list(APPEND failures "${shown}: \"${header}\" is in none of ${allowed_${layer}}")
                endif()
            else()
                list(APPEND failures "${shown}: an include this check cannot read: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Plain layers include what they may not:\n  ${text}")
endif()
list(JOIN LAYERS ", " checked)
message(STATUS "The includes of ${checked} are plain C++")
