# What every screen shares: the message windows (ask, the outbound's message prompt), the
# desktop and its title and status lines, show_help, the program's window colours.
add_library(zant_dialog STATIC
  src/dialog/colors.cpp
  src/dialog/desktop.cpp
  src/dialog/edit_line.cpp
  src/dialog/help.cpp
  src/dialog/message.cpp
  src/dialog/menu_loop.cpp
  src/dialog/message_prompt.cpp
)
zant_export_headers(zant_dialog dialog src/)
target_link_libraries(zant_dialog PUBLIC zant_help zant_kit zant_base)
