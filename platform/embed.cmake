# Compiles resources/ru/strings.txt into vt_platform as a byte array, written
# again whenever the text changes. Included by platform/CMakeLists.txt; the
# same file, run with cmake -P, writes the source.
if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${INPUT}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REPEAT "[0-9a-f][0-9a-f]" 16 sixteen_bytes)
    string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
    # The closing zero keeps the array non-empty for an empty file; it is not counted.
    file(WRITE "${OUTPUT}"
        "// Generated from ${INPUT}; do not edit.\n"
        "#include <cstddef>\n\n"
        "namespace vellantorium::embedded {\n"
        "extern const unsigned char kBuiltinStringsData[];\n"
        "extern const std::size_t kBuiltinStringsSize;\n"
        "const unsigned char kBuiltinStringsData[] = {\n${bytes}0x00};\n"
        "const std::size_t kBuiltinStringsSize = ${size};\n"
        "}  // namespace vellantorium::embedded\n")
    return()
endif()

set(vt_builtin_strings_input ${PROJECT_SOURCE_DIR}/resources/ru/strings.txt)
set(vt_builtin_strings_output ${CMAKE_CURRENT_BINARY_DIR}/builtin_strings_data.cpp)
add_custom_command(
    OUTPUT ${vt_builtin_strings_output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${vt_builtin_strings_input} -DOUTPUT=${vt_builtin_strings_output}
            -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${vt_builtin_strings_input} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Embedding the built-in Russian texts"
    VERBATIM)
target_sources(vt_platform PRIVATE ${vt_builtin_strings_output})
