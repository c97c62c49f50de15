# The script commands: the outbound commands and the configuration check without a screen.
zant_require("the script commands (src/cli)" zant_outbound_model)
add_library(zant_cli STATIC
  src/cli/script_commands.cpp
)
zant_export_headers(zant_cli cli src/)
target_link_libraries(zant_cli PUBLIC zant_outbound_model zant_config zant_base)
target_link_libraries(zant PRIVATE zant_cli)
