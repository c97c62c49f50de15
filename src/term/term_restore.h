#pragma once
// The terminal's state shared with the signal handlers: the user's terminal modes, the
// bytes that give the screen back (prepared in advance, so a handler only calls write(2)
// and tcsetattr(3)), and the job-control and resize signals, which only set flags and
// wake the key wait.
#include <cstddef>
#include <string>
#include <string_view>

namespace zant {

constexpr int TTY_IN = 0;
constexpr int TTY_OUT = 1;

// Writes everything, waiting out EINTR and a full non-blocking terminal. Async-signal-safe.
void write_all(int fd, const char* data, std::size_t length);

// The bytes that give the screen back (leave the line-drawing set, plain colours, the
// cursor shown, the keypad reset, the main screen or a cleared one). Kept in two buffers,
// so a signal that comes while they are replaced finds the old or the new ones whole.
// Longer ones are cut at RESTORE_BYTES_MAX.
constexpr std::size_t RESTORE_BYTES_MAX = 1024;
void set_restore_bytes(std::string_view bytes);
// The cursor style reset, sent only after note_cursor_shape_changed.
void set_restore_shape(std::string_view bytes);
void note_cursor_shape_changed();

// Raw mode (every key as its bytes, Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q included; no output
// processing). The user's modes are saved the first time, and kept across a stop from
// outside, when the terminal is still raw.
void take_terminal_modes();
bool terminal_taken();
// Gives the terminal back: the restore bytes, the user's modes. Async-signal-safe and
// idempotent (only the first call after take_terminal_modes does anything).
void release_terminal();

// SIGWINCH, SIGCONT and SIGTSTP (a stop from outside gives the terminal back first). Their
// handlers set flags and write to a pipe, whose read end the key wait polls.
bool install_job_signal_handlers(std::string* error);
void remove_job_signal_handlers();
int wakeup_fd();
void drain_wakeup();
// True once after the terminal was resized, or the program continued after a stop.
bool take_resize_flag();
bool take_continue_flag();

}  // namespace zant
