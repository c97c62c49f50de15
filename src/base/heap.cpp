/*
 * Wraps the C heap so that a request that fails ends the program with one diagnostic line instead
 * of returning null. The wrappers hand their failures to die, which leaves through program_exit
 * and its hooks; a test predicate can force the allocating ones to fail.
 */
#include "base/heap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>
#include <string>

#include "base/exit.h"
#include "base/null_guard.h"

namespace zant {
namespace {

std::function<bool(std::size_t)>& failure_predicate() {
  static std::function<bool(std::size_t)> fail;
  return fail;
}

bool should_fail(std::size_t size) {
  const auto& fail = failure_predicate();
  // An empty predicate means no forced failure; calling it would throw.
  return fail && fail(size);
}

[[noreturn]] void die(const char* format, const char* module, int line, unsigned long value) {
  char text[512];
  std::snprintf(text, sizeof text, format, module, line, value);
  // The way out may itself need memory; should that run out too, the line still comes.
  static bool ending = false;
  // Hooks run by program_exit may come back here through the wrappers. The second entry does not
  // return to program_exit: it reports straight from the stack buffer with write and ends the
  // process.
  if (ending) {
    release_for_signal();
    static_cast<void>(::write(2, text, std::strlen(text)));
    _exit(1);
  }
  ending = true;
  program_exit(1, text);
}

}  // namespace

void set_alloc_failure(std::function<bool(std::size_t)> fail) { failure_predicate() = std::move(fail); }

void* checked_alloc(const char* module, int line, std::size_t size) {
  // malloc(0) may return null legitimately; a zero-byte text still needs a block.
  void* block = should_fail(size) ? nullptr : std::malloc(size ? size : 1);
  if (!block) die("file %s - line %d: malloc error for %lu bytes\n", module, line, size);
  return block;
}

void* checked_realloc(const char* module, int line, void* block, std::size_t size) {
  // realloc with size 0 may free the block and return null, which would pass for a failure, so one
  // byte is requested instead.
  void* moved = should_fail(size) ? nullptr : std::realloc(block, size ? size : 1);
  if (!moved) die("file %s - line %d:  realloc error for %lu bytes\n", module, line, size);
  return moved;
}

void checked_free(const char* module, int line, void* block) {
  // Unlike with free, null is an error here: callers must not release a pointer they have already
  // cleared.
  if (!block) die("file %s - line %d:   free error for address %lx\n", module, line, 0);
  std::free(block);
}

void out_of_memory(const char* module, int line, std::size_t size) {
  die("file %s - line %d: malloc error for %lu bytes\n", module, line, size);
}

void null_pointer_check(const char* module, int line) {
  if (!null_check()) return;
  char text[512];
  std::snprintf(text, sizeof text, "Null pointer assignment detected in <%s:%d>\n", module, line);
  program_exit(1, text);
}

char* checked_strdup(const char* module, int line, const char* text) {
  const std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(checked_alloc(module, line, n));
  std::memcpy(copy, text, n);
  return copy;
}

}  // namespace zant
