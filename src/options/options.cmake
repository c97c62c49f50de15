# The options editor: options menu, group forms, value editors, pickers.
zant_require("the options editor (src/options)" zant_dialog)
add_library(zant_options STATIC
  src/options/edit_tools.cpp
  src/options/group_form.cpp
  src/options/list_editor.cpp
  src/options/number_choice.cpp
  src/options/options_menu.cpp
  src/options/path_picker.cpp
  src/options/pickers.cpp
)
zant_export_headers(zant_options options src/)
target_link_libraries(zant_options PUBLIC zant_colors zant_dialog zant_config zant_kit zant_help zant_base)
target_link_libraries(zant PRIVATE zant_options)
