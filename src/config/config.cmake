# The configuration store: keyword table, reader, writer. Model code: it never draws.
add_library(zant_config STATIC
  src/config/config_file.cpp
  src/config/keywords.cpp
  src/config/reader.cpp
  src/config/writer.cpp
)
zant_export_headers(zant_config config src/)
target_link_libraries(zant_config PUBLIC zant_base)
