# Run at build time on a test executable: lists its tests and writes one ctest test per suite, so a
# process starts once for a suite instead of once for every test.
# Inputs: EXECUTABLE, OUTPUT, PREFIX, SUITE_FILTER (a gtest filter choosing the tests), FOLDER (where
# the tests run), ENVIRONMENT (settings joined by "|"), ALONE (long tests, "Suite.Test" joined by "|":
# each runs as a ctest test of its own, so that they run side by side, and its suite runs without it).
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
set(suite "")
set(tests "")
macro(orv_flush_suite)
    if(NOT suite STREQUAL "")
        list(TRANSFORM tests PREPEND "${suite}.")
        set(apart "")
        foreach(test IN LISTS tests)
            if(test IN_LIST ALONE)
                list(APPEND apart "${test}")
                orv_add_ctest("${PREFIX}${test}" "${test}")
            endif()
        endforeach()
        if(whole)
            list(JOIN apart ":" excluded)
            if(NOT excluded STREQUAL "")
                set(excluded ":${excluded}")
            endif()
            set(filter "${suite}.*${SUITE_FILTER}${excluded}")
        else()
            if(apart)
                list(REMOVE_ITEM tests ${apart})
            endif()
            list(JOIN tests ":" filter)
        endif()
        if(NOT filter STREQUAL "")
            orv_add_ctest("${PREFIX}${suite}" "${filter}")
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
file(WRITE "${OUTPUT}" "${script}")
