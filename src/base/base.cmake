# The base layer every room uses: checked allocation, clean_text, the exit hooks, the disk
# seam, the code page table and the key codes. It includes nothing above it.
add_library(zant_base STATIC
  src/base/clock.cpp
  src/base/codepage.cpp
  src/base/cp437.cpp
  src/base/disk.cpp
  src/base/exit.cpp
  src/base/heap.cpp
  src/base/line_reader.cpp
  src/base/locale_text.cpp
  src/base/null_guard.cpp
  src/base/path.cpp
  src/base/save_file.cpp
  src/base/text.cpp
)
zant_export_headers(zant_base base src/)
