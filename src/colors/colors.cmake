# The colour editor of the mailer's own screen.
zant_require("the colour editor (src/colors)" zant_app)
add_library(zant_colors STATIC src/colors/color_editor.cpp)
target_include_directories(zant_colors PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_colors PUBLIC zant_app zant_config zant_help zant_screen zant_base)
