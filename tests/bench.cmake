# The benchmark script needs pty tools that live beside the repository, not in it; without
# them it says so in a sentence instead of a Python traceback.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME bench.TermPaintSaysWhenThePtyToolsAreMissing
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/bench/term_paint.py --ptybench ${CMAKE_BINARY_DIR}/no-such-ptybench.py)
set_tests_properties(bench.TermPaintSaysWhenThePtyToolsAreMissing PROPERTIES
  PASS_REGULAR_EXPRESSION "no-such-ptybench.py is missing: the shared pty tools .* are not part of this repository")
