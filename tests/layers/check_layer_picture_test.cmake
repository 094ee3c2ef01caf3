# The layer picture's check on a small picture of its own: a graph that keeps
# to it passes, and each kind of wrong link is named. Run as
#   cmake -DCHECK=<check_layer_picture.cmake> -DFIXTURE=<picture_fixture> -P check_layer_picture_test.cmake

cmake_minimum_required(VERSION 3.25)

function(run_check graph out_result out_text)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -DLINK_GRAPH=${FIXTURE}/${graph} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
    string(REGEX REPLACE "[ \n]+" " " text "${text}")
    set(${out_result} ${result} PARENT_SCOPE)
    set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

run_check(good_links.txt result text)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "a graph that keeps to the picture failed: ${text}")
endif()

run_check(bad_links.txt result text)
if(result EQUAL 0)
    message(FATAL_ERROR "a graph against the picture passed")
endif()
foreach(expected
        "vt_stray (stray) is in no layer of the picture"
        "vt_sim (sim) links vt_ui (ui): against the layer picture"
        "vt_mid (mid) links vt_ui (ui): against the layer picture"
        "vt_base (base) links vt_other (other): against the layer picture"
        "3 link(s) against the layer picture")
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "not said: \"${expected}\" in: ${text}")
    endif()
endforeach()
# The link that the arrow allows is not among them.
string(FIND "${text}" "vt_ui (ui) links" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "ui's use of sim beside it was refused: ${text}")
endif()
