# The configuration store: keyword table, reader, writer. Model code: it never draws.
add_library(zant_config STATIC
  src/config/disk.cpp
  src/config/keywords.cpp
  src/config/reader.cpp
  src/config/writer.cpp
)
target_include_directories(zant_config PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(zant_config PUBLIC zant_heap zant_screen)
