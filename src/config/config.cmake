# The configuration store: keyword table, reader, writer. Model code: it never draws.
add_library(zant_config STATIC
  src/config/config_file.cpp
  src/config/keywords.cpp
  src/config/reader.cpp
  src/config/writer.cpp
)
target_include_directories(zant_config PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_config PUBLIC zant_base)
