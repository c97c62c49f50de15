# Checked heap wrappers: their own small library so the configuration store can use them.
add_library(zant_heap STATIC src/app/heap.cpp)
target_include_directories(zant_heap PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(zant_heap PUBLIC zant_screen)
