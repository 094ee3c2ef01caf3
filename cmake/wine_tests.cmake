# Under Wine every start of a program costs a fraction of a second, and more
# on a busy machine, so in a cross build each GoogleTest program is one test
# that runs all its cases (CMake runs it through CMAKE_CROSSCOMPILING_EMULATOR),
# instead of one test per case found by listing them.
function(gtest_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
                          "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;DISCOVERY_MODE;DISCOVERY_TIMEOUT;TEST_LIST;XML_OUTPUT_DIR"
                          "EXTRA_ARGS;PROPERTIES")
    set(name ${arg_TEST_PREFIX}${target}${arg_TEST_SUFFIX})
    if(arg_WORKING_DIRECTORY)
        add_test(NAME ${name} COMMAND ${target} ${arg_EXTRA_ARGS} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    else()
        add_test(NAME ${name} COMMAND ${target} ${arg_EXTRA_ARGS})
    endif()
    if(arg_PROPERTIES)
        set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
    endif()
endfunction()
