if(NOT TARGET zant_app)
  return()
endif()
add_executable(app_tests
  tests/app/heap_test.cpp
  tests/app/message_test.cpp
  tests/app/main_menu_test.cpp
  tests/app/startup_test.cpp
)
target_include_directories(app_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(app_tests PRIVATE zant_app GTest::gtest_main)
gtest_discover_tests(app_tests DISCOVERY_TIMEOUT 60)

