# The layers by their #include lines (tests/layers/include_check.py has the table): every
# file of src/ includes only the layers below its own; the model libraries (zant_config and
# every zant_*_model) also print nothing. Checked on every build, where a fault fails the
# build, and as a test.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
get_property(zant_all_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
set(zant_model_files)
foreach(target ${zant_all_targets})
  if(target STREQUAL "zant_config" OR target MATCHES "^zant_.*_model$")
    get_target_property(target_sources ${target} SOURCES)
    foreach(source ${target_sources})
      list(APPEND zant_model_files ${CMAKE_SOURCE_DIR}/${source})
    endforeach()
  endif()
endforeach()
file(GLOB_RECURSE zant_all_source_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
set(zant_include_check
    ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layers/include_check.py ${CMAKE_SOURCE_DIR}/src
    --model ${zant_model_files})

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/include_check.stamp
  COMMAND ${zant_include_check}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/include_check.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/layers/include_check.py ${zant_all_source_files}
  COMMENT "Checking that every file includes only the layers below it"
  VERBATIM)
add_custom_target(zant_include_check ALL DEPENDS ${CMAKE_BINARY_DIR}/include_check.stamp)

add_test(NAME layers.EveryFileIncludesOnlyTheLayersBelowIt COMMAND ${zant_include_check})
add_test(NAME layers.IncludeCheckFindsEveryForbiddenInclude
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layers/include_check.py --self-test)
