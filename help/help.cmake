# The help compiler and the help file it builds from help/zant.hls.
add_library(zant_help_compiler STATIC help/help_source.cpp)
target_include_directories(zant_help_compiler PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_help_compiler PUBLIC zant_help zant_screen)

add_executable(hlpc help/hlpc.cpp)
target_link_libraries(hlpc PRIVATE zant_help_compiler)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/ZANT.HLP
  COMMAND hlpc ${CMAKE_SOURCE_DIR}/help/zant.hls ${CMAKE_BINARY_DIR}/ZANT.HLP
  DEPENDS hlpc ${CMAKE_SOURCE_DIR}/help/zant.hls
  COMMENT "Compiling the help file ZANT.HLP"
  VERBATIM)
add_custom_target(zant_help_file ALL DEPENDS ${CMAKE_BINARY_DIR}/ZANT.HLP)

# An installed zant finds the help file in its data directory.
install(FILES ${CMAKE_BINARY_DIR}/ZANT.HLP DESTINATION ${ZANT_DATADIR})
