# bigprint_test(): the one way a test is registered, so that every test says
# what it needs and how long it takes to run.
#
#   bigprint_test(<name> LABELS <label>... [PROGRAM talvo|mexa]
#                 [SOURCES <file>...] [LIBRARIES <target>...] [DEPENDS <target>...]
#                 [COMMAND <argument>...] [TIMEOUT <seconds>] [SKIP_RETURN_CODE <code>])
#
# Labels (ctest -L <label> runs those tests):
#   unit    runs inside the test process (or as a quick command) in seconds
#   e2e     runs a built program as a separate process, headless or in tmux
#   window  opens a window on a private X server (Xvfb)
#   dos     builds or runs the DOS programs (DOSBox)
#
# Without COMMAND the test is a Google Test program built from SOURCES
# (<name>.cpp by default) with the test support library, its cases found
# after the build. PROGRAM names the program whose code it links (each
# program defines program_entry, so one at most) and which is built first
# for the tests that run it. DEPENDS names further built targets the tests
# run. With COMMAND the test is that command, run once.
set(BIGPRINT_TEST_LABELS unit e2e window dos)
get_filename_component(BIGPRINT_TEST_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

function(bigprint_test name)
    cmake_parse_arguments(TEST "" "PROGRAM;TIMEOUT;SKIP_RETURN_CODE"
                          "LABELS;SOURCES;LIBRARIES;DEPENDS;COMMAND" ${ARGN})
    if(TEST_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "bigprint_test(${name}): unknown arguments ${TEST_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT TEST_LABELS)
        message(FATAL_ERROR "bigprint_test(${name}): LABELS missing (one or more of ${BIGPRINT_TEST_LABELS})")
    endif()
    foreach(label IN LISTS TEST_LABELS)
        if(NOT label IN_LIST BIGPRINT_TEST_LABELS)
            message(FATAL_ERROR "bigprint_test(${name}): label ${label} is none of ${BIGPRINT_TEST_LABELS}")
        endif()
    endforeach()
    if(TEST_PROGRAM AND NOT TEST_PROGRAM MATCHES "^(talvo|mexa)$")
        message(FATAL_ERROR "bigprint_test(${name}): PROGRAM ${TEST_PROGRAM} is neither talvo nor mexa")
    endif()

    set(properties LABELS "${TEST_LABELS}" ENVIRONMENT "LANG=C.UTF-8")
    if(TEST_TIMEOUT)
        list(APPEND properties TIMEOUT ${TEST_TIMEOUT})
    endif()
    if(TEST_SKIP_RETURN_CODE)
        list(APPEND properties SKIP_RETURN_CODE ${TEST_SKIP_RETURN_CODE})
    endif()

    if(TEST_COMMAND)
        add_test(NAME ${name} COMMAND ${TEST_COMMAND})
        set_tests_properties(${name} PROPERTIES ${properties})
        return()
    endif()

    if(NOT TEST_SOURCES)
        set(TEST_SOURCES ${name}.cpp)
    endif()
    add_executable(${name} ${TEST_SOURCES})
    target_include_directories(${name} PRIVATE ${BIGPRINT_TEST_SOURCE_ROOT})
    if(TARGET test_support)
        target_link_libraries(${name} PRIVATE test_support)
    endif()
    if(TEST_PROGRAM)
        target_link_libraries(${name} PRIVATE ${TEST_PROGRAM}_code)
        add_dependencies(${name} ${TEST_PROGRAM})
    endif()
    target_link_libraries(${name} PRIVATE ${TEST_LIBRARIES} GTest::gtest_main)
    if(TEST_DEPENDS)
        add_dependencies(${name} ${TEST_DEPENDS})
    endif()
    # The cases are found after the build; a list of labels does not pass
    # through the discovery script, so they are set once it has run.
    list(REMOVE_AT properties 0 1)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 TEST_LIST ${name}_cases PROPERTIES ${properties})
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labels_file}"
         "if(${name}_cases)\n  set_tests_properties(\${${name}_cases} PROPERTIES LABELS \"${TEST_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
    foreach(source IN LISTS TEST_SOURCES)
        get_filename_component(source "${source}" ABSOLUTE)
        set_property(GLOBAL APPEND PROPERTY BIGPRINT_TEST_SOURCES "${source}")
    endforeach()
endfunction()

# Every *_test.cpp of a directory must be registered with bigprint_test().
function(bigprint_check_tests_registered directory)
    file(GLOB sources CONFIGURE_DEPENDS "${directory}/*_test.cpp")
    get_property(registered GLOBAL PROPERTY BIGPRINT_TEST_SOURCES)
    foreach(source IN LISTS sources)
        get_filename_component(name "${source}" NAME_WE)
        if(NOT source IN_LIST registered)
            file(RELATIVE_PATH relative "${BIGPRINT_TEST_SOURCE_ROOT}" "${source}")
            message(FATAL_ERROR "${relative} is not registered: add bigprint_test(${name} LABELS ...) "
                                "to the CMakeLists.txt beside it")
        endif()
    endforeach()
endfunction()
