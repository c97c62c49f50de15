# libFuzzer targets for the event file model, the outbound names and list lines, and the
# FidoNet address parser (see fuzz/README-model.md). Each model's own sources are compiled
# into its target, so libFuzzer sees their coverage.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "the model fuzz targets need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  return()
endif()
foreach(target event_file_fuzz outbound_naming_fuzz fido_address_fuzz)
  set(sources fuzz/${target}.cpp)
  if(target STREQUAL "event_file_fuzz")
    list(APPEND sources src/events/model/event_file.cpp)
  elseif(target STREQUAL "fido_address_fuzz")
    list(APPEND sources src/outbound/model/naming.cpp src/outbound/model/zones.cpp src/outbound/model/scan.cpp)
  else()
    list(APPEND sources src/outbound/model/naming.cpp)
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE -g -O1 -fsanitize=fuzzer,address,undefined
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE zant_base)
endforeach()
