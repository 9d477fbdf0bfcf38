// Drawing the menu with ncurses and reading its keys; a short key timeout lets a signal end it.
#include "platform/realtime/sound_setup_dialog.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace demo3 {
namespace {

constexpr int kEscapeKey = 27;
constexpr int kKeyPollMs = 100;

std::string terminfo_string(const char* capability) {
  char* value = tigetstr(capability);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Holds the terminal in curses mode for its lifetime; endwin on every way out.
class CursesScreen {
 public:
  explicit CursesScreen(TerminalGuard& terminal) : terminal_(terminal) {
    std::setlocale(LC_CTYPE, "");
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) return;
    set_term(screen_);
    terminal_.set_leave_sequence(terminfo_string("sgr0") + terminfo_string("cnorm") +
                                 terminfo_string("rmkx") + terminfo_string("rmcup"));
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(50);
    timeout(kKeyPollMs);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;
  ~CursesScreen() {
    if (screen_ == nullptr) return;
    endwin();
    delscreen(screen_);
    terminal_.clear_leave_sequence();
  }
  bool ok() const { return screen_ != nullptr; }

 private:
  TerminalGuard& terminal_;
  SCREEN* screen_ = nullptr;
};

std::optional<MenuKey> menu_key(int key) {
  switch (key) {
    case KEY_UP:
      return MenuKey::up;
    case KEY_DOWN:
      return MenuKey::down;
    case KEY_LEFT:
      return MenuKey::left;
    case KEY_RIGHT:
      return MenuKey::right;
    case '\n':
    case '\r':
    case KEY_ENTER:
      return MenuKey::enter;
    case kEscapeKey:
      return MenuKey::escape;
    default:
      return std::nullopt;
  }
}

void centre(int y, const std::string& text, attr_t attributes = A_NORMAL) {
  int x = (COLS - static_cast<int>(text.size())) / 2;
  attron(attributes);
  mvaddstr(y, x < 0 ? 0 : x, text.c_str());
  attroff(attributes);
}

void draw(const SoundSetupMenu& menu) {
  erase();
  box(stdscr, 0, 0);
  centre(1, " demo3 - sound setup ", A_BOLD);
  const auto& rows = menu.rows();
  int top = (LINES - static_cast<int>(rows.size()) * 2) / 2;
  int label_x = COLS / 2 - 24 < 2 ? 2 : COLS / 2 - 24;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int y = top + static_cast<int>(i) * 2;
    bool current = i == menu.current_row();
    mvaddstr(y, label_x, rows[i].label.c_str());
    std::string value = "< " + rows[i].values[rows[i].selected] + " >";
    if (current) attron(A_REVERSE);
    mvaddstr(y, label_x + 16, value.c_str());
    if (current) attroff(A_REVERSE);
  }
  centre(LINES - 2, "Up/Down: setting   Left/Right: change   Enter: start   Esc: leave");
  refresh();
}

}  // namespace

DialogEnd run_sound_setup_dialog(SoundSetupMenu& menu, const KeyLatch& keys, TerminalGuard& terminal,
                                 std::string& error) {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
    error = "the sound setup dialog needs a terminal: standard input/output is not one";
    return DialogEnd::failed;
  }
  std::fflush(stdout);
  CursesScreen screen(terminal);
  if (!screen.ok()) {
    const char* type = std::getenv("TERM");
    error = std::string("the sound setup dialog cannot use the terminal type \"") + (type ? type : "") + "\"";
    return DialogEnd::failed;
  }
  draw(menu);
  while (!keys.is_set()) {
    int key = getch();
    if (key == ERR) continue;
    if (key == KEY_RESIZE) {
      draw(menu);
      continue;
    }
    auto menu_action = menu_key(key);
    if (!menu_action) continue;
    MenuState state = menu.handle(*menu_action);
    if (state == MenuState::accepted) return DialogEnd::accepted;
    if (state == MenuState::left) return DialogEnd::left;
    draw(menu);
  }
  return DialogEnd::left;
}

}  // namespace demo3
