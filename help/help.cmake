# The help compiler and the help file it builds. Every help/*.hls is a source of ZANT.HLP:
# help/zant.hls holds the screens' topics, help/keywords.hls the configuration keywords'.
# A new source file needs a re-run of the configure step.
add_library(zant_help_compiler STATIC help/help_source.cpp)
zant_export_headers(zant_help_compiler help)
target_link_libraries(zant_help_compiler PUBLIC zant_base)
target_link_libraries(zant_help_compiler PUBLIC zant_help zant_kit)

add_executable(hlpc help/hlpc.cpp)
target_link_libraries(hlpc PRIVATE zant_help_compiler)

file(GLOB ZANT_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*.hls)
list(SORT ZANT_HELP_SOURCES)
# zant.hls first, so the main menu's topic leads the index.
list(REMOVE_ITEM ZANT_HELP_SOURCES ${CMAKE_SOURCE_DIR}/help/zant.hls)
list(PREPEND ZANT_HELP_SOURCES ${CMAKE_SOURCE_DIR}/help/zant.hls)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/ZANT.HLP
  COMMAND hlpc ${ZANT_HELP_SOURCES} ${CMAKE_BINARY_DIR}/ZANT.HLP
  DEPENDS hlpc ${ZANT_HELP_SOURCES}
  COMMENT "Compiling the help file ZANT.HLP"
  VERBATIM)
add_custom_target(zant_help_file ALL DEPENDS ${CMAKE_BINARY_DIR}/ZANT.HLP)

# An installed zant finds the help file in its data directory (named relative to the
# prefix, so `cmake --install --prefix` places it beside that prefix's bin).
install(FILES ${CMAKE_BINARY_DIR}/ZANT.HLP DESTINATION ${CMAKE_INSTALL_DATADIR}/zant)
