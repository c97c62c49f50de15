# The Debian package and `cmake --install --prefix`, each into a scratch folder, and the
# installed zant run from there.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(kind deb prefix)
  add_test(NAME packaging.${kind}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.py ${kind}
            ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/demo)
endforeach()
