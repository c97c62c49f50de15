#pragma once
// Checked heap wrappers: a failed request never goes on. Each call names the calling
// module and a line number, used only in the one-line diagnostic.
#include <cstddef>
#include <functional>

namespace zant {

void* checked_alloc(const char* module, int line, std::size_t size);
void* checked_realloc(const char* module, int line, void* block, std::size_t size);
void checked_free(const char* module, int line, void* block);

// Memory ran out where no wrapper stood (a C++ allocation: a line, a table): the same
// one-line diagnostic as the wrappers' with the given module and line, after the
// terminal is given back, and exit status 1. Memory that runs out again on the way out
// still ends the program with the line.
[[noreturn]] void out_of_memory(const char* module, int line, std::size_t size);

// Makes a copy of text on the checked heap (size strlen + 1).
char* checked_strdup(const char* module, int line, const char* text);

// Ends the program with the null-pointer diagnostic when the guard area changed since the
// previous check (the first check, at start-up, only records it).
void null_pointer_check(const char* module, int line);

// Tests: a predicate that makes the wrappers fail a request of the given size.
void set_alloc_failure(std::function<bool(std::size_t)> fail);

}  // namespace zant
