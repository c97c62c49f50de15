# Start-up, the main menu and the message window, and zant itself.
zant_require("zant (src/app)" zant_kit zant_help zant_dialog zant_config zant_term)
add_library(zant_app STATIC
  src/app/main_menu.cpp
  src/app/startup.cpp
)
zant_export_headers(zant_app app src/)
target_link_libraries(zant_app PUBLIC zant_cli zant_dialog zant_config zant_base zant_kit zant_help)

add_executable(zant src/main.cpp)
# The data directory as a path from the program's directory, for a relocated install.
file(RELATIVE_PATH ZANT_DATADIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${ZANT_DATADIR})
target_compile_definitions(zant PRIVATE ZANT_DATADIR="${ZANT_DATADIR}"
                                        ZANT_DATADIR_FROM_BINDIR="${ZANT_DATADIR_FROM_BINDIR}")
target_link_libraries(zant PRIVATE zant_app zant_config zant_term zant_kit)
# zant is linked statically (as a position-independent executable, so its addresses are
# still random): the shared libraries map and touch about 1 MB more at every start (libc
# 1.3 MB resident, libstdc++ 1 MB, libtinfo 0.2 MB, where zant uses a small part of each) and
# their relocations cost start-up time. zant calls nothing of the C library that needs its
# shared modules (no user or host look-ups, no iconv). Without a static C library, only the
# C++ runtime is linked in. Sanitizer and fuzzing builds keep the shared runtime their
# interceptors expect.
if(NOT ZANT_SANITIZE AND NOT ZANT_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  set(CMAKE_REQUIRED_LIBRARIES tinfo)
  check_cxx_source_compiles([[
#include <string>
extern "C" int setupterm(const char*, int, int*);
int main(int argc, char**) { std::string s(static_cast<std::size_t>(argc), 'x');
  return argc > 5 ? setupterm(nullptr, 1, nullptr) : static_cast<int>(s.size()); }
]] ZANT_CAN_LINK_STATIC)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_LIBRARIES)
  if(ZANT_CAN_LINK_STATIC)
    target_link_options(zant PRIVATE -static-pie)
  else()
    target_link_options(zant PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endif()
install(TARGETS zant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
