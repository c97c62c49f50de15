zant_require("the app tests" zant_app)
add_executable(app_tests
  tests/base/heap_test.cpp
  tests/dialog/message_test.cpp
  tests/app/main_menu_test.cpp
  tests/app/startup_test.cpp
  tests/app/startup_config_test.cpp
)
target_include_directories(app_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(app_tests PRIVATE zant_app GTest::gtest_main)
gtest_discover_tests(app_tests DISCOVERY_TIMEOUT 60)


find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME e2e/main-menu
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/app_main_menu_e2e.py
          $<TARGET_FILE:zant> ${CMAKE_SOURCE_DIR}/demo ${CMAKE_BINARY_DIR}/ZANT.HLP)
set_tests_properties(e2e/main-menu PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)

# The outputs of a key script run given without --keys: a mistake on the command line.
add_test(NAME app.OutputOptionsNeedKeys
  COMMAND sh -c "out=$(\"$0\" --screen-out unused.txt 2>&1); status=$?; [ $status -eq 2 ] && printf '%s' \"$out\" | grep -q 'zant: --screen-out needs --keys FILE' && [ ! -e unused.txt ]"
          $<TARGET_FILE:zant>)
