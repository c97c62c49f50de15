# The colour editor of the mailer's own screen.
zant_require("the colour editor (src/colors)" zant_dialog)
add_library(zant_colors STATIC src/colors/color_editor.cpp)
zant_export_headers(zant_colors colors src/)
target_link_libraries(zant_colors PUBLIC zant_dialog zant_config zant_help zant_kit zant_base)
