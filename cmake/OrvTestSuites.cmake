# Run at build time on a test executable: lists its tests and writes one ctest test per suite, so a
# process starts once for a suite instead of once for every test.
# Inputs: EXECUTABLE, OUTPUT, PREFIX, SUITE_FILTER (a gtest filter choosing the tests), FOLDER (where
# the tests run), ENVIRONMENT (settings joined by "|"), ALONE (long tests, "Suite.Test" joined by "|":
# each runs as a ctest test of its own, so that they run side by side, and its suite runs without it),
# SUITES_PER_PROCESS (neighbouring suites run together in one process, this many at most, in a ctest test
# named after the first and how many more, "ovFooTest+7": a process of a sanitizer build takes a second to
# start and to check for leaks, more than most suites take; a suite with long tests apart keeps a process
# of its own, named after it).
cmake_policy(SET CMP0057 NEW) # if(IN_LIST)
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests "--gtest_filter=${SUITE_FILTER}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "listing the tests of ${EXECUTABLE} failed (${result}):\n${listing}")
endif()

# A filter that excludes only: each suite runs whole, less the excluded tests. Otherwise each suite
# names the tests the filter chose.
set(whole FALSE)
if(SUITE_FILTER MATCHES "^-")
    set(whole TRUE)
endif()

string(REPLACE "|" ";" ENVIRONMENT "${ENVIRONMENT}")
string(REPLACE "|" ";" ALONE "${ALONE}")
set(script "")
macro(orv_add_ctest name filter)
    string(APPEND script "add_test([=[${name}]=] [=[${EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
                         "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [=[${ENVIRONMENT}]=]\n"
                         "                     WORKING_DIRECTORY [=[${FOLDER}]=])\n")
endmacro()
if(NOT SUITES_PER_PROCESS OR SUITES_PER_PROCESS LESS 1)
    set(SUITES_PER_PROCESS 1)
endif()
set(suite "")
set(tests "")
# The suites waiting for their process: their names and their filters' chosen tests.
set(group_names "")
set(group_filters "")
macro(orv_flush_group)
    if(group_names)
        list(GET group_names 0 name)
        list(LENGTH group_names more)
        math(EXPR more "${more} - 1")
        if(more GREATER 0)
            string(APPEND name "+${more}")
        endif()
        list(JOIN group_filters ":" filter)
        if(whole)
            set(filter "${filter}${SUITE_FILTER}")
        endif()
        orv_add_ctest("${PREFIX}${name}" "${filter}")
        set(group_names "")
        set(group_filters "")
    endif()
endmacro()
macro(orv_flush_suite)
    if(NOT suite STREQUAL "")
        list(TRANSFORM tests PREPEND "${suite}.")
        set(apart "")
        foreach(test IN LISTS tests)
            if(test IN_LIST ALONE OR "${suite}.*" IN_LIST ALONE)
                list(APPEND apart "${test}")
                orv_add_ctest("${PREFIX}${test}" "${test}")
                # Started first when ctest knows no test's time yet (a fresh build folder): a long test
                # started last would keep the others' cores idle.
                string(APPEND script "set_tests_properties([=[${PREFIX}${test}]=] PROPERTIES COST 100)\n")
            endif()
        endforeach()
        if(apart)
            list(LENGTH apart apart_count)
            list(LENGTH tests test_count)
            if(apart_count EQUAL test_count)
                # Every test of the suite runs apart: none is left for a process of its own.
                set(filter "")
            elseif(whole)
                list(JOIN apart ":" excluded)
                set(filter "${suite}.*${SUITE_FILTER}:${excluded}")
            else()
                list(REMOVE_ITEM tests ${apart})
                list(JOIN tests ":" filter)
            endif()
            if(NOT filter STREQUAL "")
                orv_add_ctest("${PREFIX}${suite}" "${filter}")
            endif()
        else()
            list(APPEND group_names "${suite}")
            if(whole)
                list(APPEND group_filters "${suite}.*")
            else()
                list(JOIN tests ":" filter)
                list(APPEND group_filters "${filter}")
            endif()
            list(LENGTH group_names waiting)
            if(NOT waiting LESS SUITES_PER_PROCESS)
                orv_flush_group()
            endif()
        endif()
    endif()
endmacro()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ][^ ]*)\\.( *#.*)?$")
        # A suite line; a type parameter comment may follow.
        orv_flush_suite()
        set(suite "${CMAKE_MATCH_1}")
        set(tests "")
    elseif(line MATCHES "^  ([^ ]+)")
        # A test line; a value parameter comment may follow.
        list(APPEND tests "${CMAKE_MATCH_1}")
    endif()
endforeach()
orv_flush_suite()
orv_flush_group()
file(WRITE "${OUTPUT}" "${script}")
