# Start-up, the main menu and the message window, and zant itself.
zant_require("zant (src/app)" zant_menu zant_help zant_config zant_term)
add_library(zant_app STATIC
  src/app/main_menu.cpp
  src/app/message.cpp
  src/app/startup.cpp
)
target_include_directories(zant_app PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_app PUBLIC zant_config zant_base zant_menu zant_help zant_screen)

add_executable(zant src/main.cpp)
# The data directory as a path from the program's directory, for a relocated install.
file(RELATIVE_PATH ZANT_DATADIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${ZANT_DATADIR})
target_compile_definitions(zant PRIVATE ZANT_DATADIR="${ZANT_DATADIR}"
                                        ZANT_DATADIR_FROM_BINDIR="${ZANT_DATADIR_FROM_BINDIR}")
target_link_libraries(zant PRIVATE zant_app zant_config zant_term zant_screen)
# The C++ runtime linked in: the shared libstdc++ maps and touches about 1 MB at every start
# and its relocations cost start-up time; only the parts zant uses come along this way.
# Sanitizer builds keep the shared runtime their interceptors expect.
if(NOT ZANT_SANITIZE)
  target_link_options(zant PRIVATE -static-libstdc++ -static-libgcc)
endif()
install(TARGETS zant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
