# The event editor: the event file model (no screen code) and the event screen.
add_library(zant_events_model STATIC
  src/events/model/event_file.cpp
)
target_include_directories(zant_events_model PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_events_model PUBLIC zant_base)

zant_require("the event screen (src/events)" zant_dialog zant_kit zant_help)
add_library(zant_events STATIC
  src/events/screens/event_screen.cpp
)
target_include_directories(zant_events PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zant_events PUBLIC zant_events_model zant_dialog zant_kit zant_help)
target_link_libraries(zant PRIVATE zant_events)
