# The screen kit core: cells, windows, keys, text, the scripted backend.
add_library(zant_screen STATIC
  src/screen/backend.cpp
  src/screen/keys.cpp
  src/screen/packed_image.cpp
  src/screen/screen.cpp
  src/screen/script_backend.cpp
  src/screen/window.cpp
)
target_include_directories(zant_screen PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_screen PUBLIC zant_base)
