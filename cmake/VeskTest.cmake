# vesk_add_test(NAME [SLOW] SOURCES ... LIBS ...): one Qt Test executable, registered with
# CTest and run on the offscreen platform, so widget tests need no display. The program
# started by a test speaks Japanese whatever the developer's own LANGUAGE or saved language
# choice.
#
# SLOW marks a test that takes seconds (it starts processes, or kills them at every step):
# it carries the CTest label "slow", so `ctest -LE slow` is the quick inner loop, while
# `make test` and CI still run everything.
function(vesk_add_test name)
    cmake_parse_arguments(ARG "SLOW" "" "SOURCES;LIBS" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES MACOSX_BUNDLE OFF WIN32_EXECUTABLE OFF)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;LANGUAGE=;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-config"
        TIMEOUT 300)
    if(ARG_SLOW)
        set_tests_properties(${name} PROPERTIES LABELS slow)
    endif()
endfunction()
