# Menus, the program's item painter and the field editor, over the screen kit core.
add_library(zant_menu STATIC
  src/screen/field_editor.cpp
  src/screen/item_painter.cpp
  src/screen/menu.cpp
)
target_include_directories(zant_menu PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_menu PUBLIC zant_screen)

# Benchmark: a menu's build and per-key cost against the rows it holds.
add_executable(zant_menu_bench bench/menu_bench.cpp)
target_link_libraries(zant_menu_bench PRIVATE zant_menu zant_screen)
