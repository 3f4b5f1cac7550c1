# vesk_expose(TARGET FOLDER [FILE...]): TARGET's public include root holds FOLDER (and each
# FILE) of the source tree under its own path, and nothing else. A library therefore
# reaches exactly the headers of the libraries it links ("store/session_store.h" from
# anything that links vesk_store), so a layer cannot include what it does not depend on.
# The root is a folder of symbolic links in the build tree; nothing is copied.
function(vesk_expose target folder)
    set(root "${PROJECT_BINARY_DIR}/include/${target}")
    foreach(path ${folder} ${ARGN})
        get_filename_component(parent "${root}/${path}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        if(NOT EXISTS "${root}/${path}")
            file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${root}/${path}" SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()

# Qt's classes that open a file, as a line of a window's source names them.
set(VESK_WINDOW_FILE_IO "(^|[^A-Za-z0-9_])Q(Save)?File([^A-Za-z0-9_]|$)")

# vesk_forbid(NAME FOLDER PATTERN WHY TARGET...): the build of each TARGET fails while a .cpp
# or .h file under FOLDER (of the source tree) has a line that matches the regular expression
# PATTERN; WHY heads the list of those lines. Checked before the targets compile and again
# whenever a file there changes. For what the include roots cannot fence: a Qt class.
function(vesk_forbid name folder pattern why)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND ${CMAKE_COMMAND} "-DROOT=${PROJECT_SOURCE_DIR}/${folder}" "-DPATTERN=${pattern}"
            "-DWHY=${why}" "-DSTAMP=${stamp}" -P "${PROJECT_SOURCE_DIR}/cmake/VeskForbid.cmake"
        DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/VeskForbid.cmake"
        VERBATIM)
    add_custom_target(${name} DEPENDS "${stamp}")
    foreach(target ${ARGN})
        add_dependencies(${target} ${name})
    endforeach()
endfunction()
