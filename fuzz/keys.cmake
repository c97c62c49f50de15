# libFuzzer target for the terminal key decoder (see fuzz/README-keys.md).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Asked for with ZANT_FUZZ, so a compiler that cannot build it stops the configure step.
  message(FATAL_ERROR "key_decoder_fuzz needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
# The decoder's own sources are compiled into the target, so libFuzzer sees their coverage.
add_executable(key_decoder_fuzz fuzz/key_decoder_fuzz.cpp src/term/term_input.cpp)
target_include_directories(key_decoder_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(key_decoder_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
target_link_options(key_decoder_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(key_decoder_fuzz PRIVATE zant_kit)
