# In the Windows build without Qt, the Windows variants of platform/qt that do
# not use Qt themselves still compile, so they cannot rot unseen.
set(qt_dir ${PROJECT_SOURCE_DIR}/platform/qt)
add_library(vt_platform_qt_win_sources OBJECT
    ${qt_dir}/lock_keys_win.cpp
    ${qt_dir}/system_tone_win.cpp
    ${qt_dir}/termination_signal_win.cpp
)
target_include_directories(vt_platform_qt_win_sources PRIVATE ${qt_dir})
target_link_libraries(vt_platform_qt_win_sources PRIVATE vt_engine)
