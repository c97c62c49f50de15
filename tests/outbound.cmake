zant_require("the outbound tests" zant_outbound_model)
# The outbound model: naming, scan, lines (real temporary directories and the memory disk).
add_executable(zant_outbound_model_tests
  tests/outbound/actions_test.cpp
  tests/outbound/naming_test.cpp
  tests/outbound/zones_test.cpp
)
target_include_directories(zant_outbound_model_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zant_outbound_model_tests PRIVATE zant_outbound_model GTest::gtest_main)
gtest_discover_tests(zant_outbound_model_tests)

zant_require("the outbound tests" zant_outbound)
# The list screen, its message window and the viewer, on the memory disk.
add_executable(zant_outbound_tests
  tests/outbound/screen_test.cpp
)
target_include_directories(zant_outbound_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zant_outbound_tests PRIVATE zant_outbound zant_app GTest::gtest_main)
gtest_discover_tests(zant_outbound_tests)

if(TARGET zant)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME e2e/outbound-list
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/outbound_e2e.py
            $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/demo ${CMAKE_BINARY_DIR}/ZANT.HLP)
  set_tests_properties(e2e/outbound-list PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
endif()

if(TARGET zant)
  add_test(NAME e2e/outbound-actions
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/outbound_actions_e2e.py
            $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/demo ${CMAKE_BINARY_DIR}/ZANT.HLP)
  set_tests_properties(e2e/outbound-actions PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
endif()

if(TARGET zant)
  add_test(NAME e2e/outbound-points-and-zones
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/outbound_zones_e2e.py
            $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/demo ${CMAKE_BINARY_DIR}/ZANT.HLP)
  set_tests_properties(e2e/outbound-points-and-zones PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
endif()
