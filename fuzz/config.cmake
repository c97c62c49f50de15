# libFuzzer target for the configuration reader and writer (see fuzz/README-config.md).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Asked for with ZANT_FUZZ, so a compiler that cannot build it stops the configure step.
  message(FATAL_ERROR "config_fuzz needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
# The store's own sources are compiled into the target, so libFuzzer sees their coverage.
get_target_property(config_fuzz_sources zant_config SOURCES)
add_executable(config_fuzz fuzz/config_fuzz.cpp ${config_fuzz_sources})
target_include_directories(config_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(config_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
target_link_options(config_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(config_fuzz PRIVATE zant_base)
