# The screen kit: cells, windows, keys, menus, the program's item painter, the field editor
# and the scripted backend. Knows nothing of the mailer or of the terminal.
add_library(zant_kit STATIC
  src/kit/backend.cpp
  src/kit/field_editor.cpp
  src/kit/item_painter.cpp
  src/kit/keys.cpp
  src/kit/menu.cpp
  src/kit/packed_image.cpp
  src/kit/screen.cpp
  src/kit/script_backend.cpp
  src/kit/window.cpp
)
zant_export_headers(zant_kit kit src/)
target_link_libraries(zant_kit PUBLIC zant_base)

# Benchmark: a menu's build and per-key cost against the rows it holds.
add_executable(zant_menu_bench bench/menu_bench.cpp)
target_link_libraries(zant_menu_bench PRIVATE zant_kit)
