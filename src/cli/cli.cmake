# The script commands: the outbound commands and the configuration check without a screen.
zant_require("the script commands (src/cli)" zant_outbound_model)
add_library(zant_cli STATIC
  src/cli/script_commands.cpp
)
target_include_directories(zant_cli PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_cli PUBLIC zant_outbound_model zant_config zant_base)
target_link_libraries(zant PRIVATE zant_cli)
