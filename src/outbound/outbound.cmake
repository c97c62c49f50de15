# Outbound maintenance: the model (naming, scan, lines; no screen code) and the screens.
add_library(zant_outbound_model STATIC
  src/outbound/model/actions.cpp
  src/outbound/model/config_view.cpp
  src/outbound/model/naming.cpp
  src/outbound/model/scan.cpp
  src/outbound/model/zones.cpp
)
zant_export_headers(zant_outbound_model outbound/model src/)
target_link_libraries(zant_outbound_model PUBLIC zant_config zant_base)

zant_require("the outbound screens (src/outbound)" zant_dialog)
add_library(zant_outbound STATIC
  src/outbound/screens/outbound_screen.cpp
  src/outbound/screens/viewer.cpp
)
zant_export_headers(zant_outbound outbound/screens src/)
target_link_libraries(zant_outbound PUBLIC zant_outbound_model zant_dialog zant_kit zant_help)
target_link_libraries(zant PRIVATE zant_outbound)

# Benchmark: entering the list and rebuilding it, against the files the outbound holds.
add_executable(zant_outbound_bench bench/outbound_bench.cpp)
target_link_libraries(zant_outbound_bench PRIVATE zant_outbound)
