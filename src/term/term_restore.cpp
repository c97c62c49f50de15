/*
 * Keeps the terminal's state in plain globals, so that the main loop and the signal handlers can
 * both give the terminal back. The restore bytes have to be set before take_terminal_modes raises
 * g_taken; release_terminal lowers it, sends them and then puts the saved modes back. The resize
 * and continue handlers raise a flag and write a byte to a pipe. The main loop polls wakeup_fd,
 * empties it with drain_wakeup and collects the flags with the take_ calls.
 */
#include "term/term_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace zant {
namespace {

char g_restore_bytes[2][RESTORE_BYTES_MAX];
std::size_t g_restore_length[2] = {0, 0};
std::atomic<int> g_restore_current{0};
char g_restore_shape[64];
std::size_t g_restore_shape_length = 0;
volatile std::sig_atomic_t g_shape_changed = 0;
struct termios g_saved_termios;
volatile std::sig_atomic_t g_taken = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;
int g_wake_pipe[2] = {-1, -1};

constexpr int JOB_SIGNALS[] = {SIGWINCH, SIGCONT, SIGTSTP};
struct sigaction g_old_actions[NSIG];
bool g_job_handlers = false;

void wake_main_loop() {
  if (g_wake_pipe[1] >= 0) {
    const int saved = errno;
    const char c = 0;
    // A full pipe makes this write fail, and nothing is lost: the bytes already in it wake the
    // poll just as well.
    [[maybe_unused]] ssize_t n = ::write(g_wake_pipe[1], &c, 1);
    errno = saved;
  }
}

void on_resize_signal(int) {
  g_resized = 1;
  wake_main_loop();
}

void on_continue_signal(int) {
  g_continued = 1;
  wake_main_loop();
}

void on_stop_signal(int) {
  const int saved = errno;
  // Read first, because release_terminal lowers g_taken.
  const bool was_taken = g_taken != 0;
  release_terminal();
  ::raise(SIGSTOP);
  if (was_taken) g_continued = 1;  // take the terminal again once running
  wake_main_loop();
  errno = saved;
}

void install_handler(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, &g_old_actions[sig]);
}

}  // namespace

void write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        struct pollfd p = {fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;
    }
    // A write may take only part: of 10 bytes with 4 taken, the loop goes on with the 6 left.
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void set_restore_bytes(std::string_view bytes) {
  // The buffer not in use is filled first and then made current: with 0 current, the bytes go into
  // buffer 1, and a handler that runs before the store still sends buffer 0.
  const int next = 1 - g_restore_current.load();
  const std::size_t n = std::min(bytes.size(), RESTORE_BYTES_MAX);
  std::memcpy(g_restore_bytes[next], bytes.data(), n);
  g_restore_length[next] = n;
  g_restore_current.store(next);
}

void set_restore_shape(std::string_view bytes) {
  g_restore_shape_length = std::min(bytes.size(), sizeof g_restore_shape);
  std::memcpy(g_restore_shape, bytes.data(), g_restore_shape_length);
}

void note_cursor_shape_changed() { g_shape_changed = 1; }

void take_terminal_modes() {
  struct termios saved;
  // While the terminal is taken, tcgetattr would return the raw modes, and saving those would lose
  // the user's.
  if (!g_taken && ::tcgetattr(TTY_IN, &saved) == 0) g_saved_termios = saved;
  struct termios raw = g_saved_termios;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read returns as soon as one byte is there, with no timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // The flag and the modes change together, so a signal never finds raw mode untaken.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  ::tcsetattr(TTY_IN, TCSAFLUSH, &raw);
  g_taken = 1;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool terminal_taken() { return g_taken != 0; }

void release_terminal() {
  // Signals wait until the terminal is back: a signal that ends the program while this
  // runs (from the code, or from the stop handler) would find it half given back and,
  // the flag already down, leave it so.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  if (g_taken) {
    // Lowered before the writing, so that a later call finds nothing to do.
    g_taken = 0;
    if (g_shape_changed) write_all(TTY_OUT, g_restore_shape, g_restore_shape_length);
    const int current = g_restore_current.load();
    write_all(TTY_OUT, g_restore_bytes[current], g_restore_length[current]);
    ::tcsetattr(TTY_IN, TCSAFLUSH, &g_saved_termios);
  }
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool install_job_signal_handlers(std::string* error) {
  if (g_job_handlers) return true;
  if (::pipe(g_wake_pipe) != 0) {
    if (error) *error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  // Non-blocking at the write end so a handler cannot hang on a full pipe, and at the read end so
  // drain_wakeup stops once the pipe is empty.
  for (int fd : g_wake_pipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  install_handler(SIGWINCH, on_resize_signal, SA_RESTART);
  install_handler(SIGCONT, on_continue_signal, SA_RESTART);
  install_handler(SIGTSTP, on_stop_signal, SA_RESTART);
  g_job_handlers = true;
  return true;
}

void remove_job_signal_handlers() {
  if (!g_job_handlers) return;
  // The old handlers return before the pipe closes, or a late signal could write to a descriptor
  // number already reused.
  for (int sig : JOB_SIGNALS) ::sigaction(sig, &g_old_actions[sig], nullptr);
  for (int& fd : g_wake_pipe) {
    ::close(fd);
    fd = -1;
  }
  g_job_handlers = false;
}

int wakeup_fd() { return g_wake_pipe[0]; }

void drain_wakeup() {
  char drain[64];
  while (g_wake_pipe[0] >= 0 && ::read(g_wake_pipe[0], drain, sizeof drain) > 0) {
  }
}

bool take_resize_flag() {
  if (!g_resized) return false;
  // Cleared before the caller acts, so a resize during the redraw raises it again; several before
  // this call count as one.
  g_resized = 0;
  return true;
}

bool take_continue_flag() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

}  // namespace zant
