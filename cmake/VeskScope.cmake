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
