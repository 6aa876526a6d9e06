# SPDX-License-Identifier: MIT
# CTest labels for the GoogleTest cases, so `ctest -L unit` runs only the quick in-process
# tests and `ctest -L economy` one room's. Every case gets two labels:
#   - its room: the first folder under tests/ of the file that defines it (app, economy, ...);
#   - its kind, from the file (first match of HOOPDROP_TEST_KINDS wins, else `unit`):
#       window  needs an OpenGL context (a window, or the offscreen driver);
#       crash   kills or crashes processes on purpose and checks what survives;
#       slow    runs the game binary as a process, or simulates long stretches of play;
#       unit    in-process, no GL, quick.
# Cases are grouped by the suites each file declares (TEST, TEST_F, TEST_P) and registered
# with one gtest_discover_tests call per group; a last call takes whatever no group named, so
# no case is ever dropped (those are labelled `unlabelled`, and the test below fails on them).
include(GoogleTest)

set(HOOPDROP_TEST_KINDS
    "window|^platform/window/|^platform/render/render_test|^app/window_session_test"
    "crash|crash_test|durability_test"
    "slow|^app/|^gameplay/fidelity_test")

function(hoopdrop_discover_labelled_tests target)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/tests"
       "${CMAKE_SOURCE_DIR}/tests/*.cpp")
  list(SORT files)
  set(groups "")
  set(all_suites "")
  foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" room "${file}")
    if(room STREQUAL file)
      set(room "tests")
    endif()
    set(kind "unit")
    foreach(rule IN LISTS HOOPDROP_TEST_KINDS)
      string(REPLACE "|" ";" parts "${rule}")
      list(POP_FRONT parts rule_kind)
      foreach(pattern IN LISTS parts)
        if(kind STREQUAL "unit" AND file MATCHES "${pattern}")
          set(kind "${rule_kind}")
        endif()
      endforeach()
    endforeach()
    file(READ "${CMAKE_SOURCE_DIR}/tests/${file}" text)
    string(REGEX MATCHALL "\n(TEST|TEST_F|TEST_P)\\([ \t\r\n]*[A-Za-z0-9_]+" found "${text}")
    set(group "${room}_${kind}")
    foreach(match IN LISTS found)
      string(REGEX REPLACE ".*\\([ \t\r\n]*" "" suite "${match}")
      if(suite IN_LIST all_suites)
        continue()
      endif()
      list(APPEND all_suites "${suite}")
      if(NOT group IN_LIST groups)
        list(APPEND groups "${group}")
        set(labels_${group} "${room};${kind}")
      endif()
      # Parameterised suites run as Prefix/Suite.Case/Param.
      list(APPEND filter_${group} "${suite}.*" "*/${suite}.*")
    endforeach()
  endforeach()

  # The labels are set from a file CTest reads after the discovered cases: a list cannot pass
  # through gtest_discover_tests's PROPERTIES intact.
  foreach(group IN LISTS groups)
    list(JOIN filter_${group} ":" filter)
    gtest_discover_tests(${target} TEST_FILTER "${filter}" DISCOVERY_TIMEOUT 120
                         NO_PRETTY_VALUES TEST_LIST hoopdrop_cases_${group}
                         PROPERTIES TIMEOUT 300)
    set(label_file "${CMAKE_BINARY_DIR}/test_labels/${group}.cmake")
    file(WRITE "${label_file}"
         "if(hoopdrop_cases_${group})\n"
         "  set_tests_properties(\${hoopdrop_cases_${group}} PROPERTIES LABELS \"${labels_${group}}\")\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_file}")
  endforeach()
  set(negative "")
  foreach(suite IN LISTS all_suites)
    list(APPEND negative "${suite}.*" "*/${suite}.*")
  endforeach()
  list(JOIN negative ":" negative)
  gtest_discover_tests(${target} TEST_FILTER "*-${negative}" DISCOVERY_TIMEOUT 120
                       NO_PRETTY_VALUES PROPERTIES TIMEOUT 300 LABELS "unlabelled")
  # Every case has a room and a kind: a case only the catch-all found is a naming the scan
  # above does not understand (a macro, a typed test), to be taught here.
  add_test(NAME TestLabels.EveryCaseHasARoomAndAKind
           COMMAND ${CMAKE_CTEST_COMMAND} -N -L unlabelled --test-dir "${CMAKE_BINARY_DIR}")
  set_tests_properties(TestLabels.EveryCaseHasARoomAndAKind PROPERTIES LABELS "unit"
                       FAIL_REGULAR_EXPRESSION "Test +#")
endfunction()
