# The help service: the help file reader (no windows) and the viewer over the window kit.
add_library(zant_help STATIC
  src/help/help_file.cpp
  src/help/help_viewer.cpp
)
zant_export_headers(zant_help help src/)
target_link_libraries(zant_help PUBLIC zant_kit)
