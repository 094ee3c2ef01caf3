# The program's version, from project(), as a header for --version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/generated/vellantorium_version.h @ONLY)
add_library(vt_version INTERFACE)
target_include_directories(vt_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
