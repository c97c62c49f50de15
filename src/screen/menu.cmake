# Menus, the program's item painter and the field editor, over the screen kit core.
add_library(zant_menu STATIC
  src/screen/field_editor.cpp
  src/screen/item_painter.cpp
  src/screen/menu.cpp
)
target_include_directories(zant_menu PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_menu PUBLIC zant_screen)
