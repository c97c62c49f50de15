# libFuzzer target for the help file reader. Configure with clang:
#   CXX=clang++-14 cmake -S . -B build-fuzz -DZANT_FUZZ=ON
#   cmake --build build-fuzz --target fuzz_help_file fuzz_help_corpus
# The reader and the unpacker are compiled into the target itself so that they are
# instrumented; see fuzz/README-help.md.
add_executable(fuzz_help_file
  fuzz/help_file_fuzz.cpp
  src/help/help_file.cpp
  src/kit/packed_image.cpp
)
target_include_directories(fuzz_help_file PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_help_file PRIVATE -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(fuzz_help_file PRIVATE -fsanitize=fuzzer,address,undefined)

# help_show over the real window kit: a help file plus keys (see help_viewer_fuzz.cpp).
get_target_property(help_fuzz_kit_sources zant_kit SOURCES)
get_target_property(help_fuzz_base_sources zant_base SOURCES)
add_executable(fuzz_help_viewer
  fuzz/help_viewer_fuzz.cpp
  src/help/help_file.cpp
  src/help/help_viewer.cpp
  ${help_fuzz_kit_sources}
  ${help_fuzz_base_sources}
)
target_include_directories(fuzz_help_viewer PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(fuzz_help_viewer PRIVATE -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(fuzz_help_viewer PRIVATE -fsanitize=fuzzer,address,undefined)

# Seed corpus: the program's own help file and a few small ones from fuzz/help_seed.hls.
set(help_corpus ${CMAKE_BINARY_DIR}/fuzz/help_corpus)
add_custom_command(
  OUTPUT ${help_corpus}/zant.hlp ${help_corpus}/seed.hlp ${help_corpus}/one.hlp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${help_corpus}
  COMMAND hlpc ${CMAKE_SOURCE_DIR}/help/zant.hls ${help_corpus}/zant.hlp
  COMMAND hlpc ${CMAKE_SOURCE_DIR}/fuzz/help_seed.hls ${help_corpus}/seed.hlp
  COMMAND hlpc ${CMAKE_SOURCE_DIR}/fuzz/help_seed_one.hls ${help_corpus}/one.hlp
  DEPENDS hlpc ${CMAKE_SOURCE_DIR}/help/zant.hls ${CMAKE_SOURCE_DIR}/fuzz/help_seed.hls
          ${CMAKE_SOURCE_DIR}/fuzz/help_seed_one.hls
  COMMENT "Building the help fuzzer's seed corpus"
  VERBATIM)
# The viewer's seeds are the same files behind three keys: End, Ctrl-End, PgDn.
set(help_viewer_corpus ${CMAKE_BINARY_DIR}/fuzz/help_viewer_corpus)
add_custom_command(
  OUTPUT ${help_viewer_corpus}/zant.in ${help_viewer_corpus}/seed.in
  COMMAND ${CMAKE_COMMAND} -E make_directory ${help_viewer_corpus}
  COMMAND sh -c "printf '\\003\\000\\117\\000\\165\\000\\121' | cat - \"$1\" > \"$2\"" sh
          ${help_corpus}/zant.hlp ${help_viewer_corpus}/zant.in
  COMMAND sh -c "printf '\\003\\000\\117\\000\\165\\000\\121' | cat - \"$1\" > \"$2\"" sh
          ${help_corpus}/seed.hlp ${help_viewer_corpus}/seed.in
  DEPENDS ${help_corpus}/zant.hlp ${help_corpus}/seed.hlp
  COMMENT "Building the help viewer fuzzer's seed corpus"
  VERBATIM)
add_custom_target(fuzz_help_corpus DEPENDS ${help_corpus}/zant.hlp ${help_corpus}/seed.hlp ${help_corpus}/one.hlp
                                           ${help_viewer_corpus}/zant.in ${help_viewer_corpus}/seed.in)
