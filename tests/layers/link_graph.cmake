# Writes the link graph of the program's own targets for layers.picture: one
# line per target, "name|folder|linked libraries". Included at the end of the
# configuration, once every target of the program is made.

function(vt_link_graph_of dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    set(lines "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(folder ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${target} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
        if(passed)
            list(APPEND links ${passed})
        endif()
        # Generator expressions and other folders' links kept as text: the
        # check picks our targets' names out of them.
        string(REPLACE ";" " " links "${links}")
        string(APPEND lines "${target}|${folder}|${links}\n")
    endforeach()
    foreach(subdir IN LISTS subdirs)
        vt_link_graph_of(${subdir} below)
        string(APPEND lines "${below}")
    endforeach()
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

vt_link_graph_of(${PROJECT_SOURCE_DIR} vt_link_graph)
file(WRITE ${PROJECT_BINARY_DIR}/link_graph.txt "${vt_link_graph}")
