# The event editor: the event file model (no screen code) and the event screen.
add_library(zant_events_model STATIC
  src/events/model/event_file.cpp
)
zant_export_headers(zant_events_model events/model src/)
target_link_libraries(zant_events_model PUBLIC zant_base)

zant_require("the event screen (src/events)" zant_dialog zant_kit zant_help)
add_library(zant_events STATIC
  src/events/screens/event_screen.cpp
)
zant_export_headers(zant_events events/screens src/)
target_link_libraries(zant_events PUBLIC zant_events_model zant_dialog zant_kit zant_help)
target_link_libraries(zant PRIVATE zant_events)
